// brindlet-syncd under many clients, slow clients and hostile ones, over real
// loopback sockets. Built for both stores, like the service tests.
#include "sync/ServiceClient.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/TempDir.h"
#include "tests/tools/syncd/StoreUnderTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

/// A raw loopback connection for what no well-behaved client sends.
class RawConnection
{
public:
    // The constructor has no way to return a failure, so callers learn of one from IsOpen() or
    // from a Send() that returns false.
    explicit RawConnection(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed socket() leaves -1 in m_fd, and connect() fails on that as well, so this one
        // branch covers both failures.
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        {
            ::close(m_fd);
            // Without this the destructor would close the same number again, and by then it could
            // belong to another socket.
            m_fd = -1;
        }
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool IsOpen() const { return m_fd >= 0; }

    bool Send(const std::string& bytes)
    {
        // MSG_NOSIGNAL makes a write to a connection the peer has closed return an error instead
        // of raising SIGPIPE, which would end the test process. A partial send is not continued;
        // it counts as a failure.
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    /// Reads until the text has been seen count times, the peer closes or the time is up.
    std::string ReadUntil(const std::string& needle, int count, int timeoutMs, bool* closed = nullptr)
    {
        // Holds only what this call reads. Bytes that arrive behind the last match are returned
        // with it, so a later call will not see them.
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            // Counts afresh over everything received, because a match may be split between two
            // reads, such as "</SOAP-ENV:Env" and then "elope>".
            int seen = 0;
            for (std::size_t at = got.find(needle); at != std::string::npos; at = got.find(needle, at + 1))
                ++seen;
            if (seen >= count)
                return got;
            // The wait is recomputed from one fixed deadline, so a peer that trickles bytes cannot
            // stretch the call far beyond timeoutMs.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            pollfd readable{m_fd, POLLIN, 0};
            // poll() gives 0 on a timeout and a negative value on an error; both return the
            // partial text and leave closed untouched.
            if (left <= 0 || ::poll(&readable, 1, static_cast<int>(left)) <= 0)
                return got;
            char buffer[4096];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
            {
                // Zero is an orderly close and a negative value an error such as a reset; both
                // count as closed. The flag is only ever set to true, so the caller has to start
                // it at false.
                if (closed)
                    *closed = true;
                return got;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int m_fd = -1;
};

// Builds one complete getVerApi call. extraHeaders is spliced in as it is, so each header line in
// it must bring its own "\r\n". Content-Length is taken from the finished body, which keeps the
// boundary right when several requests share a connection.
std::string VersionRequest(bool keepAlive, const std::string& extraHeaders = std::string())
{
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:ns1=\"urn:quorvel\"><SOAP-ENV:Body><ns1:getVerApi><version>ver@1.1.0.0</version>"
        "</ns1:getVerApi></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return "POST /api/get_ver_api HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n"
           "SOAPAction: \"urn:quorvel#getVerApi\"\r\n"
           + extraHeaders + "Connection: " + std::string(keepAlive ? "keep-alive" : "close")
           + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

/// Announces a megabyte, sends ten bytes and then nothing.
std::string StalledRequestStart()
{
    // 1048576 announced bytes less the ten sent leave 1048566 outstanding, so a server reading the
    // whole body has to wait until its own timeout.
    return "POST /api/set_note HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
           "Content-Length: 1048576\r\n\r\n<?xml vers";
}

/// The server's log once it has at least the given number of lines: a line
/// is written just after its answer, so it may trail the client by a moment.
std::string LogWithLines(const LocalSyncServer& server, long lines)
{
    std::string log;
    // 500 tries with 10 ms between them make about five seconds. If the lines do not come, the
    // shorter log is returned and the caller's own expectation fails and prints it.
    for (int i = 0; i < 500; ++i)
    {
        log = ReadFileBytes(server.LogPath());
        if (std::count(log.begin(), log.end(), '\n') >= lines)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return log;
}

// Three seconds for each phase of a call, so that a server that hangs shows up as a failed call
// and not as a test that waits. Tests pair this with server timeouts of 30 s to tell the two
// apart.
ServiceLimits ShortLimits()
{
    ServiceLimits limits;
    limits.connectMs = 3000;
    limits.sendMs = 3000;
    limits.receiveMs = 3000;
    limits.transferMs = 3000;
    return limits;
}

// Each test gets a fresh fixture and with it its own store. Servers are locals of the test body,
// so they are gone before the store member is destroyed.
class SyncdServerFixture : public testing::Test
{
protected:
    /// Starts a server on the store under test with the given extra options.
    std::unique_ptr<LocalSyncServer> Start(const std::vector<std::string>& extraArgs,
                                           const std::vector<std::pair<std::string, std::string>>& accounts)
    {
        // Every call uses the same store location, so two calls in one test give two servers
        // sharing their data. The result may be a server that failed to start; tests check
        // IsRunning() themselves, as ASSERT macros cannot be used in a function that returns a
        // value.
        LocalSyncServer::Options options;
        options.database = where.Location();
        options.extraArgs = extraArgs;
        options.accounts = accounts;
        return std::make_unique<LocalSyncServer>(options);
    }

    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no server is started on a
    // store that could not be prepared.
    void SetUp() override { ASSERT_EQ(where.ErrorText(), "") << StoreUnderTest::Kind(); }

    StoreUnderTest where;
};

TEST_F(SyncdServerFixture, ManyClientsAtOnceConverge)
{
    // 4 accounts with 5 clients each give 20 threads, and 10 notes per client make 200 notes, 50
    // in each account.
    const int kAccounts = 4;
    const int kClientsPerAccount = 5;
    const int kNotes = 10;
    std::vector<std::pair<std::string, std::string>> accounts;
    for (int a = 0; a < kAccounts; ++a)
        accounts.push_back({"konto" + std::to_string(a), "haslo" + std::to_string(a)});
    auto server = Start({"--workers", "6"}, accounts);
    ASSERT_TRUE(server->IsRunning()) << server->ErrorText();

    // The threads only count failures and keep the first message; the verdict is given once, after
    // the join, by the main thread.
    std::atomic<int> failures{0};
    std::mutex errorMutex;
    std::string firstError;
    std::vector<std::thread> clients;
    for (int c = 0; c < kAccounts * kClientsPerAccount; ++c)
    {
        // c is captured by value because the loop changes it while the thread runs. The rest is
        // captured by reference, which holds because the threads are joined before those locals go
        // out of scope.
        clients.emplace_back([&, c] {
            // The remainder spreads the clients over the accounts: clients 1, 5, 9, 13 and 17 all
            // sign in to account 1 and write to it at the same time.
            const auto& account = accounts[static_cast<std::size_t>(c % kAccounts)];
            // Generous limits: this is about convergence, not speed.
            ServiceClient client(server->BaseUrl());
            std::string version;
            if (client.GetVerApi("ver@1.1.0.0", version) != 0)
                ++failures;
            for (int i = 0; i < kNotes; ++i)
            {
                // The client number is part of the id, as in "c7-3", so no two clients write the
                // same note and none may be lost to another's write.
                const std::string id = "c" + std::to_string(c) + "-" + std::to_string(i);
                std::string extra;
                ListAnswer list;
                // The list is only asked for when the note was stored, so an iteration adds at
                // most one failure.
                if (client.SetNote({account.first, account.second, id, "0", "Tytuł " + id, "Treść " + id, "0",
                                    "2026-12-14 12:00:00", ""},
                                   extra)
                        != 0
                    || client.GetList(account.first, account.second, "", list) != 0)
                {
                    ++failures;
                    std::lock_guard<std::mutex> lock(errorMutex);
                    if (firstError.empty())
                        firstError = id + ": " + client.GetLastError();
                }
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(failures.load(), 0) << firstError << "\n" << ReadFileBytes(server->LogPath());

    // Every client's notes are on the server, under the right account, intact.
    ServiceClient reader(server->BaseUrl(), ShortLimits());
    for (int a = 0; a < kAccounts; ++a)
    {
        ListAnswer list;
        ASSERT_EQ(reader.GetList(accounts[a].first, accounts[a].second, "", list), 0)
            << reader.GetLastError();
        // Items are separated by '|' with none at the end, so 49 separators mean 50 notes.
        const auto items = std::count(list.result.begin(), list.result.end(), '|') + 1;
        EXPECT_EQ(items, kClientsPerAccount * kNotes) << list.result;
        NoteAnswer note;
        // For the first four clients the client number equals the account number, so "c2-7" must
        // be found in account 2.
        const std::string id = "c" + std::to_string(a) + "-7";
        ASSERT_EQ(reader.GetNote(accounts[a].first, accounts[a].second, id, "", note), 0)
            << reader.GetLastError();
        EXPECT_EQ(note.content, "Treść " + id);
    }
}

TEST_F(SyncdServerFixture, StalledClientsCostAWorkerEachNotTheServer)
{
    // The server would wait 30 s for each stalled body; every call below must
    // be answered within the client's 3 s all the same.
    auto server = Start({"--workers", "4", "--timeout", "30"}, {{"ala", "kot"}});
    ASSERT_TRUE(server->IsRunning()) << server->ErrorText();
    // Owning the connections here keeps the sockets open to the end of the test; closing one would
    // give its worker back early.
    std::vector<std::unique_ptr<RawConnection>> stalled;
    // Three stalled requests against four workers leave exactly one worker for the calls below.
    for (int i = 0; i < 3; ++i)
    {
        stalled.push_back(std::make_unique<RawConnection>(server->Port()));
        ASSERT_TRUE(stalled.back()->IsOpen());
        ASSERT_TRUE(stalled.back()->Send(StalledRequestStart()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // let the workers take them

    ServiceClient client(server->BaseUrl(), ShortLimits());
    for (int i = 0; i < 10; ++i)
    {
        std::string version;
        ASSERT_EQ(client.GetVerApi("ver@1.1.0.0", version), 0) << i << ": " << client.GetLastError();
        ListAnswer list;
        ASSERT_EQ(client.GetList("ala", "kot", "", list), 0) << i << ": " << client.GetLastError();
    }
}

TEST_F(SyncdServerFixture, OversizedRequestIsRefusedWithoutWaitingForIt)
{
    auto server = Start({"--max-request", "8192", "--timeout", "30"}, {{"ala", "kot"}});
    ASSERT_TRUE(server->IsRunning()) << server->ErrorText();

    // Announced too large: answered (or closed) at once, not after 30 s of waiting.
    RawConnection raw(server->Port());
    // Only five body bytes follow the headers, so a prompt answer can only be based on the
    // announced length.
    ASSERT_TRUE(
        raw.Send("POST /api/set_note HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\n"
                 "Content-Length: 100000000\r\n\r\n<?xml"));
    const std::string reply = raw.ReadUntil("\r\n\r\n", 1, 5000);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // reply begins with the status line.
    EXPECT_EQ(reply.rfind("HTTP/1.1 413 ", 0), 0u) << reply;
    // With the limit, for a client to tell its user; plain HTTP.
    EXPECT_NE(reply.find("\r\nMax-Request-Bytes: 8192\r\n"), std::string::npos) << reply;

    // Too large through the real client, whether the whole request fits in
    // one read or the client is still sending when the answer comes: told
    // as such, with the limit; small ones are still served.
    ServiceClient client(server->BaseUrl(), ShortLimits());
    std::string extra;
    // Each size is above the 8192 limit by its content alone; the last is 4 * 1048576 = 4194304
    // bytes.
    for (std::size_t size : {std::size_t(9000), std::size_t(20000), std::size_t(4) << 20})
    {
        EXPECT_NE(client.SetNote(
                      {"ala", "kot", "big", "0", "T", std::string(size, 'x'), "0", "2026-12-14 12:00:00", ""},
                      extra),
                  0);
        // Read straight after the refused call, before another call on the same client can replace
        // it.
        const ServiceFailure failure = client.GetLastFailure();
        EXPECT_EQ(failure.kind, ServiceFailure::Kind::RequestTooLarge) << size << ": " << failure.detail;
        EXPECT_EQ(failure.httpStatus, 413);
        EXPECT_EQ(failure.limitBytes, 8192u);
        // The request also carries the envelope, login and title, so it is larger than the content
        // alone.
        EXPECT_GT(failure.requestBytes, size);
    }
    EXPECT_EQ(
        client.SetNote({"ala", "kot", "small", "0", "T", "mała", "0", "2026-12-14 12:00:00", ""}, extra), 0)
        << client.GetLastError();
    // The limit is per request: several near it on one kept connection pass.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client.SetNote({"ala", "kot", "near", "0", "T", std::string(6000, 'y'), "0",
                                  "2026-12-14 12:00:0" + std::to_string(i), ""},
                                 extra),
                  0)
            << i << ": " << client.GetLastError();
    ListAnswer list;
    ASSERT_EQ(client.GetList("ala", "kot", "", list), 0);
    // No "big" entry may appear, as the refused notes must not be stored, and "near" must carry
    // the time of its third write.
    EXPECT_EQ(list.result, "near,2026-12-14 12:00:02,0|small,2026-12-14 12:00:00,0");
}

TEST_F(SyncdServerFixture, KeptAliveConnectionServesSeveralRequests)
{
    auto server = Start({}, {});
    ASSERT_TRUE(server->IsRunning()) << server->ErrorText();
    RawConnection raw(server->Port());
    std::string replies;
    bool closed = false;
    // The first two requests ask to keep the connection and the last to end it, so a close is an
    // error only after the first two.
    for (bool keepAlive : {true, true, false})
    {
        ASSERT_TRUE(raw.Send(VersionRequest(keepAlive)));
        // Waiting for the end of each answer before sending the next request keeps them strictly
        // one after another.
        replies += raw.ReadUntil("</SOAP-ENV:Envelope>", 1, 5000, &closed);
        ASSERT_FALSE(closed && keepAlive) << replies;
    }
    std::size_t answers = 0;
    for (std::size_t at = replies.find("getVerApiResponse>"); at != std::string::npos;
         at = replies.find("getVerApiResponse>", at + 1))
        ++answers;
    EXPECT_EQ(answers, 6u) << "three answers, each with an opening and a closing tag:\n" << replies;
    // The answer may be complete before the close is seen. "never" is text the server is not
    // expected to send, so this reads on until the close or the timeout.
    if (!closed)
        raw.ReadUntil("never", 1, 3000, &closed);
    EXPECT_TRUE(closed) << "\"Connection: close\" ends it";
}

TEST_F(SyncdServerFixture, FailedLoginsAreThrottledAndEveryRequestLoggedWithoutSecrets)
{
    auto server = Start({}, {{"ala", "sekretneHaslo"}});
    ASSERT_TRUE(server->IsRunning()) << server->ErrorText();
    ServiceClient client(server->BaseUrl(), ShortLimits());
    std::string extra;
    ASSERT_EQ(client.SetNote({"ala", "sekretneHaslo", "n1", "0", "Tytuł", "poufna treść notatki", "0",
                              "2026-12-14 12:00:00", ""},
                             extra),
              0)
        << client.GetLastError();
    ListAnswer list;
    // Ten wrong passwords must be enough to start the throttling. Refusals may change their
    // wording on the way, so the loop checks only that each call fails.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(client.GetList("ala", "zgadywane-" + std::to_string(i), "", list), 0);
    EXPECT_NE(client.GetList("ala", "sekretneHaslo", "", list), 0) << "this address must wait now";

    // One setNote, ten guesses and the final right password make 12 lines. The exact count below
    // also shows that no request is logged twice.
    const std::string log = LogWithLines(*server, 12);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 12) << log;
    EXPECT_NE(log.find(" 127.0.0.1 setNote login=\"ala\" result=\"ok\" ms="), std::string::npos) << log;
    EXPECT_NE(log.find(" getList login=\"ala\" result=\"Wrong login or password\""), std::string::npos)
        << log;
    EXPECT_NE(log.find(" getList login=\"ala\" result=\"Too many failed logins, try again later\""),
              std::string::npos)
        << log;
    // Fragments of the password, the guesses, the note text and its title; a fragment also catches
    // a value that was logged only in part.
    for (const char* secret : {"sekretne", "zgadywane", "poufna", "Tytuł"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}

TEST_F(SyncdServerFixture, OnlyATrustedProxyMayNameTheClientAddress)
{
    const std::string forwarded = "X-Forwarded-For: 198.51.100.1, 203.0.113.5\r\n";
    // The same request is sent to both servers, so the option alone decides which address is
    // logged.
    for (bool trusted : {false, true})
    {
        std::vector<std::string> args;
        if (trusted)
            args = {"--trusted-proxy", "127.0.0.1"};
        auto server = Start(args, {});
        ASSERT_TRUE(server->IsRunning()) << server->ErrorText();
        RawConnection raw(server->Port());
        ASSERT_TRUE(raw.Send(VersionRequest(false, forwarded)));
        bool closed = false;
        // The request asks for a close, so seeing it means the answer is finished and the log line
        // is due.
        raw.ReadUntil("never", 1, 5000, &closed);
        ASSERT_TRUE(closed);
        // Only the proxy's own entry, the last one, counts: the rest is the
        // client's to invent.
        const std::string log = LogWithLines(*server, 1);
        EXPECT_NE(log.find(trusted ? " 203.0.113.5 getVerApi " : " 127.0.0.1 getVerApi "), std::string::npos)
            << log;
        EXPECT_EQ(log.find("198.51.100.1"), std::string::npos) << log;
    }
}

TEST_F(SyncdServerFixture, TwoServersOnOneStoreServeTheSameAccounts)
{
    auto first = Start({}, {{"ala", "kot"}});
    // Started without accounts of its own, so a login here can succeed only through what the first
    // server put in the store.
    auto second = Start({}, {});
    ASSERT_TRUE(first->IsRunning()) << first->ErrorText();
    ASSERT_TRUE(second->IsRunning()) << second->ErrorText();
    ServiceClient one(first->BaseUrl(), ShortLimits());
    ServiceClient two(second->BaseUrl(), ShortLimits());
    std::string extra;
    ASSERT_EQ(
        one.SetNote({"ala", "kot", "a", "0", "T", "z pierwszego", "0", "2026-12-14 12:00:00", ""}, extra), 0)
        << one.GetLastError();
    ASSERT_EQ(two.SetNote({"ala", "kot", "b", "1", "T", "", "0", "2026-12-14 12:00:01", ""}, extra), 0)
        << two.GetLastError();
    // Each server must list both notes, including the one written through the other; the last
    // field of an item is the fourth value given to SetNote().
    for (ServiceClient* client : {&one, &two})
    {
        ListAnswer list;
        ASSERT_EQ(client->GetList("ala", "kot", "", list), 0) << client->GetLastError();
        EXPECT_EQ(list.result, "a,2026-12-14 12:00:00,0|b,2026-12-14 12:00:01,1");
    }
    NoteAnswer note;
    ASSERT_EQ(two.GetNote("ala", "kot", "a", "", note), 0);
    EXPECT_EQ(note.content, "z pierwszego");
}

} // namespace
