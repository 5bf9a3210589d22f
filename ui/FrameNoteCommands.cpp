// Commands on single notes: add, delete, properties, search, import and
// export. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "dialogs/QuorvelEntryPropsDialog.h"
#include "dialogs/QuorvelSearchDialog.h"
#include "dialogs/SearchResultsChooser.h"
#include "store/NoteIdGenerator.h"
#include "store/StorageDate.h"
#include "ui/CommandIds.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/FrameJournal.h"
#include "ui/NoteTextCodec.h"
#include "ui/NoteTextFile.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"
#include "ui/SearchMatch.h"
#include "ui/StoreFailureMessage.h"

#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <chrono>

namespace {
// The chooser offers at most this many notes.
constexpr int kMaxSearchResults = 50;

void ShowFileError(const wxString& format, const wxString& path)
{
    wxMessageBox(wxString::Format(format, path), _("Error"), wxOK | wxICON_ERROR);
}
} // namespace

void QuorvelFrame::BindNoteCommands()
{
    Bind(wxEVT_MENU, &QuorvelFrame::OnAddNote, this, ID_ADD_NOTE);
    Bind(wxEVT_MENU, &QuorvelFrame::OnDeleteNote, this, ID_DELETE_NOTE);
    Bind(wxEVT_MENU, &QuorvelFrame::OnNoteProperties, this, ID_NOTE_PROPERTIES);
    Bind(wxEVT_MENU, &QuorvelFrame::OnSearch, this, ID_SEARCH);
    Bind(wxEVT_MENU, &QuorvelFrame::OnImport, this, ID_IMPORT);
    Bind(wxEVT_MENU, &QuorvelFrame::OnExport, this, ID_EXPORT);
    BindForeignBytesCommands();
}

bool QuorvelFrame::CheckEntryLoaded()
{
    if (!m_entry.id.empty())
        return true;
    wxMessageBox(_("There are no notes loaded."), _("Error"), wxOK | wxICON_ERROR, this);
    return false;
}

void QuorvelFrame::OnAddNote(wxCommandEvent&)
{
    if (!m_db.CheckOpen())
        return;
    // The new note replaces the editor: the typed text must be stored first.
    if (!SaveEntry(false))
        return;

    // The dialog edits m_entry itself; whatever does not become a new note
    // leaves the current note as it was.
    const Entry previous = m_entry;
    QuorvelEntryPropsDialog dialog(this, m_entry, false);
    if (dialog.ShowModal() != wxID_OK || m_entry.subject.empty())
    {
        m_entry = previous;
        return;
    }

    const auto now = std::chrono::floor<std::chrono::seconds>(StorageNow());
    m_entry.deleted = false;
    m_entry.date = now;
    m_entry.text.clear();
    m_entry.updated = now;

    // An id already in the notepad would make SetEntry replace that note.
    const std::string id = NoteIdGenerator().MakeUniqueId(m_db);
    if (id.empty())
    {
        ShowDbError(StoreTask::AddNote);
        m_entry = previous;
        return;
    }
    m_entry.id = id;
    if (!m_db.SetEntry(m_entry))
    {
        ShowDbError(StoreTask::AddNote);
        m_entry = previous;
        return;
    }
    ListEntry(wxString::FromUTF8(id));
    // The new note is for typing into.
    if (m_panel && m_panel->GetEditor())
        m_panel->GetEditor()->SetFocus();
}

void QuorvelFrame::OnDeleteNote(wxCommandEvent&)
{
    if (!m_db.CheckOpen() || !CheckEntryLoaded())
        return;
    const wxString title = NoteTextForDisplay(m_entry.subject);
    // No is the answer Enter gives: a deletion is never a slip of the key.
    const wxString question =
        title.empty() ? _("Delete this note?") : wxString::Format(_("Delete the note \"%s\"?"), title);
    if (wxMessageBox(question, _("Delete note"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    // The note beside it in the list takes its place: the next, else the previous.
    const wxString neighbour = NeighbourInList(wxString::FromUTF8(m_entry.id));
    if (!m_db.DeleteEntry(m_entry))
    {
        ShowDbError(StoreTask::DeleteNote);
        return;
    }
    // What was typed into it goes with it, by the user's choice.
    if (m_journal)
        m_journal->Forget();
    const std::string deleted = m_entry.id;
    m_entry.id.clear();
    ListEntry(wxString::FromUTF8(deleted), neighbour);
}

wxString QuorvelFrame::NeighbourInList(const wxString& id) const
{
    const QuorvelTreeCtrl* tree = m_panel ? m_panel->GetTree() : nullptr;
    if (!tree)
        return wxString();
    for (int node = 0; node < tree->GetNodeCount(); ++node)
        if (tree->GetNodeId(node) == id)
        {
            const wxString next = tree->GetNodeId(node + 1);
            return next.empty() ? tree->GetNodeId(node - 1) : next;
        }
    return wxString();
}

void QuorvelFrame::OnNoteProperties(wxCommandEvent&)
{
    if (!m_db.CheckOpen() || !CheckEntryLoaded())
        return;
    const Entry before = m_entry;
    QuorvelEntryPropsDialog dialog(this, m_entry, true);
    dialog.ShowModal();
    // A title left as shown keeps its stored bytes; a title of bytes that
    // are not text is kept in a copy before it is replaced.
    Entry copy;
    if (m_entry.subject == NoteTextForDisplay(before.subject).utf8_string())
        m_entry.subject = before.subject;
    else if (m_entry.subject != before.subject && !DecodesExactly(before.subject)
             && !KeepOriginalBytes(before, copy))
    {
        ReportBytesNotKept();
        m_entry = before;
        return;
    }
    // Forced: a new title or flag alone must reach the notepad. When it
    // cannot, relisting would reload the stored note over the typed text.
    if (!SaveEntry(true))
        return;
    if (!copy.id.empty())
        ListEntry(wxString::FromUTF8(copy.id), wxString::FromUTF8(m_entry.id));
    ListEntry(wxString::FromUTF8(m_entry.id));
}

void QuorvelFrame::OnSearch(wxCommandEvent&)
{
    if (!m_db.CheckOpen())
        return;
    QuorvelSearchDialog dialog(this);
    // A found note replaces the editor: the typed text must be stored first.
    if (!SaveEntry(false))
        return;
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString text = dialog.GetValue();

    std::vector<std::string> subjects;
    std::vector<std::string> ids;
    int total = 0;
    const int found = m_db.SearchEntries(text.utf8_string(), subjects, ids, kMaxSearchResults, &total);

    wxString chosen;
    if (found < 0)
    {
        ShowDbError(StoreTask::SearchNotes);
        return;
    }
    if (found == 0)
    {
        // Said where the user looks, without a box to dismiss.
        SetStatusText(wxString::Format(_("No note contains \"%s\"."), text), 0);
        return;
    }
    if (found == 1)
    {
        chosen = wxString::FromUTF8(ids[0]);
    }
    else
    {
        SearchResultsChooser chooser(this, ids, subjects, found, total);
        if (chooser.Run() != wxID_OK)
            return;
        chosen = chooser.GetSelectedId();
        if (chosen.empty())
            return;
    }
    // Nothing in the list changed: only the chosen note becomes current.
    ListEntry(chosen);
    if (m_panel && m_panel->GetEditor())
        SelectFirstMatch(m_panel->GetEditor(), text);
}

void QuorvelFrame::OnImport(wxCommandEvent&)
{
    if (!m_db.CheckOpen() || !CheckEntryLoaded())
        return;
    if (HoldsForeignBytes(m_entry))
    {
        wxMessageBox(_("This note is read-only: choose \"Edit as text\" above it first."), _("Import note"),
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    wxFileDialog dialog(this, _("Import note"), FileDialogFolder(), wxEmptyString, "*.txt", wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = dialog.GetPath();
    RememberFileDialogFolder(path);
    wxString text;
    switch (NoteTextFile::Read(path, text))
    {
    case NoteTextFile::Result::Ok:
        // The user's change like typing: one undo step, stored by autosave.
        if (m_panel && m_panel->GetEditor())
            m_panel->GetEditor()->ReplaceWholeText(text);
        break;
    case NoteTextFile::Result::CannotOpen: ShowFileError(_("Cannot read the file %s."), path); break;
    case NoteTextFile::Result::NotText:
        ShowFileError(_("The file %s is neither UTF-8 nor Windows-1250 text."), path);
        break;
    }
}

void QuorvelFrame::OnExport(wxCommandEvent&)
{
    if (!m_db.CheckOpen() || !CheckEntryLoaded())
        return;
    ExportTextToChosenFile();
}

bool QuorvelFrame::ExportTextToChosenFile()
{
    // The note's title is the proposed name; characters no file name may hold are replaced.
    wxString name = NoteTextForDisplay(m_entry.subject);
    name.Replace("/", "-");
    wxFileDialog dialog(this, _("Export note"), FileDialogFolder(), name.empty() ? name : name + ".txt",
                        "*.txt", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxString path = dialog.GetPath();
    if (wxFileName(path).GetExt().empty())
    {
        path += ".txt";
        // The dialog asked about the name as typed, not about this one.
        if (wxFileExists(path)
            && wxMessageBox(
                   wxString::Format(_("The file %s already exists.\nDo you want to replace it?"), path),
                   _("Export note"), wxYES_NO | wxICON_QUESTION, this)
                   != wxYES)
            return false;
    }
    RememberFileDialogFolder(path);
    // The text on screen, stored or not.
    if (!NoteTextFile::Write(path, m_panel ? m_panel->GetText() : wxString()))
    {
        ShowFileError(_("Cannot write the file %s."), path);
        return false;
    }
    return true;
}
