#pragma once

#include <wx/string.h>

/// The folder holding the program's run-time files (art/, help/, language/):
/// beside the executable in a build tree, or ../share/brindlet when installed.
wxString ProgramDataFolder();

/// Makes ProgramDataFolder() the current folder, so relative paths such as
/// "art/splash.png" resolve the same from any start folder.
void ChangeToProgramFolder();
