#include "SyncdOptions.h"

#include <cstdlib>

std::string SyncdUsage()
{
    return "Usage: brindlet-syncd --db FILE [options]\n"
           "A local note synchronisation server.\n"
           "\n"
           "  --db FILE                 SQLite file with the accounts and notes (created if missing)\n"
           "  --port N                  listen on port N; 0 picks a free port\n"
           "  --address ADDR            address to listen on (default 127.0.0.1)\n"
           "  --add-account LOGIN:PASS  add an account or set its password (repeatable);\n"
           "                            LOGIN alone reads the password from standard input\n"
           "  --allow-signup            unknown logins become accounts with the password they bring\n"
           "  --min-version X.Y.Z.W     oldest client version accepted (default 1.1.0.0)\n"
           "  --message TEXT            message shown by clients after the version check\n"
           "  --help                    show this text\n"
           "\n"
           "Without --port the accounts are added and the program exits.\n"
           "When listening it prints \"listening on ADDR:PORT\" and stops on SIGTERM or SIGINT.\n";
}

bool ParseSyncdOptions(int argc, char** argv, SyncdOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
            {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h")
        {
            options.help = true;
        }
        else if (arg == "--db")
        {
            if (!value(options.database))
                return false;
        }
        else if (arg == "--address")
        {
            if (!value(options.address))
                return false;
        }
        else if (arg == "--port")
        {
            if (!value(text))
                return false;
            char* end = nullptr;
            const long port = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || port < 0 || port > 65535)
            {
                error = "bad port: " + text;
                return false;
            }
            options.port = static_cast<int>(port);
        }
        else if (arg == "--add-account")
        {
            if (!value(text))
                return false;
            if (text.empty() || text[0] == ':')
            {
                error = "bad account: login must not be empty";
                return false;
            }
            options.accounts.push_back(text);
        }
        else if (arg == "--allow-signup")
        {
            options.service.allowSignup = true;
        }
        else if (arg == "--min-version")
        {
            if (!value(options.service.minVersion))
                return false;
        }
        else if (arg == "--message")
        {
            if (!value(options.service.message))
                return false;
        }
        else
        {
            error = "unknown option: " + arg;
            return false;
        }
    }
    if (options.help)
        return true;
    if (options.database.empty())
    {
        error = "--db is required";
        return false;
    }
    if (options.port < 0 && options.accounts.empty())
    {
        error = "nothing to do: give --port or --add-account";
        return false;
    }
    return true;
}
