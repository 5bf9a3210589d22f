// Small habits of a desktop program: the header as written, focus after
// Add note, where file dialogs start and what Export proposes.
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/UiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

namespace {
class DesktopHabitsTest : public AppTest
{};
} // namespace

TEST_F(DesktopHabitsTest, TheHeaderShowsAnAmpersandAsWrittenAndNoLinkWithoutANote)
{
    const std::string path = MakeNotepadFile(m_dir, {{"id-a", "Tom & Jerry", "0", "text"}});
    StartWith(path, "id-a");
    // GetLabelText() drops mnemonic markers: a label set as "Tom & Jerry" would come back without
    // its ampersand, so this holds only if the title was escaped or set as plain text.
    EXPECT_EQ(Pane()->GetTitleLabel()->GetLabelText(), "Tom & Jerry");
    EXPECT_TRUE(Pane()->GetLink()->IsShown());

    // The notepad holds a single note, so after Yes there is none left to show.
    wxTEST_DIALOG(Command(ID_DELETE_NOTE), wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_FALSE(Pane()->GetLink()->IsShown()) << "a link with no note current";
}

TEST_F(DesktopHabitsTest, AfterAddNoteTheCursorIsInTheEditor)
{
    const std::string path = MakeNotepadFile(m_dir, {{"id-a", "Alpha", "1", "text"}});
    StartWith(path, "id-a");
    m_frame->Raise();
    // The focus is put elsewhere first; otherwise the check at the end could pass because the
    // editor had it all along.
    Tree()->SetFocus();
    YieldForEvents();
    wxTEST_DIALOG(Command(ID_ADD_NOTE), ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* d) {
                      d->GetTitleField()->SetValue("New one");
                      return int(wxID_OK);
                  }));
    YieldForEvents();
    EXPECT_EQ(m_frame->GetCurrentEntry().subject, "New one");
    EXPECT_EQ(wxWindow::FindFocus(), static_cast<wxWindow*>(Editor()));
}

TEST_F(DesktopHabitsTest, ExportProposesTheTitleStartsInDocumentsAndAddsTxt)
{
    const std::string path = MakeNotepadFile(m_dir, {{"id-a", "Plan a/b", "1", "zażółć"}});
    StartWith(path, "id-a");
    const wxString target = wxString::FromUTF8(m_dir.File("chosen"));
    wxTEST_DIALOG(Command(ID_EXPORT), ExpectDialog<wxFileDialog>([&](wxFileDialog* d) {
                      // The slash of the title cannot be part of a file name, so a hyphen takes
                      // its place.
                      EXPECT_EQ(d->GetFilename(), "Plan a-b.txt");
                      EXPECT_EQ(d->GetDirectory(), wxStandardPaths::Get().GetDocumentsDir());
                      d->SetPath(target);
                      // The dialog may take up the new path only after some events, so they are
                      // run until it reports the target, for at most 200 rounds.
                      for (int i = 0; i < 200 && d->GetPath() != target; ++i)
                      {
                          wxYield();
                          wxMilliSleep(2);
                      }
                      return int(wxID_OK);
                  }));
    // The path was chosen without an extension, so .txt is added; the text is written as UTF-8
    // with nothing before it.
    EXPECT_EQ(ReadFileBytes(m_dir.File("chosen.txt")), "zażółć");

    // The next file dialog starts where the last one ended.
    wxTEST_DIALOG(Command(ID_IMPORT), ExpectDialog<wxFileDialog>([&](wxFileDialog* d) {
                      // BeforeLast('/') leaves the folder without its trailing slash, to match the
                      // form GetDirectory() gives.
                      EXPECT_EQ(d->GetDirectory(), wxString::FromUTF8(m_dir.File("")).BeforeLast('/'));
                      return int(wxID_CANCEL);
                  }));
}
