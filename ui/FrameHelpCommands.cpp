// The frame's language, About and web-link commands.
#include "ui/QuorvelFrame.h"

#include "app/LanguageChooser.h"
#include "app/ProductInfo.h"
#include "dialogs/OpenUrl.h"
#include "dialogs/QuorvelAboutDialog.h"
#include "dialogs/WebAddress.h"
#include "ui/CommandIds.h"

#include <wx/intl.h>

void QuorvelFrame::BindHelpCommands()
{
    Bind(wxEVT_MENU, &QuorvelFrame::OnLanguage, this, ID_LANGUAGE);
    Bind(wxEVT_MENU, &QuorvelFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_MENU, &QuorvelFrame::OnWebLink, this, ID_CHECK_UPDATES, ID_ONLINE_HELP);
}

void QuorvelFrame::OnLanguage(wxCommandEvent&)
{
    LanguageChooser().Apply(LanguageChooser::kAsk);
    CreateMenus();
    // The spelling dictionary follows the interface language.
    ApplyEditorSettings();
    // The list follows the new language's alphabetical order.
    // Relisting reloads the current note: not over text that could not be stored.
    if (m_db.IsOpen() && SaveEntry(false))
    {
        ListEntries(wxString::FromUTF8(m_entry.id));
    }
}

void QuorvelFrame::OnAbout(wxCommandEvent&)
{
    QuorvelAboutDialog dialog(this);
    dialog.ShowModal();
}

void QuorvelFrame::OnWebLink(wxCommandEvent& event)
{
    // A catalog may send its readers to a site in their language.
    const wxString base = wxGetTranslation(kSiteAddress);
    const unsigned* v = product::kVersion;
    wxString address;
    switch (event.GetId())
    {
    case ID_CHECK_UPDATES:
        address = wxString::Format("%s/help/update/%u.%u.%u.%u", base, v[0], v[1], v[2], v[3]);
        break;
    case ID_ONLINE_ACCOUNT: address = base; break;
    case ID_REPORT_PROBLEM: address = base + "/help/error"; break;
    case ID_ONLINE_HELP: address = base + "/help/faq"; break;
    default: break;
    }
    OpenUrl(address);
}
