#pragma once

#include <memory>
#include <string>

struct sqlite3;

/// One SQLite connection, closed on destruction.
class SqliteDb
{
public:
    SqliteDb() = default;

    /// Opens or creates the file. False on failure (see ErrorMessage).
    bool Open(const std::string& path);
    bool IsOpen() const { return m_db != nullptr; }
    /// Runs fixed SQL text without parameters.
    bool Execute(const std::string& sql);
    std::string ErrorMessage() const;
    sqlite3* Handle() const { return m_db.get(); }

private:
    struct Closer
    {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
    std::string m_openError;
};
