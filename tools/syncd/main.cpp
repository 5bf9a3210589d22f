/*
 * Brings the server up in stages, stopping at the first that fails: options, password hasher,
 * store, accounts, log, listening socket. It then runs until a signal sets g_stop, the flag handed
 * to Run. A negative port ends the work once the accounts are added, before any log is opened. The
 * exit status is 2 for a bad command line, 1 for a later failure and 0 otherwise.
 */
#include "tools/syncd/LoginThrottle.h"
#include "tools/syncd/PasswordHasher.h"
#include "tools/syncd/RequestLog.h"
#include "tools/syncd/ServerStore.h"
#include "tools/syncd/SyncServer.h"
#include "tools/syncd/SyncService.h"
#include "tools/syncd/SyncdOptions.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int)
{
    g_stop = 1;
}

void InstallSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a signal ends the accept wait at once
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Without this, writing to a connection the client has closed could kill the process instead
    // of returning an error.
    std::signal(SIGPIPE, SIG_IGN);
}

bool AddAccounts(SyncService& service, const std::vector<std::string>& accounts)
{
    for (const std::string& account : accounts)
    {
        const std::string::size_type colon = account.find(':');
        // Only the first colon splits: "ann:a:b" gives login "ann" and password "a:b". Without a
        // colon, substr gets npos and takes the whole string.
        const std::string login = account.substr(0, colon);
        // Accounts without a colon each take the next line of stdin, in command-line order; at end
        // of input an empty password goes to AddAccount.
        std::string password;
        if (colon != std::string::npos)
            password = account.substr(colon + 1);
        else if (!std::getline(std::cin, password))
            password.clear();
        std::string error;
        if (!service.AddAccount(login, password, error))
        {
            std::fprintf(stderr, "brindlet-syncd: cannot add account %s: %s\n", login.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SyncdOptions options;
    std::string error;
    if (!ParseSyncdOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "brindlet-syncd: %s\n\n%s", error.c_str(), SyncdUsage().c_str());
        return 2;
    }
    if (options.help)
    {
        std::fputs(SyncdUsage().c_str(), stdout);
        return 0;
    }

    PasswordHasher hasher;
    if (!hasher.IsReady())
    {
        std::fprintf(stderr, "brindlet-syncd: libsodium failed to initialise\n");
        return 1;
    }
    std::string storeError;
    std::unique_ptr<ServerStore> store = OpenServerStore(options.database, storeError);
    if (!store)
    {
        // A PostgreSQL address may carry a password: name only the kind of store.
        const std::string what =
            IsPostgresLocation(options.database) ? "the PostgreSQL database" : options.database;
        std::fprintf(stderr, "brindlet-syncd: cannot open %s: %s\n", what.c_str(), storeError.c_str());
        return 1;
    }
    LoginThrottle throttle;
    SyncService service(*store, hasher, options.service, &throttle);
    if (!AddAccounts(service, options.accounts))
        return 1;
    if (options.port < 0)
        return 0;

    std::FILE* logStream = nullptr;
    // Owns only a file opened below, so stderr is never closed through it; declared before log so
    // the file outlives it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile(nullptr, &std::fclose);
    if (options.log == "-")
    {
        logStream = stderr;
    }
    else if (!options.log.empty())
    {
        logFile.reset(std::fopen(options.log.c_str(), "a"));
        if (!logFile)
        {
            std::fprintf(stderr, "brindlet-syncd: cannot open the log %s\n", options.log.c_str());
            return 1;
        }
        logStream = logFile.get();
    }
    RequestLog log(logStream);

    // Installed after the accounts are read, so Ctrl+C while a password is awaited still ends the
    // process.
    InstallSignalHandlers();
    SyncServer server(service, options.limits, log);
    if (!server.Listen(options.address, options.port))
    {
        std::fprintf(stderr, "brindlet-syncd: cannot listen on %s:%d: %s\n", options.address.c_str(),
                     options.port, server.ErrorText().c_str());
        return 1;
    }
    std::printf("listening on %s:%d\n", options.address.c_str(), server.Port());
    // Stdout is usually fully buffered into a pipe, so a waiting parent process might not see the
    // line while Run blocks.
    std::fflush(stdout);
    server.Run(g_stop);
    return 0;
}
