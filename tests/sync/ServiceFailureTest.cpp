// What the real client makes of each way a server can fail it, and the words
// the user reads for it: no display, real sockets on loopback.
#include "sync/ServiceClient.h"
#include "sync/ServiceFailureMessage.h"
#include "tests/support/CannedServer.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Starts wxWidgets before main and ends it at exit. The tests below need it for the standard paths
// and the translations.
wxInitializer g_wx;

using Kind = ServiceFailure::Kind;

// The two 700 ms limits are waited out in full by the cases that time out: FullListener runs into
// connectMs, the silent server into receiveMs. transferMs is longer than both, so it does not end
// those calls first.
ServiceLimits ShortLimits()
{
    ServiceLimits limits;
    limits.connectMs = 700;
    limits.sendMs = 2000;
    limits.receiveMs = 700;
    limits.transferMs = 3000;
    return limits;
}

/// A loopback listener whose queue is full: the kernel drops further
/// connection requests unanswered, so connecting to it times out.
class FullListener
{
public:
    // If a step fails the constructor returns early with the port still 0; the destructor closes
    // whatever was opened until then.
    FullListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the kernel picks a free one. getsockname then writes it back into
        // this same structure, which the fillers use as the address to connect to.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The order is fixed: the port is known only after bind, and the fillers can queue only
        // after listen. A backlog of 0 asks for the shortest queue, and as accept is never called
        // the queue never empties.
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // One waits in the queue, the others keep it full.
        for (int i = 0; i < 3; ++i)
        {
            // Non-blocking, so that connect returns at once. A connection that finds no room in
            // the queue would otherwise hold up the constructor. The results are ignored because
            // these connections are not meant to be completed.
            const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(filler, F_SETFL, O_NONBLOCK);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            // Kept open until the destructor runs: closing a filler early could give its place to
            // the client and let it connect.
            m_fillers.push_back(filler);
        }
    }
    ~FullListener()
    {
        for (int filler : m_fillers)
            ::close(filler);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    // The object owns its descriptors, and a copy would close them a second time, perhaps after
    // the numbers were given to other files.
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

/// Whatever stands at the address for one case, kept alive during the call.
struct Peer
{
    // At most one of the two pointers is set. Both stay null when nothing should stand at the
    // address, as for a closed port or an unknown name.
    std::unique_ptr<CannedServer> canned;
    std::unique_ptr<FullListener> full;
    std::string address;
};

Peer Canned(const std::string& reply, CannedServer::Mode mode = CannedServer::Mode::Reply)
{
    Peer peer;
    peer.canned = std::make_unique<CannedServer>(reply, mode);
    peer.address = peer.canned->BaseUrl();
    return peer;
}

// Starts a server only to learn a port that was free a moment ago, then ends it with the inner
// block. Nothing listens there afterwards, so the kernel refuses the connection at once instead of
// letting it time out.
Peer ClosedPort()
{
    Peer peer;
    {
        CannedServer gone("");
        peer.address = gone.BaseUrl();
    }
    return peer;
}

std::string Envelope(const std::string& body)
{
    return HttpResponse("200 OK", SoapEnvelope(body));
}

struct FailureCase
{
    const char* name;
    // A function rather than a finished peer, because the table is built before main: servers
    // start only when their case runs and end with it.
    std::function<Peer()> peer;
    Kind kind;
    // Stays 0, with an empty reason, when the client got no HTTP status line, be it for lack of a
    // connection or because the answer was not HTTP.
    int httpStatus;
    const char* httpReason;
    /// The words, with {} standing for the server's address.
    const char* what;
    /// A piece of the advice: what the user can do.
    const char* advice;
};

// GoogleTest uses this to print the parameter beside a test; without it the output would show the
// bytes of the structure.
std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << c.name;
}

const FailureCase kCases[] = {
    {"ClosedPort", ClosedPort, Kind::Refused, 0, "",
     "Cannot reach the server at {}: the connection was refused.", "Notepad > Preferences"},
    {"UnknownName",
     [] {
         Peer peer;
         // The top-level domain "invalid" is reserved and never resolves, so the lookup fails on
         // any network.
         peer.address = "http://brindlet-sync.invalid:8080";
         return peer;
     },
     Kind::NameNotFound, 0, "",
     "Cannot reach the server at {}: the name \"brindlet-sync.invalid\" was not found.", "typing error"},
    {"ListenerThatNeverAnswers", [] { return Canned("", CannedServer::Mode::Silent); }, Kind::TimedOut, 0, "",
     "Cannot reach the server at {}: it did not answer in time.", "connected to the network"},
    {"ListenerThatTakesNoConnection",
     [] {
         Peer peer;
         peer.full = std::make_unique<FullListener>();
         peer.address = peer.full->BaseUrl();
         return peer;
     },
     Kind::TimedOut, 0, "", "Cannot reach the server at {}: it did not answer in time.", "try again later"},
    {"ServerError",
     [] { return Canned(HttpResponse("500 Internal Server Error", "<html>Oops</html>", "text/html")); },
     Kind::HttpError, 500, "Internal Server Error",
     "The server at {} answered with an error: HTTP 500 Internal Server Error.", "server's side"},
    {"NotFound", [] { return Canned(HttpResponse("404 Not Found", "no such page", "text/plain")); },
     Kind::HttpError, 404, "Not Found", "The server at {} answered with an error: HTTP 404 Not Found.",
     "Check the web service address"},
    {"WebPage",
     [] { return Canned(HttpResponse("200 OK", "<html><body>Welcome</body></html>", "text/html")); },
     Kind::NotWebService, 200, "OK",
     "The server at {} answered with a web page, not as the notes web service does.", "another web site"},
    {"NotHttpAtAll", [] { return Canned("SSH-2.0-OpenSSH_9.2\r\n"); }, Kind::NotWebService, 0, "",
     "The server at {} answered, but not as the notes web service does.", "Notepad > Preferences"},
    {"AnotherOperationsAnswer",
     [] { return Canned(Envelope("<ns1:getListResponse><result></result></ns1:getListResponse>")); },
     Kind::WrongAnswer, 200, "OK",
     "The server at {} answered with a web-service message that does not answer this program's request.",
     "Notepad > Preferences"},
    {"ClosedWithoutAnswer", [] { return Canned(""); }, Kind::ClosedWithoutAnswer, 0, "",
     "The server at {} closed the connection without answering.", "Try again later"},
    {"TooLargeWithTheLimit",
     [] {
         // The header's limit becomes part of the message: 8388608 bytes are 8 times 1048576, told
         // as "8 MB".
         return Canned(
             "HTTP/1.1 413 Content Too Large\r\nMax-Request-Bytes: 8388608\r\nContent-Length: 0\r\n"
             "Connection: close\r\n\r\n");
     },
     Kind::RequestTooLarge, 413, "Content Too Large",
     "The server at {} refused the request as too large: it accepts at most 8 MB.", "raise the limit"},
    {"HttpsToAPlainServer",
     [] {
         // A plain server answers the first bytes of a secure one as a bad request.
         Peer peer = Canned(HttpResponse("400 Bad Request", "", "text/plain"), CannedServer::Mode::Greet);
         peer.address.replace(0, 4, "https");
         return peer;
     },
     Kind::SecureConnection, 0, "", "No secure connection could be made to the server at {}.",
     "date and time"},
    {"ServiceFault",
     [] {
         // The same status 500 as in ServerError, but with a SOAP fault as its body. The fault
         // wins: the kind is ServiceFault, and the user reads the service's own words instead of
         // the HTTP status.
         return Canned(HttpResponse("500 Internal Server Error",
                                    SoapEnvelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode>"
                                                 "<faultstring>Wrong login or password</faultstring>"
                                                 "</SOAP-ENV:Fault>")));
     },
     Kind::ServiceFault, 500, "Internal Server Error", "Wrong login or password", ""},
};

// Decodes the table's text as UTF-8 explicitly, so the result does not depend on the locale, and
// puts the address in place of each {}.
wxString Expand(const char* text, const std::string& address)
{
    wxString expanded = wxString::FromUTF8(text);
    expanded.Replace("{}", wxString::FromUTF8(address));
    return expanded;
}

class ServiceFailureCase : public testing::TestWithParam<FailureCase>
{};

TEST_P(ServiceFailureCase, IsToldForWhatItIs)
{
    const FailureCase& c = GetParam();
    // Held until the end of the test, because destroying it would end the server while the client
    // still needs it.
    const Peer peer = c.peer();
    ServiceClient client(peer.address, ShortLimits());
    std::string result = "keep";

    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_EQ(result, "keep");

    const ServiceFailure failure = client.GetLastFailure();
    // Compared as numbers so that a mismatch prints readable values; the detail text then tells
    // what the client ran into.
    EXPECT_EQ(static_cast<int>(failure.kind), static_cast<int>(c.kind)) << failure.detail;
    EXPECT_EQ(failure.address, peer.address);
    EXPECT_EQ(failure.httpStatus, c.httpStatus);
    EXPECT_EQ(failure.httpReason, c.httpReason);

    const ServiceFailureMessage message = DescribeServiceFailure(failure);
    EXPECT_EQ(message.what, Expand(c.what, peer.address));
    // Only a piece is looked for, so the rest of the advice may be reworded freely. An empty
    // piece, as for ServiceFault, is found in any text and asks nothing of the advice.
    EXPECT_NE(message.advice.Find(c.advice), wxNOT_FOUND) << message.advice;
    EXPECT_EQ(message.Text().Find("Error connecting"), wxNOT_FOUND);

    // A success afterwards forgets it.
    CannedServer good(Envelope("<ns1:getVerApiResponse><result>ver@1</result></ns1:getVerApiResponse>"));
    ServiceClient again(good.BaseUrl(), ShortLimits());
    ASSERT_EQ(again.GetVerApi("ver@1.1.0.0", result), 0) << again.GetLastError();
    EXPECT_FALSE(again.GetLastFailure());
}

// The case's name becomes the last part of the test's name, as in
// Peers/ServiceFailureCase.IsToldForWhatItIs/ClosedPort. GoogleTest therefore needs the names in
// the table to be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Peers, ServiceFailureCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(ServiceFailureCase, AnAnswerOverTheClientsBoundIsToldWithTheBound)
{
    CannedServer server(Envelope("<ns1:getVerApiResponse><result>" + std::string(300 * 1024, 'x')
                                 + "</result></ns1:getVerApiResponse>"));
    ServiceLimits limits = ShortLimits();
    // Below the 300 KB of the result text, so the answer breaks the bound by its content alone.
    // The message tells this same number: 262144 bytes are "256 KB".
    limits.maxResponseBytes = 256 * 1024;
    ServiceClient client(server.BaseUrl(), limits);
    std::string result;
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);

    const ServiceFailure failure = client.GetLastFailure();
    EXPECT_EQ(failure.kind, Kind::AnswerTooLarge) << failure.detail;
    EXPECT_EQ(failure.limitBytes, 256u * 1024);
    EXPECT_EQ(DescribeServiceFailure(failure).what, "The answer from the server at " + server.BaseUrl()
                                                        + " is larger than this program accepts (256 KB).");
}

TEST(ServiceFailureWords, SizesReadAsPeopleSayThem)
{
    EXPECT_EQ(ReadableSize(0), "0 bytes");
    EXPECT_EQ(ReadableSize(1), "1 byte");
    EXPECT_EQ(ReadableSize(1023), "1023 bytes");
    EXPECT_EQ(ReadableSize(64 * 1024), "64 KB");
    // 9.5 times 1048576: a fraction is shown when there is one, while whole values, as in the next
    // line, go without ".0".
    EXPECT_EQ(ReadableSize(9961472), "9.5 MB");
    EXPECT_EQ(ReadableSize(8u << 20), "8 MB");
    EXPECT_EQ(ReadableSize(kLargestNoteMessage), "200 MB");
}

TEST(ServiceFailureWords, FailedNotesNameTheTooLargeOnesAndEachOtherReasonOnce)
{
    // The base for the other two failures, which copy it and change only what differs, so all
    // three share one address.
    ServiceFailure tooLarge;
    tooLarge.kind = Kind::RequestTooLarge;
    tooLarge.address = "http://notes.example";
    ServiceFailure closed = tooLarge;
    closed.kind = Kind::ClosedWithoutAnswer;
    ServiceFailure refused = tooLarge;
    refused.kind = Kind::ServiceFault;
    refused.fault = "Invalid note id or date";

    // The failure for a closed connection appears twice but must be told once. These three come
    // before the notes that are too large, yet the text names the too-large ones first.
    std::vector<FailedNote> notes = {{"", closed}, {"", refused}, {"", closed}};
    // Seven titles: the first five are listed, the empty one as "(untitled)", and the last two are
    // only counted as "and 2 more notes".
    for (const char* title : {"A", "B", "", "D", "E", "F", "G"})
        notes.push_back({wxString::FromUTF8(title), tooLarge});
    // Index 4 is note "B", after the three entries above and "A". Only this note has a known size,
    // so only its line ends with "(3 MB to send)".
    notes[4].failure.requestBytes = 3u << 20;

    // A server that did not tell its limit; one note failed here, not on the way.
    EXPECT_EQ(
        DescribeFailedNotes(11, notes),
        "11 notes could not be transferred; they will be tried again at the next synchronisation.\n\n"
        "The server refused these notes as too large:\n"
        "\"A\"\n\"B\" (3 MB to send)\n\"(untitled)\"\n\"D\"\n\"E\"\n"
        "and 2 more notes\n"
        "Split them into smaller notes, or ask the server's administrator to raise the limit.\n\n"
        "The server at http://notes.example closed the connection without answering.\n"
        "Try again later. If it keeps happening, check the web service address in Notepad > Preferences or "
        "ask the server's administrator.\n\n"
        "Invalid note id or date");
}

TEST(ServiceFailureWords, AreTranslatedThroughTheCatalog)
{
    // The catalogs lie beside the test programs, as beside the program.
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    // Must come before AddCatalog, which searches the folders known at that moment.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder + "/language");
    auto* translations = new wxTranslations;
    // Set explicitly, so the test does not depend on the language of the machine it runs on.
    translations->SetLanguage(wxLANGUAGE_POLISH);
    ASSERT_TRUE(translations->AddCatalog("brindlet"));
    // Takes ownership of the object, which is why it is made with new and not deleted here.
    wxTranslations::Set(translations);

    ServiceFailure failure;
    failure.kind = Kind::Refused;
    failure.address = "http://notatki.example:8080";
    const ServiceFailureMessage message = DescribeServiceFailure(failure);
    // Deletes the Polish translations and returns to the untranslated English that other tests
    // compare with. It comes before the checks, so a failing one cannot leave Polish behind; the
    // message holds its own strings and stays valid.
    wxTranslations::Set(nullptr);

    EXPECT_EQ(message.what.utf8_string(),
              "Nie można połączyć się z serwerem http://notatki.example:8080: połączenie zostało odrzucone.");
    EXPECT_EQ(message.advice.utf8_string(),
              "Pod tym adresem nie działa usługa synchronizacji albo adres lub numer portu jest błędny. "
              "Sprawdź adres usługi sieciowej w menu Notatnik > Preferencje; jeśli jest poprawny, spróbuj "
              "ponownie później albo zwróć się do administratora serwera.");
}

} // namespace
