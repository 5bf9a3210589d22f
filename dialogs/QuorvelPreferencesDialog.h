#pragma once

#include <wx/dialog.h>

class QuorvelPreferencesPanel;
class wxButton;

/// The "Preferences" dialog (so named in the menu too). Every click is already stored; "Ok" also stores
/// the web service's address, once it is a valid one.
class QuorvelPreferencesDialog : public wxDialog
{
public:
    explicit QuorvelPreferencesDialog(wxWindow* parent);

    QuorvelPreferencesPanel* GetPanel() const { return m_panel; }

private:
    QuorvelPreferencesPanel* m_panel = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
};
