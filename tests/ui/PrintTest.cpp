#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"

#include "dialogs/WebAddress.h"
#include "tests/support/TreeDriver.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"

#include <wx/cmndata.h>
#include <wx/html/htmlwin.h>
#include <wx/printdlg.h>

namespace {
// The suite keeps its name; its fixture is the shared one.
using NoteCommandsTest = AppTest;

const std::vector<TestNote> kTwoNotes = {
    {"aaaaaaa", "Alpha", "0", "line one\n<b>bold</b>"},
    {"bbbbbbb", "Beta", "1", "second text"},
};

struct SeenDialog
{
    wxString className;
    wxPaperSize paper = wxPAPER_NONE;
};

// Answers whatever dialog the printing shows; the toolkit picks its class
// (on GTK wxGtkPrintDialog and wxGtkPageSetupDialog).
ExpectDialog<wxDialog> PrintDialog(SeenDialog& seen)
{
    return ExpectDialog<wxDialog>([&seen](wxDialog* d) {
        seen.className = d->GetClassInfo()->GetClassName();
        if (auto* print = dynamic_cast<wxPrintDialogBase*>(d))
            seen.paper = print->GetPrintDialogData().GetPrintData().GetPaperId();
        return wxID_CANCEL;
    });
}

ExpectDialog<wxDialog> PageSetupChoosing(wxPaperSize paper, SeenDialog& seen)
{
    return ExpectDialog<wxDialog>([paper, &seen](wxDialog* d) {
        seen.className = d->GetClassInfo()->GetClassName();
        auto* setup = dynamic_cast<wxPageSetupDialogBase*>(d);
        EXPECT_NE(setup, nullptr);
        if (!setup)
            return wxID_CANCEL;
        seen.paper = setup->GetPageSetupDialogData().GetPrintData().GetPaperId();
        setup->GetPageSetupDialogData().GetPrintData().SetPaperId(paper);
        return wxID_OK;
    });
}
} // namespace

TEST_F(NoteCommandsTest, PrintHeaderNamesTheSiteTheTitleAndTheCreationTime)
{
    StartWith({{"aaaaaaa", "Alpha", "0", "line one"}, {"bbbbbbb", "Zażółć gęślą jaźń", "1", "second text"}});
    // What the header shows on paper: the page as the toolkit's HTML renderer lays it out.
    wxHtmlWindow paper(m_frame, wxID_ANY, wxDefaultPosition, wxSize(600, 200));
    paper.Hide();
    const auto shown = [&paper] { return paper.ToText().Strip(wxString::both); };
    paper.SetPage(m_frame->MakePrintHeader());
    EXPECT_EQ(shown(), "https://www.brindlet.example - Alpha\n2026-01-02 03:04:05");

    ASSERT_TRUE(SelectNode(Pane()->GetTree(), wxString::FromUTF8("Zażółć gęślą jaźń")));
    paper.SetPage(m_frame->MakePrintHeader());
    EXPECT_EQ(shown(),
              wxString::FromUTF8("https://www.brindlet.example - Zażółć gęślą jaźń\n2026-01-02 03:04:05"));
}

TEST_F(NoteCommandsTest, PrintShowsTheToolkitPrintDialogOnLetterPaper)
{
    StartWith(kTwoNotes);
    SeenDialog seen;
    wxTEST_DIALOG(Command(wxID_PRINT), PrintDialog(seen));
    EXPECT_TRUE(seen.className.Contains("PrintDialog")) << seen.className;
    EXPECT_EQ(seen.paper, wxPAPER_LETTER);
}

TEST_F(NoteCommandsTest, PaperChosenInPrintSetupIsKeptForLaterPrints)
{
    StartWith(kTwoNotes);
    SeenDialog setup;
    wxTEST_DIALOG(Command(ID_PRINT_SETUP), PageSetupChoosing(wxPAPER_A4, setup));
    EXPECT_TRUE(setup.className.Contains("PageSetup")) << setup.className;
    EXPECT_EQ(setup.paper, wxPAPER_LETTER);

    for (int i = 0; i < 2; ++i)
    {
        SeenDialog print;
        wxTEST_DIALOG(Command(wxID_PRINT), PrintDialog(print));
        EXPECT_EQ(print.paper, wxPAPER_A4);
    }

    SeenDialog again;
    wxTEST_DIALOG(Command(ID_PRINT_SETUP), PageSetupChoosing(wxPAPER_A5, again));
    EXPECT_EQ(again.paper, wxPAPER_A4);
}

TEST_F(NoteCommandsTest, PrintWorksWithoutANotepad)
{
    Start();
    SeenDialog seen;
    wxTEST_DIALOG(Command(wxID_PRINT), PrintDialog(seen));
    EXPECT_TRUE(seen.className.Contains("PrintDialog")) << seen.className;
}
