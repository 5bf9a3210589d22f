#include "dialogs/QuorvelPreferencesPanel.h"

#include "app/QuorvelConfig.h"

#include <wx/checkbox.h>
#include <wx/fontpicker.h>
#include <wx/stattext.h>
#include <wx/sizer.h>

namespace {
// The window id of each box is the index of its setting. The label is the
// description as the settings table holds it (fixed before any catalog loads).
wxCheckBox* AddBox(wxWindow* parent, wxSizer* sizer, BoolSetting index)
{
    auto* box = new wxCheckBox(parent, index, theConfig->GetBoolDescription(index));
    box->SetValue(theConfig->GetBool(index));
    sizer->Add(box, 0, wxALL, 5);
    return box;
}
}

QuorvelPreferencesPanel::QuorvelPreferencesPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxSIMPLE_BORDER)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (theConfig)
    {
        m_splash = AddBox(this, column, BOOL_SPLASH);
        m_loadRecent = AddBox(this, column, BOOL_LOAD_RECENT_DB);
        m_workOffline = AddBox(this, column, BOOL_WORK_OFFLINE);
        column->Add(new wxStaticText(this, wxID_ANY, _("Editor font:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
        const wxFont font(theConfig->GetInt(INT_EDITOR_FONT_SIZE), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                          wxFONTWEIGHT_NORMAL, false, theConfig->GetString(STRING_EDITOR_FONT_FACE));
        m_font = new wxFontPickerCtrl(this, wxID_ANY, font, wxDefaultPosition, wxDefaultSize,
                                      wxFNTP_FONTDESC_AS_LABEL | wxFNTP_USEFONT_FOR_LABEL);
        column->Add(m_font, 0, wxEXPAND | wxALL, 5);
        m_font->Bind(wxEVT_FONTPICKER_CHANGED, &QuorvelPreferencesPanel::OnFont, this);
    }
    column->SetMinSize(wxSize(300, 200));
    SetSizer(column);
    column->SetSizeHints(this);

    Bind(wxEVT_CHECKBOX, &QuorvelPreferencesPanel::OnCheck, this);
}

wxCheckBox* QuorvelPreferencesPanel::GetBox(int settingIndex) const
{
    switch (settingIndex)
    {
    case BOOL_SPLASH: return m_splash;
    case BOOL_LOAD_RECENT_DB: return m_loadRecent;
    case BOOL_WORK_OFFLINE: return m_workOffline;
    default: return nullptr;
    }
}

void QuorvelPreferencesPanel::OnFont(wxFontPickerEvent& event)
{
    const wxFont font = event.GetFont();
    if (!theConfig || !font.IsOk())
        return;
    // Face and size only: the editor stays a plain, regular text.
    theConfig->SetString(STRING_EDITOR_FONT_FACE, font.GetFaceName());
    theConfig->SetInt(INT_EDITOR_FONT_SIZE, font.GetPointSize());
}

void QuorvelPreferencesPanel::OnCheck(wxCommandEvent& event)
{
    // Only our own boxes can send this, so the id is a valid index; the
    // range check keeps a stray event from writing past the table.
    const int index = event.GetId();
    if (!theConfig || index < 0 || index >= BOOL_SETTING_COUNT)
        return;
    theConfig->SetBool(static_cast<BoolSetting>(index), event.GetInt() != 0);
}
