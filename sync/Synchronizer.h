#pragma once

#include "store/Entry.h"
#include "sync/ServiceFailureMessage.h"

#include <wx/string.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class NotepadDb;
class NoteSyncState;
class SyncSettings;
class SyncUserInterface;
class TransferPool;
class WebService;
struct NoteListItem;
struct NoteAnswer;
struct NoteUpload;

/// What one run did, for the caller to refresh what it shows.
struct SyncReport
{
    /// The run got the server's note list and went through it.
    bool reachedEnd = false;
    /// The user stopped the run; what was stored so far stays.
    bool cancelled = false;
    int downloaded = 0;
    int uploaded = 0;
    int deletedHere = 0;
    /// Notes kept as copies because both sides changed them.
    int conflicts = 0;
    /// Notes that could not be fetched, stored or sent; tried again by the
    /// next run.
    int failed = 0;
    /// The notes of those whose getNote or setNote failed, and why.
    std::vector<FailedNote> failedNotes;
    /// Ids of the local rows this run wrote (stored, deleted or added).
    std::set<std::string> changedIds;
};

/// One synchronisation run brings the open notepad and the account's notes
/// on the web service into agreement. Each note is judged by what each side
/// changed since this notepad's last exchange of it (NoteSyncState): the
/// side that changed wins; when both did, the newer text stays the note and
/// the other is kept as a copy on both sides, and a deletion on one side
/// keeps a changed text of the other as a copy. A note with no recorded
/// exchange counts as changed on both sides, but a deletion then keeps the
/// other side's text only when that text is not older. Dates only order two
/// changes: another device's clock never decides alone. The network works
/// on other threads; the notepad is written only from the thread that
/// called Synchronize. The user may go on editing while the run waits: a
/// note is written here only if it is still as the run read it, the
/// editor's unstored text stored first; an edit made meanwhile stays the
/// note, and the server's text is kept beside it.
class Synchronizer
{
public:
    /// The API version this client speaks.
    static const char* const kApiVersion;
    /// Local writes grouped in one transaction.
    static constexpr int kNotesPerCommit = 200;
    /// How long silent runs leave alone a server that could not be reached.
    static constexpr std::chrono::seconds kSilentRetryAfter{60};

    using ServiceFactory = std::function<std::unique_ptr<WebService>()>;

    /// db, ui and settings are not owned and must outlive the object; the
    /// service is. One call at a time.
    Synchronizer(NotepadDb* db, SyncUserInterface* ui, SyncSettings* settings,
                 std::unique_ptr<WebService> service, const wxString& downloadPage);
    /// Up to inFlight transfers at once, each on a service of its own.
    Synchronizer(NotepadDb* db, SyncUserInterface* ui, SyncSettings* settings, ServiceFactory factory,
                 int inFlight, const wxString& downloadPage);
    ~Synchronizer();
    Synchronizer(const Synchronizer&) = delete;
    Synchronizer& operator=(const Synchronizer&) = delete;

    /// One run. Interactive runs ask and report failures in boxes; silent
    /// runs show the server's messages and the version question in boxes and
    /// the rest in the status line. True only when the run reached its end
    /// with every note transferred.
    bool Synchronize(bool interactive);

    /// What the last run did.
    const SyncReport& LastReport() const { return m_report; }
    /// True while a run is under way (the window is kept alive meanwhile).
    bool IsRunning() const { return m_running; }
    /// False after a run could not reach the server for the version check.
    bool IsServerReachable() const { return m_serverReachable; }
    /// Makes ids for conflict copies (the default draws random ones).
    void SetIdMaker(std::function<std::string(NotepadDb&)> maker) { m_makeId = std::move(maker); }

private:
    class BusyScope;
    class WriteBatch;
    struct Fetch;
    struct Plan;

    bool Run(bool interactive);
    bool CheckVersion(bool interactive);
    bool ReadLocalNotes(std::vector<Entry>& notes, Plan& plan);
    std::string ClientReport();
    void ShowServerMessages(const std::string& keyList);
    void ReportFailure(bool interactive, const wxString& text, const wxString& caption);
    void PlanNotes(const std::string& noteList, const std::vector<Entry>& notes, std::vector<bool>& matched,
                   Plan& plan, WriteBatch& writes);
    bool Download(Plan& plan, WriteBatch& writes);
    bool Upload(const std::vector<std::string>& ids, const Plan& plan, WriteBatch& writes);
    void StoreFetched(const Fetch& fetch, const NoteAnswer& answer, Plan& plan, WriteBatch& writes);
    void DeleteHere(const Entry& local, const NoteListItem& item, bool keepCopy, Plan& plan,
                    WriteBatch& writes);
    std::string KeepCopy(Entry copy, WriteBatch& writes);
    /// What became of a note here since the run read it to decide.
    enum class Since
    {
        Unchanged,
        Edited,
        /// The user's text for it could not be stored: the note waits for the next run.
        Unstored
    };
    /// Before the run writes a note here: stores what the user typed into it
    /// first, then compares the note with the version the decision saw.
    Since SinceDecision(const std::string& id, const Plan& plan, WriteBatch& writes);
    /// A note edited here since the decision stays as it is and goes up.
    void KeepEdited(const NoteListItem& item, Plan& plan, WriteBatch& writes);
    /// Records the note's exchange with the row as it is now stored.
    void RecordRow(const std::string& id, const std::string& serverDate, const std::string& serverDeleted);
    NoteUpload UploadOf(const std::string& id, const Entry& entry) const;
    /// Runs calls off this thread with progress; false when cancelled.
    /// A counted what holds two %s: the notes done and their number.
    bool Transfer(const std::vector<std::function<int(WebService&)>>& calls, const wxString& what,
                  const std::function<void(std::size_t, int, const ServiceFailure&)>& done, bool counted = true);
    /// The same for one call, whose result and failure land in rc and failure.
    bool TransferOne(const std::function<int(WebService&)>& call, const wxString& what, int& rc,
                     ServiceFailure& failure);
    /// Counts a note whose call failed, titled as the notes list shows it.
    void NoteFailed(const std::string& title, const ServiceFailure& failure);

    NotepadDb* m_db;
    SyncUserInterface* m_ui;
    SyncSettings* m_settings;
    std::unique_ptr<TransferPool> m_pool;
    wxString m_downloadPage;
    std::function<std::string(NotepadDb&)> m_makeId;
    bool m_serverReachable = true;
    std::chrono::steady_clock::time_point m_unreachableSince;
    bool m_running = false;
    bool m_interactive = false;
    std::string m_login;
    std::string m_password;
    std::string m_conflictTime;
    std::unique_ptr<NoteSyncState> m_state;
    /// The run's uncommitted local writes, while it has any.
    WriteBatch* m_writes = nullptr;
    SyncReport m_report;
};
