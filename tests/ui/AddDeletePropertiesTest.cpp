/*
 * Drives the note commands of the main window through their real dialogs and checks the outcome in
 * the stored rows as well as on screen. A test usually opens a notepad with given notes, arranges
 * how the coming dialog will be answered, sends the command, then compares the database with the
 * tree, the text pane and the status bar. Tests that check dates fix the storage clock before the
 * command, since the command takes its time from it. Deleted notes keep their row, so row counts
 * and tree labels are checked separately.
 */
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"

#include "dialogs/QuorvelEntryPropsDialog.h"
#include "store/NoteIdGenerator.h"
#include "store/StorageDate.h"
#include "tests/support/TreeDriver.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <set>

namespace {
// The suite keeps its name; its fixture is the shared one.
using NoteCommandsTest = AppTest;

// The fields are id, title, category and text, where category "0" is a public note and "1" a
// private one. The titles are already in list order.
const std::vector<TestNote> kTwoNotes = {
    {"aaaaaaa", "Alpha", "0", "first text"},
    {"bbbbbbb", "Beta", "1", "second text"},
};

// Turns a stored date text into a time for the fixed clock. The text must be a valid storage date,
// as the result is dereferenced.
std::chrono::system_clock::time_point At(const char* text)
{
    StorageTime t;
    EXPECT_TRUE(ParseStorageDate(text, t));
    return *t;
}
} // namespace

TEST_F(NoteCommandsTest, AddWithTitleStoresAnEmptyPrivateNoteAndSelectsIt)
{
    StartWith(kTwoNotes);
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "aaaaaaa");
    // Typed but not saved, so the check further down shows that adding a note first saves the one
    // being left.
    Editor()->SetValue("typed before adding");
    SetStorageClock([] { return At("2025-06-07 08:09:10"); });

    AddNote(wxString::FromUTF8("Gamma ż"));

    const std::string id = m_frame->GetCurrentEntry().id;
    ASSERT_EQ(id.size(), 7u);
    for (char c : id)
        EXPECT_NE(std::strchr(NoteIdGenerator::kAlphabet, c), nullptr) << id;
    EXPECT_EQ(RowCount(), 3);

    const Entry added = StoredNote(id);
    EXPECT_EQ(added.subject, "Gamma ż");
    EXPECT_EQ(added.category, "1");
    EXPECT_EQ(added.text, "");
    EXPECT_FALSE(added.deleted);
    // Both dates come from the fixed clock: a new note counts as updated at the moment it was
    // created.
    EXPECT_EQ(added.GetDateText(), "2025-06-07 08:09:10");
    EXPECT_EQ(added.GetUpdatedText(), "2025-06-07 08:09:10");

    // The note that was current kept its typed text.
    EXPECT_EQ(StoredNote("aaaaaaa").text, "typed before adding");
    EXPECT_EQ(StoredNote("aaaaaaa").subject, "Alpha");

    EXPECT_EQ(Pane()->GetSelectedId(), wxString(id));
    EXPECT_EQ(TreeLabels(), (std::vector<wxString>{"Alpha", "Beta", wxString::FromUTF8("Gamma ż")}));
    EXPECT_EQ(Pane()->GetText(), "");
    EXPECT_EQ(StatusText(1), "private, created 2025-06-07 08:09:10");
}

TEST_F(NoteCommandsTest, AddThatIsNotConfirmedStoresNothingAndKeepsTheCurrentNote)
{
    struct Case
    {
        const char* name;
        const char* title;
        int answer;
    };
    // A title alone is not enough and neither is OK alone; the note is added only when both are
    // present.
    const Case cases[] = {
        {"Ok with empty title", "", wxID_OK},
        {"closed with a title", "Delta", wxID_CANCEL},
    };
    // Opened once for both cases, so anything the first case stored by mistake would also fail the
    // second.
    StartWith(kTwoNotes);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The current note is public: the dialog's private box would change it.
        AddNote(c.title, true, c.answer);
        EXPECT_EQ(RowCount(), 2);
        const Entry& current = m_frame->GetCurrentEntry();
        EXPECT_EQ(current.id, "aaaaaaa");
        EXPECT_EQ(current.subject, "Alpha");
        EXPECT_EQ(current.category, "0");
        EXPECT_EQ(StoredNote("aaaaaaa").subject, "Alpha");
        EXPECT_EQ(StoredNote("aaaaaaa").category, "0");
        EXPECT_EQ(Pane()->GetSelectedId(), "aaaaaaa");
    }
}

TEST_F(NoteCommandsTest, ManyNotesAddedInOneSecondAreAllKept)
{
    StartWith(kTwoNotes);
    // With the clock standing still, the time cannot be what keeps the new ids apart.
    SetStorageClock([] { return At("2025-06-07 08:09:10"); });
    std::set<std::string> ids;
    const int kAdds = 25;
    for (int i = 0; i < kAdds; ++i)
    {
        AddNote(wxString::Format("Note %02d", i), i % 2 == 0);
        // The set drops repeats, so a single id used twice would leave it below 25.
        ids.insert(m_frame->GetCurrentEntry().id);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kAdds));
    // The 25 added notes plus the two the notepad started with; an overwritten row would make it
    // 26 or fewer.
    EXPECT_EQ(RowCount(), kAdds + 2);
    int i = 0;
    for (const wxString& label : TreeLabels())
        if (label.StartsWith("Note "))
            ++i;
    EXPECT_EQ(i, kAdds);
}

TEST_F(NoteCommandsTest, DeleteAsksByTitleAndEnterKeepsTheNote)
{
    StartWith(kTwoNotes);
    // The answer has to be in place before the command is sent, because the box is modal and is
    // answered while Command() is still running.
    DriveDialogs person;
    person.On<wxMessageDialog>([](wxMessageDialog* box) {
        EXPECT_EQ(box->GetTitle(), "Delete note");
        EXPECT_EQ(box->GetMessage(), "Delete the note \"Alpha\"?");
        // Enter answers with the default button: No.
        PressKeysIn(box, {{WXK_RETURN, wxMOD_NONE}});
    });
    Command(ID_DELETE_NOTE);
    EXPECT_FALSE(StoredNote("aaaaaaa").deleted);
    EXPECT_EQ(StoredNote("aaaaaaa").text, "first text");
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "aaaaaaa");
    EXPECT_EQ(TreeLabels(), (std::vector<wxString>{"Alpha", "Beta"}));
}

TEST_F(NoteCommandsTest, DeleteAnsweredYesMarksTheRowAndMakesTheNextNoteCurrent)
{
    StartWith({{"aaaaaaa", "Alpha", "0", "first text"},
               {"bbbbbbb", "Beta", "1", "second text"},
               {"ccccccc", "Gamma", "0", "third text"}},
              "bbbbbbb");
    DriveDialogs person;
    // Yes by its key, as a person reaches the other button.
    person.On<wxMessageDialog>([](wxMessageDialog* box) { PressKeysIn(box, {{'Y', wxMOD_ALT}}); });
    Command(ID_DELETE_NOTE);
    const Entry row = StoredNote("bbbbbbb");
    // The row stays, marked as deleted and with its text emptied, so the count remains three while
    // the tree shows two.
    EXPECT_EQ(row.id, "bbbbbbb");
    EXPECT_TRUE(row.deleted);
    EXPECT_EQ(row.GetDeletedText(), "1");
    EXPECT_EQ(row.text, "");
    EXPECT_EQ(RowCount(), 3);

    // The next note takes its place; at the end of the list, the previous.
    EXPECT_EQ(TreeLabels(), (std::vector<wxString>{"Alpha", "Gamma"}));
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "ccccccc");
    EXPECT_EQ(Pane()->GetSelectedId(), "ccccccc");
    EXPECT_EQ(Pane()->GetText(), "third text");
    EXPECT_EQ(StatusText(1), "public, created 2026-01-02 03:04:05");

    // Gamma is now the last in the list and has no next note, so the selection falls back to
    // Alpha.
    wxTEST_DIALOG(Command(ID_DELETE_NOTE), wxExpectModal<wxMessageDialog>(wxYES).Describe("Delete Gamma"));
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "aaaaaaa");
    EXPECT_EQ(Pane()->GetSelectedId(), "aaaaaaa");
    EXPECT_EQ(Pane()->GetText(), "first text");
}

TEST_F(NoteCommandsTest, DeletingTheOnlyNoteLeavesNoCurrentNote)
{
    // Without a title there is nothing to quote, so the question uses its general wording.
    StartWith({{"aaaaaaa", "", "0", "untitled"}});
    wxTEST_DIALOG(Command(ID_DELETE_NOTE), ExpectMessage("Delete this note?", "Delete note", wxID_YES));
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "");
    EXPECT_EQ(StatusText(1), "Number of notes: 0");
    EXPECT_EQ(Pane()->GetText(), "");

    // These commands need a current note. Adding is left out because it works in an empty notepad.
    for (int id : {ID_DELETE_NOTE, ID_NOTE_PROPERTIES, ID_IMPORT, ID_EXPORT})
    {
        SCOPED_TRACE(id);
        wxTEST_DIALOG(Command(id), ExpectMessage("There are no notes loaded.", "Error", wxID_OK, true));
    }
}

TEST_F(NoteCommandsTest, NoteCommandsWithoutNotepadShowTheNotOpenBox)
{
    // Nothing is opened here, so even adding is refused, with a different message from the one for
    // an empty notepad.
    Start();
    for (int id : {ID_ADD_NOTE, ID_DELETE_NOTE, ID_NOTE_PROPERTIES, ID_SEARCH, ID_IMPORT, ID_EXPORT})
    {
        SCOPED_TRACE(id);
        wxTEST_DIALOG(Command(id), ExpectMessage("There is no opened notepad.", "Error", wxID_OK, false));
    }
}

TEST_F(NoteCommandsTest, PropertiesStoreTheNewTitleAndFlagEvenWithoutTextChange)
{
    StartWith(kTwoNotes);
    SetStorageClock([] { return At("2025-06-07 08:09:10"); });
    wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES),
                  ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* d) {
                      EXPECT_EQ(d->GetTitle(), "Note");
                      EXPECT_EQ(d->GetTitleField()->GetValue(), "Alpha");
                      EXPECT_FALSE(d->GetPrivateBox()->GetValue());
                      d->GetTitleField()->SetValue("Zeta");
                      d->GetPrivateBox()->SetValue(true);
                      return wxID_OK;
                  }));
    const Entry row = StoredNote("aaaaaaa");
    EXPECT_EQ(row.subject, "Zeta");
    EXPECT_EQ(row.category, "1");
    EXPECT_EQ(row.text, "first text");
    // The update time is the fixed clock's while the creation date keeps its old value, so the two
    // cannot be confused.
    EXPECT_EQ(row.GetUpdatedText(), "2025-06-07 08:09:10");
    EXPECT_EQ(row.GetDateText(), "2026-01-02 03:04:05");
    // The new title takes its place in the subject order, still selected.
    EXPECT_EQ(TreeLabels(), (std::vector<wxString>{"Beta", "Zeta"}));
    EXPECT_EQ(Pane()->GetSelectedId(), "aaaaaaa");
}

TEST_F(NoteCommandsTest, PropertiesClosedWithoutOkStillSaveTheNote)
{
    StartWith(kTwoNotes);
    SetStorageClock([] { return At("2025-06-07 08:09:10"); });
    // Only the dialog's changes are dropped on cancel; the note is still written, which shows in
    // its new update time.
    wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES), ExpectDialog<QuorvelEntryPropsDialog>(
                                                   [](QuorvelEntryPropsDialog*) { return wxID_CANCEL; }));
    const Entry row = StoredNote("aaaaaaa");
    EXPECT_EQ(row.subject, "Alpha");
    EXPECT_EQ(row.GetUpdatedText(), "2025-06-07 08:09:10");
}

TEST_F(NoteCommandsTest, ARenamedNoteMovesInTheListWhileTheViewStaysWhereItWas)
{
    std::vector<TestNote> notes;
    // Two-digit numbers make the title order equal the numeric order, so row 33 is the note
    // "id33".
    for (int i = 0; i < 80; ++i)
        notes.push_back({wxString::Format("id%02d", i).utf8_string(),
                         wxString::Format("Note %02d", i).utf8_string(), "0", "text"});
    StartWith(notes);
    QuorvelTreeCtrl* tree = Pane()->GetTree();
    // Scrolling first brings row 33 into view, and the pending events are handled before the click
    // relies on the new position.
    tree->ScrollToRow(30);
    YieldForEvents();
    ASSERT_TRUE(ClickNode(tree, 33));
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "id33");
    const size_t top = tree->GetVisibleRowsBegin();

    const auto rename = [&](const char* title) {
        wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES),
                      ExpectDialog<QuorvelEntryPropsDialog>([title](QuorvelEntryPropsDialog* d) {
                          d->GetTitleField()->SetValue(title);
                          return wxID_OK;
                      }));
    };
    // A step within sight: the rows stay put on screen.
    rename("Note 35a");
    EXPECT_EQ(tree->GetVisibleRowsBegin(), top);
    EXPECT_EQ(tree->GetSelectedId(), "id33");
    EXPECT_EQ(tree->GetNodeLabel(35), "Note 35a");
    EXPECT_EQ(tree->GetSelectedNode(), 35);
    EXPECT_EQ(m_frame->GetCurrentEntry().subject, "Note 35a");

    // Far away: the list goes to the note, which stays current and selected.
    rename("Aardvark");
    EXPECT_EQ(tree->GetNodeLabel(0), "Aardvark");
    EXPECT_EQ(tree->GetSelectedNode(), 0);
    EXPECT_TRUE(tree->IsRowVisible(0));
    EXPECT_EQ(Pane()->GetTitleLabel()->GetLabel(), "Aardvark");
    EXPECT_EQ(Pane()->GetText(), "text");
    EXPECT_EQ(StatusText(1), "public, created 2026-01-02 03:04:05");

    // What a whole listing would show.
    std::vector<wxString> expected = TreeLabels();
    m_frame->ListEntries(wxString::FromUTF8(m_frame->GetCurrentEntry().id));
    EXPECT_EQ(TreeLabels(), expected);
}

TEST_F(NoteCommandsTest, DeletingTheLastNoteShowsTheNoNotesNodeAndAddingOneReplacesIt)
{
    StartWith({{"aaaaaaa", "Alpha", "0", "first text"}});
    wxTEST_DIALOG(Command(ID_DELETE_NOTE), wxExpectModal<wxMessageDialog>(wxYES).Describe("Delete the note"));
    // The placeholder is a label in the tree but not a note: it cannot count as selected, and the
    // editor is locked because there is nothing to store text in.
    EXPECT_EQ(TreeLabels(), (std::vector<wxString>{"no notes"}));
    EXPECT_EQ(Pane()->GetTree()->GetSelectedNode(), wxNOT_FOUND);
    EXPECT_EQ(StatusText(1), "Number of notes: 0");
    EXPECT_FALSE(Editor()->IsEditable());

    AddNote("Beta");
    // The placeholder has to go when the first real note arrives, and the editor must accept input
    // again.
    EXPECT_EQ(TreeLabels(), (std::vector<wxString>{"Beta"}));
    EXPECT_EQ(Pane()->GetSelectedId(), wxString(m_frame->GetCurrentEntry().id));
    EXPECT_TRUE(Editor()->IsEditable());
}
