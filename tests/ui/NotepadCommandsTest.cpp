// The main window at work on a real notepad file: listing, selecting,
// editing, saving, reopening and closing.
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "dialogs/WebAddress.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/UiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <wx/statusbr.h>

namespace {
// The notes stand out of subject order, so a list reading Alpha, Beta, Gamma shows sorting and not
// file order. The third value is the privacy flag: "1" shows as private, "0" as public.
const std::vector<TestNote> kNotes = {
    {"id-b", "Beta", "0", "beta text"},
    {"id-a", "Alpha", "1", "alpha text"},
    {"id-g", "Gamma", "0", "gamma text"},
};

class NotepadCommandsTest : public AppTest
{
protected:
    wxString Status(int field) { return m_frame->GetStatusBar()->GetStatusText(field); }
    size_t MenuCount() { return m_frame->GetMenuBar()->GetMenuCount(); }
};

// Reads through a QuorvelConfig of its own. The tests call it after Stop, since shutdown is the
// point by which the id has to be stored.
wxString LastIdSetting()
{
    QuorvelConfig config;
    return config.GetString(STRING_LAST_ID);
}
} // namespace

TEST_F(NotepadCommandsTest, OpenNotepadListsNotesInSubjectOrderWithTheirImages)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    Start();
    // Counted before the opening, so that the five menus found later are known to come from the
    // opened notepad.
    EXPECT_EQ(MenuCount(), 2u);

    // The macro answers the expected dialog by code and fails the test if that dialog never comes,
    // so nothing waits for a person.
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(path)));

    EXPECT_EQ(m_frame->GetTitle(), "Brindlet - " + wxString::FromUTF8(path));
    EXPECT_EQ(MenuCount(), 5u);
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"Alpha", "Beta", "Gamma"}));
    {
        // Read while the window still runs: the path has to be stored by the opening itself, not
        // only at shutdown.
        QuorvelConfig config;
        EXPECT_EQ(config.GetString(STRING_RECENT_DB), wxString::FromUTF8(path));
    }

    // Alpha is private, Beta public; each shows its other picture when selected.
    EXPECT_EQ(Tree()->GetNodeImage(0, false), QuorvelTreeCtrl::IMAGE_PRIVATE);
    EXPECT_EQ(Tree()->GetNodeImage(0, true), QuorvelTreeCtrl::IMAGE_PRIVATE_SELECTED);
    EXPECT_EQ(Tree()->GetNodeImage(1, false), QuorvelTreeCtrl::IMAGE_PUBLIC);
    EXPECT_EQ(Tree()->GetNodeImage(1, true), QuorvelTreeCtrl::IMAGE_PUBLIC_SELECTED);
    ASSERT_NE(Tree()->GetImageList(), nullptr);
    // Two privacy states times two selection states make four pictures.
    EXPECT_EQ(Tree()->GetImageList()->GetImageCount(), 4);

    // No LastId: the first note in subject order is current.
    EXPECT_EQ(Pane()->GetSelectedId(), "id-a");
    EXPECT_EQ(Editor()->GetValue(), "alpha text");
}

TEST_F(NotepadCommandsTest, SelectingShowsTextTitleLinkAndStatus)
{
    // The last argument is the login used in the link. It holds three characters that would change
    // an address if left raw: in the link expected below the blank becomes %20, the slash %2F and
    // the question mark %3F.
    const std::string path = MakeNotepadFile(m_dir, kNotes, "ewa kowalska/1?x");
    StartWith(path, "id-a");

    // Private note: title, text, no link.
    EXPECT_EQ(Pane()->GetTitleLabel()->GetLabel(), "Alpha");
    EXPECT_EQ(Editor()->GetValue(), "alpha text");
    EXPECT_FALSE(Pane()->GetLink()->IsShown());
    EXPECT_EQ(Status(1), "private, created 2026-01-02 03:04:05");

    // Selecting raises events; the yield lets those still queued run before the panel, editor and
    // status bar are read.
    ASSERT_TRUE(SelectNode(Tree(), "Gamma"));
    YieldForEvents(1);
    EXPECT_EQ(Pane()->GetTitleLabel()->GetLabel(), "Gamma");
    EXPECT_EQ(Editor()->GetValue(), "gamma text");
    EXPECT_EQ(Status(1), "public, created 2026-01-02 03:04:05");
    EXPECT_TRUE(Pane()->GetLink()->IsShown());
    // Login and id are encoded: a blank, a slash or a query cannot change the page.
    EXPECT_EQ(Pane()->GetLink()->GetURL(), wxString(kSiteAddress) + "/id/ewa%20kowalska%2F1%3Fx/id-g");
    // The frame keeps a current entry of its own, which must follow the tree's selection just as
    // the panel does.
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-g");
}

TEST_F(NotepadCommandsTest, TypingThenSelectingAnotherStoresTheTextWithANewUpdatedTime)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-b");
    StorageTime fixed;
    // The clock below dereferences this time, so a failed parse has to end the test here.
    ASSERT_TRUE(ParseStorageDate("2031-05-06 07:08:09", fixed));
    // The extra 700 ms show that the stored time is cut to whole seconds: 07:08:09.700 must read
    // 07:08:09, where rounding would give 07:08:10.
    SetStorageClock([&] { return *fixed + std::chrono::milliseconds(700); });

    // WriteText inserts at the insertion point, so it is moved behind "beta text" first. The
    // Polish letters check that text beyond ASCII survives the way from the editor to the file.
    Editor()->SetInsertionPointEnd();
    Editor()->WriteText(wxString::FromUTF8(" and zażółć"));
    ASSERT_EQ(Editor()->GetValue(), wxString::FromUTF8("beta text and zażółć"));
    ASSERT_TRUE(SelectNode(Tree(), "Gamma"));
    YieldForEvents(1);
    SetStorageClock(nullptr);

    // Read from the file once Gamma is on screen: the change of selection has to store the note
    // being left, under its own id and with its subject untouched.
    const Entry stored = ReadNote(path, "id-b");
    EXPECT_EQ(stored.text, "beta text and zażółć");
    EXPECT_EQ(stored.GetUpdatedText(), "2031-05-06 07:08:09");
    EXPECT_EQ(stored.subject, "Beta");
    EXPECT_EQ(Editor()->GetValue(), "gamma text");
}

TEST_F(NotepadCommandsTest, SelectingWithoutTypingStoresNothing)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-b");
    // Starting from Beta, this order leaves every note at least once: Beta, Gamma, Alpha and Beta
    // again by selection, and the last Gamma by the shutdown.
    for (const char* subject : {"Gamma", "Alpha", "Beta", "Gamma"})
    {
        ASSERT_TRUE(SelectNode(Tree(), subject));
        YieldForEvents(1);
    }
    // Shutdown can store the current note too, so the times are compared after it. A needless
    // store would show as an updated time other than the one the notes were made with.
    Stop();
    for (const TestNote& note : kNotes)
        EXPECT_EQ(ReadNote(path, note.id).GetUpdatedText(), "2026-01-02 03:04:05") << note.id;
}

TEST_F(NotepadCommandsTest, LastIdIsReselectedAtStartAndTheFirstNoteWhenItIsGone)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-g");
    EXPECT_EQ(Pane()->GetSelectedId(), "id-g");
    EXPECT_EQ(Editor()->GetValue(), "gamma text");
    Stop();
    EXPECT_EQ(LastIdSetting(), "id-g");

    {
        // The note is deleted through the store while no window is running, and the block ends
        // this connection before the next window opens the same file.
        NotepadDb db;
        ASSERT_TRUE(db.Open(path));
        // Only the id is filled in; that is enough to name the note to delete.
        Entry gamma;
        gamma.id = "id-g";
        ASSERT_TRUE(db.DeleteEntry(gamma));
    }
    // The id asked for no longer has a live note, so the choice falls back to the first by
    // subject, Alpha with id-a.
    StartWith(path, "id-g");
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"Alpha", "Beta"}));
    EXPECT_EQ(Pane()->GetSelectedId(), "id-a");
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-a");
}

TEST_F(NotepadCommandsTest, EmptyNotepadShowsTheNoNotesNodeAndNoCurrentNote)
{
    const std::string path = MakeNotepadFile(m_dir, {});
    // Neither fallback can work here: the last id names no note, and there is no first note to
    // take instead.
    StartWith(path, "gone");
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"no notes"}));
    // The "no notes" node is a placeholder and stands for no note, so both the frame and the panel
    // report an empty id.
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "");
    EXPECT_EQ(Pane()->GetSelectedId(), "");
}

TEST_F(NotepadCommandsTest, CloseNotepadEmptiesTheEditorAndShowsTheTwoMenuBar)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-b");
    // Left unsaved on purpose: closing the notepad is what has to store it, which is checked in
    // the file further down.
    Editor()->AppendText(" more");

    Command(wxID_CLOSE);

    EXPECT_EQ(Editor()->GetValue(), "");
    EXPECT_EQ(MenuCount(), 2u);
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet");
    EXPECT_FALSE(m_frame->GetDb().IsOpen());
    // With no current note this field shows the count instead of a note's privacy and creation
    // time.
    EXPECT_EQ(Status(1), "Number of notes: 0");
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"no notes"}));
    EXPECT_EQ(ReadNote(path, "id-b").text, "beta text more");

    // Closing again is quiet; RecentDb still names the notepad.
    Command(wxID_CLOSE);
    QuorvelConfig config;
    EXPECT_EQ(config.GetString(STRING_RECENT_DB), wxString::FromUTF8(path));
}

TEST_F(NotepadCommandsTest, ANoteWithoutTitleIsAskedForOneOnceWhenPickedAndNeverAtASave)
{
    // Two untitled notes and a titled one to move away to. The first also lacks a privacy flag,
    // while the second is private, so that naming it can be seen to keep the flag.
    const std::string path = MakeNotepadFile(
        m_dir,
        {{"id-x", "", "", "untitled"}, {"id-y", "", "1", "also untitled"}, {"id-b", "Beta", "0", "b"}});
    // The two untitled notes cannot be told apart by subject, so rows are found by id. The row is
    // looked up afresh at each call because naming a note moves it; -1 means that no row has the
    // id.
    const auto nodeOf = [this](const wxString& id) {
        for (int node = 0; node < Tree()->GetNodeCount(); ++node)
            if (Tree()->GetNodeId(node) == id)
                return node;
        return -1;
    };
    // Nothing at start: the safety net fails the test on any dialog.
    StartWith(path, "id-x");
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "id-x");
    EXPECT_EQ(StatusText(1), "public, created 2026-01-02 03:04:05") << "no flag counts as public";

    // Typed, then saved by a change of note: no dialog.
    Editor()->AppendText("!");
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    YieldForEvents();
    EXPECT_EQ(ReadNote(path, "id-x").text, "untitled!");
    // The note was made with an empty flag; storing the typed text also writes the flag out as
    // "0", matching the status shown before.
    EXPECT_EQ(ReadNote(path, "id-x").category, "0");

    // Picked by the user: the title is asked for, once. Escape leaves the note as it was.
    {
        // These answers hold only within this block. A dialog at the later click on the same note
        // would find nobody to answer it and fail the test.
        DriveDialogs person;
        person.On<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Note");
            PressKeysIn(dialog, {{WXK_ESCAPE, wxMOD_NONE}});
        });
        ASSERT_TRUE(ClickNode(Tree(), nodeOf("id-x")));
        YieldForEvents();
    }
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-x");
    EXPECT_EQ(ReadNote(path, "id-x").subject, "");
    EXPECT_EQ(ReadNote(path, "id-x").GetUpdatedText(), StoredNote("id-x").GetUpdatedText());
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    // The same click as before, on the same note that still has no title: having been asked once
    // is what keeps the dialog away.
    ASSERT_TRUE(ClickNode(Tree(), nodeOf("id-x")));
    YieldForEvents();
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-x") << "not asked a second time";

    // Another untitled note is asked about too; a title given is stored.
    {
        DriveDialogs person;
        person.On<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* dialog) {
            PressKeysIn(dialog, {});
            dialog->GetTitleField()->SetFocus();
            TypeText("named");
            ClickWindow(dialog->FindWindow(wxID_OK));
        });
        // Once named the note moves in the list: clicked until it is current.
        ASSERT_TRUE(ClickNodeUntil(Tree(), nodeOf("id-y"),
                                   [this] { return m_frame->GetCurrentEntry().id == "id-y"; }));
        YieldForEvents();
    }
    // Only the title may differ from what the note was made with; the flag and the text pass
    // through the dialog unchanged.
    const Entry named = ReadNote(path, "id-y");
    EXPECT_EQ(named.subject, "named");
    EXPECT_EQ(named.category, "1") << "the flag as shown in the dialog";
    EXPECT_EQ(named.text, "also untitled");
    EXPECT_EQ(Pane()->GetSelectedId(), "id-y");
}

TEST_F(NotepadCommandsTest, EveryLiveNoteIsListedAndCounted)
{
    // Ids count up while titles count down, so id order is the reverse of subject order: n000 is
    // "Note 149" and n149 is "Note 000". Odd numbers are private, even ones public.
    std::vector<TestNote> notes;
    for (int i = 0; i < 150; ++i)
        notes.push_back({wxString::Format("n%03d", i).ToStdString(),
                         wxString::Format("Note %03d", 149 - i).ToStdString(), i % 2 ? "1" : "0", "t"});
    // This title sorts before every "Note ...", so if the deleted note were still listed it would
    // turn up as the first label as well as make the count 151.
    notes.push_back({"dead", "Deleted one", "0", ""});
    const std::string path = MakeNotepadFile(m_dir, notes);
    {
        NotepadDb db;
        ASSERT_TRUE(db.Open(path));
        Entry dead;
        dead.id = "dead";
        ASSERT_TRUE(db.DeleteEntry(dead));
    }
    StartWith(path, "n000");
    const std::vector<wxString> labels = TreeLabels(Tree());
    ASSERT_EQ(labels.size(), 150u);
    EXPECT_EQ(labels.front(), "Note 000");
    EXPECT_EQ(labels.back(), "Note 149");
    // Plain string order equals number order here because the numbers are padded to three digits.
    EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
    // n000 is the last by subject, far beyond any first page.
    EXPECT_EQ(Pane()->GetSelectedId(), "n000");

    EXPECT_EQ(Editor()->GetValue(), "t");

    // Deleting the current note lists the rest, the one before it current
    // (it was the last).
    wxTEST_DIALOG(Command(ID_DELETE_NOTE), wxExpectModal<wxMessageDialog>(wxYES).Describe("Delete the note"));
    EXPECT_EQ(TreeLabels(Tree()).size(), 149u);
    // With "Note 149" gone the last row is "Note 148", which is n001; its odd number makes it the
    // private note that the status bar reports.
    EXPECT_EQ(Pane()->GetSelectedId(), "n001");
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "n001");
    EXPECT_EQ(Status(1), "private, created 2026-01-02 03:04:05");

    // Listing and counting changed no other note, then or at the end.
    Stop();
    for (const TestNote& note : notes)
    {
        // One note was deleted through the store and one through the window. Both rows can still
        // be read: deletion sets a flag and empties the text rather than removing the row.
        const bool deleted = note.id == "dead" || note.id == "n000";
        const Entry stored = ReadNote(path, note.id);
        EXPECT_EQ(stored.deleted, deleted) << note.id;
        EXPECT_EQ(stored.text, deleted ? "" : note.text) << note.id;
    }
}

TEST_F(NotepadCommandsTest, ShutdownStoresTheTypedTextAndTheCurrentId)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    YieldForEvents(1);
    Editor()->AppendText(" last words");
    // No other note is selected after the typing, so shutdown has to store both the text and the
    // id. The session began at id-a, so id-b also shows that the setting follows the selection.
    Stop();
    EXPECT_EQ(ReadNote(path, "id-b").text, "beta text last words");
    EXPECT_EQ(LastIdSetting(), "id-b");
}

TEST_F(NotepadCommandsTest, CancelledOpenStillSavesTheCurrentNote)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-g");
    Editor()->AppendText("+");
    // Neither a change of note nor a closing comes before the check, so the test looks to the open
    // command to store the "+", even though its dialog is cancelled.
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(path), wxID_CANCEL));
    EXPECT_EQ(ReadNote(path, "id-g").text, "gamma text+");
    EXPECT_TRUE(m_frame->GetDb().IsOpen());
}

TEST_F(NotepadCommandsTest, OpeningAFileThatIsNoNotepadReportsIt)
{
    const std::string bad = m_dir.File("bad.dry");
    // A notepad is an SQLite database, which starts with a fixed header. This file exists and has
    // content but no such header, so the failure lies in what it holds and not in its path.
    ASSERT_TRUE(WriteFileBytes(bad, std::string(4096, 'x')));
    Start();
    // The dialogs are expected in this order: the file is chosen first, then the box reports that
    // it could not be opened.
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(bad)),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("Notepad not opened box"));
    EXPECT_FALSE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"no notes"}));
}

TEST_F(NotepadCommandsTest, EditingCommandsReachTheEditor)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-b");

    Editor()->SetInsertionPointEnd();
    Command(ID_INSERT_LINE);
    EXPECT_EQ(Editor()->GetValue(), wxString("beta text") + QuorvelTextCtrl::kHorizontalLine);

    Command(ID_SELECT_ALL);
    // Starting at -1 keeps the check for 0 from passing on values that were never filled in.
    long from = -1, to = -1;
    Editor()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, Editor()->GetLastPosition());

    // Cut acts on the selection just made, and the paste that follows relies on the clipboard
    // holding the cut text, so these commands must stay in this order.
    Command(wxID_CUT);
    EXPECT_EQ(Editor()->GetValue(), "");
    Command(wxID_PASTE);
    EXPECT_EQ(Editor()->GetValue(), wxString("beta text") + QuorvelTextCtrl::kHorizontalLine);

    // The command works as a switch: the first call opens the find dialog, the second closes it.
    Command(ID_REPLACE);
    EXPECT_NE(Editor()->GetFindDialog(), nullptr);
    Command(ID_REPLACE);
    EXPECT_EQ(Editor()->GetFindDialog(), nullptr);
}

TEST_F(NotepadCommandsTest, EditingCommandsWithoutNotepadSayNoNotepadIsOpen)
{
    Start();
    // The box exists only while the command runs, so its text is copied out here and compared
    // afterwards.
    wxString message;
    wxTEST_DIALOG(Command(ID_INSERT_DATE), ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                      message = MessageOf(box);
                      return wxID_OK;
                  }));
    EXPECT_EQ(message, "There is no opened notepad.");
    // The refused command must also leave the editor as it was, without a date in it.
    EXPECT_EQ(Editor()->GetValue(), "");
}
