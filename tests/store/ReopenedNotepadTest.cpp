// The last session's notepad, opened and listed on a worker at start and
// handed over to the window's connection.
#include "tests/support/StoreTestSupport.h"

#include "store/NoteList.h"
#include "store/ReopenedNotepad.h"

#include <fstream>

namespace {

class ReopenedNotepadTest : public testing::Test
{
protected:
    // The title order is set for NotepadDb as a whole, so it is reset here; otherwise one test's
    // order would carry over into the next.
    void TearDown() override { NotepadDb::SetTitleOrder(""); }

    std::vector<std::string> Titles(const NoteList& notes)
    {
        std::vector<std::string> titles;
        for (size_t i = 0; i < notes.Count(); ++i)
            titles.emplace_back(notes.Title(i));
        return titles;
    }

    TempDir m_dir;
};

TEST_F(ReopenedNotepadTest, HandsOverTheOpenNotepadAndItsNotesInTheTitleOrderOfTheStart)
{
    // In Polish order ć follows c and ż follows z, and capitals do not come first. By bytes the
    // list would begin with Zebra and end with ćma and żaba, so the order checked below shows that
    // the setting was used.
    const std::string path = MakeNotepadFile(m_dir,
                                             {{"n1", "żaba", "1", ""},
                                              {"n2", "Zebra", "1", ""},
                                              {"n3", "ćma", "1", ""},
                                              {"n4", "dom", "1", ""},
                                              {"n5", "cebula", "1", ""}},
                                             "jan");
    // Must come before the constructor, since the worker lists the notes in the order set at the
    // start.
    NotepadDb::SetTitleOrder("pl");
    ReopenedNotepad reopened(path);
    EXPECT_EQ(reopened.Path(), path);

    NotepadDb db;
    NoteList notes;
    ASSERT_EQ(reopened.Take(db, notes), 5);
    EXPECT_EQ(Titles(notes), (std::vector<std::string>{"cebula", "ćma", "dom", "Zebra", "żaba"}));
    EXPECT_EQ(notes.Order(), "pl");

    // The connection works on this thread, and the listing is current for it.
    ASSERT_TRUE(db.IsOpen());
    Account account;
    ASSERT_TRUE(db.ReadAccount(account)) << db.GetErrorMessage();
    EXPECT_EQ(account.login, "jan");
    // The note n4 is listed already, so the count stays at five: relisting a note does not add a
    // second row for it.
    EXPECT_TRUE(db.RelistNote(notes, "n4")) << db.GetErrorMessage();
    EXPECT_EQ(notes.Count(), 5u);

    // Once only.
    NotepadDb other;
    NoteList none;
    EXPECT_EQ(reopened.Take(other, none), ReopenedNotepad::kNotOpened);
    EXPECT_FALSE(other.IsOpen());
}

TEST_F(ReopenedNotepadTest, AFileThatDoesNotOpenIsNotHandedOverNorCreated)
{
    const std::string missing = m_dir.File("gone.dry");
    const std::string empty = m_dir.File("empty.dry");
    // SQLite itself takes a file of no bytes for a new, empty database, so being able to open it
    // does not prove that it is a notepad.
    std::ofstream(empty).close();
    const std::string text = m_dir.File("text.dry");
    std::ofstream(text) << "not a notepad at all, just some text that is long enough\n";

    for (const std::string& path : {missing, empty, text})
    {
        SCOPED_TRACE(path);
        NotepadDb db;
        NoteList notes;
        // A row put in beforehand shows that a failed Take leaves the caller's list alone instead
        // of clearing it.
        notes.Append("kept", "kept", false);
        ReopenedNotepad reopened(path);
        EXPECT_EQ(reopened.Take(db, notes), ReopenedNotepad::kNotOpened);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(notes.Count(), 1u);
    }
    EXPECT_FALSE(std::ifstream(missing).good());
}

TEST_F(ReopenedNotepadTest, NeverTakenTheWorkerIsWaitedForAndItsFileClosed)
{
    const std::string path = MakeNotepadFile(m_dir, {{"n1", "jeden", "1", ""}});
    {
        // Left untaken; the destructor has to wait for the worker to finish with the file before
        // the block ends.
        ReopenedNotepad reopened(path);
    }
    // No connection left behind: the file can be replaced and reopened.
    NotepadDb db;
    ASSERT_TRUE(db.OpenExisting(path)) << db.GetErrorMessage();
    EXPECT_TRUE(db.Close());
}

} // namespace
