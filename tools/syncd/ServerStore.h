#pragma once

#include <memory>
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
enum class Lookup
{
    Found,
    Missing,
    Failed
};

/// The server's accounts (login and password hash) and their notes. Every
/// operation may be called from several worker threads at once.
class ServerStore
{
public:
    virtual ~ServerStore() = default;

    /// The reason of the last failure, without secrets.
    virtual std::string ErrorMessage() const = 0;

    /// Adds the account, or replaces the password hash of an existing one.
    virtual bool SetAccount(const std::string& login, const std::string& passwordHash) = 0;
    virtual Lookup GetPasswordHash(const std::string& login, std::string& passwordHash) = 0;

    /// Every note of the account, deleted ones included, in byte order of id.
    virtual bool ListNotes(const std::string& login, std::vector<ServerNote>& notes) = 0;
    virtual Lookup GetNote(const std::string& login, const std::string& id, ServerNote& note) = 0;
    /// Stores the note, replacing one with the same id.
    virtual bool PutNote(const std::string& login, const ServerNote& note) = 0;
};

/// True when the location names a PostgreSQL database ("postgresql://..." or
/// "postgres://..."); anything else is an SQLite file.
bool IsPostgresLocation(const std::string& location);

/// Opens the store the location names, creating its tables when missing;
/// nullptr with a reason on failure.
std::unique_ptr<ServerStore> OpenServerStore(const std::string& location, std::string& error);
