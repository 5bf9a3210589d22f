// Ways back for text the notepad could not take: the whole notepad saved in
// another file, and text kept in recovery files offered back when its
// notepad opens. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "dialogs/RecoveredTextDialog.h"
#include "store/NoteIdGenerator.h"
#include "store/NotepadCopy.h"
#include "store/StorageDate.h"
#include "ui/CommandIds.h"
#include "ui/FrameJournal.h"
#include "ui/NoteTextCodec.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/StoreFailureMessage.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <sys/stat.h>

#include <chrono>

void QuorvelFrame::OnSaveNotepadAs(wxCommandEvent&)
{
    if (m_db.CheckOpen())
        SaveNotepadAs();
}

bool QuorvelFrame::IsOpenNotepadFile(const wxString& path) const
{
    // The same file under another name (a link, another spelling) too.
    struct stat chosen, open;
    return ::stat(path.fn_str(), &chosen) == 0 && ::stat(m_notepadPath.fn_str(), &open) == 0
           && chosen.st_dev == open.st_dev && chosen.st_ino == open.st_ino;
}

bool QuorvelFrame::SaveNotepadAs()
{
    if (!m_db.IsOpen())
        return false;
    wxFileDialog dialog(this, _("Save Notepad As"), FileDialogFolder(),
                        wxFileName(m_notepadPath).GetFullName(), "*.dry", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxString path = dialog.GetPath();
    if (wxFileName(path).GetExt().empty())
    {
        path += ".dry";
        // The dialog asked about the name as typed, not about this one.
        if (wxFileExists(path)
            && wxMessageBox(
                   wxString::Format(_("The file %s already exists.\nDo you want to replace it?"), path),
                   _("Save Notepad As"), wxYES_NO | wxICON_QUESTION, this)
                   != wxYES)
            return false;
    }
    RememberFileDialogFolder(path);
    if (IsOpenNotepadFile(path))
    {
        wxMessageBox(
            wxString::Format(_("%s is the file this notepad is in. Choose another name or folder."), path),
            _("Save Notepad As"), wxOK | wxICON_INFORMATION, this);
        return false;
    }

    // Read through the open connection: what the notepad holds even when its
    // file has gone. The text on screen goes into the copy afterwards.
    std::string error;
    if (!CopyNotepad(m_db.Connection(), path.utf8_string(), error))
    {
        ShowStoreFailure(this, StoreTask::SaveNotepadCopy, path, wxString::FromUTF8(error));
        return false;
    }
    NotepadDb copy;
    if (!copy.OpenExisting(path.utf8_string()))
    {
        ShowStoreFailure(this, StoreTask::OpenNotepad, path, wxString::FromUTF8(copy.GetErrorMessage()));
        return false;
    }
    if (!m_db.Close())
    {
        ShowDbError(StoreTask::CloseNotepad);
        return false;
    }
    // The copy holds the same notes, the current one among them as it was
    // loaded: the tree, the current note and the editor with its history
    // stay as they are, and the typed text is stored into the copy.
    m_db.Adopt(copy);
    NotepadOpened(path);
    ShowNotepadMenuBar();
    // A store that fails here too has said so in the status line.
    if (SaveEntry(false))
        SetStatusText(
            wxString::Format(_("The notepad was saved as %s; you are now working on that file."), path), 0);
    return true;
}

void QuorvelFrame::OfferRecoveredTexts()
{
    if (!m_db.IsOpen() || !m_journal || IsBeingDeleted())
        return;
    const RecoveryJournal& files = m_journal->Files();
    for (const RecoveredText& found : files.Find(m_notepadPath.utf8_string()))
    {
        // This run's own files hold what is on screen now.
        if (m_journal->IsOwn(found) || !m_db.IsOpen())
            continue;
        const RecoveryOffer offer = DecideRecoveryOffer(found, m_db);
        if (offer == RecoveryOffer::NotNow)
            continue;
        if (offer == RecoveryOffer::AlreadyStored)
        {
            files.Remove(found);
            continue;
        }
        RecoveredTextDialog dialog(this, found, offer);
        switch (dialog.ShowModal())
        {
        case RecoveredTextDialog::kRestore:
            if (RestoreRecoveredText(found, offer))
                files.Remove(found);
            break;
        case RecoveredTextDialog::kDiscard: files.Remove(found); break;
        default: break;
        }
    }
}

bool QuorvelFrame::RestoreRecoveredText(const RecoveredText& recovered, RecoveryOffer offer)
{
    // The note shown now keeps what was typed into it first.
    if (!SaveEntry(false))
        return false;
    const wxString text = wxString::FromUTF8(recovered.text);
    const wxString noteId = wxString::FromUTF8(recovered.noteId);
    if (offer == RecoveryOffer::IntoNote)
    {
        if (m_entry.id != recovered.noteId)
            ListEntry(noteId);
        if (m_entry.id != recovered.noteId || !m_panel || !m_panel->GetEditor())
            return false;
        // A change of the user's, as an import is: one step to undo, stored
        // at once, and kept by this run's recovery file should that fail.
        m_panel->GetEditor()->ReplaceWholeText(text);
        if (!SaveEntry(false) && !(m_journal && m_journal->Update() && m_journal->HoldsUnsavedText()))
            return false;
        SetStatusText(wxString::Format(_("The recovered text is back in the note \"%s\"."),
                                       NoteTextForDisplay(m_entry.subject)),
                      0);
        return true;
    }

    const auto now = std::chrono::floor<std::chrono::seconds>(StorageNow());
    const wxString title =
        recovered.title.empty() ? _("Recovered text") : NoteTextForDisplay(recovered.title);
    Entry note;
    note.id = NoteIdGenerator().MakeUniqueId(m_db);
    note.subject =
        wxString::Format(_("%s (recovered %s)"), title, wxString::FromUTF8(recovered.saved)).utf8_string();
    // A private note stays private when the flag is not known.
    note.category = recovered.category == "0" ? "0" : "1";
    note.text = recovered.text;
    note.date = now;
    note.updated = now;
    note.deleted = false;
    if (note.id.empty() || !m_db.SetEntry(note))
    {
        ShowDbError(StoreTask::AddNote);
        return false;
    }
    ListEntry(wxString::FromUTF8(note.id));
    SetStatusText(wxString::Format(_("The recovered text was added as the note \"%s\"."),
                                   wxString::FromUTF8(note.subject)),
                  0);
    return true;
}
