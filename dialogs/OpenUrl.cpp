#include "dialogs/OpenUrl.h"

#include <wx/utils.h>

namespace {
void LaunchWithSystem(const wxString& address)
{
#if defined(__UNIX__) && !defined(__APPLE__)
    // The address is one argument of xdg-open: no shell sees it, blanks
    // and quotes in it stay part of it.
    const char* argv[] = {"xdg-open", nullptr, nullptr};
    const wxScopedCharBuffer utf8 = address.utf8_str();
    argv[1] = utf8.data();
    wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
#else
    wxLaunchDefaultBrowser(address);
#endif
}

UrlLauncher& Launcher()
{
    static UrlLauncher launcher;
    return launcher;
}
} // namespace

void SetUrlLauncher(UrlLauncher launcher)
{
    Launcher() = std::move(launcher);
}

void OpenUrl(const wxString& address)
{
    wxString target;
    if (address.StartsWith("http://") || address.StartsWith("https://") || address.StartsWith("ftp://")
        || address.StartsWith("mailto:"))
        target = address;
    else if (address.StartsWith("www"))
        // The system's opener takes a bare host for a file name.
        target = "http://" + address;
    else
        return;

    if (Launcher())
        Launcher()(target);
    else
        LaunchWithSystem(target);
}
