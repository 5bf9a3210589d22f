/*
 * Lays out the login form and carries its three values in and out. The constructor creates the
 * controls and places them in a grid of labels and fields; SetValues then replaces their starting
 * contents, and GetValues copies what they hold at that moment. Nothing is stored here, so a
 * caller must read the values while the panel still exists.
 */
#include "dialogs/QuorvelAuthPanel.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

QuorvelAuthPanel::QuorvelAuthPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : wxPanel(parent, id, pos, size, style)
{
    // Logins are letters and digits only; control keys still pass. Any
    // password the service may hold is accepted, of any length.
    const wxTextValidator alnum(wxFILTER_ALPHANUMERIC);

    m_loginLabel =
        new wxStaticText(this, wxID_ANY, _("Login:"), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    m_login = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, alnum);
    m_login->SetMaxLength(kMaxLength);
    m_passwordLabel = new wxStaticText(this, wxID_ANY, _("Password:"), wxDefaultPosition, wxDefaultSize,
                                       wxST_NO_AUTORESIZE);
    m_password =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    m_remember = new wxCheckBox(this, wxID_ANY, _("Remember password."));
    m_remember->SetToolTip(_("Autologin."));
    m_remember->SetValue(true);

    auto* grid = new wxFlexGridSizer(3, 2, 0, 0);
    // Column 1 holds the fields, so they take up extra width while the labels keep theirs.
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    grid->Add(m_loginLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_login, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_passwordLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(m_password, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Empty left cell of the third row; without it the check box would land under the labels
    // instead of under the fields.
    grid->Add(0, 0, 1, wxEXPAND | wxALL, 5);
    grid->Add(m_remember, 0, wxALL, 5);
    SetSizer(grid);
    Layout();
}

void QuorvelAuthPanel::SetValues(const wxString& login, const wxString& password, bool remember)
{
    // ChangeValue, unlike SetValue, sends no text event, so filling the form does not look like
    // typing.
    m_login->ChangeValue(login);
    m_password->ChangeValue(password);
    m_remember->SetValue(remember);
}

bool QuorvelAuthPanel::GetValues(wxString& login, wxString& password, bool& remember) const
{
    // On false the three outputs keep what the caller put in them.
    if (!m_login || !m_password)
        return false;
    login = m_login->GetValue();
    password = m_password->GetValue();
    remember = m_remember->GetValue();
    return true;
}
