#pragma once

#include <wx/panel.h>

class wxCheckBox;
class wxFontPickerCtrl;
class wxFontPickerEvent;
class wxStaticText;
class wxTextCtrl;

/// Three boolean settings as check boxes and the editor's font, a change
/// stored at once, and the web service's address, stored when the dialog is
/// confirmed.
class QuorvelPreferencesPanel : public wxPanel
{
public:
    explicit QuorvelPreferencesPanel(wxWindow* parent);

    /// The box of a setting, by its settings-table index; null when not shown.
    wxCheckBox* GetBox(int settingIndex) const;
    wxFontPickerCtrl* GetFontPicker() const { return m_font; }
    wxTextCtrl* GetAddressField() const { return m_address; }
    /// The one-line warning under the address (hidden unless it applies).
    wxStaticText* GetAddressWarning() const { return m_warning; }

    /// Stores the address when it is one; otherwise says what is wrong and
    /// returns false, storing nothing.
    bool TransferDataFromWindow() override;

private:
    void OnCheck(wxCommandEvent& event);
    void OnFont(wxFontPickerEvent& event);
    void UpdateWarning();

    wxCheckBox* m_splash = nullptr;
    wxCheckBox* m_loadRecent = nullptr;
    wxCheckBox* m_workOffline = nullptr;
    wxFontPickerCtrl* m_font = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxStaticText* m_warning = nullptr;
};
