#include "dialogs/wxInfoPage.h"

#include "dialogs/QuorvelHTMLWindow.h"

#include <wx/filefn.h>
#include <wx/html/htmlcell.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {
// The wizard's page width less the margins.
constexpr int kTextWidth = 440;
} // namespace

wxInfoPage::wxInfoPage(wxWizard* parent) : wxWizardPageSimple(parent)
{
    auto* column = new wxBoxSizer(wxVERTICAL);

    m_html = new QuorvelHTMLWindow(this, wxID_ANY);
    m_html->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The catalog maps the page to its translation; a missing page leaves
    // the view empty instead of raising an error box.
    const wxString page = wxGetTranslation("help/wizard.html");
    if (wxFileExists(page))
    {
        m_html->LoadPage(page);
        // As tall as the text laid out at the page's width, so no line of
        // a longer translation is cut off.
        if (wxHtmlContainerCell* cell = m_html->GetInternalRepresentation())
        {
            cell->Layout(kTextWidth);
            m_html->SetMinSize(wxSize(kTextWidth, cell->GetHeight() + 8));
        }
    }
    column->Add(m_html, 1, wxEXPAND | wxALL, 5);

    const wxString choices[] = {
        _("Create account"),
        wxString::Format(_("I already have the %s account "), "Brindlet"),
        _("Work off-line (no account)"),
    };
    m_mode = new wxRadioBox(this, wxID_ANY, _("Choose:"), wxDefaultPosition, wxDefaultSize, WXSIZEOF(choices),
                            choices, 1, wxRA_SPECIFY_COLS);
    m_mode->SetSelection(0);
    column->Add(m_mode, 0, wxEXPAND | wxALL, 5);

    SetSizerAndFit(column);
}

int wxInfoPage::GetMode() const
{
    return m_mode->GetSelection();
}
