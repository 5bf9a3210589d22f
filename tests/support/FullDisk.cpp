/*
 * Puts a thin layer between SQLite and its real file system and makes it the default. Open places
 * a File in front of the real file object, and the functions in g_methods forward to that object;
 * only Write can refuse. Fill and Free switch the refusal through globals shared by every open
 * file. A connection keeps the layer it was opened with, so a FullDisk has to exist before the
 * connection it should affect.
 */
#include "tests/support/FullDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// A file as SQLite opens it through this layer: ours first, the real one after.
struct File
{
    // Must stay the first member: SQLite hands back a sqlite3_file pointer that is cast to File.
    // The real file object lies directly behind this struct in the same block of memory.
    sqlite3_file base;
    const char* name; // valid until xClose, as SQLite promises
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
// Guards g_full only; the flag is atomic, so a write on a disk that is not full takes no lock.
std::mutex g_mutex;
std::string g_full;
std::atomic<bool> g_isFull{false};

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real();
}

bool Refuses(const File* file)
{
    // Temporary files may have no name and are never refused.
    if (!g_isFull || !file->name)
        return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Compares only the beginning, so filling "/tmp/a.dry" also covers "/tmp/a.dry-journal" and
    // "/tmp/a.dry-wal". SQLite opens files by their full path, so the filled path has to be a full
    // one too.
    return std::strncmp(file->name, g_full.c_str(), g_full.size()) == 0;
}

int Close(sqlite3_file* f)
{
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    // Refused before the real layer is reached, so the file keeps its bytes and no partial write
    // occurs.
    if (Refuses(reinterpret_cast<File*>(f)))
        return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
// Goes through even while the disk is full, as do the syncs and locks below.
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags)
{
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level)
{
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level)
{
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f)
{
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// The page belongs to the real layer, so Unfetch has to hand it back to that same layer.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* ours = reinterpret_cast<File*>(file);
    ours->name = name;
    // The real layer gets its own sqlite3_vfs, not ours, and sets up the file object behind File.
    const int rc = g_real->xOpen(g_real, name, ours->real(), flags, outFlags);
    // Without methods SQLite calls no xClose: neither may ours.
    ours->base.pMethods = ours->real()->pMethods ? &g_methods : nullptr;
    return rc;
}

} // namespace

FullDisk::FullDisk()
{
    // Has to come before the registration below, after which the default would be this layer
    // itself.
    g_real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real functions for deleting, checking and naming files; only opening is
    // replaced.
    g_vfs = *g_real;
    g_vfs.zName = "brindlet-full-disk";
    // SQLite allocates this many bytes for each file, so it must cover both parts: a File of 16
    // bytes and a real one of 120 need 136.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = Open;
    // The unix layer's files are version 3; ours offers what it forwards.
    g_methods = sqlite3_io_methods{3,
                                   Close,
                                   Read,
                                   Write,
                                   Truncate,
                                   Sync,
                                   FileSize,
                                   Lock,
                                   Unlock,
                                   CheckReservedLock,
                                   FileControl,
                                   SectorSize,
                                   DeviceCharacteristics,
                                   ShmMap,
                                   ShmLock,
                                   ShmBarrier,
                                   ShmUnmap,
                                   Fetch,
                                   Unfetch};
    sqlite3_vfs_register(&g_vfs, 1);
}

FullDisk::~FullDisk()
{
    // The flag is a global and would otherwise carry over to the next FullDisk.
    Free();
    sqlite3_vfs_unregister(&g_vfs);
    // The real layer is the default again (unregistering ours made it so).
    sqlite3_vfs_register(g_real, 1);
}

void FullDisk::Fill(const std::string& path)
{
    // The path is set before the flag, so a write that sees the flag compares with the new path.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_full = path;
    g_isFull = true;
}

void FullDisk::Free()
{
    g_isFull = false;
}

bool FullDisk::IsFull() const
{
    return g_isFull;
}
