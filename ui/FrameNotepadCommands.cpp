// The notepad as a whole and the current note: open, close, list, show
// and save. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "app/ProductInfo.h"
#include "app/QuorvelConfig.h"
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "store/StorageDate.h"
#include "sync/Synchronizer.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelPanel.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include <chrono>

namespace {
const char* const kFirst = "first";
}

void QuorvelFrame::CreatePane()
{
    m_panel = new QuorvelPanel(&m_db, this, ID_PANE, GetClientAreaOrigin(), GetClientSize());
    m_auiManager.AddPane(m_panel, wxAuiPaneInfo()
                                      .Name("notebook_content")
                                      .CenterPane()
                                      .Resizable(true)
                                      .CaptionVisible(false)
                                      .PaneBorder(false)
                                      .CloseButton(false)
                                      .MaximizeButton(false)
                                      .MinimizeButton(false)
                                      .PinButton(false)
                                      .Floatable(false)
                                      .Movable(false));
    m_auiManager.Update();
}

void QuorvelFrame::BindNotepadCommands()
{
    Bind(wxEVT_MENU, &QuorvelFrame::OnOpenNotepad, this, wxID_OPEN);
    Bind(wxEVT_MENU, &QuorvelFrame::OnCloseNotepad, this, wxID_CLOSE);
    Bind(wxEVT_TREE_SEL_CHANGED, &QuorvelFrame::OnTreeSelChanged, this, ID_TREE);
    for (int id : {int(wxID_UNDO), int(wxID_REDO), int(wxID_CUT), int(wxID_COPY), int(wxID_PASTE),
                   int(ID_SELECT_ALL), int(ID_REPLACE), int(ID_INSERT_DATE), int(ID_INSERT_TIME),
                   int(ID_INSERT_DATE_TIME), int(ID_INSERT_LINE)})
        Bind(wxEVT_MENU, &QuorvelFrame::ForwardToEditor, this, id);
}

void QuorvelFrame::SynchronizeQuietly()
{
    // Start-up never waits for the network: the run comes once the window
    // is up.
    if (!m_constructed)
    {
        if (!m_syncPending)
        {
            m_syncPending = true;
            CallAfter([this] {
                m_syncPending = false;
                SynchronizeQuietly();
            });
        }
        return;
    }
    RunSynchronization(false);
}

wxString QuorvelFrame::NoteStatusText() const
{
    const wxString kind = m_entry.category == "1" ? _("private") : _("public");
    return kind + _(", created ") + wxString::FromUTF8(m_entry.GetDateText());
}

void QuorvelFrame::ShowDbError(const wxString& caption)
{
    wxMessageBox(wxString::FromUTF8(m_db.GetErrorMessage()), caption, wxOK | wxICON_ERROR);
}

void QuorvelFrame::SaveEntry(bool force)
{
    if (m_entry.id.empty() || !m_db.IsOpen())
        return;

    // A note is never stored without a title and a private flag.
    if (m_entry.subject.empty() || m_entry.category.empty())
    {
        QuorvelEntryPropsDialog dialog(this, m_entry, true);
        dialog.ShowModal();
    }

    const wxString text = m_panel ? m_panel->GetText() : wxString::FromUTF8(m_entry.text);
    // Compared as shown: a stored text the editor cannot show is not wiped
    // by merely selecting its note.
    if (!force && text == wxString::FromUTF8(m_entry.text))
        return;

    m_entry.text = text.utf8_string();
    m_entry.updated = std::chrono::system_clock::time_point(std::chrono::floor<std::chrono::seconds>(StorageNow()));
    if (!m_db.SetEntry(m_entry))
        ShowDbError("QuorvelFrame::SaveEntry");
}

void QuorvelFrame::ListEntries(const wxString& selection)
{
    std::vector<Entry> entries;
    int count = 0;
    // m_entry doubles as the listing's filter: live notes only.
    m_entry.deleted = false;
    if (m_db.IsOpen())
    {
        count = m_db.GetEntries(m_entry, NotepadDb::CRITERIA_DELETED, entries, NotepadDb::NO_LIMIT);
        if (count == -1)
            ShowDbError(_("GetEntries failed!"));
        if (!m_db.GetEntry(m_entry))
            ShowDbError(_("GetEntry failed!"));
    }

    if (selection.empty())
    {
        m_panel->ShowNote(m_entry, entries, count);
        m_panel->SetText(wxString());
        SetStatusText(wxString::Format(_("Number of notes: %d"), count), 1);
        return;
    }

    if (selection != kFirst)
    {
        m_entry.id = selection.utf8_string();
        m_db.GetEntry(m_entry);
        m_panel->ShowNote(m_entry, entries, count);
        SetStatusText(NoteStatusText(), 1);
        return;
    }

    const std::string wanted = theConfig->GetString(STRING_LAST_ID).utf8_string();
    std::string choice;
    if (!wanted.empty())
    {
        for (int i = 0; i < count; ++i)
        {
            if (entries[i].id == wanted)
            {
                choice = wanted;
                break;
            }
        }
    }
    if (choice.empty() && count > 0)
        choice = entries[0].id;
    m_entry.id = choice;
    m_db.GetEntry(m_entry);
    SetStatusText(NoteStatusText(), 1);
    m_panel->ShowNote(m_entry, entries, count);
}

void QuorvelFrame::ShowEntry(const wxString& id)
{
    SaveEntry(false);
    if (!id.empty())
        m_entry.id = id.utf8_string();
    if (m_db.IsOpen() && !m_db.GetEntry(m_entry))
        ShowDbError(_("GetEntry failed!"));
    m_panel->ShowNote(m_entry, {}, -1);
    SetStatusText(NoteStatusText(), 1);
}

void QuorvelFrame::OnTreeSelChanged(wxTreeEvent& event)
{
    if (m_db.IsOpen())
    {
        const wxString id = m_panel->GetSelectedId();
        if (!id.empty())
            ShowEntry(id);
    }
    event.Skip();
}

void QuorvelFrame::ForwardToEditor(wxCommandEvent& event)
{
    if (!m_db.CheckOpen())
        return;
    if (m_panel)
        m_panel->PassToEditor(event);
}

void QuorvelFrame::OnOpenNotepad(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Open"), wxEmptyString, wxEmptyString, "*.dry", wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // Before the dialog, so a cancel still keeps what was typed.
    SaveEntry(false);
    SynchronizeQuietly();
    if (dialog.ShowModal() != wxID_OK)
        return;

    const wxString path = dialog.GetPath();
    if (m_db.IsOpen())
        m_db.Close();
    if (m_db.Open(path.utf8_string()))
    {
        theConfig->SetString(STRING_RECENT_DB, path);
        SetTitle(wxString::Format("%s - %s", product::kName, path));
    }
    else
    {
        ShowDbError(_("Open failed!"));
    }
    ListEntries(kFirst);
    ShowNotepadMenuBar();
}

void QuorvelFrame::OnCloseNotepad(wxCommandEvent&)
{
    if (!m_db.IsOpen())
        return;
    SaveEntry(false);
    SynchronizeQuietly();
    m_panel->SetText(wxString());
    SetTitle(wxString::Format("%s", product::kName));
    if (!m_db.Close())
        ShowDbError(_("Close"));
    ShowEmptyMenuBar();
    ListEntries(wxString());
}
