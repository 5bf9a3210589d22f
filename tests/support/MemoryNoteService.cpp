/*
 * Answers note service calls in-process from a note map that several services can share. Apart
 * from the version call, an operation goes on only if the login and password match the account,
 * then reads the map or replaces one entry. Reads work on a copy taken under the lock, so the lock
 * is held only for the copy or the write. The fault text belongs to the service object, not to the
 * shared notes, and lasts until its next operation clears it.
 */
#include "tests/support/MemoryNoteService.h"

#include "store/StorageDate.h"

MemoryNotes::MemoryNotes(std::string login, std::string password)
    : m_login(std::move(login)), m_password(std::move(password))
{}

std::map<std::string, RemoteNote> MemoryNotes::Notes() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_notes;
}

// Keeps the text for GetLastError and GetLastFault and hands back kFault, so an operation can fail
// in a single return.
int MemoryNoteService::Fail(const std::string& fault)
{
    m_fault = fault;
    return kFault;
}

bool MemoryNoteService::SignedIn(const std::string& login, const std::string& password)
{
    return login == m_notes->m_login && password == m_notes->m_password;
}

int MemoryNoteService::GetVerApi(const std::string&, std::string& result)
{
    m_fault.clear();
    result = "ver@1@date@" + StorageNowText() + "@message@";
    return 0;
}

int MemoryNoteService::GetList(const std::string& login, const std::string& password, const std::string&,
                               ListAnswer& answer)
{
    m_fault.clear();
    if (!SignedIn(login, password))
        return Fail("Wrong login or password");
    std::string list;
    // Two notes a and b give "a,<date>,0|b,<date>,1"; the separator is added only once the list
    // has content.
    for (const auto& [id, note] : m_notes->Notes())
        list += (list.empty() ? "" : "|") + id + "," + note.date + "," + note.deleted;
    answer.result = list;
    answer.extra1 = "message@";
    return 0;
}

int MemoryNoteService::GetNote(const std::string& login, const std::string& password, const std::string& id,
                               const std::string&, NoteAnswer& answer)
{
    m_fault.clear();
    if (!SignedIn(login, password))
        return Fail("Wrong login or password");
    const auto notes = m_notes->Notes();
    const auto found = notes.find(id);
    if (found == notes.end())
        return Fail("Unknown note");
    const RemoteNote& note = found->second;
    answer = NoteAnswer{note.title, note.content, note.cat, note.date, ""};
    return 0;
}

int MemoryNoteService::SetNote(const NoteUpload& note, std::string&)
{
    m_fault.clear();
    if (!SignedIn(note.login, note.password))
        return Fail("Wrong login or password");
    // GetList puts the id and date between "," and "|" unescaped, so either character in them
    // would split an entry in the wrong place.
    if (note.id.empty() || note.id.find_first_of(",|") != std::string::npos
        || note.date.find_first_of(",|") != std::string::npos)
        return Fail("Invalid note id or date");
    if (note.deleted != "0" && note.deleted != "1")
        return Fail("Invalid deleted flag");
    // Locks directly because Notes() takes the same non-recursive mutex and would deadlock if
    // called from here on.
    std::lock_guard<std::mutex> hold(m_notes->m_lock);
    m_notes->m_notes[note.id] = RemoteNote{note.date, note.deleted, note.title, note.content, note.cat};
    return 0;
}
