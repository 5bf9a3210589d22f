#pragma once

#include "sync/WebService.h"
#include "tests/support/SyncProcSupport.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

/// One account's notes held in memory as brindlet-syncd holds them: each
/// upload replaces the note whole with the date it brings, the list is in
/// byte order of id, and the faults carry the same texts.
class MemoryNotes
{
public:
    MemoryNotes(std::string login, std::string password);

    /// Every note, deleted ones included.
    std::map<std::string, RemoteNote> Notes() const;

private:
    friend class MemoryNoteService;
    const std::string m_login;
    const std::string m_password;
    mutable std::mutex m_lock;
    std::map<std::string, RemoteNote> m_notes;
};

/// The four operations answered in-process from shared MemoryNotes.
class MemoryNoteService : public WebService
{
public:
    explicit MemoryNoteService(std::shared_ptr<MemoryNotes> notes) : m_notes(std::move(notes)) {}

    int GetVerApi(const std::string& version, std::string& result) override;
    int GetList(const std::string& login, const std::string& password, const std::string& extra,
                ListAnswer& answer) override;
    int GetNote(const std::string& login, const std::string& password, const std::string& id,
                const std::string& extra, NoteAnswer& answer) override;
    int SetNote(const NoteUpload& note, std::string& extra) override;
    std::string GetLastError() const override { return m_fault; }
    std::string GetLastFault() const override { return m_fault; }

    /// The result code of a call the service answered with a fault.
    static constexpr int kFault = 12;

private:
    bool SignedIn(const std::string& login, const std::string& password);
    int Fail(const std::string& fault);

    std::shared_ptr<MemoryNotes> m_notes;
    std::string m_fault;
};
