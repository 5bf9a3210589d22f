#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

/// The main window's stored place and size.
struct WindowGeometry
{
    wxPoint position{-1, -1};
    // Room for the notes list beside a note on a first start.
    wxSize size{900, 600};
};

/// Reads "x y width height": runs of blanks separate, each piece is read by
/// atoi (no digits gives 0, a missing piece 0), and with more than four
/// numbers the last group wins. Empty text keeps the defaults.
WindowGeometry ParseWindowPosition(const wxString& text);
