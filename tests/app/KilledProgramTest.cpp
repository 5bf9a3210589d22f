// The real program, killed a moment after the user stopped typing, has
// already stored the typed text.
#include "tests/support/ChildProgram.h"
#include "tests/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {
using namespace std::chrono_literals;

}

TEST(KilledProgramTest, TextTypedBeforeAKillIsInTheNotepad)
{
    TempDir dir;
    const std::string path = MakeNotepadFile(dir, {{"id-k", "Kept", "0", "start"}});
    const std::string configHome = dir.File("config");
    ASSERT_EQ(::mkdir(configHome.c_str(), 0700), 0) << std::strerror(errno);
    ASSERT_TRUE(WriteFileBytes(configHome + "/Brindlet.conf",
                               "RecentDb=" + path
                                   + "\nLastId=id-k\nSplash=0\nFirstRun=0\n"
                                     "WindowPosition=0 0 800 600\nServiceUrl=http://127.0.0.1:9\n"));

    ChildProgram program(BRINDLET_EXECUTABLE, {}, configHome);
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
    ASSERT_TRUE(program.End(SIGKILL)) << "the program ended before it was killed";

    const Entry stored = ReadNote(path, "id-k");
    EXPECT_EQ(stored.text, "start typed then killed");
    EXPECT_EQ(stored.subject, "Kept");
    EXPECT_NE(stored.GetUpdatedText(), "2026-01-02 03:04:05");
}
