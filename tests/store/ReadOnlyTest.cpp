#include "tests/support/StoreTestSupport.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kSkip = 77;

// Root ignores file permissions, so a read-only notepad can only be tried for
// real by someone else: the checks run in a child that drops to "nobody".
// Returns the child's exit code (0 = all checks passed, kSkip = cannot drop).
int RunUnprivileged(const std::function<int()>& checks)
{
    const pid_t pid = fork();
    if (pid < 0)
        return kSkip;
    if (pid == 0)
    {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(kSkip);
        _exit(checks());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Each failed check exits with its own number so the parent can tell which.
int ReadOnlyChecks(const std::string& path, const std::string& expectedReason)
{
    NotepadDb db;
    if (!db.Open(path))
        return 1;
    std::vector<Entry> list;
    if (db.GetEntries(Entry(), NotepadDb::CRITERIA_DELETED, list, NotepadDb::NO_LIMIT) != 2)
        return 2;
    Entry e;
    e.id = "a";
    if (!db.GetEntry(e) || e.text != "kept text" || e.extra != "")
        return 3;
    if (db.GetLogin() != "user")
        return 4;
    std::vector<std::string> subjects, ids;
    if (db.SearchEntries("kept", subjects, ids, 50) != 1)
        return 5;
    e.text = "changed";
    if (db.SetEntry(e))
        return 6;
    if (db.GetErrorMessage().find(expectedReason) == std::string::npos)
    {
        std::fprintf(stderr, "reason: %s\n", db.GetErrorMessage().c_str());
        return 7;
    }
    if (db.TouchEntry("a") || db.DeleteEntry(e) || db.SetAccount("x", "", false))
        return 8;
    if (db.GetErrorMessage().empty())
        return 9;
    db.SetSynch("0"); // fails quietly
    e.text.clear();
    if (!db.GetEntry(e) || e.text != "kept text") // nothing changed
        return 10;
    if (!db.Close())
        return 11;
    return 0;
}

class ReadOnlyTest : public testing::Test
{
protected:
    // legacy: the older 7-column layout, whose upgrade cannot run on a read-only file.
    void MakeNotepad(const std::string& path, bool legacy = false)
    {
        const std::string more = legacy ? "" : ", sort TEXT, extra TEXT";
        const std::string synch = legacy ? "" : ", synch TEXT";
        const std::string empty = legacy ? "" : ", '', ''";
        RawExec(path,
                "CREATE TABLE entries (date TEXT, updated TEXT, category TEXT, subject TEXT, "
                "text TEXT, deleted TEXT, id TEXT UNIQUE ON CONFLICT REPLACE" + more + ");"
                "CREATE TABLE account (login TEXT, password TEXT, autologin TEXT, date TEXT"
                + synch + ");"
                "INSERT INTO entries VALUES ('', '', '0', 'A', 'kept text', '0', 'a'" + empty + ");"
                "INSERT INTO entries VALUES ('', '', '0', 'B', 'other', '0', 'b'" + empty + ");"
                "INSERT INTO account (login, password, autologin) VALUES ('user', 'pw', '1');");
    }
    void Check(const std::string& path, const std::string& reason)
    {
        const std::string before = ReadFileBytes(path);
        const int result = RunUnprivileged([&] { return ReadOnlyChecks(path, reason); });
        if (result == kSkip)
            GTEST_SKIP() << "cannot run as an unprivileged user here";
        EXPECT_EQ(result, 0) << "check number " << result << " failed";
        EXPECT_EQ(ReadFileBytes(path), before);
    }
    TempDir m_dir;
};

TEST_F(ReadOnlyTest, ReadOnlyFileReadsButRefusesWrites)
{
    const std::string folder = m_dir.File("open");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    chmod(folder.c_str(), 0777);
    const std::string path = folder + "/n.dry";
    MakeNotepad(path);
    chmod(m_dir.Path().c_str(), 0755);
    chmod(path.c_str(), 0444);
    Check(path, "readonly database");
}

TEST_F(ReadOnlyTest, ReadOnlyOlderLayoutStillReads)
{
    const std::string path = m_dir.File("old.dry");
    MakeNotepad(path, true);
    chmod(m_dir.Path().c_str(), 0755);
    chmod(path.c_str(), 0444);
    // Not upgraded, so the write names the missing column; reads miss nothing.
    Check(path, "no column named sort");
}

TEST_F(ReadOnlyTest, WritableFileInReadOnlyFolderRefusesWrites)
{
    const std::string folder = m_dir.File("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/n.dry";
    MakeNotepad(path);
    chmod(m_dir.Path().c_str(), 0755);
    if (geteuid() == 0)
    {
        // The file belongs to the unprivileged user, the folder does not.
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    else
    {
        chmod(folder.c_str(), 0555);
    }
    // No journal can be made beside it.
    Check(path, "attempt to write a readonly database");
}

} // namespace
