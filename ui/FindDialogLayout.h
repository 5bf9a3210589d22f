#pragma once

class wxFindReplaceDialog;

/// The toolkit's own find/replace dialog gives its labels a fixed width of
/// 80 pixels (too narrow for "Zastąp przez:") and has no Polish text for its
/// "Find" button: widens the labels to their text, labels the button from the
/// toolkit's catalog and fits the dialog to its contents.
void FitFindDialog(wxFindReplaceDialog* dialog);
