/*
 * Runs the application through start and stop and checks what the main window makes of the stored
 * settings and the notepad file. A case usually seeds the settings, calls Start, and reads the
 * title, menus, tool bar, status bar or tree. What has to last is checked after Stop, either
 * through a fresh QuorvelConfig or by a second Start. Seed must precede the Start that is to see
 * its values, and a call that opens a modal dialog is wrapped in wxTEST_DIALOG, which supplies the
 * answer.
 */
#include "app/QuorvelApp.h"
#include "dialogs/QuorvelAuthWizard.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/StoreTestSupport.h"
#include "tests/support/TempDir.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelToolBar.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {
// True only when all four commands are enabled, so a false result says that at least one is off,
// not which.
bool ToolsEnabled(QuorvelFrame* frame)
{
    QuorvelToolBar* bar = frame->GetQuorvelToolBar();
    return bar->GetToolEnabled(wxID_SAVE) && bar->GetToolEnabled(ID_ADD_NOTE)
           && bar->GetToolEnabled(ID_NOTE_PROPERTIES) && bar->GetToolEnabled(ID_DELETE_NOTE);
}

// An empty login leaves out both the account and the synch time, which gives the plain Account
// menu. The notepad lies inside dir, so callers keep their TempDir alive for the whole test.
std::string MakeNotepad(const TempDir& dir, const std::string& login)
{
    NotepadBuilder notepad;
    if (!login.empty())
        notepad.Account(login, "secret", true).Synch("2026-12-01 10:00:00");
    return WriteNotepad(notepad, dir.File("notes.dry"));
}

/// The file's bytes and its modification time to the nanosecond.
struct FileState
{
    std::string bytes;
    long long mtimeNs = 0;
    // Both parts count: rewriting the same bytes leaves the content equal but moves the
    // modification time.
    bool operator==(const FileState& other) const { return bytes == other.bytes && mtimeNs == other.mtimeNs; }
};

// A path that cannot be read gives empty bytes and time 0, so two missing files would compare
// equal; callers make sure the file exists first.
FileState ReadFileState(const std::string& path)
{
    FileState state;
    std::ifstream in(path, std::ios::binary);
    state.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    struct stat info = {};
    // The long long factor keeps the sum in 64 bits with no nanosecond lost: 2 s and 5 ns give
    // 2000000005.
    if (stat(path.c_str(), &info) == 0)
        state.mtimeNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    return state;
}

class FrameTest : public AppTest
{};
} // namespace

TEST_F(FrameTest, WithoutNotepadShowsTwoMenusAndDisabledCommands)
{
    Start();
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet");
    EXPECT_EQ(MenuTitles(), (std::vector<wxString>{"Notepad", "Help"}));
    wxMenuBar* bar = m_frame->GetMenuBar();
    EXPECT_FALSE(bar->IsEnabled(wxID_SAVE));
    EXPECT_FALSE(bar->IsEnabled(wxID_CLOSE));
    // Open must stay usable, as it leads out of the state without a notepad.
    EXPECT_TRUE(bar->IsEnabled(wxID_OPEN));
    EXPECT_FALSE(ToolsEnabled(m_frame));
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(2), "");
}

TEST_F(FrameTest, ReopenedNotepadShowsFiveMenusTitleAccountAndSynchText)
{
    TempDir dir;
    // wxWidgets menus read a single ampersand as the mark of a mnemonic, so this login shows whole
    // in the Account title only if the window escapes it.
    const std::string path = MakeNotepad(dir, "ewa&jan");
    Seed([&](QuorvelConfig& c) { c.SetString(STRING_RECENT_DB, wxString::FromUTF8(path)); });
    Start();
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet - " + wxString::FromUTF8(path));
    EXPECT_EQ(MenuTitles(),
              (std::vector<wxString>{"Notepad", "Note", "Text format", "Account: ewa&jan", "Help"}));
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(wxID_SAVE));
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(wxID_CLOSE));
    EXPECT_TRUE(ToolsEnabled(m_frame));
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(2), "2026-12-01 10:00:00");
}

TEST_F(FrameTest, TheNotepadListedWhileTheToolkitStartsIsShownAsTheSettingsAndLanguageSayAtTheEnd)
{
    const std::string first = WriteNotepad(
        NotepadBuilder().Notes({{"a", "żaba", "1", ""}, {"b", "Zebra", "1", ""}, {"c", "ćma", "1", ""}}),
        m_dir.File("first.dry"));
    const std::string second =
        WriteNotepad(NotepadBuilder().Notes({{"x", "drugi", "1", ""}}), m_dir.File("second.dry"));
    // Returns a function for Seed. Path and language are captured by value because the inner
    // lambda is used after this one has returned.
    const auto settings = [](const std::string& path, int language) {
        return [path, language](QuorvelConfig& config) {
            config.SetString(STRING_RECENT_DB, wxString::FromUTF8(path));
            config.SetInt(INT_LANGUAGE, language);
        };
    };
    // English order treats an accented letter like its base letter: ćma sorts under c, and żaba
    // comes before Zebra because a precedes e. The notes are written in yet another order, so an
    // unsorted list would fail.
    const std::vector<wxString> english = {wxString::FromUTF8("ćma"), wxString::FromUTF8("żaba"), "Zebra"};
    // In Polish ż is a letter of its own after z, so Zebra now precedes żaba.
    const std::vector<wxString> polish = {wxString::FromUTF8("ćma"), "Zebra", wxString::FromUTF8("żaba")};

    // Listed early as the settings were; the window shows that listing.
    Seed(settings(first, 1));
    // Begins with the settings seeded just before. In the later rounds a second Seed falls between
    // this call and Start, so the early listing no longer matches what the window must show.
    wxGetApp().StartReopening();
    Start();
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet - " + wxString::FromUTF8(first));
    EXPECT_EQ(TreeLabels(), english);
    EXPECT_EQ(StoredNote("b").subject, "Zebra") << "the window's connection is the early one";
    Stop();

    // Polish chosen meanwhile: listed again in its order.
    Seed(settings(first, 1));
    wxGetApp().StartReopening();
    Seed(settings(first, 0));
    Start();
    EXPECT_EQ(TreeLabels(), polish);
    Stop();

    // Another notepad chosen meanwhile: that one is opened.
    Seed(settings(first, 1));
    wxGetApp().StartReopening();
    Seed(settings(second, 1));
    Start();
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet - " + wxString::FromUTF8(second));
    EXPECT_EQ(TreeLabels(), std::vector<wxString>{"drugi"});
}

TEST_F(FrameTest, AccountMenuWithoutLoginIsPlain)
{
    TempDir dir;
    const std::string path = MakeNotepad(dir, "");
    Seed([&](QuorvelConfig& c) { c.SetString(STRING_RECENT_DB, wxString::FromUTF8(path)); });
    Start();
    // Menu positions count from 0: Notepad, Note, Text format, then Account at 3.
    EXPECT_EQ(m_frame->GetMenuBar()->GetMenuLabelText(3), "Account");
}

TEST_F(FrameTest, RecentNotepadThatCannotOpenShowsErrorAndTwoMenus)
{
    TempDir dir;
    const std::string path = dir.File("broken.dry");
    // The file exists and can be read, but 4096 equal letters form no database, so the failure
    // comes from the content and not from a missing path.
    ASSERT_TRUE(WriteFileBytes(path, std::string(4096, 'x')));
    Seed([&](QuorvelConfig& c) { c.SetString(STRING_RECENT_DB, wxString::FromUTF8(path)); });
    wxString caption, message;
    // The box opens while Start is still running, so the hook has to surround Start itself. Its
    // texts are copied out because the box is gone when they are checked.
    wxTEST_DIALOG(Start(), ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                      caption = box->GetTitle();
                      message = box->GetMessage();
                      return wxID_OK;
                  }));
    EXPECT_EQ(caption, "Notepad not opened");
    EXPECT_NE(message.Find(wxString::FromUTF8(path)), wxNOT_FOUND) << message;
    EXPECT_TRUE(message.EndsWith("\n\nDetails: file is not a database")) << message;
    EXPECT_EQ(MenuTitles().size(), 2u);
    Stop();
    // Read through a new object after Stop, so this is the stored value and not one held by the
    // running application.
    QuorvelConfig config;
    EXPECT_EQ(config.GetString(STRING_RECENT_DB), wxString::FromUTF8(path)) << "kept for the next start";
}

TEST_F(FrameTest, AltArrowsShowBoxesAndAltUpDoesNothing)
{
    Start();
    const std::pair<int, const char*> cases[] = {
        {ID_ALT_DOWN, "down"}, {ID_ALT_LEFT, "left"}, {ID_ALT_RIGHT, "right"}};
    for (const auto& [id, text] : cases)
    {
        // Declared inside the loop: were no box to set it, the text of the previous case could not
        // pass for this one.
        wxString seen;
        wxTEST_DIALOG(Command(id), ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                          EXPECT_EQ(box->GetTitle(), "Message");
                          seen = box->GetMessage();
                          return wxID_OK;
                      }));
        EXPECT_EQ(seen, text);
    }
    Command(ID_ALT_UP); // the safety net fails the test if anything appears
}

TEST_F(FrameTest, GeometryIsStoredAtCloseAndRestoredAtStart)
{
    // The four numbers are x, y, width and height: this string gives position (10, 20) and size
    // 800 by 600.
    Seed([](QuorvelConfig& c) { c.SetString(STRING_WINDOW_POSITION, "10 20 800 600"); });
    Start();
    EXPECT_EQ(m_frame->GetSize(), wxSize(800, 600));
    EXPECT_EQ(m_frame->GetPosition(), wxPoint(10, 20));
    m_frame->SetSize(30, 40, 700, 500);
    // A window system may apply a move after the call returns, so events run before the position
    // is read.
    YieldForEvents();
    // Kept in a local because Stop ends the window before the stored string is compared.
    const wxPoint pos = m_frame->GetPosition();
    EXPECT_EQ(pos, wxPoint(30, 40));
    Stop();
    QuorvelConfig config;
    EXPECT_EQ(config.GetString(STRING_WINDOW_POSITION), wxString::Format("%d %d 700 500", pos.x, pos.y));

    // The next start puts it back there.
    Start();
    EXPECT_EQ(m_frame->GetPosition(), wxPoint(30, 40));
    EXPECT_EQ(m_frame->GetSize(), wxSize(700, 500));
}

TEST_F(FrameTest, MalformedOrTinyGeometryStillOpensAUsableWindow)
{
    // Two numbers, eight numbers and no number at all: each is refused as a whole and the default
    // size is used, with no part of the string applied.
    for (const char* stored : {"10 20", "1 2 3 4 5 6 7 8", "junk"})
    {
        Seed([&](QuorvelConfig& c) { c.SetString(STRING_WINDOW_POSITION, stored); });
        Start();
        EXPECT_EQ(m_frame->GetSize(), wxSize(900, 600)) << stored;
        Stop();
    }
}

TEST_F(FrameTest, FirstStartClearsTheFirstRunMark)
{
    Seed([](QuorvelConfig& c) { c.SetBool(BOOL_FIRST_RUN, true); });
    // The first start shows the wizard; cancelling it still clears the mark.
    // A real wizard runs the event loop: nothing posted may keep it busy
    // (this never returned while a run waited for the window to be built).
    wxTEST_DIALOG(Start(), ExpectDialog<QuorvelAuthWizard>([](QuorvelAuthWizard*) {
                      // Stands in for the loop of a real wizard. The call returns only once no
                      // pending event is left, so a handler that kept posting itself again would
                      // hang here.
                      wxTheApp->ProcessPendingEvents();
                      return int(wxID_CANCEL);
                  }));
    EXPECT_FALSE(theConfig->GetBool(BOOL_FIRST_RUN));
    Stop();
    // The check above saw the running settings; this one proves that the cleared mark was also
    // stored.
    QuorvelConfig config;
    EXPECT_FALSE(config.GetBool(BOOL_FIRST_RUN));
}

TEST_F(FrameTest, AStartWithoutAnySettingsIsAFirstStartInEnglishThatReopensTheNotepadNextTime)
{
    TempDir dir;
    const std::string path = MakeNotepad(dir, "");
    // The assertion also requires that the settings file was there to remove; otherwise the case
    // would not show that its absence makes a first start.
    ASSERT_TRUE(wxRemoveFile(QuorvelConfig::DefaultUserFile()));

    bool wizard = false;
    wxTEST_DIALOG(Start(), ExpectDialog<QuorvelAuthWizard>([&wizard](QuorvelAuthWizard*) {
                      wizard = true;
                      return int(wxID_CANCEL);
                  }));
    EXPECT_TRUE(wizard) << "a start without settings is a first start";
    bool splash = false;
    // The list of top-level windows also holds hidden ones, hence the test of IsShown besides the
    // type.
    for (wxWindow* window : wxTopLevelWindows)
        splash |= dynamic_cast<wxSplashScreen*>(window) != nullptr && window->IsShown();
    EXPECT_FALSE(splash) << "the splash screen would cover the wizard";
    EXPECT_EQ(MenuTitles(), (std::vector<wxString>{"Notepad", "Help"}));

    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(path)));
    ASSERT_TRUE(m_frame->GetDb().IsOpen());
    EXPECT_TRUE(m_frame->GetMenuBar()->IsChecked(ID_SPELL_CHECK)) << "spelling is checked";
    Stop();

    // Nothing asked the second time; the notepad of last time opens.
    Start();
    // This Start has no dialog hook around it, so a wizard shown again would fail the test.
    EXPECT_TRUE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet - " + wxString::FromUTF8(path));
}

TEST_F(FrameTest, ASessionWithoutChangesLeavesTheNotepadFileUntouched)
{
    // A null login means that no account row is written at all, which differs from a login with an
    // empty password.
    const struct
    {
        const char* name;
        const char* login;
        const char* password;
        bool autologin;
    } cases[] = {
        {"no account row", nullptr, nullptr, false},
        {"login without password", "ala", "", false},
        {"remembered password", "ala", "kot123", true},
    };
    for (const auto& c : cases)
    {
        TempDir dir;
        const std::string path = dir.File("quiet.dry");
        NotepadBuilder notepad;
        notepad.Notes({{"n1", "Note", "0", "text"}});
        if (c.login)
            notepad.Account(c.login, c.password, c.autologin).Synch("2026-12-01 10:00:00");
        ASSERT_TRUE(notepad.Write(path)) << notepad.Error();
        // Taken after the notepad is written and before the application opens it; the second
        // reading follows Stop, so writes at opening, while running and at closing would all show.
        const FileState before = ReadFileState(path);
        Seed([](QuorvelConfig& config) { config.SetBool(BOOL_WORK_OFFLINE, true); });
        StartWith(path, "n1");
        // Proves that the notepad was really opened and its note shown; a file that was never
        // opened would stay untouched too.
        ASSERT_EQ(Pane()->GetSelectedId(), "n1") << c.name;
        Stop();
        EXPECT_TRUE(ReadFileState(path) == before) << c.name;
    }
}

TEST_F(FrameTest, ExitClosesWithoutQuestion)
{
    Start();
    // Used only as an address to look up in the list below; the window it points to is destroyed
    // by then.
    wxWindow* frame = m_frame;
    Command(wxID_EXIT);
    // wxWidgets deletes a closed top-level window later, from the event loop, so the list is
    // correct only after events have run.
    YieldForEvents();
    EXPECT_TRUE(wxTopLevelWindows.IndexOf(frame) == wxNOT_FOUND);
    // The window no longer exists, so the fixture must not keep a pointer to it. OnExit is then
    // called directly, as this case does not go through Stop.
    m_frame = nullptr;
    wxGetApp().OnExit();
}

TEST_F(FrameTest, TheNotesListShowsTitlesAtTheDefaultSizeAndKeepsTheWidthTheUserGivesIt)
{
    const std::vector<TestNote> notes = {{"a", "Shopping list for the weekend", "0", ""},
                                         {"b", "Ideas\nsecond line", "1", ""},
                                         {"c", "Zażółć gęślą jaźń, wesoły", "0", ""}};
    StartWith(notes);
    ASSERT_EQ(m_frame->GetSize(), wxSize(900, 600)) << "the default size";
    YieldForEvents(5);
    QuorvelPanel* pane = Pane();
    const int width = pane->GetSashPosition();
    // The list gets between a quarter and half of the pane: 225 to 450 px if the pane is 900 px
    // wide.
    EXPECT_GE(width, pane->GetClientSize().x / 4);
    EXPECT_LE(width, pane->GetClientSize().x / 2);

    // Every title is drawn whole; a title of two lines shows its first.
    QuorvelTreeCtrl* tree = Tree();
    wxClientDC dc(tree);
    dc.SetFont(tree->GetFont());
    // The width left for a title is the client width less 23 px, so a tree 300 px wide leaves 277.
    const int room = tree->GetClientSize().x - 3 - 16 - 4;
    for (int node = 0; node < tree->GetNodeCount(); ++node)
    {
        const wxString shown = QuorvelTreeCtrl::FirstLine(tree->GetNodeLabel(node));
        // FitLabel returns a title that fits unchanged, so equality means that nothing was cut.
        EXPECT_EQ(QuorvelTreeCtrl::FitLabel(dc, shown, room), shown) << shown << " in " << room << " px";
        EXPECT_FALSE(shown.Contains("\n"));
    }
    // The ellipsis stands for further text only: a second line with words brings it, a rest of
    // mere white space does not.
    EXPECT_EQ(QuorvelTreeCtrl::FirstLine("Ideas\nsecond line"), wxString::FromUTF8("Ideas…"));
    EXPECT_EQ(QuorvelTreeCtrl::FirstLine("Ideas\r\n  \n"), "Ideas");
    EXPECT_EQ(QuorvelTreeCtrl::FirstLine("One line"), "One line");

    // The user drags the sash: the width is kept for the next start.
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates. Half the sash size is added to hit the middle of
    // the sash and not its edge.
    const wxPoint sash =
        pane->ClientToScreen(wxPoint(width + pane->GetSashSize() / 2, pane->GetClientSize().y / 2));
    sim.MouseMove(sash);
    YieldForEvents();
    sim.MouseDown();
    YieldForEvents();
    // Events run between the steps so that the splitter sees press, move and release one after the
    // other, as in a real drag.
    sim.MouseMove(sash + wxPoint(60, 0));
    YieldForEvents();
    sim.MouseUp();
    YieldForEvents(5);
    const int dragged = pane->GetSashPosition();
    EXPECT_NEAR(dragged, width + 60, 3);
    Stop();

    // The window grows from 900 to 1000 px. A width kept as a share would turn 300 px into about
    // 333, so equality shows that pixels are kept.
    Seed([](QuorvelConfig& c) { c.SetString(STRING_WINDOW_POSITION, "0 0 1000 700"); });
    StartWith(m_path);
    YieldForEvents(5);
    EXPECT_EQ(Pane()->GetSashPosition(), dragged) << "whatever the window's size";
}
