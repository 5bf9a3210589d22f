#include "store/SqliteStatement.h"

#include "store/SqliteDb.h"

#include <sqlite3.h>

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* stmt) const
{
    sqlite3_finalize(stmt);
}

SqliteStatement::SqliteStatement(const SqliteDb& db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (db.Handle() && sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        m_stmt.reset(stmt);
    else
        m_failed = true;
}

bool SqliteStatement::Bind(int index, const std::string& value)
{
    if (!m_stmt)
        return false;
    const bool ok =
        sqlite3_bind_text(m_stmt.get(), index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT)
        == SQLITE_OK;
    if (!ok)
        m_failed = true;
    return ok;
}

bool SqliteStatement::Step()
{
    if (!m_stmt || m_failed)
        return false;
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_failed = true;
    return false;
}

bool SqliteStatement::Execute()
{
    Step();
    return !m_failed;
}

std::string SqliteStatement::ColumnText(int column) const
{
    if (!m_stmt)
        return std::string();
    const unsigned char* text = sqlite3_column_text(m_stmt.get(), column);
    const int size = sqlite3_column_bytes(m_stmt.get(), column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}
