#include "ui/FrameSyncUserInterface.h"

#include "dialogs/OpenUrl.h"
#include "ui/StoreFailureMessage.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>

const char* const FrameSyncUserInterface::kProgressName = "sync_progress";

namespace {
// Steps of the progress bar; the last one is never reached, so the window
// never turns into a "Done" box waiting to be closed.
constexpr int kRange = 1000;
} // namespace

FrameSyncUserInterface::FrameSyncUserInterface(wxFrame* frame, std::function<wxString()> notepad)
    : m_frame(frame), m_notepad(std::move(notepad))
{}

FrameSyncUserInterface::~FrameSyncUserInterface()
{
    CloseProgress();
}

bool FrameSyncUserInterface::AskYesNo(const wxString& text, const wxString& caption)
{
    return wxMessageBox(text, caption, wxYES_NO | wxCENTRE, m_progress) == wxYES;
}

void FrameSyncUserInterface::ShowMessage(const wxString& text, const wxString& caption)
{
    wxMessageBox(text, caption, wxOK | wxCENTRE, m_progress);
}

void FrameSyncUserInterface::ShowNotesUnreadable(const wxString& detail)
{
    ShowStoreFailure(m_progress ? static_cast<wxWindow*>(m_progress) : m_frame, StoreTask::SynchronizeNotes,
                     m_notepad ? m_notepad() : wxString(), detail);
}

void FrameSyncUserInterface::BeginBusy(const wxString& text)
{
    // The notepad is not to be changed under the run: no typing, no
    // commands; painting goes on.
    m_disabler = std::make_unique<wxWindowDisabler>();
    m_busySince = std::chrono::steady_clock::now();
    m_cancelled = false;
    m_progressStatus = text;
    if (m_frame)
        m_frame->SetStatusText(text, 0);
}

void FrameSyncUserInterface::EndBusy()
{
    CloseProgress();
    m_disabler.reset();
    // The run's progress goes; what the run said about its end stays.
    if (m_frame && m_frame->GetStatusBar() && m_frame->GetStatusBar()->GetStatusText(0) == m_progressStatus)
        m_frame->SetStatusText(wxString(), 0);
}

void FrameSyncUserInterface::CloseProgress()
{
    if (!m_progress)
        return;
    m_progress->Destroy();
    m_progress = nullptr;
}

void FrameSyncUserInterface::OpenAddress(const wxString& address)
{
    OpenUrl(address);
}

bool FrameSyncUserInterface::Progress(const wxString& text, int done, int total)
{
    const bool showWindow =
        m_interactive || std::chrono::steady_clock::now() - m_busySince >= kSilentProgressDelay;
    if (!m_progress && showWindow && !m_cancelled)
    {
        m_progress = new wxProgressDialog(_("Synchronization"), text, kRange, m_frame,
                                          wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_SMOOTH);
        m_progress->SetName(kProgressName);
        m_progress->SetMinSize(m_progress->FromDIP(wxSize(380, -1)));
        m_progress->Fit();
    }
    if (m_progress)
    {
        const bool goOn = total > 0 ? m_progress->Update(std::min(kRange - 1, done * kRange / total), text)
                                    : m_progress->Pulse(text);
        if (!goOn)
            m_cancelled = true;
    }
    else if (m_frame)
    {
        m_progressStatus = text;
        m_frame->SetStatusText(text, 0);
    }
    // Repaints, timers and the Cancel button; the windows are disabled.
    wxTheApp->Yield(false);
    if (m_progress && m_progress->WasCancelled())
        m_cancelled = true;
    return !m_cancelled;
}

void FrameSyncUserInterface::ShowStatus(const wxString& text)
{
    if (m_frame)
        m_frame->SetStatusText(text, 0);
}
