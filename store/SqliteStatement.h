#pragma once

#include <memory>
#include <string>

struct sqlite3_stmt;
class SqliteDb;

/// A prepared statement, finalized on destruction. Text is bound as a copy.
class SqliteStatement
{
public:
    SqliteStatement(const SqliteDb& db, const std::string& sql);

    bool IsValid() const { return m_stmt != nullptr; }
    /// Binds text to the 1-based parameter.
    bool Bind(int index, const std::string& value);
    /// True while a row is available; check Failed() after the last false.
    bool Step();
    bool Failed() const { return m_failed; }
    /// Runs a statement that returns no rows.
    bool Execute();
    std::string ColumnText(int column) const;

private:
    struct Finalizer
    {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
    bool m_failed = false;
};
