// Typed text the notepad does not hold survives through a recovery file and
// comes back when its notepad opens; a notepad moved, deleted or on a full
// disk can be saved elsewhere whole, and the work goes on there. Walked
// through the real window as a person meets it.
#include "app/QuorvelConfig.h"
#include "dialogs/RecoveredTextDialog.h"
#include "dialogs/UnsavedNoteDialog.h"
#include "store/RecoveryJournal.h"
#include "tests/support/AppTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/IsolatedEnvironment.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/UiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/FrameAutosave.h"
#include "ui/FrameJournal.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <functional>

using namespace std::chrono_literals;

namespace {

// The two notes differ in category as well as in text, so a check for category "0" can only be met
// by what belongs to Alpha, never by Beta's "1".
const std::vector<TestNote> kNotes = {
    {"id-a", "Alpha", "0", "alpha"},
    {"id-b", "Beta", "1", "beta"},
};

// Has to name the folder the running program writes its recovery files to, since RecoveryFiles and
// the check of the folder's mode both look here. It is built on the isolated home, so the files of
// a real user are not read.
std::string JournalFolder()
{
    return IsolatedEnvironment::Home() + "/.local/state/brindlet";
}

// Builds its own journal object on each call instead of asking the frame, so it also works after
// Stop(), when there is no window.
std::vector<RecoveredText> RecoveryFiles(const std::string& notepad)
{
    return RecoveryJournal(JournalFolder()).Find(notepad);
}

// The mask keeps the permission bits and drops the file type, so a regular file with mode 0100600
// gives 0600 and a folder with 040700 gives 0700. That lets files and folders be compared in the
// same way.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

/// Lets the window run until the condition holds; false after a long wait
/// (a loaded machine may be slow, never this slow).
bool RunUntil(const std::function<bool()>& condition)
{
    // The condition is tested before each round, so one that already holds costs no wait. A
    // thousand rounds of at least 10 ms give it ten seconds or more.
    for (int i = 0; i < 1000 && !condition(); ++i)
    {
        YieldForEvents(1);
        wxMilliSleep(10);
    }
    // Asked once more, so that a change made by the last round still counts. The condition is
    // therefore called repeatedly and must not alter what it tests.
    return condition();
}

// Makes the notepad behave as if its disk were full, with the same message SQLite gives for that.
// The trigger is stored in the database file, so it also binds the connection the program already
// has open. Only INSERT on entries is refused; reading goes on working, which lets the tests look
// at the old text meanwhile.
void RefuseNoteWrites(const std::string& path)
{
    RawExec(path,
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON entries BEGIN "
            "SELECT RAISE(ABORT, 'database or disk is full'); END;");
}

// The trigger stays in the file after the program ends, so it must be dropped before a later start
// is expected to store anything. DROP TRIGGER without IF EXISTS fails when there is none, so this
// pairs with one earlier RefuseNoteWrites.
void AllowNoteWrites(const std::string& path)
{
    RawExec(path, "DROP TRIGGER refuse_insert;");
}

// Fixture for tests that tell apart three places where text can be: the editor, the recovery file
// and the notepad. It sets the delays so that the recovery file appears quickly while the autosave
// stays out of the way.
class RecoveryTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The recovery file comes well before the autosave, which the tests
        // leave out unless they ask for it.
        FrameJournal::SetDelays(100ms, 400ms);
        // A minute is far longer than RunUntil normally waits, so text that reaches the notepad in
        // these tests got there by changing notes, closing, saving elsewhere or restoring, not by
        // the timer.
        FrameAutosave::SetDelays(60s, 120s);
    }

    void TearDown() override
    {
        AppTest::TearDown();
        // The delays are static and so outlive the fixture. Without putting the defaults back,
        // tests that run later in the same process would inherit the short journal delay and the
        // long autosave delay.
        FrameJournal::SetDelays(FrameJournal::kQuietDelay, FrameJournal::kLongestDelay);
        FrameAutosave::SetDelays(FrameAutosave::kQuietDelay, FrameAutosave::kLongestDelay);
    }

    // Keystrokes go to whichever window has the focus, so the editor is focused first. The text
    // lands at the end of the note: "alpha" followed by " typed" becomes "alpha typed".
    void Type(const wxString& text)
    {
        FocusEditor();
        TypeText(text);
    }

    /// A notepad whose Alpha lost " typed" when the program ended while the
    /// notepad refused it: only a recovery file holds it.
    std::string NotepadWithRecoveredText(const std::string& name)
    {
        // The path is kept in m_path as well as returned, so that both the fixture and the test
        // mean the same notepad afterwards.
        m_path = WriteNotepad(NotepadBuilder().Notes(kNotes), m_dir.File(name));
        StartWith(m_path, "id-a");
        Type(" typed");
        // The order matters: the notepad is opened and typed into while it still works, and only
        // then made to refuse. The store attempted on closing is thus the one that fails, and the
        // typed text has nowhere to go but the recovery file.
        RefuseNoteWrites(m_path);
        // Closed as a log-out does when it cannot wait.
        Stop();
        // Lifted only after the program has ended, otherwise the closing could still store the
        // text and no recovery file would be left to offer.
        AllowNoteWrites(m_path);
        // Checks the starting point the callers rely on: the notepad still has the old text, and
        // exactly one file holds the new one.
        EXPECT_EQ(ReadNote(m_path, "id-a").text, "alpha");
        EXPECT_EQ(RecoveryFiles(m_path).size(), 1u);
        return m_path;
    }
};

} // namespace

TEST_F(RecoveryTest, TypedTextIsInARecoveryFileSoonAfterTypingStopsAndGoesOnceTheNotepadHoldsIt)
{
    StartWith(kNotes, "id-a");
    // Read before the typing, because the recovery file is expected to carry the update time of
    // the version the typing began from.
    const Entry stored = ReadNote(m_path, "id-a");
    Type(" typed");
    ASSERT_TRUE(RunUntil([this] { return RecoveryFiles(m_path).size() == 1; })) << "no recovery file";
    RecoveredText kept = RecoveryFiles(m_path).at(0);
    EXPECT_EQ(kept.notepad, m_path);
    EXPECT_EQ(kept.noteId, "id-a");
    EXPECT_EQ(kept.title, "Alpha");
    EXPECT_EQ(kept.category, "0");
    EXPECT_EQ(kept.text, "alpha typed");
    EXPECT_EQ(kept.baseUpdated, stored.GetUpdatedText());
    // The hash is that of the stored text "alpha", not of "alpha typed". Together with the update
    // time it identifies the version the typed text was based on.
    EXPECT_EQ(kept.baseHash, RecoveryJournal::TextHash("alpha"));
    // Notes can be private, so the file may be read and written by its owner only, and the folder
    // entered by its owner only.
    EXPECT_EQ(ModeOf(kept.file), 0600u);
    EXPECT_EQ(ModeOf(JournalFolder()), 0700u);
    EXPECT_EQ(ReadNote(m_path, "id-a").text, "alpha") << "the autosave has not come yet";

    // One file for the note, following the typing.
    Type(" more");
    // Waits for the count and the text together: one file is already there from the first typing,
    // so the count alone would be met at once, before the new words were written.
    ASSERT_TRUE(RunUntil([this] {
        const auto files = RecoveryFiles(m_path);
        return files.size() == 1 && files[0].text == "alpha typed more";
    }));

    // Typed and taken back: nothing is missing from the notepad.
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    YieldForEvents();
    // Leaving Alpha for Beta stores it at once, without the autosave, and that store is what makes
    // the recovery file unnecessary.
    EXPECT_EQ(ReadNote(m_path, "id-a").text, "alpha typed more");
    EXPECT_TRUE(RecoveryFiles(m_path).empty()) << "stored, so the file goes";
    Type("x");
    ASSERT_TRUE(RunUntil([this] { return RecoveryFiles(m_path).size() == 1; }));
    // Beta goes from "beta" to "betax" and back. Nothing was stored in between, so the file has to
    // go because the editor equals the notepad again, not because of a save.
    wxUIActionSimulator().Char(WXK_BACK);
    EXPECT_TRUE(RunUntil([this] { return RecoveryFiles(m_path).empty(); })) << "the file outlived the text";
    EXPECT_EQ(Editor()->GetValue(), "beta");
}

// Covers the case where the note is still the version the typing was based on, so the text can go
// back into the same note without overwriting anyone's work.
TEST_F(RecoveryTest, TheNextStartPutsTheTextBackIntoItsUnchangedNote)
{
    const std::string path = NotepadWithRecoveredText("notes.dry");
    // Started on Beta, so that Alpha being shown at the end can only come from the restore. The
    // dialog appears while StartWith runs, hence the expectation around it.
    wxTEST_DIALOG(StartWith(path, "id-b"),
                  ExpectDialog<RecoveredTextDialog>([&](RecoveredTextDialog* dialog) {
                      EXPECT_NE(dialog->GetMessage().Find("\"Alpha\""), wxNOT_FOUND) << dialog->GetMessage();
                      EXPECT_NE(dialog->GetMessage().Find(wxString::FromUTF8(path)), wxNOT_FOUND);
                      EXPECT_NE(dialog->GetMessage().Find("has not changed"), wxNOT_FOUND);
                      EXPECT_EQ(dialog->GetRestoreButton()->GetLabelText(), "Put it back into the note");
                      EXPECT_EQ(dialog->GetTextView()->GetValue(), "alpha typed");
                      return int(RecoveredTextDialog::kRestore);
                  }));
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha typed");
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-a") << "the note it went into is shown";
    EXPECT_EQ(Editor()->GetValue(), "alpha typed");
    EXPECT_TRUE(Editor()->CanUndo()) << "putting it back is a change of the user's";
    EXPECT_NE(StatusText(0).Find("back in the note"), wxNOT_FOUND) << StatusText(0);
    EXPECT_TRUE(RecoveryFiles(path).empty());
    // A full stop and a second start make the program look for recovery files afresh. This start
    // has no dialog expectation around it.
    Stop();
    StartWith(path, "id-a"); // nothing is offered twice
}

// When the note has moved on since the typing, neither text may replace the other: the stored
// version stays as it is and the recovered one becomes a separate note.
TEST_F(RecoveryTest, TextOfANoteChangedOrDeletedSinceComesBackAsANewNoteBesideIt)
{
    // Both statements go straight to the database while the program is not running, as another
    // program's change would. "changed" gives a new text and a new update time; "deleted" empties
    // the text and marks the row, which stays in the table, so ReadNote can still find it
    // afterwards.
    const std::pair<const char*, const char*> cases[] = {
        {"changed",
         "UPDATE entries SET text = 'alpha theirs', updated = '2030-01-01 00:00:00' WHERE id = 'id-a';"},
        {"deleted", "UPDATE entries SET text = '', deleted = '1' WHERE id = 'id-a';"},
    };
    for (const auto& [name, sql] : cases)
    {
        SCOPED_TRACE(name);
        const std::string path = NotepadWithRecoveredText(std::string(name) + ".dry");
        // Taken before the restart, because restoring deletes the recovery file and the title of
        // the new note is checked against this time.
        const std::string saved = RecoveryFiles(path).at(0).saved;
        RawExec(path, sql);
        const bool deleted = std::string(name) == "deleted";
        wxTEST_DIALOG(StartWith(path, "id-b"), ExpectDialog<RecoveredTextDialog>([&](RecoveredTextDialog* d) {
                          EXPECT_NE(
                              d->GetMessage().Find(deleted ? "no longer in the notepad" : "has changed"),
                              wxNOT_FOUND)
                              << d->GetMessage();
                          EXPECT_EQ(d->GetRestoreButton()->GetLabelText(), "Add it as a new note");
                          return int(RecoveredTextDialog::kRestore);
                      }));
        const Entry original = ReadNote(path, "id-a");
        EXPECT_EQ(original.text, deleted ? "" : "alpha theirs") << "never written over";
        // A reference to the entry the frame holds, so all checks on it come before Stop().
        const Entry& added = m_frame->GetCurrentEntry();
        EXPECT_NE(added.id, "id-a");
        EXPECT_EQ(added.subject, "Alpha (recovered " + saved + ")");
        EXPECT_EQ(added.category, "0") << "as private as the note was";
        EXPECT_EQ(ReadNote(path, added.id).text, "alpha typed");
        EXPECT_NE(TreeLabels().size(), 0u);
        EXPECT_TRUE(RecoveryFiles(path).empty());
        // Ends this case's window, so that the next round can build and open its own notepad.
        Stop();
    }
}

TEST_F(RecoveryTest, LaterKeepsTheFileForTheNextOpeningAndDiscardDeletesIt)
{
    const std::string path = NotepadWithRecoveredText("notes.dry");
    // Escape (or closing the dialog) is Later.
    wxTEST_DIALOG(StartWith(path, "id-a"),
                  ExpectDialog<RecoveredTextDialog>([](RecoveredTextDialog*) { return int(wxID_CANCEL); }));
    // Putting the decision off changes neither side: the notepad keeps "alpha" and the file
    // remains, which is what makes the next opening ask again.
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha");
    EXPECT_EQ(RecoveryFiles(path).size(), 1u);

    // Opening the notepad again asks again.
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(path)),
                  ExpectDialog<RecoveredTextDialog>(
                      [](RecoveredTextDialog*) { return int(RecoveredTextDialog::kLater); }));
    EXPECT_EQ(RecoveryFiles(path).size(), 1u);
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(path)),
                  ExpectDialog<RecoveredTextDialog>(
                      [](RecoveredTextDialog*) { return int(RecoveredTextDialog::kDiscard); }));
    EXPECT_TRUE(RecoveryFiles(path).empty());
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha");
    // Only the file dialog is expected this time: after the discard, opening the same notepad has
    // nothing left to offer.
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(path)));
}

TEST_F(RecoveryTest, ASignalWhileTheDiskIsFullEndsTheProgramAndTheNextStartOffersTheText)
{
    FullDisk disk;
    StartWith(kNotes, "id-a");
    Type(" typed before the log-out");
    // Filled only after the typing, so the notepad opens normally and just the store at the end
    // runs out of space.
    disk.Fill(m_path);
    // The window destroys itself on the signal. The weak reference turns null when that happens,
    // so it can be tested where a plain pointer would dangle.
    const wxWeakRef<QuorvelFrame> frame(m_frame);
    // The signal is raised in the test's own process. The window's reaction shows while events are
    // handled, so RunUntil has to follow.
    std::raise(SIGTERM);
    // Nobody answers a dialog at a log-out: the window goes without one.
    ASSERT_TRUE(RunUntil([&frame] { return !frame || frame->IsBeingDeleted(); })) << "the window stayed open";
    // The frame is gone or on its way out, so the fixture's pointer is cleared before Stop() could
    // use it.
    m_frame = nullptr;
    Stop();
    EXPECT_EQ(ReadNote(m_path, "id-a").text, "alpha");
    // Space is needed again before the next start, since restoring has to write the text into the
    // notepad.
    disk.Free();

    wxTEST_DIALOG(StartWith(m_path, "id-a"),
                  ExpectDialog<RecoveredTextDialog>([](RecoveredTextDialog* dialog) {
                      EXPECT_EQ(dialog->GetTextView()->GetValue(), "alpha typed before the log-out");
                      return int(RecoveredTextDialog::kRestore);
                  }));
    EXPECT_EQ(ReadNote(m_path, "id-a").text, "alpha typed before the log-out");
}

TEST_F(RecoveryTest, ANotepadMovedWhileOpenIsSavedElsewhereAndTheWorkGoesOnThere)
{
    StartWith(kNotes, "id-a");
    Type(" typed");
    const std::string moved = m_dir.File("moved away.dry");
    // Renaming does not disturb a file that is already open: the program's connection still leads
    // to the moved file, while nothing is left at the path it was opened by.
    ASSERT_EQ(std::rename(m_path.c_str(), moved.c_str()), 0);
    const std::string copy = m_dir.File("saved copy.dry");

    // Met when moving on to another note: the box says what happened and
    // offers the way out.
    wxTEST_DIALOG(SelectNode(Tree(), "Beta"), ExpectDialog<wxMessageDialog>([this](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetTitle(), "Note not saved");
                      EXPECT_NE(MessageOf(box).Find("was moved, renamed or deleted"), wxNOT_FOUND)
                          << MessageOf(box);
                      EXPECT_NE(MessageOf(box).Find(wxString::FromUTF8(m_path)), wxNOT_FOUND);
                      // The message box's Help button is relabelled to carry the third choice, so
                      // picking it means answering with wxID_HELP.
                      EXPECT_EQ(box->GetHelpLabel(), "Save Notepad As...");
                      return int(wxID_HELP);
                  }),
                  ExpectFileDialog(wxString::FromUTF8(copy)));
    YieldForEvents();
    EXPECT_EQ(ModeOf(copy), 0600u);
    EXPECT_EQ(ReadNote(copy, "id-a").text, "alpha typed") << "the typed text is in the copy";
    EXPECT_EQ(ReadNote(copy, "id-b").text, "beta");
    // The interrupted action is finished after the rescue: the user asked for Beta and gets it,
    // without having to select it a second time.
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-b") << "the move to Beta went on";
    EXPECT_EQ(m_frame->GetTitle(), wxString::FromUTF8("Brindlet - " + copy));
    EXPECT_EQ(theConfig->GetString(STRING_RECENT_DB), wxString::FromUTF8(copy));
    EXPECT_EQ(StatusText(0).Find("not saved"), wxNOT_FOUND) << StatusText(0);
    EXPECT_TRUE(RecoveryFiles(m_path).empty()) << "the text is stored";

    // Later work goes into the copy.
    Type(" later");
    // Leaving Beta stores it, which shows where the work now goes: the copy has "beta later",
    // while the moved original keeps "beta".
    ASSERT_TRUE(SelectNode(Tree(), "Alpha"));
    YieldForEvents();
    EXPECT_EQ(ReadNote(copy, "id-b").text, "beta later");
    EXPECT_EQ(ReadNote(moved, "id-b").text, "beta");
    Stop();
    // A newly built configuration object is asked here, after the program has ended, so the path
    // must have been written out and not just kept in theConfig.
    EXPECT_EQ(QuorvelConfig().GetString(STRING_RECENT_DB), wxString::FromUTF8(copy));
}

TEST_F(RecoveryTest, ClosingWithANotepadThatWasDeletedCanSaveItElsewhere)
{
    StartWith(kNotes, "id-a");
    Type(" typed");
    // The name is removed while the program has the file open, so the closing store finds no
    // notepad at its path.
    ASSERT_EQ(std::remove(m_path.c_str()), 0);
    const std::string copy = m_dir.File("rescued"); // ".dry" is added
    const wxWeakRef<QuorvelFrame> frame(m_frame);
    wxTEST_DIALOG(Command(wxID_EXIT), ExpectDialog<UnsavedNoteDialog>([](UnsavedNoteDialog* dialog) {
                      EXPECT_NE(dialog->GetMessage().Find("was moved, renamed or deleted"), wxNOT_FOUND);
                      return int(UnsavedNoteDialog::kSaveNotepadAs);
                  }),
                  ExpectFileDialog(wxString::FromUTF8(copy)));
    YieldForEvents();
    // Either state will do: wxWidgets may delay deleting a top-level window, so after one round of
    // events it can be destroyed or only marked for it.
    EXPECT_TRUE(!frame || frame->IsBeingDeleted()) << "stored in the copy, the window closes";
    m_frame = nullptr;
    Stop();
    EXPECT_EQ(ReadNote(copy + ".dry", "id-a").text, "alpha typed");
    EXPECT_TRUE(RecoveryFiles(m_path).empty());
    // Checked under both names, since a file left for the copy would bring up the dialog the next
    // time the copy is opened.
    EXPECT_TRUE(RecoveryFiles(copy + ".dry").empty());
}

TEST_F(RecoveryTest, SaveNotepadAsFromTheMenuRefusesTheNotepadsOwnFileAndSaysWhyACopyFails)
{
    StartWith(kNotes, "id-a");
    const wxString path = wxString::FromUTF8(m_path);
    wxTEST_DIALOG(Command(ID_SAVE_NOTEPAD_AS), ExpectFileDialog(path),
                  ExpectDialog<wxMessageDialog>([&path](wxMessageDialog* box) {
                      EXPECT_NE(MessageOf(box).Find(path + " is the file this notepad is in"), wxNOT_FOUND)
                          << MessageOf(box);
                      return int(wxID_OK);
                  }));
    // The disk of the chosen folder is full.
    FullDisk disk;
    const wxString full = wxString::FromUTF8(m_dir.File("full.dry"));
    // The target does not exist yet; it is the place for the new copy that is short of space,
    // while the notepad in use can still be written.
    disk.Fill(full.utf8_string());
    wxTEST_DIALOG(Command(ID_SAVE_NOTEPAD_AS), ExpectFileDialog(full),
                  ExpectDialog<wxMessageDialog>([&full](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetTitle(), "Notepad not saved");
                      EXPECT_NE(MessageOf(box).Find(full), wxNOT_FOUND) << MessageOf(box);
                      EXPECT_TRUE(MessageOf(box).EndsWith("database or disk is full")) << MessageOf(box);
                      return int(wxID_OK);
                  }));
    // A failed copy leaves no partial file under the chosen name, and the frame stays on its old
    // notepad with the database open.
    EXPECT_FALSE(wxFileExists(full));
    EXPECT_EQ(m_frame->GetNotepadPath(), path);
    EXPECT_TRUE(m_frame->GetDb().IsOpen());

    // A healthy notepad copied on purpose: the work goes on in the copy.
    Type(" typed");
    const std::string copy = m_dir.File("copy.dry");
    wxTEST_DIALOG(Command(ID_SAVE_NOTEPAD_AS), ExpectFileDialog(wxString::FromUTF8(copy)));
    EXPECT_EQ(ReadNote(copy, "id-a").text, "alpha typed");
    // The unsaved " typed" is stored after the switch, not before it, so the original keeps the
    // state it had on disk.
    EXPECT_EQ(ReadNote(m_path, "id-a").text, "alpha") << "the text went to the notepad in use";
    EXPECT_EQ(m_frame->GetNotepadPath(), wxString::FromUTF8(copy));

    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar->FindItem(ID_SAVE_NOTEPAD_AS), nullptr);
    EXPECT_TRUE(bar->IsEnabled(ID_SAVE_NOTEPAD_AS));
    Command(wxID_CLOSE);
    // With the notepad closed the command has nothing to copy, so its menu item is disabled.
    EXPECT_FALSE(m_frame->GetMenuBar()->IsEnabled(ID_SAVE_NOTEPAD_AS)) << "no notepad to save";
}

TEST_F(RecoveryTest, DeletingTheNoteDropsWhatWasTypedIntoItWithIt)
{
    StartWith(kNotes, "id-a");
    Type(" typed");
    // Waits until the file really exists, so that its absence afterwards is due to the deletion
    // and not to the journal's delay.
    ASSERT_TRUE(RunUntil([this] { return RecoveryFiles(m_path).size() == 1; }));
    wxTEST_DIALOG(Command(ID_DELETE_NOTE),
                  ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));
    EXPECT_TRUE(RecoveryFiles(m_path).empty());
    Stop();
    StartWith(m_path, "id-b"); // and nothing is offered
}
