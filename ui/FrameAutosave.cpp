#include "ui/FrameAutosave.h"

#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/fdrepdlg.h>

#include <algorithm>

namespace {
std::chrono::milliseconds g_quiet = FrameAutosave::kQuietDelay;
std::chrono::milliseconds g_longest = FrameAutosave::kLongestDelay;
} // namespace

void FrameAutosave::SetDelays(std::chrono::milliseconds quiet, std::chrono::milliseconds longest)
{
    g_quiet = quiet;
    g_longest = longest;
}

FrameAutosave::FrameAutosave(QuorvelFrame& frame)
    : m_frame(frame), m_editor(frame.GetPanel()->GetEditor()), m_quiet(g_quiet), m_longest(g_longest)
{
    m_timer.Bind(wxEVT_TIMER, &FrameAutosave::OnTimer, this);
    m_editor->Bind(wxEVT_TEXT, &FrameAutosave::OnText, this);
    m_editor->Bind(wxEVT_FIND_REPLACE_ALL, &FrameAutosave::OnReplaceAll, this);
}

FrameAutosave::~FrameAutosave()
{
    m_timer.Stop();
    m_editor->Unbind(wxEVT_TEXT, &FrameAutosave::OnText, this);
    m_editor->Unbind(wxEVT_FIND_REPLACE_ALL, &FrameAutosave::OnReplaceAll, this);
}

void FrameAutosave::OnText(wxCommandEvent& event)
{
    event.Skip();
    // The toolkit marks the field modified for typing, pasting and inserts,
    // and clears the mark when the program sets the whole text: a note being
    // shown (whose switch saves anyway) or an editor being emptied.
    if (m_editor->IsModified())
        Arm();
    else
        Cancel();
}

void FrameAutosave::OnReplaceAll(wxFindDialogEvent& event)
{
    event.Skip();
    // Replace all sets the whole text like the program does; it is still the
    // user's edit. Looked at once the editor has done it.
    const std::string id = m_frame.GetCurrentEntry().id;
    // Queued on the timer, so it dies with this object.
    m_timer.CallAfter([this, id] {
        const Entry& entry = m_frame.GetCurrentEntry();
        if (entry.id == id && m_editor->GetValue() != wxString::FromUTF8(entry.text))
            Arm();
    });
}

void FrameAutosave::Arm()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_timer.IsRunning())
    {
        m_firstChange = now;
        m_noteId = m_frame.GetCurrentEntry().id;
    }
    const auto deadline = std::min(now + m_quiet, m_firstChange + m_longest);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    m_timer.StartOnce(std::max<int>(1, static_cast<int>(wait.count())));
}

void FrameAutosave::Cancel()
{
    m_timer.Stop();
}

void FrameAutosave::OnTimer(wxTimerEvent&)
{
    if (m_frame.IsBeingDeleted())
        return;
    // A modal dialog, or a run that a command waits for, has the frame
    // disabled: the notepad is not written under them; try again after
    // another quiet time. A run the user works on during lets it be saved.
    if (!m_frame.IsEnabled())
    {
        m_timer.StartOnce(static_cast<int>(m_quiet.count()));
        return;
    }
    const Entry& entry = m_frame.GetCurrentEntry();
    if (entry.id.empty() || entry.id != m_noteId || !m_frame.GetDb().IsOpen())
        return;
    // A notepad that cannot be written now (locked, read-only for a while)
    // gets the text once it can: try again after the longer wait.
    if (!m_frame.SaveEntry(false))
        m_timer.StartOnce(static_cast<int>(m_longest.count()));
}
