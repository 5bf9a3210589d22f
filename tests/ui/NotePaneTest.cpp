// The note pane and its tree on their own, under a plain frame.
#include "GuiTestSupport.h"
#include "UiTestSupport.h"
#include "store/NotepadDb.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"
#include "ui/WebAddress.h"

#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/stattext.h>

namespace {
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

class NotePaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        PrepareLikeStartUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "pane test", wxDefaultPosition, wxSize(700, 500));
        m_pane = new QuorvelPanel(&m_db, m_frame, ID_PANE, wxDefaultPosition, wxDefaultSize);
        m_frame->Show();
        YieldForEvents();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        YieldForEvents();
    }

    QuorvelTreeCtrl* Tree() { return m_pane->GetTree(); }

    /// True when a note's node is selected.
    bool IsNodeSelected() { return Tree()->GetSelectedNode() != wxNOT_FOUND; }

    TempDir m_dir;
    NotepadDb m_db;
    wxFrame* m_frame = nullptr;
    QuorvelPanel* m_pane = nullptr;
};
}

TEST_F(NotePaneTest, StartsEmptyWithTheNoNotepadTitleAndNoLink)
{
    EXPECT_EQ(m_pane->GetTitleLabel()->GetLabel(), "No notepad loaded.");
    EXPECT_EQ(m_pane->GetText(), "");
    EXPECT_FALSE(m_pane->GetLink()->IsShown());
    EXPECT_EQ(m_pane->GetSelectedId(), "");
    EXPECT_EQ(m_pane->GetSashPosition(), 190);
    EXPECT_TRUE(m_pane->IsSplit());
    EXPECT_EQ(m_pane->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(m_pane->GetTree()->GetId(), ID_TREE);
    EXPECT_EQ(m_pane->GetEditor()->GetId(), ID_EDITOR);
}

TEST_F(NotePaneTest, AnEmptyListShowsOnlyThePlaceholderNode)
{
    m_pane->ShowNote(Entry(), {}, 0);
    ASSERT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"no notes"}));
    EXPECT_EQ(Tree()->GetNodeImage(0, false), -1);
    EXPECT_EQ(Tree()->GetNodeImage(0, true), -1);
    EXPECT_FALSE(IsNodeSelected());
    ASSERT_TRUE(ClickNode(Tree(), 0));
    EXPECT_EQ(m_pane->GetSelectedId(), QuorvelTreeCtrl::kPlaceholderId);
    EXPECT_EQ(m_pane->GetSelectedId(), "1111");
}

TEST_F(NotePaneTest, OnlyExactlyOneGivesThePrivateImages)
{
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
    m_pane->ShowNote(MakeEntry("b", "Mid", "0", "mid text"), entries, 3);
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"Zed", "", "Mid"}));
    EXPECT_EQ(m_pane->GetSelectedId(), "b");
    EXPECT_EQ(m_pane->GetText(), "mid text");
    EXPECT_EQ(m_pane->GetTitleLabel()->GetLabel(), "Mid");

    // count -1 leaves the tree, selection included, as it was.
    m_pane->ShowNote(MakeEntry("c", "Zed", "1", "zed text"), {}, -1);
    EXPECT_EQ(TreeLabels(Tree()), (std::vector<wxString>{"Zed", "", "Mid"}));
    EXPECT_EQ(m_pane->GetSelectedId(), "b");
    EXPECT_EQ(m_pane->GetText(), "zed text");
}

TEST_F(NotePaneTest, SelectionFollowsTheIdExactly)
{
    const std::vector<Entry> entries = {MakeEntry("x", "first"), MakeEntry("X", "second"), MakeEntry("x", "third")};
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

TEST_F(NotePaneTest, LinkOnlyForPublicNotesWithLoginAndIdEncoded)
{
    ASSERT_TRUE(m_db.Open(m_dir.File("n.dry")));
    ASSERT_TRUE(m_db.CreateTables());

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
    EXPECT_EQ(m_pane->GetLink()->GetURL(), wxString(kSiteAddress) + "/id//n%201%23");

    ASSERT_TRUE(m_db.SetAccount("jan&ewa", "pw", false));
    m_pane->ShowNote(MakeEntry("ab-9", "T", "0"), {}, -1);
    EXPECT_EQ(m_pane->GetLink()->GetURL(), wxString(kSiteAddress) + "/id/jan%26ewa/ab-9");
    EXPECT_EQ(m_pane->GetLink()->GetLabel(), "link");

    m_pane->SetLink("");
    EXPECT_FALSE(m_pane->GetLink()->IsShown());
}

TEST_F(NotePaneTest, ClickingTheLinkGoesThroughOpenUrl)
{
    RecordedLaunches launches;
    m_pane->SetLink("https://www.brindlet.example/id/a/b");
    wxHyperlinkEvent click(m_pane->GetLink(), m_pane->GetLink()->GetId(), m_pane->GetLink()->GetURL());
    m_pane->GetLink()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(launches.Addresses(), (std::vector<wxString>{"https://www.brindlet.example/id/a/b"}));
}

TEST_F(NotePaneTest, TextGoesInAndOutAndThroughFiles)
{
    m_pane->SetText(wxString::FromUTF8("Zażółć gęślą jaźń\nline two"));
    EXPECT_EQ(m_pane->GetText(), wxString::FromUTF8("Zażółć gęślą jaźń\nline two"));
    const wxString path = wxString::FromUTF8(m_dir.File("out.txt"));
    ASSERT_TRUE(m_pane->SaveFile(path));
    m_pane->SetText("");
    ASSERT_TRUE(m_pane->LoadFile(path));
    EXPECT_EQ(m_pane->GetText(), wxString::FromUTF8("Zażółć gęślą jaźń\nline two"));
    wxLogNull quiet;
    EXPECT_FALSE(m_pane->LoadFile(wxString::FromUTF8(m_dir.File("missing.txt"))));
}
