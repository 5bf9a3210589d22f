// What the client learns from its calls about the server's connections, and
// that it closes a kept connection when told.
#include "sync/ServiceClient.h"
#include "tests/support/CannedServer.h"
#include "tests/support/LinkProxy.h"
#include "tests/support/LocalSyncServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the global
// namespace, where it can be found for ConnectionUse, and not in the unnamed one below. With it a
// failed EXPECT_EQ shows "Kept" or "Closed" instead of raw bytes.
void PrintTo(ConnectionUse use, std::ostream* out)
{
    // Indexed by the enumerator's value: the names must stay in the enumerators' order, and a new
    // enumerator needs a name here or the index runs past the array.
    const char* const names[] = {"Unknown", "Kept", "Closed"};
    *out << names[static_cast<int>(use)];
}

namespace {

ServiceLimits TestLimits()
{
    ServiceLimits limits;
    limits.connectMs = 5000;
    limits.sendMs = 5000;
    limits.receiveMs = 10000;
    limits.transferMs = 10000;
    return limits;
}

/// A version answer with the given status line and connection headers.
std::string VersionReply(const std::string& statusLine, const std::string& headers)
{
    // Built first because Content-Length must give its size in bytes.
    const std::string body =
        SoapEnvelope("<ns1:getVerApiResponse><result>ver@1</result></ns1:getVerApiResponse>");
    // The last "\r\n" before the body is the blank line that ends the head, so the headers
    // argument must be empty or consist of whole lines, each with its own "\r\n".
    return statusLine + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
           + std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body;
}

struct ReplyCase
{
    const char* name;
    std::string reply;
    // Only zero or not matters: -1 stands for any failure, and the loop below does not compare the
    // exact code.
    int rc;
    ConnectionUse use;
};

TEST(ServiceClientConnection, OneAnswerTellsWhetherTheConnectionIsKept)
{
    const ReplyCase cases[] = {
        {"says close", VersionReply("HTTP/1.1 200 OK", "Connection: close\r\n"), 0, ConnectionUse::Closed},
        {"says close in capitals", VersionReply("HTTP/1.1 200 OK", "CONNECTION: CLOSE\r\n"), 0,
         ConnectionUse::Closed},
        {"HTTP/1.0 without keep-alive", VersionReply("HTTP/1.0 200 OK", ""), 0, ConnectionUse::Closed},
        {"says keep-alive", VersionReply("HTTP/1.1 200 OK", "Connection: keep-alive\r\n"), 0,
         ConnectionUse::Kept},
        {"HTTP/1.1 says nothing", VersionReply("HTTP/1.1 200 OK", ""), 0, ConnectionUse::Kept},
        {"a failed call tells nothing", HttpResponse("500 Internal Server Error", "oops", "text/plain"), -1,
         ConnectionUse::Unknown},
    };
    for (const ReplyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new server and a new client for each case, so no connection is carried over from the
        // case before.
        CannedServer server(c.reply);
        ServiceClient client(server.BaseUrl(), TestLimits());
        std::string result;
        const int rc = client.GetVerApi("1", result);
        if (c.rc == 0)
            EXPECT_EQ(rc, 0) << client.GetLastError();
        else
            EXPECT_NE(rc, 0);
        EXPECT_EQ(client.LastConnection(), c.use);
    }
}

TEST(ServiceClientConnection, AKeptConnectionFoundClosedAfterTheAnswerCountsAsClosed)
{
    // The server promises to keep the connection, then closes it anyway.
    CannedServer server(VersionReply("HTTP/1.1 200 OK", "Connection: keep-alive\r\n"));
    // Both calls go through this one client, since the kept connection is its state.
    ServiceClient client(server.BaseUrl(), TestLimits());
    std::string result;
    ASSERT_EQ(client.GetVerApi("1", result), 0) << client.GetLastError();
    EXPECT_EQ(client.LastConnection(), ConnectionUse::Kept);

    // Only once the server has closed its side is there anything to find.
    for (int i = 0; i < 1000 && server.Answered() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.Answered(), 1);

    // The client goes to reuse its connection, finds it ended and makes the call over a second
    // one. The reply again says keep-alive, yet the result is Closed, because what was learned
    // about the first connection outweighs the promise.
    ASSERT_EQ(client.GetVerApi("1", result), 0) << client.GetLastError();
    EXPECT_EQ(client.LastConnection(), ConnectionUse::Closed);
    EXPECT_EQ(server.Connections(), 2);
}

class ServiceClientFront : public testing::Test
{
protected:
    void SetUp() override
    {
        LocalSyncServer::Options options;
        options.accounts = {{"ala", "makota"}};
        m_server = std::make_unique<LocalSyncServer>(options);
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests may use
        // m_server without a check of their own.
        ASSERT_TRUE(m_server->IsRunning()) << m_server->ErrorText();
    }

    std::unique_ptr<LocalSyncServer> m_server;
};

TEST_F(ServiceClientFront, AConnectionTheServerKeepsServesEveryCallUntilClosed)
{
    // The proxy stands between client and server and counts connections. It is declared before the
    // client, so it outlives the client's connection.
    LinkProxy front(m_server->Port(), LinkProxy::Mode::Pass);
    ServiceClient client(front.BaseUrl(), TestLimits());
    for (int call = 0; call < 3; ++call)
    {
        ListAnswer list;
        ASSERT_EQ(client.GetList("ala", "makota", "", list), 0) << client.GetLastError();
        EXPECT_EQ(client.LastConnection(), ConnectionUse::Kept);
    }
    // Three calls over one accepted connection, which the client still holds open.
    EXPECT_EQ(front.Accepted(), 1);
    EXPECT_EQ(front.OpenByClient(), 1);

    client.CloseConnection();
    // The server reads the end of the stream: nothing is held for us.
    EXPECT_TRUE(front.WaitUntilClientClosedAll(std::chrono::seconds(30)));

    // Closing twice is harmless, and the next call opens a new connection.
    client.CloseConnection();
    std::string result;
    ASSERT_EQ(client.GetVerApi("1", result), 0) << client.GetLastError();
    EXPECT_EQ(front.Accepted(), 2);
}

TEST_F(ServiceClientFront, AServerThatClosesEveryConnectionIsSeenAtEveryCall)
{
    // The same three calls as in the test above, but here each one costs a connection of its own:
    // three accepted instead of one.
    LinkProxy front(m_server->Port(), LinkProxy::Mode::CloseEach);
    ServiceClient client(front.BaseUrl(), TestLimits());
    for (int call = 0; call < 3; ++call)
    {
        ListAnswer list;
        ASSERT_EQ(client.GetList("ala", "makota", "", list), 0) << client.GetLastError();
        EXPECT_EQ(client.LastConnection(), ConnectionUse::Closed);
    }
    EXPECT_EQ(front.Accepted(), 3);
    EXPECT_TRUE(front.WaitUntilClientClosedAll(std::chrono::seconds(30)));
}

} // namespace
