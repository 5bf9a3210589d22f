#pragma once

#include <wx/string.h>

class wxFindReplaceDialog;

/// The toolkit's own find/replace dialog gives its labels a fixed width of
/// 80 pixels (too narrow for "Zastąp przez:") and has no Polish text for its
/// "Find" button: widens the labels to their text, labels the button from the
/// toolkit's catalog and fits the dialog to its contents.
void FitFindDialog(wxFindReplaceDialog* dialog);

/// Adds a line under the dialog's choices where a search tells what came of
/// it (nothing found, gone on from the other end); blank until then.
void AddFindNotice(wxFindReplaceDialog* dialog);
/// Puts text in that line; nothing without a dialog or the line.
void SetFindNotice(wxFindReplaceDialog* dialog, const wxString& text);
/// What that line says ("" without it).
wxString GetFindNotice(const wxFindReplaceDialog* dialog);
