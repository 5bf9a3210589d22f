/*
 * Tells the user about recovered text, shows it read-only and returns the chosen answer. The
 * constructor does the work: the offer selects the explanation and the label of the first button,
 * and the recovered title, path, time and text fill the rest. The dialog neither restores nor
 * deletes anything; the caller acts on the code that ShowModal returns.
 */
#include "dialogs/RecoveredTextDialog.h"

#include "app/CaptionWidth.h"
#include "ui/NoteTextCodec.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

RecoveredTextDialog::RecoveredTextDialog(wxWindow* parent, const RecoveredText& recovered,
                                         RecoveryOffer offer)
    : wxDialog(parent, wxID_ANY, _("Unsaved text found"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const bool intoNote = offer == RecoveryOffer::IntoNote;
    wxString what;
    switch (offer)
    {
    case RecoveryOffer::IntoNote:
        what = _("The note has not changed since, so the text can go back into it.");
        break;
    case RecoveryOffer::AsNewNoteGone:
        what = _("The note is no longer in the notepad, so the text can be added as a new note.");
        break;
    // Covers AsNewNoteChanged and any value without a case of its own, so the explanation is never
    // empty.
    default:
        what =
            _("The note has changed since, so the text can be added as a new note beside it; the note "
              "stays as it is.");
        break;
    }
    // The notepad on a line of its own: a long path cannot be wrapped.
    m_message = wxString::Format(_("The text below was typed into the note \"%s\", but the program ended "
                                   "before the notepad held it. A recovery file kept it (last written %s)."),
                                 NoteTextForDisplay(recovered.title), wxString::FromUTF8(recovered.saved))
                + "\n\n" + wxString::Format(_("Notepad: %s"), wxString::FromUTF8(recovered.notepad)) + "\n\n"
                + what + "\n\n"
                + _("Later keeps the recovery file and asks again when this notepad is next opened; Discard "
                    "deletes it with the text.");

    auto* message = new wxStaticText(this, wxID_ANY, m_message);
    // Wrapped before the sizer measures it, since an unwrapped label would stretch the dialog to
    // its longest line. The width matches the 480 of the text view below.
    message->Wrap(FromDIP(480));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX)),
             0, wxALL, 10);
    row->Add(message, 1, wxALL | wxEXPAND, 10);

    // What would come back, as the user typed it.
    m_view = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(recovered.text), wxDefaultPosition,
                            FromDIP(wxSize(480, 140)), wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);

    // Both labels share the id kRestore, so the answer alone does not tell the two apart; the
    // caller has to remember which offer it passed in.
    m_restore =
        new wxButton(this, kRestore, intoNote ? _("&Put it back into the note") : _("&Add it as a new note"));
    auto* later = new wxButton(this, kLater, _("&Later"));
    auto* discard = new wxButton(this, kDiscard, _("&Discard"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(discard, 0, wxRIGHT, 20);
    // The stretch keeps Discard at the left edge, away from the two answers that lose nothing.
    buttons->AddStretchSpacer();
    buttons->Add(later, 0, wxRIGHT, 5);
    buttons->Add(m_restore, 0);
    // These ids are not the toolkit's standard ones, so a click would not close the dialog by
    // itself. The button's id becomes the modal result: a click on Later returns kLater.
    for (wxButton* button : {m_restore, later, discard})
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { EndModal(event.GetId()); });
    m_restore->SetDefault();
    // Deleting the text always takes a deliberate click.
    SetEscapeId(kLater);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    // Proportion 1 gives the extra height to the text when the dialog is enlarged.
    column->Add(m_view, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);
    WidenToCaption(this);
    // The text view was created before the buttons and would come first for the keyboard; the
    // focus goes to the default button instead.
    m_restore->SetFocus();
    CentreOnParent();
}
