#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class TempDir;

/// brindlet-syncd run as a child process on a free loopback port with a
/// database in its own temp folder; stopped on destruction.
class LocalSyncServer
{
public:
    struct Options
    {
        /// Accounts (login, password) added before the server starts.
        std::vector<std::pair<std::string, std::string>> accounts;
        bool allowSignup = false;
        std::string minVersion;
        std::string message;
        /// What --db gets; empty for a new SQLite file in the server's temp folder.
        std::string database;
        /// More command-line options (limits, time-outs).
        std::vector<std::string> extraArgs;
    };

    LocalSyncServer();
    explicit LocalSyncServer(const Options& options);
    ~LocalSyncServer();
    LocalSyncServer(const LocalSyncServer&) = delete;
    LocalSyncServer& operator=(const LocalSyncServer&) = delete;

    /// True when the server runs and told its port.
    bool IsRunning() const { return m_port > 0; }
    int Port() const { return m_port; }
    /// "http://127.0.0.1:PORT", the base address for a client.
    std::string BaseUrl() const;
    const std::string& DatabasePath() const { return m_database; }
    /// The server's request log (one line per request).
    std::string LogPath() const;
    /// What went wrong when the server did not start.
    const std::string& ErrorText() const { return m_error; }

    /// Adds an account (or sets its password) through the tool itself; works
    /// while the server runs.
    bool AddAccount(const std::string& login, const std::string& password);

    /// Path of the brindlet-syncd executable the helper runs.
    static std::string ExecutablePath();

private:
    void Start(const Options& options);
    void Stop();

    std::unique_ptr<TempDir> m_dir;
    std::string m_database;
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_error;
};

/// Runs brindlet-syncd with the arguments and waits for it; returns its exit
/// status (-1 when it could not run) and its standard output and error.
int RunSyncd(const std::vector<std::string>& args, std::string* output = nullptr,
             const std::string& input = std::string());
