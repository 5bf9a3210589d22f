// A child process saves notes and synchronises in a loop and is killed with
// SIGKILL at a random moment, round after round on the same notepad. After
// each kill the file must pass SQLite's integrity check and hold every note
// whose save had returned, with its text. The child reports on a pipe:
// "B <id> <seq>" before a save, "D <id> <seq>" once it returned true.
#include "store/NotepadDb.h"
#include "tests/support/RobustnessSupport.h"
#include "tests/support/SyncProcSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/init.h>

#include <csignal>
#include <map>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

wxInitializer g_wx;

constexpr int kIdSpace = 150; // saves often replace a note already there
constexpr int kSyncEvery = 6; // one synchronisation per this many saves

void Report(int fd, char kind, const std::string& id, long long seq)
{
    const std::string line = std::string(1, kind) + " " + id + " " + std::to_string(seq) + "\n";
    // One write of a short line is atomic on a pipe; the parent reads whole lines.
    if (::write(fd, line.data(), line.size()) < 0)
        ::_exit(3);
}

std::string TextFor(long long seq)
{
    return "seq=" + std::to_string(seq) + ";";
}

[[noreturn]] void ChildLoop(const std::string& path, const std::string& baseUrl, int round, int fd)
{
    NotepadDb db;
    if (!db.Open(path) || !db.SetAccount("kot", "mruczek", true))
        ::_exit(2);
    RecordingUi ui;
    FixedSyncSettings settings;
    Synchronizer synchronizer(&db, &ui, &settings, MakeTestClient(baseUrl),
                              "http://www.brindlet.example/help/download");
    std::mt19937 rng(static_cast<unsigned>(round) * 7919u + 1u);
    for (long long i = 0;; ++i)
    {
        const long long seq = static_cast<long long>(round) * 1000000 + i;
        Entry note = MakeNote(static_cast<int>(rng() % kIdSpace), TextFor(seq));
        note.updated = StorageNow();
        Report(fd, 'B', note.id, seq);
        if (db.SetEntry(note))
            Report(fd, 'D', note.id, seq);
        if (i % kSyncEvery == kSyncEvery - 1)
        {
            Report(fd, 'S', "-", seq);
            synchronizer.Synchronize(false);
            Report(fd, 'E', "-", seq);
        }
    }
}

struct RoundLog
{
    std::map<std::string, long long> done;     // id -> seq of the last returned save
    std::map<std::string, long long> inFlight; // id -> seq of a save begun, not reported
    int saves = 0;
    bool killedInSync = false;
};

void ReadLines(std::string& pending, RoundLog& log)
{
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos)
    {
        std::istringstream line(pending.substr(0, end));
        pending.erase(0, end + 1);
        char kind;
        std::string id;
        long long seq;
        line >> kind >> id >> seq;
        if (kind == 'B')
        {
            log.inFlight[id] = seq;
        }
        else if (kind == 'D')
        {
            log.done[id] = seq;
            log.inFlight.erase(id);
            ++log.saves;
        }
        else if (kind == 'S')
        {
            log.killedInSync = true;
        }
        else if (kind == 'E')
        {
            log.killedInSync = false;
        }
    }
}

std::string IntegrityCheck(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK)
    {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    else
    {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return result;
}

/// The seq written in the stored text of a note; -1 when the note is missing.
long long StoredSeq(sqlite3* db, const std::string& id)
{
    sqlite3_stmt* stmt = nullptr;
    long long seq = -1;
    if (sqlite3_prepare_v2(db, "SELECT text FROM entries WHERE id = ?", -1, &stmt, nullptr) == SQLITE_OK)
    {
        sqlite3_bind_text(stmt, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
        {
            const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (text.rfind("seq=", 0) == 0)
                seq = std::stoll(text.substr(4));
        }
    }
    sqlite3_finalize(stmt);
    return seq;
}

} // namespace

TEST(CrashSafety, NotesWhoseSaveReturnedSurviveSigkillDuringSavesAndSynchronisations)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const int rounds = EnvInt("BRINDLET_CRASH_ROUNDS", 12);

    TempDir dir;
    LocalSyncServer::Options options;
    options.accounts = {{"kot", "mruczek"}};
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    const std::string path = dir.File("crash.dry");
    ASSERT_TRUE(MakeNotepad(path, 0));

    std::map<std::string, long long> expected; // survives across rounds
    int totalSaves = 0;
    int killsInSync = 0;
    for (int round = 1; round <= rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(fds[0]);
            ChildLoop(path, server.BaseUrl(), round, fds[1]);
        }
        ::close(fds[1]);

        RoundLog log;
        std::string pending;
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(20 + rng() % 400);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < killAt)
        {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 5) > 0)
            {
                const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                if (n <= 0)
                    break; // the child died on its own: caught below
                pending.append(buffer, static_cast<size_t>(n));
                ReadLines(pending, log);
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        {
            pending.append(buffer, static_cast<size_t>(n));
            ReadLines(pending, log);
        }
        ::close(fds[0]);
        totalSaves += log.saves;
        killsInSync += log.killedInSync;

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(IntegrityCheck(db), "ok");
        for (const auto& [id, seq] : log.done)
            expected[id] = seq;
        for (const auto& [id, seq] : expected)
        {
            const long long stored = StoredSeq(db, id);
            const auto flight = log.inFlight.find(id);
            const bool newerInFlight = flight != log.inFlight.end() && stored == flight->second;
            EXPECT_TRUE(stored == seq || newerInFlight)
                << id << ": stored seq " << stored << ", last returned save " << seq;
            expected[id] = stored; // a committed in-flight save is the new baseline
        }
        sqlite3_close(db);
        if (HasFailure())
            break;
    }
    EXPECT_GT(totalSaves, rounds) << "the child hardly saved anything: the test proved little";
    std::printf("crash safety: %d rounds, %d returned saves, %d kills inside a synchronisation\n", rounds,
                totalSaves, killsInSync);
}
