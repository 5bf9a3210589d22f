#pragma once

#include "store/Account.h"
#include "store/Entry.h"
#include "store/SqliteDb.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class NoteList;
class TitleCollator;

/// The open notepad (one SQLite file) and every SQL operation on it. Failures are
/// reported by results (false, -1, ""); the reason is in GetErrorMessage.
/// Single-threaded: one connection, used from one thread.
class NotepadDb
{
public:
    /// GetEntries criteria: every row.
    static constexpr int CRITERIA_ALL = 0;
    /// GetEntries criteria: only rows whose `deleted` matches the filter's flag.
    static constexpr int CRITERIA_DELETED = 64;
    /// A max for GetEntries and SearchEntries meaning "no limit" (any negative value).
    static constexpr int NO_LIMIT = -1;

    NotepadDb();
    /// Closes the notepad as Close does.
    ~NotepadDb();
    NotepadDb(const NotepadDb&) = delete;
    NotepadDb& operator=(const NotepadDb&) = delete;

    // --- Connection and schema ---

    /// Opens (or creates) the notepad file, then upgrades older layouts and adds the
    /// list index. A file that is not a database is refused. A notepad already open
    /// is closed first; if it cannot be closed, the new one is not opened.
    bool Open(const std::string& path);
    /// Opens a notepad that exists: never creates a file, and refuses one
    /// without the notepad's tables (an empty file, another database). The
    /// notepad already open is closed first, as with Open.
    bool OpenExisting(const std::string& path);
    /// Closes the notepad; false when none is open or SQLite refuses (it stays open).
    bool Close();
    /// True from a successful Open until a successful Close.
    bool IsOpen() const;
    /// Takes over the notepad other has open (a connection made on another
    /// thread, now done with it); other is left closed. This one must be closed.
    void Adopt(NotepadDb& other);
    /// True when a notepad is open; otherwise calls the "not open" reporter once.
    bool CheckOpen() const;
    /// Installs what CheckOpen calls when no notepad is open (the app shows a
    /// message box); an empty function reports nothing, the default.
    static void SetNotOpenReporter(std::function<void()> reporter);
    /// The language whose alphabetical order the notes list and the search
    /// results follow, as an ICU locale name ("pl", "en"). "" (the default)
    /// keeps SQLite's byte order. Every notepad follows it from its next listing.
    static void SetTitleOrder(const std::string& locale);
    static std::string GetTitleOrder();
    /// Creates `entries` and `account` in a new notepad; the result is that of `account`.
    bool CreateTables();
    /// Adds the columns missing from the two older layouts; false when a table
    /// cannot be read (for example in a new, empty file).
    bool UpgradeTables();
    /// Runs SQL that returns no rows; true on success.
    bool Execute(const std::string& sql);
    /// SQLite's reason for the most recent failure ("" when there is none).
    std::string GetErrorMessage() const;
    /// The connection, for statements on tables of other parts of the program;
    /// their failures are told by GetErrorMessage too.
    SqliteDb& Connection() { return m_db; }

    // --- Notes ---

    /// Reads `id`, `subject`, `category`, `updated`, `deleted` of the notes in `subject`
    /// order (the title order set by SetTitleOrder) into entries (replaced by exactly the rows read). criteria 0 reads all
    /// rows, CRITERIA_DELETED only those whose `deleted` holds filter.deleted. Reads
    /// at most max rows; a negative max (NO_LIMIT) reads them all. Returns the count,
    /// or -1 (entries untouched) when the query fails.
    int GetEntries(const Entry& filter, int criteria, std::vector<Entry>& entries, int max);
    /// Lists the live notes for the notes list (id, title, private flag) in the
    /// order GetEntries gives them, equal titles by id. Replaces list; returns
    /// the count, or -1 (list untouched) when the query fails.
    int ListNotes(NoteList& list);
    /// Brings a list made by ListNotes up to date after one note changed:
    /// the note with that id moves to where its title now belongs, is added
    /// when it is new, and taken out when it is deleted or missing. When the
    /// notepad was changed by another connection or the title order changed
    /// since, everything is listed again. False (list untouched) on failure.
    bool RelistNote(NoteList& list, const std::string& id);
    /// Loads the whole row whose `id` is entry.id. A missing id gives true and an
    /// entry with empty strings, deleted true and both times unchanged. False when
    /// the query fails.
    bool GetEntry(Entry& entry);
    /// Inserts the note, replacing the row with the same id as a whole.
    bool SetEntry(const Entry& entry);
    /// Sets `updated` of the note with that id to now.
    bool TouchEntry(const std::string& id);
    /// Touches the note, then marks it deleted and empties its text (the row stays,
    /// so the deletion can be synchronised). The in-memory entry is not changed.
    bool DeleteEntry(const Entry& entry);
    /// Finds live notes whose title or text contains text, letters of every
    /// alphabet matched regardless of case (Unicode case folding); the text is
    /// plain, with no wildcards. Replaces subjects and ids with the first max hits
    /// in title order (negative max: all) and returns their count, or -1 when the
    /// query fails. total, when given, receives the number of all hits.
    int SearchEntries(const std::string& text, std::vector<std::string>& subjects,
                      std::vector<std::string>& ids, int max, int* total = nullptr);

    // --- Account ---

    /// Replaces the account row (every row is deleted first). The password is stored
    /// encrypted under the user's key; an empty password is stored as "".
    bool SetAccount(const std::string& login, const std::string& password, bool autologin);
    /// `login` of the account row; "" when there is none.
    std::string GetLogin();
    /// The password as it was given to SetAccount (a plain-text password from an
    /// earlier notepad is returned as stored); "" when there is none or it cannot
    /// be decrypted.
    std::string GetPassword();
    /// True when the account row holds a password in any form (even one that
    /// cannot be decrypted here).
    bool HasPassword();
    /// True only when `autologin` is exactly "1".
    bool IsAutoLogin();
    /// Reads the account row into account (an empty Account when there is
    /// none); false, account untouched, when the read fails.
    bool ReadAccount(Account& account);
    /// `synch` (time of the last synchronisation) as stored; "" when NULL or no row.
    std::string GetSynch();
    /// Stores value in `synch`; "0" stands for now. Returns the value stored.
    std::string SetSynch(const std::string& value);

private:
    bool OpenFile(const std::string& path, bool create);
    void SetError(const std::string& message);
    std::string ReadAccountColumn(int column);
    /// SQLite's data_version: changes when another connection commits.
    int64_t DataVersion();
    /// The collator of the current title order; null for byte order.
    const TitleCollator* Collator();

    SqliteDb m_db;
    // Each connection has its own: an ICU collator is not shared between threads.
    std::unique_ptr<TitleCollator> m_collator;
};
