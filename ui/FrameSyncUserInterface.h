#pragma once

#include "sync/SyncUserInterface.h"

#include <chrono>
#include <functional>
#include <memory>

class wxFrame;
class wxProgressDialog;
class wxWindowDisabler;

/// What a synchronisation run shows: real message boxes, the system's
/// browser, and while the network works a progress window with Cancel
/// (at once for runs the user asked for, after a moment for silent ones)
/// or the status line, the window repainting all the time.
class FrameSyncUserInterface : public SyncUserInterface
{
public:
    /// Silent runs wait this long before they show the progress window.
    static constexpr std::chrono::milliseconds kSilentProgressDelay{1000};

    /// notepad: the file of the open notepad, for what the run reports.
    FrameSyncUserInterface(wxFrame* frame, std::function<wxString()> notepad);
    ~FrameSyncUserInterface() override;

    /// Set before each run.
    void SetInteractive(bool interactive) { m_interactive = interactive; }
    /// Stops the run under way at its next step, as its Cancel button does.
    void RequestCancel() { m_cancelled = true; }

    bool AskYesNo(const wxString& text, const wxString& caption) override;
    void ShowMessage(const wxString& text, const wxString& caption) override;
    void ShowNotesUnreadable(const wxString& detail) override;
    void BeginBusy(const wxString& text) override;
    void EndBusy() override;
    void OpenAddress(const wxString& address) override;
    bool Progress(const wxString& text, int done, int total) override;
    void ShowStatus(const wxString& text) override;

    /// The window name of the progress window, for tests.
    static const char* const kProgressName;

private:
    void CloseProgress();

    wxFrame* m_frame;
    std::function<wxString()> m_notepad;
    bool m_interactive = false;
    wxString m_progressStatus;
    std::chrono::steady_clock::time_point m_busySince;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    wxProgressDialog* m_progress = nullptr;
    bool m_cancelled = false;
};
