#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3_stmt;
class SqliteDb;

/// A statement prepared in its constructor and finalized on destruction (or
/// earlier by Finalize, exactly once). Its failures, the preparation's
/// included, are recorded in the connection's ErrorMessage. It must not
/// outlive its connection.
class SqliteStatement
{
public:
    /// Prepares sql on db; without calling SQLite when db is not open. A
    /// statement that failed to prepare reports Failed and runs nothing.
    SqliteStatement(SqliteDb& db, const std::string& sql);

    bool IsValid() const { return m_stmt != nullptr; }
    /// Binds text to the 1-based parameter (the text is copied).
    bool Bind(int index, const std::string& value);
    /// True while a row is available; false when done or failed (see Failed).
    /// Nothing runs once preparing or binding failed.
    bool Step();
    /// True when preparing, binding or the last Step failed, rather than
    /// reaching a row or the end.
    bool Failed() const { return m_failed; }
    /// Runs a statement that returns no rows; true when it ran to its end.
    bool Execute();
    /// Number of result columns (known without stepping); 0 when none is prepared.
    int ColumnCount() const;
    /// Text of a column of the current row; NULL and out-of-range columns give "".
    std::string ColumnText(int column) const;
    /// The same without a copy: valid until the next Step, Finalize or destruction.
    std::string_view ColumnView(int column) const;
    /// Releases the prepared statement now, if it still holds one.
    void Finalize() { m_stmt.reset(); }

private:
    struct Finalizer
    {
        void operator()(sqlite3_stmt* stmt) const;
    };
    SqliteDb* m_db;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
    bool m_failed = false;
};
