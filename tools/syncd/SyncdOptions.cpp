/*
 * Turns the server's command line into a SyncdOptions and supplies the help text. The arguments
 * are walked once from left to right and their values written straight into the caller's options,
 * so what is not named stays as it was passed in. The first bad argument ends the walk with false
 * and an error text, leaving the options partly filled; they should not be used then. Whether the
 * options make sense together is checked only after the walk.
 */
#include "tools/syncd/SyncdOptions.h"

#include <cstdlib>

// The defaults and limits quoted here are plain text, not taken from ServerLimits or
// SyncServiceConfig, so a change there must be repeated here. For example, 209715200 is 200 * 1024
// * 1024, the 200 MB of maxRequestBytes.
std::string SyncdUsage()
{
    return "Usage: brindlet-syncd --db FILE|postgresql://... [options]\n"
           "A note synchronisation server for Brindlet notepads.\n"
           "\n"
           "  --db FILE                 SQLite file with the accounts and notes (created if missing)\n"
           "  --db postgresql://USER@HOST/DB\n"
           "                            keep them in PostgreSQL instead, shared by several servers\n"
           "                            (any libpq URI; put the password in ~/.pgpass, not here)\n"
           "  --port N                  listen on port N; 0 picks a free port\n"
           "  --address ADDR            address to listen on (default 127.0.0.1)\n"
           "  --add-account LOGIN:PASS  add an account or set its password (repeatable);\n"
           "                            LOGIN alone reads the password from standard input\n"
           "  --allow-signup            unknown logins become accounts with the password they bring\n"
           "  --min-version X.Y.Z.W     oldest client version accepted (default 1.1.0.0)\n"
           "  --message TEXT            message shown by clients after the version check\n"
           "  --workers N               connections served at once (default 16)\n"
           "  --timeout SECONDS         longest silence of a client, and idle keep-alive (default 10)\n"
           "  --max-request BYTES       largest request accepted (default 209715200: any note of\n"
           "                            up to 32 MB of text, in the worst case of its escaping)\n"
           "  --log FILE                request log, one line per request; - for standard error\n"
           "                            (default), none to keep no log. Never holds passwords or notes\n"
           "  --trusted-proxy ADDR      the reverse proxy at ADDR names the client in X-Forwarded-For\n"
           "  --help                    show this text\n"
           "\n"
           "Without --port the accounts are added and the program exits.\n"
           "When listening it prints \"listening on ADDR:PORT\" and stops on SIGTERM or SIGINT.\n"
           "Failed logins are limited: 10 a minute from one address on one login, 30 from one\n"
           "address on any logins, then a minute's pause (\"Too many failed logins, try again later\").\n"
           "\n"
           "Passwords cross the wire in the clear: beyond a trusted network, listen on 127.0.0.1\n"
           "and put a TLS reverse proxy in front (for example nginx with\n"
           "\"proxy_pass http://127.0.0.1:PORT; proxy_set_header X-Forwarded-For $remote_addr;\"\n"
           "and --trusted-proxy 127.0.0.1), then give the clients the https:// address.\n";
}

namespace {

// Accepts a whole decimal number from low to high, both included, and leaves number alone on
// failure.
bool ParseNumber(const std::string& text, long long low, long long high, long long& number)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test, as strtoll reads it as 0 with end at the terminator. "64k"
    // fails because end stops at the 'k'. A number too long for the type comes back as the type's
    // limit, which the ranges used below reject.
    if (text.empty() || *end != '\0' || value < low || value > high)
        return false;
    number = value;
    return true;
}

} // namespace

// A repeated option overrides its earlier value, except --add-account, which collects.
bool ParseSyncdOptions(int argc, char** argv, SyncdOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Takes the next argument whatever it starts with, so a message may begin with dashes.
        // Advancing i here keeps the loop from reading the value as an option.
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
            // Zero is allowed and lets the system pick a port. Negative numbers are refused
            // because a negative port stands for "not given" in the check after the loop.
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
            // Only the login is checked: "ann" without a colon passes, since its password is to be
            // read from standard input, while ":secret" is refused. The text is kept unsplit.
            if (text.empty() || text[0] == ':')
            {
                error = "bad account: login must not be empty";
                return false;
            }
            options.accounts.push_back(text);
        }
        else if (arg == "--workers" || arg == "--timeout" || arg == "--max-request")
        {
            if (!value(text))
                return false;
            long long number = 0;
            // The upper bounds keep the int casts and products below in range: at most 1024 * 4 =
            // 4096 queued connections and 3600 * 3 = 10800 seconds. The request limit goes up to
            // 4294967296 bytes, hence the long long shift.
            const bool ok = arg == "--workers"   ? ParseNumber(text, 1, 1024, number)
                            : arg == "--timeout" ? ParseNumber(text, 1, 3600, number)
                                                 : ParseNumber(text, 1024, 1LL << 32, number);
            if (!ok)
            {
                // Drops the two dashes: "--workers 0" gives "bad workers: 0".
                error = "bad " + arg.substr(2) + ": " + text;
                return false;
            }
            if (arg == "--workers")
            {
                options.limits.workers = static_cast<int>(number);
                // Keeps the ratio of the defaults, 16 workers to 64 waiting; "--workers 4" lets 16
                // connections wait.
                options.limits.queue = static_cast<int>(number) * 4;
            }
            else if (arg == "--timeout")
            {
                options.limits.idleSeconds = static_cast<int>(number);
                // Same ratio as the defaults, 10 to 30 seconds, so a longer allowed silence does
                // not run into the limit for a whole message.
                options.limits.transferSeconds = static_cast<int>(number) * 3;
            }
            else
            {
                options.limits.maxRequestBytes = static_cast<std::uint64_t>(number);
            }
        }
        else if (arg == "--log")
        {
            if (!value(options.log))
                return false;
            // An empty name stands for no log; "-" is passed on as it is.
            if (options.log == "none")
                options.log.clear();
        }
        else if (arg == "--trusted-proxy")
        {
            if (!value(options.limits.trustedProxy))
                return false;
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
    // Looked at only after the loop, so a bad argument still fails beside --help, but --db and
    // --port are not asked for.
    if (options.help)
        return true;
    if (options.database.empty())
    {
        error = "--db is required";
        return false;
    }
    // The loop stores no negative port, so a negative one here was never set. Accounts alone are
    // enough to go on, and both may be given together.
    if (options.port < 0 && options.accounts.empty())
    {
        error = "nothing to do: give --port or --add-account";
        return false;
    }
    return true;
}
