#include "dialogs/QuorvelPreferencesPanel.h"

#include "app/QuorvelConfig.h"

#include "sync/ServiceAddress.h"

#include <wx/checkbox.h>
#include <wx/fontpicker.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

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
} // namespace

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
        column->Add(new wxStaticText(this, wxID_ANY, _("Web service address:")), 0, wxLEFT | wxRIGHT | wxTOP,
                    5);
        m_address =
            new wxTextCtrl(this, wxID_ANY, theConfig->GetString(STRING_SERVICE_URL), wxDefaultPosition,
                           wxDefaultSize, 0, wxDefaultValidator, "service_address");
        column->Add(m_address, 0, wxEXPAND | wxALL, 5);
        m_warning = new wxStaticText(this, wxID_ANY, _("Passwords travel to this address in the clear."));
        m_warning->SetForegroundColour(wxColour(160, 0, 0));
        column->Add(m_warning, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
        m_address->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateWarning(); });
        UpdateWarning();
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

void QuorvelPreferencesPanel::UpdateWarning()
{
    const std::string address = NormalizedServiceAddress(m_address->GetValue().utf8_string());
    const bool show = IsServiceAddress(address) && SendsPasswordsInClear(address);
    if (show == m_warning->IsShown())
        return;
    m_warning->Show(show);
    // Being built: the sizers lay it out once they are complete.
    if (!GetSizer())
        return;
    // The panel and its dialog grow to show the line as soon as it is
    // wanted (and shrink back in height without it), keeping their width.
    GetSizer()->SetSizeHints(this);
    wxWindow* top = wxGetTopLevelParent(this);
    if (top && top != this && top->GetSizer())
    {
        const wxSize fit = top->GetSizer()->ComputeFittingWindowSize(top);
        top->SetMinSize(fit);
        top->SetSize(std::max(fit.x, top->GetSize().x), fit.y);
        top->Layout();
    }
    Layout();
}

bool QuorvelPreferencesPanel::TransferDataFromWindow()
{
    if (!theConfig || !m_address)
        return true;
    const std::string address = NormalizedServiceAddress(m_address->GetValue().utf8_string());
    if (!IsServiceAddress(address))
    {
        wxMessageBox(_("The web service address must begin with http:// or https:// and name a server."),
                     _("Preferences"), wxOK | wxICON_WARNING | wxCENTRE, this);
        m_address->SetFocus();
        return false;
    }
    if (wxString::FromUTF8(address) != theConfig->GetString(STRING_SERVICE_URL))
        theConfig->SetString(STRING_SERVICE_URL, wxString::FromUTF8(address));
    return true;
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
