/*
 * Reports a failed save and asks how to go on. The constructor builds the message from the
 * notepad's name and the reason, and makes the id of the clicked button the modal result. No
 * saving happens here: the caller carries out the answer.
 */
#include "dialogs/UnsavedNoteDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

UnsavedNoteDialog::UnsavedNoteDialog(wxWindow* parent, const wxString& notepad, const wxString& reason)
    : wxDialog(parent, wxID_ANY, _("Note not saved"))
{
    m_message = wxString::Format(_("The note you are editing could not be saved in the notepad %s."), notepad)
                + "\n\n" + _("If you close now, the text typed since the last save is lost.") + "\n\n"
                + wxString::Format(_("Details: %s"), reason);

    auto* text = new wxStaticText(this, wxID_ANY, m_message);
    // Limits the line width before the sizer measures the label, so a long reason makes the dialog
    // taller, not wider.
    text->Wrap(FromDIP(440));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);
    row->Add(text, 1, wxALL | wxEXPAND, 10);

    auto* tryAgain = new wxButton(this, kTryAgain, _("&Try again"));
    auto* saveAsFile = new wxButton(this, kSaveAsFile, _("&Save the text as a file..."));
    auto* saveNotepadAs = new wxButton(this, kSaveNotepadAs, _("Save the &notepad as..."));
    auto* discard = new wxButton(this, kCloseWithoutSaving, _("&Close without saving"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(discard, 0, wxRIGHT, 20);
    // Pushes the button that gives up the text to the left, apart from the three that try to keep
    // it.
    buttons->AddStretchSpacer();
    buttons->Add(saveNotepadAs, 0, wxRIGHT, 5);
    buttons->Add(saveAsFile, 0, wxRIGHT, 5);
    buttons->Add(tryAgain, 0);
    for (wxButton* button : {tryAgain, saveAsFile, saveNotepadAs, discard})
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { EndModal(event.GetId()); });
    // Enter tries again; losing the text always takes a deliberate choice.
    tryAgain->SetDefault();
    // None of the four buttons has this id, so Escape and the close box press none of them, least
    // of all the one that closes without saving.
    SetEscapeId(wxID_CANCEL);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);
    // Focus matches the default button, so the keyboard starts on the choice that loses nothing.
    tryAgain->SetFocus();
    CentreOnParent();
}
