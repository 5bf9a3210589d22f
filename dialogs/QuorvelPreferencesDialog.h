#pragma once

#include <wx/dialog.h>

class QuorvelPreferencesPanel;
class wxButton;

/// The "Options" dialog. Every click is already stored, so "Ok" and
/// "Cancel" both only close it.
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
