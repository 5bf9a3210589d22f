#pragma once

#include <wx/timer.h>

#include <chrono>
#include <string>

class QuorvelFrame;
class wxCommandEvent;
class wxFindDialogEvent;
class wxTextCtrl;

/// Stores the current note a short while after the user stops typing, and
/// at the latest a longer while after the first unsaved change, through the
/// frame's own SaveEntry(false). Text the program puts into the editor
/// (showing a note, clearing it) never starts a save and cancels a pending one.
class FrameAutosave
{
public:
    /// Binds to the frame's editor; the frame's pane must exist.
    explicit FrameAutosave(QuorvelFrame& frame);
    ~FrameAutosave();
    FrameAutosave(const FrameAutosave&) = delete;
    FrameAutosave& operator=(const FrameAutosave&) = delete;

    /// Quiet time after the last change, and the longest wait after the
    /// first unsaved one. Taken by savers created afterwards; for tests.
    static void SetDelays(std::chrono::milliseconds quiet, std::chrono::milliseconds longest);
    static constexpr std::chrono::milliseconds kQuietDelay{3000};
    static constexpr std::chrono::milliseconds kLongestDelay{10000};

    bool IsPending() const { return m_timer.IsRunning(); }

private:
    void OnText(wxCommandEvent& event);
    void OnReplaceAll(wxFindDialogEvent& event);
    void OnTimer(wxTimerEvent& event);
    /// Restarts the wait for a change the user made to the current note.
    void Arm();
    void Cancel();

    QuorvelFrame& m_frame;
    wxTextCtrl* m_editor = nullptr;
    wxTimer m_timer;
    std::chrono::milliseconds m_quiet;
    std::chrono::milliseconds m_longest;
    std::chrono::steady_clock::time_point m_firstChange;
    /// The note the pending save is for.
    std::string m_noteId;
};
