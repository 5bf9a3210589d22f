// How many calls the pool makes at once, judged from how the server treats
// connections, and that it closes what its services keep.
#include "sync/TransferPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <vector>

namespace {

/// What the calls of every service share: how many are under way, the most
/// at once, and a gate that holds the first calls until `expected` of them
/// are under way together (or a long time has passed, so a pool that runs
/// fewer fails the count instead of hanging).
struct Counters
{
    std::mutex lock;
    std::condition_variable changed;
    int underWay = 0;
    int most = 0;
    int expected = 0;
    bool gateOpen = true;
    std::atomic<int> services{0};
    std::atomic<int> closes{0};
    ConnectionUse report = ConnectionUse::Unknown;

    void HoldUntilTogether(int count)
    {
        std::lock_guard<std::mutex> hold(lock);
        expected = count;
        gateOpen = false;
        most = 0;
    }

    void Call()
    {
        std::unique_lock<std::mutex> hold(lock);
        ++underWay;
        most = std::max(most, underWay);
        if (!gateOpen && underWay >= expected)
            gateOpen = true;
        changed.notify_all();
        changed.wait_for(hold, std::chrono::seconds(30), [this] { return gateOpen; });
        gateOpen = true;
        --underWay;
    }
};

class CountingService : public WebService
{
public:
    explicit CountingService(Counters& counters) : m_counters(counters) { ++m_counters.services; }

    int GetVerApi(const std::string&, std::string& result) override
    {
        m_counters.Call();
        result = "ver=1";
        return 0;
    }
    int GetList(const std::string&, const std::string&, const std::string&, ListAnswer&) override
    {
        return 0;
    }
    int GetNote(const std::string&, const std::string&, const std::string&, const std::string&,
                NoteAnswer&) override
    {
        return 0;
    }
    int SetNote(const NoteUpload&, std::string&) override { return 0; }
    std::string GetLastError() const override { return ""; }
    ConnectionUse LastConnection() const override { return m_counters.report; }
    void CloseConnection() override { ++m_counters.closes; }

private:
    Counters& m_counters;
};

std::vector<TransferPool::Call> Calls(int count)
{
    return std::vector<TransferPool::Call>(static_cast<std::size_t>(count), [](WebService& service) {
        std::string result;
        return service.GetVerApi("1", result);
    });
}

bool RunAll(TransferPool& pool, int count)
{
    return pool.Run(
        Calls(count), [](std::size_t, int, const ServiceFailure&) {}, [] { return true; });
}

struct InFlightCase
{
    const char* name;
    int asked;
    /// What the calls of the first run find.
    ConnectionUse found;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const InFlightCase& c)
{
    return out << c.name;
}

const InFlightCase kCases[] = {
    {"KeptConnectionsKeepTheAskedNumber", 4, ConnectionUse::Kept, 4},
    {"UnknownConnectionsKeepTheAskedNumber", 4, ConnectionUse::Unknown, 4},
    {"ClosedConnectionsDoubleIt", 4, ConnectionUse::Closed, 8},
    {"OneAskedBecomesTwo", 1, ConnectionUse::Closed, 2},
    {"DoublingStopsAtTheCap", 8, ConnectionUse::Closed, TransferPool::kMaxInFlightWhenClosing},
    {"MoreThanTheCapAskedIsNeverCut", 16, ConnectionUse::Closed, 16},
};

class TransferPoolInFlight : public testing::TestWithParam<InFlightCase>
{};

TEST_P(TransferPoolInFlight, MakesThatManyCallsAtOnceAfterTheFirstFindsOut)
{
    const InFlightCase& c = GetParam();
    Counters counters;
    counters.report = c.found;
    TransferPool pool([&counters] { return std::make_unique<CountingService>(counters); }, c.asked);

    // Before any call the pool knows nothing: the asked number.
    EXPECT_EQ(pool.InFlight(), c.asked);
    ASSERT_TRUE(RunAll(pool, 1));
    EXPECT_EQ(pool.InFlight(), c.expected);

    counters.HoldUntilTogether(c.expected);
    ASSERT_TRUE(RunAll(pool, 3 * c.expected + 5));
    EXPECT_EQ(counters.most, c.expected);
    // One service per call at once: never more than that many connections.
    EXPECT_EQ(counters.services, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferPoolInFlight, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<InFlightCase>& info) { return info.param.name; });

TEST(TransferPool, GoesBackToTheAskedNumberWhenConnectionsAreKeptAgain)
{
    Counters counters;
    counters.report = ConnectionUse::Closed;
    TransferPool pool([&counters] { return std::make_unique<CountingService>(counters); }, 4);
    ASSERT_TRUE(RunAll(pool, 20));
    EXPECT_TRUE(pool.ServerClosesConnections());
    EXPECT_EQ(pool.InFlight(), 8);

    // Calls that say nothing change nothing.
    counters.report = ConnectionUse::Unknown;
    ASSERT_TRUE(RunAll(pool, 20));
    EXPECT_EQ(pool.InFlight(), 8);

    counters.report = ConnectionUse::Kept;
    ASSERT_TRUE(RunAll(pool, 20));
    EXPECT_FALSE(pool.ServerClosesConnections());
    EXPECT_EQ(pool.InFlight(), 4);
}

TEST(TransferPool, ASingleServiceIsNeverMultiplied)
{
    Counters counters;
    counters.report = ConnectionUse::Closed;
    TransferPool pool(std::make_unique<CountingService>(counters));
    ASSERT_TRUE(RunAll(pool, 10));
    EXPECT_EQ(pool.InFlight(), 1);
    EXPECT_EQ(counters.most, 1);
}

TEST(TransferPool, ClosesTheConnectionOfEveryServiceItMade)
{
    Counters counters;
    counters.report = ConnectionUse::Kept;
    TransferPool pool([&counters] { return std::make_unique<CountingService>(counters); }, 4);
    counters.HoldUntilTogether(4);
    ASSERT_TRUE(RunAll(pool, 10));
    ASSERT_EQ(counters.services, 4);

    pool.CloseConnections();
    EXPECT_EQ(counters.closes, 4);
}

} // namespace
