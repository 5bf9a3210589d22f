#pragma once

#include <wx/wizard.h>

class wxChoosePage;
class wxInfoPage;

/// The two-page wizard that collects what a new notepad needs: account
/// mode, file, login and password. It creates nothing itself.
class QuorvelAuthWizard : public wxWizard
{
public:
    explicit QuorvelAuthWizard(wxWindow* parent);

    /// The page to hand to RunWizard.
    wxWizardPage* GetFirstPage() const;
    /// The values after a finished run.
    void GetValues(wxString& login, wxString& password, bool& remember, wxString& path) const;

    wxInfoPage* GetInfoPage() const { return m_info; }
    wxChoosePage* GetChoosePage() const { return m_choose; }

private:
    void OnPageChanging(wxWizardEvent& event);

    wxWizardPage* m_first = nullptr;
    wxInfoPage* m_info = nullptr;
    wxChoosePage* m_choose = nullptr;
};
