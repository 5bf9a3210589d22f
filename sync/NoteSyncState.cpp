/*
 * Loads and stores the last exchange of each note in sync_notes, limited to one login. Record
 * makes the table when needed and ReadAll does not, so ReadAll has to take a missing table as an
 * empty result.
 */
#include "sync/NoteSyncState.h"

#include "store/NotepadDb.h"
#include "store/SqliteStatement.h"

bool NoteSyncState::ReadAll(std::unordered_map<std::string, NoteExchange>& exchanges)
{
    // Clearing first keeps old entries out. A read that fails midway leaves the rows read so far,
    // so the map counts only when true is returned.
    exchanges.clear();
    {
        SqliteStatement exists(m_db.Connection(),
                               "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sync_notes'");
        // Step is false both for no row and for an error; Failed separates a table not made yet,
        // which is success, from a real failure.
        if (!exists.Step())
            return !exists.Failed();
    }
    SqliteStatement statement(m_db.Connection(),
                              "SELECT id, server_date, server_deleted, local_updated, local_hash "
                              "FROM sync_notes WHERE login = ?");
    if (!statement.Bind(1, m_login))
        return false;
    while (statement.Step())
    {
        exchanges[statement.ColumnText(0)] =
            NoteExchange{statement.ColumnText(1), statement.ColumnText(2),
                         NoteVersion{statement.ColumnText(3), statement.ColumnText(4)}};
    }
    return !statement.Failed();
}

bool NoteSyncState::Record(const std::string& id, const NoteExchange& exchange)
{
    // The flag is set only on success, so a failed CREATE is tried again by the next Record.
    if (!m_tableMade)
        m_tableMade = m_db.Execute(
            "CREATE TABLE IF NOT EXISTS sync_notes (login TEXT NOT NULL, id TEXT NOT NULL, "
            "server_date TEXT NOT NULL, server_deleted TEXT NOT NULL, "
            "local_updated TEXT NOT NULL, local_hash TEXT NOT NULL, "
            "PRIMARY KEY (login, id))");
    if (!m_tableMade)
        return false;
    SqliteStatement statement(m_db.Connection(),
                              "INSERT OR REPLACE INTO sync_notes "
                              "(login, id, server_date, server_deleted, local_updated, local_hash) "
                              "VALUES (?, ?, ?, ?, ?, ?)");
    return statement.Bind(1, m_login) && statement.Bind(2, id) && statement.Bind(3, exchange.serverDate)
           && statement.Bind(4, exchange.serverDeleted) && statement.Bind(5, exchange.local.updated)
           && statement.Bind(6, exchange.local.hash) && statement.Execute();
}
