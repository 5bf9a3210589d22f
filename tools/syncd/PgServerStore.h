#pragma once

#include "tools/syncd/ConnectionPool.h"
#include "tools/syncd/ServerStore.h"

#include <mutex>

struct pg_conn;

/// The shared store: accounts and notes in a PostgreSQL database, so several
/// servers on several machines can answer for the same accounts.
class PgServerStore : public ServerStore
{
public:
    PgServerStore();
    ~PgServerStore() override;

    /// Connects to the database given as a libpq connection URI or key=value
    /// string and creates the tables when missing.
    bool Open(const std::string& connection);
    std::string ErrorMessage() const override;

    bool SetAccount(const std::string& login, const std::string& passwordHash) override;
    Lookup GetPasswordHash(const std::string& login, std::string& passwordHash) override;
    bool ListNotes(const std::string& login, std::vector<ServerNote>& notes) override;
    Lookup GetNote(const std::string& login, const std::string& id, ServerNote& note) override;
    bool PutNote(const std::string& login, const ServerNote& note) override;

    /// One libpq connection, closed on destruction.
    struct Connection;

private:
    class Result;
    std::unique_ptr<Connection> Connect(std::string& error) const;
    /// Runs the statement with text parameters on a leased connection; a
    /// connection lost on the way is replaced and the statement tried once more.
    bool Run(const char* sql, const std::vector<std::string>& params, Result& result);
    void Fail(const std::string& reason);

    std::string m_connection;
    ConnectionPool<Connection> m_pool;
    mutable std::mutex m_errorMutex;
    std::string m_error;
};
