/*
 * Turns the arguments into one CommandLine value and builds the usage and version texts, leaving
 * the printing to the caller. Parse goes through the arguments once and returns at the first help,
 * version or error, so "--help --bogus" gives Help and "--bogus --help" gives Error.
 */
#include "app/CommandLine.h"

#include "app/ProductInfo.h"

CommandLine CommandLine::Parse(const std::vector<std::string>& args)
{
    CommandLine result;
    // After "--" a name with a leading dash is a file: "-- -a.dry" sets file to "-a.dry".
    bool optionsEnded = false;
    for (const std::string& arg : args)
    {
        if (!optionsEnded && arg == "--")
        {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == "--help" || arg == "-h"))
            return CommandLine{Action::Help, {}, {}};
        if (!optionsEnded && (arg == "--version" || arg == "-V"))
            return CommandLine{Action::Version, {}, {}};
        // "-" alone is no option, but no file either.
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
            return CommandLine{Action::Error, {}, "unknown option " + arg};
        // An empty file stands for "none given", also in the check below, so an empty name must
        // not be stored.
        if (arg.empty())
            return CommandLine{Action::Error, {}, "empty file name"};
        if (!result.file.empty())
            return CommandLine{Action::Error, {}, "only one notepad can be opened: " + arg};
        result.file = arg;
    }
    return result;
}

std::string CommandLine::Usage(const std::string& program)
{
    return "Usage: " + program + " [OPTION]... [NOTEPAD.dry]\n"
           "Plain-text notes in a notepad file; opens NOTEPAD when given.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n";
}

std::string CommandLine::VersionText()
{
    return std::string(product::kName) + " " + std::to_string(product::kVersion[0]) + "."
           + std::to_string(product::kVersion[1]) + "." + std::to_string(product::kVersion[2]) + "\n";
}
