// Paths through the main window that used to wipe, overwrite, hide or mix
// note text: each is walked as a person would and the notepad read back.
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "dialogs/QuorvelSearchDialog.h"
#include "dialogs/RecoveredTextDialog.h"
#include "dialogs/UnsavedNoteDialog.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/IsolatedEnvironment.h"
#include "tests/support/SyncProcSupport.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/UiTestSupport.h"
#include "tests/support/WizardDriver.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/choicdlg.h>
#include <wx/dir.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {

// Alpha is the note the tests start on and Beta the one they switch to. Later checks build on
// these exact texts: "alpha" with " typed" added must read back as "alpha typed".
const std::vector<TestNote> kNotes = {
    {"id-a", "Alpha", "0", "alpha"},
    {"id-b", "Beta", "0", "beta"},
};

/// Makes every note write fail as a full disk or a held lock would, until lifted.
void RefuseNoteWrites(const std::string& path)
{
    // The trigger is stored in the notepad file itself, so it also stops inserts made through the
    // program's own connection. It fires on INSERT alone, which leaves reading possible while
    // storing fails. SQLite refuses a second trigger of the same name, so each call needs an
    // AllowNoteWrites() before the next. The error text matters too: the closing test looks for it
    // in the dialog.
    RawExec(path,
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON entries BEGIN "
            "SELECT RAISE(ABORT, 'database or disk is full'); END;");
}

void AllowNoteWrites(const std::string& path)
{
    // Without IF EXISTS the statement fails when the trigger is not there, so this is called once
    // for each RefuseNoteWrites().
    RawExec(path, "DROP TRIGGER refuse_insert;");
}

/// Every live note of a notepad as subject -> text.
std::map<std::string, std::string> LiveNotes(const std::string& path)
{
    // Keyed by title, so two notes with the same title would show as one. The conflict test can
    // count the entries because a conflict copy gets a title of its own.
    std::map<std::string, std::string> notes;
    NotepadDb db;
    EXPECT_TRUE(db.OpenExisting(path));
    Entry filter;
    filter.deleted = false;
    std::vector<Entry> entries;
    // Only the deleted flag is named as a criterion, so the other fields of the filter do not
    // narrow the list. Each listed entry is then read in full by GetEntry() before its text is
    // used.
    db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, entries, NotepadDb::NO_LIMIT);
    for (Entry& entry : entries)
    {
        EXPECT_TRUE(db.GetEntry(entry));
        notes[entry.subject] = entry.text;
    }
    return notes;
}

/// The recovery files in the program's state folder.
int RecoveryFileCount()
{
    // GetAllFiles() goes into subfolders and counts every file it meets, whatever its name. A
    // folder that does not exist counts as zero, since nothing has been written there yet.
    const wxString folder = wxString::FromUTF8(IsolatedEnvironment::Home()) + "/.local/state/brindlet";
    wxArrayString files;
    return wxDirExists(folder) ? static_cast<int>(wxDir::GetAllFiles(folder, &files)) : 0;
}

class NoteSafetyTest : public AppTest
{
protected:
    void TypeIntoEditor(const wxString& text)
    {
        // Simulated keys go to whichever control has the focus, so the editor must get it first.
        // Typing instead of setting the value matters: an editor that is not editable turns the
        // keys away, and some tests check just that.
        FocusEditor();
        TypeText(text);
    }
};

} // namespace

// The wizard is pointed at the very file that is already open. Were "id-a" to stay current beside
// the emptied editor, the next store would write an empty text over "alpha".
TEST_F(NoteSafetyTest, NewNotepadOpeningTheSameFileLeavesNoNoteCurrentToBeWiped)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    ASSERT_EQ(Editor()->GetValue(), "alpha");

    wxTEST_DIALOG(Command(wxID_NEW), AnswerOfflineWizard(wxString::FromUTF8(path)),
                  ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));

    EXPECT_EQ(m_frame->GetCurrentEntry().id, "");
    EXPECT_EQ(Editor()->GetValue(), "");
    EXPECT_FALSE(Editor()->IsEditable()) << "typing with no current note would go nowhere";
    TypeIntoEditor("lost?");
    EXPECT_EQ(Editor()->GetValue(), "");
    // The program also stores text while closing, so the notes are read only after Stop(); a wipe
    // at shutdown would show here as well.
    Stop();
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha");
    EXPECT_EQ(ReadNote(path, "id-b").text, "beta");
}

TEST_F(NoteSafetyTest, ATerminationSignalClosesTheWindowAsTheCloseBoxDoesAndKeepsTheText)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        // Each signal gets a newly made notepad, removed at the end of its pass, so text stored
        // after one signal cannot make the check for the next one succeed.
        const std::string path = MakeNotepadFile(m_dir, kNotes);
        StartWith(path, "id-a");
        TypeIntoEditor(" typed just before the log-out");
        // The window may be destroyed while events are being handled. A weak reference turns null
        // then, where a plain pointer would dangle in the loop below.
        const wxWeakRef<QuorvelFrame> frame(m_frame);
        std::raise(signal);
        // The signal reaches the main loop through GLib's own thread.
        for (int i = 0; i < 100 && frame && !frame->IsBeingDeleted(); ++i)
        {
            wxMilliSleep(20);
            YieldForEvents(1);
        }
        ASSERT_TRUE(!frame || frame->IsBeingDeleted()) << "signal " << signal << " left the window open";
        // The window has closed by itself, so the pointer is cleared before Stop() could use a
        // frame that is gone or about to go.
        m_frame = nullptr;
        Stop();
        EXPECT_EQ(ReadNote(path, "id-a").text, "alpha typed just before the log-out") << signal;
        EXPECT_EQ(QuorvelConfig().GetString(STRING_LAST_ID), "id-a");
        wxRemoveFile(wxString::FromUTF8(path));
    }
}

// Deleting Alpha must load Beta whole and editable, so that "x" typed after "beta" gives "betax".
// Deleting Beta leaves no note to hold typed text, and the editor has to refuse it instead of
// taking text that belongs nowhere.
TEST_F(NoteSafetyTest, ADeletedNoteGivesWayToTheNextAndTheLastLeavesAnEditorThatTakesNoTyping)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    wxTEST_DIALOG(Command(ID_DELETE_NOTE),
                  ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "id-b");
    EXPECT_TRUE(Editor()->IsEditable());
    TypeIntoEditor("x");
    EXPECT_EQ(Editor()->GetValue(), "betax");

    wxTEST_DIALOG(Command(ID_DELETE_NOTE),
                  ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "");
    EXPECT_FALSE(Editor()->IsEditable());
    TypeIntoEditor("y");
    EXPECT_EQ(Editor()->GetValue(), "");
}

// Leaving a note stores it first, so the click on Beta runs into the refused write. The test
// follows the text through three steps: a switch turned down, a second failure without a box, and
// the same click succeeding once writes are allowed.
TEST_F(NoteSafetyTest, FailedStoreKeepsTheUserOnTheNoteWithTheTextUntilItCanBeStored)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    TypeIntoEditor(" typed");
    RefuseNoteWrites(path);

    int boxes = 0;
    wxTEST_DIALOG(SelectNode(Tree(), "Beta"), ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                      ++boxes;
                      EXPECT_EQ(box->GetTitle(), "Note not saved");
                      return int(wxID_OK);
                  }));
    YieldForEvents();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-a") << "the switch must not happen";
    // The tree has to go back to Alpha along with the editor. If Beta stayed selected, the user
    // would be typing into one note while the tree pointed at another.
    EXPECT_EQ(Pane()->GetSelectedId(), "id-a");
    EXPECT_EQ(Editor()->GetValue(), "alpha typed");
    EXPECT_NE(m_frame->GetStatusBar()->GetStatusText(0).Find("not saved"), wxNOT_FOUND);

    // Failing again shows no second box, only the lasting status line.
    EXPECT_FALSE(m_frame->SaveEntry(false));
    EXPECT_NE(m_frame->GetStatusBar()->GetStatusText(0).Find("not saved"), wxNOT_FOUND);

    // Nothing is typed again from here on: the text still in the editor is what the next click has
    // to store, and the warning in the status bar must go once it has.
    AllowNoteWrites(path);
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    YieldForEvents();
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-b");
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha typed");
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0).Find("not saved"), wxNOT_FOUND);
}

TEST_F(NoteSafetyTest, AClosingThatCannotStoreTheTextAsksAndOnlyTheUserDropsIt)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    TypeIntoEditor(" typed");
    RefuseNoteWrites(path);
    const wxWeakRef<QuorvelFrame> frame(m_frame);
    // A top-level window is often only marked for deletion at first and destroyed later from the
    // event loop, so both states count as closed.
    auto closing = [&frame] { return !frame || frame->IsBeingDeleted(); };
    // Builds one expected dialog that checks the message and then gives the chosen answer. The id
    // is captured by value because the handler runs after this lambda has returned; path can be a
    // reference since it lives as long as the test.
    auto answer = [&path](int id) {
        return ExpectDialog<UnsavedNoteDialog>([&path, id](UnsavedNoteDialog* dialog) {
            EXPECT_NE(dialog->GetMessage().Find(wxString::FromUTF8(path)), wxNOT_FOUND) << "names the notepad";
            EXPECT_NE(dialog->GetMessage().Find("database or disk is full"), wxNOT_FOUND) << "says why";
            return id;
        });
    };

    // Escape keeps the window and the text; so does trying again in vain.
    wxTEST_DIALOG(Command(wxID_EXIT), answer(UnsavedNoteDialog::kTryAgain), answer(wxID_CANCEL));
    ASSERT_FALSE(closing());
    EXPECT_EQ(Editor()->GetValue(), "alpha typed");
    EXPECT_NE(m_frame->GetStatusBar()->GetStatusText(0).Find("not saved"), wxNOT_FOUND);

    // A file dialog given up on asks again; a file written lets the window go.
    const std::string kept = m_dir.File("kept.txt");
    // Four dialogs are answered in this order: save as file, file dialog cancelled, save as file
    // again, file chosen. Cancelling the file dialog must lead back to the question and not on to
    // closing.
    wxTEST_DIALOG(Command(wxID_EXIT), answer(UnsavedNoteDialog::kSaveAsFile), ExpectFileDialog("", wxID_CANCEL),
                  answer(UnsavedNoteDialog::kSaveAsFile), ExpectFileDialog(wxString::FromUTF8(kept)));
    YieldForEvents();
    EXPECT_TRUE(closing());
    m_frame = nullptr;
    Stop();
    EXPECT_EQ(ReadFileBytes(kept), "alpha typed");
    // The trigger is still in place, so the notepad has the old text and the typed one is only in
    // the exported file and in what the program kept for recovery.
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha");
    // Writes must work again before the next start, because restoring the text stores it in the
    // notepad.
    AllowNoteWrites(path);

    // The notepad still lacks it: the next start offers it back.
    wxTEST_DIALOG(StartWith(path, "id-a"), ExpectDialog<RecoveredTextDialog>([](RecoveredTextDialog* dialog) {
                      EXPECT_EQ(dialog->GetTextView()->GetValue(), "alpha typed");
                      return int(RecoveredTextDialog::kRestore);
                  }));
    // Read while the program is still running: the restored text has to be in the notepad at once,
    // not only after a clean shutdown.
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha typed");
    Stop();

    // Trying again once the disk has room stores it; dropping it is a choice.
    for (const bool dropIt : {false, true})
    {
        // The first pass stores and the second drops. Both start from what the notepad holds then:
        // "alpha typed", and after the first pass "alpha typed stored".
        StartWith(path, "id-a");
        TypeIntoEditor(dropIt ? " dropped" : " stored");
        RefuseNoteWrites(path);
        const wxWeakRef<QuorvelFrame> next(m_frame);
        wxTEST_DIALOG(Command(wxID_EXIT), ExpectDialog<UnsavedNoteDialog>([&](UnsavedNoteDialog*) {
                          if (dropIt)
                              return int(UnsavedNoteDialog::kCloseWithoutSaving);
                          // Writes are allowed while the dialog is still open, so the program's
                          // next attempt, made after this answer, is the one that succeeds.
                          AllowNoteWrites(path);
                          return int(UnsavedNoteDialog::kTryAgain);
                      }));
        YieldForEvents();
        EXPECT_TRUE(!next || next->IsBeingDeleted());
        m_frame = nullptr;
        Stop();
        // One expected text serves both passes. The first adds " stored" to "alpha typed"; the
        // second types " dropped" after that, and closing without saving leaves the notepad as the
        // first pass left it.
        EXPECT_EQ(ReadNote(path, "id-a").text, "alpha typed stored") << dropIt;
        // In the storing pass the dialog handler has already removed the trigger, and removing it
        // twice would fail.
        if (dropIt)
            AllowNoteWrites(path);
        // A file left here would make the next start offer text that is already stored or that the
        // user chose to give up.
        EXPECT_EQ(RecoveryFileCount(), 0) << "stored, or dropped by the user's choice";
    }
}

TEST_F(NoteSafetyTest, ANotepadMovedWhileOpenIsSaidToHaveMovedAndItsTextIsNotDropped)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    TypeIntoEditor(" typed");
    const std::string moved = m_dir.File("moved.dry");
    // On Linux a handle opened before a rename goes on working, so a store could seem to succeed
    // while the user finds nothing under the old name. The program has to notice that the path no
    // longer leads to its file.
    ASSERT_TRUE(wxRenameFile(wxString::FromUTF8(path), wxString::FromUTF8(moved)));

    wxTEST_DIALOG(SelectNode(Tree(), "Beta"), ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                      EXPECT_NE(box->GetMessage().Find("was moved, renamed or deleted"), wxNOT_FOUND)
                          << box->GetMessage();
                      EXPECT_NE(box->GetMessage().Find(wxString::FromUTF8(path)), wxNOT_FOUND);
                      return int(wxID_OK);
                  }));
    YieldForEvents();
    EXPECT_EQ(Editor()->GetValue(), "alpha typed");
    EXPECT_NE(m_frame->GetStatusBar()->GetStatusText(0).Find("was moved"), wxNOT_FOUND);

    // Closing asks, and the text can still be kept in a file.
    const std::string kept = m_dir.File("kept.txt");
    // No file is put back at the old path, so exporting is the way this text survives. The dialog
    // must give the move as the reason, as the earlier box did.
    wxTEST_DIALOG(Command(wxID_EXIT), ExpectDialog<UnsavedNoteDialog>([](UnsavedNoteDialog* dialog) {
                      EXPECT_NE(dialog->GetMessage().Find("was moved"), wxNOT_FOUND);
                      return int(UnsavedNoteDialog::kSaveAsFile);
                  }),
                  ExpectFileDialog(wxString::FromUTF8(kept)));
    YieldForEvents();
    m_frame = nullptr;
    Stop();
    EXPECT_EQ(ReadFileBytes(kept), "alpha typed");
}

TEST_F(NoteSafetyTest, FailedLoadLeavesTheCurrentNoteWhole)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    // Beta's row becomes unreadable to the program (a damaged page reads as
    // an error); Alpha stays current with its own title and text.
    RawExec(path, "ALTER TABLE entries RENAME TO entries_gone;");
    // Alpha has no typed text waiting, so what fails is reading Beta. The title tells the two
    // cases apart: "Note not shown" here, "Note not saved" when a store fails.
    wxTEST_DIALOG(SelectNode(Tree(), "Beta"), ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetTitle(), "Note not shown");
                      return int(wxID_OK);
                  }));
    YieldForEvents();
    // Id, title and text are checked together because a half-finished load could mix them. Beta's
    // id beside Alpha's text, for example, would put that text over Beta at the next store.
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-a");
    EXPECT_EQ(m_frame->GetCurrentEntry().subject, "Alpha");
    EXPECT_EQ(m_frame->GetCurrentEntry().text, "alpha");
    // The table gets its name back before the fixture ends, so closing the program finds a whole
    // notepad.
    RawExec(path, "ALTER TABLE entries_gone RENAME TO entries;");
}

// SQLite by default creates a file that is missing when asked to open it. That would give the user
// an empty notepad in place of an error, so the test ends by checking that no file has appeared at
// the path.
TEST_F(NoteSafetyTest, NotepadThatHasGoneIsReportedAndNeverCreated)
{
    const std::string path = m_dir.File("moved-away.dry");
    wxString caption, message;
    wxTEST_DIALOG(StartWith(path), ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                      caption = box->GetTitle();
                      message = box->GetMessage();
                      return int(wxID_OK);
                  }));
    EXPECT_EQ(caption, "Notepad not opened");
    EXPECT_NE(message.Find(wxString::FromUTF8(path)), wxNOT_FOUND) << message;
    EXPECT_FALSE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(m_frame->GetMenuBar()->GetMenuCount(), 2u);
    Stop();
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(path)));
}

TEST_F(NoteSafetyTest, OpeningAFileThatIsNoNotepadKeepsTheCurrentNotepad)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    // Two different refusals. SQLite accepts a file of zero bytes as an empty database, so the
    // empty file must be turned down for having no notepad in it, while the plain text is not a
    // database at all.
    for (const std::string& content : {std::string(), std::string("plain text renamed to .dry\n")})
    {
        const std::string other = m_dir.File("other.dry");
        ASSERT_TRUE(WriteFileBytes(other, content));
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(other)),
                      ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
                          EXPECT_EQ(box->GetTitle(), "Notepad not opened");
                          return int(wxID_OK);
                      }));
        EXPECT_TRUE(m_frame->GetDb().IsOpen());
        EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-a");
        EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"Alpha", "Beta"}));
        EXPECT_EQ(ReadFileBytes(other), content) << "a refused file is left as it was";
    }
    // Typing and closing after both refusals shows that the first notepad is still connected for
    // writing and not merely still on display.
    TypeIntoEditor(" kept");
    Stop();
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha kept");
    QuorvelConfig config;
    EXPECT_EQ(config.GetString(STRING_RECENT_DB), wxString::FromUTF8(path));
}

TEST_F(NoteSafetyTest, TextInAnOlderEncodingIsShownAndKeptUntilEdited)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    // "Zażółć" in Windows-1250.
    const std::string legacy = "Za\xbf\xf3\xb3\xe6";
    {
        // The old bytes are put in before the program starts, and the block closes this connection
        // first. The entry is read before its text is replaced, so its other fields go back
        // unchanged.
        NotepadDb db;
        ASSERT_TRUE(db.Open(path));
        Entry entry;
        entry.id = "id-a";
        ASSERT_TRUE(db.GetEntry(entry));
        entry.text = legacy;
        ASSERT_TRUE(db.SetEntry(entry));
    }
    StartWith(path, "id-a");
    EXPECT_EQ(Editor()->GetValue(), wxString::FromUTF8("Zażółć"));
    // Going to Beta and back passes the point where a note is stored on leaving. Comparing the
    // editor's decoded text with the raw bytes would take the note for edited and rewrite it.
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    ASSERT_TRUE(SelectNode(Tree(), "Alpha"));
    YieldForEvents();
    EXPECT_EQ(ReadNote(path, "id-a").text, legacy) << "merely shown, not rewritten";
    TypeIntoEditor("x");
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    // After an edit the whole text is stored as UTF-8, not only the added letter. The six old
    // bytes become ten, as four letters now take two bytes each, and "x" makes eleven.
    EXPECT_EQ(ReadNote(path, "id-a").text, "Zażółćx");
}

TEST_F(NoteSafetyTest, AnotherCopyOfTheProgramChangingTheNoteKeepsBothTexts)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    TypeIntoEditor(" mine");
    {
        // The other copy stores its own edit of the same note meanwhile.
        NotepadDb other;
        ASSERT_TRUE(other.Open(path));
        Entry entry;
        entry.id = "id-a";
        ASSERT_TRUE(other.GetEntry(entry));
        entry.text = "alpha theirs";
        // The stored row now differs in text and date from the one the program loaded at its
        // start, which is the state a second running copy would leave behind.
        ParseStorageDate("2030-01-01 00:00:00", entry.updated);
        ASSERT_TRUE(other.SetEntry(entry));
    }
    // The copy is listed above Beta as the click is handled, so the clicked
    // row moves: the note shown is what counts.
    SelectNode(Tree(), "Beta");
    YieldForEvents();
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-b");
    const auto notes = LiveNotes(path);
    EXPECT_EQ(notes.at("Alpha"), "alpha theirs");
    // Alpha with the other copy's text, Beta, and one conflict copy. More would mean that the
    // clash was stored twice, fewer that one of the texts was lost.
    ASSERT_EQ(notes.size(), 3u);
    bool kept = false;
    // rfind() with position 0 tests for a prefix, so the rest of the title, after "conflict ", is
    // left open.
    for (const auto& [subject, text] : notes)
        if (subject.rfind("Alpha (conflict ", 0) == 0)
            kept = text == "alpha mine";
    EXPECT_TRUE(kept) << "our text is kept as a conflict copy";
    EXPECT_NE(m_frame->GetStatusBar()->GetStatusText(0).Find("changed elsewhere"), wxNOT_FOUND);
}

// If a failed account read at shutdown were taken for an empty account and written back, login and
// password would be gone. The test makes that first read fail and then looks at what is stored.
TEST_F(NoteSafetyTest, ShutdownWhileAnotherCopyHoldsTheNotepadKeepsPasswordAndLogin)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    {
        NotepadDb db;
        ASSERT_TRUE(db.OpenExisting(path));
        ASSERT_TRUE(db.SetAccount("ala", "kot123", true));
    }
    // Off-line: no silent run reads the account before the shutdown does.
    Seed([](QuorvelConfig& c) { c.SetBool(BOOL_WORK_OFFLINE, true); });
    StartWith(path, "id-a");

    // Another copy holds the notepad a little past the busy time-out, so the
    // first account read at shutdown fails and the ones after it succeed.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An exclusive transaction is needed because an ordinary write lock can still let other
    // connections read, and here reading itself has to fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Stop() blocks this thread while it waits for the lock, so the release has to come from
    // another one.
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(6500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    Stop();
    // The thread still uses the connection for its COMMIT, so it must have ended before the
    // connection is closed.
    holder.join();
    sqlite3_close(other);

    NotepadDb db;
    ASSERT_TRUE(db.OpenExisting(path));
    Account account;
    ASSERT_TRUE(db.ReadAccount(account));
    EXPECT_EQ(account.login, "ala");
    EXPECT_EQ(account.password, "kot123") << "a failed read must not wipe the stored password";
    EXPECT_TRUE(account.autologin);
}

TEST_F(NoteSafetyTest, TextInAnOlderEncodingReachesTheServerDecodedAndStaysStoredAsItWas)
{
    LocalSyncServer::Options options;
    options.accounts = {{"ala", "secret"}};
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    // The address is put into the settings before the program starts, so the run talks to the
    // local server from the beginning.
    Seed([&server](QuorvelConfig& c) { c.SetString(STRING_SERVICE_URL, server.BaseUrl()); });
    // "Zażółć" in Windows-1250, title and text.
    const std::string legacy = "Za\xbf\xf3\xb3\xe6";
    const std::string path = MakeNotepadFile(m_dir, {{"id-a", legacy, "0", legacy}}, "ala");
    StartWith(path, "id-a");

    Command(wxID_SAVE);

    const auto notes = ServerView(server.BaseUrl(), "ala", "secret").Notes();
    // Stops the test here if the note is missing, since at() would otherwise throw on the next
    // line.
    ASSERT_EQ(notes.count("id-a"), 1u) << "the note never reached the server";
    EXPECT_EQ(notes.at("id-a").title, "Zażółć");
    EXPECT_EQ(notes.at("id-a").content, "Zażółć");
    // Decoding is done for the copy that is sent. The stored row must keep its old bytes, as
    // synchronizing is not an edit by the user.
    EXPECT_EQ(ReadNote(path, "id-a").text, legacy) << "merely sent, not rewritten";
}

TEST_F(NoteSafetyTest, CommandsMetByAFailingStoreLeaveTheTypedTextOnItsNote)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    // The dialogs are optional because a command may give up before it reaches its own one. What
    // is tested is where the text ends up, not which boxes come up on the way.
    auto box = ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_OK); }).Optional();
    auto search = ExpectDialog<QuorvelSearchDialog>([](QuorvelSearchDialog* d) {
                      d->SetValue("beta");
                      return int(wxID_OK);
                  }).Optional();
    // Shared by the properties and add-note commands. The new title gives each of them something
    // to store, so a command that gets this far meets the refused write.
    auto props = ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* d) {
                     d->GetTitleField()->SetValue("Gamma");
                     return int(wxID_OK);
                 }).Optional();
    auto language = ExpectDialog<wxSingleChoiceDialog>([](wxSingleChoiceDialog* d) {
                        d->SetSelection(1);
                        return int(wxID_OK);
                    }).Optional();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"properties", [&] { wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES), props, box, box); }},
        {"search", [&] { wxTEST_DIALOG(Command(ID_SEARCH), box, search, box); }},
        {"add note", [&] { wxTEST_DIALOG(Command(ID_ADD_NOTE), box, props, box, box); }},
        {"language", [&] { wxTEST_DIALOG(Command(ID_LANGUAGE), box, language, box, box); }},
        {"synchronize", [&] { wxTEST_DIALOG(Command(wxID_SAVE), box, box, box); }},
    };
    // Grows by " x" in each of the five passes and is not reset, so text lost in one pass also
    // shows up in the later ones. At the end it is "alpha" followed by five times " x".
    wxString expected = "alpha";
    for (const auto& [name, command] : commands)
    {
        SCOPED_TRACE(name);
        // Writes are refused before the typing, so the new text cannot reach the notepad early and
        // the command starts with unsaved text in the editor.
        RefuseNoteWrites(path);
        wxTEST_DIALOG(TypeIntoEditor(" x"), box);
        expected += " x";
        command();
        YieldForEvents();
        EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-a");
        EXPECT_EQ(Editor()->GetValue(), expected) << "the typed text was replaced";
        AllowNoteWrites(path);
    }
    // With writes allowed again, closing has to store everything typed over the five passes under
    // Alpha.
    Stop();
    EXPECT_EQ(ReadNote(path, "id-a").text, expected.utf8_string());
}
