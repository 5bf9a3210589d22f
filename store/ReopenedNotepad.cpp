#include "store/ReopenedNotepad.h"

#include <system_error>
#include <utility>

ReopenedNotepad::ReopenedNotepad(std::string path) : m_path(std::move(path))
{
    auto work = [path = m_path] { return OpenAndList(path); };
    try
    {
        m_work = std::async(std::launch::async, work);
    }
    catch (const std::system_error&)
    {
        m_work = std::async(std::launch::deferred, work);
    }
}

std::unique_ptr<ReopenedNotepad::Work> ReopenedNotepad::OpenAndList(const std::string& path)
{
    auto work = std::make_unique<Work>();
    if (work->db.OpenExisting(path))
        work->count = work->db.ListNotes(work->notes);
    return work;
}

int ReopenedNotepad::Take(NotepadDb& db, NoteList& notes)
{
    if (!m_work.valid())
        return kNotOpened;
    const std::unique_ptr<Work> work = m_work.get();
    if (!work->db.IsOpen())
        return kNotOpened;
    db.Adopt(work->db);
    notes = std::move(work->notes);
    return work->count;
}
