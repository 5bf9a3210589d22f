#include "Synchronizer.h"

#include "ListReaders.h"
#include "SyncUserInterface.h"
#include "WebService.h"
#include "app/QuorvelConfig.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"

#include <wx/intl.h>

#include <chrono>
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

bool WorkingOffline()
{
    return theConfig && theConfig->GetBool(BOOL_WORK_OFFLINE);
}

int LanguageSetting()
{
    return theConfig ? theConfig->GetInt(INT_LANGUAGE) : 1;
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

Synchronizer::Synchronizer(NotepadDb* db, SyncUserInterface* ui, std::unique_ptr<WebService> service,
                           const wxString& downloadPage)
    : m_db(db), m_ui(ui), m_service(std::move(service)), m_downloadPage(downloadPage)
{
}

Synchronizer::~Synchronizer() = default;

bool Synchronizer::Synchronize(bool interactive)
{
    if (WorkingOffline())
    {
        if (!interactive)
            return false;
        if (!m_ui->AskYesNo(_("You are working in off-line mode.\nDo you want to turn to on-line mode?"),
                            _("Message")))
            return false;
        theConfig->SetBool(BOOL_WORK_OFFLINE, false);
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

    if (interactive && !m_serverReachable)
        return false;
    if (m_login.empty() || m_password.empty())
        return false;
    if (!CheckVersion(interactive))
        return false;

    m_serverReachable = true;
    BusyScope busy(m_ui);

    std::vector<Entry> notes;
    if (!ReadLocalNotes(notes))
    {
        m_ui->ShowMessage(FromUtf8(m_db->GetErrorMessage()), _("GetEntries failed!"));
        return false;
    }
    std::vector<bool> matched(notes.size(), false);

    ListAnswer list;
    if (m_service->GetList(m_login, m_password, ClientReport(), list) != 0)
    {
        if (interactive)
            m_ui->ShowMessage(_("Error occured when synchronization."), _("Error"));
        return false;
    }
    // Recorded as soon as the list arrived, whatever happens to single notes.
    m_db->SetSynch("0");

    ShowServerMessages(list.extra1);
    MergeRemoteList(list.result, notes, matched);

    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        if (!matched[i] && !notes[i].deleted)
            Upload(notes[i].id);
    }
    return true;
}

bool Synchronizer::CheckVersion(bool interactive)
{
    std::string answer;
    if (m_service->GetVerApi(kApiVersion, answer) != 0)
    {
        m_serverReachable = false;
        if (interactive)
            m_ui->ShowMessage(_("Error connecting to server."), _("Synchronization"));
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

bool Synchronizer::ReadLocalNotes(std::vector<Entry>& notes)
{
    // Every note takes part, deleted ones included: a capped list would leave
    // the rest unmatched and let older server copies overwrite them.
    return m_db->GetEntries(Entry(), NotepadDb::CRITERIA_ALL, notes, NotepadDb::NO_LIMIT) >= 0;
}

std::string Synchronizer::ClientReport()
{
    return "today@" + StorageNowText() + "@synch@" + m_db->GetSynch() + "@lang@" +
           std::to_string(LanguageSetting());
}

void Synchronizer::ShowServerMessages(const std::string& keyList)
{
    for (const auto& [key, value] : ReadKeyList(keyList))
    {
        if (key == "message" && !value.empty())
            m_ui->ShowMessage(FromUtf8(value), _("Message"));
    }
}

void Synchronizer::MergeRemoteList(const std::string& noteList, std::vector<Entry>& notes,
                                   std::vector<bool>& matched)
{
    // First local note per id, as a linear search from the start would find.
    std::unordered_map<std::string, std::size_t> byId;
    byId.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        byId.emplace(notes[i].id, i);

    for (const NoteListItem& item : ReadNoteList(noteList))
    {
        const auto found = byId.find(item.id);
        if (found == byId.end())
        {
            Download(item);
            continue;
        }
        const std::size_t index = found->second;
        const Entry& local = notes[index];
        matched[index] = true;

        if (item.deleted == "1")
        {
            if (!local.deleted)
                m_db->DeleteEntry(local);
            continue;
        }
        if (item.deleted == "0" && local.deleted)
        {
            SendDeletion(local.id);
            continue;
        }
        StorageTime remote;
        ParseStorageDate(item.date, remote);
        const long long remoteMs = Milliseconds(remote);
        const long long localMs = Milliseconds(local.updated);
        if (remoteMs > localMs)
            Download(item);
        else if (remoteMs < localMs)
            matched[index] = false;
    }
}

void Synchronizer::Download(const NoteListItem& item)
{
    NoteAnswer answer;
    // A failed call leaves nothing trustworthy to store: skip the note, a
    // later run fetches it again.
    if (m_service->GetNote(m_login, m_password, item.id, "", answer) != 0)
        return;
    Entry entry;
    ParseStorageDate(item.date, entry.date);
    ParseStorageDate(item.date, entry.updated);
    entry.category = answer.cat;
    entry.subject = answer.title;
    entry.text = answer.content;
    entry.id = item.id;
    entry.deleted = item.deleted != "0";
    entry.sort = "";
    entry.extra = answer.extra1;
    m_db->SetEntry(entry);
}

NoteUpload Synchronizer::UploadOf(const std::string& id, const Entry& entry) const
{
    NoteUpload note;
    note.login = m_login;
    note.password = m_password;
    note.id = id;
    note.deleted = entry.GetDeletedText();
    note.title = entry.subject;
    note.content = entry.text;
    note.cat = entry.category;
    note.date = entry.GetUpdatedText();
    return note;
}

void Synchronizer::SendDeletion(const std::string& id)
{
    Entry entry;
    entry.id = id;
    if (!m_db->GetEntry(entry))
        return;
    NoteUpload note = UploadOf(id, entry);
    note.deleted = "1";
    note.content = "";
    std::string extra;
    m_service->SetNote(note, extra);
}

void Synchronizer::Upload(const std::string& id)
{
    Entry entry;
    entry.id = id;
    if (!m_db->GetEntry(entry))
        return;
    const NoteUpload note = UploadOf(id, entry);
    std::string extra;
    // A failed upload changes nothing here; the note stays newer and goes
    // up with a later run.
    m_service->SetNote(note, extra);
}
