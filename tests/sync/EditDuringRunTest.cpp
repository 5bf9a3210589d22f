// A note edited here while a run waits for the network: the run never writes
// over the edit. The user's edit comes at the moments a window would let it
// in (while the list or a download is awaited) or is stored by the editor
// just before the run writes the note; the server is the local sync server.
#include "tests/support/SyncProcSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/init.h>

#include <algorithm>
#include <optional>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <string>

namespace {

wxInitializer g_wx;

const char* const kLogin = "ala";
const char* const kPassword = "kot123";
const std::string kBase = "2021-06-01 10:00:00";
const std::string kOld = "2021-06-01 11:00:00";
const std::string kNewer = "2021-06-01 11:30:00";
const char* const kNone = "<none>";

/// When the user's edit of the note lands.
enum class Edit
{
    None,
    /// Stored while the run waits for the server's list (after it read the notes).
    WhileListing,
    /// Stored while the run waits for the note's own download.
    WhileDownloading,
    /// Typed into the editor and stored by the run itself before it writes.
    InEditor,
    /// Typed into the editor but the notepad refuses to store it.
    InEditorUnstorable,
    /// The editor shows the note, with nothing new typed.
    ShownUnchanged
};

struct EditCase
{
    const char* name;
    /// The note was also changed here before the run ("mine", dated before the server's change).
    bool changedHereBefore;
    /// The server's side: "theirs" (a newer text) or "deleted".
    const char* remote;
    Edit edit;
    // Afterwards: the note here, the note on the server, the text kept as a
    // copy on both sides (kNone: no copy), whether the run wrote the note here.
    const char* localAfter;
    bool localDeletedAfter;
    const char* serverAfter;
    const char* serverDeletedAfter;
    const char* copyText;
    bool written;
    int failed;
};

std::ostream& operator<<(std::ostream& out, const EditCase& c)
{
    return out << c.name;
}

// clang-format off
const EditCase kEditCases[] = {
    // Without an edit the run writes the note, as it always did.
    {"WithoutAnEditTheServersTextIsStored", false, "theirs", Edit::None, "theirs", false, "theirs", "0", kNone, true, 0},
    {"AnUnchangedEditorLetsTheServersTextIn", false, "theirs", Edit::ShownUnchanged, "theirs", false, "theirs", "0", kNone, true, 0},
    {"WithoutAnEditTheDeletionIsApplied", false, "deleted", Edit::None, "", true, "", "1", kNone, true, 0},
    // An edit since the run read the notes stays the note and goes up; the server's text becomes a copy.
    {"AnEditWhileListingKeepsTheServersTextAsACopy", false, "theirs", Edit::WhileListing, "typed", false, "typed", "0", "theirs", false, 0},
    {"AnEditWhileDownloadingKeepsTheServersTextAsACopy", false, "theirs", Edit::WhileDownloading, "typed", false, "typed", "0", "theirs", false, 0},
    {"TextTypedInTheEditorIsStoredFirstAndKept", false, "theirs", Edit::InEditor, "typed", false, "typed", "0", "theirs", false, 0},
    {"AnEditOfANoteChangedOnBothSidesStaysTheNote", true, "theirs", Edit::WhileDownloading, "typed", false, "typed", "0", "theirs", false, 0},
    {"AnEditWhileListingOutlivesADeletionThere", false, "deleted", Edit::WhileListing, "typed", false, "typed", "0", kNone, false, 0},
    {"TextTypedInTheEditorOutlivesADeletionThere", false, "deleted", Edit::InEditor, "typed", false, "typed", "0", kNone, false, 0},
    // Typed text that cannot be stored: the note is left as it is, for the next run.
    {"UnstorableTypingLeavesTheNoteAlone", false, "theirs", Edit::InEditorUnstorable, "base", false, "theirs", "0", kNone, false, 1},
    {"UnstorableTypingLeavesTheNoteUndeleted", false, "deleted", Edit::InEditorUnstorable, "base", false, "", "1", kNone, false, 1},
};
// clang-format on

class EditDuringRun : public testing::TestWithParam<EditCase>
{
protected:
    void SetUp() override
    {
        LocalSyncServer::Options options;
        options.accounts = {{kLogin, kPassword}};
        m_server = std::make_unique<LocalSyncServer>(options);
        ASSERT_TRUE(m_server->IsRunning()) << m_server->ErrorText();
        m_client = std::make_unique<Client>(m_dir.File("notes.dry"), m_server->BaseUrl(), kLogin, kPassword);
        m_remote = std::make_unique<ServerView>(m_server->BaseUrl(), kLogin, kPassword);
    }

    Client& C() { return *m_client; }
    void TypeHere() { C().Put("n1", "Subject", "typed", m_clock.NowText()); }

    TempDir m_dir;
    TestClock m_clock;
    std::unique_ptr<LocalSyncServer> m_server;
    std::unique_ptr<Client> m_client;
    std::unique_ptr<ServerView> m_remote;
};

TEST_P(EditDuringRun, TheRunNeverWritesOverIt)
{
    const EditCase& c = GetParam();
    // Both sides hold "base" after a complete run.
    C().Put("n1", "Subject", "base", kBase);
    ASSERT_TRUE(C().Run());
    if (c.changedHereBefore)
        C().Put("n1", "Subject", "mine", kOld);
    if (std::string(c.remote) == "deleted")
        m_remote->Put("n1", kNewer, "1", "Subject", "");
    else
        m_remote->Put("n1", kNewer, "0", "Subject", c.remote);
    m_clock.Advance(60);

    std::promise<void> typed;
    std::shared_future<void> typedDone = typed.get_future().share();
    bool editDone = false;
    const auto editOnce = [&] {
        if (editDone)
            return;
        editDone = true;
        TypeHere();
        typed.set_value();
    };
    switch (c.edit)
    {
    case Edit::None: break;
    case Edit::WhileListing:
        C().ui.onProgress = [&](const wxString& text) {
            if (text.StartsWith("Reading the list"))
                editOnce();
        };
        break;
    case Edit::WhileDownloading:
        // The download waits until the edit is in, as a slow network would.
        C().spy->beforeGetNote = [typedDone](const std::string&) {
            typedDone.wait_for(std::chrono::seconds(20));
        };
        C().ui.onProgress = [&](const wxString& text) {
            if (text.StartsWith("Downloading"))
                editOnce();
        };
        break;
    case Edit::InEditor:
    case Edit::InEditorUnstorable:
    case Edit::ShownUnchanged:
        C().ui.editedNote = "n1";
        C().ui.storeEdits = [&, edit = c.edit] {
            if (edit == Edit::InEditor)
                editOnce();
            return edit != Edit::InEditorUnstorable;
        };
        break;
    }

    EXPECT_EQ(C().Run(), c.failed == 0);

    if (c.edit != Edit::None && c.edit != Edit::ShownUnchanged && c.edit != Edit::InEditorUnstorable)
    {
        EXPECT_TRUE(editDone) << "the edit never came";
    }
    const SyncReport& report = C().synchronizer->LastReport();
    EXPECT_EQ(report.failed, c.failed);
    const bool editorAsked =
        c.edit == Edit::InEditor || c.edit == Edit::InEditorUnstorable || c.edit == Edit::ShownUnchanged;
    EXPECT_EQ(C().ui.storeEditsCalls, editorAsked ? 1 : 0);
    EXPECT_EQ(std::count(C().ui.written.begin(), C().ui.written.end(), "n1"), c.written ? 1 : 0);

    const std::optional<Entry> local = C().Get("n1");
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->text, c.localAfter);
    EXPECT_EQ(local->deleted, c.localDeletedAfter);
    const auto remote = m_remote->Notes();
    ASSERT_EQ(remote.count("n1"), 1u);
    EXPECT_EQ(remote.at("n1").content, c.serverAfter);
    EXPECT_EQ(remote.at("n1").deleted, c.serverDeletedAfter);

    // The server's text, when kept, is a note of its own on both sides.
    std::map<std::string, std::string> copies;
    for (const auto& [id, note] : C().LiveNotes())
        if (id != "n1")
            copies[id] = note;
    if (std::string(c.copyText) == kNone)
    {
        EXPECT_TRUE(copies.empty());
    }
    else
    {
        ASSERT_EQ(copies.size(), 1u);
        const auto& [id, note] = *copies.begin();
        EXPECT_EQ(note.rfind("Subject (conflict ", 0), 0u) << note;
        EXPECT_EQ(note.substr(note.find('\n') + 1), c.copyText);
        ASSERT_EQ(remote.count(id), 1u);
        EXPECT_EQ(remote.at(id).content, c.copyText);
        EXPECT_EQ(report.conflicts, 1);
    }

    // Typing that could not be stored reaches the notepad later; the next
    // run then keeps both texts. Otherwise both sides agree already.
    C().ui = RecordingUi();
    C().spy->beforeGetNote = nullptr;
    if (c.edit == Edit::InEditorUnstorable)
    {
        TypeHere();
        EXPECT_TRUE(C().Run());
        int typedHere = 0;
        for (const auto& [id, note] : C().LiveNotes())
            typedHere += note.substr(note.find('\n') + 1) == "typed";
        int typedThere = 0;
        for (const auto& [id, note] : m_remote->Notes())
            typedThere += note.deleted == "0" && note.content == "typed";
        EXPECT_EQ(typedHere, 1);
        EXPECT_EQ(typedThere, 1);
    }
    else
    {
        C().spy->calls.clear();
        EXPECT_TRUE(C().Run());
        EXPECT_EQ(C().spy->calls, (std::vector<std::string>{"getVerApi", "getList"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, EditDuringRun, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

/// The editor's text is stored in a transaction of its own: writes the run
/// has not committed yet never carry it.
TEST_F(EditDuringRun, TheEditorsTextIsStoredOutsideTheRunsTransaction)
{
    C().Put("a0", "Other", "other", kBase);
    C().Put("n1", "Subject", "base", kBase);
    ASSERT_TRUE(C().Run());
    // Deleted on both sides: the run records that before it comes to n1.
    C().Put("a0", "Other", "", kOld, true);
    m_remote->Put("a0", kOld, "1", "Other", "");
    m_remote->Put("n1", kNewer, "1", "Subject", "");

    bool autocommit = false;
    C().ui.editedNote = "n1";
    C().ui.storeEdits = [&] {
        autocommit = sqlite3_get_autocommit(C().db.Connection().Handle()) != 0;
        TypeHere();
        return true;
    };
    EXPECT_TRUE(C().Run());
    EXPECT_TRUE(autocommit);
    EXPECT_EQ(C().Get("n1")->text, "typed");
    EXPECT_FALSE(C().Get("n1")->deleted);
}

/// While the run waits, the window may store the user's text at any moment:
/// the run's own writes are committed by then, so the user's store never
/// rides in the run's transaction (which a failed commit would roll back).
TEST_F(EditDuringRun, TheRunWaitsWithItsWritesCommitted)
{
    for (int i = 0; i < 30; ++i)
        m_remote->Put("r" + std::to_string(100 + i), kNewer, "0", "R", "remote " + std::to_string(i));
    for (int i = 0; i < 5; ++i)
        C().Put("l" + std::to_string(i), "L", "local " + std::to_string(i), kOld);
    int waits = 0;
    int waitsInTransaction = 0;
    C().ui.onProgress = [&](const wxString&) {
        ++waits;
        waitsInTransaction += sqlite3_get_autocommit(C().db.Connection().Handle()) == 0;
    };

    EXPECT_TRUE(C().Run());

    EXPECT_EQ(C().synchronizer->LastReport().downloaded, 30);
    EXPECT_EQ(C().synchronizer->LastReport().uploaded, 5);
    EXPECT_GT(waits, 3);
    EXPECT_EQ(waitsInTransaction, 0);
}

} // namespace
