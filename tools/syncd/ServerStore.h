#pragma once

#include "SqliteDb.h"

#include <string>
#include <vector>

/// One note as the server keeps it.
struct ServerNote
{
    std::string id;
    std::string deleted;
    std::string title;
    std::string content;
    std::string cat;
    std::string date;
    std::string extra;
};

/// Result of a look-up that may find nothing.
enum class Lookup { Found, Missing, Failed };

/// The server's accounts (login and password hash) and their notes, in one
/// SQLite file of its own.
class ServerStore
{
public:
    /// Opens or creates the file and its tables.
    bool Open(const std::string& path);
    std::string ErrorMessage() const { return m_db.ErrorMessage(); }

    /// Adds the account, or replaces the password hash of an existing one.
    bool SetAccount(const std::string& login, const std::string& passwordHash);
    Lookup GetPasswordHash(const std::string& login, std::string& passwordHash);

    /// Every note of the account, deleted ones included, in id order.
    bool ListNotes(const std::string& login, std::vector<ServerNote>& notes);
    Lookup GetNote(const std::string& login, const std::string& id, ServerNote& note);
    /// Stores the note, replacing one with the same id.
    bool PutNote(const std::string& login, const ServerNote& note);

private:
    SqliteDb m_db;
};
