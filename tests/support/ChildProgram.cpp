/*
 * Runs other programs for tests: Shell waits for a command and collects its output, while
 * ChildProgram leaves its child running until End or the destructor. A positive m_pid means a
 * child still to be reaped.
 */
#include "tests/support/ChildProgram.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    // A pipe that cannot be opened gives the same empty string as a command that prints nothing.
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

ChildProgram::ChildProgram(const std::string& executable, const std::vector<std::string>& args,
                           const std::string& configHome)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        // Inherited values are dropped before the new ones are added, so neither name appears
        // twice.
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("NO_AT_BRIDGE=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + configHome);
    env.push_back("NO_AT_BRIDGE=1");
    std::vector<char*> envp;
    // The pointers lead into the strings of env, which must not change until the spawn is done.
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> words = {executable};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The executable is taken as a path; PATH is not searched.
    if (::posix_spawn(&m_pid, executable.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        m_pid = -1;
}

ChildProgram::~ChildProgram()
{
    if (m_pid > 0)
        End(SIGKILL);
}

bool ChildProgram::End(int signal)
{
    if (m_pid <= 0)
        return false;
    ::kill(m_pid, signal);
    int status = 0;
    // A child that ended earlier is still waiting to be reaped, so its real status arrives here
    // and a normal exit gives false.
    const pid_t done = ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return done > 0 && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}
