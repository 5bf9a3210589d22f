// The note being typed is stored a short while after typing stops, and at
// the latest a longer while after the first change, without disturbing the
// typing; text the program sets never starts a save.
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "store/StorageDate.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/UiTestSupport.h"
#include "ui/FrameAutosave.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/fdrepdlg.h>
#include <wx/treebase.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {
const char* const kOriginalUpdated = "2026-01-02 03:04:05";

const std::vector<TestNote> kNotes = {
    {"id-a", "Alpha", "1", "alpha"},
    {"id-b", "Beta", "0", "beta"},
};

class AutosaveTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        FrameAutosave::SetDelays(500ms, 1500ms);
    }

    void TearDown() override
    {
        AppTest::TearDown();
        FrameAutosave::SetDelays(FrameAutosave::kQuietDelay, FrameAutosave::kLongestDelay);
        SetStorageClock(nullptr);
    }

    /// Types through the system's input, one key at a time, as a person would.
    void Type(const wxString& text) { TypeText(text); }

    /// Runs the event loop until done() or the time is up; true when done.
    static bool SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
        {
            YieldForEvents(1);
            if (done())
                return true;
            wxMilliSleep(10);
        }
        return done();
    }

    /// Runs the event loop for a while, whatever happens.
    static void SpinFor(std::chrono::milliseconds time)
    {
        SpinUntil([] { return false; }, time);
    }
};
} // namespace

TEST_F(AutosaveTest, TypedTextIsStoredAfterAPauseWithoutDisturbingTheEditorOrTheTree)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-b");
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "id-b");
    StorageTime fixed;
    ASSERT_TRUE(ParseStorageDate("2031-05-06 07:08:09", fixed));
    SetStorageClock([&] { return *fixed; });

    FocusEditor();
    // A relisting refills the tree, which selects the current note again.
    auto selectionNotices = std::make_shared<int>(0);
    Tree()->Bind(wxEVT_TREE_SEL_CHANGED, [selectionNotices](wxTreeEvent& event) {
        ++*selectionNotices;
        event.Skip();
    });
    const int nodeCount = Tree()->GetNodeCount();
    const int selectedNode = Tree()->GetSelectedNode();

    Type(" typed");
    ASSERT_EQ(Editor()->GetValue(), "beta typed") << "the simulated keys did not reach the editor";
    // Not stored at once: the save waits for the pause.
    EXPECT_EQ(ReadNote(path, "id-b").text, "beta");

    // The user has moved on to select a word when the save comes.
    Editor()->SetSelection(1, 4);
    const long insertion = Editor()->GetInsertionPoint();
    ASSERT_TRUE(SpinUntil([&] { return ReadNote(path, "id-b").text == "beta typed"; }));

    const Entry stored = ReadNote(path, "id-b");
    EXPECT_EQ(stored.GetUpdatedText(), "2031-05-06 07:08:09");
    EXPECT_EQ(stored.subject, "Beta");
    EXPECT_EQ(stored.category, "0");
    EXPECT_EQ(ReadNote(path, "id-a").GetUpdatedText(), kOriginalUpdated);
    EXPECT_EQ(m_frame->GetCurrentEntry().text, "beta typed");

    long from = -1, to = -1;
    Editor()->GetSelection(&from, &to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 4);
    EXPECT_EQ(Editor()->GetInsertionPoint(), insertion);
    EXPECT_EQ(Editor()->GetValue(), "beta typed");
    EXPECT_TRUE(Editor()->HasFocus());
    // Not listed again: same nodes, same selection.
    EXPECT_EQ(*selectionNotices, 0);
    EXPECT_EQ(Tree()->GetNodeCount(), nodeCount);
    EXPECT_EQ(Tree()->GetSelectedNode(), selectedNode);

    // Typing on after a save is saved again.
    Editor()->SetInsertionPointEnd();
    Type(" again");
    ASSERT_EQ(Editor()->GetValue(), "beta typed again");
    ASSERT_TRUE(SpinUntil([&] { return ReadNote(path, "id-b").text == "beta typed again"; }));
}

TEST_F(AutosaveTest, TypingWithoutAPauseIsStoredAtTheLongestWait)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    FocusEditor();

    // A key every 100 ms never leaves the 500 ms quiet time; the 1500 ms
    // longest wait must store something while the typing goes on.
    wxUIActionSimulator sim;
    const auto start = std::chrono::steady_clock::now();
    std::string storedWhileTyping;
    while (std::chrono::steady_clock::now() - start < 3500ms)
    {
        sim.Char('x');
        SpinFor(100ms);
        const std::string stored = ReadNote(path, "id-a").text;
        if (stored != "alpha" && storedWhileTyping.empty())
            storedWhileTyping = stored;
    }
    const wxString typed = Editor()->GetValue();
    ASSERT_GT(typed.length(), wxString("alpha").length() + 20)
        << "the simulated keys did not reach the editor";

    ASSERT_FALSE(storedWhileTyping.empty()) << "nothing stored during 3.5 s of typing";
    EXPECT_EQ(storedWhileTyping.rfind("alphax", 0), 0u) << storedWhileTyping;
    EXPECT_LT(storedWhileTyping.size(), typed.length());

    // And the whole of it once the typing stops.
    EXPECT_TRUE(SpinUntil([&] { return wxString::FromUTF8(ReadNote(path, "id-a").text) == typed; }));
}

TEST_F(AutosaveTest, TextTheProgramSetsIsNeverStoredByItself)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");
    FocusEditor();

    // Text set by the program (as an import or a cleared editor does) waits
    // for the next save the user causes.
    Pane()->SetText("set by the program");
    SpinFor(1200ms);
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha");
    EXPECT_EQ(ReadNote(path, "id-a").GetUpdatedText(), kOriginalUpdated);

    // Typed, then another note shown before the pause ends: the switch
    // saves the typed note, and nothing is saved into the note now shown.
    Pane()->SetText("alpha");
    FocusEditor();
    Type("1");
    ASSERT_EQ(Editor()->GetValue(), "alpha1");
    ASSERT_TRUE(SelectNode(Tree(), "Beta"));
    YieldForEvents(1);
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "id-b");
    EXPECT_EQ(ReadNote(path, "id-a").text, "alpha1");
    const std::string alphaUpdated = ReadNote(path, "id-a").GetUpdatedText();
    SpinFor(1200ms);
    EXPECT_EQ(ReadNote(path, "id-b").text, "beta");
    EXPECT_EQ(ReadNote(path, "id-b").GetUpdatedText(), kOriginalUpdated);
    EXPECT_EQ(ReadNote(path, "id-a").GetUpdatedText(), alphaUpdated);
}

TEST_F(AutosaveTest, ReplaceAllIsStoredLikeTyping)
{
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    StartWith(path, "id-a");

    wxFindDialogEvent event(wxEVT_FIND_REPLACE_ALL, wxID_ANY);
    event.SetFindString("a");
    event.SetReplaceString("o");
    event.SetEventObject(Editor());
    Editor()->GetEventHandler()->ProcessEvent(event);
    ASSERT_EQ(Editor()->GetValue(), "olpho");

    EXPECT_TRUE(SpinUntil([&] { return ReadNote(path, "id-a").text == "olpho"; }));
}

TEST_F(AutosaveTest, ANoteWithoutTitleOrFlagIsStoredWhileTypingAndNoDialogComes)
{
    const std::string path =
        MakeNotepadFile(m_dir, {{"id-x", "", "", "untitled"}, {"id-b", "Beta", "0", "b"}});
    // Any dialog, at start or at a save, would be caught by the test's safety
    // net as unexpected.
    StartWith(path, "id-x");
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "id-x");

    FocusEditor();
    Type(" more");
    ASSERT_EQ(Editor()->GetValue(), "untitled more");
    EXPECT_TRUE(SpinUntil([&] { return ReadNote(path, "id-x").text == "untitled more"; }));
    const Entry stored = ReadNote(path, "id-x");
    EXPECT_EQ(stored.subject, "");
    EXPECT_EQ(stored.category, "0") << "shown as public, stored as public";
}
