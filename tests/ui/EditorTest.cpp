// The note editor's own commands: insert, select all, find and replace.
#include "tests/support/GuiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/regex.h>
#include <wx/statusbr.h>

namespace {
// Puts the editor on a bare wxFrame, so its commands are tested without the program's own window.
// The frame owns the editor as its child; both pointers are dead after TearDown().
class EditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "editor test", wxDefaultPosition, wxSize(500, 400));
        m_editor = new QuorvelTextCtrl(m_frame, ID_EDITOR);
        // The search notices are read from this bar, so it has to exist before the first search.
        m_frame->CreateStatusBar();
        m_frame->Show();
        YieldForEvents();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy() on a shown frame only schedules the deletion; running the events lets it
        // happen before the next test.
        YieldForEvents();
    }

    void Send(int id)
    {
        // ProcessEventLocally() does not pass the event up to the parent window, so a command has
        // an effect here only if the editor handles it itself.
        wxCommandEvent event(wxEVT_MENU, id);
        m_editor->GetEventHandler()->ProcessEventLocally(event);
    }

    // No search flags are set, so the event stands for a dialog in which no option was ticked.
    wxFindDialogEvent FindEvent(wxEventType type, const wxString& find, const wxString& replace = "")
    {
        wxFindDialogEvent event(type, wxID_ANY);
        event.SetFindString(find);
        event.SetReplaceString(replace);
        return event;
    }

    void Find(const wxString& what)
    {
        wxFindDialogEvent event = FindEvent(wxEVT_FIND_NEXT, what);
        m_editor->FindNext(event);
    }

    // The end is exclusive: the first three characters selected give {0, 3}, and a bare cursor
    // gives two equal numbers.
    std::pair<long, long> Selection()
    {
        long from = 0, to = 0;
        m_editor->GetSelection(&from, &to);
        return {from, to};
    }

    wxString Status() { return m_frame->GetStatusBar()->GetStatusText(0); }

    wxFrame* m_frame = nullptr;
    QuorvelTextCtrl* m_editor = nullptr;
};

bool Matches(const wxString& text, const wxString& pattern)
{
    // The advanced syntax is needed for \d and counts such as {47}. A pattern that does not
    // compile counts as no match, so a mistake in one fails the test.
    wxRegEx re(pattern, wxRE_ADVANCED);
    return re.IsValid() && re.Matches(text);
}
} // namespace

TEST_F(EditorTest, IsAMultiLineWrappingPlainTextField)
{
    EXPECT_TRUE(m_editor->IsMultiLine());
    EXPECT_TRUE(m_editor->HasFlag(wxTE_PROCESS_TAB));
    EXPECT_TRUE(m_editor->HasFlag(wxTE_WORDWRAP));
    EXPECT_FALSE(m_editor->HasFlag(wxTE_RICH2));
    EXPECT_EQ(m_editor->GetName(), "text");
    EXPECT_EQ(m_editor->GetFont().GetPointSize(), 8);
    EXPECT_EQ(m_editor->GetValue(), "");
}

TEST_F(EditorTest, InsertCommandsWriteAtTheCursorReplacingTheSelection)
{
    const struct
    {
        int id;
        const char* pattern;
    } cases[] = {
        {ID_INSERT_DATE, "^<\\d{4}-\\d\\d-\\d\\d>$"},
        {ID_INSERT_TIME, "^<\\d\\d:\\d\\d:\\d\\d>$"},
        {ID_INSERT_DATE_TIME, "^<\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d>$"},
        {ID_INSERT_LINE, "^<\\n_{47}\\n\\n>$"},
    };
    for (const auto& c : cases)
    {
        // The angle brackets sit at 0 and 9, so selecting 1 to 9 takes just the word between them.
        // Each pattern is anchored and includes both brackets, which shows that the whole
        // selection went and nothing beside it.
        m_editor->SetValue("<SELECTED>");
        m_editor->SetSelection(1, 9);
        Send(c.id);
        EXPECT_TRUE(Matches(m_editor->GetValue(), c.pattern)) << c.id << ": " << m_editor->GetValue();
    }
    // One line break, 47 underscores and two line breaks make 50 characters, in agreement with the
    // pattern above.
    EXPECT_EQ(wxString(QuorvelTextCtrl::kHorizontalLine).length(), 50u);

    // With nothing selected the date goes in between the two letters and neither is lost.
    m_editor->SetValue("ab");
    m_editor->SetInsertionPoint(1);
    Send(ID_INSERT_DATE);
    EXPECT_EQ(m_editor->GetValue(), "a" + wxDateTime::Now().Format("%Y-%m-%d") + "b");
}

TEST_F(EditorTest, SelectAllSelectsEverything)
{
    m_editor->SetValue("one\ntwo three");
    m_editor->SetInsertionPoint(2);
    Send(ID_SELECT_ALL);
    EXPECT_EQ(Selection(), std::make_pair(0L, m_editor->GetLastPosition()));
    EXPECT_EQ(m_editor->GetStringSelection(), "one\ntwo three");
}

TEST_F(EditorTest, FindNextStartsAtTheCursorAndGoesOnFromTheStartOnce)
{
    // The candidates start at 0, 4 and 8. Each search begins at the end of the selection: from 0
    // it finds 0, from 3 it finds 4, and from 7 only "Abc" is left, so it wraps to 0. "Abc" is
    // then found from 3 without wrapping.
    m_editor->SetValue("abc abc Abc");
    m_editor->SetInsertionPoint(0);
    // A match right at the cursor is found; the next search goes on past it.
    Find("abc");
    EXPECT_EQ(Selection(), std::make_pair(0L, 3L));
    EXPECT_EQ(Status(), "");
    Find("abc");
    EXPECT_EQ(Selection(), std::make_pair(4L, 7L));
    // Case-sensitive without the dialog's choice: "Abc" is not "abc", so the
    // search goes on from the start, and says so.
    Find("abc");
    EXPECT_EQ(Selection(), std::make_pair(0L, 3L));
    EXPECT_EQ(Status(), "Passed the end of the note; continued from the beginning.");
    Find("Abc");
    EXPECT_EQ(Selection(), std::make_pair(8L, 11L));
    EXPECT_EQ(Status(), "") << "a plain match takes the notice back";

    // Nothing to find: said so, and the selection stays.
    Find("xyz");
    EXPECT_EQ(Selection(), std::make_pair(8L, 11L));
    EXPECT_EQ(Status(), "\"xyz\" was not found.");
}

TEST_F(EditorTest, FindNextFindsADirectlyFollowingMatch)
{
    // The second search must begin exactly at 3, the end of the first match. Beginning at 2 would
    // give the overlapping match 2 to 4, and beginning at 4 would leave a single "a" and wrap
    // round.
    m_editor->SetValue("xaaaa");
    m_editor->SetInsertionPoint(0);
    Find("aa");
    EXPECT_EQ(Selection(), std::make_pair(1L, 3L));
    Find("aa");
    EXPECT_EQ(Selection(), std::make_pair(3L, 5L));
}

TEST_F(EditorTest, ReplaceReplacesOnlyAMatchThenFindsTheNext)
{
    m_editor->SetValue("one cat two cat");
    // A selection that is no match is left alone: the first match is found.
    m_editor->SetSelection(0, 3);
    wxFindDialogEvent event = FindEvent(wxEVT_FIND_REPLACE, "cat", "dog");
    // The selected "one" is not "cat", so this call only searches, from 3 onwards, and selects the
    // match at 4.
    m_editor->OnReplace(event);
    EXPECT_EQ(m_editor->GetValue(), "one cat two cat");
    EXPECT_EQ(Selection(), std::make_pair(4L, 7L));

    // Now the selection is a match: it is replaced, and the search goes on behind the new text to
    // the "cat" at 12.
    m_editor->OnReplace(event);
    EXPECT_EQ(m_editor->GetValue(), "one dog two cat");
    EXPECT_EQ(Selection(), std::make_pair(12L, 15L));

    // The last match is replaced as well; the search that follows wraps, meets only "dog" and
    // reports that nothing was found.
    m_editor->OnReplace(event);
    EXPECT_EQ(m_editor->GetValue(), "one dog two dog");
    EXPECT_EQ(Status(), "\"cat\" was not found.");

    // A replacement holding the text is not found again.
    m_editor->SetValue("cat cat");
    m_editor->SetSelection(0, 3);
    wxFindDialogEvent doubled = FindEvent(wxEVT_FIND_REPLACE, "cat", "catcat");
    // The inserted "catcat" ends at 6 and the search goes on from there, which gives the old
    // second "cat" at 7 to 10. Searching from an earlier position would select part of the
    // replacement.
    m_editor->OnReplace(doubled);
    EXPECT_EQ(m_editor->GetValue(), "catcat cat");
    EXPECT_EQ(Selection(), std::make_pair(7L, 10L));
}

TEST_F(EditorTest, ReplaceAllReplacesEachOriginalMatchOnce)
{
    // Matches are taken from left to right without overlap: in "aaa" the first "aa" becomes "b"
    // and the single "a" left over stays, giving "ba". Inserted text is not searched again, or "a"
    // to "aa" would never end. An empty search text changes nothing.
    const struct
    {
        const char* text;
        const char* find;
        const char* replace;
        const char* result;
    } cases[] = {
        {"banana", "a", "aa", "baanaanaa"}, {"aaa", "aa", "b", "ba"},  {"Cat cat", "cat", "dog", "Cat dog"},
        {"nothing", "x", "y", "nothing"},   {"kept", "", "y", "kept"}, {"zażółć", "ó", "o", "zażołć"},
    };
    for (const auto& c : cases)
    {
        m_editor->SetValue(wxString::FromUTF8(c.text));
        wxFindDialogEvent event =
            FindEvent(wxEVT_FIND_REPLACE_ALL, wxString::FromUTF8(c.find), wxString::FromUTF8(c.replace));
        m_editor->OnReplaceAll(event);
        EXPECT_EQ(m_editor->GetValue(), wxString::FromUTF8(c.result)) << c.text;
    }
}

TEST_F(EditorTest, ReplaceCommandTogglesOneModelessDialog)
{
    EXPECT_EQ(m_editor->GetFindDialog(), nullptr);
    Send(ID_REPLACE);
    wxFindReplaceDialog* dialog = m_editor->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ(dialog->GetTitle(), "Replace");
    EXPECT_TRUE(dialog->HasFlag(wxFR_REPLACEDIALOG));
    // The dialog works on data held by the editor, which outlives it; that is how the texts
    // survive from one dialog to the next.
    EXPECT_EQ(dialog->GetData(), &m_editor->GetFindData());

    // The same command closes the open dialog. The editor forgets it at once, so the local pointer
    // must not be used from here on.
    Send(ID_REPLACE);
    EXPECT_EQ(m_editor->GetFindDialog(), nullptr);
    YieldForEvents();

    // Closing the dialog by its own close notification deletes it the same way.
    m_editor->GetFindData().SetFindString("kept");
    Send(ID_REPLACE);
    ASSERT_NE(m_editor->GetFindDialog(), nullptr);
    // The event carries the dialog's id and object, as a real close notification does, and goes
    // through the editor's handler, so its event binding is tested too.
    wxFindDialogEvent close(wxEVT_FIND_CLOSE, m_editor->GetFindDialog()->GetId());
    close.SetEventObject(m_editor->GetFindDialog());
    m_editor->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(m_editor->GetFindDialog(), nullptr);
    YieldForEvents();

    // The texts typed once are offered again.
    Send(ID_REPLACE);
    ASSERT_NE(m_editor->GetFindDialog(), nullptr);
    EXPECT_EQ(m_editor->GetFindDialog()->GetData()->GetFindString(), "kept");
}
