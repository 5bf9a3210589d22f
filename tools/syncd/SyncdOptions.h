#pragma once

#include "tools/syncd/SyncServer.h"
#include "tools/syncd/SyncService.h"

#include <string>
#include <vector>

/// The command line of brindlet-syncd.
struct SyncdOptions
{
    /// An SQLite file, or a "postgresql://" address.
    std::string database;
    std::string address = "127.0.0.1";
    /// -1 when no port was given: add the accounts and exit.
    int port = -1;
    /// "login:password", or "login" alone to read the password from stdin.
    std::vector<std::string> accounts;
    SyncServiceConfig service;
    ServerLimits limits;
    /// Request log: "-" for standard error, "" for none, else a file appended to.
    std::string log = "-";
    bool help = false;
};

/// Parses argv; false with a reason on a bad command line.
bool ParseSyncdOptions(int argc, char** argv, SyncdOptions& options, std::string& error);

/// The text of --help.
std::string SyncdUsage();
