#pragma once

#include <memory>
#include <string>

struct sqlite3;

/// One SQLite connection, closed on destruction. It keeps the message of its
/// last failure, its statements' failures included, so a caller can tell why
/// after the fact. Statements keep a pointer to it: it neither copies nor moves.
class SqliteDb
{
public:
    /// closedMessage: what a statement or Execute reports while no file is open.
    explicit SqliteDb(std::string closedMessage = "no database is open");
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    /// Opens the file, creating it when create is set and it is missing; a
    /// connection already held is closed as the destructor closes it. False on
    /// failure (see ErrorMessage). The last failure is forgotten either way.
    bool Open(const std::string& path, bool create = true);
    /// Closes the connection; false when none is open or SQLite refuses (a
    /// statement still alive), and then it stays open.
    bool Close();
    bool IsOpen() const { return m_db != nullptr; }
    /// Takes over other's connection and last failure; other is left closed.
    /// Neither may have a statement alive, and this one must be closed.
    void Adopt(SqliteDb& other);
    /// Runs fixed SQL text without parameters.
    bool Execute(const std::string& sql);
    /// The message of the last failure; "" when there was none.
    std::string ErrorMessage() const { return m_error; }
    /// Records a failure found by the caller, so that ErrorMessage tells it.
    void SetErrorMessage(const std::string& message) { m_error = message; }
    /// Records SQLite's message for the last call on this connection that failed.
    void SetErrorFromSqlite();
    sqlite3* Handle() const { return m_db.get(); }

private:
    friend class SqliteStatement;

    /// Records what a use of this connection while it is closed fails with.
    void SetClosedError() { m_error = m_closedMessage; }

    struct Closer
    {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
    std::string m_error;
    std::string m_closedMessage;
};
