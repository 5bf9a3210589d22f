#pragma once

#include <wx/dialog.h>

/// Asked when the window is closing and the note being edited cannot be
/// stored: try again, save the whole notepad in another file, keep the text
/// in a file, or close and lose it. Escape (or closing this dialog) keeps
/// the window open.
class UnsavedNoteDialog : public wxDialog
{
public:
    /// The answers, as ShowModal returns them; wxID_CANCEL keeps the window.
    enum Answer
    {
        kTryAgain = wxID_HIGHEST + 1,
        kSaveAsFile,
        kCloseWithoutSaving,
        kSaveNotepadAs
    };

    /// notepad: the file the note belongs to; reason: why it could not be stored.
    UnsavedNoteDialog(wxWindow* parent, const wxString& notepad, const wxString& reason);

    /// The text shown, for tests and screen readers.
    wxString GetMessage() const { return m_message; }

private:
    wxString m_message;
};
