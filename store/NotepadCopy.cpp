/*
 * Copies an open database into a temporary file beside the target, then renames it over the
 * target. Each early return leaves the target untouched, sets error and lets the cleanup object
 * delete the temporary file. The inner block ends the SQLite work before the rename.
 */
#include "store/NotepadCopy.h"

#include "store/SqliteDb.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct BackupFinisher
{
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};
using Backup = std::unique_ptr<sqlite3_backup, BackupFinisher>;

/// Removes the half-made copy (and its journal) unless told it is done.
class TemporaryFile
{
public:
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!m_kept)
            ::unlink(m_path.c_str());
        ::unlink((m_path + "-journal").c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    void Keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

} // namespace

bool CopyNotepad(SqliteDb& source, const std::string& path, std::string& error)
{
    error.clear();
    if (!source.IsOpen())
    {
        error = "no notepad is open";
        return false;
    }
    // Beside the target, so the rename at the end stays on one file system;
    // mkstemp makes it the owner's alone, and SQLite gives its journal the same mode.
    std::string temporary = path + ".XXXXXX";
    // Fills in the XXXXXX in place, so from here on temporary holds the real file name.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    // Declared outside the block below, so on a failure copy is destroyed before its file is
    // unlinked.
    TemporaryFile cleanup(temporary);
    {
        SqliteDb copy;
        if (!copy.Open(temporary, false))
        {
            error = copy.ErrorMessage();
            return false;
        }
        Backup backup(sqlite3_backup_init(copy.Handle(), "main", source.Handle(), "main"));
        if (!backup)
        {
            error = sqlite3_errmsg(copy.Handle());
            return false;
        }
        // A page count of -1 copies all remaining pages in one call, and success is then
        // SQLITE_DONE, not SQLITE_OK.
        const int step = sqlite3_backup_step(backup.get(), -1);
        // release() gives up ownership, so BackupFinisher does not finish the same backup twice.
        const int finished = sqlite3_backup_finish(backup.release());
        if (step != SQLITE_DONE || finished != SQLITE_OK)
        {
            copy.SetErrorFromSqlite();
            error = copy.ErrorMessage().empty() ? sqlite3_errstr(step != SQLITE_DONE ? step : finished)
                                                : copy.ErrorMessage();
            return false;
        }
        // A failed close counts as a failed copy, so it is checked before the target is replaced.
        if (!copy.Close())
        {
            error = copy.ErrorMessage();
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = std::strerror(errno);
        return false;
    }
    // The temporary name is gone after the rename, so there is nothing left to unlink but a
    // possible journal.
    cleanup.Keep();
    return true;
}
