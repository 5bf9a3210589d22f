// The real program started from a terminal or a file manager.
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {
struct Outcome
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the program to its end without a display; a box would need one.
Outcome RunWithoutDisplay(const TempDir& dir, const std::string& args)
{
    const std::string out = dir.File("out.txt");
    const std::string err = dir.File("err.txt");
    // args goes in unquoted so it can hold several words; a path in it needs quotes of its own. A
    // program that hangs is ended by timeout after 20 seconds, which gives status 124 and so fails
    // the status checks.
    const std::string command = "env -u DISPLAY XDG_CONFIG_HOME='" + dir.File("config") + "' timeout 20 '"
                                + BRINDLET_EXECUTABLE + "' " + args + " >'" + out + "' 2>'" + err + "'";
    Outcome run;
    const int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code; -1 marks a shell that did not exit
    // normally and matches none of the codes expected below.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

} // namespace

// Answers are expected on standard output with status 0, mistakes on standard error with status 2.
TEST(CommandLineProgramTest, HelpVersionAndMistakesAreAnsweredOnTheTerminal)
{
    TempDir dir;
    const Outcome help = RunWithoutDisplay(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    const Outcome version = RunWithoutDisplay(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Brindlet 1.2.0\n");

    const Outcome wrong = RunWithoutDisplay(dir, "--frobnicate");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("unknown option --frobnicate"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("Usage: "), std::string::npos);

    // Nothing creates this file, so the mistake here is the missing file and not the form of the
    // argument.
    const Outcome missing = RunWithoutDisplay(dir, "'" + dir.File("nowhere.dry") + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nowhere.dry"), std::string::npos) << missing.err;
}

// Starts the program with a path as its only argument, waits for a window title that names the
// notepad, then ends the program and looks for the path in the settings file.
TEST(CommandLineProgramTest, AFileGivenIsOpenedAfterTheStartUp)
{
    TempDir dir;
    const std::string path = MakeNotepadFile(dir, {{"id-a", "Alpha ż", "1", "alpha"}});
    const std::string config = dir.File("config");
    ASSERT_EQ(std::system(("mkdir -p '" + config + "'").c_str()), 0);
    {
        std::ofstream settings(config + "/Brindlet.conf");
        // No RecentDb or File1 is written here, so finding them at the end shows that this run
        // stored them.
        settings << "Splash=0\nFirstRun=0\nLoadRecentDb=0\nServiceUrl=http://127.0.0.1:9\n";
    }

    ChildProgram program(BRINDLET_EXECUTABLE, {path}, config);
    ASSERT_TRUE(program.Started());

    // The title names the notepad once it is open.
    const std::string window = Shell(
        "timeout 30 xdotool search --sync --onlyvisible --name '^Brindlet - .*notes\\.dry$' | head -n 1");
    // Not an ASSERT, so the program is still ended and its settings are still checked when no
    // window appeared.
    EXPECT_FALSE(window.empty()) << "no main window showing the notepad";
    program.End(SIGTERM);

    const std::string stored = Slurp(config + "/Brindlet.conf");
    EXPECT_NE(stored.find("RecentDb=" + path), std::string::npos) << stored;
    EXPECT_NE(stored.find("File1=" + path), std::string::npos) << "listed among the recent notepads";
}
