/*
 * Lays out a file picker above a login panel and reads both back. SetMode has to run before
 * CheckFilled, because the stored mode decides whether a login and password are demanded; until it
 * is called the mode is 0, which demands them. GetValues checks nothing itself, so it belongs
 * after a CheckFilled that returned true.
 */
#include "dialogs/wxChoosePage.h"

#include "dialogs/QuorvelAuthPanel.h"

#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

wxChoosePage::wxChoosePage(wxWizard* parent) : wxWizardPageSimple(parent)
{
    auto* column = new wxBoxSizer(wxVERTICAL);

    m_fileLabel = new wxStaticText(this, wxID_ANY, _("File where notes will be stored:"), wxDefaultPosition,
                                   wxDefaultSize, wxST_NO_AUTORESIZE);
    column->Add(m_fileLabel, 0, wxALL, 5);

    // Save mode without an overwrite prompt: the file need not exist, and a
    // file that does is dealt with by the command that uses the path.
    m_filePicker = new wxFilePickerCtrl(this, wxID_ANY, DefaultPath(), _("Browse..."), "*.dry",
                                        wxDefaultPosition, wxDefaultSize, wxFLP_SAVE | wxFLP_USE_TEXTCTRL);
    column->Add(m_filePicker, 0, wxEXPAND | wxALL, 5);

    m_line = new wxStaticLine(this, wxID_ANY);
    column->Add(m_line, 0, wxEXPAND | wxALL, 5);

    column->Add(new wxStaticText(this, wxID_ANY, _("Enter your login and password.")), 0, wxALL, 5);

    m_authPanel = new QuorvelAuthPanel(this, wxID_ANY, wxDefaultPosition, wxSize(269, 97), wxTAB_TRAVERSAL);
    column->Add(m_authPanel, 0, wxEXPAND | wxALL, 5);

    // The page owns the sizer from here on, and the controls belong to the page as their parent,
    // so nothing is deleted by hand.
    SetSizer(column);
    Layout();
}

wxString wxChoosePage::DefaultPath()
{
    // The documents folder is the user's and writable; the program's folder
    // usually is not.
    return wxStandardPaths::Get().GetDocumentsDir() + wxFileName::GetPathSeparator() + _("notes.dry");
}

void wxChoosePage::SetMode(int mode)
{
    m_mode = mode;
    if (mode == kOfflineMode)
    {
        // GetValues reads the panel in every mode, so a login typed before the switch to off-line
        // has to be cleared, not just greyed out. Switching back does not bring it back.
        m_authPanel->SetValues(wxEmptyString, wxEmptyString, false);
        m_authPanel->Disable();
    }
    else
    {
        m_authPanel->Enable();
    }
}

bool wxChoosePage::CheckFilled()
{
    if (m_mode != kOfflineMode)
    {
        wxString login, password;
        bool remember = false;
        m_authPanel->GetValues(login, password, remember);
        if (login.empty() || password.empty())
        {
            wxMessageBox(_("Please, fill login and password."), _("Error"), wxOK | wxCENTRE, this);
            return false;
        }
    }
    // Only an empty path is refused; whether the folder exists or can be written to is not tested
    // here.
    if (m_filePicker->GetPath().empty())
    {
        wxMessageBox(_("Please choose a file."), _("Error"), wxOK | wxCENTRE, this);
        return false;
    }
    return true;
}

void wxChoosePage::GetValues(wxString& login, wxString& password, bool& remember, wxString& path) const
{
    m_authPanel->GetValues(login, password, remember);
    path = m_filePicker->GetPath();
}
