/*
 * Runs the real application frame on a notepad file written just before it starts, and gives tests
 * short ways to drive and inspect it. StartWith must come first: it writes the file, points the
 * settings at it and starts the application, and the other helpers reach through the resulting
 * m_frame. Dialog helpers run a command and answer the modal dialog it opens from a callback,
 * checking the dialog's content on the way.
 */
#include "tests/support/NoteCommandsFixture.h"

#include "tests/support/TreeDriver.h"

#include "dialogs/QuorvelEntryPropsDialog.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

// The storage clock is reset after the base teardown, so whatever that runs still sees the test's
// clock, while the next test does not inherit it.
void NoteCommandsTest::TearDown()
{
    AppTest::TearDown();
    SetStorageClock({});
}

// A failed ASSERT returns from this function only, before Start(), so the test body would go on
// without a started application.
void NoteCommandsTest::StartWith(const std::vector<SeedNote>& notes)
{
    m_path = m_dir.File("notes.dry");
    {
        // The inner scope destroys this connection before Start() lets the application open the
        // same file.
        NotepadDb db;
        ASSERT_TRUE(db.Open(m_path));
        ASSERT_TRUE(db.CreateTables());
        for (const SeedNote& note : notes)
        {
            Entry e;
            e.id = note.id;
            e.subject = note.subject;
            e.text = note.text;
            e.category = note.category;
            e.deleted = false;
            ParseStorageDate("2024-03-01 09:00:00", e.date);
            e.updated = e.date;
            ASSERT_TRUE(db.SetEntry(e));
        }
    }
    // Seeded before Start() so that the settings are in place when the application comes up.
    Seed([&](QuorvelConfig& c) {
        c.SetString(STRING_RECENT_DB, wxString::FromUTF8(m_path));
        c.SetString(STRING_LAST_ID, "");
    });
    Start();
}

// An unknown id fails the test but does not stop it; the caller then gets an Entry that may hold
// no more than the id.
Entry NoteCommandsTest::Stored(const std::string& id)
{
    Entry e;
    e.id = id;
    EXPECT_TRUE(m_frame->GetDb().GetEntry(e));
    return e;
}

// The number is GetEntries' own return value; the rows it fills in are thrown away.
int NoteCommandsTest::RowCount()
{
    std::vector<Entry> rows;
    return m_frame->GetDb().GetEntries(Entry(), NotepadDb::CRITERIA_ALL, rows, NotepadDb::NO_LIMIT);
}

QuorvelPanel* NoteCommandsTest::Panel()
{
    return m_frame->GetPanel();
}

QuorvelTextCtrl* NoteCommandsTest::Editor()
{
    return Panel()->GetEditor();
}

wxString NoteCommandsTest::StatusText(int field)
{
    return m_frame->GetStatusBar()->GetStatusText(field);
}

void NoteCommandsTest::AddNote(const wxString& title, bool isPrivate, int answer)
{
    // The command blocks in a modal dialog, so the callback plays the user: it checks the defaults
    // first, then overwrites them, and its return value becomes the dialog's result. With
    // wxID_CANCEL as answer the fields are still filled in, which lets a test show that they are
    // dropped.
    wxTEST_DIALOG(Command(ID_ADD_NOTE),
                  ExpectDialog<QuorvelEntryPropsDialog>([&](QuorvelEntryPropsDialog* d) {
                      EXPECT_EQ(d->GetTitle(), "New note");
                      EXPECT_EQ(d->GetTitleField()->GetValue(), "");
                      EXPECT_TRUE(d->GetPrivateBox()->GetValue());
                      d->GetTitleField()->SetValue(title);
                      d->GetPrivateBox()->SetValue(isPrivate);
                      return answer;
                  }));
}

void NoteCommandsTest::ExpectErrorBox(const std::function<void()>& action, const wxString& caption,
                                      const wxString& text, bool errorIcon)
{
    wxTEST_DIALOG(action(), ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetTitle(), caption);
                      EXPECT_EQ(box->GetMessage(), text);
                      // The style holds several flags at once, so just the icon bit is compared;
                      // with errorIcon false the box must not have it.
                      EXPECT_EQ((box->GetMessageDialogStyle() & wxICON_ERROR) != 0, errorIcon);
                      return wxID_OK;
                  }));
}
