#pragma once

#include "store/RecoveryJournal.h"
#include "store/RecoveryOffer.h"

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

/// Offers back text that a recovery file kept for the notepad being opened:
/// into its note when the note is as it was, else as a new note. Later
/// (also Escape) keeps the file for the next opening; Discard deletes it.
class RecoveredTextDialog : public wxDialog
{
public:
    /// The answers, as ShowModal returns them; wxID_CANCEL means kLater.
    enum Answer
    {
        kRestore = wxID_HIGHEST + 11,
        kLater,
        kDiscard
    };

    /// offer: IntoNote, AsNewNoteChanged or AsNewNoteGone.
    RecoveredTextDialog(wxWindow* parent, const RecoveredText& recovered, RecoveryOffer offer);

    /// The text shown above the recovered text, for tests and screen readers.
    wxString GetMessage() const { return m_message; }
    wxButton* GetRestoreButton() const { return m_restore; }
    wxTextCtrl* GetTextView() const { return m_view; }

private:
    wxString m_message;
    wxButton* m_restore = nullptr;
    wxTextCtrl* m_view = nullptr;
};
