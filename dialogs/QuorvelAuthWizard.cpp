#include "dialogs/QuorvelAuthWizard.h"

#include "dialogs/wxChoosePage.h"
#include "dialogs/wxInfoPage.h"

#include <wx/intl.h>
#include <wx/sizer.h>

QuorvelAuthWizard::QuorvelAuthWizard(wxWindow* parent)
    : wxWizard(parent, wxID_ANY, _("Wizard"), wxNullBitmap, wxDefaultPosition,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    SetPageSize(wxSize(450, 200));
    m_info = new wxInfoPage(this);
    m_choose = new wxChoosePage(this);
    wxWizardPageSimple::Chain(m_info, m_choose);
    m_first = m_info;
    GetPageAreaSizer()->Add(m_info);
    GetPageAreaSizer()->Add(m_choose);

    Bind(wxEVT_WIZARD_PAGE_CHANGING, &QuorvelAuthWizard::OnPageChanging, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, [this](wxWizardEvent& event) {
        if (event.GetPage() == m_choose)
            m_choose->ShowPath();
        event.Skip();
    });
}

wxWizardPage* QuorvelAuthWizard::GetFirstPage() const
{
    return m_first;
}

void QuorvelAuthWizard::GetValues(wxString& login, wxString& password, bool& remember, wxString& path) const
{
    m_choose->GetValues(login, password, remember, path);
}

void QuorvelAuthWizard::OnPageChanging(wxWizardEvent& event)
{
    // The mode follows the radio box whenever a page is left forward or back.
    m_choose->SetMode(m_info->GetMode());
    // Only Finish needs the page filled: Back is the way to change the mode.
    if (event.GetDirection() && event.GetPage() == m_choose && !m_choose->CheckFilled())
    {
        event.Veto();
        return;
    }
    event.Skip();
}
