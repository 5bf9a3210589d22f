#pragma once

#include <wx/dialog.h>

class wxButton;
class QuorvelHTMLWindow;

/// The About box: logo, version, licence, author, the site and mail links
/// and a notice, with an "Ok" button.
class QuorvelAboutDialog : public wxDialog
{
public:
    explicit QuorvelAboutDialog(wxWindow* parent);

    /// The page shown in the HTML view.
    static wxString PageSource();

    QuorvelHTMLWindow* GetHtmlWindow() const { return m_html; }

private:
    QuorvelHTMLWindow* m_html = nullptr;
    wxButton* m_okButton = nullptr;
};
