/*
 * Drives printing, page setup and preview through the main window's commands, answering the
 * toolkit's dialogs by code and cancelling the print dialogs, so that nothing is printed. Handlers
 * note in a SeenDialog the paper and orientation a dialog opened with, which later checks compare
 * with an earlier choice; they hold it by reference, so it has to outlive the command. The frame
 * supplies header and page as HTML, which a hidden HTML window lays out and gives back as text.
 * Typed text is normalised the same way before the two are compared.
 */
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"

#include "dialogs/WebAddress.h"
#include "tests/support/TreeDriver.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"

#include <wx/cmndata.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>

namespace {
// The suite keeps its name; its fixture is the shared one.
using NoteCommandsTest = AppTest;

const std::vector<TestNote> kTwoNotes = {
    {"aaaaaaa", "Alpha", "0", "line one\n<b>bold</b>"},
    {"bbbbbbb", "Beta", "1", "second text"},
};

// The paper starts as wxPAPER_NONE, so a dialog that was not recognised fails a paper check
// instead of matching by chance.
struct SeenDialog
{
    wxString className;
    wxPaperSize paper = wxPAPER_NONE;
    wxPrintOrientation orientation = wxPORTRAIT;
};

/// What a page of HTML shows on paper: the page as the toolkit's HTML
/// renderer lays it out, read back as text.
wxString Rendered(wxWindow* parent, const wxString& html)
{
    // Lives on the stack although it has a parent: its destructor takes it out of the parent's
    // children on return.
    wxHtmlWindow paper(parent, wxID_ANY, wxDefaultPosition, wxSize(600, 200));
    paper.Hide();
    paper.SetPage(html);
    return paper.ToText();
}

/// A text as a page shows it: kept blanks are hard spaces, a tab is as wide
/// as the blanks up to the next multiple of eight columns, and a blank at a
/// line's end cannot be seen.
wxString AsOnPaper(const wxString& text)
{
    wxString paper;
    // Counts characters since the last line break, which is what a tab's width depends on.
    size_t column = 0;
    for (const wxUniChar c : text)
    {
        if (c == '\t')
        {
            // The blank comes before the test because a tab is never empty: at column 3 it adds
            // five blanks, and at column 32, where "a tab" ends in one of the texts below, it adds
            // a full eight.
            do
                paper += ' ';
            while (++column % 8 != 0);
            continue;
        }
        paper += c == wxUniChar(0xa0) ? wxUniChar(' ') : c;
        column = c == '\n' ? 0 : column + 1;
    }
    wxString trimmed;
    // The '\0' passed to wxSplit turns off its escape character, which would otherwise treat
    // backslashes specially. Each line gets a line break, the last one too; this cancels out
    // because both sides of a comparison come through here.
    for (const wxString& line : wxSplit(paper, '\n', '\0'))
        trimmed += wxString(line).Trim(true) + "\n";
    return trimmed;
}

wxPreviewFrame* OpenPreview(wxWindow* parent)
{
    // A closed preview can stay in this list until its deletion is carried out, so frames being
    // deleted are passed over.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window);
            preview && preview->GetParent() == parent && !preview->IsBeingDeleted())
            return preview;
    return nullptr;
}

// Answers whatever dialog the printing shows; the toolkit picks its class
// (on GTK wxGtkPrintDialog and wxGtkPageSetupDialog).
ExpectDialog<wxDialog> PrintDialog(SeenDialog& seen)
{
    return ExpectDialog<wxDialog>([&seen](wxDialog* d) {
        seen.className = d->GetClassInfo()->GetClassName();
        if (auto* print = dynamic_cast<wxPrintDialogBase*>(d))
        {
            seen.paper = print->GetPrintDialogData().GetPrintData().GetPaperId();
            seen.orientation = print->GetPrintDialogData().GetPrintData().GetOrientation();
        }
        return wxID_CANCEL;
    });
}

ExpectDialog<wxDialog> PageSetupChoosing(wxPaperSize paper, SeenDialog& seen,
                                         wxPrintOrientation orientation = wxPORTRAIT)
{
    return ExpectDialog<wxDialog>([paper, orientation, &seen](wxDialog* d) {
        seen.className = d->GetClassInfo()->GetClassName();
        auto* setup = dynamic_cast<wxPageSetupDialogBase*>(d);
        // EXPECT_NE records a failure but does not leave the handler, so the null check that
        // follows is still needed.
        EXPECT_NE(setup, nullptr);
        if (!setup)
            return wxID_CANCEL;
        // Read before it is overwritten: seen has to tell what the dialog opened with, while the
        // new choice goes into the dialog's data for the program to take on OK.
        seen.paper = setup->GetPageSetupDialogData().GetPrintData().GetPaperId();
        setup->GetPageSetupDialogData().GetPrintData().SetPaperId(paper);
        setup->GetPageSetupDialogData().GetPrintData().SetOrientation(orientation);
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
    // Reads the window afresh at each call, so one window serves both headers.
    const auto shown = [&paper] { return paper.ToText().Strip(wxString::both); };
    paper.SetPage(m_frame->MakePrintHeader());
    EXPECT_EQ(shown(), "https://www.brindlet.example - Alpha\n2026-01-02 03:04:05");

    // The header must follow the current note, and its title must survive with letters beyond
    // ASCII.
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
    // Letter is the paper before anything has been chosen in print setup.
    EXPECT_EQ(seen.paper, wxPAPER_LETTER);
}

TEST_F(NoteCommandsTest, PaperChosenInPrintSetupIsKeptForLaterPrints)
{
    StartWith(kTwoNotes);
    SeenDialog setup;
    wxTEST_DIALOG(Command(ID_PRINT_SETUP), PageSetupChoosing(wxPAPER_A4, setup));
    EXPECT_TRUE(setup.className.Contains("PageSetup")) << setup.className;
    EXPECT_EQ(setup.paper, wxPAPER_LETTER);

    // Twice, because a cancelled print must not lose the chosen paper either.
    for (int i = 0; i < 2; ++i)
    {
        SeenDialog print;
        wxTEST_DIALOG(Command(wxID_PRINT), PrintDialog(print));
        EXPECT_EQ(print.paper, wxPAPER_A4);
    }

    SeenDialog again;
    wxTEST_DIALOG(Command(ID_PRINT_SETUP), PageSetupChoosing(wxPAPER_A5, again));
    // The setup dialog opens with the earlier A4; the A5 chosen in this same dialog comes too late
    // to show here.
    EXPECT_EQ(again.paper, wxPAPER_A4);
}

TEST_F(NoteCommandsTest, PrintWorksWithoutANotepad)
{
    Start();
    SeenDialog seen;
    wxTEST_DIALOG(Command(wxID_PRINT), PrintDialog(seen));
    EXPECT_TRUE(seen.className.Contains("PrintDialog")) << seen.className;
}

TEST_F(NoteCommandsTest, ThePrinterIsHandedTheTextAsTyped)
{
    // Each text holds something HTML would alter: tags, entities, line breaks, runs of blanks or
    // tabs. @PAGENUM@ is a macro that the toolkit's HTML printing replaces with the page number.
    const char* const texts[] = {
        "if a<b then x; <b>bold?</b> & more",
        "line one\nline two",
        "a\n\nafter an empty line",
        "\"quoted\" 'single' @PAGENUM@ &amp; &lt;",
        "two  blanks, three   and   a tab\there",
        "   indented\n\tby a tab",
        "Zażółć gęślą jaźń ΟΔΟΣ 日本語",
    };
    StartWith({{"aaaaaaa", "Alpha", "0", ""}});
    // Exactly as typed, not "if a**bold?** & more".
    Pane()->SetText(texts[0]);
    // Compared without AsOnPaper, which can be done because this text has no tabs, double blanks
    // or line breaks.
    EXPECT_EQ(Rendered(m_frame, m_frame->MakePrintPage()), texts[0]);
    for (const char* text : texts)
    {
        const wxString typed = wxString::FromUTF8(text);
        Pane()->SetText(typed);
        EXPECT_EQ(AsOnPaper(Rendered(m_frame, m_frame->MakePrintPage())), AsOnPaper(typed)) << text;
    }
}

TEST_F(NoteCommandsTest, TheHeaderShowsAMarkedUpTitleAsTyped)
{
    StartWith({{"aaaaaaa", "a<b> & @PAGENUM@", "0", "text"}});
    EXPECT_EQ(Rendered(m_frame, m_frame->MakePrintHeader()).Strip(wxString::both),
              "https://www.brindlet.example - a<b> & @PAGENUM@\n2026-01-02 03:04:05");
}

TEST_F(NoteCommandsTest, PrintPreviewShowsTheNoteInATranslatedWindowUntilClosed)
{
    StartWith(kTwoNotes);
    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(wxID_PREVIEW);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText(), "Print preview");
    EXPECT_EQ(m_frame->GetMenuBar()->GetMenu(1)->FindItem(wxID_PREVIEW), item) << "in the Note menu";

    Command(wxID_PREVIEW);
    YieldForEvents();
    wxPreviewFrame* preview = OpenPreview(m_frame);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->GetTitle(), "Print preview");
    wxPrintPreviewBase* pages = nullptr;
    // The control bar among the frame's children leads to the preview object, which knows the page
    // count.
    for (wxWindow* child : preview->GetChildren())
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child))
            pages = bar->GetPrintPreview();
    ASSERT_NE(pages, nullptr);
    EXPECT_GE(pages->GetMaxPage(), 1);
    EXPECT_FALSE(m_frame->IsEnabled()) << "the note waits while its preview is open";

    // Closing only starts the end of the preview; the events that follow finish it and enable the
    // main window again.
    preview->Close();
    YieldForEvents();
    EXPECT_EQ(OpenPreview(m_frame), nullptr);
    EXPECT_TRUE(m_frame->IsEnabled());
}

TEST_F(NoteCommandsTest, PaperAndOrientationChosenInPrintSetupAreKeptForTheNextSession)
{
    StartWith(kTwoNotes);
    SeenDialog setup;
    wxTEST_DIALOG(Command(ID_PRINT_SETUP), PageSetupChoosing(wxPAPER_A4, setup, wxLANDSCAPE));
    Stop();

    // A new session on the same notepad, so the choice can only come from what was stored.
    // Landscape differs from SeenDialog's starting value, so an unread dialog could not pass.
    StartWith(m_path);
    SeenDialog print;
    wxTEST_DIALOG(Command(wxID_PRINT), PrintDialog(print));
    EXPECT_EQ(print.paper, wxPAPER_A4);
    EXPECT_EQ(print.orientation, wxLANDSCAPE);
}
