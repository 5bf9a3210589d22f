/*
 * Exercises a notepad database from opening to closing, against real SQLite files and in memory.
 * Opening a path creates or checks the file and upgrades older tables, but leaves a new file
 * without tables until CreateTables is called. Many tests prepare or inspect a file with raw SQL
 * or raw bytes, apart from the class under test, so that the class does not vouch for itself.
 * Failures show up as return values together with an error text, and the static reporter is shared
 * by all notepads.
 */
#include "tests/support/StoreTestSupport.h"

#include "store/Schema.h"
#include "store/SqliteStatement.h"

#include <filesystem>

namespace {

// Order matters, as these are compared with the columns in table order. Columns added by an
// upgrade go to the end, which is why sort and extra stand last and an upgraded table matches a
// newly created one.
const std::vector<std::string> kEntryNames = {"date",    "updated", "category", "subject", "text",
                                              "deleted", "id",      "sort",     "extra"};
const std::vector<std::string> kAccountNames = {"login", "password", "autologin", "date", "synch"};

TEST(NotepadDbSchema, CreationSqlIsFormattedFromColumnTables)
{
    EXPECT_EQ(EntriesCreateSql(),
              "CREATE TABLE entries (date TEXT, updated TEXT, category TEXT, subject TEXT, "
              "text TEXT, deleted TEXT, id TEXT UNIQUE ON CONFLICT REPLACE, sort TEXT, "
              "extra TEXT)");
    EXPECT_EQ(AccountCreateSql(),
              "CREATE TABLE account (login TEXT, password TEXT, autologin TEXT, date TEXT, "
              "synch TEXT)");
    EXPECT_EQ(AddColumnSql("entries", kEntryColumns[ENTRY_SORT]),
              "ALTER TABLE entries ADD COLUMN 'sort' TEXT");
}

TEST(NotepadDbOpen, MissingFileIsCreatedEmptyAndNeedsTables)
{
    TempDir dir;
    const std::string path = dir.File("new.dry");
    NotepadDb db;
    ASSERT_TRUE(db.Open(path)) << db.GetErrorMessage();
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(std::filesystem::exists(path));
    // Private notes: the owner's alone, whatever the umask lets others read.
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(db.UpgradeTables()); // no tables yet
    ASSERT_TRUE(db.CreateTables()) << db.GetErrorMessage();
    // On tables that are already current the upgrade succeeds with nothing to add, so false means
    // that it could not be done.
    EXPECT_TRUE(db.UpgradeTables());
    EXPECT_TRUE(db.Close());
    EXPECT_EQ(ColumnNames(path, "entries"), kEntryNames);
    EXPECT_EQ(ColumnNames(path, "account"), kAccountNames);
}

TEST(NotepadDbOpen, OpenExistingNeverCreatesAndWantsANotepad)
{
    TempDir dir;
    NotepadDb db;
    const std::string missing = dir.File("gone.dry");
    EXPECT_FALSE(db.OpenExisting(missing));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(missing)) << "opening must not create the file";

    const std::string empty = dir.File("empty.dry");
    // SQLite takes a zero-length file for a valid empty database, so the refusal has to come from
    // looking for the notepad's tables.
    ASSERT_TRUE(WriteFileBytes(empty, ""));
    const std::string other = dir.File("other.db");
    {
        NotepadDb plain;
        ASSERT_TRUE(plain.Open(other));
        // A table of the right name is not enough: this one has a single unrelated column, and
        // there is no account table beside it.
        ASSERT_TRUE(plain.Execute("CREATE TABLE entries (x TEXT)"));
    }
    for (const std::string& path : {empty, other})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(db.OpenExisting(path));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_NE(db.GetErrorMessage(), "");
    }
    EXPECT_EQ(std::filesystem::file_size(empty), 0u) << "a refused file is left as it was";

    const std::string notepad = dir.File("notes.dry");
    {
        NotepadDb made;
        ASSERT_TRUE(made.Open(notepad));
        ASSERT_TRUE(made.CreateTables());
    }
    // The same object opens a notepad after three refusals, so a failed open leaves it usable.
    EXPECT_TRUE(db.OpenExisting(notepad)) << db.GetErrorMessage();
}

TEST(NotepadDbOpen, WorksInMemory)
{
    NotepadDb db;
    ASSERT_TRUE(db.Open(":memory:"));
    ASSERT_TRUE(db.CreateTables());
    EXPECT_FALSE(db.CreateTables()); // tables exist already
    EXPECT_NE(db.GetErrorMessage().find("already exists"), std::string::npos);
}

TEST(NotepadDbOpen, UpgradesBothOlderLayoutsInPlace)
{
    TempDir dir;
    const std::string path = dir.File("old.dry");
    // The older layout has seven columns in entries and four in account; sort, extra and synch are
    // missing.
    RawExec(path,
            "CREATE TABLE entries (date TEXT, updated TEXT, category TEXT, subject TEXT, "
            "text TEXT, deleted TEXT, id TEXT UNIQUE ON CONFLICT REPLACE);"
            "CREATE TABLE account (login TEXT, password TEXT, autologin TEXT, date TEXT);"
            "INSERT INTO entries VALUES ('2009-03-14 17:05:09', '2009-03-15 10:00:00', '0', "
            "'Old title', 'Old text', '0', 'old-1');"
            "INSERT INTO account VALUES ('olduser', 'oldpass', '1', NULL);");
    {
        NotepadDb db;
        // No call to UpgradeTables follows: opening has already added the missing columns, and the
        // reads below depend on them.
        ASSERT_TRUE(db.Open(path)) << db.GetErrorMessage();
        Entry e;
        e.id = "old-1";
        ASSERT_TRUE(db.GetEntry(e));
        EXPECT_EQ(e.subject, "Old title");
        EXPECT_EQ(e.text, "Old text");
        EXPECT_EQ(e.GetDateText(), "2009-03-14 17:05:09");
        EXPECT_EQ(e.sort, "");
        EXPECT_EQ(e.extra, "");
        EXPECT_FALSE(e.deleted);
        EXPECT_EQ(db.GetLogin(), "olduser");
        EXPECT_EQ(db.GetPassword(), "oldpass");
        EXPECT_EQ(db.GetSynch(), "");
        // New rows use the added columns.
        Entry n = e;
        n.id = "new-1";
        n.sort = "S";
        n.extra = "X";
        ASSERT_TRUE(db.SetEntry(n));
    }
    EXPECT_EQ(ColumnNames(path, "entries"), kEntryNames);
    EXPECT_EQ(ColumnNames(path, "account"), kAccountNames);
    // Adding a column without a default leaves NULL in the rows already there, so the old row is
    // not rewritten. GetEntry gave the same NULL as an empty string above.
    EXPECT_EQ(RawQuery(path, "SELECT sort, extra FROM entries WHERE id = 'old-1'"),
              (std::vector<std::vector<std::string>>{{"<NULL>", "<NULL>"}}));
    EXPECT_EQ(RawQuery(path, "SELECT sort, extra FROM entries WHERE id = 'new-1'"),
              (std::vector<std::vector<std::string>>{{"S", "X"}}));
}

TEST(NotepadDbOpen, LeavesOtherColumnCountsAlone)
{
    // The upgrade goes by the number of columns. Tables of 8 or 10 columns in entries, or 6 in
    // account, come out unchanged, while an account table of 4 gains synch even when entries
    // already has its 9.
    const struct
    {
        const char* name;
        const char* sql;
        std::vector<std::string> entries;
        std::vector<std::string> account;
    } cases[] = {
        {"eight columns",
         "CREATE TABLE entries (date, updated, category, subject, text, deleted, id, sort);"
         "CREATE TABLE account (login, password, autologin, date, synch);",
         {"date", "updated", "category", "subject", "text", "deleted", "id", "sort"},
         kAccountNames},
        {"ten columns",
         "CREATE TABLE entries (date, updated, category, subject, text, deleted, id, sort, "
         "extra, more);"
         "CREATE TABLE account (login, password, autologin, date, synch, more);",
         {"date", "updated", "category", "subject", "text", "deleted", "id", "sort", "extra", "more"},
         {"login", "password", "autologin", "date", "synch", "more"}},
        {"old account only (entries current)",
         "CREATE TABLE entries (date, updated, category, subject, text, deleted, id, sort, "
         "extra);"
         "CREATE TABLE account (login, password, autologin, date);",
         kEntryNames, kAccountNames},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("n.dry");
        RawExec(path, c.sql);
        NotepadDb db;
        ASSERT_TRUE(db.Open(path));
        EXPECT_TRUE(db.Close());
        EXPECT_EQ(ColumnNames(path, "entries"), c.entries);
        EXPECT_EQ(ColumnNames(path, "account"), c.account);
    }
}

TEST(NotepadDbOpen, UpgradeStopsWithoutEntriesTable)
{
    TempDir dir;
    const std::string path = dir.File("n.dry");
    RawExec(path, "CREATE TABLE account (login, password, autologin, date);");
    NotepadDb db;
    ASSERT_TRUE(db.Open(path));
    // Open succeeded although the upgrade cannot be done. The account table has the older four
    // columns but is left at four, as the upgrade gives up when entries is missing.
    EXPECT_FALSE(db.UpgradeTables());
    db.Close();
    EXPECT_EQ(ColumnNames(path, "account").size(), 4u);
}

TEST(NotepadDbOpen, AddsListIndex)
{
    TempDir dir;
    const std::string path = dir.File("n.dry");
    // The tables are made by plain SQL without the index, so an index found afterwards was added
    // by Open.
    RawExec(path, EntriesCreateSql() + ";" + AccountCreateSql());
    {
        NotepadDb db;
        ASSERT_TRUE(db.Open(path));
    }
    // The pattern begins with a wildcard, so the index cannot narrow the search. It helps in two
    // other ways: it holds every column the query reads, and it delivers the rows already sorted
    // by subject.
    const auto plan = RawQuery(path,
                               "EXPLAIN QUERY PLAN SELECT id, subject, category, updated, "
                               "deleted FROM entries WHERE deleted LIKE '%0%' ORDER BY "
                               "subject");
    ASSERT_FALSE(plan.empty());
    std::string details;
    for (const auto& row : plan)
        details += row.back() + "\n";
    EXPECT_NE(details.find("COVERING INDEX entries_list"), std::string::npos) << details;
    // A temporary B-tree in the plan would mean that SQLite sorts the rows itself on each listing.
    EXPECT_EQ(details.find("TEMP B-TREE"), std::string::npos) << details;
    // Still the default rollback journal: a notepad is one self-contained file.
    EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode")[0][0], "delete");
}

TEST(NotepadDbOpen, RefusesFilesThatAreNotDatabases)
{
    TempDir dir;
    // A real notepad, cut short inside its header.
    const std::string real = dir.File("real.dry");
    {
        NotepadDb db;
        ASSERT_TRUE(db.Open(real));
        ASSERT_TRUE(db.CreateTables());
    }
    // An SQLite header takes 100 bytes, so 60 keep the opening signature but not the rest. That is
    // why this case is reported as malformed, while the others, which lack the signature, are not
    // a database at all.
    const std::string header = ReadFileBytes(real).substr(0, 60);

    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"text file", std::string(5000, 'a') + "\nSome notes that were never a database.\n",
         "file is not a database"},
        {"short text", "hello", "file is not a database"},
        {"binary noise", std::string(8192, '\x5a'), "file is not a database"},
        {"truncated header", header, "database disk image is malformed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".dry");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        NotepadDb db;
        EXPECT_FALSE(db.Open(path));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.GetErrorMessage(), c.reason);
        // Checks that a wrongly chosen file is not overwritten or turned into a notepad by the
        // attempt to open it.
        EXPECT_EQ(ReadFileBytes(path), c.bytes); // left as it was
    }
}

TEST(NotepadDbOpen, NotepadCutShortIsRefusedAtOpen)
{
    TempDir dir;
    const std::string path = dir.File("cut.dry");
    {
        NotepadDb db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.CreateTables());
        // One transaction for the 300 notes saves a commit to disk for each of them.
        ASSERT_TRUE(db.Execute("BEGIN"));
        for (int i = 0; i < 300; ++i)
        {
            Entry e;
            e.id = "id" + std::to_string(i);
            e.subject = "subject " + std::to_string(i);
            // 300 texts of 2000 bytes come to some 600,000 bytes, so the half kept below still has
            // the complete header and many whole pages.
            e.text = std::string(2000, 'a' + i % 26);
            ASSERT_TRUE(db.SetEntry(e));
        }
        ASSERT_TRUE(db.Execute("COMMIT"));
    }
    const std::string bytes = ReadFileBytes(path);
    const std::string half = bytes.substr(0, bytes.size() / 2);
    ASSERT_TRUE(WriteFileBytes(path, half));
    NotepadDb db;
    // The header names more pages than are left: refused before any note is read.
    EXPECT_FALSE(db.Open(path));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetErrorMessage(), "database disk image is malformed");
    EXPECT_EQ(ReadFileBytes(path), half); // left as it was
}

TEST(NotepadDbOpen, ReportsWhyAFileCannotBeOpened)
{
    TempDir dir;
    NotepadDb db;
    EXPECT_FALSE(db.Open(dir.File("no-such-folder/n.dry")));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetErrorMessage(), "unable to open database file");
    // Reuses the object after the first failure. No particular message is expected for a folder,
    // just that the notepad stays closed.
    EXPECT_FALSE(db.Open(dir.Path())); // a folder
    EXPECT_FALSE(db.IsOpen());
}

TEST(NotepadDbOpen, OpenWhileOpenSwitchesNotepads)
{
    TempDir dir;
    NotepadDb db;
    ASSERT_TRUE(db.Open(dir.File("a.dry")));
    ASSERT_TRUE(db.CreateTables());
    ASSERT_TRUE(db.SetAccount("a", "", false));
    // Opens b.dry without closing a.dry first. The login read from it is empty, so nothing of the
    // first notepad shows through, and going back finds the account that was stored there.
    ASSERT_TRUE(db.Open(dir.File("b.dry")));
    ASSERT_TRUE(db.CreateTables());
    EXPECT_EQ(db.GetLogin(), "");
    ASSERT_TRUE(db.Open(dir.File("a.dry")));
    EXPECT_EQ(db.GetLogin(), "a");
}

TEST(NotepadDbClose, WithoutNotepadReturnsFalse)
{
    NotepadDb db;
    EXPECT_FALSE(db.Close());
    EXPECT_FALSE(db.IsOpen());
}

TEST(NotepadDbClose, RefusedWhileAStatementIsAlive)
{
    NotepadDb db;
    ASSERT_TRUE(db.Open(":memory:"));
    ASSERT_TRUE(db.CreateTables());
    // A prepared statement that is not finalized keeps SQLite from closing its connection. Close
    // then fails and the notepad stays open and usable, so the caller can finalize and try again.
    SqliteStatement statement(db.Connection(), "SELECT * FROM entries");
    ASSERT_TRUE(statement.IsValid());
    EXPECT_FALSE(db.Close());
    EXPECT_TRUE(db.IsOpen());
    EXPECT_NE(db.GetErrorMessage(), "");
    statement.Finalize();
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsOpen());
    // A second Close has nothing left to close and returns false, as on a notepad that was never
    // opened.
    EXPECT_FALSE(db.Close());
}

TEST(NotepadDbCheckOpen, ReportsOnlyWhenClosed)
{
    int reports = 0;
    // The reporter is static and holds a reference to a local counter, so it has to be taken away
    // again before this test ends.
    NotepadDb::SetNotOpenReporter([&reports] { ++reports; });
    NotepadDb db;
    EXPECT_FALSE(db.CheckOpen());
    EXPECT_EQ(reports, 1);
    ASSERT_TRUE(db.Open(":memory:"));
    EXPECT_TRUE(db.CheckOpen());
    EXPECT_EQ(reports, 1);
    NotepadDb::SetNotOpenReporter({});
    db.Close();
    EXPECT_FALSE(db.CheckOpen()); // default: nothing to call
}

TEST(NotepadDbExecute, ReportsSqliteOutcome)
{
    NotepadDb db;
    EXPECT_FALSE(db.Execute("CREATE TABLE t (a TEXT)")); // not open
    // This text comes from the notepad and not from SQLite, as there is no connection to ask.
    EXPECT_EQ(db.GetErrorMessage(), "no notepad is open");
    ASSERT_TRUE(db.Open(":memory:"));
    EXPECT_TRUE(db.Execute("CREATE TABLE t (a TEXT)"));
    EXPECT_FALSE(db.Execute("CREATE TABLE t (a TEXT)"));
    EXPECT_EQ(db.GetErrorMessage(), "table t already exists");
    EXPECT_FALSE(db.Execute("SELEC nonsense"));
    EXPECT_NE(db.GetErrorMessage().find("syntax error"), std::string::npos);
}

TEST(NotepadDbClosed, OperationsFailWithTheirFailureValues)
{
    NotepadDb db;
    Entry e;
    e.id = "x";
    // Filled beforehand, so the checks can tell a list that was left alone from one that was
    // cleared before the failure was noticed.
    std::vector<Entry> list(3);
    std::vector<std::string> subjects{"keep"}, ids{"keep"};
    EXPECT_EQ(db.GetEntries(e, 0, list, 10), -1);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(db.GetErrorMessage(), "no notepad is open");
    EXPECT_FALSE(db.GetEntry(e));
    EXPECT_EQ(e.id, "x");
    EXPECT_FALSE(db.SetEntry(e));
    EXPECT_FALSE(db.TouchEntry("x"));
    EXPECT_FALSE(db.DeleteEntry(e));
    EXPECT_EQ(db.SearchEntries("a", subjects, ids, 10), -1);
    EXPECT_EQ(subjects, std::vector<std::string>{"keep"});
    EXPECT_FALSE(db.SetAccount("l", "", false));
    // The getters have no separate failure value: a closed notepad reads the same as an account
    // with empty fields and no automatic login.
    EXPECT_EQ(db.GetLogin(), "");
    EXPECT_EQ(db.GetPassword(), "");
    EXPECT_FALSE(db.IsAutoLogin());
    EXPECT_EQ(db.GetSynch(), "");
    EXPECT_FALSE(db.CreateTables());
    EXPECT_FALSE(db.UpgradeTables());
}

TEST(NotepadDbClosed, QueriesOnMissingTablesFail)
{
    NotepadDb db;
    // Opening does not require tables, so their absence first shows when a query runs, and then
    // with SQLite's own message.
    ASSERT_TRUE(db.Open(":memory:"));
    Entry e;
    std::vector<Entry> list;
    EXPECT_EQ(db.GetEntries(e, 0, list, 10), -1);
    EXPECT_EQ(db.GetErrorMessage(), "no such table: entries");
    EXPECT_FALSE(db.GetEntry(e));
}

} // namespace
