// A whole notepad copied from its open connection into a new file: what the
// user can still save when the file was moved or deleted under the program.
#include "store/NotepadCopy.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreTestSupport.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask leaves the permission bits for owner, group and others and drops the file type, so
    // the result compares directly with a value such as 0600.
    return info.st_mode & 0777;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no particular order; sorting makes the result comparable
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Starts each test with a notepad of two notes and an account, which is what ExpectWholeCopy looks
// for in a copy.
class NotepadCopyTest : public NotepadTest
{
protected:
    void SetUp() override
    {
        NotepadTest::SetUp();
        ASSERT_TRUE(m_db.SetEntry(MakeEntry("id-a", "Alpha", "alpha")));
        ASSERT_TRUE(m_db.SetEntry(MakeEntry("id-b", "Beta", "beta")));
        ASSERT_TRUE(m_db.SetAccount("ala", "kot123", true));
    }

    /// The copy opens as a notepad with the same notes and account, and takes writes.
    void ExpectWholeCopy(const std::string& copy)
    {
        // Opens the copy by its path on a connection of its own, so what is checked is the file on
        // disk. The check writes "id-c" into the copy, which afterwards holds one note more than
        // its source.
        NotepadDb db;
        ASSERT_TRUE(db.OpenExisting(copy)) << db.GetErrorMessage();
        for (const auto& [id, text] : {std::pair{"id-a", "alpha"}, std::pair{"id-b", "beta"}})
        {
            Entry entry;
            entry.id = id;
            ASSERT_TRUE(db.GetEntry(entry));
            EXPECT_EQ(entry.text, text);
            EXPECT_FALSE(entry.deleted);
        }
        EXPECT_EQ(db.GetLogin(), "ala");
        EXPECT_EQ(db.GetPassword(), "kot123");
        EXPECT_TRUE(db.SetEntry(MakeEntry("id-c", "Gamma", "gamma"))) << db.GetErrorMessage();
        EXPECT_EQ(ModeOf(copy), 0600u);
    }
};

} // namespace

TEST_F(NotepadCopyTest, TheCopyHoldsEveryNoteAndIsTheOwnersAlone)
{
    const std::string copy = m_dir.File("copy.dry");
    std::string error;
    ASSERT_TRUE(CopyNotepad(m_db.Connection(), copy, error)) << error;
    ExpectWholeCopy(copy);
    // The open notepad goes on as before.
    EXPECT_TRUE(m_db.SetEntry(MakeEntry("id-d", "Delta", "delta"))) << m_db.GetErrorMessage();
}

TEST_F(NotepadCopyTest, ANotepadMovedOrDeletedWhileOpenIsStillCopiedWhole)
{
    for (const bool deleted : {false, true})
    {
        SCOPED_TRACE(deleted ? "deleted" : "moved");
        NotepadDb open;
        const std::string path = m_dir.File(deleted ? "doomed.dry" : "moving.dry");
        std::string error;
        // The notepad to be lost is itself made by a copy, so it starts with the notes and account
        // that ExpectWholeCopy expects.
        ASSERT_TRUE(CopyNotepad(m_db.Connection(), path, error)) << error;
        ASSERT_TRUE(open.OpenExisting(path));
        if (deleted)
            ASSERT_EQ(std::remove(path.c_str()), 0);
        else
            ASSERT_EQ(std::rename(path.c_str(), m_dir.File("elsewhere.dry").c_str()), 0);
        // SQLite refuses writes to it from now on.
        EXPECT_FALSE(open.SetEntry(MakeEntry("id-x", "X", "x")));

        const std::string copy = m_dir.File(deleted ? "saved-deleted.dry" : "saved-moved.dry");
        // The source is given as a connection rather than a path; a copy that opened the old path
        // would find nothing there.
        ASSERT_TRUE(CopyNotepad(open.Connection(), copy, error)) << error;
        ExpectWholeCopy(copy);
    }
}

TEST_F(NotepadCopyTest, AFileAtThePathIsReplacedOnlyByAWholeCopy)
{
    const std::string target = m_dir.File("target.dry");
    // The old contents are not a database, so opening the target as a notepad afterwards proves
    // that they were replaced and not added to.
    ASSERT_TRUE(WriteFileBytes(target, "the user's older file"));
    std::string error;
    ASSERT_TRUE(CopyNotepad(m_db.Connection(), target, error)) << error;
    ExpectWholeCopy(target);
    EXPECT_EQ(FolderNames(m_dir.Path()), (std::vector<std::string>{"notes.dry", "target.dry"}))
        << "no temporary file is left";

    // A copy that cannot be made leaves nothing behind and says why.
    EXPECT_FALSE(CopyNotepad(m_db.Connection(), m_dir.File("no such folder/copy.dry"), error));
    EXPECT_FALSE(error.empty());
    NotepadDb closed;
    // A notepad that was never opened still has a connection value to pass on; the copy has to
    // fail on it without creating the target.
    EXPECT_FALSE(CopyNotepad(closed.Connection(), m_dir.File("from-nothing.dry"), error));
    EXPECT_FALSE(fs::exists(m_dir.File("from-nothing.dry")));
    EXPECT_EQ(FolderNames(m_dir.Path()), (std::vector<std::string>{"notes.dry", "target.dry"}));
}

TEST_F(NotepadCopyTest, ACopyOntoAFullDiskFailsSayingSoAndLeavesNothing)
{
    FullDisk disk;
    const std::string copy = m_dir.File("copy.dry");
    // The half-made copy lies beside the target, on the same disk.
    disk.Fill(copy);
    std::string error;
    EXPECT_FALSE(CopyNotepad(m_db.Connection(), copy, error));
    EXPECT_EQ(error, "database or disk is full");
    // The failed attempt must clean up after itself, or its partial file would take up room on a
    // disk that has none.
    EXPECT_EQ(FolderNames(m_dir.Path()), std::vector<std::string>{"notes.dry"});
    disk.Free();
    // The same target works once there is room, so the failure has left nothing behind that blocks
    // another try.
    ASSERT_TRUE(CopyNotepad(m_db.Connection(), copy, error)) << error;
    ExpectWholeCopy(copy);
}

TEST_F(NotepadCopyTest, ANotepadOnAFullDiskRefusesWritesUntilThereIsRoomAgain)
{
    FullDisk disk;
    NotepadDb db;
    // A second connection to the fixture's file, opened before the disk fills up, so that opening
    // itself succeeds.
    ASSERT_TRUE(db.OpenExisting(m_path));
    disk.Fill(m_path);
    EXPECT_FALSE(db.SetEntry(MakeEntry("id-a", "Alpha", "alpha typed")));
    EXPECT_EQ(db.GetErrorMessage(), "database or disk is full");
    Entry entry;
    entry.id = "id-a";
    ASSERT_TRUE(db.GetEntry(entry)) << "reading goes on";
    // The refused write was undone as a whole: the note has its old text, neither the new one nor
    // an empty one.
    EXPECT_EQ(entry.text, "alpha");
    disk.Free();
    EXPECT_TRUE(db.SetEntry(MakeEntry("id-a", "Alpha", "alpha typed"))) << db.GetErrorMessage();
    ASSERT_TRUE(db.GetEntry(entry));
    EXPECT_EQ(entry.text, "alpha typed");
}
