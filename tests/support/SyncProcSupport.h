#pragma once

#include "store/NotepadDb.h"
#include "sync/SyncSettings.h"
#include "sync/SyncUserInterface.h"
#include "sync/Synchronizer.h"
#include "sync/WebService.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// Records what a run shows and answers questions with a fixed reply.
class RecordingUi : public SyncUserInterface
{
public:
    struct Box
    {
        wxString text;
        wxString caption;
        bool whileBusy;
    };

    bool AskYesNo(const wxString& text, const wxString& caption) override;
    void ShowMessage(const wxString& text, const wxString& caption) override;
    void ShowNotesUnreadable(const wxString& detail) override;
    void BeginBusy(const wxString& text) override;
    void EndBusy() override;
    void OpenAddress(const wxString& address) override;
    bool Progress(const wxString& text, int done, int total) override;
    void ShowStatus(const wxString& text) override;
    std::string EditedNote() override { return editedNote; }
    bool StoreEdits() override;
    void NoteWritten(const std::string& id) override { written.push_back(id); }

    bool answer = true;
    /// Progress answers false (Cancel) from this call on; -1 never.
    int cancelAtProgress = -1;
    /// Progress answers false from the first text this is true for.
    std::function<bool(const wxString& text)> cancelWhen;
    /// What the user does while the run waits, at each Progress call.
    std::function<void(const wxString& text)> onProgress;
    /// The note an editor shows ("" none) and what storing its typed text
    /// does (nothing, successfully, when unset).
    std::string editedNote;
    std::function<bool()> storeEdits;
    int storeEditsCalls = 0;
    /// The notes the run wrote here, in order.
    std::vector<std::string> written;
    int progressCalls = 0;
    std::vector<wxString> progressTexts;
    std::vector<wxString> statuses;
    std::vector<Box> questions;
    std::vector<Box> messages;
    /// The details of ShowNotesUnreadable calls.
    std::vector<wxString> unreadable;
    std::vector<wxString> addresses;
    std::vector<wxString> busyTexts;
    int busyDepth = 0;
    int busyEnds = 0;
};

/// Passes every call to a real client, records it, and can replace the
/// answers a real server cannot be made to give.
class SpyService : public WebService
{
public:
    /// address: the server's, named by the failures the spy makes up.
    SpyService(std::unique_ptr<WebService> inner, std::string address)
        : m_inner(std::move(inner)), m_address(std::move(address))
    {}

    int GetVerApi(const std::string& version, std::string& result) override;
    int GetList(const std::string& login, const std::string& password, const std::string& extra,
                ListAnswer& answer) override;
    int GetNote(const std::string& login, const std::string& password, const std::string& id,
                const std::string& extra, NoteAnswer& answer) override;
    int SetNote(const NoteUpload& note, std::string& extra) override;
    std::string GetLastError() const override { return m_inner->GetLastError(); }
    std::string GetLastFault() const override { return m_fault ? *m_fault : m_inner->GetLastFault(); }
    ServiceFailure GetLastFailure() const override
    {
        return m_failure ? *m_failure : m_inner->GetLastFailure();
    }
    void Abort() override { m_inner->Abort(); }
    void ClearAbort() override { m_inner->ClearAbort(); }
    ConnectionUse LastConnection() const override { return m_inner->LastConnection(); }
    void CloseConnection() override { m_inner->CloseConnection(); }

    /// Operation names in call order ("getVerApi", "getList", "getNote", "setNote").
    std::vector<std::string> calls;
    std::vector<std::string> versionsSent;
    std::vector<std::string> reportsSent;
    std::vector<std::string> fetchedIds;
    std::vector<NoteUpload> uploads;

    /// Replaces the version answer when set.
    std::optional<std::string> versionAnswer;
    /// Replaces extra1 of a successful getList when set.
    std::optional<std::string> listExtra1;
    /// getNote of these ids fails; its answer fields are filled with junk first,
    /// as a half-read response would leave them.
    std::set<std::string> failingNotes;
    /// When set, every setNote fails with this as the server's fault text.
    std::optional<std::string> refuseUploads;
    /// Every setNote reaches the server but fails as if its answer were lost.
    bool loseUploadAnswers = false;
    /// Called on the worker before each getNote is sent (it may wait there).
    std::function<void(const std::string& id)> beforeGetNote;

    int Count(const std::string& operation) const;

private:
    /// A failure of the spy's own making, told as the client would.
    void Fail(ServiceFailure::Kind kind, const std::string& fault = std::string());

    std::unique_ptr<WebService> m_inner;
    std::string m_address;
    std::optional<std::string> m_fault;
    std::optional<ServiceFailure> m_failure;
};

/// A time text a fixed number of seconds after a base instant.
std::string TimeText(int secondsAfterBase);

/// The test clock behind StorageNow: starts at the base instant, moves only when told.
class TestClock
{
public:
    TestClock();
    ~TestClock();
    void Advance(int seconds) { m_now += std::chrono::seconds(seconds); }
    std::string NowText() const;

private:
    std::chrono::system_clock::time_point m_now;
};

/// One notepad with its synchronizer against a server address.
struct Client
{
    Client(const std::string& path, const std::string& baseUrl, const std::string& login,
           const std::string& password);

    bool Run(bool interactive = false) { return synchronizer->Synchronize(interactive); }

    /// Stores a note with `updated` (and `date`) at the given time text.
    void Put(const std::string& id, const std::string& subject, const std::string& text,
             const std::string& time, bool deleted = false, const std::string& category = "0");
    /// The whole row; nullopt when the id is unknown.
    std::optional<Entry> Get(const std::string& id);
    /// Live notes: id -> subject + "\n" + text.
    std::map<std::string, std::string> LiveNotes();

    NotepadDb db;
    RecordingUi ui;
    FixedSyncSettings settings;
    SpyService* spy = nullptr;
    std::unique_ptr<Synchronizer> synchronizer;
};

/// What the server holds for one note.
struct RemoteNote
{
    std::string date;
    std::string deleted;
    std::string title;
    std::string content;
    std::string cat;
};

/// Direct access to the server's notes of one account, bypassing any notepad.
class ServerView
{
public:
    ServerView(const std::string& baseUrl, const std::string& login, const std::string& password);

    void Put(const std::string& id, const std::string& date, const std::string& deleted,
             const std::string& title, const std::string& content, const std::string& cat = "0");
    std::map<std::string, RemoteNote> Notes();

private:
    std::unique_ptr<WebService> m_client;
    std::string m_login;
    std::string m_password;
};

/// Loopback limits for tests: failures show in seconds, not minutes.
std::unique_ptr<WebService> MakeTestClient(const std::string& baseUrl);
