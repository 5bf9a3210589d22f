#include "store/SqliteDb.h"

#include <sqlite3.h>

void SqliteDb::Closer::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

bool SqliteDb::Open(const std::string& path)
{
    m_db.reset();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        m_openError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    m_db.reset(db);
    // Another process (adding an account) may hold the file for a moment.
    sqlite3_busy_timeout(db, 5000);
    return true;
}

bool SqliteDb::Execute(const std::string& sql)
{
    if (!m_db)
        return false;
    return sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteDb::ErrorMessage() const
{
    return m_db ? sqlite3_errmsg(m_db.get()) : m_openError;
}
