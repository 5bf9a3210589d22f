#pragma once

#include <wx/wizard.h>

class QuorvelHTMLWindow;
class wxRadioBox;

/// First wizard page: the help page and the choice of account mode.
class wxInfoPage : public wxWizardPageSimple
{
public:
    explicit wxInfoPage(wxWizard* parent);

    /// The selected radio item: 0 create account, 1 existing account, 2 off-line.
    int GetMode() const;

    QuorvelHTMLWindow* GetHtmlWindow() const { return m_html; }
    wxRadioBox* GetModeBox() const { return m_mode; }

private:
    QuorvelHTMLWindow* m_html = nullptr;
    wxRadioBox* m_mode = nullptr;
};
