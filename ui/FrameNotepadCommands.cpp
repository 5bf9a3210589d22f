// The notepad as a whole and the current note: open, close, list, show
// and save. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "app/ProductInfo.h"
#include "app/QuorvelConfig.h"
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "store/NoteIdGenerator.h"
#include "store/NoteList.h"
#include "store/StorageDate.h"
#include "sync/Synchronizer.h"
#include "ui/CommandIds.h"
#include "ui/FindDialogLayout.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/FrameJournal.h"
#include "ui/NoteTextCodec.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"
#include "ui/StoreFailureMessage.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/treectrl.h>

#include <chrono>

void QuorvelFrame::CreatePane()
{
    // The frame's only child besides the bars: it fills the client area.
    m_panel = new QuorvelPanel(&m_db, this, ID_PANE, GetClientAreaOrigin(), GetClientSize());
}

void QuorvelFrame::BindNotepadCommands()
{
    Bind(wxEVT_MENU, &QuorvelFrame::OnOpenNotepad, this, wxID_OPEN);
    Bind(wxEVT_MENU, &QuorvelFrame::OnCloseNotepad, this, wxID_CLOSE);
    Bind(wxEVT_MENU, &QuorvelFrame::OnSaveNotepadAs, this, ID_SAVE_NOTEPAD_AS);
    Bind(wxEVT_TREE_SEL_CHANGED, &QuorvelFrame::OnTreeSelChanged, this, ID_TREE);
    for (int id : {int(wxID_UNDO), int(wxID_REDO), int(wxID_CUT), int(wxID_COPY), int(wxID_PASTE),
                   int(ID_SELECT_ALL), int(ID_REPLACE), int(ID_INSERT_DATE), int(ID_INSERT_TIME),
                   int(ID_INSERT_DATE_TIME), int(ID_INSERT_LINE)})
        Bind(wxEVT_MENU, &QuorvelFrame::ForwardToEditor, this, id);
    // The editor keeps its own history: the items say whether it has a step.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            const QuorvelTextCtrl* editor = m_panel ? m_panel->GetEditor() : nullptr;
            event.Enable(editor && (event.GetId() == wxID_UNDO ? editor->CanUndo() : editor->CanRedo()));
        },
        wxID_UNDO, wxID_REDO);
}

void QuorvelFrame::SynchronizeQuietly()
{
    // Start-up never waits for the network: a run asked for while the window
    // is built (the first-run wizard included) comes once, when it is up.
    if (!m_constructed)
    {
        m_syncPending = true;
        return;
    }
    RunSynchronization(false);
}

void QuorvelFrame::FinishConstruction()
{
    m_constructed = true;
    if (!m_syncPending)
        return;
    m_syncPending = false;
    // Whatever it brings, the user may work on meanwhile.
    CallAfter([this] { RunSynchronization(false, true); });
}

wxString QuorvelFrame::NoteStatusText() const
{
    const wxString kind = m_entry.category == "1" ? _("private") : _("public");
    return kind + _(", created ") + wxString::FromUTF8(m_entry.GetDateText());
}

void QuorvelFrame::ShowDbError(StoreTask task, const wxString& notepad)
{
    ShowStoreFailure(this, task, notepad.empty() ? m_notepadPath : notepad, StoreFailureReason());
}

bool QuorvelFrame::NotepadGone() const
{
    return !m_notepadPath.empty() && m_db.IsOpen() && !wxFileName::FileExists(m_notepadPath);
}

wxString QuorvelFrame::StoreFailureReason() const
{
    // SQLite calls a notepad renamed or deleted under it "readonly": say
    // what happened to the file instead.
    if (NotepadGone())
        return wxString::Format(_("the file %s was moved, renamed or deleted while it was open"), m_notepadPath);
    return wxString::FromUTF8(m_db.GetErrorMessage());
}

bool QuorvelFrame::LoadEntry(const std::string& id)
{
    Entry loaded;
    loaded.id = id;
    // Read aside: a failed read must leave no half-filled record that a
    // later save could write under another note's id.
    if (!m_db.GetEntry(loaded))
    {
        ShowDbError(StoreTask::ReadNote);
        return false;
    }
    if (id.empty() || loaded.deleted)
        ClearEntry();
    else
        m_entry = loaded;
    return true;
}

void QuorvelFrame::ClearEntry()
{
    m_entry = Entry();
    m_entry.deleted = true;
}

bool QuorvelFrame::ChangedElsewhere()
{
    Entry stored;
    stored.id = m_entry.id;
    if (!m_db.GetEntry(stored))
        return false; // the store that follows reports the failure
    return stored.deleted || stored.updated != m_entry.updated || stored.text != m_entry.text;
}

bool QuorvelFrame::StoreConflictCopy(const std::string& text)
{
    const auto now = std::chrono::floor<std::chrono::seconds>(StorageNow());
    Entry copy = m_entry;
    copy.id = NoteIdGenerator().MakeUniqueId(m_db);
    if (copy.id.empty())
        return false;
    copy.subject = wxString::Format(_("%s (conflict %s)"), NoteTextForDisplay(m_entry.subject),
                                    wxString::FromUTF8(FormatStorageDate(now)))
                       .utf8_string();
    copy.text = text;
    copy.date = now;
    copy.updated = now;
    copy.deleted = false;
    if (!m_db.SetEntry(copy))
        return false;
    const wxString kept = wxString::FromUTF8(copy.subject);
    m_entry = copy;
    // Listed once the command that saved has finished (it may be moving on
    // to another note), so the tree shows the copy beside the original.
    const wxString copyId = wxString::FromUTF8(copy.id);
    CallAfter([this, copyId] { ListEntry(copyId, wxString::FromUTF8(m_entry.id)); });
    SetStatusText(
        wxString::Format(_("The note was changed elsewhere meanwhile; your text was kept as \"%s\"."), kept),
        0);
    return true;
}

bool QuorvelFrame::ReportStoreFailure()
{
    const wxString reason = StoreFailureReason();
    const bool first = !m_storeFailing;
    m_storeFailing = true;
    SetStatusText(wxString::Format(_("The note is not saved: %s"), reason), 0);
    // Kept outside the notepad before anything is asked: a log-out or a
    // kill may come while the box waits.
    if (m_journal)
        m_journal->Update();
    if (!first || m_closing)
        return false;
    if (!ShowSaveFailureOfferingCopy(this,
                                     NotepadGone() ? StoreTask::SaveNoteNotepadGone : StoreTask::SaveNote,
                                     m_notepadPath, reason))
        return false;
    // The copy takes the text once the program works on it.
    return SaveNotepadAs() && !m_storeFailing;
}

void QuorvelFrame::ReportStoreSuccess()
{
    // The notepad holds the note's text now.
    if (m_journal)
        m_journal->Forget();
    if (!m_storeFailing)
        return;
    m_storeFailing = false;
    SetStatusText(_("The note is saved."), 0);
}

bool QuorvelFrame::SaveEntry(bool force)
{
    if (m_entry.id.empty() || m_entry.deleted || !m_db.IsOpen())
        return true;

    // Nothing is asked here: a dialog inside a save would make every save,
    // synchronisation and change of note wait for an answer. A note without
    // a title is asked for one once, when the user picks it (ShowEntry).

    const wxString text = m_panel ? m_panel->GetText() : NoteTextForDisplay(m_entry.text);
    // Compared as shown: a stored text in an older encoding is not rewritten
    // by merely selecting its note. Bytes that are not text are never
    // rewritten here; "Edit as text" converts them.
    const bool foreign = HoldsForeignBytes(m_entry);
    if (!force && (foreign || text == NoteTextForDisplay(m_entry.text)))
    {
        // Typed and taken back: nothing of it is missing from the notepad.
        if (m_journal && !foreign)
            m_journal->Forget();
        return true;
    }
    const std::string bytes = foreign ? m_entry.text : text.utf8_string();

    // Another copy of the program on this notepad stored this note since we
    // loaded it: keep both texts rather than overwrite theirs.
    if (ChangedElsewhere())
    {
        if (StoreConflictCopy(bytes))
        {
            ReportStoreSuccess();
            return true;
        }
        return ReportStoreFailure();
    }

    Entry toStore = m_entry;
    toStore.text = bytes;
    // A note without a private flag was shown as public: stored so.
    if (toStore.category.empty())
        toStore.category = "0";
    toStore.updated =
        std::chrono::system_clock::time_point(std::chrono::floor<std::chrono::seconds>(StorageNow()));
    if (!m_db.SetEntry(toStore))
        return ReportStoreFailure();
    m_entry = toStore;
    ReportStoreSuccess();
    return true;
}

void QuorvelFrame::ListEntries(const wxString& selection)
{
    NoteList notes;
    int count = 0;
    if (m_db.IsOpen())
        count = m_db.ListNotes(notes);
    ShowListing(selection, count, std::move(notes));
}

void QuorvelFrame::ShowListing(const wxString& selection, int count, NoteList notes)
{
    if (count == -1)
    {
        ShowDbError(StoreTask::ListNotes);
        count = 0;
    }

    // No selection: no note is current (a deletion, a new or closed notepad).
    if (selection.empty() || !m_db.IsOpen())
    {
        ClearEntry();
        m_panel->ShowNote(m_entry, std::move(notes));
        m_panel->SetText(wxString());
        ShowListStatus(count);
        return;
    }

    std::string choice;
    if (selection != kFirstNote)
    {
        choice = selection.utf8_string();
    }
    else
    {
        const std::string wanted = theConfig->GetString(STRING_LAST_ID).utf8_string();
        if (!wanted.empty() && notes.Find(wanted) != NoteList::npos)
            choice = wanted;
        else if (count > 0)
            choice = std::string(notes.Id(0));
    }
    if (!LoadEntry(choice))
        ClearEntry();
    m_listing = true;
    m_panel->ShowNote(m_entry, std::move(notes));
    m_listing = false;
    ShowListStatus(count);
}

void QuorvelFrame::ListEntry(const wxString& changedId, const wxString& selection)
{
    const std::string changed = changedId.utf8_string();
    const std::string chosen = selection.utf8_string();
    int count = 0;
    // The row is selected without the notice: the note is shown just below.
    const bool updated = m_db.IsOpen()
                         && m_panel->GetTree()->UpdateNotes(
                             [&](NoteList& notes) {
                                 if (!m_db.RelistNote(notes, changed))
                                     return false;
                                 count = static_cast<int>(notes.Count());
                                 return true;
                             },
                             chosen);
    if (!updated)
    {
        ListEntries(selection);
        return;
    }
    if (!LoadEntry(chosen))
        ClearEntry();
    if (m_entry.id != chosen)
        m_panel->GetTree()->SelectNode(wxNOT_FOUND);
    m_panel->ShowNote(m_entry, {}, -1);
    ShowListStatus(count);
}

void QuorvelFrame::ShowListStatus(int count)
{
    SetStatusText(m_entry.id.empty() ? wxString::Format(_("Number of notes: %d"), count) : NoteStatusText(),
                  1);
}

void QuorvelFrame::ShowEntry(const wxString& id)
{
    const std::string wanted = id.empty() ? m_entry.id : id.utf8_string();
    if (!SaveEntry(false))
    {
        // The typed text could not be stored: stay on its note.
        if (wanted != m_entry.id)
        {
            m_restoringSelection = true;
            m_panel->SelectInTree(wxString::FromUTF8(m_entry.id));
            m_restoringSelection = false;
        }
        return;
    }
    if (!LoadEntry(wanted))
    {
        m_restoringSelection = true;
        m_panel->SelectInTree(wxString::FromUTF8(m_entry.id));
        m_restoringSelection = false;
        return;
    }
    m_panel->ShowNote(m_entry, {}, -1);
    SetStatusText(NoteStatusText(), 1);
}

void QuorvelFrame::AskForMissingTitle()
{
    if (m_entry.id.empty() || !m_entry.subject.empty() || m_titleAsked.count(m_entry.id))
        return;
    // Asked once the selection that made the note current has been handled,
    // never inside a save, a run or another dialog.
    const std::string id = m_entry.id;
    CallAfter([this, id] {
        if (m_entry.id != id || !m_entry.subject.empty() || m_titleAsked.count(id) || !IsEnabled()
            || (m_synchronizer && m_synchronizer->IsRunning()))
            return;
        m_titleAsked.insert(id);
        Entry edited = m_entry;
        QuorvelEntryPropsDialog dialog(this, edited, true);
        // Escape or an empty title leave the note as it was, and it is not asked again.
        if (dialog.ShowModal() != wxID_OK || edited.subject.empty() || m_entry.id != id)
            return;
        m_entry.subject = edited.subject;
        m_entry.category = edited.category;
        if (SaveEntry(true))
            ListEntry(wxString::FromUTF8(id));
    });
}

void QuorvelFrame::OnTreeSelChanged(wxTreeEvent& event)
{
    if (m_db.IsOpen() && !m_restoringSelection)
    {
        const wxString id = m_panel->GetSelectedId();
        if (!id.empty())
            ShowEntry(id);
        // The user's own pick, not a listing's.
        if (!id.empty() && !m_listing)
            AskForMissingTitle();
    }
    event.Skip();
}

void QuorvelFrame::ForwardToEditor(wxCommandEvent& event)
{
    if (!m_db.CheckOpen())
        return;
    if (m_panel)
        m_panel->PassToEditor(event);
    if (event.GetId() == ID_REPLACE && m_panel && m_panel->GetEditor())
        FitFindDialog(m_panel->GetEditor()->GetFindDialog());
}

bool QuorvelFrame::OpenExistingNotepad(const wxString& path)
{
    if (!wxFileName::FileExists(path))
    {
        ShowStoreFailure(this, StoreTask::FindNotepad, path, wxString());
        return false;
    }
    // Tried aside first: a file that is no notepad leaves the current one
    // open. With none open (the start) the file is opened once, directly.
    if (m_db.IsOpen())
    {
        NotepadDb probe;
        if (!probe.OpenExisting(path.utf8_string()))
        {
            ShowStoreFailure(this, StoreTask::OpenNotepad, path, wxString::FromUTF8(probe.GetErrorMessage()));
            return false;
        }
    }
    if (m_db.IsOpen() && !m_db.Close())
    {
        ShowDbError(StoreTask::CloseNotepad);
        return false;
    }
    ClearEntry();
    if (!m_db.OpenExisting(path.utf8_string()))
    {
        ShowDbError(StoreTask::OpenNotepad, path);
        return false;
    }
    NotepadOpened(path);
    return true;
}

void QuorvelFrame::NotepadOpened(const wxString& path)
{
    theConfig->SetString(STRING_RECENT_DB, path);
    m_notepadPath = path;
    SetTitle(wxString::Format("%s - %s", product::kName, path));
}

void QuorvelFrame::OnOpenNotepad(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Open"), FileDialogFolder(), wxEmptyString, "*.dry",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    // Before the dialog, so a cancel still keeps what was typed.
    if (!SaveEntry(false))
        return;
    SynchronizeQuietly();
    if (dialog.ShowModal() != wxID_OK)
        return;
    RememberFileDialogFolder(dialog.GetPath());
    OpenNotepad(dialog.GetPath());
}

void QuorvelFrame::OpenNotepadChosen(const wxString& path)
{
    if (!SaveEntry(false))
        return;
    SynchronizeQuietly();
    OpenNotepad(path);
}

void QuorvelFrame::OpenNotepad(const wxString& path)
{
    const bool wasOpen = m_db.IsOpen();
    if (!OpenExistingNotepad(path))
    {
        // The current notepad stays as it was.
        if (!wasOpen)
            ListEntries(wxString());
        return;
    }
    ListEntries(kFirstNote);
    ShowNotepadMenuBar();
    OfferRecoveredTexts();
}

void QuorvelFrame::OnCloseNotepad(wxCommandEvent&)
{
    if (!m_db.IsOpen())
        return;
    if (!SaveEntry(false))
        return;
    SynchronizeQuietly();
    m_panel->SetText(wxString());
    SetTitle(wxString::Format("%s", product::kName));
    if (!m_db.Close())
        ShowDbError(StoreTask::CloseNotepad);
    ClearEntry();
    ShowEmptyMenuBar();
    ListEntries(wxString());
}
