// The recent notepads in the Notepad menu, and the menu's shortcuts.
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/UiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stockitem.h>

namespace {
// Seeds the recent list in the settings, starts the frame on a notepad and checks the numbered
// labels that the Notepad menu then shows. Commands are sent by menu position, so each step
// depends on the order the step before it left behind. RecentLabels() turns the menu into a list
// that can be compared whole. A second test walks the menus to find stock ids that carry a
// shortcut their label does not show.
class RecentNotepadsMenuTest : public AppTest
{
protected:
    // An id with no item in the menu bar is skipped, so the result is as long as the list shown
    // and may be empty. Mnemonics and shortcuts are stripped from the labels, which leaves the
    // number and the path.
    std::vector<wxString> RecentLabels()
    {
        std::vector<wxString> labels;
        for (int id = ID_RECENT_NOTEPAD_FIRST; id <= ID_RECENT_NOTEPAD_LAST; ++id)
            if (wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id))
                labels.push_back(item->GetItemLabelText());
        return labels;
    }

    TempDir m_one;
    TempDir m_two;
};
} // namespace

TEST_F(RecentNotepadsMenuTest, OpenedNotepadsAreListedAndOpenedFromTheMenuMissingOnesDropped)
{
    const std::string first = MakeNotepadFile(m_one, {{"id-1", "One", "1", "one"}});
    const std::string second = MakeNotepadFile(m_two, {{"id-2", "Two", "1", "two"}});
    Seed([&](QuorvelConfig& config) {
        config.ChangeKeys([&](wxConfigBase& file) {
            file.Write("/RecentNotepads/File1", wxString::FromUTF8(second));
            file.Write("/RecentNotepads/File2", "/nowhere/gone.dry");
        });
    });
    StartWith(first, "id-1");
    // The notepad just opened goes to the front, the seeded one moves to place 2 and the path that
    // does not exist is gone.
    EXPECT_EQ(RecentLabels(),
              (std::vector<wxString>{"1 " + wxString::FromUTF8(first), "2 " + wxString::FromUTF8(second)}));

    Command(ID_RECENT_NOTEPAD_FIRST + 1);
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet - " + wxString::FromUTF8(second));
    EXPECT_EQ(Pane()->GetText(), "two");
    EXPECT_EQ(RecentLabels().front(), "1 " + wxString::FromUTF8(second));

    // A listed notepad deleted meanwhile is said to be gone and dropped.
    ASSERT_TRUE(wxRemoveFile(wxString::FromUTF8(first)));
    // Opening the second notepad swapped the two, so the same id, FIRST + 1, now stands for the
    // first file, the one just deleted.
    wxTEST_DIALOG(Command(ID_RECENT_NOTEPAD_FIRST + 1), wxExpectModal<wxMessageDialog>(wxOK));
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"1 " + wxString::FromUTF8(second)}));
    EXPECT_EQ(Pane()->GetText(), "two");
}

TEST_F(RecentNotepadsMenuTest, NoMenuItemCarriesAStockShortcutItDoesNotShow)
{
    Start();
    wxMenuBar* bar = m_frame->GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
        {
            // The toolkit adds its own shortcut to a stock id whose label gives none.
            if (item->IsSeparator() || item->IsSubMenu() || !wxIsStockID(item->GetId()))
                continue;
            // An item passes when its own label gives a shortcut or when its stock id has none.
            // Close and Exit are let through as they are. Items inside submenus are not visited.
            EXPECT_TRUE(item->GetAccel() || !wxGetStockAccelerator(item->GetId()).IsOk()
                        || item->GetId() == wxID_CLOSE || item->GetId() == wxID_EXIT)
                << item->GetItemLabelText();
        }
    EXPECT_NE(bar->FindItem(ID_NEW_NOTEPAD), nullptr);
    EXPECT_EQ(bar->FindItem(wxID_NEW), nullptr) << "New Notepad must not bring Ctrl+N";
}
