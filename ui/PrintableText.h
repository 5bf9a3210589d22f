#pragma once

#include <wx/string.h>

/// text made safe inside HTML: "&", "<", ">", quotes and "@" (which the
/// printer's page header would read as its own fields) become references.
wxString EscapeHtml(const wxString& text);

/// A note's plain text as HTML that the toolkit's HTML printer shows as
/// typed: markup characters escaped, line breaks kept, and runs of blanks
/// and tabs (to the next multiple of eight columns) kept as wide as typed.
wxString PlainTextAsHtml(const wxString& text);
