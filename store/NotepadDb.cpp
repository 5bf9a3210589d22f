#include "store/NotepadDb.h"

#include "store/Schema.h"
#include "store/SqlFunctions.h"
#include "store/Statement.h"
#include "store/TitleCollator.h"

#include <sqlite3.h>

#include <mutex>

namespace {

// A second program instance may hold the notepad for a moment; wait for it
// instead of failing at once.
constexpr int kBusyTimeoutMs = 5000;

std::function<void()>& NotOpenReporter()
{
    static std::function<void()> reporter;
    return reporter;
}

std::mutex g_titleOrderMutex;
std::string g_titleOrder;

} // namespace

NotepadDb::NotepadDb() = default;

void NotepadDb::SetTitleOrder(const std::string& locale)
{
    std::lock_guard<std::mutex> lock(g_titleOrderMutex);
    g_titleOrder = locale;
}

std::string NotepadDb::GetTitleOrder()
{
    std::lock_guard<std::mutex> lock(g_titleOrderMutex);
    return g_titleOrder;
}

const TitleCollator* NotepadDb::Collator()
{
    const std::string locale = GetTitleOrder();
    if (locale.empty())
        return nullptr;
    if (!m_collator || m_collator->Locale() != locale)
        m_collator = std::make_unique<TitleCollator>(locale);
    return m_collator->IsValid() ? m_collator.get() : nullptr;
}

NotepadDb::~NotepadDb()
{
    if (m_open && !Close())
        CloseHandle();
}

bool NotepadDb::Open(const std::string& path)
{
    return OpenFile(path, true);
}

bool NotepadDb::OpenExisting(const std::string& path)
{
    if (!OpenFile(path, false))
        return false;
    // UpgradeTables has run: a file it cannot read both tables of is no notepad.
    Statement entries;
    Statement account;
    if (!entries.Prepare("SELECT * FROM entries", *this) || !account.Prepare("SELECT * FROM account", *this))
    {
        const std::string reason = GetErrorMessage();
        entries.Finalize();
        account.Finalize();
        Close();
        SetError(reason);
        return false;
    }
    return true;
}

bool NotepadDb::OpenFile(const std::string& path, bool create)
{
    if (m_open && !Close())
        return false;
    m_error.clear();

    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK)
    {
        SetError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // SQLite opens lazily: read the schema now so that a file which is not a
    // notepad is refused here rather than on the first query.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        SetError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    // Overwrite deleted content, so that a password or note text replaced by a
    // later write does not linger in free pages of the file.
    sqlite3_exec(db, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
    if (!RegisterSqlFunctions(db))
    {
        SetError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }

    m_db = db;
    m_open = true;
    UpgradeTables();
    // Fails harmlessly in a new file (no table yet) or a read-only one; CreateTables
    // adds it for new notepads.
    sqlite3_exec(m_db, ListIndexSql().c_str(), nullptr, nullptr, nullptr);
    return true;
}

bool NotepadDb::Close()
{
    if (!m_open)
        return false;
    if (sqlite3_close(m_db) != SQLITE_OK)
    {
        SetErrorFromSqlite();
        return false;
    }
    m_db = nullptr;
    m_open = false;
    return true;
}

void NotepadDb::CloseHandle()
{
    // A statement still alive keeps the connection until it is finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_open = false;
}

bool NotepadDb::IsOpen() const
{
    return m_open;
}

bool NotepadDb::CheckOpen() const
{
    if (m_open)
        return true;
    if (const auto& reporter = NotOpenReporter())
        reporter();
    return false;
}

void NotepadDb::SetNotOpenReporter(std::function<void()> reporter)
{
    NotOpenReporter() = std::move(reporter);
}

bool NotepadDb::CreateTables()
{
    Execute(EntriesCreateSql());
    const bool created = Execute(AccountCreateSql());
    if (created)
        sqlite3_exec(m_db, ListIndexSql().c_str(), nullptr, nullptr, nullptr);
    return created;
}

bool NotepadDb::UpgradeTables()
{
    Statement statement;
    if (!statement.Prepare("SELECT * FROM entries", *this))
        return false;
    const int entryColumns = statement.ColumnCount();
    statement.Finalize();
    if (entryColumns == kLegacyEntryColumnCount)
    {
        Execute(AddColumnSql("entries", kEntryColumns[ENTRY_SORT]));
        Execute(AddColumnSql("entries", kEntryColumns[ENTRY_EXTRA]));
    }

    if (!statement.Prepare("SELECT * FROM account", *this))
        return false;
    const int accountColumns = statement.ColumnCount();
    statement.Finalize();
    if (accountColumns == kLegacyAccountColumnCount)
        Execute(AddColumnSql("account", kAccountColumns[ACCOUNT_SYNCH]));
    return true;
}

bool NotepadDb::Execute(const std::string& sql)
{
    if (!m_open)
    {
        SetError("no notepad is open");
        return false;
    }
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        SetErrorFromSqlite();
        return false;
    }
    return true;
}

std::string NotepadDb::GetErrorMessage() const
{
    return m_error;
}

void NotepadDb::SetError(const std::string& message)
{
    m_error = message;
}

void NotepadDb::SetErrorFromSqlite()
{
    const char* message = m_db ? sqlite3_errmsg(m_db) : nullptr;
    m_error = message ? message : "";
}
