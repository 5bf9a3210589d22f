/*
 * Keeps accounts and notes in an SQLite file. Open records the path, prepares the file on a first
 * connection and gives that connection to the pool. The account and note methods lease a
 * connection, bind values to a statement and step or execute it. Failure reasons land in one
 * string under its own mutex, shared by the threads, so a later failure replaces an earlier one.
 */
#include "tools/syncd/SqliteServerStore.h"

#include "store/SqliteStatement.h"

// The lambda captures this, so the store must not change address while the pool can still ask for
// connections.
SqliteServerStore::SqliteServerStore() : m_pool([this](std::string& error) { return Connect(error); }) {}

std::unique_ptr<SqliteDb> SqliteServerStore::Connect(std::string& error) const
{
    auto db = std::make_unique<SqliteDb>();
    // synchronous=NORMAL (with WAL): a power cut may lose the last commits,
    // never the file; a lost note is still on the client that sent it, and
    // its next run sends it again because the server's list lacks it.
    if (!db->Open(m_path) || !db->Execute("PRAGMA synchronous=NORMAL"))
    {
        error = db->ErrorMessage();
        return nullptr;
    }
    return db;
}

bool SqliteServerStore::Open(const std::string& path)
{
    // Connect reads m_path, both for this first connection and for those the pool requests later.
    m_path = path;
    std::string error;
    std::unique_ptr<SqliteDb> db = Connect(error);
    if (!db)
    {
        Fail(error);
        return false;
    }
    // WAL: readers see the last commit while a writer works, and one writer at
    // a time waits its turn through the busy time-out set on every connection.
    const bool ok = db->Execute("PRAGMA journal_mode=WAL")
                    && db->Execute(
                        "CREATE TABLE IF NOT EXISTS accounts ("
                        "login TEXT PRIMARY KEY NOT NULL, pwhash TEXT NOT NULL)")
                    && db->Execute(
                        "CREATE TABLE IF NOT EXISTS notes ("
                        "login TEXT NOT NULL, id TEXT NOT NULL, deleted TEXT NOT NULL, "
                        "title TEXT NOT NULL, content TEXT NOT NULL, cat TEXT NOT NULL, "
                        "date TEXT NOT NULL, extra TEXT NOT NULL, PRIMARY KEY (login, id))");
    if (!ok)
    {
        Fail(*db);
        return false;
    }
    m_pool.Add(std::move(db));
    return true;
}

std::string SqliteServerStore::ErrorMessage() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_error;
}

void SqliteServerStore::Fail(const std::string& reason)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_error = reason;
}

// Records the reason when no connection can be had, so callers just test the lease and return
// their own failure value.
ConnectionPool<SqliteDb>::Lease SqliteServerStore::Lease()
{
    std::string error;
    auto lease = m_pool.Acquire(error);
    if (!lease)
        Fail(error);
    return lease;
}

bool SqliteServerStore::SetAccount(const std::string& login, const std::string& passwordHash)
{
    auto db = Lease();
    if (!db)
        return false;
    // The statement is declared after the lease and so destroyed before it: it is finished by the
    // time the connection goes back. The other methods keep the same order.
    SqliteStatement stmt(*db, "INSERT OR REPLACE INTO accounts (login, pwhash) VALUES (?, ?)");
    if (stmt.Bind(1, login) && stmt.Bind(2, passwordHash) && stmt.Execute())
        return true;
    Fail(*db);
    return false;
}

Lookup SqliteServerStore::GetPasswordHash(const std::string& login, std::string& passwordHash)
{
    auto db = Lease();
    if (!db)
        return Lookup::Failed;
    SqliteStatement stmt(*db, "SELECT pwhash FROM accounts WHERE login = ?");
    // Parameters are numbered from 1 but result columns from 0.
    if (stmt.Bind(1, login) && stmt.Step())
    {
        passwordHash = stmt.ColumnText(0);
        return Lookup::Found;
    }
    // Step gives false both at the end of the rows and on an error; Failed tells the two apart. An
    // unknown login is therefore Missing, while a database error is Failed.
    if (!stmt.Failed())
        return Lookup::Missing;
    Fail(*db);
    return Lookup::Failed;
}

bool SqliteServerStore::ListNotes(const std::string& login, std::vector<ServerNote>& notes)
{
    notes.clear();
    auto db = Lease();
    if (!db)
        return false;
    // SQLite's default text collation compares bytes, so ORDER BY id needs no COLLATE clause to
    // give the promised order.
    SqliteStatement stmt(*db, "SELECT id, deleted, date FROM notes WHERE login = ? ORDER BY id");
    if (!stmt.Bind(1, login))
    {
        Fail(*db);
        return false;
    }
    while (stmt.Step())
    {
        ServerNote note;
        note.id = stmt.ColumnText(0);
        note.deleted = stmt.ColumnText(1);
        note.date = stmt.ColumnText(2);
        notes.push_back(note);
    }
    // The loop also ends on an error. In that case notes may already hold some rows, so the list
    // counts as complete only when true is returned.
    if (!stmt.Failed())
        return true;
    Fail(*db);
    return false;
}

// The note is changed only on Found. Its id is read back from the row along with the other fields,
// so the caller need not set it.
Lookup SqliteServerStore::GetNote(const std::string& login, const std::string& id, ServerNote& note)
{
    auto db = Lease();
    if (!db)
        return Lookup::Failed;
    SqliteStatement stmt(*db,
                         "SELECT id, deleted, title, content, cat, date, extra "
                         "FROM notes WHERE login = ? AND id = ?");
    if (stmt.Bind(1, login) && stmt.Bind(2, id) && stmt.Step())
    {
        note.id = stmt.ColumnText(0);
        note.deleted = stmt.ColumnText(1);
        note.title = stmt.ColumnText(2);
        note.content = stmt.ColumnText(3);
        note.cat = stmt.ColumnText(4);
        note.date = stmt.ColumnText(5);
        note.extra = stmt.ColumnText(6);
        return Lookup::Found;
    }
    if (!stmt.Failed())
        return Lookup::Missing;
    Fail(*db);
    return Lookup::Failed;
}

bool SqliteServerStore::PutNote(const std::string& login, const ServerNote& note)
{
    auto db = Lease();
    if (!db)
        return false;
    // REPLACE deletes the old row with the same (login, id) and inserts a new one, so no old value
    // survives. A column added to the table must be listed and bound here too, or replacing a note
    // would lose its content.
    SqliteStatement stmt(*db,
                         "INSERT OR REPLACE INTO notes "
                         "(login, id, deleted, title, content, cat, date, extra) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (stmt.Bind(1, login) && stmt.Bind(2, note.id) && stmt.Bind(3, note.deleted) && stmt.Bind(4, note.title)
        && stmt.Bind(5, note.content) && stmt.Bind(6, note.cat) && stmt.Bind(7, note.date)
        && stmt.Bind(8, note.extra) && stmt.Execute())
        return true;
    Fail(*db);
    return false;
}
