#include "app/CommandLine.h"
#include "app/QuorvelApp.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

wxIMPLEMENT_APP_NO_MAIN(QuorvelApp);

int main(int argc, char** argv)
{
    const std::string program = argc > 0 ? argv[0] : "brindlet";
    const CommandLine line =
        CommandLine::Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (line.action)
    {
    case CommandLine::Action::Help: std::fputs(CommandLine::Usage(program).c_str(), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(CommandLine::VersionText().c_str(), stdout); return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), line.error.c_str(),
                     CommandLine::Usage(program).c_str());
        return 2;
    case CommandLine::Action::Run: break;
    }
    struct stat info;
    if (!line.file.empty() && (stat(line.file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
    {
        std::fprintf(stderr, "%s: no such notepad file: %s\n", program.c_str(), line.file.c_str());
        // Started from a file manager or a menu, nobody reads the terminal:
        // the window says it too.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            return 2;
    }
    QuorvelApp::SetStartupFile(line.file);
    // The toolkit sees the program name only: the arguments are ours.
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    return wxEntry(wxArgc, wxArgv);
}
