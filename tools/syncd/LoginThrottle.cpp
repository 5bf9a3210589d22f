#include "tools/syncd/LoginThrottle.h"

namespace {

// Counters are kept in memory; past this many per table the expired ones go,
// and if that is not enough the table starts afresh rather than growing.
const std::size_t kMaxEntries = 100000;

std::string PairKey(const std::string& login, const std::string& address)
{
    // Length first, so no login can imitate another login/address pair.
    return std::to_string(login.size()) + ':' + login + address;
}

} // namespace

LoginThrottle::LoginThrottle(const ThrottleLimits& limits, Clock clock)
    : m_limits(limits), m_clock(std::move(clock))
{}

bool LoginThrottle::Blocked(const Table& table, const std::string& key,
                            std::chrono::steady_clock::time_point now) const
{
    const auto found = table.find(key);
    return found != table.end() && now < found->second.blockedUntil;
}

bool LoginThrottle::HasRecentFailures(const Table& table, const std::string& key,
                                      std::chrono::steady_clock::time_point now) const
{
    const auto found = table.find(key);
    return found != table.end() && found->second.failures > 0
           && now - found->second.windowStart < m_limits.window;
}

bool LoginThrottle::Allows(const std::string& login, const std::string& address)
{
    const auto now = m_clock();
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string pair = PairKey(login, address);
    if (Blocked(m_byPair, pair, now) || Blocked(m_byAddress, address, now))
        return false;
    // A login under attack from many places: its owner, with a clean record
    // at this address, still gets in; the guessers do not get a second try.
    if (Blocked(m_byLogin, login, now)
        && (HasRecentFailures(m_byPair, pair, now) || Blocked(m_byPair, pair, now)))
        return false;
    return true;
}

void LoginThrottle::Count(Table& table, const std::string& key, int limit,
                          std::chrono::steady_clock::time_point now)
{
    if (table.size() >= kMaxEntries && table.find(key) == table.end())
        Prune(table, now);
    Counter& counter = table[key];
    if (counter.failures == 0 || now - counter.windowStart >= m_limits.window)
    {
        counter.failures = 0;
        counter.windowStart = now;
    }
    if (++counter.failures >= limit)
    {
        counter.blockedUntil = now + m_limits.backoff;
        // The back-off starts a fresh window: the next failure after it counts anew.
        counter.failures = 0;
    }
}

void LoginThrottle::Prune(Table& table, std::chrono::steady_clock::time_point now)
{
    for (auto it = table.begin(); it != table.end();)
    {
        const bool expired =
            now >= it->second.blockedUntil && now - it->second.windowStart >= m_limits.window;
        it = expired ? table.erase(it) : std::next(it);
    }
    if (table.size() >= kMaxEntries)
        table.clear();
}

void LoginThrottle::RecordFailure(const std::string& login, const std::string& address)
{
    const auto now = m_clock();
    std::lock_guard<std::mutex> lock(m_mutex);
    Count(m_byPair, PairKey(login, address), m_limits.perLoginAndAddress, now);
    Count(m_byAddress, address, m_limits.perAddress, now);
    Count(m_byLogin, login, m_limits.perLogin, now);
}

void LoginThrottle::RecordSuccess(const std::string& login, const std::string& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_byPair.erase(PairKey(login, address));
}
