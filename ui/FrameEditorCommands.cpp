// The editor's settings (spell checking, font), the recent notepads in the
// Notepad menu, and where file dialogs start. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "app/QuorvelConfig.h"
#include "app/RecentNotepads.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

void QuorvelFrame::BindEditorCommands()
{
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // Passed on as wxID_NEW, so whatever handles the stock command serves this item too;
            // it runs before ProcessWindowEvent returns.
            wxCommandEvent create(wxEVT_MENU, wxID_NEW);
            create.SetEventObject(this);
            ProcessWindowEvent(create);
        },
        ID_NEW_NOTEPAD);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            // Stored first, because ApplyEditorSettings reads the setting back from theConfig.
            theConfig->SetBool(BOOL_SPELL_CHECK, event.IsChecked());
            ApplyEditorSettings();
        },
        ID_SPELL_CHECK);
    Bind(wxEVT_MENU, &QuorvelFrame::OnRecentNotepad, this, ID_RECENT_NOTEPAD_FIRST, ID_RECENT_NOTEPAD_LAST);
}

void QuorvelFrame::ApplyEditorSettings()
{
    QuorvelTextCtrl* editor = m_panel ? m_panel->GetEditor() : nullptr;
    if (!editor || !theConfig)
        return;
    const int size = theConfig->GetInt(INT_EDITOR_FONT_SIZE);
    const wxString face = theConfig->GetString(STRING_EDITOR_FONT_FACE);
    // A size outside 4 to 72 is replaced by the default, not clamped: 100 does not become 72.
    wxFont font(size >= 4 && size <= 72 ? size : QuorvelTextCtrl::kDefaultFontSize, wxFONTFAMILY_SWISS,
                wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                face.empty() ? wxString(QuorvelTextCtrl::kDefaultFontFace) : face);
    editor->SetFont(font);
    editor->EnableSpellChecking(theConfig->GetBool(BOOL_SPELL_CHECK));
}

void QuorvelFrame::AppendRecentNotepads(wxMenu* menu)
{
    const RecentNotepads recent(*theConfig);
    const auto& paths = recent.Paths();
    if (paths.empty())
        return;
    menu->AppendSeparator();
    // The menu has ids for five paths, 6110 to 6114. A sixth would need 6115, outside the range
    // bound to OnRecentNotepad, so the loop stops there.
    for (size_t i = 0; i < paths.size() && ID_RECENT_NOTEPAD_FIRST + int(i) <= ID_RECENT_NOTEPAD_LAST; ++i)
    {
        wxString shown = paths[i];
        // A path is shown as written, never read as a mnemonic.
        shown.Replace("&", "&&");
        // The label is for reading only: "/R&D/a" becomes "&1 /R&&D/a", with the digit as
        // mnemonic. The untouched path goes in as help text, which OnRecentNotepad opens, so the
        // two must stay paired.
        menu->Append(ID_RECENT_NOTEPAD_FIRST + int(i), wxString::Format("&%zu %s", i + 1, shown), paths[i]);
    }
}

void QuorvelFrame::OnRecentNotepad(wxCommandEvent& event)
{
    // The item's help text is the full path it was listed with.
    const wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(event.GetId()) : nullptr;
    if (!item)
        return;
    // Copied out of the item, since the menus may be rebuilt below while the path is still needed.
    const wxString path = item->GetHelp();
    if (!wxFileExists(path))
    {
        // Removed before the rebuild, because AppendRecentNotepads reads the list afresh from
        // theConfig.
        RecentNotepads(*theConfig).Remove(path);
        wxMessageBox(wxString::Format(_("The notepad %s no longer exists."), path), _("Error"),
                     wxOK | wxICON_ERROR, this);
        // Rebuilt without the missing file.
        if (m_db.IsOpen())
            ShowNotepadMenuBar();
        else
            ShowEmptyMenuBar();
        return;
    }
    OpenNotepadChosen(path);
}

wxString QuorvelFrame::FileDialogFolder() const
{
    // The remembered folder may have been deleted or unmounted since, so it is used only while it
    // exists.
    const wxString last = theConfig->GetString(STRING_LAST_FOLDER);
    if (!last.empty() && wxDirExists(last))
        return last;
    return wxStandardPaths::Get().GetDocumentsDir();
}

void QuorvelFrame::RememberFileDialogFolder(const wxString& path)
{
    // Only the folder part is kept: "/home/ann/notes.db" stores "/home/ann", which
    // FileDialogFolder then offers.
    theConfig->SetString(STRING_LAST_FOLDER, wxFileName(path).GetPath());
}
