#pragma once

#include <string>
#include <vector>

/// What the program's arguments ask for. Read before any window exists, so
/// --help, --version and mistakes are answered on the terminal.
struct CommandLine
{
    enum class Action
    {
        Run,     ///< start, opening file when it is not empty
        Help,    ///< print the usage, exit 0
        Version, ///< print the version, exit 0
        Error    ///< print error and the usage, exit 2
    };
    Action action = Action::Run;
    std::string file;
    std::string error;

    /// args without the program name.
    static CommandLine Parse(const std::vector<std::string>& args);
    /// The usage text for program (the name it was started as).
    static std::string Usage(const std::string& program);
    static std::string VersionText();
};
