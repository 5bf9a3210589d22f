#pragma once

#include "sync/NoteVersion.h"

#include <string>
#include <unordered_map>

class NotepadDb;

/// What this notepad last exchanged with the server for one note: the
/// server's date and deleted flag (as listed, or as sent) and this notepad's
/// own version of the note at that exchange.
struct NoteExchange
{
    std::string serverDate;
    std::string serverDeleted;
    NoteVersion local;
};

/// The last exchange of every note, per login, in a table of its own
/// (sync_notes) that programs knowing only the notes and the account ignore.
/// The table is made by the first write.
class NoteSyncState
{
public:
    NoteSyncState(NotepadDb& db, std::string login) : m_db(db), m_login(std::move(login)) {}

    /// The exchanges of the login by note id; empty when none was recorded.
    /// False when the table exists but cannot be read.
    bool ReadAll(std::unordered_map<std::string, NoteExchange>& exchanges);
    /// Records the note's exchange, replacing the one before.
    bool Record(const std::string& id, const NoteExchange& exchange);

private:
    NotepadDb& m_db;
    std::string m_login;
    bool m_tableMade = false;
};
