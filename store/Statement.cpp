/*
 * Compiles SQL on a NotepadDb and runs it through a raw sqlite3_stmt pointer that the object owns.
 * Prepare may be called again to reuse the object; Bind, Step and the column readers then work on
 * what it compiled last. m_stmt is non-null only after a successful Prepare, which also set m_db,
 * so testing m_stmt covers both pointers. Error texts go to the NotepadDb, while m_failed
 * describes the latest Step.
 */
#include "store/Statement.h"

#include "store/NotepadDb.h"

#include <sqlite3.h>

Statement::Statement() = default;

Statement::~Statement()
{
    Finalize();
}

bool Statement::Prepare(const std::string& sql, NotepadDb& db)
{
    // sqlite3_prepare_v2 overwrites m_stmt, so a statement still held has to be released first or
    // it would leak.
    Finalize();
    m_db = &db;
    m_failed = false;
    if (!db.IsOpen())
    {
        db.SetError("no notepad is open");
        return false;
    }
    if (sqlite3_prepare_v2(db.m_db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
    {
        db.SetErrorFromSqlite();
        sqlite3_finalize(m_stmt); // NULL after a failure; harmless
        m_stmt = nullptr;
        return false;
    }
    if (!m_stmt)
    {
        // Only whitespace or a comment: nothing to run.
        db.SetError("empty statement");
        return false;
    }
    return true;
}

bool Statement::Bind(int index, const std::string& value)
{
    if (!m_stmt)
        return false;
    // The explicit size keeps zero bytes inside the value, and an empty string is bound as empty
    // text rather than NULL.
    if (sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
    {
        m_db->SetErrorFromSqlite();
        return false;
    }
    return true;
}

bool Statement::Step()
{
    if (!m_stmt)
    {
        m_failed = true;
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
    {
        m_failed = false;
        return true;
    }
    // SQLITE_DONE is the normal end, so it clears the flag, even one left by an earlier Step.
    m_failed = rc != SQLITE_DONE;
    if (m_failed)
        m_db->SetErrorFromSqlite();
    return false;
}

bool Statement::Failed() const
{
    return m_failed;
}

int Statement::ColumnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

std::string Statement::ColumnText(int index) const
{
    // Out-of-range columns are undefined behaviour in SQLite; a legacy table that
    // could not be upgraded (read-only file) has fewer columns than we ask for.
    if (!m_stmt || index < 0 || index >= sqlite3_column_count(m_stmt))
        return "";
    const unsigned char* text = sqlite3_column_text(m_stmt, index);
    if (!text)
        return "";
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(m_stmt, index)));
}

std::string_view Statement::ColumnView(int index) const
{
    if (!m_stmt || index < 0 || index >= sqlite3_column_count(m_stmt))
        return std::string_view();
    const unsigned char* text = sqlite3_column_text(m_stmt, index);
    if (!text)
        return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(m_stmt, index)));
}

void Statement::Finalize()
{
    if (m_stmt)
    {
        sqlite3_finalize(m_stmt);
        // Cleared so that a later Finalize, such as the destructor's, does not release it twice.
        m_stmt = nullptr;
    }
}

bool Statement::Run()
{
    Step();
    return m_stmt && !m_failed;
}
