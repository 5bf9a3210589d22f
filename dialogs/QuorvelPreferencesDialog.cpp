/*
 * Wraps the preferences panel in a dialog with Ok and Cancel. The panel stores box and font
 * changes itself, so Cancel drops nothing but an edited address.
 */
#include "dialogs/QuorvelPreferencesDialog.h"

#include "app/CaptionWidth.h"
#include "dialogs/QuorvelPreferencesPanel.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

QuorvelPreferencesDialog::QuorvelPreferencesDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Preferences"))
{
    auto* outer = new wxBoxSizer(wxVERTICAL);

    auto* panelRow = new wxBoxSizer(wxHORIZONTAL);
    m_panel = new QuorvelPreferencesPanel(this);
    panelRow->Add(m_panel, 0, wxALL, 10);
    outer->Add(panelRow, 0, wxALIGN_CENTER_HORIZONTAL);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, _("Ok"));
    m_cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    buttonRow->Add(m_ok, 0, wxALL, 10);
    buttonRow->Add(m_cancel, 0, wxALL, 10);
    outer->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL);

    SetSizerAndFit(outer);
    WidenToCaption(this);

    // The boxes are stored as clicked; the address only when it is valid.
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        // Skip lets the toolkit's own OK handling close the dialog. When the panel refuses the
        // address the event stops here, and the dialog stays open for a correction.
        if (m_panel->TransferDataFromWindow())
            event.Skip();
    });
}
