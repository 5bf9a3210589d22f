#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// Database connections shared by the worker threads: a thread leases one,
/// uses it alone and gives it back. Connections are opened on demand, so the
/// pool never holds more than the number of threads that used it at once.
template <class Connection>
class ConnectionPool
{
public:
    using Opener = std::function<std::unique_ptr<Connection>(std::string& error)>;

    explicit ConnectionPool(Opener opener) : m_opener(std::move(opener)) {}

    /// One connection for the caller alone; returned to the pool on destruction
    /// unless Discard() was called (a broken connection is not reused).
    class Lease
    {
    public:
        Lease(ConnectionPool* pool, std::unique_ptr<Connection> connection)
            : m_pool(pool), m_connection(std::move(connection))
        {}
        Lease(Lease&& other) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease()
        {
            if (m_pool && m_connection)
                m_pool->Return(std::move(m_connection));
        }
        explicit operator bool() const { return m_connection != nullptr; }
        Connection& operator*() const { return *m_connection; }
        Connection* operator->() const { return m_connection.get(); }
        void Discard() { m_connection.reset(); }

    private:
        ConnectionPool* m_pool;
        std::unique_ptr<Connection> m_connection;
    };

    /// An idle connection, or a new one; an empty lease with a reason on failure.
    Lease Acquire(std::string& error)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_idle.empty())
            {
                std::unique_ptr<Connection> connection = std::move(m_idle.back());
                m_idle.pop_back();
                return Lease(this, std::move(connection));
            }
        }
        return Lease(this, m_opener(error));
    }

    /// Adds a connection opened by the owner (the one that created the schema).
    void Add(std::unique_ptr<Connection> connection) { Return(std::move(connection)); }

private:
    void Return(std::unique_ptr<Connection> connection)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(std::move(connection));
    }

    Opener m_opener;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Connection>> m_idle;
};
