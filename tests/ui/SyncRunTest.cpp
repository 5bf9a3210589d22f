// A synchronisation run as a person sees it: the window stays up and
// repaints, the progress window counts and cancels, failures say what
// happened, both sides of a conflict survive, and the editor always shows
// what the notepad holds. The real application against the local server.
#include "app/QuorvelApp.h"
#include "dialogs/SyncProgressDialog.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"
#include "sync/ServiceClient.h"
#include "tests/support/AppTest.h"
#include "tests/support/CannedServer.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/StoreTestSupport.h"
#include "tests/support/WizardDriver.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/button.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <chrono>
#include <map>

namespace {

const char* const kLogin = "ala";
const char* const kPassword = "kot123";
const char* const kOld = "2021-01-01 10:00:00";
const char* const kNewer = "2021-03-01 10:00:00";

/// Watches the window while a run goes on: counts timer ticks (the event
/// loop is alive), notes whether the frame was usable meanwhile, reads the
/// progress window's texts and presses its Cancel button when told.
class RunWatcher : public wxTimer
{
public:
    explicit RunWatcher(QuorvelFrame* frame) : m_frame(frame)
    {
        Start(20);
        // Every step of a run yields, and a yield sends one idle event: the
        // watcher looks then too, so a cancel lands at a known step however
        // slow the machine, not whenever the timer comes round.
        wxTheApp->Bind(wxEVT_IDLE, &RunWatcher::OnIdle, this);
    }
    ~RunWatcher() override { wxTheApp->Unbind(wxEVT_IDLE, &RunWatcher::OnIdle, this); }

    /// Presses Cancel once the progress window has shown this text, or has
    /// been up for the time given.
    std::function<bool(const wxString& message)> cancelWhen;

    void Notify() override
    {
        ++ticks;
        if (m_frame && m_frame->IsShown() && m_frame->IsHoldingForRun())
            ++(m_frame->IsEnabled() ? ticksUsableDuringRun : ticksDisabledDuringRun);
        Look();
    }

    void OnIdle(wxIdleEvent& event)
    {
        Look();
        event.Skip();
    }

    void Look()
    {
        auto* progress =
            dynamic_cast<SyncProgressDialog*>(wxWindow::FindWindowByName(SyncProgressDialog::kName));
        if (!progress || !progress->IsShown())
            return;
        const wxString message = progress->GetMessage();
        if (messages.empty() || messages.back() != message)
            messages.push_back(message);
        if (!cancelled && cancelWhen && cancelWhen(message))
        {
            cancelled = true;
            wxWindow* button = progress->FindWindow(wxID_CANCEL);
            ASSERT_TRUE(button);
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        }
    }

    int ticks = 0;
    int ticksUsableDuringRun = 0;
    int ticksDisabledDuringRun = 0;
    bool cancelled = false;
    std::vector<wxString> messages;

private:
    QuorvelFrame* m_frame;
};

/// Writes notes straight to the server, as another device would have.
class Server
{
public:
    explicit Server(const std::string& baseUrl) : m_client(baseUrl) {}
    void Put(const std::string& id, const std::string& date, const std::string& deleted,
             const std::string& title, const std::string& content)
    {
        std::string extra;
        const NoteUpload note{kLogin, kPassword, id, deleted, title, content, "0", date, ""};
        ASSERT_EQ(m_client.SetNote(note, extra), 0) << m_client.GetLastError();
    }

private:
    ServiceClient m_client;
};

std::string MakeNotepad(const std::string& path, const std::map<std::string, std::string>& notes,
                        const std::string& time, const std::string& password = kPassword,
                        bool autologin = false)
{
    std::vector<TestNote> written;
    for (const auto& [id, text] : notes)
        written.push_back({id, "Tytuł " + id, "0", text, time});
    return WriteNotepad(NotepadBuilder().Notes(written).Account(kLogin, password, autologin), path);
}

class SyncRunTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        LocalSyncServer::Options options;
        options.accounts = {{kLogin, kPassword}};
        m_server = std::make_unique<LocalSyncServer>(options);
        ASSERT_TRUE(m_server->IsRunning()) << m_server->ErrorText();
        UseAddress(m_server->BaseUrl());
    }

    void UseAddress(const std::string& url)
    {
        Seed([url](QuorvelConfig& c) { c.SetString(STRING_SERVICE_URL, wxString::FromUTF8(url)); });
    }

    Server Remote() { return Server(m_server->BaseUrl()); }

    std::string CurrentId() const { return m_frame->GetCurrentEntry().id; }
    std::string EditorText() { return Editor()->GetValue().utf8_string(); }
    wxString Status(int field) { return m_frame->GetStatusBar()->GetStatusText(field); }

    /// The live and deleted rows of the open notepad by id.
    std::map<std::string, Entry> Rows()
    {
        std::vector<Entry> all;
        m_frame->GetDb().GetEntries(Entry(), NotepadDb::CRITERIA_ALL, all, NotepadDb::NO_LIMIT);
        std::map<std::string, Entry> rows;
        for (Entry row : all)
        {
            m_frame->GetDb().GetEntry(row);
            rows[row.id] = row;
        }
        return rows;
    }
    std::unique_ptr<LocalSyncServer> m_server;
};

// --- Never freeze ---------------------------------------------------------------

TEST_F(SyncRunTest, TheWindowIsUpBeforeAnyCallAndStaysAliveWhileTheServerHangs)
{
    CannedServer hanging("", CannedServer::Mode::Silent);
    UseAddress(hanging.BaseUrl());
    const std::string path = MakeNotepad(m_dir.File("hang.dry"), {{"n1", "tekst"}}, kOld, kPassword, true);
    Seed([&](QuorvelConfig& c) {
        c.SetBool(BOOL_LOAD_RECENT_DB, true);
        c.SetString(STRING_RECENT_DB, wxString::FromUTF8(path));
    });

    // The start-up run waits for the window, whatever the server does.
    ASSERT_TRUE(wxGetApp().CallOnInit());
    m_frame = wxGetApp().GetFrame();
    ASSERT_TRUE(m_frame);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_EQ(hanging.Connections(), 0);
    EXPECT_EQ(EditorText(), "tekst");

    // The silent run starts now; after a moment it shows its progress and
    // can be cancelled, the window repainting meanwhile.
    RunWatcher watcher(m_frame);
    const auto started = std::chrono::steady_clock::now();
    watcher.cancelWhen = [started](const wxString&) {
        return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(1500);
    };
    YieldForEvents();
    EXPECT_TRUE(watcher.cancelled);
    EXPECT_GE(hanging.Connections(), 1);
    EXPECT_GT(watcher.ticksUsableDuringRun, 20);
    EXPECT_EQ(watcher.ticksDisabledDuringRun, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_TRUE(m_frame->IsEnabled());

    // A run the user asks for shows its window at once; Cancel ends it even
    // though the server never answers.
    RunWatcher again(m_frame);
    const auto asked = std::chrono::steady_clock::now();
    again.cancelWhen = [asked](const wxString& message) {
        return message == "Connecting to the server..."
               && std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(500);
    };
    Command(wxID_SAVE);
    EXPECT_TRUE(again.cancelled);
    EXPECT_GT(again.ticksUsableDuringRun, 10);
    EXPECT_EQ(again.ticksDisabledDuringRun, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(8));
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_EQ(EditorText(), "tekst");
    EXPECT_EQ(Status(0), "Synchronization cancelled; the next synchronisation finishes the rest.");
}

TEST_F(SyncRunTest, ProgressCountsNotesAndCancelKeepsWhatArrivedForTheNextRunToFinish)
{
    // Enough that the transfers still under way when Cancel is pressed are
    // never the last ones, however busy the machine.
    constexpr int kNotes = 1500;
    Server remote = Remote();
    for (int i = 0; i < kNotes; ++i)
        remote.Put("s" + std::to_string(1000 + i), kNewer, "0", "Zdalna " + std::to_string(i),
                   "treść ąę " + std::to_string(i));
    StartWith(MakeNotepad(m_dir.File("p.dry"), {{"n1", "lokalna"}}, kOld));

    RunWatcher watcher(m_frame);
    watcher.cancelWhen = [](const wxString& message) { return message.StartsWith("Downloading"); };
    Command(wxID_SAVE);

    ASSERT_TRUE(watcher.cancelled) << (watcher.messages.empty() ? wxString("no progress seen")
                                                                : watcher.messages.back());
    bool sawCount = false;
    for (const wxString& message : watcher.messages)
        sawCount |= message.Matches("Downloading * of 1*500 notes"); // with or without a separator
    EXPECT_TRUE(sawCount) << (watcher.messages.empty() ? wxString() : watcher.messages.back());
    const auto afterCancel = Rows();
    EXPECT_LT(afterCancel.size(), std::size_t(kNotes) + 1);
    // What arrived is whole: every stored note is the server's text.
    for (const auto& [id, row] : afterCancel)
    {
        if (id != "n1")
        {
            EXPECT_EQ(row.text, "treść ąę " + std::to_string(std::stoi(id.substr(1)) - 1000)) << id;
        }
    }
    EXPECT_EQ(Status(0), "Synchronization cancelled; the next synchronisation finishes the rest.");

    Command(wxID_SAVE);
    EXPECT_EQ(Rows().size(), std::size_t(kNotes) + 1);
    EXPECT_EQ(Status(0), "Synchronized: " + std::to_string(kNotes - (afterCancel.size() - 1))
                             + " downloaded, 1 uploaded.");
    EXPECT_NE(Status(2), "");
}

// --- Say what happened ------------------------------------------------------------

TEST_F(SyncRunTest, AWrongPasswordShowsTheServersOwnText)
{
    StartWith(MakeNotepad(m_dir.File("w.dry"), {{"n1", "x"}}, kOld, "zlehaslo"));
    wxTEST_DIALOG(
        Command(wxID_SAVE),
        ExpectMessage("An error occurred during synchronization.\n\nWrong login or password", "Error"));
}

TEST_F(SyncRunTest, RefusedNotesAreCountedAndTheRunIsNoPlainSuccess)
{
    // The server refuses ids its note list cannot carry.
    StartWith(MakeNotepad(m_dir.File("r.dry"), {{"ok", "dobra"}, {"a,b", "zła"}}, kOld));
    wxTEST_DIALOG(Command(wxID_SAVE),
                  ExpectMessage("1 note could not be transferred; it will be tried again at the next "
                                "synchronisation.\n\nInvalid note id or date",
                                "Synchronization"));
    EXPECT_EQ(Status(0).Find("Synchronized"), wxNOT_FOUND);
}

TEST_F(SyncRunTest, ARunAfterAFailedOneTriesAgainAtTheAddressSetSince)
{
    UseAddress("http://127.0.0.1:1");
    StartWith(MakeNotepad(m_dir.File("a.dry"), {{"n1", "tekst"}}, kOld));
    wxTEST_DIALOG(
        Command(wxID_SAVE),
        ExpectMessage("Cannot reach the server at http://127.0.0.1:1: the connection was refused.\n"
                      "No synchronization service is running at that address, or the address or its "
                      "port number is wrong. Check the web service address in Notepad > Preferences; if "
                      "it is right, try again later or ask the server's administrator.",
                      "Synchronization"));
    EXPECT_EQ(Status(2), "");

    theConfig->SetString(STRING_SERVICE_URL, wxString::FromUTF8(m_server->BaseUrl()));
    Command(wxID_SAVE);
    EXPECT_NE(Status(2), "");
    EXPECT_EQ(Status(0), "Synchronized: 0 downloaded, 1 uploaded.");
}

// --- Conflicts and what the editor shows ---------------------------------------

TEST_F(SyncRunTest, BothEditsSurviveAConflictAndTheEditorShowsTheWinner)
{
    StartWith(MakeNotepad(m_dir.File("c.dry"), {{"n1", "wspólny początek"}}, kOld));
    Command(wxID_SAVE);
    ASSERT_NE(Status(2), "");
    ASSERT_EQ(CurrentId(), "n1");

    // Edited here after that run, and later on another device.
    Editor()->SetFocus();
    Editor()->SetValue("moja wersja");
    Remote().Put("n1", FormatStorageDate(StorageNow() + std::chrono::hours(1)), "0", "Tytuł n1",
                 "ich wersja");
    Command(wxID_SAVE);

    EXPECT_EQ(EditorText(), "ich wersja");
    EXPECT_EQ(m_frame->GetCurrentEntry().text, "ich wersja");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    bool copyFound = false;
    for (const auto& [id, row] : rows)
    {
        if (id != "n1")
            copyFound = row.text == "moja wersja" && row.subject.rfind("Tytuł n1 (conflict ", 0) == 0;
    }
    EXPECT_TRUE(copyFound);
    EXPECT_EQ(Status(0), "1 note was changed on both sides; the other version is kept as a separate note.");
}

TEST_F(SyncRunTest, ASilentRunBeforeACancelledOpenLeavesTheDownloadedTextInTheEditor)
{
    StartWith(MakeNotepad(m_dir.File("s.dry"), {{"n1", "stara"}}, kOld));
    ASSERT_EQ(CurrentId(), "n1");
    Remote().Put("n1", kNewer, "0", "Tytuł n1", "nowa z innego urządzenia");

    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog("", wxID_CANCEL));

    EXPECT_EQ(EditorText(), "nowa z innego urządzenia");
    EXPECT_EQ(m_frame->GetCurrentEntry().text, "nowa z innego urządzenia");
    // The next save does not bring the old text back.
    m_frame->SaveEntry(false);
    EXPECT_EQ(Rows().at("n1").text, "nowa z innego urządzenia");
}

TEST_F(SyncRunTest, ANoteDeletedByARunNeverBecomesCurrent)
{
    StartWith(MakeNotepad(m_dir.File("d.dry"), {{"n1", "pierwsza"}, {"n2", "druga"}}, kOld), "n2");
    ASSERT_EQ(CurrentId(), "n2");
    Remote().Put("n2", kNewer, "1", "Tytuł n2", "");

    Command(wxID_SAVE);

    EXPECT_EQ(CurrentId(), "n1");
    EXPECT_FALSE(m_frame->GetCurrentEntry().deleted);
    EXPECT_EQ(EditorText(), "pierwsza");
    // What is typed next lands in a live note.
    m_frame->SaveEntry(true);
    EXPECT_TRUE(Rows().at("n2").deleted);
    EXPECT_EQ(Rows().at("n2").text, "");
}

TEST_F(SyncRunTest, ANoteDeletedByASilentRunBeforeACancelledOpenIsNotCurrentEither)
{
    StartWith(MakeNotepad(m_dir.File("e.dry"), {{"n1", "jedyna"}}, kOld));
    ASSERT_EQ(CurrentId(), "n1");
    Remote().Put("n1", kNewer, "1", "Tytuł n1", "");

    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog("", wxID_CANCEL));

    EXPECT_EQ(CurrentId(), "");
    EXPECT_EQ(EditorText(), "");
    EXPECT_TRUE(Rows().at("n1").deleted);
}

} // namespace
