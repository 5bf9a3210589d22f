// The Replace dialog as a person uses it: opened with Ctrl+R, typed into,
// its buttons clicked with the mouse.
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/UiTestSupport.h"
#include "ui/FindDialogLayout.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>
#include <wx/radiobox.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {
const std::vector<TestNote> kNotes = {
    {"id-a", "Alpha", "1", "one cat, two cat, Cat"},
    {"id-b", "Beta", "1", "Straße: Mam WESOŁY dzień, wesoły czas"},
};

class ReplaceDialogTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartWith(kNotes, "id-a");
        FocusEditor(0);
    }

    void Settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i)
        {
            wxMilliSleep(5);
            YieldForEvents(1);
        }
    }

    /// Ctrl+R as typed; the dialog on screen afterwards, or null.
    wxFindReplaceDialog* PressCtrlR()
    {
        m_frame->Raise();
        Settle();
        m_sim.Char('r', wxMOD_CONTROL);
        Settle();
        wxFindReplaceDialog* dialog = Editor()->GetFindDialog();
        return dialog && dialog->IsShown() ? dialog : nullptr;
    }

    /// The dialog's text fields: find first, replace second.
    std::vector<wxTextCtrl*> Fields(wxWindow* dialog)
    {
        std::vector<wxTextCtrl*> fields;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                fields.push_back(text);
        return fields;
    }

    void Click(wxWindow* window)
    {
        // Without a window manager nothing moves the keyboard to a clicked
        // window: bring its window to the front as a manager would.
        wxGetTopLevelParent(window)->Raise();
        Settle(3);
        m_sim.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        Settle(3);
        m_sim.MouseClick();
        Settle();
    }

    /// Clicks into the field, empties it and types the text.
    void TypeInto(wxTextCtrl* field, const wxString& text)
    {
        Click(field);
        m_sim.Char('a', wxMOD_CONTROL);
        m_sim.Char(WXK_DELETE);
        Settle(2);
        TypeText(text);
        Settle(2);
    }

    void ClickButton(wxWindow* dialog, int id)
    {
        auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        Click(button);
    }

    wxString Selected() { return Editor()->GetStringSelection(); }
    std::pair<long, long> Selection()
    {
        long from = 0, to = 0;
        Editor()->GetSelection(&from, &to);
        return {from, to};
    }
    wxCheckBox* MatchCaseBox(wxWindow* dialog)
    {
        for (wxWindow* child : dialog->GetChildren())
            if (auto* box = dynamic_cast<wxCheckBox*>(child); box && box->GetLabel().Contains("ase"))
                return box;
        return nullptr;
    }
    wxUIActionSimulator m_sim;
};
} // namespace

TEST_F(ReplaceDialogTest, FindReplaceAndReplaceAllWorkThroughTheDialog)
{
    wxFindReplaceDialog* dialog = PressCtrlR();
    ASSERT_NE(dialog, nullptr);
    const auto fields = Fields(dialog);
    ASSERT_EQ(fields.size(), 2u);

    TypeInto(fields[0], "cat");
    ASSERT_EQ(fields[0]->GetValue(), "cat");
    ClickButton(dialog, wxID_FIND);
    long from = 0, to = 0;
    Editor()->GetSelection(&from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(4L, 7L));

    TypeInto(fields[1], "dog");
    ClickButton(dialog, wxID_REPLACE);
    EXPECT_EQ(Editor()->GetValue(), "one dog, two cat, Cat");
    // The next match is selected, ready for the next Replace.
    Editor()->GetSelection(&from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(13L, 16L));

    // Case is matched unless the user unticks it.
    ClickButton(dialog, wxID_REPLACE_ALL);
    EXPECT_EQ(Editor()->GetValue(), "one dog, two dog, Cat");

    Editor()->Undo();
    EXPECT_EQ(Editor()->GetValue(), "one dog, two cat, Cat") << "Replace All is one step";
}

TEST_F(ReplaceDialogTest, TheDialogsChoicesAreOfferedAndFollowed)
{
    wxFindReplaceDialog* dialog = PressCtrlR();
    ASSERT_NE(dialog, nullptr);
    wxCheckBox* matchCase = nullptr;
    wxRadioBox* direction = nullptr;
    for (wxWindow* child : dialog->GetChildren())
    {
        if (auto* box = dynamic_cast<wxCheckBox*>(child);
            box && !matchCase && box->GetLabel().Contains("ase"))
            matchCase = box;
        if (auto* radio = dynamic_cast<wxRadioBox*>(child))
            direction = radio;
    }
    ASSERT_NE(matchCase, nullptr);
    ASSERT_NE(direction, nullptr);
    EXPECT_TRUE(matchCase->IsEnabled());
    EXPECT_TRUE(direction->IsEnabled());
    EXPECT_TRUE(matchCase->GetValue());

    Click(matchCase);
    ASSERT_FALSE(matchCase->GetValue());
    const auto fields = Fields(dialog);
    TypeInto(fields[0], "cat");
    TypeInto(fields[1], "cow");
    ClickButton(dialog, wxID_REPLACE_ALL);
    EXPECT_EQ(Editor()->GetValue(), "one cow, two cow, cow");

    // Searching up from the end finds the last match first.
    Editor()->SetInsertionPointEnd();
    direction->SetSelection(0);
    wxCommandEvent chosen(wxEVT_RADIOBOX, direction->GetId());
    chosen.SetInt(0);
    chosen.SetEventObject(direction);
    direction->GetEventHandler()->ProcessEvent(chosen);
    TypeInto(fields[0], "cow");
    ClickButton(dialog, wxID_FIND);
    long from = 0, to = 0;
    Editor()->GetSelection(&from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(18L, 21L));
    ClickButton(dialog, wxID_FIND);
    Editor()->GetSelection(&from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(13L, 16L));
}

TEST_F(ReplaceDialogTest, CtrlRShowsTheDialogAgainAfterCancel)
{
    wxFindReplaceDialog* dialog = PressCtrlR();
    ASSERT_NE(dialog, nullptr);
    TypeInto(Fields(dialog)[0], "two");
    ClickButton(dialog, wxID_CANCEL);
    Settle();
    EXPECT_TRUE(Editor()->GetFindDialog() == nullptr || !Editor()->GetFindDialog()->IsShown());

    dialog = PressCtrlR();
    ASSERT_NE(dialog, nullptr) << "one Ctrl+R brings the dialog back";
    EXPECT_EQ(Fields(dialog)[0]->GetValue(), "two") << "the last search is offered again";

    // Closed by its own title-bar close, too.
    dialog->Close();
    Settle();
    ASSERT_NE(PressCtrlR(), nullptr);
}

TEST_F(ReplaceDialogTest, LettersOfEveryAlphabetMatchAndTheDialogSaysWhatCameOfASearch)
{
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    FocusEditor(0);
    wxFindReplaceDialog* dialog = PressCtrlR();
    ASSERT_NE(dialog, nullptr);
    wxCheckBox* matchCase = MatchCaseBox(dialog);
    ASSERT_NE(matchCase, nullptr);
    Click(matchCase);
    ASSERT_FALSE(matchCase->GetValue());
    const auto fields = Fields(dialog);

    // "Straße: Mam WESOŁY dzień, wesoły czas": the cursor is at the start.
    TypeInto(fields[0], "STRASSE");
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(Selection(), std::make_pair(0L, 6L)) << "ß is found as ss, at its own place";
    EXPECT_EQ(GetFindNotice(dialog), "");

    fields[0]->SetValue(wxString::FromUTF8("wesoły"));
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(Selection(), std::make_pair(12L, 18L));
    EXPECT_EQ(Selected(), wxString::FromUTF8("WESOŁY"));
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(Selection(), std::make_pair(26L, 32L));
    EXPECT_EQ(GetFindNotice(dialog), "");

    // Past the last match the search goes on from the start, once, and says so.
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(Selection(), std::make_pair(12L, 18L));
    const wxString wrapped = "Passed the end of the note; continued from the beginning.";
    EXPECT_EQ(GetFindNotice(dialog), wrapped);
    EXPECT_EQ(StatusText(0), wrapped);

    // Without a window manager a click into the field may land on the main
    // window, which the search brought to the front: the text is set instead.
    fields[0]->SetValue("kot");
    ClickButton(dialog, wxID_FIND);
    EXPECT_EQ(Selection(), std::make_pair(12L, 18L)) << "nothing found, nothing moves";
    EXPECT_EQ(GetFindNotice(dialog), "\"kot\" was not found.");
    EXPECT_EQ(StatusText(0), "\"kot\" was not found.");

    fields[0]->SetValue(wxString::FromUTF8("WESOŁY"));
    fields[1]->SetValue("smutny");
    ClickButton(dialog, wxID_REPLACE_ALL);
    EXPECT_EQ(Editor()->GetValue(), wxString::FromUTF8("Straße: Mam smutny dzień, smutny czas"));
    EXPECT_EQ(GetFindNotice(dialog), "Replacements made: 2.");
}
