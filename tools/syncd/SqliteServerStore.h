#pragma once

#include "store/SqliteDb.h"
#include "tools/syncd/ConnectionPool.h"
#include "tools/syncd/ServerStore.h"

#include <mutex>

/// The embedded store: one SQLite file in WAL mode, one connection per
/// worker that needs one, so readers never wait for a writer.
class SqliteServerStore : public ServerStore
{
public:
    SqliteServerStore();

    /// Opens or creates the file and its tables.
    bool Open(const std::string& path);
    std::string ErrorMessage() const override;

    bool SetAccount(const std::string& login, const std::string& passwordHash) override;
    Lookup GetPasswordHash(const std::string& login, std::string& passwordHash) override;
    bool ListNotes(const std::string& login, std::vector<ServerNote>& notes) override;
    Lookup GetNote(const std::string& login, const std::string& id, ServerNote& note) override;
    bool PutNote(const std::string& login, const ServerNote& note) override;

private:
    std::unique_ptr<SqliteDb> Connect(std::string& error) const;
    ConnectionPool<SqliteDb>::Lease Lease();
    void Fail(const std::string& reason);
    void Fail(const SqliteDb& db) { Fail(db.ErrorMessage()); }

    std::string m_path;
    ConnectionPool<SqliteDb> m_pool;
    mutable std::mutex m_errorMutex;
    std::string m_error;
};
