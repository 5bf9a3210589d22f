#pragma once

#include "store/RecoveryJournal.h"

#include <wx/timer.h>

#include <chrono>
#include <string>

class QuorvelFrame;
class wxCommandEvent;
class wxTextCtrl;

/// Keeps the text typed into the current note in a recovery file a short
/// while after typing stops (one small write per pause), until the notepad
/// holds it: between autosaves, and for as long as the notepad refuses it.
/// The files of this run are its own; those of earlier runs are only ever
/// removed by the user's answer to their offer.
class FrameJournal
{
public:
    /// Binds to the frame's editor; the frame's pane must exist.
    FrameJournal(QuorvelFrame& frame, std::string folder);
    ~FrameJournal();
    FrameJournal(const FrameJournal&) = delete;
    FrameJournal& operator=(const FrameJournal&) = delete;

    /// The quiet time after the last change and the longest wait after the
    /// first one. Taken by journals created afterwards; for tests.
    static void SetDelays(std::chrono::milliseconds quiet, std::chrono::milliseconds longest);
    static constexpr std::chrono::milliseconds kQuietDelay{1000};
    static constexpr std::chrono::milliseconds kLongestDelay{5000};

    /// Writes the editor's text now when the notepad does not hold it (and
    /// removes this run's file when it does). True when nothing typed is
    /// left outside both.
    bool Update();
    /// The text of the note last written is in the notepad now, or the user
    /// chose to drop it: its file goes.
    void Forget();
    /// True when this run's recovery file holds the text on screen.
    bool HoldsUnsavedText() const;
    /// Whether a file found belongs to this run (its text is in this window).
    bool IsOwn(const RecoveredText& found) const;

    const RecoveryJournal& Files() const { return m_files; }

private:
    void OnText(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    QuorvelFrame& m_frame;
    wxTextCtrl* m_editor = nullptr;
    RecoveryJournal m_files;
    wxTimer m_timer;
    std::chrono::milliseconds m_quiet;
    std::chrono::milliseconds m_longest;
    std::chrono::steady_clock::time_point m_firstChange;
    /// What this run's file holds now ("" notepad: no file).
    std::string m_notepad;
    std::string m_noteId;
    std::string m_text;
};
