#include "store/ReopenedNotepad.h"

#include "store/TitleCollator.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>
#include <utility>

namespace {
// The worker runs while the toolkit starts, and the toolkit sets environment
// variables then: what reads the environment once (SQLite's temp folder, ICU's
// data and default locale, the time zone) is done here first, on this thread.
void ReadTheEnvironmentHere()
{
    sqlite3_initialize();
    tzset();
    const TitleCollator warm(NotepadDb::GetTitleOrder());
}
} // namespace

ReopenedNotepad::ReopenedNotepad(std::string path) : m_path(std::move(path))
{
    ReadTheEnvironmentHere();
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
