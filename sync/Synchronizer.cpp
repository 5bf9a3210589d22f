#include "sync/Synchronizer.h"

#include "store/NoteIdGenerator.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"
#include "sync/ListReaders.h"
#include "sync/NoteSyncState.h"
#include "sync/NoteVersion.h"
#include "sync/ServiceFailureMessage.h"
#include "sync/SyncSettings.h"
#include "sync/SyncUserInterface.h"
#include "sync/TransferPool.h"
#include "sync/WebService.h"
#include "sync/WireText.h"
#include "ui/NoteTextCodec.h"

#include <wx/intl.h>
#include <wx/numformatter.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <unordered_map>

const char* const Synchronizer::kApiVersion = "ver@1.1.0.0";

namespace {

/// A time as milliseconds since the epoch; an invalid time is the instant
/// one millisecond before it, so any valid time is later.
long long Milliseconds(const StorageTime& time)
{
    if (!time)
        return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(time->time_since_epoch()).count();
}

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

wxString Count(int n)
{
    return wxNumberFormatter::ToString(static_cast<long>(n));
}

/// A failed call in words: the service's own fault after the general
/// text, anything else as the failure itself tells it.
wxString FailureText(const wxString& general, const ServiceFailure& failure)
{
    if (failure.kind == ServiceFailure::Kind::ServiceFault)
        return failure.fault.empty() ? general : general + "\n\n" + FromUtf8(failure.fault);
    return DescribeServiceFailure(failure).Text();
}

/// A failed call always has a kind, even from a service that cannot tell.
ServiceFailure Failed(ServiceFailure failure)
{
    if (!failure)
        failure.kind = ServiceFailure::Kind::Other;
    return failure;
}

/// A note worth keeping as a copy: an empty one holds nothing to lose.
bool HasContent(const Entry& entry)
{
    return !entry.subject.empty() || !entry.text.empty();
}

/// A date one second after the given one; now when it does not parse.
std::string OneSecondLater(const std::string& date)
{
    StorageTime time;
    if (!ParseStorageDate(date, time))
        return StorageNowText();
    return FormatStorageDate(*time + std::chrono::seconds(1));
}

/// Ids of conflict copies: random, in the form the web service expects,
/// never one the notepad holds; "" when the notepad cannot be read.
std::string UnusedNoteId(NotepadDb& db)
{
    return NoteIdGenerator().MakeUniqueId(db);
}

} // namespace

/// Busy window and disabled windows for the rest of a run, on every path.
class Synchronizer::BusyScope
{
public:
    explicit BusyScope(SyncUserInterface* ui) : m_ui(ui)
    {
        m_ui->BeginBusy(_("Synchronization, please wait..."));
    }
    ~BusyScope() { m_ui->EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    SyncUserInterface* m_ui;
};

/// The run's local writes in transactions of kNotesPerCommit notes: a kill
/// mid-run loses nothing committed, and the next run redoes the rest.
class Synchronizer::WriteBatch
{
public:
    WriteBatch(NotepadDb& db, SyncReport& report) : m_db(db), m_report(report) {}
    ~WriteBatch() { Commit(); }
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    void Before()
    {
        if (!m_open)
            m_open = m_db.Execute("BEGIN");
    }
    void After(const std::string& id)
    {
        m_report.changedIds.insert(id);
        After();
    }
    /// After a write that changed no note (a recorded exchange).
    void After()
    {
        if (++m_pending >= kNotesPerCommit)
            Commit();
    }
    void Commit()
    {
        if (m_open && !m_db.Execute("COMMIT"))
            m_db.Execute("ROLLBACK");
        m_open = false;
        m_pending = 0;
    }
    /// A transaction holds writes not yet committed.
    bool IsOpen() const { return m_open; }

private:
    NotepadDb& m_db;
    SyncReport& m_report;
    bool m_open = false;
    int m_pending = 0;
};

/// A note to fetch and what to do with it.
struct Synchronizer::Fetch
{
    enum Kind
    {
        Store,             ///< the server's copy replaces or adds the row
        StoreKeepingLocal, ///< the same, keeping a different local copy as a new note
        KeepServerCopy,    ///< the local copy goes up once a different server copy is a new note
        CopyServer         ///< the local deletion goes up once the server copy is a new note
    };
    NoteListItem item;
    Kind kind = Store;
};

struct Synchronizer::Plan
{
    /// The last exchange and the present version of each note, by id.
    std::unordered_map<std::string, NoteExchange> exchanges;
    std::unordered_map<std::string, NoteVersion> versions;
    /// The date of each listed note: an upload never repeats it, or other
    /// notepads would take the changed note for unchanged.
    std::unordered_map<std::string, std::string> listedDates;

    std::vector<Fetch> fetches;
    /// Deleted local notes to send, as deleted notes with an empty text.
    std::vector<std::string> deletions;
    /// Live local notes to send once their server copy is kept.
    std::vector<std::string> uploads;
    /// Conflict copies, uploaded like any new note.
    std::vector<std::string> copies;
};

Synchronizer::Synchronizer(NotepadDb* db, SyncUserInterface* ui, SyncSettings* settings,
                           std::unique_ptr<WebService> service, const wxString& downloadPage)
    : m_db(db), m_ui(ui), m_settings(settings), m_pool(std::make_unique<TransferPool>(std::move(service))),
      m_downloadPage(downloadPage), m_makeId(UnusedNoteId)
{}

Synchronizer::Synchronizer(NotepadDb* db, SyncUserInterface* ui, SyncSettings* settings,
                           ServiceFactory factory, int inFlight, const wxString& downloadPage)
    : m_db(db), m_ui(ui), m_settings(settings),
      m_pool(std::make_unique<TransferPool>(std::move(factory), inFlight)), m_downloadPage(downloadPage),
      m_makeId(UnusedNoteId)
{}

Synchronizer::~Synchronizer() = default;

bool Synchronizer::Synchronize(bool interactive)
{
    // A run never starts inside another (a window event while one waits).
    if (m_running)
        return false;
    m_report = SyncReport();
    m_running = true;
    m_interactive = interactive;
    const bool ok = Run(interactive);
    // However the run ended, a finished client holds no connection on the server.
    m_pool->CloseConnections();
    m_running = false;
    return ok;
}

bool Synchronizer::Run(bool interactive)
{
    if (m_settings->WorkingOffline())
    {
        if (!interactive)
            return false;
        if (!m_ui->AskYesNo(_("You are working in off-line mode.\nDo you want to turn to on-line mode?"),
                            _("Message")))
            return false;
        m_settings->SetWorkingOffline(false);
    }

    // The account is read for this run only and forgotten when it ends.
    struct CredentialsScope
    {
        std::string& login;
        std::string& password;
        ~CredentialsScope()
        {
            password.assign(password.size(), '\0');
            password.clear();
            login.clear();
        }
    } credentials{m_login, m_password};
    m_login = m_db->GetLogin();
    m_password = m_db->GetPassword();
    m_state = std::make_unique<NoteSyncState>(*m_db, m_login);

    // A person asking always gets a real attempt; silent runs leave a server
    // that was just found unreachable alone for a while.
    if (!interactive && !m_serverReachable
        && std::chrono::steady_clock::now() - m_unreachableSince < kSilentRetryAfter)
        return false;
    if (m_login.empty() || m_password.empty())
        return false;

    // From the first call on, the window waits for the run but stays alive.
    BusyScope busy(m_ui);
    if (!CheckVersion(interactive))
        return false;
    m_serverReachable = true;

    std::vector<Entry> notes;
    Plan plan;
    if (!ReadLocalNotes(notes, plan))
    {
        m_ui->ShowNotesUnreadable(FromUtf8(m_db->GetErrorMessage()));
        return false;
    }
    std::vector<bool> matched(notes.size(), false);

    ListAnswer list;
    const std::string report = ClientReport();
    int listRc = 0;
    ServiceFailure listFailure;
    if (!TransferOne([&](WebService& service) { return service.GetList(m_login, m_password, report, list); },
                     _("Reading the list of notes..."), listRc, listFailure))
        return false;
    if (listRc != 0)
    {
        // The service's refusal (a wrong password) keeps its caption; a
        // server gone wrong is told like a failed version check.
        const bool fault = listFailure.kind == ServiceFailure::Kind::ServiceFault;
        ReportFailure(interactive,
                      FailureText(_("An error occurred during synchronization."), Failed(listFailure)),
                      fault ? _("Error") : _("Synchronization"));
        return false;
    }
    // Recorded as soon as the list arrived, whatever happens to single notes.
    m_conflictTime = m_db->SetSynch("0");

    ShowServerMessages(list.extra1);

    WriteBatch writes(*m_db, m_report);
    m_writes = &writes;
    struct Forget
    {
        WriteBatch*& batch;
        ~Forget() { batch = nullptr; }
    } forget{m_writes};
    PlanNotes(list.result, notes, matched, plan, writes);
    if (!Download(plan, writes))
        return false;
    writes.Commit();

    // Deletions first, then live notes in list order, then the copies.
    std::vector<std::string> all = plan.deletions;
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        if (!matched[i] && !notes[i].deleted)
            all.push_back(notes[i].id);
    }
    all.insert(all.end(), plan.uploads.begin(), plan.uploads.end());
    all.insert(all.end(), plan.copies.begin(), plan.copies.end());
    if (!Upload(all, plan, writes))
        return false;
    writes.Commit();

    m_report.reachedEnd = true;
    if (m_report.failed > 0)
    {
        ReportFailure(interactive, DescribeFailedNotes(m_report.failed, m_report.failedNotes),
                      _("Synchronization"));
        return false;
    }
    if (m_report.conflicts > 0)
        m_ui->ShowStatus(wxString::Format(
            wxPLURAL("%s note was changed on both sides; the other version is kept as a separate note.",
                     "%s notes were changed on both sides; the other versions are kept as separate notes.",
                     m_report.conflicts),
            Count(m_report.conflicts)));
    return true;
}

bool Synchronizer::TransferOne(const std::function<int(WebService&)>& call, const wxString& what, int& rc,
                               ServiceFailure& failure)
{
    return Transfer({call}, what, [&](std::size_t, int result, const ServiceFailure& why) {
        rc = result;
        failure = why;
    }, false);
}

bool Synchronizer::Transfer(const std::vector<std::function<int(WebService&)>>& calls, const wxString& what,
                            const std::function<void(std::size_t, int, const ServiceFailure&)>& done, bool counted)
{
    int finished = 0;
    const int total = counted ? static_cast<int>(calls.size()) : 0;
    const auto yieldEvery = std::chrono::milliseconds(TransferPool::kTickMs);
    auto lastYield = std::chrono::steady_clock::now() - yieldEvery;
    const bool completed = m_pool->Run(
        calls,
        [&](std::size_t index, int rc, const ServiceFailure& failure) {
            ++finished;
            done(index, rc, failure);
        },
        [&] {
            // The window handles events (the user's saves among them) only
            // with the run's writes committed, so a save is never part of
            // the run's transaction; committing at most every tick keeps
            // fast transfers from paying a commit per note.
            const auto now = std::chrono::steady_clock::now();
            if (m_writes && m_writes->IsOpen())
            {
                if (now - lastYield < yieldEvery)
                    return true;
                m_writes->Commit();
            }
            lastYield = now;
            const wxString text = total > 0 ? wxString::Format(what, Count(finished), Count(total)) : what;
            return m_ui->Progress(text, finished, total);
        });
    if (!completed)
    {
        m_report.cancelled = true;
        m_ui->ShowStatus(_("Synchronization cancelled; the next synchronisation finishes the rest."));
    }
    return completed;
}

void Synchronizer::NoteFailed(const std::string& title, const ServiceFailure& failure)
{
    ++m_report.failed;
    m_report.failedNotes.push_back({NoteTextForDisplay(title), Failed(failure)});
}

void Synchronizer::ReportFailure(bool interactive, const wxString& text, const wxString& caption)
{
    if (interactive)
        m_ui->ShowMessage(text, caption);
    else
        m_ui->ShowStatus(text.BeforeFirst('\n')); // one line fits a status line
}

bool Synchronizer::CheckVersion(bool interactive)
{
    std::string answer;
    int rc = 0;
    ServiceFailure failure;
    if (!TransferOne([&](WebService& service) { return service.GetVerApi(kApiVersion, answer); },
                     _("Connecting to the server..."), rc, failure))
        return false;
    if (rc != 0)
    {
        m_serverReachable = false;
        m_unreachableSince = std::chrono::steady_clock::now();
        ReportFailure(interactive,
                      FailureText(_("An error occurred during synchronization."), Failed(failure)),
                      _("Synchronization"));
        return false;
    }
    for (const auto& [key, value] : ReadKeyList(answer))
    {
        if (key == "ver" && value == "0")
        {
            if (m_ui->AskYesNo(_("You are using old version.\nDo you want to download new version?"),
                               _("Update")))
                m_ui->OpenAddress(wxGetTranslation(m_downloadPage));
            return false;
        }
        if (key == "message" && !value.empty())
            m_ui->ShowMessage(FromUtf8(value), _("Message"));
    }
    return true;
}

bool Synchronizer::ReadLocalNotes(std::vector<Entry>& notes, Plan& plan)
{
    // Every note takes part, deleted ones included: a capped list would leave
    // the rest unmatched and let older server copies overwrite them.
    return m_db->GetEntries(Entry(), NotepadDb::CRITERIA_ALL, notes, NotepadDb::NO_LIMIT) >= 0
           && ReadNoteVersions(*m_db, plan.versions) && m_state->ReadAll(plan.exchanges);
}

std::string Synchronizer::ClientReport()
{
    return "today@" + StorageNowText() + "@synch@" + m_db->GetSynch() + "@lang@"
           + std::to_string(m_settings->LanguageIndex());
}

void Synchronizer::ShowServerMessages(const std::string& keyList)
{
    for (const auto& [key, value] : ReadKeyList(keyList))
    {
        if (key == "message" && !value.empty())
            m_ui->ShowMessage(FromUtf8(value), _("Message"));
    }
}

void Synchronizer::PlanNotes(const std::string& noteList, const std::vector<Entry>& notes,
                             std::vector<bool>& matched, Plan& plan, WriteBatch& writes)
{
    // First local note per id, as a linear search from the start would find.
    std::unordered_map<std::string, std::size_t> byId;
    byId.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        byId.emplace(notes[i].id, i);

    for (const NoteListItem& item : ReadNoteList(noteList))
    {
        plan.listedDates[item.id] = item.date;
        const auto found = byId.find(item.id);
        if (found == byId.end())
        {
            plan.fetches.push_back({item, Fetch::Store});
            continue;
        }
        const std::size_t index = found->second;
        const Entry& local = notes[index];
        matched[index] = true;
        const bool remoteDeleted = item.deleted != "0";

        // Without a recorded exchange both sides count as changed. The
        // server's date is compared for inequality only: it is another
        // device's clock.
        const auto exchange = plan.exchanges.find(item.id);
        const auto version = plan.versions.find(item.id);
        const bool known = exchange != plan.exchanges.end() && version != plan.versions.end();
        const bool changedThere = !known || item.date != exchange->second.serverDate
                                  || item.deleted != exchange->second.serverDeleted;
        const bool changedHere = !known || version->second != exchange->second.local;

        if (!changedThere && !changedHere)
            continue;
        // Dates only order two changes; they never decide what one side did.
        StorageTime remote;
        ParseStorageDate(item.date, remote);
        const long long remoteMs = Milliseconds(remote);
        const long long localMs = Milliseconds(local.updated);
        if (local.deleted && remoteDeleted)
        {
            writes.Before();
            RecordRow(local.id, item.date, item.deleted);
            writes.After();
        }
        else if (!changedThere)
        {
            if (local.deleted)
                plan.deletions.push_back(local.id);
            else
                matched[index] = false; // uploaded with the other local notes
        }
        else if (!changedHere)
        {
            if (remoteDeleted)
                DeleteHere(local, item, false, plan, writes);
            else
                plan.fetches.push_back({item, Fetch::Store});
        }
        else if (remoteDeleted)
        {
            // The deletion stands; the text here is kept unless, with
            // nothing known of the note, the deletion is dated later.
            DeleteHere(local, item, known || remoteMs <= localMs, plan, writes);
        }
        else if (local.deleted)
        {
            if (known || localMs <= remoteMs)
                plan.fetches.push_back({item, Fetch::CopyServer});
            else
                plan.deletions.push_back(local.id);
        }
        else
        {
            // Both texts changed: the newer stays the note; on a tie this
            // notepad's does, as its user sees it now.
            plan.fetches.push_back(
                {item, remoteMs > localMs ? Fetch::StoreKeepingLocal : Fetch::KeepServerCopy});
        }
    }
}

void Synchronizer::DeleteHere(const Entry& local, const NoteListItem& item, bool keepCopy, Plan& plan,
                              WriteBatch& writes)
{
    // Edited here while the run waited for the list: the edit stays the
    // note and goes up, as if it came after the deletion.
    switch (SinceDecision(local.id, plan, writes))
    {
    case Since::Unchanged: break;
    case Since::Edited: KeepEdited(item, plan, writes); return;
    case Since::Unstored: return;
    }
    if (keepCopy)
    {
        Entry whole;
        whole.id = local.id;
        if (!m_db->GetEntry(whole) || whole.id.empty())
        {
            ++m_report.failed;
            return;
        }
        if (HasContent(whole))
        {
            // Without its copy the note stays, for a later run to try again.
            const std::string copy = KeepCopy(whole, writes);
            if (copy.empty())
                return;
            plan.copies.push_back(copy);
        }
    }
    writes.Before();
    if (m_db->DeleteEntry(local))
    {
        ++m_report.deletedHere;
        RecordRow(local.id, item.date, item.deleted);
        m_ui->NoteWritten(local.id);
    }
    writes.After(local.id);
}

Synchronizer::Since Synchronizer::SinceDecision(const std::string& id, const Plan& plan, WriteBatch& writes)
{
    if (id == m_ui->EditedNote())
    {
        // The user's text is stored in a transaction of its own, not in the
        // run's, which could still be rolled back.
        writes.Commit();
        if (!m_ui->StoreEdits())
        {
            // Left as it is, state and all, for the next run to decide again.
            ++m_report.failed;
            return Since::Unstored;
        }
    }
    NoteVersion now;
    const bool stored = ReadNoteVersion(*m_db, id, now);
    const auto decided = plan.versions.find(id);
    const bool same = decided == plan.versions.end() ? !stored : stored && now == decided->second;
    return same ? Since::Unchanged : Since::Edited;
}

void Synchronizer::KeepEdited(const NoteListItem& item, Plan& plan, WriteBatch& writes)
{
    // The server's side counts as taken in and this side as changed since,
    // so the edit goes up with this run or, failing that, the next one.
    const auto decided = plan.versions.find(item.id);
    writes.Before();
    m_state->Record(item.id, NoteExchange{item.date, item.deleted,
                                          decided != plan.versions.end() ? decided->second : NoteVersion()});
    writes.After();
    plan.uploads.push_back(item.id);
}

void Synchronizer::RecordRow(const std::string& id, const std::string& serverDate,
                             const std::string& serverDeleted)
{
    NoteVersion version;
    if (ReadNoteVersion(*m_db, id, version))
        m_state->Record(id, NoteExchange{serverDate, serverDeleted, version});
}

bool Synchronizer::Download(Plan& plan, WriteBatch& writes)
{
    std::vector<NoteAnswer> answers(plan.fetches.size());
    std::vector<std::function<int(WebService&)>> calls;
    calls.reserve(plan.fetches.size());
    for (std::size_t i = 0; i < plan.fetches.size(); ++i)
    {
        calls.push_back([this, &answers, &plan, i](WebService& service) {
            return service.GetNote(m_login, m_password, plan.fetches[i].item.id, "", answers[i]);
        });
    }
    return Transfer(calls, _("Downloading %s of %s notes"),
                    [&](std::size_t index, int rc, const ServiceFailure& failure) {
                        // A failed call leaves nothing trustworthy to store: the
                        // note is counted and fetched again by a later run.
                        if (rc != 0)
                        {
                            NoteFailed(std::string(), failure);
                            return;
                        }
                        StoreFetched(plan.fetches[index], answers[index], plan, writes);
                    });
}

void Synchronizer::StoreFetched(const Fetch& fetch, const NoteAnswer& answer, Plan& plan, WriteBatch& writes)
{
    Entry server;
    ParseStorageDate(fetch.item.date, server.date);
    ParseStorageDate(fetch.item.date, server.updated);
    server.category = answer.cat;
    server.subject = answer.title;
    server.text = answer.content;
    server.id = fetch.item.id;
    server.deleted = fetch.item.deleted != "0";
    server.sort = "";
    server.extra = answer.extra1;

    // The note may have been edited here since the run decided to write it:
    // then the edit stays the note and the server's text is kept beside it.
    Fetch::Kind kind = fetch.kind;
    if (kind == Fetch::Store || kind == Fetch::StoreKeepingLocal)
    {
        switch (SinceDecision(fetch.item.id, plan, writes))
        {
        case Since::Unchanged: break;
        case Since::Edited: kind = Fetch::KeepServerCopy; break;
        case Since::Unstored: return;
        }
    }

    Entry local;
    local.id = fetch.item.id;
    const bool differ = kind != Fetch::Store && m_db->GetEntry(local) && !local.id.empty() && !local.deleted
                        && (local.subject != server.subject || local.text != server.text);
    if (kind == Fetch::CopyServer || kind == Fetch::KeepServerCopy)
    {
        server.deleted = false;
        if ((kind == Fetch::CopyServer || differ) && HasContent(server))
        {
            const std::string copy = KeepCopy(server, writes);
            if (copy.empty())
                return;
            plan.copies.push_back(copy);
        }
        // The server's side is taken in; the local side goes up, and until
        // it does, the note counts as changed here only.
        const auto known = plan.exchanges.find(fetch.item.id);
        writes.Before();
        m_state->Record(fetch.item.id,
                        NoteExchange{fetch.item.date, fetch.item.deleted,
                                     known != plan.exchanges.end() ? known->second.local : NoteVersion()});
        writes.After();
        (kind == Fetch::CopyServer ? plan.deletions : plan.uploads).push_back(fetch.item.id);
        return;
    }
    if (differ && HasContent(local))
    {
        const std::string copy = KeepCopy(local, writes);
        if (copy.empty())
            return;
        plan.copies.push_back(copy);
    }
    writes.Before();
    if (m_db->SetEntry(server))
    {
        ++m_report.downloaded;
        m_state->Record(server.id, NoteExchange{fetch.item.date, fetch.item.deleted, VersionOf(server)});
        m_ui->NoteWritten(server.id);
    }
    writes.After(server.id);
}

std::string Synchronizer::KeepCopy(Entry copy, WriteBatch& writes)
{
    const std::string id = m_makeId ? m_makeId(*m_db) : std::string();
    if (id.empty())
    {
        ++m_report.failed;
        return std::string();
    }
    copy.id = id;
    copy.deleted = false;
    copy.subject += wxString::Format(_(" (conflict %s)"), FromUtf8(m_conflictTime)).utf8_string();
    writes.Before();
    const bool stored = m_db->SetEntry(copy);
    writes.After(id);
    if (!stored)
    {
        ++m_report.failed;
        return std::string();
    }
    ++m_report.conflicts;
    return id;
}

namespace {

/// Older notepads hold Windows-1250 text, other programs bytes that are not
/// text; the wire carries UTF-8 only, so such a text is sent as the window
/// shows it, never empty (the stored bytes stay as they are).
std::string WireUtf8(const std::string& text)
{
    if (IsUtf8(text))
        return text;
    return NoteTextForDisplay(text).utf8_string();
}

} // namespace

NoteUpload Synchronizer::UploadOf(const std::string& id, const Entry& entry) const
{
    NoteUpload note;
    note.login = m_login;
    note.password = m_password;
    note.id = id;
    note.deleted = entry.GetDeletedText();
    note.title = WireUtf8(entry.subject);
    note.content = WireUtf8(entry.text);
    note.cat = entry.category;
    note.date = entry.GetUpdatedText();
    return note;
}

bool Synchronizer::Upload(const std::vector<std::string>& ids, const Plan& plan, WriteBatch& writes)
{
    // Read here, sent from the workers: the notepad stays on this thread.
    std::vector<NoteUpload> notes;
    std::vector<NoteVersion> versions;
    notes.reserve(ids.size());
    versions.reserve(ids.size());
    for (const std::string& id : ids)
    {
        Entry entry;
        entry.id = id;
        if (!m_db->GetEntry(entry) || entry.id.empty())
            continue;
        NoteVersion version;
        if (!ReadNoteVersion(*m_db, id, version))
            continue;
        NoteUpload note = UploadOf(id, entry);
        if (entry.deleted)
            note.content = "";
        const auto listed = plan.listedDates.find(id);
        if (listed != plan.listedDates.end() && listed->second == note.date)
            note.date = OneSecondLater(note.date);
        notes.push_back(std::move(note));
        versions.push_back(std::move(version));
    }
    std::vector<std::function<int(WebService&)>> calls;
    calls.reserve(notes.size());
    for (const NoteUpload& note : notes)
    {
        calls.push_back([&note](WebService& service) {
            std::string extra;
            return service.SetNote(note, extra);
        });
    }
    // A failed upload changes nothing here; the note still differs from its
    // last exchange and goes up with a later run.
    return Transfer(calls, _("Uploading %s of %s notes"),
                    [&](std::size_t index, int rc, const ServiceFailure& failure) {
                        if (rc != 0)
                        {
                            NoteFailed(notes[index].title, failure);
                            return;
                        }
                        ++m_report.uploaded;
                        const NoteUpload& sent = notes[index];
                        writes.Before();
                        m_state->Record(sent.id, NoteExchange{sent.date, sent.deleted, versions[index]});
                        writes.After();
                    });
}
