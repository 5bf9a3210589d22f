#pragma once

#include <wx/string.h>

#include <functional>

/// Opens a web or mail address with the program the system registers for
/// it. Web addresses start with "http://", "https://", "www" or "ftp://",
/// mail addresses with "mailto:" (case-sensitive); anything else is ignored
/// silently. Nothing is ever reported.
void OpenUrl(const wxString& address);

/// What actually starts the system's handler; receives the address as one
/// piece. Tests replace it to record addresses instead of starting a
/// browser; an empty function restores the system launcher.
using UrlLauncher = std::function<void(const wxString& address)>;
void SetUrlLauncher(UrlLauncher launcher);
