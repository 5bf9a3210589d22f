// The editor's own undo history, driven through real keys and the menus as
// a person edits: each kind of change is one step back and forth.
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/UiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/FrameAutosave.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"
#include "ui/TextEditHistory.h"

#include <wx/clipbrd.h>
#include <wx/fdrepdlg.h>
#include <wx/file.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {
// Two notes, so that a test can leave one for the other. The expected texts below are built on the
// bodies "alpha" and "beta".
const std::vector<TestNote> kNotes = {
    {"id-a", "Alpha", "1", "alpha"},
    {"id-b", "Beta", "0", "beta"},
};

class UndoRedoTest : public AppTest
{
protected:
    // The base class is set up before the notes are loaded, and the focus comes last because
    // simulated keys go to whichever window has it. The typing tests also rely on the caret
    // standing after "alpha".
    void SetUp() override
    {
        AppTest::SetUp();
        StartWith(kNotes, "id-a");
        FocusEditor();
    }

    void Type(const wxString& text) { TypeText(text); }

    // Simulated keys arrive as events, so the event loop has to run before the caller reads the
    // text or the menu state.
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        m_sim.Char(key, modifiers);
        YieldForEvents(2);
    }

    void Undo() { Key('z', wxMOD_CONTROL); }
    void Redo() { Key('z', wxMOD_CONTROL | wxMOD_SHIFT); }

    /// Whether the Edit menu offers the item now, as it shows when opened.
    bool MenuEnabled(int id)
    {
        // Item states are refreshed by update events; without asking for them here, IsEnabled()
        // could still show the state from before the last key.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id);
        // An item that is not in the menu bar counts as disabled.
        return item && item->IsEnabled();
    }

    wxString Text() { return Editor()->GetValue(); }
    wxUIActionSimulator m_sim;
};
} // namespace

TEST_F(UndoRedoTest, TypingIsTakenBackWordByWordAndRedoneByBothShortcuts)
{
    EXPECT_FALSE(MenuEnabled(wxID_UNDO));
    EXPECT_FALSE(MenuEnabled(wxID_REDO));

    Type(" one two three");
    ASSERT_EQ(Text(), "alpha one two three") << "the simulated keys did not reach the editor";
    EXPECT_TRUE(MenuEnabled(wxID_UNDO));
    EXPECT_FALSE(MenuEnabled(wxID_REDO));

    // The typed text makes three steps, " one ", "two " and "three": a space closes the word
    // before it, and the leading space belongs to the first step.
    Undo();
    EXPECT_EQ(Text(), "alpha one two ");
    Undo();
    EXPECT_EQ(Text(), "alpha one ");
    EXPECT_TRUE(MenuEnabled(wxID_REDO));
    Redo();
    EXPECT_EQ(Text(), "alpha one two ");
    Key('y', wxMOD_CONTROL);
    EXPECT_EQ(Text(), "alpha one two three");
    EXPECT_FALSE(MenuEnabled(wxID_REDO));

    // The redone steps can be undone again, so three undos use up the whole history.
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(Text(), "alpha");
    EXPECT_FALSE(MenuEnabled(wxID_UNDO));
    // Nothing left: the key changes nothing.
    Undo();
    EXPECT_EQ(Text(), "alpha");

    // A new change forgets what was undone.
    Type("!");
    // Three undone steps were waiting to be redone until the "!" was typed.
    EXPECT_FALSE(MenuEnabled(wxID_REDO));
    Undo();
    EXPECT_EQ(Text(), "alpha");
}

TEST_F(UndoRedoTest, BackspacesAreOneStepAndSelectAllThenTypeComesBack)
{
    // Both deletions sit next to each other and follow quickly, so a single undo brings back "ha".
    Key(WXK_BACK);
    Key(WXK_BACK);
    EXPECT_EQ(Text(), "alp");
    Undo();
    EXPECT_EQ(Text(), "alpha");

    // Replacing everything by typing over it: the old text is one step away.
    Key('a', wxMOD_CONTROL);
    // The "n" replaces the selected "alpha", and "e" and "w" join that same step, so one undo
    // skips the states between.
    Type("new");
    EXPECT_EQ(Text(), "new");
    Undo();
    EXPECT_EQ(Text(), "alpha");
    Redo();
    EXPECT_EQ(Text(), "new");
}

TEST_F(UndoRedoTest, CutPasteAndDeleteAreStepsOfTheirOwn)
{
    Editor()->SetSelection(0, 2); // "al"
    Key('x', wxMOD_CONTROL);
    EXPECT_EQ(Text(), "pha");
    // The cut leaves the caret at the start; it moves to the end so that "al" lands after "pha".
    Editor()->SetInsertionPointEnd();
    Key('v', wxMOD_CONTROL);
    // The clipboard answers through the event loop.
    for (int i = 0; i < 50 && Text() != "phaal"; ++i)
    {
        // Waits in rounds of 10 ms, 50 at most, and stops as soon as the text is there. If it
        // never comes, the check after the loop reports it.
        wxMilliSleep(10);
        YieldForEvents(1);
    }
    EXPECT_EQ(Text(), "phaal");
    // Positions 1 to 3 of "phaal" cover "ha", which leaves "pal".
    Editor()->SetSelection(1, 3);
    Key(WXK_DELETE);
    EXPECT_EQ(Text(), "pal");

    Undo();
    EXPECT_EQ(Text(), "phaal");
    Undo();
    EXPECT_EQ(Text(), "pha");
    Undo();
    EXPECT_EQ(Text(), "alpha");

    // A paste over a selection is one step, too.
    Key('a', wxMOD_CONTROL);
    // Undo does not touch the clipboard, so it still holds the "al" cut above.
    Key('v', wxMOD_CONTROL);
    for (int i = 0; i < 50 && Text() != "al"; ++i)
    {
        wxMilliSleep(10);
        YieldForEvents(1);
    }
    EXPECT_EQ(Text(), "al");
    Undo();
    EXPECT_EQ(Text(), "alpha");
}

TEST_F(UndoRedoTest, InsertedDateLineAndReplaceAllAreOneStepEach)
{
    Key('d', wxMOD_CONTROL);
    const wxString dated = Text();
    // Only the length is compared, since the inserted date depends on the day: 5 letters and 10
    // characters make 15.
    EXPECT_EQ(dated.length(), wxString("alpha2026-01-02").length());
    Command(ID_INSERT_LINE);
    EXPECT_EQ(Text(), dated + QuorvelTextCtrl::kHorizontalLine);

    // The event goes straight to the editor's handler, so no find dialog has to be open. However
    // many underscores are replaced, one undo must restore them all.
    wxFindDialogEvent all(wxEVT_FIND_REPLACE_ALL, wxID_ANY);
    all.SetFindString("_");
    all.SetReplaceString("=");
    all.SetFlags(wxFR_DOWN | wxFR_MATCHCASE);
    Editor()->GetEventHandler()->ProcessEvent(all);
    EXPECT_EQ(Text().Freq('_'), 0u);

    Undo();
    EXPECT_EQ(Text(), dated + QuorvelTextCtrl::kHorizontalLine);
    Undo();
    EXPECT_EQ(Text(), dated);
    Undo();
    EXPECT_EQ(Text(), "alpha");
    // The Edit menu's items do the same as the keys.
    Command(wxID_REDO);
    EXPECT_EQ(Text(), dated);
    Command(wxID_UNDO);
    EXPECT_EQ(Text(), "alpha");
}

TEST_F(UndoRedoTest, AnImportIsOneStep)
{
    const std::string file = m_dir.File("import.txt");
    {
        // The inner block closes the file before the import opens it.
        wxFile out(wxString::FromUTF8(file), wxFile::write);
        ASSERT_TRUE(out.Write(wxString::FromUTF8("zażółć\ngęślą"), wxConvUTF8));
    }
    // The hook answers the modal file dialog with this path; otherwise the command would wait for
    // a person.
    wxTEST_DIALOG(Command(ID_IMPORT), ExpectFileDialog(wxString::FromUTF8(file)));
    EXPECT_EQ(Text(), wxString::FromUTF8("zażółć\ngęślą"));
    Undo();
    EXPECT_EQ(Text(), "alpha");
    Redo();
    EXPECT_EQ(Text(), wxString::FromUTF8("zażółć\ngęślą"));
}

TEST_F(UndoRedoTest, AnotherNoteStartsAFreshHistory)
{
    Type("x");
    ASSERT_TRUE(MenuEnabled(wxID_UNDO));
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    YieldForEvents();
    EXPECT_EQ(Text(), "beta");
    EXPECT_FALSE(MenuEnabled(wxID_UNDO));
    // Had the history survived the switch, this undo would carry Alpha's edit over into Beta.
    Undo();
    EXPECT_EQ(Text(), "beta");
    EXPECT_EQ(ReadNote(m_path, "id-a").text, "alphax");
}

TEST_F(UndoRedoTest, UndoingMarksTheNoteChangedSoItIsStoredAgain)
{
    Type("x");
    // Going to Beta and back stores "alphax" and leaves Alpha with an empty history, so the later
    // undo can only reach "yz".
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    ASSERT_TRUE(SelectNode(Tree(), "Alpha"));
    ASSERT_EQ(ReadNote(m_path, "id-a").text, "alphax");
    // Selecting in the tree moves away from the editor, so focus and caret are set again before
    // typing.
    Editor()->SetFocus();
    Editor()->SetInsertionPointEnd();
    YieldForEvents();
    Type("yz");
    Undo();
    EXPECT_EQ(Text(), "alphax");
    // The flag stays set even though the text equals what is stored.
    EXPECT_TRUE(Editor()->IsModified());
    // Stored on the next switch as typed text is.
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    EXPECT_EQ(ReadNote(m_path, "id-a").text, "alphax");
}

// Grouping rules without the display's timing.
TEST(TextEditHistoryTest, GroupsTypingByWordsAndPausesAndFoldsRuns)
{
    using Clock = TextEditHistory::Clock;
    // Edits carry made-up times counted from this one start, so a pause of 2000 ms needs no
    // waiting.
    const Clock::time_point t0 = Clock::now();
    const struct
    {
        const char* name;
        // An edit is a position, the text removed there and the text inserted. In "elsewhere" the
        // second letter lands at 5 instead of 1, right after the first, and so starts a new step.
        std::vector<std::pair<TextEdit, int>> edits; // edit, milliseconds after t0
        size_t steps;
    } cases[] = {
        {"one word", {{{0, "", "a"}, 0}, {{1, "", "b"}, 100}}, 1},
        {"space then word", {{{0, "", "a"}, 0}, {{1, "", " "}, 100}, {{2, "", "b"}, 200}}, 2},
        {"pause", {{{0, "", "a"}, 0}, {{1, "", "b"}, 2000}}, 2},
        {"elsewhere", {{{0, "", "a"}, 0}, {{5, "", "b"}, 100}}, 2},
        {"backspaces", {{{3, "c", ""}, 0}, {{2, "b", ""}, 100}, {{1, "a", ""}, 200}}, 1},
        {"paste then typing", {{{0, "", "abc"}, 0}, {{3, "", "d"}, 100}}, 2},
        {"cut then backspace", {{{0, "abc", ""}, 0}, {{0, "x", ""}, 100}}, 2},
    };
    for (const auto& c : cases)
    {
        TextEditHistory history;
        for (const auto& [edit, ms] : c.edits)
            history.Add(edit, false, t0 + std::chrono::milliseconds(ms));
        // The history is emptied by undoing, and the number of undos it took is the number of
        // steps.
        size_t steps = 0;
        while (history.CanUndo())
        {
            history.Undo();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.name;
    }

    // The position counts characters, not bytes: "ó" is at 3 although the "ż" before it takes two
    // bytes in UTF-8.
    const TextEdit found =
        TextEditHistory::Difference(wxString::FromUTF8("zażółć"), wxString::FromUTF8("zażXłć"));
    EXPECT_EQ(found.pos, 3);
    EXPECT_EQ(found.removed, wxString::FromUTF8("ó"));
    EXPECT_EQ(found.inserted, "X");
}
