#include "store/NotepadDb.h"

#include "store/Schema.h"
#include "store/SqlFunctions.h"
#include "store/SqliteStatement.h"
#include "store/TitleCollator.h"

#include <mutex>

namespace {

std::function<void()>& NotOpenReporter()
{
    static std::function<void()> reporter;
    return reporter;
}

std::mutex g_titleOrderMutex;
std::string g_titleOrder;

/// The number of columns of a table, known without reading a row; -1 when it
/// cannot be read (the reason is in db's ErrorMessage).
int TableColumnCount(SqliteDb& db, const std::string& table)
{
    SqliteStatement statement(db, "SELECT * FROM " + table);
    return statement.IsValid() ? statement.ColumnCount() : -1;
}

} // namespace

NotepadDb::NotepadDb() : m_db("no notepad is open") {}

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

NotepadDb::~NotepadDb() = default;

bool NotepadDb::Open(const std::string& path)
{
    return OpenFile(path, true);
}

bool NotepadDb::OpenExisting(const std::string& path)
{
    if (!OpenFile(path, false))
        return false;
    // UpgradeTables has run: a file it cannot read both tables of is no notepad.
    if (TableColumnCount(m_db, "entries") < 0 || TableColumnCount(m_db, "account") < 0)
    {
        const std::string reason = GetErrorMessage();
        Close();
        SetError(reason);
        return false;
    }
    return true;
}

bool NotepadDb::OpenFile(const std::string& path, bool create)
{
    if (m_db.IsOpen() && !Close())
        return false;
    if (!m_db.Open(path, create))
        return false;

    // SQLite opens lazily: read the schema now so that a file which is not a
    // notepad is refused here rather than on the first query.
    if (!m_db.Execute("SELECT count(*) FROM sqlite_master"))
    {
        m_db.Close();
        return false;
    }
    // Overwrite deleted content, so that a password or note text replaced by a
    // later write does not linger in free pages of the file.
    m_db.Execute("PRAGMA secure_delete = ON");
    if (!RegisterSqlFunctions(m_db.Handle()))
    {
        m_db.SetErrorFromSqlite();
        m_db.Close();
        return false;
    }

    UpgradeTables();
    // Fails harmlessly in a new file (no table yet) or a read-only one; CreateTables
    // adds it for new notepads.
    m_db.Execute(ListIndexSql());
    return true;
}

bool NotepadDb::Close()
{
    return m_db.Close();
}

bool NotepadDb::IsOpen() const
{
    return m_db.IsOpen();
}

void NotepadDb::Adopt(NotepadDb& other)
{
    m_db.Adopt(other.m_db);
    m_collator = std::move(other.m_collator);
}

bool NotepadDb::CheckOpen() const
{
    if (IsOpen())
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
        m_db.Execute(ListIndexSql());
    return created;
}

bool NotepadDb::UpgradeTables()
{
    const int entryColumns = TableColumnCount(m_db, "entries");
    if (entryColumns < 0)
        return false;
    if (entryColumns == kLegacyEntryColumnCount)
    {
        Execute(AddColumnSql("entries", kEntryColumns[ENTRY_SORT]));
        Execute(AddColumnSql("entries", kEntryColumns[ENTRY_EXTRA]));
    }

    const int accountColumns = TableColumnCount(m_db, "account");
    if (accountColumns < 0)
        return false;
    if (accountColumns == kLegacyAccountColumnCount)
        Execute(AddColumnSql("account", kAccountColumns[ACCOUNT_SYNCH]));
    return true;
}

bool NotepadDb::Execute(const std::string& sql)
{
    return m_db.Execute(sql);
}

std::string NotepadDb::GetErrorMessage() const
{
    return m_db.ErrorMessage();
}

void NotepadDb::SetError(const std::string& message)
{
    m_db.SetErrorMessage(message);
}
