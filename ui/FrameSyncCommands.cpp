// New notepad (with the first-run wizard), synchronisation, account and
// preferences. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "app/QuorvelConfig.h"
#include "dialogs/QuorvelAuthDialog.h"
#include "dialogs/QuorvelAuthPanel.h"
#include "dialogs/QuorvelAuthWizard.h"
#include "dialogs/QuorvelPreferencesDialog.h"
#include "sync/ServiceClient.h"
#include "sync/Synchronizer.h"
#include "ui/CommandIds.h"
#include "ui/FrameSyncUserInterface.h"
#include "ui/WebAddress.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

void QuorvelFrame::CreateSynchronizer()
{
    m_syncUi = std::make_unique<FrameSyncUserInterface>();
    auto service = std::make_unique<ServiceClient>(theConfig->GetString(STRING_SERVICE_URL).utf8_string());
    m_synchronizer = std::make_unique<Synchronizer>(&m_db, m_syncUi.get(), std::move(service),
                                                    wxString(kSiteAddress) + "/help/download");
}

void QuorvelFrame::BindSyncCommands()
{
    Bind(wxEVT_MENU, &QuorvelFrame::OnNewNotepad, this, wxID_NEW);
    Bind(wxEVT_MENU, &QuorvelFrame::OnSynchronize, this, wxID_SAVE);
    Bind(wxEVT_MENU, &QuorvelFrame::OnAccountSettings, this, ID_ACCOUNT_SETTINGS);
    Bind(wxEVT_MENU, &QuorvelFrame::OnSettings, this, ID_SETTINGS);
}

void QuorvelFrame::OnNewNotepad(wxCommandEvent&)
{
    if (!SaveEntry(false))
        return;
    SynchronizeQuietly();

    QuorvelAuthWizard wizard(this);
    if (!wizard.RunWizard(wizard.GetFirstPage()))
        return;
    wxString login, password, path;
    bool remember = false;
    wizard.GetValues(login, password, remember, path);

    // The wizard offers the same default file every time: an existing
    // notepad is never replaced, at most opened as it is.
    const bool existing = wxFileExists(path);
    if (existing &&
        wxMessageBox(wxString::Format(_("The file %s already exists.\nDo you want to open it instead?"), path),
                     _("New Notepad"), wxYES_NO | wxICON_QUESTION | wxCENTRE, this) != wxYES)
        return;

    if (existing)
    {
        // Opened as Open Notepad opens it: a file that is no notepad is refused
        // and the current notepad stays.
        if (!OpenExistingNotepad(path))
            return;
    }
    else
    {
        if (m_db.IsOpen() && !m_db.Close())
        {
            ShowDbError("Close");
            return;
        }
        // No note of the old notepad may stay current in the new one.
        ClearEntry();
        if (m_db.Open(path.utf8_string()))
        {
            theConfig->SetString(STRING_RECENT_DB, path);
            SetTitle(wxString::Format(_("Brindlet Lite - %s"), path));
            if (!m_db.CreateTables())
                ShowDbError("Create failed!");
        }
        else
        {
            ShowDbError("Open failed!");
        }
    }
    if (!login.empty() && m_db.IsOpen())
        m_db.SetAccount(login.utf8_string(), password.utf8_string(), remember);
    ShowNotepadMenuBar();
    SynchronizeQuietly();
    ListEntries(wxString());
}

void QuorvelFrame::OnSynchronize(wxCommandEvent&)
{
    if (!m_db.CheckOpen())
        return;
    SaveEntry(false);
    if (m_synchronizer->Synchronize(true))
        SetStatusText(wxString::FromUTF8(m_db.GetSynch()), 2);
    ListEntries(wxString::FromUTF8(m_entry.id));
}

void QuorvelFrame::OnAccountSettings(wxCommandEvent&)
{
    if (!m_db.CheckOpen())
        return;
    const bool remember = m_db.IsAutoLogin();
    const wxString password = wxString::FromUTF8(m_db.GetPassword());
    const wxString login = wxString::FromUTF8(m_db.GetLogin());

    QuorvelAuthDialog dialog(this, login, password, remember);
    if (dialog.ShowModal() == wxID_OK)
    {
        wxString newLogin, newPassword;
        bool newRemember = false;
        dialog.GetPanel()->GetValues(newLogin, newPassword, newRemember);
        m_db.SetAccount(newLogin.utf8_string(), newPassword.utf8_string(), newRemember);
    }
    UpdateAccountMenu();
}

void QuorvelFrame::OnSettings(wxCommandEvent&)
{
    QuorvelPreferencesDialog dialog(this);
    dialog.ShowModal();
    ApplyEditorSettings();
}
