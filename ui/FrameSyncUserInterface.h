#pragma once

#include "sync/SyncUserInterface.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class SyncProgressDialog;
class wxFrame;
class wxWindowDisabler;

/// What a synchronisation run shows: real message boxes, the system's
/// browser, and while the network works its progress in the status line
/// and in a window with Cancel beside the main window (at once for runs the
/// user asked for, after a moment for silent ones). The window repaints all
/// the time; unless a run is said to hold it, it stays usable too.
class FrameSyncUserInterface : public SyncUserInterface
{
public:
    /// Silent runs wait this long before they show the progress window.
    static constexpr std::chrono::milliseconds kSilentProgressDelay{1000};

    /// What the main window does for a run while the user works on.
    struct Editing
    {
        /// The note in the editor ("" none).
        std::function<std::string()> editedNote;
        /// Stores the editor's unstored text; false when it cannot.
        std::function<bool()> storeEdits;
        /// The run wrote that note here.
        std::function<void(const std::string&)> noteWritten;
        /// A run starts waiting (true) or has ended (false).
        std::function<void(bool)> runUnderWay;
    };

    /// notepad: the file of the open notepad, for what the run reports.
    FrameSyncUserInterface(wxFrame* frame, std::function<wxString()> notepad, Editing editing = {});
    ~FrameSyncUserInterface() override;

    /// Set before each run.
    void SetInteractive(bool interactive) { m_interactive = interactive; }
    /// Set before each run: false disables every window until it ends, for
    /// runs that a command waits for before it replaces the notepad.
    void SetWindowUsable(bool usable) { m_windowUsable = usable; }
    /// Stops the run under way at its next step, as its Cancel button does.
    void RequestCancel() { m_cancelled = true; }
    /// From BeginBusy to EndBusy.
    bool IsBusy() const { return m_busy; }

    bool AskYesNo(const wxString& text, const wxString& caption) override;
    void ShowMessage(const wxString& text, const wxString& caption) override;
    void ShowNotesUnreadable(const wxString& detail) override;
    void BeginBusy(const wxString& text) override;
    void EndBusy() override;
    void OpenAddress(const wxString& address) override;
    bool Progress(const wxString& text, int done, int total) override;
    void ShowStatus(const wxString& text) override;
    std::string EditedNote() override;
    bool StoreEdits() override;
    void NoteWritten(const std::string& id) override;

private:
    void CloseProgress();

    wxFrame* m_frame;
    std::function<wxString()> m_notepad;
    Editing m_editing;
    bool m_interactive = false;
    bool m_windowUsable = true;
    bool m_busy = false;
    wxString m_progressStatus;
    std::chrono::steady_clock::time_point m_busySince;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    SyncProgressDialog* m_progress = nullptr;
    bool m_cancelled = false;
};
