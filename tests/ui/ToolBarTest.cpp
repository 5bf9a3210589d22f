/*
 * Checks the tool bar against the real frame: its four buttons go on and off together as a notepad
 * is opened and closed, each click sends that button's own command, and the add button leads to a
 * stored note. Every test starts from a notepad holding one note. The state and click checks walk
 * the same id list.
 */
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"

#include "dialogs/QuorvelEntryPropsDialog.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelToolBar.h"

#include <wx/textctrl.h>

namespace {
// The suite keeps its name; its fixture is the shared one.
using NoteCommandsTest = AppTest;

const std::vector<TestNote> kOneNote = {{"aaaaaaa", "Alpha", "0", "text"}};
// A button added here also changes the literal 4 in the state checks and the 5 in the tool count.
const int kToolIds[] = {wxID_SAVE, ID_ADD_NOTE, ID_NOTE_PROPERTIES, ID_DELETE_NOTE};

std::vector<bool> ToolStates(QuorvelFrame* frame)
{
    std::vector<bool> states;
    for (int id : kToolIds)
        states.push_back(frame->GetQuorvelToolBar()->GetToolEnabled(id));
    return states;
}

// Sits in front of the frame and records the commands reaching it.
class CommandProbe : public wxEvtHandler
{
public:
    CommandProbe()
    {
        // The event is not skipped, so it ends here: the frame never runs the command and no
        // dialog opens during the clicks.
        Bind(wxEVT_MENU, [this](wxCommandEvent& e) { ids.push_back(e.GetId()); });
    }
    std::vector<int> ids;
};
} // namespace

TEST_F(NoteCommandsTest, ToolBarFollowsTheNotepadState)
{
    StartWith(kOneNote);
    EXPECT_EQ(ToolStates(m_frame), std::vector<bool>(4, true));

    Command(wxID_CLOSE);
    EXPECT_EQ(ToolStates(m_frame), std::vector<bool>(4, false));

    wxTEST_DIALOG(Command(wxID_OPEN), ExpectDialog<wxFileDialog>([&](wxFileDialog* d) {
                      return AnswerFileDialog(d, wxString::FromUTF8(m_path));
                  }));
    EXPECT_EQ(ToolStates(m_frame), std::vector<bool>(4, true));
}

TEST_F(NoteCommandsTest, EachToolBarButtonSendsItsCommand)
{
    StartWith(kOneNote);
    QuorvelToolBar* bar = m_frame->GetQuorvelToolBar();
    ASSERT_EQ(bar->GetToolsCount(), 5u); // four buttons and a separator
    CommandProbe probe;
    m_frame->PushEventHandler(&probe);
    for (int id : kToolIds)
        EXPECT_TRUE(ClickTool(bar, id)) << "no tool " << id;
    // The probe lives on the stack, so it must leave the handler chain before the test returns;
    // the loop uses EXPECT, not ASSERT, so a failed click still gets here.
    m_frame->PopEventHandler();
    EXPECT_EQ(probe.ids, std::vector<int>(std::begin(kToolIds), std::end(kToolIds)));
}

TEST_F(NoteCommandsTest, AddButtonRunsTheAddNoteCommand)
{
    StartWith(kOneNote);
    wxTEST_DIALOG(EXPECT_TRUE(ClickTool(m_frame->GetQuorvelToolBar(), ID_ADD_NOTE)),
                  ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* d) {
                      EXPECT_EQ(d->GetTitle(), "New note");
                      d->GetTitleField()->SetValue("From the tool bar");
                      return wxID_OK;
                  }));
    // The seeded note plus the new one, which has become current.
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(StoredNote(m_frame->GetCurrentEntry().id).subject, "From the tool bar");
}
