/*
 * Builds the versions by which a changed note is recognised. An entry in memory and a row in the
 * database both go through Version, so their results can be compared. Changing the order or form
 * of the hashed parts would make every hash stored earlier differ.
 */
#include "sync/NoteVersion.h"

#include "store/NotepadDb.h"
#include "store/Schema.h"
#include "store/SqliteStatement.h"

#include <sodium.h>

#include <string_view>

namespace {

/// Each part with its length first, so no two notes hash the same input.
void Add(crypto_generichash_state& state, std::string_view part)
{
    // "ab", "c" is hashed as "2:ab1:c" but "a", "bc" as "1:a2:bc"; without lengths both would be
    // "abc".
    const std::string length = std::to_string(part.size()) + ":";
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(length.data()), length.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()), part.size());
}

NoteVersion Version(std::string_view updated, std::string_view subject, std::string_view text,
                    std::string_view category, bool deleted)
{
    // The static runs sodium_init once, before the first hash. It returns 1 when the library is
    // already initialised, hence the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    constexpr std::size_t bytes = 32;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, bytes);
    Add(state, subject);
    Add(state, text);
    Add(state, category);
    // The flag is hashed in one fixed form, so a row's own spelling of it does not matter.
    Add(state, deleted ? "1" : "0");
    unsigned char digest[bytes];
    crypto_generichash_final(&state, digest, bytes);
    // Two hex digits per byte and a closing zero: 65 characters for 32 bytes.
    char hex[bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, bytes);
    return NoteVersion{std::string(updated), hex};
}

/// The stored texts as they are: a date is not read and written back, so
/// a row keeps the version it had whatever form its date has.
std::string VersionSql(const char* where)
{
    const auto name = [](EntryColumn column) { return std::string(kEntryColumns[column].name); };
    // RowVersion and the readers take these columns by position, so the order here must match
    // theirs.
    return FormatSql("SELECT %s, %s, %s, %s, %s, %s FROM entries",
                     {name(ENTRY_ID), name(ENTRY_UPDATED), name(ENTRY_SUBJECT), name(ENTRY_TEXT),
                      name(ENTRY_CATEGORY), name(ENTRY_DELETED)})
           + where;
}

NoteVersion RowVersion(const SqliteStatement& row)
{
    return Version(row.ColumnView(1), row.ColumnView(2), row.ColumnView(3), row.ColumnView(4),
                   Entry::IsDeletedText(row.ColumnText(5)));
}

} // namespace

NoteVersion VersionOf(const Entry& entry)
{
    return Version(entry.GetUpdatedText(), entry.subject, entry.text, entry.category, entry.deleted);
}

bool ReadNoteVersions(NotepadDb& db, std::unordered_map<std::string, NoteVersion>& versions)
{
    // One pass over the notes: the run needs every note's version.
    SqliteStatement statement(db.Connection(), VersionSql(""));
    // Filled aside and moved out only after a complete read, so a failure leaves the caller's map
    // untouched. emplace skips an id already present, which lets the first row win.
    std::unordered_map<std::string, NoteVersion> read;
    while (statement.Step())
        read.emplace(statement.ColumnText(0), RowVersion(statement));
    if (statement.Failed())
        return false;
    versions = std::move(read);
    return true;
}

bool ReadNoteVersion(NotepadDb& db, const std::string& id, NoteVersion& version)
{
    // The condition starts with a space because it is appended directly after the table name.
    SqliteStatement statement(
        db.Connection(),
        VersionSql((" WHERE " + std::string(kEntryColumns[ENTRY_ID].name) + " = ?").c_str()));
    if (!statement.Bind(1, id) || !statement.Step())
        return false;
    version = RowVersion(statement);
    return true;
}
