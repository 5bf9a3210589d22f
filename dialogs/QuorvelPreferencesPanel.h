#pragma once

#include <wx/panel.h>

class wxCheckBox;
class wxFontPickerCtrl;
class wxFontPickerEvent;

/// Three boolean settings as check boxes and the editor's font; a change is stored at once.
class QuorvelPreferencesPanel : public wxPanel
{
public:
    explicit QuorvelPreferencesPanel(wxWindow* parent);

    /// The box of a setting, by its settings-table index; null when not shown.
    wxCheckBox* GetBox(int settingIndex) const;
    wxFontPickerCtrl* GetFontPicker() const { return m_font; }

private:
    void OnCheck(wxCommandEvent& event);
    void OnFont(wxFontPickerEvent& event);

    wxCheckBox* m_splash = nullptr;
    wxCheckBox* m_loadRecent = nullptr;
    wxCheckBox* m_workOffline = nullptr;
    wxFontPickerCtrl* m_font = nullptr;
};
