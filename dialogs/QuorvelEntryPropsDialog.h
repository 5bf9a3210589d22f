#pragma once

#include "store/Entry.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

/// Edits a note's title and private flag in place; never touches the notepad.
/// New-note mode starts with an empty title and the private box ticked.
class QuorvelEntryPropsDialog : public wxDialog
{
public:
    QuorvelEntryPropsDialog(wxWindow* parent, Entry& entry, bool existing);

    /// wxID_OK after "Ok" with a title, -1 after "Ok" with an empty one (the
    /// note then already holds the empty title and the flag); any other
    /// closing returns its code and leaves the note untouched.
    int ShowModal() override;

    wxTextCtrl* GetTitleField() const { return m_title; }
    wxCheckBox* GetPrivateBox() const { return m_private; }

private:
    Entry& m_entry;
    wxTextCtrl* m_title = nullptr;
    wxCheckBox* m_private = nullptr;
};
