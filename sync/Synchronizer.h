#pragma once

#include "store/Entry.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class NotepadDb;
class SyncUserInterface;
class WebService;
struct NoteListItem;
struct NoteUpload;

/// One synchronisation run brings the open notepad and the account's notes
/// on the web service into agreement: the later modification time wins,
/// a deletion on either side wins over a live copy on the other.
class Synchronizer
{
public:
    /// The API version this client speaks.
    static const char* const kApiVersion;

    /// db and ui are not owned and must outlive the object; the service is.
    Synchronizer(NotepadDb* db, SyncUserInterface* ui, std::unique_ptr<WebService> service,
                 const wxString& downloadPage);
    ~Synchronizer();
    Synchronizer(const Synchronizer&) = delete;
    Synchronizer& operator=(const Synchronizer&) = delete;

    /// One run. Interactive runs ask and report failures; silent runs show
    /// only the server's messages, the version question and a failed listing.
    /// True only when the run reached its end.
    bool Synchronize(bool interactive);

    /// False after a run could not reach the server for the version check.
    bool IsServerReachable() const { return m_serverReachable; }

private:
    class BusyScope;

    bool CheckVersion(bool interactive);
    bool ReadLocalNotes(std::vector<Entry>& notes);
    std::string ClientReport();
    void ShowServerMessages(const std::string& keyList);
    void MergeRemoteList(const std::string& noteList, std::vector<Entry>& notes, std::vector<bool>& matched);
    void Download(const NoteListItem& item);
    NoteUpload UploadOf(const std::string& id, const Entry& entry) const;
    void SendDeletion(const std::string& id);
    void Upload(const std::string& id);

    NotepadDb* m_db;
    SyncUserInterface* m_ui;
    std::unique_ptr<WebService> m_service;
    wxString m_downloadPage;
    bool m_serverReachable = true;
    std::string m_login;
    std::string m_password;
};
