#include "ServerStore.h"

#include "SqliteStatement.h"

bool ServerStore::Open(const std::string& path)
{
    if (!m_db.Open(path))
        return false;
    return m_db.Execute("CREATE TABLE IF NOT EXISTS accounts ("
                        "login TEXT PRIMARY KEY NOT NULL, pwhash TEXT NOT NULL)")
        && m_db.Execute("CREATE TABLE IF NOT EXISTS notes ("
                        "login TEXT NOT NULL, id TEXT NOT NULL, deleted TEXT NOT NULL, "
                        "title TEXT NOT NULL, content TEXT NOT NULL, cat TEXT NOT NULL, "
                        "date TEXT NOT NULL, extra TEXT NOT NULL, PRIMARY KEY (login, id))");
}

bool ServerStore::SetAccount(const std::string& login, const std::string& passwordHash)
{
    SqliteStatement stmt(m_db, "INSERT OR REPLACE INTO accounts (login, pwhash) VALUES (?, ?)");
    return stmt.Bind(1, login) && stmt.Bind(2, passwordHash) && stmt.Execute();
}

Lookup ServerStore::GetPasswordHash(const std::string& login, std::string& passwordHash)
{
    SqliteStatement stmt(m_db, "SELECT pwhash FROM accounts WHERE login = ?");
    if (!stmt.Bind(1, login))
        return Lookup::Failed;
    if (stmt.Step())
    {
        passwordHash = stmt.ColumnText(0);
        return Lookup::Found;
    }
    return stmt.Failed() ? Lookup::Failed : Lookup::Missing;
}

bool ServerStore::ListNotes(const std::string& login, std::vector<ServerNote>& notes)
{
    notes.clear();
    SqliteStatement stmt(m_db, "SELECT id, deleted, date FROM notes WHERE login = ? ORDER BY id");
    if (!stmt.Bind(1, login))
        return false;
    while (stmt.Step())
    {
        ServerNote note;
        note.id = stmt.ColumnText(0);
        note.deleted = stmt.ColumnText(1);
        note.date = stmt.ColumnText(2);
        notes.push_back(note);
    }
    return !stmt.Failed();
}

Lookup ServerStore::GetNote(const std::string& login, const std::string& id, ServerNote& note)
{
    SqliteStatement stmt(m_db, "SELECT id, deleted, title, content, cat, date, extra "
                               "FROM notes WHERE login = ? AND id = ?");
    if (!stmt.Bind(1, login) || !stmt.Bind(2, id))
        return Lookup::Failed;
    if (stmt.Step())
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
    return stmt.Failed() ? Lookup::Failed : Lookup::Missing;
}

bool ServerStore::PutNote(const std::string& login, const ServerNote& note)
{
    SqliteStatement stmt(m_db, "INSERT OR REPLACE INTO notes "
                               "(login, id, deleted, title, content, cat, date, extra) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    return stmt.Bind(1, login) && stmt.Bind(2, note.id) && stmt.Bind(3, note.deleted)
        && stmt.Bind(4, note.title) && stmt.Bind(5, note.content) && stmt.Bind(6, note.cat)
        && stmt.Bind(7, note.date) && stmt.Bind(8, note.extra) && stmt.Execute();
}
