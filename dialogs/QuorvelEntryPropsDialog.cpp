/*
 * Asks for a note's title and private flag and writes both back into the caller's entry. The
 * constructor fills the controls from the entry, or with defaults for a new note; ShowModal runs
 * the dialog and copies the controls back after OK. The entry is held by reference, so it must
 * outlive the dialog.
 */
#include "dialogs/QuorvelEntryPropsDialog.h"

#include "app/CaptionWidth.h"
#include "ui/NoteTextCodec.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

QuorvelEntryPropsDialog::QuorvelEntryPropsDialog(wxWindow* parent, Entry& entry, bool existing)
    : wxDialog(parent, wxID_ANY, existing ? _("Note") : _("New note")), m_entry(entry)
{
    const int fieldFlags = wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    sizer->Add(new wxStaticText(this, wxID_ANY, _("Title"), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL),
               0, fieldFlags, 10);

    m_title = new wxTextCtrl(this, wxID_ANY, existing ? NoteTextForDisplay(entry.subject) : wxString(),
                             wxDefaultPosition, wxSize(300, -1));
    sizer->Add(m_title, 0, fieldFlags, 10);

    m_private = new wxCheckBox(this, wxID_ANY, _("Private ?"));
    // "1" ticks the box and any other category leaves it clear. A new note ignores entry.category
    // and starts from "1".
    m_private->SetValue((existing ? entry.category : std::string("1")) == "1");
    sizer->Add(m_private, 0, fieldFlags, 10);

    auto* ok = new wxButton(this, wxID_OK, _("Ok"));
    // Enter in the title confirms, as the button does.
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    // Escape closes as a cancel: without a Cancel button the toolkit would take it as Ok.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });

    // Fit, then widen, then centre: the position depends on the final size.
    SetSizerAndFit(sizer);
    WidenToCaption(this);
    Centre(wxBOTH);
}

int QuorvelEntryPropsDialog::ShowModal()
{
    const int result = wxDialog::ShowModal();
    if (result != wxID_OK)
        return result;
    // The controls can still be read, as ending a modal loop hides the dialog without destroying
    // it.
    const wxString title = m_title->GetValue();
    m_entry.subject = title.utf8_string();
    m_entry.category = m_private->GetValue() ? "1" : "0";
    return title.empty() ? -1 : wxID_OK;
}
