// The note pane and its tree on their own, under a plain frame.
#include "dialogs/WebAddress.h"
#include "store/NotepadDb.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/UiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/treebase.h>
#include <wx/uiaction.h>

#include <memory>

namespace {
// The default category "0" makes a public note; only "1" makes a private one.
Entry MakeEntry(const std::string& id, const std::string& subject, const std::string& category = "0",
                const std::string& text = "")
{
    Entry entry;
    entry.id = id;
    entry.subject = subject;
    entry.category = category;
    entry.text = text;
    return entry;
}

// The number is taken before the entry is added, so ids count from 0 and match the node positions:
// the second title gets id-1.
std::vector<Entry> Titled(const std::vector<std::string>& subjects)
{
    std::vector<Entry> entries;
    for (const std::string& subject : subjects)
        entries.push_back(MakeEntry("id-" + std::to_string(entries.size()), subject));
    return entries;
}

/// What reached the window above the pane: selection notices from the tree
/// and commands chosen in its menu.
struct Heard
{
    int changing = 0;
    int changed = 0;
    // Read from the pane during the notice itself, which shows whether the selection was already
    // in place when the window was told.
    wxString idWhenChanged;
    std::vector<int> commands;
};

/// Answers the tree's pop-up menu when it opens: notes its item labels and
/// then presses keys in it, as a person would (Escape closes it).
struct MenuAnswer
{
    // A separator adds an empty string, so the list keeps the full layout of the menu.
    std::vector<wxString> labels;
    std::vector<int> keys{WXK_ESCAPE};
};

// A pane in a bare frame, with handlers that record what reaches the frame. The pane keeps the
// address of m_db, so the frame is destroyed in TearDown, before the members go. m_dir is declared
// before m_db, so the database object is destroyed first and its directory after it.
class NotePaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        PrepareLikeStartUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "pane test", wxDefaultPosition, wxSize(700, 500));
        m_pane = new QuorvelPanel(&m_db, m_frame, ID_PANE, wxDefaultPosition, wxDefaultSize);
        m_frame->Show();
        // The handlers hold their own shared reference, so the record outlives any event that
        // arrives while the window is being destroyed.
        auto heard = m_heard;
        m_frame->Bind(wxEVT_TREE_SEL_CHANGING, [heard](wxTreeEvent& event) {
            // Notices from other controls are ignored, so the counts belong to the tree alone.
            if (event.GetId() == ID_TREE)
                ++heard->changing;
        });
        QuorvelPanel* pane = m_pane;
        m_frame->Bind(wxEVT_TREE_SEL_CHANGED, [heard, pane](wxTreeEvent& event) {
            if (event.GetId() != ID_TREE)
                return;
            ++heard->changed;
            heard->idWhenChanged = pane->GetSelectedId();
        });
        m_frame->Bind(wxEVT_MENU,
                      [heard](wxCommandEvent& event) { heard->commands.push_back(event.GetId()); });
        auto menu = m_menu;
        m_pane->GetTree()->Bind(wxEVT_MENU_OPEN, [menu](wxMenuEvent& event) {
            // Skipping lets the normal handling of the menu go on after the keys are sent.
            event.Skip();
            if (!event.GetMenu() || !event.IsPopup())
                return;
            for (const wxMenuItem* item : event.GetMenu()->GetMenuItems())
                menu->labels.push_back(item->GetItemLabelText());
            // A pop-up menu holds the calling code until it closes. The keys are therefore sent
            // from its opening event; sent after the click, they would come too late.
            wxUIActionSimulator keys;
            for (int key : menu->keys)
                keys.Char(key);
        });
        YieldForEvents();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy only schedules the deletion of a frame; running events here completes it while
        // the database still exists.
        YieldForEvents();
    }

    QuorvelTreeCtrl* Tree() { return m_pane->GetTree(); }

    /// True when a note's node is selected.
    bool IsNodeSelected() { return Tree()->GetSelectedNode() != wxNOT_FOUND; }

    /// Clicks with a button at a point in the tree's client coordinates.
    void ClickAt(const wxPoint& point, wxMouseButton button)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(Tree()->ClientToScreen(point));
        // The move is handled before the button is pressed, so the click lands at the new place.
        YieldForEvents();
        mouse.MouseClick(button);
        YieldForEvents(10);
    }

    /// Presses a key in the focused window and lets it act.
    void Press(int key)
    {
        wxUIActionSimulator().Char(key);
        YieldForEvents(10);
    }

    std::shared_ptr<Heard> m_heard = std::make_shared<Heard>();
    std::shared_ptr<MenuAnswer> m_menu = std::make_shared<MenuAnswer>();
    TempDir m_dir;
    NotepadDb m_db;
    wxFrame* m_frame = nullptr;
    QuorvelPanel* m_pane = nullptr;
};
} // namespace

TEST_F(NotePaneTest, StartsEmptyWithTheNoNotepadTitleAndNoLink)
{
    EXPECT_EQ(m_pane->GetTitleLabel()->GetLabel(), "No notepad loaded.");
    EXPECT_EQ(m_pane->GetText(), "");
    EXPECT_FALSE(m_pane->GetLink()->IsShown());
    EXPECT_EQ(m_pane->GetSelectedId(), "");
    // The list takes its share of the width, enough for a few words.
    YieldForEvents();
    // The frame is 700 px wide, so the list must lie between 220 and about 350 px.
    EXPECT_GE(m_pane->GetSashPosition(), 220);
    EXPECT_LE(m_pane->GetSashPosition(), m_pane->GetClientSize().x / 2);
    EXPECT_TRUE(m_pane->IsSplit());
    EXPECT_EQ(m_pane->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(m_pane->GetTree()->GetId(), ID_TREE);
    EXPECT_EQ(m_pane->GetEditor()->GetId(), ID_EDITOR);
}

TEST_F(NotePaneTest, AnEmptyListShowsOnlyThePlaceholderNode)
{
    m_pane->ShowNote(Entry(), {}, 0);
    ASSERT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"no notes"}));
    // -1 is the answer for a node without an image, in both the normal and the selected state.
    EXPECT_EQ(Tree()->GetNodeImage(0, false), -1);
    EXPECT_EQ(Tree()->GetNodeImage(0, true), -1);
    EXPECT_FALSE(IsNodeSelected());
    // Filling does not select the placeholder, but a click does, and the pane then reports its id
    // like that of a note.
    ASSERT_TRUE(ClickNode(Tree(), 0));
    EXPECT_EQ(m_pane->GetSelectedId(), QuorvelTreeCtrl::kPlaceholderId);
    // The literal pins the value itself; the line above would still pass if the constant changed.
    EXPECT_EQ(m_pane->GetSelectedId(), "1111");
}

TEST_F(NotePaneTest, OnlyExactlyOneGivesThePrivateImages)
{
    // The category is compared as a whole string: a space before or after the 1 already makes the
    // note public, as does an empty category.
    const struct
    {
        std::string category;
        int normal;
        int selected;
    } cases[] = {
        {"1", QuorvelTreeCtrl::IMAGE_PRIVATE, QuorvelTreeCtrl::IMAGE_PRIVATE_SELECTED},
        {"0", QuorvelTreeCtrl::IMAGE_PUBLIC, QuorvelTreeCtrl::IMAGE_PUBLIC_SELECTED},
        {"", QuorvelTreeCtrl::IMAGE_PUBLIC, QuorvelTreeCtrl::IMAGE_PUBLIC_SELECTED},
        {" 1", QuorvelTreeCtrl::IMAGE_PUBLIC, QuorvelTreeCtrl::IMAGE_PUBLIC_SELECTED},
        {"1 ", QuorvelTreeCtrl::IMAGE_PUBLIC, QuorvelTreeCtrl::IMAGE_PUBLIC_SELECTED},
    };
    std::vector<Entry> entries;
    for (const auto& c : cases)
        entries.push_back(MakeEntry("id" + std::to_string(entries.size()), "s", c.category));
    Tree()->FillTree(Entry(), entries, static_cast<int>(entries.size()));
    // Nodes keep the order of the entries, so node i belongs to case i.
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
    {
        EXPECT_EQ(Tree()->GetNodeImage(i, false), cases[i].normal) << i;
        EXPECT_EQ(Tree()->GetNodeImage(i, true), cases[i].selected) << i;
    }
}

TEST_F(NotePaneTest, FillSelectsTheCurrentNoteAndKeepsTheArrayOrder)
{
    const std::vector<Entry> entries = {MakeEntry("c", "Zed"), MakeEntry("a", ""), MakeEntry("b", "Mid"),
                                        MakeEntry("ignored", "beyond count")};
    // The count, not the length of the list, decides how many nodes are made: 3 of the 4 entries
    // are used.
    m_pane->ShowNote(MakeEntry("b", "Mid", "0", "mid text"), entries, 3);
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"Zed", "", "Mid"}));
    EXPECT_EQ(m_pane->GetSelectedId(), "b");
    EXPECT_EQ(m_pane->GetText(), "mid text");
    EXPECT_EQ(m_pane->GetTitleLabel()->GetLabel(), "Mid");

    // count -1 leaves the tree, selection included, as it was.
    m_pane->ShowNote(MakeEntry("c", "Zed", "1", "zed text"), {}, -1);
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"Zed", "", "Mid"}));
    EXPECT_EQ(m_pane->GetSelectedId(), "b");
    // Text and selection come from different sources: the editor follows the note passed in, while
    // the tree still has b selected.
    EXPECT_EQ(m_pane->GetText(), "zed text");
}

TEST_F(NotePaneTest, TitlesWiderThanTheirRowAreCutAtTheEndAndOthersShownWhole)
{
    wxClientDC dc(Tree());
    dc.SetFont(Tree()->GetFont());
    const wxString shortTitle = "Zakupy";
    const wxString longTitle =
        wxString::FromUTF8("Spotkanie z Anną w sprawie budżetu na trzeci kwartał i planu wyjazdu");
    const int shortWidth = dc.GetTextExtent(shortTitle).x;
    const int longWidth = dc.GetTextExtent(longTitle).x;
    // Makes the cut cases real: half the long width is then no less than the short title, yet
    // still too narrow for the long one.
    ASSERT_GT(longWidth, 2 * shortWidth);

    struct Case
    {
        wxString title;
        int width;
        bool whole;
    };
    // The limit is inclusive: a title exactly as wide as its row stays whole, and one pixel less
    // cuts it.
    const Case cases[] = {
        {shortTitle, shortWidth, true},    {shortTitle, longWidth, true},     {longTitle, longWidth, true},
        {longTitle, longWidth - 1, false}, {longTitle, longWidth / 2, false}, {longTitle, shortWidth, false},
    };
    for (const Case& c : cases)
    {
        const wxString shown = QuorvelTreeCtrl::FitLabel(dc, c.title, c.width);
        if (c.whole)
        {
            EXPECT_EQ(shown, c.title) << c.width;
            continue;
        }
        EXPECT_TRUE(shown.EndsWith("...")) << shown << " at " << c.width;
        // Without its three dots, the shown text must be an unchanged beginning of the title.
        EXPECT_TRUE(c.title.StartsWith(shown.Left(shown.length() - 3))) << shown;
        EXPECT_LE(dc.GetTextExtent(shown).x, c.width) << shown;
    }
}

TEST_F(NotePaneTest, SelectionFollowsTheIdExactly)
{
    // The ids x and X differ only in case, so a comparison that ignored case would also pick the
    // second node.
    const std::vector<Entry> entries = {MakeEntry("x", "first"), MakeEntry("X", "second"),
                                        MakeEntry("x", "third")};
    // Several nodes with the current id: the last one stays selected.
    Tree()->FillTree(MakeEntry("x", ""), entries, 3);
    EXPECT_EQ(Tree()->GetSelectedNode(), 2);
    // No node with the current id: nothing selected.
    Tree()->FillTree(MakeEntry("y", ""), entries, 3);
    EXPECT_FALSE(IsNodeSelected());
    EXPECT_EQ(m_pane->GetSelectedId(), "");
    // A negative count leaves only the hidden root.
    Tree()->FillTree(MakeEntry("x", ""), entries, -5);
    EXPECT_TRUE(TreeLabels(Tree()).empty());
}

TEST_F(NotePaneTest, EachNodeOfTheCurrentNoteIsSelectedWithTheTreeNotices)
{
    EXPECT_EQ(Tree()->GetName(), "treeCtrl");
    const std::vector<Entry> entries = {MakeEntry("x", "first"), MakeEntry("X", "second"),
                                        MakeEntry("x", "third")};
    Tree()->FillTree(MakeEntry("x", ""), entries, 3);
    // Picked in turn like a click, so the window above heard both, each
    // time with the node already selected.
    EXPECT_EQ(m_heard->changing, 2);
    EXPECT_EQ(m_heard->changed, 2);
    EXPECT_EQ(m_heard->idWhenChanged, "x");

    // A refill with no node of the current note is silent.
    Tree()->FillTree(MakeEntry("none", ""), entries, 3);
    EXPECT_EQ(m_heard->changed, 2);
}

TEST_F(NotePaneTest, ClicksAndKeysMoveTheSelectionAsInATree)
{
    std::vector<std::string> subjects;
    // Sixty titles, Note 100 to Note 159, do not fit on the screen together, so End and Page Down
    // have to scroll.
    for (int i = 0; i < 60; ++i)
        subjects.push_back("Note " + std::to_string(100 + i));
    // The current note is empty and its id matches no node, so the case begins without a
    // selection.
    Tree()->FillTree(Entry(), Titled(subjects), 60);
    ASSERT_EQ(Tree()->GetSelectedNode(), wxNOT_FOUND);

    ASSERT_TRUE(ClickNode(Tree(), 3));
    EXPECT_EQ(m_heard->changed, 1);
    EXPECT_EQ(m_heard->idWhenChanged, "id-3");
    // Clicking the selected node again tells nothing new.
    ASSERT_TRUE(ClickNode(Tree(), 3));
    EXPECT_EQ(m_heard->changed, 1);

    // The last step presses Up on the first node, where the selection cannot move. The count below
    // is thus 5: one click and four moves.
    const struct
    {
        int key;
        int node;
    } steps[] = {{WXK_DOWN, 4}, {WXK_UP, 3}, {WXK_END, 59}, {WXK_HOME, 0}, {WXK_UP, 0}};
    for (const auto& step : steps)
    {
        Press(step.key);
        EXPECT_EQ(Tree()->GetSelectedNode(), step.node) << step.key;
    }
    EXPECT_EQ(m_heard->idWhenChanged, "id-0");
    EXPECT_EQ(m_heard->changed, 5);

    // A page down moves by what is on screen and keeps the node in sight.
    Press(WXK_PAGEDOWN);
    // From node 0 a page must move further than a few single steps; the exact distance depends on
    // the row height.
    EXPECT_GT(Tree()->GetSelectedNode(), 3);
    EXPECT_TRUE(Tree()->IsRowVisible(Tree()->GetSelectedNode()));
}

TEST_F(NotePaneTest, TypedLettersFindTitlesByTheirBeginning)
{
    Tree()->FillTree(Entry(), Titled({"apple", "Banana", "blueberry", "cherry", "Chestnut"}), 5);
    ASSERT_TRUE(ClickNode(Tree(), 0));

    // The same letter again goes on to the next title with it, regardless of case.
    Press('b');
    EXPECT_EQ(Tree()->GetSelectedId(), "id-1");
    Press('b');
    EXPECT_EQ(Tree()->GetSelectedId(), "id-2");
    // The pause ends the search begun with b; without it the next letters would be added to that
    // text and find nothing.
    wxMilliSleep(600);
    // Letters typed together narrow the search.
    Press('c');
    // The typed text grows from c to ches. The first three letters still fit cherry, and only the
    // s rules it out and leads to Chestnut.
    Press('h');
    Press('e');
    Press('s');
    EXPECT_EQ(Tree()->GetSelectedId(), "id-4");
    // No title starts so: the selection stays.
    wxMilliSleep(600);
    Press('z');
    EXPECT_EQ(Tree()->GetSelectedId(), "id-4");
}

TEST_F(NotePaneTest, RightClickSelectsTheNodeAndItsMenuCommandsReachTheWindow)
{
    Tree()->FillTree(Entry(), Titled({"one", "two", "three"}), 3);
    // Down and Return pick the first item of the menu.
    m_menu->keys = {WXK_DOWN, WXK_RETURN};
    ASSERT_TRUE(ClickNode(Tree(), 1, wxMOUSE_BTN_RIGHT));
    YieldForEvents(10);

    EXPECT_EQ(Tree()->GetSelectedId(), "id-1");
    EXPECT_EQ(m_heard->changed, 1);
    EXPECT_EQ(m_menu->labels, (std::vector<wxString>{"Add note", "", "Delete", "Properties", "", "Print"}));
    // Exactly one command may arrive; a second entry would mean that the choice was passed on
    // twice.
    EXPECT_EQ(m_heard->commands, (std::vector<int>{ID_ADD_NOTE}));
}

TEST_F(NotePaneTest, RightClickBelowTheNodesClearsTheSelectionAndStillShowsTheMenu)
{
    Tree()->FillTree(MakeEntry("id-0", ""), Titled({"one", "two"}), 2);
    // The fill itself selects node 0, so there is a selection for the right click to clear.
    ASSERT_EQ(Tree()->GetSelectedNode(), 0);
    const wxSize size = Tree()->GetClientSize();
    // Two rows end far above the bottom of the tree, so a point 5 px from the lower edge hits no
    // node.
    ClickAt(wxPoint(size.x / 2, size.y - 5), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Tree()->GetSelectedNode(), wxNOT_FOUND);
    EXPECT_EQ(m_pane->GetSelectedId(), "");
    // Four commands and two separators; the default Escape then closes the menu without choosing.
    EXPECT_EQ(m_menu->labels.size(), 6u);
}

TEST_F(NotePaneTest, TheContextKeyShowsTheMenuForTheSelectedNode)
{
    Tree()->FillTree(Entry(), Titled({"one", "two", "three"}), 3);
    ASSERT_TRUE(ClickNode(Tree(), 2));
    Press(WXK_MENU);
    EXPECT_EQ(m_menu->labels.size(), 6u);
    EXPECT_EQ(Tree()->GetSelectedId(), "id-2");
    // The one change comes from the click; opening the menu by key must not select the node again.
    EXPECT_EQ(m_heard->changed, 1);
}

TEST_F(NotePaneTest, LinkOnlyForPublicNotesWithLoginAndIdEncoded)
{
    // The login in the address comes from the account stored in the notepad, so the database has
    // to be open here.
    ASSERT_TRUE(m_db.Open(m_dir.File("n.dry")));
    ASSERT_TRUE(m_db.CreateTables());

    // Only "1" hides the link; an empty or unknown category counts as public, just as for the tree
    // images.
    const struct
    {
        std::string category;
        bool shown;
    } cases[] = {{"1", false}, {"0", true}, {"", true}, {"yes", true}};
    for (const auto& c : cases)
    {
        m_pane->ShowNote(MakeEntry("n1", "T", c.category), {}, -1);
        EXPECT_EQ(m_pane->GetLink()->IsShown(), c.shown) << c.category;
    }

    // No account row: "/id/" is followed directly by "/" and the id.
    m_pane->ShowNote(MakeEntry("n 1#", "T", "0"), {}, -1);
    // The space becomes %20 and the hash %23; left as it is, a hash would begin a fragment and cut
    // the id short.
    EXPECT_EQ(m_pane->GetLink()->GetURL(), wxString(kSiteAddress) + "/id//n%201%23");

    ASSERT_TRUE(m_db.SetAccount("jan&ewa", "pw", false));
    m_pane->ShowNote(MakeEntry("ab-9", "T", "0"), {}, -1);
    // The ampersand in the login is encoded as %26, while letters, digits and the hyphen of the id
    // stay as they are.
    EXPECT_EQ(m_pane->GetLink()->GetURL(), wxString(kSiteAddress) + "/id/jan%26ewa/ab-9");
    EXPECT_EQ(m_pane->GetLink()->GetLabel(), "link");

    // An empty address hides the link, even though the note shown is public.
    m_pane->SetLink("");
    EXPECT_FALSE(m_pane->GetLink()->IsShown());
}

TEST_F(NotePaneTest, ClickingTheLinkGoesThroughOpenUrl)
{
    // Created before the click so that it is in place when the address is opened.
    RecordedLaunches launches;
    m_pane->SetLink("https://www.brindlet.example/id/a/b");
    // The event is built by hand and given to the handler directly, so the case depends on neither
    // the mouse nor the link being visible.
    wxHyperlinkEvent click(m_pane->GetLink(), m_pane->GetLink()->GetId(), m_pane->GetLink()->GetURL());
    m_pane->GetLink()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(launches.Addresses(), (std::vector<wxString>{"https://www.brindlet.example/id/a/b"}));
}

TEST_F(NotePaneTest, TextGoesInAndOut)
{
    // Letters beyond ASCII and a line end must come back exactly as they were set.
    m_pane->SetText(wxString::FromUTF8("Zażółć gęślą jaźń\nline two"));
    EXPECT_EQ(m_pane->GetText(), wxString::FromUTF8("Zażółć gęślą jaźń\nline two"));
}
