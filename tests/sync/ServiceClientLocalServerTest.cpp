// The four operations end to end: our client against brindlet-syncd, up to
// the largest note.
#include "sync/ListReaders.h"
#include "sync/ServiceClient.h"
#include "tests/support/LocalSyncServer.h"
#include "tools/syncd/SyncServer.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Text that changes if a step of escaping is missing or done twice: "&amp;" must not come back as
// "&", and the CDATA marks must stay plain text. An XML parser turns a bare "\r\n" into "\n", so
// the carriage return survives only if it is sent as a character reference.
const char* const kHostile =
    "Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ < > & ' \" &amp; <![CDATA[x]]> ]]>\r\n\tkoniec";

LocalSyncServer::Options OneAccount()
{
    LocalSyncServer::Options options;
    options.accounts = {{"ala", "makota"}};
    options.message = "Witaj, świecie!";
    return options;
}

ServiceLimits TestLimits()
{
    ServiceLimits limits;
    limits.connectMs = 5000;
    limits.receiveMs = 10000;
    limits.transferMs = 10000;
    return limits;
}

TEST(ServiceClientLocalServer, FourOperationsRoundTripExactText)
{
    LocalSyncServer server(OneAccount());
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    ServiceClient client(server.BaseUrl(), TestLimits());

    std::string version;
    ASSERT_EQ(client.GetVerApi("ver@1.1.0.0", version), 0) << client.GetLastError();
    const auto pairs = ReadKeyList(version);
    ASSERT_EQ(pairs.size(), 3u) << version;
    EXPECT_EQ(pairs[0], std::make_pair(std::string("ver"), std::string("1")));
    EXPECT_EQ(pairs[1].first, "date");
    // The value follows the server's clock, so only its form is checked.
    EXPECT_TRUE(std::regex_match(pairs[1].second, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << pairs[1].second;
    EXPECT_EQ(pairs[2], std::make_pair(std::string("message"), std::string("Witaj, świecie!")));

    ListAnswer list;
    ASSERT_EQ(client.GetList("ala", "makota", "today@2009-03-14 17:05:09@synch@@lang@0", list), 0)
        << client.GetLastError();
    EXPECT_EQ(list.result, "");

    // Filled beforehand, so that the empty string after the call shows that SetNote wrote the
    // server's answer into it.
    std::string extra = "keep";
    // The fields go by position: login, password, id, deleted, title, content, cat, date, extra1.
    const NoteUpload note{
        "ala", "makota", "n-1", "0", "Tytuł <ważny> & \"pilny\"", kHostile, "1", "2009-03-14 17:05:09", ""};
    ASSERT_EQ(client.SetNote(note, extra), 0) << client.GetLastError();
    EXPECT_EQ(extra, "");
    // A deletion is also an upload, with deleted set to "1". The server keeps the entry and lists
    // it below with its flag, which is how other clients can learn of it.
    const NoteUpload gone{"ala", "makota", "n-2", "1", "Stara", "", "0", "2009-03-15 08:00:00", ""};
    ASSERT_EQ(client.SetNote(gone, extra), 0) << client.GetLastError();

    ASSERT_EQ(client.GetList("ala", "makota", "", list), 0) << client.GetLastError();
    const std::vector<NoteListItem> items = ReadNoteList(list.result);
    ASSERT_EQ(items.size(), 2u) << list.result;
    EXPECT_EQ(items[0].id, "n-1");
    EXPECT_EQ(items[0].date, "2009-03-14 17:05:09");
    EXPECT_EQ(items[0].deleted, "0");
    EXPECT_EQ(items[1].id, "n-2");
    EXPECT_EQ(items[1].deleted, "1");
    // The list carries a message key of its own. It is empty here although the server was started
    // with a message, which went out with the version answer above.
    EXPECT_EQ(ReadKeyList(list.extra1), (std::vector<std::pair<std::string, std::string>>{{"message", ""}}));

    NoteAnswer answer;
    ASSERT_EQ(client.GetNote("ala", "makota", "n-1", "", answer), 0) << client.GetLastError();
    EXPECT_EQ(answer.title, note.title);
    EXPECT_EQ(answer.content, kHostile);
    EXPECT_EQ(answer.cat, "1");
    EXPECT_EQ(answer.date, "2009-03-14 17:05:09");
    EXPECT_EQ(answer.extra1, "");
}

TEST(ServiceClientLocalServer, ControlCharactersAreLeftOutOfWhatIsSent)
{
    LocalSyncServer server(OneAccount());
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    ServiceClient client(server.BaseUrl(), TestLimits());
    // The literal is cut after \x01 because a hex escape takes in every hex digit that follows: in
    // one piece "\x01b" would be read as a single character.
    const std::string local = std::string("a\x01") + "b\x1f\tc\r\nd\x7f" + "ę\x0b";
    const NoteUpload note{"ala", "makota", "n1", "0", std::string("T\x02"), local, "0", "2009-03-14 17:05:09",
                          ""};
    std::string extra;
    ASSERT_EQ(client.SetNote(note, extra), 0) << client.GetLastError();
    // The characters are dropped while the request is written, not in the caller's note.
    EXPECT_EQ(note.content, local) << "the caller's copy keeps them";
    NoteAnswer answer;
    ASSERT_EQ(client.GetNote("ala", "makota", "n1", "", answer), 0) << client.GetLastError();
    EXPECT_EQ(answer.title, "T");
    // \x01, \x1f and \x0b are gone, while tab, carriage return, line feed and \x7f stay: XML 1.0
    // allows those four and forbids the other three.
    EXPECT_EQ(answer.content, "ab\tc\r\nd\x7fę");
}

TEST(ServiceClientLocalServer, WrongPasswordAndUnknownNotesFail)
{
    LocalSyncServer server(OneAccount());
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    ServiceClient client(server.BaseUrl(), TestLimits());

    // Filled beforehand to show that a refused call leaves the caller's outputs as they were.
    ListAnswer list{"keep", "keep"};
    EXPECT_NE(client.GetList("ala", "ma psa", "", list), 0);
    EXPECT_NE(client.GetLastError().find("Wrong login or password"), std::string::npos)
        << client.GetLastError();
    EXPECT_EQ(list.result, "keep");
    // An unknown login is refused just like a wrong password, since this server was not told to
    // sign up new accounts.
    EXPECT_NE(client.GetList("ola", "makota", "", list), 0);

    std::string extra;
    EXPECT_NE(client.SetNote({"ala", "ma psa", "n1", "0", "T", "C", "0", "2009-03-14 17:05:09", ""}, extra),
              0);
    NoteAnswer answer;
    EXPECT_NE(client.GetNote("ala", "ma psa", "n1", "", answer), 0);
    EXPECT_NE(client.GetNote("ala", "makota", "nothing", "", answer), 0);
    EXPECT_NE(client.GetLastError().find("Unknown note"), std::string::npos) << client.GetLastError();

    // The refused upload stored nothing.
    ASSERT_EQ(client.GetList("ala", "makota", "", list), 0) << client.GetLastError();
    // The result still held "keep" from the refused calls, so the empty text was read from this
    // answer and shows that no note exists.
    EXPECT_EQ(list.result, "");
}

TEST(ServiceClientLocalServer, OldClientIsToldToUpdate)
{
    LocalSyncServer::Options options = OneAccount();
    options.minVersion = "2.0.0.0";
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    ServiceClient client(server.BaseUrl(), TestLimits());
    std::string version;
    ASSERT_EQ(client.GetVerApi("ver@1.1.0.0", version), 0) << client.GetLastError();
    // With at() an empty list throws and fails the test, where an index would be undefined
    // behaviour.
    EXPECT_EQ(ReadKeyList(version).at(0), std::make_pair(std::string("ver"), std::string("0")));
}

TEST(ServiceClientLocalServer, NewAccountsSignUpOnFirstUseWhenAllowed)
{
    LocalSyncServer::Options options;
    // The first call with an unknown name creates the account and fixes its password: "zenon" gets
    // in with the first password and is refused with the next one.
    options.allowSignup = true;
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    ServiceClient client(server.BaseUrl(), TestLimits());
    ListAnswer list;
    EXPECT_EQ(client.GetList("zenon", "żółw", "", list), 0) << client.GetLastError();
    EXPECT_NE(client.GetList("zenon", "inne", "", list), 0);

    // The counterpart: the same name and password are refused by a server that runs without
    // allowSignup.
    LocalSyncServer closed(OneAccount());
    ASSERT_TRUE(closed.IsRunning()) << closed.ErrorText();
    ServiceClient other(closed.BaseUrl(), TestLimits());
    EXPECT_NE(other.GetList("zenon", "żółw", "", list), 0);
}

TEST(ServiceClientLocalServer, AccountsAddedWhileRunningWork)
{
    // Started without any account, so the first call must fail. The same client then succeeds once
    // the account is added, with no restart of the server in between.
    LocalSyncServer server;
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    ServiceClient client(server.BaseUrl(), TestLimits());
    ListAnswer list;
    EXPECT_NE(client.GetList("ula", "x", "", list), 0);
    ASSERT_TRUE(server.AddAccount("ula", "x"));
    EXPECT_EQ(client.GetList("ula", "x", "", list), 0) << client.GetLastError();
}

} // namespace

// --- The largest note --------------------------------------------------------

/// 32 MB of the text that grows most on the wire (DEL is written "&#x7F;"),
/// with Polish letters at both ends to show the text arrives whole.
std::string LargestNoteText()
{
    // The size counts bytes, not letters: these 17 characters take 26 bytes in UTF-8, as nine of
    // them need two. The filler is therefore 52 bytes short of kLargestNoteText, and the whole
    // text hits that limit exactly.
    const std::string ends = "Zażółć gęślą jaźń";
    std::string text = ends;
    text.append(kLargestNoteText - 2 * ends.size(), '\x7f');
    text += ends;
    return text;
}

TEST(ServiceClientLocalServer, TheServersDefaultLimitHoldsTheLargestNoteInItsWorstEscaping)
{
    // The request is measured as the client announces it, without a server.
    ServiceClient client("http://127.0.0.1:1", TestLimits());
    // The reply comes from memory, so nothing needs to listen at the address. It has to be an
    // error, because the size of the request is read from the record of the last failure.
    client.ReadRepliesFromMemory("HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\n\r\n");
    std::string extra;
    const NoteUpload note{"ala", "makota", "n-1", "0", "Tytuł", LargestNoteText(), "0", "2009-03-14 17:05:09",
                          ""};
    ASSERT_NE(client.SetNote(note, extra), 0);
    const std::uint64_t request = client.GetLastFailure().requestBytes;

    // Each DEL grows from one byte to the six of "&#x7F;". The letters at both ends do not grow,
    // but the envelope and the other fields add more than that saves, so the request ends up above
    // the plain product.
    EXPECT_GT(request, kWorstTextGrowth * kLargestNoteText) << "the text is the worst case";
    // A freshly made ServerLimits holds the server's defaults, so a lower default or a larger note
    // limit fails here, without sending the note to a server.
    EXPECT_LE(request, ServerLimits().maxRequestBytes);
    EXPECT_LE(request, ServiceLimits().maxResponseBytes) << "its answer to getNote is no larger";
}

TEST(ServiceClientLocalServer, TheLargestNoteGoesUpAndDownWhole)
{
    // The server with its default limit; time enough for the size on a busy machine.
    LocalSyncServer::Options options = OneAccount();
    // The server's own time limit, in addition to the client's limits raised below: both sides
    // must wait long enough for a request of nearly 200 MB.
    options.extraArgs = {"--timeout", "60"};
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    ServiceLimits limits = TestLimits();
    limits.receiveMs = 120000;
    limits.transferMs = 120000;
    ServiceClient client(server.BaseUrl(), limits);
    const std::string text = LargestNoteText();

    std::string extra;
    ASSERT_EQ(
        client.SetNote({"ala", "makota", "big", "0", "Duża", text, "0", "2009-03-14 17:05:09", ""}, extra), 0)
        << client.GetLastError();
    NoteAnswer answer;
    ASSERT_EQ(client.GetNote("ala", "makota", "big", "", answer), 0) << client.GetLastError();
    EXPECT_EQ(answer.title, "Duża");
    // Compared first, because two different sizes make a short message that already tells of a cut
    // text.
    EXPECT_EQ(answer.content.size(), text.size());
    // EXPECT_TRUE on the comparison reports only true or false; EXPECT_EQ would print both 32 MB
    // texts when they differ.
    EXPECT_TRUE(answer.content == text);
}
