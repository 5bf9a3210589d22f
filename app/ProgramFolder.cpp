/*
 * Finds the data folder by looking for art/ beside the executable, then for ../share/brindlet, and
 * falls back to the executable's own folder.
 */
#include "app/ProgramFolder.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

wxString ProgramDataFolder()
{
    const wxString exeDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    if (wxFileName::DirExists(exeDir + "/art"))
        return exeDir;
    wxFileName installed(exeDir + "/../share/brindlet", wxEmptyString);
    // Folds the "..": /usr/bin/../share/brindlet becomes /usr/share/brindlet.
    installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (installed.DirExists())
        return installed.GetPath();
    return exeDir;
}

void ChangeToProgramFolder()
{
    wxFileName::SetCwd(ProgramDataFolder());
}
