#pragma once

#include <wx/dialog.h>

class QuorvelAuthPanel;

/// The modal "Login" dialog: one login panel with OK and Cancel.
class QuorvelAuthDialog : public wxDialog
{
public:
    QuorvelAuthDialog(wxWindow* parent, const wxString& login, const wxString& password, bool remember);

    /// Read the values from here after the OK code.
    QuorvelAuthPanel* GetPanel() const { return m_panel; }

private:
    QuorvelAuthPanel* m_panel = nullptr;
};
