/*
 * Runs the sync server executable as a child process, either once to completion with its output
 * captured or as a background server for a test. Starting a server first adds the accounts through
 * separate one-off runs on the same database, then launches the server and reads its port from the
 * first line it prints. A port above zero marks success; otherwise the error text tells which step
 * failed. Stopping asks the process to end, kills it if it lingers and collects its exit.
 */
#include "tests/support/LocalSyncServer.h"

#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

struct Pipe
{
    int fd[2] = {-1, -1};
    // Close-on-exec keeps the raw pipe ends out of the child, which gets only the copies made by
    // dup2. If it inherited the writing end of its own input, it would not see that input end.
    bool Open() { return pipe2(fd, O_CLOEXEC) == 0; }
    void Close(int i)
    {
        if (fd[i] >= 0)
            close(fd[i]);
        // Marking the end as closed lets the destructor run after an explicit Close without
        // closing a reused number.
        fd[i] = -1;
    }
    ~Pipe()
    {
        Close(0);
        Close(1);
    }
};

/// Starts the tool with stdout (and stderr) into out and stdin from in.
pid_t Spawn(const std::vector<std::string>& args, int out, int in)
{
    std::vector<std::string> all;
    all.push_back(LocalSyncServer::ExecutablePath());
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer into all, so it must be complete before they are taken and must outlive
    // the spawn call.
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// Reads one line within the time limit; false on time-out or end of file.
bool ReadLine(int fd, std::string& line, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    line.clear();
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return false;
        pollfd readable{fd, POLLIN, 0};
        // A time-out or an interrupted poll goes back to the deadline check, so the limit covers
        // the whole line and not each byte.
        if (poll(&readable, 1, static_cast<int>(left)) <= 0)
            continue;
        char c = 0;
        // Reading single bytes leaves whatever follows the line break in the pipe. On failure,
        // line keeps what had arrived, which Start puts into its error text.
        if (read(fd, &c, 1) != 1)
            return false;
        if (c == '\n')
            return true;
        line.push_back(c);
    }
}

} // namespace

std::string LocalSyncServer::ExecutablePath()
{
    return BRINDLET_SYNCD_PATH;
}

int RunSyncd(const std::vector<std::string>& args, std::string* output, const std::string& input)
{
    Pipe out;
    Pipe in;
    if (!out.Open() || !in.Open())
        return -1;
    const pid_t pid = Spawn(args, out.fd[1], in.fd[0]);
    if (pid < 0)
        return -1;
    // The parent must drop its copy of the writing end, or the read loop below would not see the
    // end of the output after the child exits.
    out.Close(1);
    in.Close(0);
    std::size_t written = 0;
    while (written < input.size())
    {
        const ssize_t n = write(in.fd[1], input.data() + written, input.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // Closing the input tells the child that no more will come.
    in.Close(1);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(out.fd[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    if (output)
        *output = text;
    // The exit is collected only after the output is read to its end; a child blocked on a full
    // pipe could not exit. An end by signal gives -1, like a failed start.
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

LocalSyncServer::LocalSyncServer() : LocalSyncServer(Options()) {}

// The temp folder is made even when a database is given, because the request log goes there. m_dir
// is declared before m_database, so it exists when the default path is built.
LocalSyncServer::LocalSyncServer(const Options& options)
    : m_dir(std::make_unique<TempDir>()),
      m_database(options.database.empty() ? m_dir->File("server.db") : options.database)
{
    Start(options);
}

LocalSyncServer::~LocalSyncServer()
{
    Stop();
}

std::string LocalSyncServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string LocalSyncServer::LogPath() const
{
    return m_dir->File("requests.log");
}

bool LocalSyncServer::AddAccount(const std::string& login, const std::string& password)
{
    return RunSyncd({"--db", m_database, "--add-account", login + ":" + password}) == 0;
}

void LocalSyncServer::Start(const Options& options)
{
    // Accounts go in before the server process exists; the first failure leaves m_port at 0 and
    // starts no server.
    for (const auto& account : options.accounts)
    {
        if (!AddAccount(account.first, account.second))
        {
            m_error = "cannot add account " + account.first;
            return;
        }
    }
    std::vector<std::string> args{"--db", m_database, "--port", "0", "--log", LogPath()};
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    if (options.allowSignup)
        args.push_back("--allow-signup");
    if (!options.minVersion.empty())
        args.insert(args.end(), {"--min-version", options.minVersion});
    if (!options.message.empty())
        args.insert(args.end(), {"--message", options.message});

    Pipe out;
    if (!out.Open())
    {
        m_error = "cannot make a pipe";
        return;
    }
    m_pid = Spawn(args, out.fd[1], -1);
    // With this copy closed, a server that dies early ends the stream, and ReadLine fails at once
    // instead of using up its ten seconds.
    out.Close(1);
    if (m_pid < 0)
    {
        m_error = "cannot start " + ExecutablePath();
        return;
    }
    std::string line;
    const std::string prefix = "listening on 127.0.0.1:";
    if (!ReadLine(out.fd[0], line, 10000) || line.compare(0, prefix.size(), prefix) != 0)
    {
        m_error = "no port from brindlet-syncd: \"" + line + "\"";
        Stop();
        return;
    }
    m_port = std::atoi(line.c_str() + prefix.size());
}

void LocalSyncServer::Stop()
{
    // Start may already have stopped a server that gave no port, so the destructor's call must
    // find nothing left to do; resetting m_pid below ensures that.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // 500 tries of 10 ms give the server about five seconds to end by itself before it is killed.
    for (int i = 0; i < 500; ++i)
    {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        {
            m_pid = -1;
            m_port = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    m_port = 0;
}
