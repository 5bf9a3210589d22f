#include "sync/CompletedRun.h"

#include "store/NotepadDb.h"
#include "store/Statement.h"

namespace {

bool EnsureTable(NotepadDb& db)
{
    return db.Execute("CREATE TABLE IF NOT EXISTS sync_runs (login TEXT PRIMARY KEY, completed TEXT)");
}

} // namespace

std::string ReadCompletedRun(NotepadDb& db, const std::string& login)
{
    Statement statement;
    if (!statement.Prepare("SELECT completed FROM sync_runs WHERE login = ?", db) || !statement.Bind(1, login)
        || !statement.Step())
        return std::string();
    return statement.ColumnText(0);
}

bool WriteCompletedRun(NotepadDb& db, const std::string& login, const std::string& time)
{
    if (!EnsureTable(db))
        return false;
    Statement statement;
    if (time.empty())
        return statement.Prepare("DELETE FROM sync_runs WHERE login = ?", db) && statement.Bind(1, login)
               && statement.Run();
    return statement.Prepare("INSERT OR REPLACE INTO sync_runs (login, completed) VALUES (?, ?)", db)
           && statement.Bind(1, login) && statement.Bind(2, time) && statement.Run();
}
