#include "dialogs/QuorvelAuthDialog.h"

#include "dialogs/QuorvelAuthPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>

QuorvelAuthDialog::QuorvelAuthDialog(wxWindow* parent, const wxString& login, const wxString& password,
                                     bool remember)
    : wxDialog(parent, wxID_ANY, _("Login"), wxDefaultPosition, wxSize(280, 180))
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    m_panel = new QuorvelAuthPanel(this, wxID_ANY, wxDefaultPosition, wxSize(269, 97), wxTAB_TRAVERSAL);
    column->Add(m_panel, 0, wxEXPAND | wxALL, 5);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    Layout();
    m_panel->SetValues(login, password, remember);
}
