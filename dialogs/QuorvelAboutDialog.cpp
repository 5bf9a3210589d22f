/*
 * Fills an HTML template with the product constants and shows the page in a small dialog above one
 * button. Each text constant is escaped before it is formatted in, and the finished page goes to
 * the HTML view. Building the page uses no dialog state, so it also works without a window.
 */
#include "dialogs/QuorvelAboutDialog.h"

#include "app/CaptionWidth.h"
#include "app/ProductInfo.h"
#include "dialogs/QuorvelHTMLWindow.h"
#include "dialogs/WebAddress.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace {
// Not translated: the labels stay as they are in every language.
const char* const kPageTemplate =
    "<html><body TOPMARGIN=0 LEFTMARGIN=0><center><font size=9 color=#5a5a5a>"
    "<img src=\"art/logo.png\" /></font></center><br /><font size=2 color=#5a5a5a>"
    " &nbsp; &nbsp; Ver: %u.%u.%u.%u<br>"
    " &nbsp; &nbsp; License: %s<br>"
    " &nbsp; &nbsp; Author: %s<br>"
    " &nbsp; &nbsp; <a href=\"%s\">%s</a><br>"
    " &nbsp; &nbsp; <a href=\"mailto:%s\">%s</a><br>"
    " &nbsp; &nbsp; %s</font></body></html>";

// Texts of our own constants are put into HTML, so markup characters in
// them must show as themselves.
wxString Escaped(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
    {
        // Each source character is looked at once, so an ampersand written here is not escaped
        // again: R&D becomes R&amp;D.
        switch (c.GetValue())
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // The addresses also stand inside quoted href values, which a bare quote would end early.
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}
} // namespace

wxString QuorvelAboutDialog::PageSource()
{
    using namespace product;
    const wxString site = Escaped(kSiteAddress);
    const wxString contact = Escaped(kContact);
    // Arguments must keep the template's order and types: four %u, then seven %s. Site and contact
    // go in twice, as link target and as visible text.
    return wxString::Format(kPageTemplate, kVersion[0], kVersion[1], kVersion[2], kVersion[3],
                            Escaped(kLicense), Escaped(kAuthor), site, site, contact, contact,
                            Escaped(kNotice));
}

QuorvelAboutDialog::QuorvelAboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::Format(_("%s - about"), product::kName), wxDefaultPosition,
               wxDefaultSize, wxCAPTION)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    m_html = new QuorvelHTMLWindow(this, wxID_ANY, wxDefaultPosition, wxSize(220, 200));
    m_html->SetPage(PageSource());
    sizer->Add(m_html, 0, wxALIGN_CENTER | wxALL, 0);

    m_okButton = new wxButton(this, wxID_OK, _("Ok"));
    sizer->Add(m_okButton, 0, wxALIGN_CENTER | wxALL, 0);

    SetSizerAndFit(sizer);
    // Measures against the fitted size, and precedes centring so that the final width is centred.
    WidenToCaption(this);
    Centre(wxBOTH);
}
