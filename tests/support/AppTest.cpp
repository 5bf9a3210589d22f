/*
 * Runs the application inside the test process and gives tests short ways to reach its window.
 * Settings go in through Seed before Start, which runs the start-up and keeps the main window in
 * m_frame; the StartWith overloads add a notepad to those settings first. The helpers that send
 * commands or read the panel, database and menus go through m_frame, so they work only between
 * Start and Stop. TearDown stops an application that a test left running.
 */
#include "tests/support/AppTest.h"

#include "app/QuorvelApp.h"
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TreeDriver.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

void AppTest::SetUp()
{
    // Written before the test body runs, so a test's own Seed call can override these values
    // before Start.
    Seed([](QuorvelConfig& config) {
        config.SetBool(BOOL_SPLASH, false);
        config.SetBool(BOOL_FIRST_RUN, false);
        // Nothing listens there: a test never reaches a real service by accident.
        config.SetString(STRING_SERVICE_URL, "http://127.0.0.1:9");
    });
}

void AppTest::TearDown()
{
    // Stop clears m_frame, so a test that already stopped the application does not run its
    // shutdown twice.
    if (m_frame)
        Stop();
    SetStorageClock({});
}

void AppTest::Seed(const std::function<void(QuorvelConfig&)>& change)
{
    // The settings object is destroyed on return, so none is held here while the application runs.
    QuorvelConfig config;
    change(config);
}

QuorvelFrame* AppTest::Start()
{
    auto& app = wxGetApp();
    // ASSERT_TRUE cannot be used here, as it needs a function returning void. A failed start-up is
    // recorded and the code goes on.
    EXPECT_TRUE(app.CallOnInit());
    m_frame = app.GetFrame();
    YieldForEvents();
    return m_frame;
}

void AppTest::Stop()
{
    if (m_frame)
    {
        // The forced close cannot be vetoed by the window. Top-level windows are destroyed later,
        // from the event loop, so events have to run before OnExit.
        m_frame->Close(true);
        YieldForEvents();
        m_frame = nullptr;
    }
    wxGetApp().OnExit();
}

void AppTest::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_frame);
    // Handled before this call returns: a modal dialog opened by the command runs inside it, which
    // is why AddNote wraps the call in a dialog expectation.
    m_frame->ProcessWindowEvent(event);
    YieldForEvents(1);
}

QuorvelFrame* AppTest::StartWith(const std::string& path, const wxString& lastId)
{
    Seed([&](QuorvelConfig& config) {
        config.SetBool(BOOL_LOAD_RECENT_DB, true);
        config.SetString(STRING_RECENT_DB, wxString::FromUTF8(path));
        config.SetString(STRING_LAST_ID, lastId);
    });
    return Start();
}

QuorvelFrame* AppTest::StartWith(const std::vector<TestNote>& notes, const wxString& lastId)
{
    NotepadBuilder notepad;
    notepad.Notes(notes);
    m_path = m_dir.File("notes.dry");
    EXPECT_TRUE(notepad.Write(m_path)) << notepad.Error();
    return StartWith(m_path, lastId);
}

QuorvelPanel* AppTest::Pane()
{
    return m_frame->GetPanel();
}

QuorvelTreeCtrl* AppTest::Tree()
{
    return Pane()->GetTree();
}

QuorvelTextCtrl* AppTest::Editor()
{
    return Pane()->GetEditor();
}

void AppTest::FocusEditor(long pos)
{
    // A control gets key presses only while its window is the active one, so the window is raised
    // first.
    m_frame->Raise();
    Editor()->SetFocus();
    if (pos < 0)
        Editor()->SetInsertionPointEnd();
    else
        Editor()->SetInsertionPoint(pos);
    YieldForEvents();
}

wxString AppTest::StatusText(int field)
{
    return m_frame->GetStatusBar()->GetStatusText(field);
}

Entry AppTest::StoredNote(const std::string& id)
{
    Entry entry;
    entry.id = id;
    // A failed read is recorded with the id, and the caller still gets an entry.
    EXPECT_TRUE(m_frame->GetDb().GetEntry(entry)) << id;
    return entry;
}

int AppTest::RowCount()
{
    std::vector<Entry> rows;
    return m_frame->GetDb().GetEntries(Entry(), NotepadDb::CRITERIA_ALL, rows, NotepadDb::NO_LIMIT);
}

void AppTest::AddNote(const wxString& title, bool isPrivate, int answer)
{
    // The lambda captures by reference, which holds because it runs while Command is still waiting
    // for the dialog. It also checks that a new note starts untitled and private.
    wxTEST_DIALOG(Command(ID_ADD_NOTE),
                  ExpectDialog<QuorvelEntryPropsDialog>([&](QuorvelEntryPropsDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "New note");
                      EXPECT_EQ(dialog->GetTitleField()->GetValue(), "");
                      EXPECT_TRUE(dialog->GetPrivateBox()->GetValue());
                      dialog->GetTitleField()->SetValue(title);
                      dialog->GetPrivateBox()->SetValue(isPrivate);
                      return answer;
                  }));
}

std::vector<wxString> AppTest::MenuTitles()
{
    std::vector<wxString> titles;
    wxMenuBar* bar = m_frame->GetMenuBar();
    // A window without a menu bar gives an empty list. The label text comes without mnemonics, so
    // "&File" reads "File".
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabelText(i));
    return titles;
}

std::vector<wxString> AppTest::TreeLabels()
{
    return ::TreeLabels(Tree());
}

std::vector<wxString> AppTest::TreeLabels(const QuorvelTreeCtrl* tree)
{
    // Without the leading "::" the call would find this same member and recurse forever.
    return ::TreeLabels(tree);
}
