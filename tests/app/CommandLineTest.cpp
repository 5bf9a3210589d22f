// The arguments, read before any window exists.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

// Each row gives the arguments and the whole expected result. --version wins over a file named
// before it, and the file is then left empty; after -- a leading dash belongs to a file name; an
// empty argument is a mistake, while no arguments at all is a plain run.
TEST(CommandLineTest, ReadsAFileHelpVersionAndMistakes)
{
    using A = CommandLine::Action;
    const struct
    {
        std::vector<std::string> args;
        A action;
        std::string file;
    } cases[] = {
        {{}, A::Run, ""},
        {{"notes.dry"}, A::Run, "notes.dry"},
        {{"/home/ząb/notatki 2.dry"}, A::Run, "/home/ząb/notatki 2.dry"},
        {{"--help"}, A::Help, ""},
        {{"-h"}, A::Help, ""},
        {{"notes.dry", "--version"}, A::Version, ""},
        {{"-V"}, A::Version, ""},
        {{"--", "-odd.dry"}, A::Run, "-odd.dry"},
        {{"--frobnicate"}, A::Error, ""},
        {{"-x", "notes.dry"}, A::Error, ""},
        {{"a.dry", "b.dry"}, A::Error, ""},
        {{""}, A::Error, ""},
    };
    for (const auto& c : cases)
    {
        const CommandLine line = CommandLine::Parse(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.file, c.file) << shown;
        // The error text must be present for Error and absent for the other actions.
        EXPECT_EQ(line.error.empty(), c.action != A::Error) << shown;
    }
}

TEST(CommandLineTest, UsageNamesTheProgramAndEveryOption)
{
    const std::string usage = CommandLine::Usage("brindlet");
    // rfind with start 0 can match only at the beginning, so this checks how the text starts.
    EXPECT_EQ(usage.rfind("Usage: brindlet ", 0), 0u);
    for (const char* option : {"--help", "--version", "NOTEPAD.dry"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(CommandLine::VersionText(), "Brindlet 1.2.0\n");
}
