#pragma once

#include <wx/string.h>

class wxTextCtrl;

/// Selects the first place in the editor's text that matches what, letters
/// compared regardless of case as the notepad search compares them, and
/// scrolls it into view. Without a match the cursor goes to the start.
/// True when a match was selected.
bool SelectFirstMatch(wxTextCtrl* editor, const wxString& what);
