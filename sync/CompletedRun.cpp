/*
 * Keeps one text per login in the sync_runs table. Only the write makes the table; a read on a
 * notepad without it finds no row to step to and gives "".
 */
#include "sync/CompletedRun.h"

#include "store/NotepadDb.h"
#include "store/SqliteStatement.h"

namespace {

bool EnsureTable(NotepadDb& db)
{
    return db.Execute("CREATE TABLE IF NOT EXISTS sync_runs (login TEXT PRIMARY KEY, completed TEXT)");
}

} // namespace

std::string ReadCompletedRun(NotepadDb& db, const std::string& login)
{
    SqliteStatement statement(db.Connection(), "SELECT completed FROM sync_runs WHERE login = ?");
    if (!statement.Bind(1, login) || !statement.Step())
        return std::string();
    return statement.ColumnText(0);
}

bool WriteCompletedRun(NotepadDb& db, const std::string& login, const std::string& time)
{
    if (!EnsureTable(db))
        return false;
    // The row is deleted rather than blanked, so forgetting leaves nothing behind for the login.
    if (time.empty())
    {
        SqliteStatement statement(db.Connection(), "DELETE FROM sync_runs WHERE login = ?");
        return statement.Bind(1, login) && statement.Execute();
    }
    // login is the primary key, so REPLACE keeps one row per login.
    SqliteStatement statement(db.Connection(),
                              "INSERT OR REPLACE INTO sync_runs (login, completed) VALUES (?, ?)");
    return statement.Bind(1, login) && statement.Bind(2, time) && statement.Execute();
}
