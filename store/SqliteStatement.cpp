/*
 * Runs one SQL statement on a SqliteDb: the constructor prepares it, Bind fills its parameters,
 * and Step moves through rows that the column methods read. A failure in preparing, binding or
 * stepping sets m_failed and leaves its message in the connection. The flag is not cleared again,
 * so after the first failure no later Step reaches SQLite.
 */
#include "store/SqliteStatement.h"

#include "store/SqliteDb.h"

#include <sqlite3.h>

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* stmt) const
{
    sqlite3_finalize(stmt);
}

SqliteStatement::SqliteStatement(SqliteDb& db, const std::string& sql) : m_db(&db)
{
    if (!db.IsOpen())
    {
        m_failed = true;
        db.SetClosedError();
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr)
        != SQLITE_OK)
    {
        m_failed = true;
        db.SetErrorFromSqlite();
        sqlite3_finalize(stmt); // NULL after a failure; harmless
        return;
    }
    if (!stmt)
    {
        // Only whitespace or a comment: nothing to run.
        m_failed = true;
        db.SetErrorMessage("empty statement");
        return;
    }
    m_stmt.reset(stmt);
}

bool SqliteStatement::Bind(int index, const std::string& value)
{
    if (!m_stmt)
        return false;
    if (sqlite3_bind_text(m_stmt.get(), index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
    {
        // SQLite treats an unbound parameter as NULL, so this flag keeps Step from running the
        // statement without the value.
        m_failed = true;
        m_db->SetErrorFromSqlite();
        return false;
    }
    return true;
}

bool SqliteStatement::Step()
{
    if (!m_stmt)
    {
        // No message is written here, so the one the constructor recorded is not replaced.
        m_failed = true;
        return false;
    }
    if (m_failed)
        return false;
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
    {
        m_failed = true;
        m_db->SetErrorFromSqlite();
    }
    return false;
}

bool SqliteStatement::Execute()
{
    // Step's result is not used, because false means both done and failed; m_failed tells them
    // apart.
    Step();
    return m_stmt && !m_failed;
}

int SqliteStatement::ColumnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt.get()) : 0;
}

std::string SqliteStatement::ColumnText(int column) const
{
    return std::string(ColumnView(column));
}

std::string_view SqliteStatement::ColumnView(int column) const
{
    // Out-of-range columns are undefined behaviour in SQLite; a legacy table that
    // could not be upgraded (read-only file) has fewer columns than we ask for.
    if (!m_stmt || column < 0 || column >= sqlite3_column_count(m_stmt.get()))
        return std::string_view();
    // The text call must come first: it may convert the value to UTF-8, and sqlite3_column_bytes
    // below then counts the bytes of that form.
    const unsigned char* text = sqlite3_column_text(m_stmt.get(), column);
    if (!text)
        return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(m_stmt.get(), column)));
}
