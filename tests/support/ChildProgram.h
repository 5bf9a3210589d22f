#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

/// Runs a shell command line and returns what it printed, without the last newline.
std::string Shell(const std::string& command);

/// A program started as a child process with its own settings folder
/// (XDG_CONFIG_HOME) and without the accessibility bus; killed on
/// destruction if still running.
class ChildProgram
{
public:
    ChildProgram(const std::string& executable, const std::vector<std::string>& args,
                 const std::string& configHome);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    /// Sends the signal and reaps the child. True when the program was still
    /// running and that signal ended it.
    bool End(int signal);

private:
    pid_t m_pid = -1;
};
