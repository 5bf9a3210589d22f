#pragma once

#include <wx/string.h>

#include <string>

/// A stored note text as the editor shows it. Texts are UTF-8; older
/// notepads hold Windows-1250 bytes, which are shown decoded instead of
/// as an empty editor. The stored bytes change only when the user edits.
wxString NoteTextForDisplay(const std::string& stored);
