// What the window does while a synchronisation run waits for the network:
// the commands that would clash with the run are held, the text being typed
// is stored before the run writes its note, and a note the run wrote is
// shown as stored. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "ui/CommandIds.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/NoteTextCodec.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelToolBar.h"
#include "ui/TextEditHistory.h"

#include <wx/menu.h>

#include <functional>

namespace {

// Exit stays: it cancels the run and closes once the run has stopped.
const int kClashingCommands[] = {
    wxID_SAVE,      wxID_NEW,  ID_NEW_NOTEPAD,     wxID_OPEN,           wxID_CLOSE,
    ID_DELETE_NOTE, ID_IMPORT, ID_NOTE_PROPERTIES, ID_ACCOUNT_SETTINGS, ID_LANGUAGE,
};

void ForEachItem(wxMenu* menu, const std::function<void(wxMenuItem*)>& visit)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        visit(item);
        if (item->IsSubMenu())
            ForEachItem(item->GetSubMenu(), visit);
    }
}

} // namespace

bool QuorvelFrame::ClashesWithRun(int id)
{
    if (id >= ID_RECENT_NOTEPAD_FIRST && id <= ID_RECENT_NOTEPAD_LAST)
        return true;
    for (int clashing : kClashingCommands)
        if (id == clashing)
            return true;
    return false;
}

void QuorvelFrame::BindRunHolds()
{
    // Menus built while a run waits (the notes' pop-up menu) grey the same
    // commands; otherwise the items keep what the frame set.
    const auto update = [this](wxUpdateUIEvent& event) {
        if (m_holdingForRun)
            event.Enable(false);
        else
            event.Skip();
    };
    for (int id : kClashingCommands)
        Bind(wxEVT_UPDATE_UI, update, id);
    Bind(wxEVT_UPDATE_UI, update, ID_RECENT_NOTEPAD_FIRST, ID_RECENT_NOTEPAD_LAST);
}

bool QuorvelFrame::TryBefore(wxEvent& event)
{
    if (m_holdingForRun && event.GetEventType() == wxEVT_MENU && ClashesWithRun(event.GetId()))
        return true;
    return wxFrame::TryBefore(event);
}

void QuorvelFrame::HoldCommandsForRun(bool hold)
{
    if (hold == m_holdingForRun)
        return;
    m_holdingForRun = hold;
    wxMenuBar* bar = GetMenuBar();
    if (hold)
    {
        m_heldMenuStates.clear();
        m_heldToolStates.clear();
        for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
            ForEachItem(bar->GetMenu(i), [this](wxMenuItem* item) {
                if (!ClashesWithRun(item->GetId()))
                    return;
                m_heldMenuStates.emplace(item->GetId(), item->IsEnabled());
                item->Enable(false);
            });
        for (int id : kClashingCommands)
            if (m_toolBar && m_toolBar->FindById(id))
            {
                m_heldToolStates.emplace(id, m_toolBar->GetToolEnabled(id));
                m_toolBar->EnableTool(id, false);
            }
        return;
    }
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        ForEachItem(bar->GetMenu(i), [this](wxMenuItem* item) {
            const auto held = m_heldMenuStates.find(item->GetId());
            if (held != m_heldMenuStates.end())
                item->Enable(held->second);
        });
    for (const auto& [id, enabled] : m_heldToolStates)
        if (m_toolBar && m_toolBar->FindById(id))
            m_toolBar->EnableTool(id, enabled);
    m_heldMenuStates.clear();
    m_heldToolStates.clear();
}

std::string QuorvelFrame::NoteInEditor() const
{
    return m_entry.deleted ? std::string() : m_entry.id;
}

bool QuorvelFrame::StoreTypedText()
{
    if (m_entry.id.empty() || m_entry.deleted || !m_db.IsOpen() || !m_panel)
        return true;
    // Such a note is stored only once the user has given it a title and a
    // flag in a dialog, never in the middle of a run.
    if (m_entry.subject.empty() || m_entry.category.empty())
        return HoldsForeignBytes(m_entry) || m_panel->GetText() == NoteTextForDisplay(m_entry.text);
    return SaveEntry(false);
}

void QuorvelFrame::FollowNoteWritten(const std::string& id)
{
    if (id.empty() || id != m_entry.id || IsBeingDeleted() || !m_panel)
        return;
    Entry stored;
    stored.id = id;
    // Unread, the note stays as shown: its next store finds the row changed
    // and keeps both texts.
    if (!m_db.GetEntry(stored))
        return;
    if (stored.id.empty() || stored.deleted)
    {
        // Nothing may be typed into a deleted note.
        m_currentGoneInRun = true;
        ClearEntry();
        m_panel->ShowNote(m_entry, {}, -1);
        return;
    }
    // The run stored what was typed before it wrote, so the editor holds
    // nothing newer than the row; the cursor stays where it was in the text
    // around it.
    QuorvelTextCtrl* editor = m_panel->GetEditor();
    const wxString before = editor->GetValue();
    long from = 0;
    long to = 0;
    editor->GetSelection(&from, &to);
    m_entry = stored;
    m_panel->ShowNote(m_entry, {}, -1);
    const TextEdit change = TextEditHistory::Difference(before, editor->GetValue());
    const long start = TextEditHistory::PositionAfter(change, from);
    const long end = TextEditHistory::PositionAfter(change, to);
    editor->SetSelection(start, end);
    editor->ShowPosition(end);
    SetStatusText(NoteStatusText(), 1);
}
