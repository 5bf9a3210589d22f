// The real program, killed a moment after the user stopped typing, has
// already stored the typed text.
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
using namespace std::chrono_literals;

/// Runs a shell command line and returns what it printed, without the last newline.
std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

/// The program as a child process with its own settings folder; killed on
/// destruction if still running.
class Program
{
public:
    explicit Program(const std::string& configHome)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            const std::string entry = *e;
            if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("NO_AT_BRIDGE=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("XDG_CONFIG_HOME=" + configHome);
        env.push_back("NO_AT_BRIDGE=1");
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string exe = BRINDLET_EXECUTABLE;
        char* argv[] = {exe.data(), nullptr};
        if (::posix_spawn(&m_pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
    }

    ~Program()
    {
        if (m_pid > 0)
            Kill();
    }

    bool Started() const { return m_pid > 0; }

    /// SIGKILL, then reaped. True when the program was still running and the signal ended it.
    bool Kill()
    {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return done > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
};
}

TEST(KilledProgramTest, TextTypedBeforeAKillIsInTheNotepad)
{
    TempDir dir;
    const std::string path = MakeNotepadFile(dir, {{"id-k", "Kept", "0", "start"}});
    const std::string configHome = dir.File("config");
    ASSERT_EQ(::mkdir(configHome.c_str(), 0700), 0) << std::strerror(errno);
    ASSERT_TRUE(WriteFileBytes(configHome + "/Brindlet.conf",
                               "RecentDb=" + path + "\nLastId=id-k\nSplash=0\nFirstRun=0\n"
                               "WindowPosition=0 0 800 600\nServiceUrl=http://127.0.0.1:9\n"));

    Program program(configHome);
    ASSERT_TRUE(program.Started());
    const std::string window =
        Shell("timeout 30 xdotool search --sync --onlyvisible --name '^Brindlet - ' 2>/dev/null | head -n 1");
    ASSERT_FALSE(window.empty()) << "the main window did not appear";

    // Into the editor: right of the tree, below the header, under the text.
    Shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
    Shell("xdotool mousemove --window " + window + " 500 300 click 1");
    std::this_thread::sleep_for(300ms);
    Shell("xdotool type --window " + window + " --delay 20 ' typed then killed'");

    // Not yet: the save waits for the pause after typing.
    EXPECT_EQ(ReadNote(path, "id-k").text, "start");

    std::this_thread::sleep_for(3000ms + 2000ms);
    ASSERT_TRUE(program.Kill()) << "the program ended before it was killed";

    const Entry stored = ReadNote(path, "id-k");
    EXPECT_EQ(stored.text, "start typed then killed");
    EXPECT_EQ(stored.subject, "Kept");
    EXPECT_NE(stored.GetUpdatedText(), "2026-01-02 03:04:05");
}
