#include "dialogs/QuorvelPreferencesPanel.h"

#include "app/QuorvelConfig.h"

#include <wx/checkbox.h>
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

void QuorvelPreferencesPanel::OnCheck(wxCommandEvent& event)
{
    // Only our own boxes can send this, so the id is a valid index; the
    // range check keeps a stray event from writing past the table.
    const int index = event.GetId();
    if (!theConfig || index < 0 || index >= BOOL_SETTING_COUNT)
        return;
    theConfig->SetBool(static_cast<BoolSetting>(index), event.GetInt() != 0);
}
