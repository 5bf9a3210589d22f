#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

/// How many failed logins are tolerated before a caller must wait.
struct ThrottleLimits
{
    /// Failures from one address on one login within a window.
    int perLoginAndAddress = 10;
    /// Failures from one address on any logins within a window.
    int perAddress = 30;
    /// Failures on one login from all addresses within a window; past it only
    /// addresses without a failure of their own on that login may still try.
    int perLogin = 100;
    std::chrono::seconds window{60};
    /// How long a caller that reached a limit is refused.
    std::chrono::seconds backoff{60};
};

/// Failed-login counting shared by the worker threads. One address guessing
/// at a login blocks itself, never the login's owner at another address.
class LoginThrottle
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit LoginThrottle(const ThrottleLimits& limits = ThrottleLimits(),
                           Clock clock = &std::chrono::steady_clock::now);

    /// False while the caller must wait; the password is then not even checked.
    bool Allows(const std::string& login, const std::string& address);
    void RecordFailure(const std::string& login, const std::string& address);
    /// A correct password clears that address's count on the login.
    void RecordSuccess(const std::string& login, const std::string& address);

private:
    struct Counter
    {
        int failures = 0;
        std::chrono::steady_clock::time_point windowStart;
        std::chrono::steady_clock::time_point blockedUntil;
    };
    using Table = std::unordered_map<std::string, Counter>;

    bool Blocked(const Table& table, const std::string& key, std::chrono::steady_clock::time_point now) const;
    bool HasRecentFailures(const Table& table, const std::string& key,
                           std::chrono::steady_clock::time_point now) const;
    void Count(Table& table, const std::string& key, int limit, std::chrono::steady_clock::time_point now);
    void Prune(Table& table, std::chrono::steady_clock::time_point now);

    ThrottleLimits m_limits;
    Clock m_clock;
    std::mutex m_mutex;
    Table m_byPair;
    Table m_byAddress;
    Table m_byLogin;
};
