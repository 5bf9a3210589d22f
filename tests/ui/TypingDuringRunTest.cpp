// The window while a synchronisation run waits for the network, as a person
// uses it: typing goes into the editor and is kept, the notes list can be
// browsed, the commands that would clash with the run are greyed, a note the
// run brings into the editor keeps the cursor, and closing the window stops
// the run and keeps what was typed. The real application against the local
// sync server; keys and clicks go through the system's input.
#include "app/QuorvelApp.h"
#include "dialogs/SyncProgressDialog.h"
#include "store/NotepadDb.h"
#include "store/SqliteDb.h"
#include "store/SqliteStatement.h"
#include "store/StorageDate.h"
#include "sync/ServiceClient.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/StoreTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/FrameAutosave.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelToolBar.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/translation.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kLogin = "ala";
const char* const kPassword = "kot123";
const char* const kOld = "2021-01-01 10:00:00";
const char* const kNewer = "2021-03-01 10:00:00";

/// Takes steps while a run waits, one at each look, in order: the run yields
/// to the window at every step of its own and each yield brings one idle
/// event, so the steps land inside the run however slow the machine is. A
/// step is taken once its condition holds. Nothing here yields itself.
class DuringRun : public wxTimer
{
public:
    explicit DuringRun(QuorvelFrame* frame) : m_frame(frame)
    {
        Start(20);
        wxTheApp->Bind(wxEVT_IDLE, &DuringRun::OnIdle, this);
    }
    ~DuringRun() override
    {
        Stop();
        wxTheApp->Unbind(wxEVT_IDLE, &DuringRun::OnIdle, this);
    }

    DuringRun& Then(std::function<void()> step, std::function<bool()> when = {})
    {
        m_steps.push_back({std::move(step), std::move(when)});
        return *this;
    }
    /// Types the text in one look: the keys wait in the system's queue
    /// and reach the window in order at the run's next yield.
    DuringRun& Type(const wxString& text)
    {
        return Then([text] {
            wxUIActionSimulator sim;
            for (const wxUniChar c : text)
                sim.Char(static_cast<int>(c.GetValue()));
        });
    }

    size_t StepsTaken() const { return m_next; }
    bool AllTaken() const { return m_next == m_steps.size(); }
    int looksDuringRun = 0;
    int looksWithTheFrameDisabled = 0;

    void Notify() override { Look(); }

private:
    struct Step
    {
        std::function<void()> act;
        std::function<bool()> when;
    };

    void OnIdle(wxIdleEvent& event)
    {
        Look();
        event.Skip();
    }

    void Look()
    {
        // A step may open a menu or a box with a loop of its own.
        if (m_looking || !m_frame || !m_frame->IsHoldingForRun())
            return;
        m_looking = true;
        ++looksDuringRun;
        if (!m_frame->IsEnabled())
            ++looksWithTheFrameDisabled;
        if (m_next < m_steps.size() && (!m_steps[m_next].when || m_steps[m_next].when()))
            m_steps[m_next++].act();
        m_looking = false;
    }

    wxWeakRef<QuorvelFrame> m_frame;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_looking = false;
};

class TypingDuringRunTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        LocalSyncServer::Options options;
        options.accounts = {{kLogin, kPassword}};
        m_server = std::make_unique<LocalSyncServer>(options);
        ASSERT_TRUE(m_server->IsRunning()) << m_server->ErrorText();
        const std::string url = m_server->BaseUrl();
        Seed([url](QuorvelConfig& c) { c.SetString(STRING_SERVICE_URL, wxString::FromUTF8(url)); });
    }

    /// A notepad of the account holding these notes (id, title, text).
    std::string MakeNotepad(const std::vector<TestNote>& notes)
    {
        return WriteNotepad(NotepadBuilder().Notes(notes).Account(kLogin, kPassword, false),
                            m_dir.File("notes.dry"));
    }

    /// Another device's edit, through the service.
    void PutOnServer(const std::string& id, const std::string& title, const std::string& content,
                     const std::string& date = kNewer)
    {
        ServiceClient client(m_server->BaseUrl());
        std::string extra;
        const NoteUpload note{kLogin, kPassword, id, "0", title, content, "0", date, ""};
        ASSERT_EQ(client.SetNote(note, extra), 0) << client.GetLastError();
    }

    /// The server's text of a note ("" when it has none).
    std::string OnServer(const std::string& id)
    {
        ServiceClient client(m_server->BaseUrl());
        NoteAnswer answer;
        return client.GetNote(kLogin, kPassword, id, "", answer) == 0 ? answer.content : std::string();
    }

    /// Many notes stored on the server at once, straight into its database,
    /// as if other devices had sent them over time.
    void FillServer(int count, const std::string& prefix)
    {
        SqliteDb db;
        ASSERT_TRUE(db.Open(m_server->DatabasePath(), false)) << db.ErrorMessage();
        ASSERT_TRUE(db.Execute("BEGIN"));
        for (int i = 0; i < count; ++i)
        {
            SqliteStatement insert(db,
                                   "INSERT INTO notes (login, id, deleted, title, content, cat, date, extra) "
                                   "VALUES (?, ?, '0', ?, ?, '0', ?, '')");
            const std::string n = std::to_string(100000 + i);
            ASSERT_TRUE(insert.Bind(1, kLogin) && insert.Bind(2, prefix + n) && insert.Bind(3, "Notatka " + n)
                        && insert.Bind(4, "Treść notatki " + n + " z innego urządzenia")
                        && insert.Bind(5, kNewer) && insert.Execute())
                << db.ErrorMessage();
        }
        ASSERT_TRUE(db.Execute("COMMIT")) << db.ErrorMessage();
    }

    /// Requests of an operation in the server's log.
    int Requests(const std::string& operation)
    {
        std::ifstream log(m_server->LogPath());
        int count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find(" " + operation + " ") != std::string::npos;
        return count;
    }

    std::string EditorText() { return Editor()->GetValue().utf8_string(); }
    /// The run is fetching notes, as the status line says in either language.
    bool Downloading()
    {
        return StatusText(0).StartsWith(wxGetTranslation("Downloading %s of %s notes").BeforeFirst('%'));
    }

    /// Live notes by title, as stored.
    std::map<std::string, std::string> NotesByTitle()
    {
        std::vector<Entry> all;
        Entry live;
        live.deleted = false;
        m_frame->GetDb().GetEntries(live, NotepadDb::CRITERIA_DELETED, all, NotepadDb::NO_LIMIT);
        std::map<std::string, std::string> notes;
        for (Entry row : all)
        {
            m_frame->GetDb().GetEntry(row);
            notes[row.subject] = row.text;
        }
        return notes;
    }

    /// Whether each command is offered in the menu bar and on the tool bar.
    std::map<int, bool> CommandStates()
    {
        std::map<int, bool> states;
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (int id : {int(wxID_SAVE), int(ID_NEW_NOTEPAD), int(wxID_OPEN), int(wxID_CLOSE),
                       int(ID_DELETE_NOTE), int(ID_IMPORT), int(ID_NOTE_PROPERTIES), int(ID_ACCOUNT_SETTINGS),
                       int(ID_LANGUAGE), int(wxID_EXIT), int(ID_ADD_NOTE), int(ID_SEARCH), int(ID_EXPORT)})
            states[id] = bar->FindItem(id) && bar->IsEnabled(id);
        QuorvelToolBar* tools = m_frame->GetQuorvelToolBar();
        for (int id : {int(wxID_SAVE), int(ID_NOTE_PROPERTIES), int(ID_DELETE_NOTE), int(ID_ADD_NOTE)})
            states[-id] = tools->GetToolEnabled(id);
        return states;
    }

    std::unique_ptr<LocalSyncServer> m_server;
};

// --- Typing ----------------------------------------------------------------------

TEST_F(TypingDuringRunTest, TheWindowTakesTypingDuringARunOfTenThousandNotesAndKeepsBothTexts)
{
    constexpr int kNotes = 10000;
    const std::string original = "Dziennik: początek";
    StartWith(MakeNotepad({{"zz-diary", "Dziennik", "0", original, kOld}}));
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "zz-diary");
    Command(wxID_SAVE);
    ASSERT_EQ(OnServer("zz-diary"), original);
    const std::map<int, bool> before = CommandStates();

    // Meanwhile another device changed the diary and sent many notes; the
    // diary comes last in the server's list.
    PutOnServer("zz-diary", "Dziennik", "Dziennik: z telefonu",
                FormatStorageDate(StorageNow() + std::chrono::hours(1)));
    FillServer(kNotes, "s");
    FocusEditor();

    std::map<int, bool> during;
    int shownDuring = -1;
    DuringRun user(m_frame);
    user.Then([&] { during = CommandStates(); }, [&] { return Downloading(); }).Type(" i dopisek").Then([&] {
        shownDuring = Tree()->GetNodeCount();
    });
    Command(wxID_SAVE);

    // The window took every key while the run went on, never disabled.
    EXPECT_TRUE(user.AllTaken()) << user.StepsTaken() << " steps";
    EXPECT_GT(user.looksDuringRun, 10);
    EXPECT_EQ(user.looksWithTheFrameDisabled, 0);
    EXPECT_EQ(shownDuring, 1) << "the list is put right when the run ends";

    // The clashing commands were greyed, the rest offered; all are back now.
    for (int id : {int(wxID_SAVE), int(ID_NEW_NOTEPAD), int(wxID_OPEN), int(wxID_CLOSE), int(ID_DELETE_NOTE),
                   int(ID_IMPORT), int(ID_NOTE_PROPERTIES), int(ID_ACCOUNT_SETTINGS), int(ID_LANGUAGE),
                   -int(wxID_SAVE), -int(ID_NOTE_PROPERTIES), -int(ID_DELETE_NOTE)})
    {
        EXPECT_TRUE(before.at(id)) << id;
        EXPECT_FALSE(during.at(id)) << id;
    }
    for (int id : {int(wxID_EXIT), int(ID_ADD_NOTE), int(ID_SEARCH), int(ID_EXPORT), -int(ID_ADD_NOTE)})
        EXPECT_TRUE(during.at(id)) << id;
    EXPECT_EQ(CommandStates(), before);

    // What was typed is in the editor, the cursor after it, and stored; the
    // other device's text became a note of its own.
    const std::string typed = original + " i dopisek";
    EXPECT_EQ(EditorText(), typed);
    EXPECT_EQ(Editor()->GetInsertionPoint(), Editor()->GetLastPosition());
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "zz-diary");
    EXPECT_EQ(StoredNote("zz-diary").text, typed);
    const auto notes = NotesByTitle();
    EXPECT_EQ(RowCount(), kNotes + 2);
    int copies = 0;
    for (const auto& [title, text] : notes)
        if (title.rfind("Dziennik (conflict ", 0) == 0)
        {
            ++copies;
            EXPECT_EQ(text, "Dziennik: z telefonu");
        }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(Tree()->GetNodeCount(), kNotes + 2);
    EXPECT_EQ(Tree()->GetSelectedId(), "zz-diary");

    // The next run leaves the typed text on the server.
    Command(wxID_SAVE);
    EXPECT_EQ(OnServer("zz-diary"), typed);
    EXPECT_EQ(StoredNote("zz-diary").text, typed);
    EXPECT_EQ(RowCount(), kNotes + 2);
}

TEST_F(TypingDuringRunTest, TheListCanBeBrowsedAndTheAutosaveStoresWhatIsTypedMeanwhile)
{
    using namespace std::chrono_literals;
    FrameAutosave::SetDelays(100ms, 500ms);
    struct Restore
    {
        ~Restore() { FrameAutosave::SetDelays(FrameAutosave::kQuietDelay, FrameAutosave::kLongestDelay); }
    } restore;
    StartWith(MakeNotepad({{"a-first", "Pierwsza", "0", "pierwsza", kOld},
                           {"b-second", "Druga", "0", "druga", kOld}}),
              "a-first");
    Command(wxID_SAVE);
    FillServer(10000, "s");
    FocusEditor();

    int secondNode = -1;
    for (int node = 0; node < Tree()->GetNodeCount(); ++node)
        if (Tree()->GetNodeId(node) == "b-second")
            secondNode = node;
    ASSERT_NE(secondNode, -1);
    std::string shownAfterClick;
    DuringRun user(m_frame);
    user.Then(
            [&] {
                // A click on the second note's row, as a person makes it.
                wxUIActionSimulator sim;
                const wxRect row = Tree()->GetItemRect(secondNode);
                sim.MouseMove(
                    Tree()->ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2)));
                sim.MouseClick();
            },
            [&] { return Downloading(); })
        .Then([&] { shownAfterClick = m_frame->GetCurrentEntry().id; },
              [&] { return m_frame->GetCurrentEntry().id == "b-second"; })
        .Then([&] {
            Editor()->SetFocus();
            Editor()->SetInsertionPointEnd();
        })
        .Type(" plus")
        // The autosave stores it while the run still goes on.
        .Then([] {}, [&] { return StoredNote("b-second").text == "druga plus"; });
    Command(wxID_SAVE);

    EXPECT_TRUE(user.AllTaken()) << user.StepsTaken() << " steps";
    EXPECT_EQ(shownAfterClick, "b-second");
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "b-second");
    EXPECT_EQ(EditorText(), "druga plus");
    EXPECT_EQ(StoredNote("b-second").text, "druga plus");
    EXPECT_EQ(StoredNote("a-first").text, "pierwsza");
    EXPECT_EQ(Tree()->GetNodeCount(), 10002);
    EXPECT_EQ(Tree()->GetSelectedId(), "b-second");
}

TEST_F(TypingDuringRunTest, AClashingCommandThatStillArrivesDuringARunIsDropped)
{
    StartWith(MakeNotepad({{"n1", "Notatka", "0", "tekst", kOld}}));
    FillServer(1000, "s");
    DuringRun user(m_frame);
    // Through the accelerators' way in: any dialog would fail the test.
    user.Then(
        [this] {
            for (int id :
                 {int(wxID_OPEN), int(ID_NEW_NOTEPAD), int(wxID_CLOSE), int(ID_DELETE_NOTE), int(ID_IMPORT),
                  int(ID_NOTE_PROPERTIES), int(ID_ACCOUNT_SETTINGS), int(ID_LANGUAGE), int(wxID_SAVE)})
            {
                wxCommandEvent event(wxEVT_MENU, id);
                event.SetEventObject(m_frame);
                m_frame->ProcessWindowEvent(event);
            }
        },
        [&] { return Downloading(); });
    Command(wxID_SAVE);

    EXPECT_TRUE(user.AllTaken());
    EXPECT_TRUE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "n1");
    EXPECT_FALSE(StoredNote("n1").deleted);
    EXPECT_EQ(RowCount(), 1001);
    EXPECT_EQ(Requests("getList"), 1);
}

// --- A note the run brings into the editor -------------------------------------------

struct CursorCase
{
    const char* name;
    const char* server;
    long cursorBefore;
    long cursorAfter;
};

std::ostream& operator<<(std::ostream& out, const CursorCase& c)
{
    return out << c.name;
}

class CursorKept : public TypingDuringRunTest, public testing::WithParamInterface<CursorCase>
{};

TEST_P(CursorKept, WhenTheRunBringsANewTextIntoTheEditor)
{
    const CursorCase& c = GetParam();
    StartWith(MakeNotepad({{"n1", "Plan", "0", "Początek\nśrodek\nkoniec", kOld}}));
    Command(wxID_SAVE);
    PutOnServer("n1", "Plan", c.server);
    FocusEditor(c.cursorBefore);

    long duringRun = -1;
    DuringRun user(m_frame);
    // Seen while the run still waits: the editor follows at once.
    user.Then([&] { duringRun = Editor()->GetInsertionPoint(); },
              [&] { return Editor()->GetValue() == wxString::FromUTF8(c.server); });
    Command(wxID_SAVE);

    EXPECT_EQ(EditorText(), c.server);
    EXPECT_EQ(m_frame->GetCurrentEntry().text, c.server);
    EXPECT_EQ(Editor()->GetInsertionPoint(), c.cursorAfter);
    if (user.AllTaken())
    {
        EXPECT_EQ(duringRun, c.cursorAfter);
    }
    // Nothing was typed: no copy, and the next save keeps the new text.
    EXPECT_EQ(RowCount(), 1);
    m_frame->SaveEntry(false);
    EXPECT_EQ(StoredNote("n1").text, c.server);
}

// clang-format off
const CursorCase kCursorCases[] = {
    {"ChangedAfterTheCursor", "Początek\nśrodek\nkoniec, dopisany na telefonie", 9, 9},
    {"ChangedBeforeTheCursor", "Wstęp\nPoczątek\nśrodek\nkoniec", 9, 15},
    {"ChangedAroundTheCursor", "Początek\nŚRODEK\nkoniec", 11, 11},
    {"ShortenedBeforeTheCursor", "koniec", 20, 4},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Changes, CursorKept, testing::ValuesIn(kCursorCases),
                         [](const testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

// --- What the window shows -----------------------------------------------------------

/// The language setting's values.
const int kPolish = 0;
const int kEnglish = 1;

class ProgressBesideTheEditor : public TypingDuringRunTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        TypingDuringRunTest::SetUp();
        wxTranslations::Set(nullptr);
    }
};

TEST_P(ProgressBesideTheEditor, ShowsItsTextsWholeAndLeavesTheEditorFree)
{
    const int language = GetParam();
    Seed([language](QuorvelConfig& config) { config.SetInt(INT_LANGUAGE, language); });
    StartWith(
        MakeNotepad({{"n1", "Zakupy", "0", "Mleko, chleb", kOld}, {"n2", "Plan dnia", "0", "Rano", kOld}}),
        "n1");
    FillServer(10000, "s");
    FocusEditor();

    std::vector<std::string> cut;
    std::chrono::steady_clock::time_point downloading;
    bool outsideTheEditor = false;
    bool editorFocused = false;
    DuringRun user(m_frame);
    user.Type(", jajka")
        // A while into the downloads: the window has painted what it was told.
        .Then([&] { downloading = std::chrono::steady_clock::now(); }, [&] { return Downloading(); })
        .Then(
            [&] {
                auto* progress =
                    dynamic_cast<SyncProgressDialog*>(wxWindow::FindWindowByName(SyncProgressDialog::kName));
                ASSERT_TRUE(progress);
                ASSERT_TRUE(progress->IsShown());
                const wxRect window(wxPoint(0, 0), progress->GetClientSize());
                for (wxWindow* child : progress->GetChildren())
                {
                    // The note count is cut with an ellipsis when it must be.
                    const bool ellipsized = child->HasFlag(wxST_ELLIPSIZE_END);
                    if (!ellipsized && child->GetSize().x < child->GetBestSize().x)
                        cut.push_back(child->GetLabel().utf8_string());
                    if (!window.Contains(child->GetRect()))
                        cut.push_back("outside: " + child->GetLabel().utf8_string());
                }
                // It covers the editor's corner, not where its text starts.
                const wxRect editor = Editor()->GetScreenRect();
                outsideTheEditor = !progress->GetScreenRect().Contains(editor.GetTopLeft());
                editorFocused = wxWindow::FindFocus() == Editor();
                if (const char* dir = std::getenv("BRINDLET_SHOT_DIR"))
                    wxExecute(wxString::Format("import -window root %s/%s-sync-run.png", dir,
                                               language == kPolish ? "pl" : "en"),
                              wxEXEC_SYNC | wxEXEC_NOEVENTS);
            },
            [&] { return std::chrono::steady_clock::now() - downloading > std::chrono::milliseconds(100); });
    Command(wxID_SAVE);

    ASSERT_TRUE(user.AllTaken());
    EXPECT_TRUE(cut.empty()) << cut.front();
    EXPECT_TRUE(outsideTheEditor);
    EXPECT_TRUE(editorFocused);
    EXPECT_EQ(EditorText(), "Mleko, chleb, jajka");
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, ProgressBesideTheEditor, testing::Values(kPolish, kEnglish),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == kPolish ? "Polish" : "English");
                         });

// --- Closing ------------------------------------------------------------------------

TEST_F(TypingDuringRunTest, ClosingDuringARunStopsItAndClosesKeepingWhatWasTyped)
{
    StartWith(MakeNotepad({{"n1", "Notatka", "0", "tekst", kOld}}));
    Command(wxID_SAVE);
    FillServer(10000, "s");
    FocusEditor();
    wxWeakRef<QuorvelFrame> frame(m_frame);

    DuringRun user(m_frame);
    user.Type(" na koniec")
        .Then(
            [this] {
                wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
                exit.SetEventObject(m_frame);
                m_frame->ProcessWindowEvent(exit);
            },
            [&] { return Downloading(); });
    Command(wxID_SAVE);
    YieldForEvents();

    EXPECT_TRUE(user.AllTaken());
    EXPECT_FALSE(frame) << "the window should have closed once the run stopped";
    m_frame = nullptr;
    // The run was cut short, and the close started no other.
    EXPECT_EQ(Requests("getList"), 2);
    NotepadDb notepad;
    ASSERT_TRUE(notepad.Open(m_dir.File("notes.dry")));
    Entry n1;
    n1.id = "n1";
    ASSERT_TRUE(notepad.GetEntry(n1));
    EXPECT_EQ(n1.text, "tekst na koniec");
    std::vector<Entry> rows;
    EXPECT_LT(notepad.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, rows, NotepadDb::NO_LIMIT), 10001);
}

} // namespace
