// New notepad (with the first-run wizard), synchronisation, account and
// preferences. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "app/QuorvelConfig.h"
#include "dialogs/QuorvelAuthDialog.h"
#include "dialogs/QuorvelAuthPanel.h"
#include "dialogs/QuorvelAuthWizard.h"
#include "dialogs/QuorvelPreferencesDialog.h"
#include "dialogs/WebAddress.h"
#include "dialogs/wxInfoPage.h"
#include "sync/ServiceClient.h"
#include "sync/Synchronizer.h"
#include "ui/CommandIds.h"
#include "ui/FrameSyncUserInterface.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTreeCtrl.h"
#include "ui/StoreFailureMessage.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>

void QuorvelFrame::CreateSynchronizer()
{
    if (!m_syncUi)
    {
        FrameSyncUserInterface::Editing editing;
        editing.editedNote = [this] { return NoteInEditor(); };
        editing.storeEdits = [this] { return StoreTypedText(); };
        editing.noteWritten = [this](const std::string& id) { FollowNoteWritten(id); };
        editing.runUnderWay = [this](bool underWay) { HoldCommandsForRun(underWay); };
        m_syncUi = std::make_unique<FrameSyncUserInterface>(
            this, [this] { return m_notepadPath; }, std::move(editing));
    }
    m_syncUrl = theConfig->GetString(STRING_SERVICE_URL).utf8_string();
    const int inFlight = std::clamp(theConfig->GetInt(INT_SYNC_TRANSFERS), 1, 16);
    auto factory = [url = m_syncUrl] { return std::make_unique<ServiceClient>(url); };
    m_synchronizer = std::make_unique<Synchronizer>(&m_db, m_syncUi.get(), &m_syncSettings, factory, inFlight,
                                                    wxString(kSiteAddress) + "/help/download");
}

bool QuorvelFrame::RunSynchronization(bool interactive, bool windowUsable)
{
    if (!m_synchronizer || m_synchronizer->IsRunning())
        return false;
    // The address may have been changed in Preferences since the last run.
    if (theConfig->GetString(STRING_SERVICE_URL).utf8_string() != m_syncUrl)
        CreateSynchronizer();
    m_syncUi->SetInteractive(interactive);
    m_syncUi->SetWindowUsable(windowUsable);
    m_runWindowUsable = windowUsable;
    const bool ok = m_synchronizer->Synchronize(interactive);
    m_runWindowUsable = false;
    if (!m_newAccount.empty())
    {
        const wxString login = m_newAccount;
        m_newAccount.clear();
        if (!m_synchronizer->IsServerReachable() && !m_synchronizer->LastReport().cancelled)
            wxMessageBox(
                wxString::Format(_("The server cannot be reached, so the account %s does not exist yet.\n"
                                   "It is created by the first synchronization that reaches the "
                                   "server."),
                                 login),
                _("New Notepad"), wxOK | wxICON_WARNING | wxCENTRE, this);
    }
    if (m_synchronizer->LastReport().reachedEnd && m_db.IsOpen() && !IsBeingDeleted())
        SetStatusText(wxString::FromUTF8(m_db.GetSynch()), 2);
    ShowSyncChanges();
    if (m_closeWanted && !IsBeingDeleted())
    {
        m_closeWanted = false;
        CallAfter([this] { Close(); });
    }
    return ok;
}

void QuorvelFrame::ShowSyncChanges()
{
    const SyncReport& report = m_synchronizer->LastReport();
    const bool currentGone = m_currentGoneInRun;
    m_currentGoneInRun = false;
    if (IsBeingDeleted() || !m_db.IsOpen() || report.changedIds.empty())
        return;
    // The editor followed every note the run wrote into it (a note the run
    // deleted is never current); unless it was left without a note, what
    // the user may be typing stays as it is and only the list is put right,
    // where the user left it.
    if (m_entry.id.empty())
    {
        if (currentGone)
            m_entry = Entry();
        ListEntries(currentGone ? wxString(kFirstNote) : wxString());
        return;
    }
    int count = 0;
    const bool relisted = m_panel->GetTree()->UpdateNotes(
        [&](NoteList& notes) {
            count = m_db.ListNotes(notes);
            return count >= 0;
        },
        m_entry.id);
    if (relisted)
        ShowListStatus(count);
    else if (SaveEntry(false))
        ListEntries(wxString::FromUTF8(m_entry.id));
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
    const bool creatingAccount = wizard.GetInfoPage()->GetMode() == 0 && !login.empty();

    // The wizard offers the same default file every time: an existing
    // notepad is never replaced, at most opened as it is.
    const bool existing = wxFileExists(path);
    if (existing
        && wxMessageBox(
               wxString::Format(_("The file %s already exists.\nDo you want to open it instead?"), path),
               _("New Notepad"), wxYES_NO | wxICON_QUESTION | wxCENTRE, this)
               != wxYES)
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
            ShowDbError(StoreTask::CloseNotepad);
            return;
        }
        // No note of the old notepad may stay current in the new one.
        ClearEntry();
        if (m_db.Open(path.utf8_string()))
        {
            NotepadOpened(path);
            if (!m_db.CreateTables())
                ShowDbError(StoreTask::CreateNotepad, path);
        }
        else
        {
            ShowDbError(StoreTask::CreateNotepad, path);
        }
    }
    if (!login.empty() && m_db.IsOpen())
        m_db.SetAccount(login.utf8_string(), password.utf8_string(), remember);
    ShowNotepadMenuBar();
    // The account comes to exist only once a run reaches the server: say so
    // when the first one cannot.
    if (creatingAccount && m_db.IsOpen())
        m_newAccount = login;
    SynchronizeQuietly();
    ListEntries(wxString());
    if (existing)
        OfferRecoveredTexts();
}

void QuorvelFrame::OnSynchronize(wxCommandEvent&)
{
    if (!m_db.CheckOpen())
        return;
    // A run may reload the current note: not over text that could not be stored.
    if (!SaveEntry(false))
        return;
    if (RunSynchronization(true, true))
    {
        SetStatusText(wxString::FromUTF8(m_db.GetSynch()), 2);
        const SyncReport& report = m_synchronizer->LastReport();
        if (report.conflicts == 0)
            SetStatusText(wxString::Format(_("Synchronized: %d downloaded, %d uploaded."), report.downloaded,
                                           report.uploaded),
                          0);
        return;
    }
    // A run that could not start tells nothing itself: said here, where the user looks.
    if (m_syncSettings.WorkingOffline())
        SetStatusText(_("Not synchronized: you are working off-line."), 0);
    else if (m_db.GetLogin().empty() || !m_db.HasPassword())
        SetStatusText(_("Not synchronized: the notepad has no login and password (Account, Settings)."), 0);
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
