/*
 * Wraps the login panel in a dialog with OK and Cancel buttons, fits it to its texts and then
 * hands the given values to the panel.
 */
#include "dialogs/QuorvelAuthDialog.h"

#include "app/CaptionWidth.h"
#include "dialogs/QuorvelAuthPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>

QuorvelAuthDialog::QuorvelAuthDialog(wxWindow* parent, const wxString& login, const wxString& password,
                                     bool remember)
    : wxDialog(parent, wxID_ANY, _("Login"))
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    m_panel = new QuorvelAuthPanel(this, wxID_ANY, wxDefaultPosition, wxSize(269, 97), wxTAB_TRAVERSAL);
    column->Add(m_panel, 0, wxEXPAND | wxALL, 5);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    // Sized from the sizer: the texts' lengths differ between languages.
    Fit();
    // Needs the width set by Fit: a caption 200 pixels wide asks for 320, so a 300 pixel dialog
    // grows by 20.
    WidenToCaption(this);
    m_panel->SetValues(login, password, remember);
}
