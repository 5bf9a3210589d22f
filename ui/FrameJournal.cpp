/*
 * Mirrors unsaved typing into a recovery file. An edit in the editor arms a one-shot timer; when
 * it fires, Update compares the text on screen with the frame's current entry and writes the file,
 * leaves it or removes it. The notepad path, note id and text of the last successful write are
 * remembered together, and both the skipping of repeated writes and the removal of the file rely
 * on them.
 */
#include "ui/FrameJournal.h"

#include "store/RecoveryOffer.h"
#include "store/StorageDate.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/NoteTextCodec.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <algorithm>

namespace {
std::chrono::milliseconds g_quiet = FrameJournal::kQuietDelay;
std::chrono::milliseconds g_longest = FrameJournal::kLongestDelay;
} // namespace

void FrameJournal::SetDelays(std::chrono::milliseconds quiet, std::chrono::milliseconds longest)
{
    g_quiet = quiet;
    g_longest = longest;
}

FrameJournal::FrameJournal(QuorvelFrame& frame, std::string folder)
    : m_frame(frame), m_editor(frame.GetPanel()->GetEditor()), m_files(std::move(folder)), m_quiet(g_quiet),
      m_longest(g_longest)
{
    m_timer.Bind(wxEVT_TIMER, &FrameJournal::OnTimer, this);
    m_editor->Bind(wxEVT_TEXT, &FrameJournal::OnText, this);
}

FrameJournal::~FrameJournal()
{
    m_timer.Stop();
    // The handler points at this object, so the editor must still exist here and must not call it
    // afterwards.
    m_editor->Unbind(wxEVT_TEXT, &FrameJournal::OnText, this);
}

void FrameJournal::OnText(wxCommandEvent& event)
{
    event.Skip();
    // Only the user's own changes: the program setting a note's text marks
    // the editor unmodified.
    if (!m_editor->IsModified())
        return;
    const auto now = std::chrono::steady_clock::now();
    // An idle timer means a new burst of typing, so the longest wait counts from this change.
    if (!m_timer.IsRunning())
        m_firstChange = now;
    // With delays of 1000 and 5000 ms, a change 4500 ms into a burst waits 500 ms, not 1000.
    const auto deadline = std::min(now + m_quiet, m_firstChange + m_longest);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // A deadline already passed gives zero or less, which is raised to 1 ms. Starting again
    // replaces the pending shot.
    m_timer.StartOnce(std::max<int>(1, static_cast<int>(wait.count())));
}

void FrameJournal::OnTimer(wxTimerEvent&)
{
    if (!m_frame.IsBeingDeleted())
        Update();
}

bool FrameJournal::Update()
{
    const Entry& entry = m_frame.GetCurrentEntry();
    // Bytes that are not text are never typed over; they stay as stored.
    if (!m_frame.GetDb().IsOpen() || entry.id.empty() || entry.deleted || HoldsForeignBytes(entry))
        return true;
    const wxString shown = m_frame.GetPanel()->GetText();
    const std::string notepad = m_frame.GetNotepadPath().utf8_string();
    if (shown == NoteTextForDisplay(entry.text))
    {
        if (m_notepad == notepad && m_noteId == entry.id)
            Forget();
        return true;
    }
    std::string text = shown.utf8_string();
    if (m_notepad == notepad && m_noteId == entry.id && m_text == text)
        return true;
    RecoveredText record;
    record.notepad = notepad;
    record.noteId = entry.id;
    record.title = entry.subject;
    record.category = entry.category;
    SetRecoveryBase(record, entry);
    record.saved = StorageNowText();
    record.text = text;
    // After a failed write the remembered fields stay unchanged, so the next Update tries again.
    if (!m_files.Write(record))
        return false;
    // A file this run wrote for another note stays: a note is left only once
    // its text is stored, which removes its file, so one still there holds
    // what nothing else does.
    m_notepad = notepad;
    m_noteId = entry.id;
    m_text = std::move(text);
    return true;
}

void FrameJournal::Forget()
{
    m_timer.Stop();
    if (m_notepad.empty())
        return;
    // The path and id name the file to remove, so they are cleared only afterwards.
    m_files.Remove(m_notepad, m_noteId);
    m_notepad.clear();
    m_noteId.clear();
    m_text.clear();
}

bool FrameJournal::HoldsUnsavedText() const
{
    const Entry& entry = m_frame.GetCurrentEntry();
    // Compared with the remembered text, without reading the file: typing since the last write
    // gives false.
    return !m_notepad.empty() && m_notepad == m_frame.GetNotepadPath().utf8_string() && m_noteId == entry.id
           && m_text == m_frame.GetPanel()->GetText().utf8_string();
}

bool FrameJournal::IsOwn(const RecoveredText& found) const
{
    return m_files.IsOwn(found);
}
