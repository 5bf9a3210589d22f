// What only the SQLite store has: its file's journal, and a writer that holds
// the file while workers read.
#include "tools/syncd/SqliteServerStore.h"
#include "tests/support/TempDir.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

std::string JournalMode(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    std::string mode;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return mode;
}

TEST(SqliteServerStore, ReadersSeeTheLastCommitWhileAnotherProcessWrites)
{
    TempDir dir;
    const std::string path = dir.File("server.db");
    SqliteServerStore store;
    ASSERT_TRUE(store.Open(path)) << store.ErrorMessage();
    EXPECT_EQ(JournalMode(path), "wal");
    ASSERT_TRUE(store.PutNote("ala", {"n1", "0", "T", "przed", "0", "2026-01-01 00:00:00", ""}));

    // Another writer in the middle of committing a change: with WAL the
    // store's readers still answer, from the last commit, at once.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(writer, "BEGIN EXCLUSIVE; UPDATE notes SET content = 'po'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ServerNote note;
    EXPECT_EQ(store.GetNote("ala", "n1", note), Lookup::Found) << store.ErrorMessage();
    EXPECT_EQ(note.content, "przed");
    std::vector<ServerNote> notes;
    EXPECT_TRUE(store.ListNotes("ala", notes)) << store.ErrorMessage();
    ASSERT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
    EXPECT_EQ(store.GetNote("ala", "n1", note), Lookup::Found);
    EXPECT_EQ(note.content, "po");
}

} // namespace
