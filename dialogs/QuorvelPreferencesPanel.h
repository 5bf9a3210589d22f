#pragma once

#include <wx/panel.h>

class wxCheckBox;

/// Three boolean settings as check boxes; a click is stored at once.
class QuorvelPreferencesPanel : public wxPanel
{
public:
    explicit QuorvelPreferencesPanel(wxWindow* parent);

    /// The box of a setting, by its settings-table index; null when not shown.
    wxCheckBox* GetBox(int settingIndex) const;

private:
    void OnCheck(wxCommandEvent& event);

    wxCheckBox* m_splash = nullptr;
    wxCheckBox* m_loadRecent = nullptr;
    wxCheckBox* m_workOffline = nullptr;
};
