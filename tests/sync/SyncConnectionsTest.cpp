// Runs and the server's connections: against a server that closes every
// connection the notes arrive whole with more calls at once, never more than
// the cap; and a finished run, however it ended, leaves no connection open
// on the server.
#include "tests/support/LinkProxy.h"
#include "tests/support/SyncProcSupport.h"

#include "store/NotepadDb.h"
#include "sync/TransferPool.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <chrono>
#include <ostream>

namespace {

wxInitializer g_wx;

const char* const kLogin = "ala";
const char* const kPassword = "kot123";
constexpr std::chrono::seconds kPatience{30};
/// Within the test client's 10 s wait for an answer, so a client making
/// fewer calls at once fails on the count, not on calls cut short.
constexpr std::chrono::seconds kGatherFor{8};

class SyncConnections : public testing::Test
{
protected:
    void SetUp() override
    {
        LocalSyncServer::Options options;
        options.accounts = {{kLogin, kPassword}};
        m_server = std::make_unique<LocalSyncServer>(options);
        ASSERT_TRUE(m_server->IsRunning()) << m_server->ErrorText();
        m_remote = std::make_unique<ServerView>(m_server->BaseUrl(), kLogin, kPassword);
    }

    void ServerHolds(int notes)
    {
        for (int i = 0; i < notes; ++i)
            m_remote->Put("s" + std::to_string(i), TimeText(20), "0", "Zdalna " + std::to_string(i),
                          "treść " + std::to_string(i));
    }

    /// A notepad whose synchronizer reaches the server through the front.
    std::unique_ptr<Client> NotepadBehind(const LinkProxy& front, int inFlight)
    {
        auto client = std::make_unique<Client>(m_dir.File("notes" + std::to_string(++m_notepads) + ".dry"),
                                               front.BaseUrl(), kLogin, kPassword);
        const std::string url = front.BaseUrl();
        client->synchronizer = std::make_unique<Synchronizer>(
            &client->db, &client->ui, &client->settings, [url] { return MakeTestClient(url); }, inFlight, "");
        client->spy = nullptr;
        return client;
    }

    TempDir m_dir;
    TestClock m_clock;
    std::unique_ptr<LocalSyncServer> m_server;
    std::unique_ptr<ServerView> m_remote;
    int m_notepads = 0;
};

struct ClosingCase
{
    const char* name;
    int asked;
    int atOnce;
};

std::ostream& operator<<(std::ostream& out, const ClosingCase& c)
{
    return out << c.name;
}

class SyncAgainstAClosingServer : public SyncConnections, public testing::WithParamInterface<ClosingCase>
{};

TEST_P(SyncAgainstAClosingServer, BringsEveryNoteAcrossWithMoreCallsAtOnce)
{
    const ClosingCase& c = GetParam();
    ServerHolds(40);
    LinkProxy front(m_server->Port(), LinkProxy::Mode::CloseEach);
    ASSERT_TRUE(front.IsRunning());
    // The downloads wait until that many are under way together, so a
    // client making fewer at once fails here instead of passing by luck.
    front.GatherOnce("getNote", c.atOnce, kGatherFor);
    auto client = NotepadBehind(front, c.asked);
    for (int i = 0; i < 10; ++i)
        client->Put("m" + std::to_string(i), "Moja " + std::to_string(i), "lokalna " + std::to_string(i),
                    TimeText(10));

    EXPECT_TRUE(client->Run(true));

    EXPECT_EQ(front.MostRequestsAtOnce(), c.atOnce);
    const SyncReport& report = client->synchronizer->LastReport();
    EXPECT_EQ(report.downloaded, 40);
    EXPECT_EQ(report.uploaded, 10);
    EXPECT_EQ(report.failed, 0);
    // Each call on a connection of its own: the version, the list, 40 down, 10 up.
    EXPECT_EQ(front.Accepted(), 52);
    const auto live = client->LiveNotes();
    ASSERT_EQ(live.size(), 50u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(live.at("s" + std::to_string(i)),
                  "Zdalna " + std::to_string(i) + "\ntreść " + std::to_string(i));
    const auto remote = m_remote->Notes();
    ASSERT_EQ(remote.size(), 50u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(remote.at("m" + std::to_string(i)).content, "lokalna " + std::to_string(i));
    EXPECT_TRUE(front.WaitUntilClientClosedAll(kPatience));
}

const ClosingCase kClosingCases[] = {
    {"TwiceTheAskedNumber", 4, 8},
    {"NeverMoreThanTheCap", 8, TransferPool::kMaxInFlightWhenClosing},
};

INSTANTIATE_TEST_SUITE_P(Cases, SyncAgainstAClosingServer, testing::ValuesIn(kClosingCases),
                         [](const testing::TestParamInfo<ClosingCase>& info) { return info.param.name; });

TEST_F(SyncConnections, AServerThatKeepsConnectionsGetsTheAskedNumber)
{
    ServerHolds(30);
    LinkProxy front(m_server->Port(), LinkProxy::Mode::Pass);
    auto client = NotepadBehind(front, 4);

    EXPECT_TRUE(client->Run(true));
    EXPECT_EQ(client->LiveNotes().size(), 30u);
    // Never more calls at once than asked. (A loaded server may drop a kept
    // connection now and then, so the count of connections is no measure.)
    EXPECT_LE(front.MostRequestsAtOnce(), 4);
}

struct EndCase
{
    const char* name;
    int serverNotes;
    /// Progress answers Cancel from this call on; -1 never.
    int cancelAt;
    bool breakNotepad;
    bool ok;
};

std::ostream& operator<<(std::ostream& out, const EndCase& c)
{
    return out << c.name;
}

class SyncRunEnd : public SyncConnections, public testing::WithParamInterface<EndCase>
{};

TEST_P(SyncRunEnd, LeavesNoConnectionOpenOnTheServer)
{
    const EndCase& c = GetParam();
    ServerHolds(c.serverNotes);
    LinkProxy front(m_server->Port(), LinkProxy::Mode::Pass);
    auto client = NotepadBehind(front, 4);
    client->ui.cancelAtProgress = c.cancelAt;
    if (c.breakNotepad)
    {
        ASSERT_TRUE(client->db.Execute("DROP TABLE entries"));
    }

    EXPECT_EQ(client->Run(true), c.ok);
    EXPECT_EQ(client->synchronizer->LastReport().cancelled, c.cancelAt >= 0);

    // The synchronizer lives on, as in the program between runs, yet the
    // server sees every connection it opened closed.
    EXPECT_GE(front.Accepted(), 1);
    EXPECT_TRUE(front.WaitUntilClientClosedAll(kPatience)) << front.OpenByClient() << " still open";

    // The next run opens what it needs again.
    if (c.breakNotepad)
        return;
    client->ui.cancelAtProgress = -1;
    EXPECT_TRUE(client->Run(true));
    EXPECT_EQ(client->LiveNotes().size(), static_cast<std::size_t>(c.serverNotes));
    EXPECT_TRUE(front.WaitUntilClientClosedAll(kPatience)) << front.OpenByClient() << " still open";
}

const EndCase kEndCases[] = {
    {"Completed", 20, -1, false, true},
    {"Cancelled", 40, 1, false, false},
    {"EndedEarlyOnAnUnreadableNotepad", 20, -1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SyncRunEnd, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

} // namespace
