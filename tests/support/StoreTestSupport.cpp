/*
 * Writes notepad files for store tests and looks into them with plain SQLite, so that a test can
 * check the store without relying on it. The raw helpers open their own connection for each call
 * and close it on return. Failures are mostly reported as non-fatal, so helpers still return a
 * value and the test runs on.
 */
#include "tests/support/StoreTestSupport.h"

#include <sqlite3.h>

namespace {

// Owns one raw connection for a scope. SQLite normally hands out a handle even when opening fails,
// which is why the message can be read from it and the destructor closes it in either case.
struct RawDb
{
    explicit RawDb(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            ADD_FAILURE() << "raw open failed: " << sqlite3_errmsg(db);
    }
    ~RawDb() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

} // namespace

// Takes the builder by value, so a chain of setters on a temporary can be passed in directly.
std::string WriteNotepad(NotepadBuilder notepad, const std::string& path)
{
    EXPECT_TRUE(notepad.Write(path)) << notepad.Error();
    return path;
}

std::string MakeNotepadFile(const TempDir& dir, const std::vector<TestNote>& notes, const std::string& login)
{
    NotepadBuilder notepad;
    notepad.Notes(notes);
    if (!login.empty())
        notepad.Account(login, "secret", false);
    return WriteNotepad(notepad, dir.File("notes.dry"));
}

void RawExec(const std::string& path, const std::string& sql)
{
    RawDb raw(path);
    char* error = nullptr;
    if (sqlite3_exec(raw.db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << "raw exec failed: " << (error ? error : "") << " in " << sql;
    // sqlite3_exec allocates the message and leaves freeing it to the caller; after success it is
    // null, which sqlite3_free accepts.
    sqlite3_free(error);
}

std::vector<std::vector<std::string>> RawQuery(const std::string& path, const std::string& sql)
{
    RawDb raw(path);
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(raw.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << "raw prepare failed: " << sqlite3_errmsg(raw.db);
        return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        {
            // The text is fetched before sqlite3_column_bytes, so the length is that of the UTF-8
            // form. Passing the length also keeps any zero bytes inside a value.
            const auto* text = sqlite3_column_text(stmt, i);
            row.push_back(
                text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, i))
                     : "<NULL>");
        }
        rows.push_back(row);
    }
    // Must come before raw goes out of scope, because sqlite3_close refuses to close a connection
    // that still has a statement.
    sqlite3_finalize(stmt);
    return rows;
}

std::vector<std::string> ColumnNames(const std::string& path, const std::string& table)
{
    std::vector<std::string> names;
    // The table name is pasted into the SQL between quotes, so it must not contain a quote itself.
    for (const auto& row : RawQuery(path, "SELECT name FROM pragma_table_info('" + table + "')"))
        names.push_back(row[0]);
    return names;
}

// The two dates differ, and id "7" gives sort "s-7" and extra "x-7", so a store that mixes up
// columns shows in a comparison.
Entry NotepadTest::MakeEntry(const std::string& id, const std::string& subject, const std::string& text)
{
    Entry e;
    StorageTime t;
    ParseStorageDate("2009-03-14 17:05:09", t);
    e.date = t;
    ParseStorageDate("2010-01-02 03:04:05", t);
    e.updated = t;
    e.category = "1";
    e.subject = subject;
    e.text = text;
    e.id = id;
    e.deleted = false;
    e.sort = "s-" + id;
    e.extra = "x-" + id;
    return e;
}
