// The client against canned replies from a loopback socket: how it reads
// answers it should accept, and that it refuses the rest within its limits.
#include "sync/ServiceClient.h"
#include "tests/support/CannedServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

const char* const kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

ServiceLimits ShortLimits()
{
    ServiceLimits limits;
    limits.connectMs = 2000;
    limits.sendMs = 2000;
    limits.receiveMs = 1000;
    limits.transferMs = 1500;
    limits.maxResponseBytes = 1024 * 1024;
    return limits;
}

std::string Ok(const std::string& body)
{
    return HttpResponse("200 OK", SoapEnvelope(body));
}

std::string Fault(const std::string& text)
{
    return SoapEnvelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>" + text
                        + "</faultstring></SOAP-ENV:Fault>");
}

struct ListCase
{
    const char* name;
    std::string reply;
    bool ok;
    const char* result;
    const char* extra1;
};

TEST(ServiceClientCanned, GetListReadsWhatTheContractAllowsAndRefusesTheRest)
{
    const ListCase cases[] = {
        {"table order",
         Ok("<ns1:getListResponse><result>a1,2009-03-14 17:05:09,0</result>"
            "<extra1>message@hi</extra1></ns1:getListResponse>"),
         true, "a1,2009-03-14 17:05:09,0", "message@hi"},
        {"parts in another order",
         Ok("<ns1:getListResponse><extra1>message@hi</extra1>"
            "<result>a1,2009-03-14 17:05:09,0</result></ns1:getListResponse>"),
         true, "a1,2009-03-14 17:05:09,0", "message@hi"},
        {"missing part", Ok("<ns1:getListResponse><result>x</result></ns1:getListResponse>"), true, "x", ""},
        {"no parts at all", Ok("<ns1:getListResponse/>"), true, "", ""},
        {"unknown elements skipped",
         Ok("<ns1:getListResponse><foo>1</foo><result>x</result><bar><baz>2</baz></bar>"
            "<extra1>y</extra1><ns1:qux/></ns1:getListResponse>"),
         true, "x", "y"},
        {"xsi:type attributes ignored",
         Ok("<ns1:getListResponse xsi:type=\"ns1:getListResponse\"><result xsi:type=\"xsd:string\">x</result>"
            "<extra1 xsi:type=\"xsd:string\">y</extra1></ns1:getListResponse>"),
         true, "x", "y"},
        {"encoding-style type ignored",
         Ok("<ns1:getListResponse SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
            "<result xsi:type=\"SOAP-ENC:string\">x</result></ns1:getListResponse>"),
         true, "x", ""},
        {"older schema year",
         HttpResponse(
             "200 OK",
             "<?xml version=\"1.0\"?><E:Envelope xmlns:E=\"http://schemas.xmlsoap.org/soap/envelope/\""
             " xmlns:i=\"http://www.w3.org/1999/XMLSchema-instance\""
             " xmlns:d=\"http://www.w3.org/1999/XMLSchema\" xmlns:q=\"urn:quorvel\"><E:Body>"
             "<q:getListResponse><result i:type=\"d:string\">x</result></q:getListResponse>"
             "</E:Body></E:Envelope>"),
         true, "x", ""},
        {"SOAP 1.2 envelope",
         HttpResponse("200 OK", SoapEnvelope("<ns1:getListResponse><result>x</result><extra1>y</extra1>"
                                             "</ns1:getListResponse>",
                                             kSoap12)),
         true, "x", "y"},
        {"default namespace on the response element",
         Ok("<getListResponse xmlns=\"urn:quorvel\"><result xmlns=\"\">x</result></getListResponse>"), true,
         "x", ""},
        {"Polish letters and escapes",
         Ok("<ns1:getListResponse><result>Zażółć gęślą jaźń &lt;&gt;&amp;&apos;&quot;</result>"
            "<extra1>message@ĄĘŁŃÓŚŹŻ</extra1></ns1:getListResponse>"),
         true, "Zażółć gęślą jaźń <>&'\"", "message@ĄĘŁŃÓŚŹŻ"},
        {"Fault", HttpResponse("500 Internal Server Error", Fault("Wrong login or password")), false, "", ""},
        {"Fault with HTTP 200", HttpResponse("200 OK", Fault("Wrong login or password")), false, "", ""},
        {"SOAP 1.2 Fault",
         HttpResponse(
             "500 Internal Server Error",
             SoapEnvelope("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value>"
                          "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">no"
                          "</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>",
                          kSoap12)),
         false, "", ""},
        {"foreign namespace",
         Ok("<x:getListResponse xmlns:x=\"urn:other\"><result>x</result></x:getListResponse>"), false, "",
         ""},
        {"ns1 prefix bound elsewhere",
         Ok("<ns1:getListResponse xmlns:ns1=\"urn:other\"><result>x</result></ns1:getListResponse>"), false,
         "", ""},
        {"no namespace", Ok("<getListResponse><result>x</result></getListResponse>"), false, "", ""},
        {"wrong response name", Ok("<ns1:getNoteResponse><result>x</result></ns1:getNoteResponse>"), false,
         "", ""},
        {"request echoed back", Ok("<ns1:getList><result>x</result></ns1:getList>"), false, "", ""},
        {"empty body", Ok(""), false, "", ""},
        {"HTTP 500 with a web page",
         HttpResponse("500 Internal Server Error", "<html><body>oops</body></html>", "text/html"), false, "",
         ""},
        {"HTTP 404", HttpResponse("404 Not Found", "not here", "text/plain"), false, "", ""},
        {"malformed tag", Ok("<ns1:getListResponse><result>x<</result></ns1:getListResponse>"), false, "",
         ""},
        {"response element never closed",
         HttpResponse("200 OK",
                      "<?xml version=\"1.0\"?><SOAP-ENV:Envelope"
                      " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                      " xmlns:ns1=\"urn:quorvel\"><SOAP-ENV:Body><ns1:getListResponse><result>x</result>"),
         false, "", ""},
        {"truncated XML",
         HttpResponse("200 OK", SoapEnvelope("<ns1:getListResponse><result>x</result>").substr(0, 200)),
         false, "", ""},
        {"not HTTP at all", "garbage\r\n\r\n", false, "", ""},
    };
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CannedServer server(c.reply);
        ASSERT_GT(server.Port(), 0);
        ServiceClient client(server.BaseUrl(), ShortLimits());
        ListAnswer answer{"keep", "keep"};
        const int rc = client.GetList("ala", "kot", "today@x", answer);
        if (c.ok)
        {
            EXPECT_EQ(rc, 0) << client.GetLastError();
            EXPECT_EQ(answer.result, c.result);
            EXPECT_EQ(answer.extra1, c.extra1);
            EXPECT_EQ(client.GetLastError(), "");
        }
        else
        {
            EXPECT_NE(rc, 0);
            EXPECT_EQ(answer.result, "keep") << "outputs stay untouched on failure";
            EXPECT_EQ(answer.extra1, "keep");
            EXPECT_NE(client.GetLastError(), "");
        }
    }
}

TEST(ServiceClientCanned, FaultTextReachesTheErrorText)
{
    CannedServer server(HttpResponse("500 Internal Server Error", Fault("Wrong login or password")));
    ServiceClient client(server.BaseUrl(), ShortLimits());
    std::string result;
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_NE(client.GetLastError().find("Wrong login or password"), std::string::npos)
        << client.GetLastError();
}

TEST(ServiceClientCanned, LengthsAndFormatsOfTheReplyMustStayWithinTheContract)
{
    const std::string body = Fault("boom");
    const std::string size = std::to_string(body.size());
    const auto replyWithHeaders = [&](const std::string& status, const std::string& headers) {
        return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
    };
    const std::string xml = "Content-Type: text/xml; charset=utf-8\r\n";
    const struct
    {
        std::string headers;
        bool accepted;
    } cases[] = {
        {xml + "Content-Length: -452\r\n", false},
        {xml + "Content-Length: -1\r\n", false},
        {xml + "Content-Length: \r\n", false},
        {xml + "Content-Length: 12abc\r\n", false},
        {xml + "Content-Length: 0x10\r\n", false},
        {xml + "Content-Length: 18446744073709551615\r\n", false},
        {xml + "Content-Length: 99999999999999999999999999\r\n", false},
        {xml + "Content-Length: 2000000\r\n", false}, // over the 1 MiB bound of these limits
        // The runtime takes these names for the length as well.
        {xml + "Content+Length: -452\r\n", false},
        {xml + "content_length: 2000000\r\n", false},
        {xml + "CONTENT-LENGTH: -452\r\n", false},
        // Formats that carry their own sizes or expand past the bound.
        {"Content-Type: application/dime\r\nContent-Length: " + size + "\r\n", false},
        {"Content-Type: multipart/related; boundary=x\r\nContent-Length: " + size + "\r\n", false},
        {xml + "Content-Encoding: gzip\r\nContent-Length: " + size + "\r\n", false},
        {xml + "Content-Encoding: deflate\r\n", false},
        {xml + "Transfer-Encoding: gzip\r\n", false},
        {xml + "Content-Length: " + size + "\r\n", true},
        {xml + "Content-Length:  " + size + " \r\n", true},
        {xml + "Content-Encoding: identity\r\nContent-Length: " + size + "\r\n", true},
        {xml, true},
    };
    ServiceClient client("http://127.0.0.1:9", ShortLimits());
    for (const auto& c : cases)
    {
        for (const char* status : {"200 OK", "500 Internal Server Error", "302 Found"})
        {
            SCOPED_TRACE(std::string(status) + " / " + c.headers);
            client.ReadRepliesFromMemory(replyWithHeaders(status, c.headers));
            std::string result = "keep";
            EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
            EXPECT_EQ(result, "keep");
            if (std::string(status) == "302 Found")
                continue; // refused either way; what matters is that it returns
            const bool refused = client.GetLastError().find("boom") == std::string::npos;
            EXPECT_EQ(refused, !c.accepted) << client.GetLastError();
        }
    }
    // The same client still reads a well-formed reply.
    client.ReadRepliesFromMemory(HttpResponse("500 Internal Server Error", body));
    std::string result;
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_NE(client.GetLastError().find("boom"), std::string::npos) << client.GetLastError();
}

TEST(ServiceClientCanned, EachOperationReadsOnlyItsOwnResponse)
{
    CannedServer verApi(Ok("<ns1:getVerApiResponse><result>ver@1</result></ns1:getVerApiResponse>"));
    CannedServer note(
        Ok("<ns1:getNoteResponse><extra1>e</extra1><date>d</date><cat>1</cat>"
           "<content>c</content><title xsi:type=\"xsd:string\">t</title></ns1:getNoteResponse>"));
    CannedServer setNote(Ok("<ns1:setNoteResponse><extra>ok</extra></ns1:setNoteResponse>"));

    ServiceClient verClient(verApi.BaseUrl(), ShortLimits());
    std::string result;
    EXPECT_EQ(verClient.GetVerApi("ver@1.1.0.0", result), 0) << verClient.GetLastError();
    EXPECT_EQ(result, "ver@1");

    ServiceClient noteClient(note.BaseUrl(), ShortLimits());
    NoteAnswer answer;
    EXPECT_EQ(noteClient.GetNote("ala", "kot", "n1", "", answer), 0) << noteClient.GetLastError();
    EXPECT_EQ(answer.title, "t");
    EXPECT_EQ(answer.content, "c");
    EXPECT_EQ(answer.cat, "1");
    EXPECT_EQ(answer.date, "d");
    EXPECT_EQ(answer.extra1, "e");

    ServiceClient setClient(setNote.BaseUrl(), ShortLimits());
    std::string extra;
    EXPECT_EQ(setClient.SetNote(NoteUpload{"ala", "kot", "n1", "0", "t", "c", "0", "d", ""}, extra), 0)
        << setClient.GetLastError();
    EXPECT_EQ(extra, "ok");

    // Every server answers a different operation than the one asked.
    ServiceClient wrongVer(note.BaseUrl(), ShortLimits());
    EXPECT_NE(wrongVer.GetVerApi("ver@1.1.0.0", result), 0);
    ServiceClient wrongNote(setNote.BaseUrl(), ShortLimits());
    EXPECT_NE(wrongNote.GetNote("ala", "kot", "n1", "", answer), 0);
    ServiceClient wrongSet(verApi.BaseUrl(), ShortLimits());
    EXPECT_NE(wrongSet.SetNote(NoteUpload{"ala", "kot", "n1", "0", "t", "c", "0", "d", ""}, extra), 0);
}

TEST(ServiceClientCanned, ContextIsReusableAfterAFailure)
{
    // One client object, replies alternating between broken and good.
    CannedServer server(std::vector<std::string>{
        "garbage\r\n\r\n", HttpResponse("500 Internal Server Error", Fault("no")),
        Ok("<ns1:getVerApiResponse><result>ver@1</result></ns1:getVerApiResponse>")});
    ServiceClient client(server.BaseUrl(), ShortLimits());
    for (int i = 0; i < 10; ++i)
    {
        std::string result = "keep";
        EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
        EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
        EXPECT_EQ(result, "keep");
        EXPECT_EQ(client.GetVerApi("ver@1.1.0.0", result), 0) << client.GetLastError();
        EXPECT_EQ(result, "ver@1");
        EXPECT_EQ(client.GetLastError(), "");
    }
    EXPECT_EQ(server.Connections(), 30);
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(ServiceClientCanned, ServerThatNeverAnswersFailsWithinTheReceiveTimeout)
{
    CannedServer server("", CannedServer::Mode::Silent);
    ServiceLimits limits = ShortLimits();
    limits.receiveMs = 300;
    ServiceClient client(server.BaseUrl(), limits);
    std::string result = "keep";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_LT(SecondsSince(start), 10.0) << "the call must not wait for ever";
    EXPECT_EQ(result, "keep");
}

TEST(ServiceClientCanned, SlowDripFailsWithinTheTransferTimeout)
{
    // Each byte comes well within the receive time-out, so only the bound on
    // the whole transfer stops it (the full reply would take about a minute).
    const std::string reply = Ok("<ns1:getVerApiResponse><result>ver@1</result></ns1:getVerApiResponse>");
    ASSERT_GT(reply.size(), 300u) << "at 100 ms a byte the reply must outlast the time-out by far";
    CannedServer server(reply, CannedServer::Mode::Drip, 100);
    ServiceLimits limits = ShortLimits();
    limits.receiveMs = 2000;
    limits.transferMs = 1000;
    ServiceClient client(server.BaseUrl(), limits);
    std::string result;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_LT(SecondsSince(start), 10.0);
}

TEST(ServiceClientCanned, OversizedReplyIsRefused)
{
    const std::string big(2 * 1024 * 1024, 'x');
    const std::string reply =
        Ok("<ns1:getVerApiResponse><result>" + big + "</result></ns1:getVerApiResponse>");
    CannedServer server(reply);

    ServiceLimits small = ShortLimits();
    small.maxResponseBytes = 256 * 1024;
    ServiceClient refusing(server.BaseUrl(), small);
    std::string result = "keep";
    EXPECT_NE(refusing.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_EQ(result, "keep");

    // The same reply within the limit is read whole.
    ServiceLimits large = ShortLimits();
    large.maxResponseBytes = 8 * 1024 * 1024;
    ServiceClient accepting(server.BaseUrl(), large);
    EXPECT_EQ(accepting.GetVerApi("ver@1.1.0.0", result), 0) << accepting.GetLastError();
    EXPECT_EQ(result, big);
}

TEST(ServiceClientCanned, DefaultLimitsAreBounded)
{
    const ServiceLimits limits;
    EXPECT_GT(limits.connectMs, 0);
    EXPECT_GT(limits.receiveMs, 0);
    EXPECT_GT(limits.transferMs, 0);
    EXPECT_LE(limits.connectMs + limits.transferMs, 35000) << "a call never blocks much over 30 s";
    // Room for any note a server may hold, and no more.
    EXPECT_EQ(limits.maxResponseBytes, kLargestNoteMessage);
    EXPECT_LE(limits.maxResponseBytes, 256u * 1024 * 1024);
}

TEST(ServiceClientCanned, RefusedConnectionFailsAtOnce)
{
    int port = 0;
    {
        CannedServer closed("");
        port = closed.Port();
    }
    ServiceClient client("http://127.0.0.1:" + std::to_string(port), ShortLimits());
    std::string result;
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_NE(client.GetLastError(), "");
}

TEST(ServiceClientCanned, HttpsToAPlainPeerFailsCleanly)
{
    CannedServer server(Ok("<ns1:getVerApiResponse><result>ver@1</result></ns1:getVerApiResponse>"));
    ServiceClient client("https://127.0.0.1:" + std::to_string(server.Port()), ShortLimits());
    std::string result = "keep";
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_EQ(result, "keep");
    EXPECT_NE(client.GetLastError(), "");
    // Still fails cleanly when asked again on the same context.
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
}

} // namespace
