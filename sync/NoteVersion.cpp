#include "sync/NoteVersion.h"

#include "store/NotepadDb.h"
#include "store/Schema.h"
#include "store/SqliteStatement.h"

#include <sodium.h>

namespace {

/// Each part with its length first, so no two notes hash the same input.
void Add(crypto_hash_sha256_state& state, const std::string& part)
{
    const std::string length = std::to_string(part.size()) + ":";
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(length.data()), length.size());
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(part.data()), part.size());
}

} // namespace

NoteVersion VersionOf(const Entry& entry)
{
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    Add(state, entry.subject);
    Add(state, entry.text);
    Add(state, entry.category);
    Add(state, entry.GetDeletedText());
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return NoteVersion{entry.GetUpdatedText(), hex};
}

bool ReadNoteVersions(NotepadDb& db, std::unordered_map<std::string, NoteVersion>& versions)
{
    // One pass over whole rows, as the run needs every note's version.
    SqliteStatement statement(db.Connection(), "SELECT * FROM entries");
    std::unordered_map<std::string, NoteVersion> read;
    while (statement.Step())
    {
        Entry entry;
        entry.FillFromTexts(statement.ColumnText(ENTRY_DATE), statement.ColumnText(ENTRY_UPDATED),
                            statement.ColumnText(ENTRY_CATEGORY), statement.ColumnText(ENTRY_SUBJECT),
                            statement.ColumnText(ENTRY_TEXT), statement.ColumnText(ENTRY_ID),
                            statement.ColumnText(ENTRY_DELETED), statement.ColumnText(ENTRY_SORT),
                            statement.ColumnText(ENTRY_EXTRA));
        read.emplace(entry.id, VersionOf(entry));
    }
    if (statement.Failed())
        return false;
    versions = std::move(read);
    return true;
}
