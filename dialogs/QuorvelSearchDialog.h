#pragma once

#include <wx/textdlg.h>

/// Asks for the text to look for in the notes. The caller runs it modally
/// and reads the text with GetValue() after OK.
class QuorvelSearchDialog : public wxTextEntryDialog
{
public:
    explicit QuorvelSearchDialog(wxWindow* parent);
};
