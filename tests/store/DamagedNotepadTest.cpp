// Notepad files damaged on disk: flipped bytes, cut short, empty, a folder in
// the file's place. Each must give a failure result with a reason, never a
// crash, a hang or a silently short list.
#include "store/NotepadDb.h"
#include "tests/support/RobustnessSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kNotes = 300;

/// Every note operation once; each either works or fails with a reason.
/// Returns how many failed.
int UseNotepad(NotepadDb& db)
{
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok)
        {
            ++failures;
            EXPECT_FALSE(db.GetErrorMessage().empty()) << what << " failed without a reason";
        }
    };
    std::vector<Entry> list;
    const int listed = db.GetEntries(Entry(), NotepadDb::CRITERIA_DELETED, list, NotepadDb::NO_LIMIT);
    check(listed >= 0, "GetEntries");
    if (listed >= 0)
    {
        EXPECT_EQ(static_cast<size_t>(listed), list.size());
    }
    Entry one;
    one.id = NoteId(kNotes / 2);
    check(db.GetEntry(one), "GetEntry");
    std::vector<std::string> subjects, ids;
    check(db.SearchEntries("needle", subjects, ids, 50) >= 0, "SearchEntries");
    check(db.SetEntry(MakeNote(kNotes + 1, "written after the damage")), "SetEntry");
    Entry gone;
    gone.id = NoteId(3);
    check(db.DeleteEntry(gone), "DeleteEntry");
    db.GetLogin();
    db.SetSynch("0");
    return failures;
}

class DamagedNotepad : public testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.File("notes.dry");
        ASSERT_TRUE(MakeNotepad(m_path, kNotes));
        m_bytes = ReadFileBytes(m_path);
        ASSERT_GT(m_bytes.size(), 64u * 4096u);
    }

    TempDir m_dir;
    std::string m_path;
    std::string m_bytes;
};

} // namespace

TEST_F(DamagedNotepad, HeaderOrSchemaPageDamagedIsRefusedAtOpen)
{
    struct Case
    {
        const char* name;
        size_t offset;
        size_t length;
    };
    const Case cases[] = {
        {"magic text", 0, 16},
        {"schema page b-tree header", 100, 12},
        {"schema page cells", 4096 - 600, 600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = m_bytes;
        for (size_t i = c.offset; i < c.offset + c.length; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0xA5);
        ASSERT_TRUE(WriteFileBytes(m_path, bytes));
        NotepadDb db;
        // Open reads the schema, so it is the one to refuse the file.
        EXPECT_FALSE(db.Open(m_path));
        EXPECT_FALSE(db.GetErrorMessage().empty());
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(ReadFileBytes(m_path), bytes) << "a refused file is left as it was";
    }
}

TEST_F(DamagedNotepad, FlippedBytesInRandomPagesNeverCrash)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const size_t pages = m_bytes.size() / 4096;
    int noticed = 0;
    for (int trial = 0; trial < 40; ++trial)
    {
        std::string bytes = m_bytes;
        for (int p = 0; p < 3; ++p)
        {
            const size_t page = 1 + rng() % (pages - 1); // page 1 is the case above
            for (int b = 0; b < 24; ++b)
                bytes[page * 4096 + rng() % 4096] ^= static_cast<char>(1 + rng() % 255);
        }
        ASSERT_TRUE(WriteFileBytes(m_path, bytes));
        NotepadDb db;
        // The schema page is whole: the file opens, the damage shows where it is read.
        ASSERT_TRUE(db.Open(m_path)) << db.GetErrorMessage();
        noticed += UseNotepad(db) > 0;
    }
    // Flips inside note text cannot be seen, but most trials hit structure.
    EXPECT_GT(noticed, 0);
}

TEST_F(DamagedNotepad, TruncatedFileIsRefusedAtOpen)
{
    for (const size_t keep : {size_t{4096} * 3, m_bytes.size() / 2, m_bytes.size() - 4096})
    {
        SCOPED_TRACE("kept " + std::to_string(keep) + " bytes");
        const std::string bytes = m_bytes.substr(0, keep);
        ASSERT_TRUE(WriteFileBytes(m_path, bytes));
        NotepadDb db;
        // The header names more pages than the file holds: no short answers later.
        EXPECT_FALSE(db.Open(m_path));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.GetErrorMessage(), "database disk image is malformed");
        EXPECT_EQ(ReadFileBytes(m_path), bytes) << "a refused file is left as it was";
    }
}

TEST_F(DamagedNotepad, EmptyFileOpensAsNoNotepadAndEveryNoteOperationFails)
{
    ASSERT_TRUE(WriteFileBytes(m_path, ""));
    NotepadDb db;
    // SQLite takes an empty file for a new database; there are no tables to use.
    ASSERT_TRUE(db.Open(m_path)) << db.GetErrorMessage();
    EXPECT_EQ(UseNotepad(db), 5);
    EXPECT_NE(db.GetErrorMessage().find("no such table"), std::string::npos) << db.GetErrorMessage();
    // Opened as an existing notepad, as the program opens one, it is refused.
    NotepadDb existing;
    EXPECT_FALSE(existing.OpenExisting(m_path));
    EXPECT_NE(existing.GetErrorMessage().find("no such table"), std::string::npos)
        << existing.GetErrorMessage();
}

TEST_F(DamagedNotepad, FolderNamedLikeANotepadIsRefused)
{
    const std::string folder = m_dir.File("folder.dry");
    std::filesystem::create_directory(folder);
    NotepadDb db;
    EXPECT_FALSE(db.Open(folder));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.GetErrorMessage().empty());
    std::vector<Entry> list;
    EXPECT_EQ(db.GetEntries(Entry(), 0, list, 10), -1);
}

TEST_F(DamagedNotepad, TimesBeyondTheClocksRangeReadAsInvalid)
{
    // Well-formed texts another program may have written; the clock counts
    // nanoseconds and cannot hold them, so they must read as no time at all.
    NotepadDb db;
    ASSERT_TRUE(db.Open(m_path));
    for (const char* text :
         {"9999-12-31 23:59:59", "0001-01-01 00:00:00", "2300-01-01 00:00:00", "1600-06-01 12:00:00"})
    {
        SCOPED_TRACE(text);
        StorageTime time;
        EXPECT_FALSE(ParseStorageDate(text, time));
        EXPECT_FALSE(time.has_value());
        Entry note = MakeNote(7, "far");
        note.updated.reset();
        ASSERT_TRUE(db.SetEntry(note));
        ASSERT_TRUE(
            db.Execute(std::string("UPDATE entries SET updated = '") + text + "' WHERE id = 'note-7'"));
        Entry read;
        read.id = note.id;
        ASSERT_TRUE(db.GetEntry(read));
        EXPECT_FALSE(read.updated.has_value());
    }
    StorageTime inRange;
    EXPECT_TRUE(ParseStorageDate("2200-01-01 00:00:00", inRange));
}
