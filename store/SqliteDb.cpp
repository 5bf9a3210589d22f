#include "store/SqliteDb.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

// Another connection (a second program instance, a server worker, a command
// adding an account) may hold the file for a moment: wait instead of failing.
constexpr int kBusyTimeoutMs = 5000;

// A new file holds private notes or passwords: readable by its owner only.
// SQLite gives its journal and WAL files the same mode.
void CreatePrivately(const std::string& path)
{
    if (path.empty() || path == ":memory:" || path.compare(0, 5, "file:") == 0)
        return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

void SqliteDb::Closer::operator()(sqlite3* db) const
{
    // A statement still alive keeps the connection until it is finalized.
    sqlite3_close_v2(db);
}

SqliteDb::SqliteDb(std::string closedMessage) : m_closedMessage(std::move(closedMessage)) {}

bool SqliteDb::Open(const std::string& path, bool create)
{
    m_db.reset();
    m_error.clear();
    sqlite3* db = nullptr;
    // A connection is used by one thread at a time (handed on, never shared),
    // so SQLite need not lock it around every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (create)
        CreatePrivately(path);
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK)
    {
        m_error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    m_db.reset(db);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return true;
}

bool SqliteDb::Close()
{
    if (!m_db)
        return false;
    if (sqlite3_close(m_db.get()) != SQLITE_OK)
    {
        SetErrorFromSqlite();
        return false;
    }
    (void)m_db.release(); // closed above
    return true;
}

void SqliteDb::Adopt(SqliteDb& other)
{
    m_db = std::move(other.m_db);
    m_error = std::move(other.m_error);
    other.m_error.clear();
}

bool SqliteDb::Execute(const std::string& sql)
{
    if (!m_db)
    {
        SetClosedError();
        return false;
    }
    if (sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        SetErrorFromSqlite();
        return false;
    }
    return true;
}

void SqliteDb::SetErrorFromSqlite()
{
    const char* message = m_db ? sqlite3_errmsg(m_db.get()) : nullptr;
    m_error = message ? message : "";
}
