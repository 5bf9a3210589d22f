#pragma once

#include <wx/panel.h>

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

/// Login, password and the "Remember password." box; used by the login
/// dialog and by the wizard's second page.
class QuorvelAuthPanel : public wxPanel
{
public:
    /// Longest login the field accepts.
    static constexpr unsigned long kMaxLength = 43;

    QuorvelAuthPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxSize(269, 97), long style = wxTAB_TRAVERSAL);

    void SetValues(const wxString& login, const wxString& password, bool remember);
    /// False only when the fields do not exist.
    bool GetValues(wxString& login, wxString& password, bool& remember) const;

    wxTextCtrl* GetLoginField() const { return m_login; }
    wxTextCtrl* GetPasswordField() const { return m_password; }
    wxCheckBox* GetRememberBox() const { return m_remember; }

private:
    wxStaticText* m_loginLabel = nullptr;
    wxTextCtrl* m_login = nullptr;
    wxStaticText* m_passwordLabel = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxCheckBox* m_remember = nullptr;
};
