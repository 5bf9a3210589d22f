#include "ui/FrameSyncUserInterface.h"

#include "dialogs/OpenUrl.h"
#include "dialogs/SyncProgressDialog.h"
#include "ui/StoreFailureMessage.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

FrameSyncUserInterface::FrameSyncUserInterface(wxFrame* frame, std::function<wxString()> notepad,
                                               Editing editing)
    : m_frame(frame), m_notepad(std::move(notepad)), m_editing(std::move(editing))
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
    // A run that a command waits for keeps every window waiting with it;
    // otherwise only the commands that would clash with the run are held.
    if (!m_windowUsable)
        m_disabler = std::make_unique<wxWindowDisabler>();
    m_busy = true;
    m_busySince = std::chrono::steady_clock::now();
    m_cancelled = false;
    m_progressStatus = text;
    if (m_editing.runUnderWay)
        m_editing.runUnderWay(true);
    if (m_frame)
        m_frame->SetStatusText(text, 0);
}

void FrameSyncUserInterface::EndBusy()
{
    CloseProgress();
    m_disabler.reset();
    m_busy = false;
    if (m_editing.runUnderWay)
        m_editing.runUnderWay(false);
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
        m_progress = new SyncProgressDialog(m_frame);
        m_progress->ShowProgress(text, done, total);
        m_progress->ShowBesideParent();
    }
    if (m_progress)
        m_progress->ShowProgress(text, done, total);
    // The status line says it too: the window may be out of the way.
    if (m_frame && text != m_progressStatus)
    {
        m_progressStatus = text;
        m_frame->SetStatusText(text, 0);
    }
    // Repaints, timers, the Cancel button and, in a usable window, the
    // user's own work. Not inside another yield: the run then just goes on.
    wxTheApp->Yield(true);
    if (m_progress && m_progress->WasCancelled())
        m_cancelled = true;
    return !m_cancelled;
}

void FrameSyncUserInterface::ShowStatus(const wxString& text)
{
    if (m_frame)
        m_frame->SetStatusText(text, 0);
}

std::string FrameSyncUserInterface::EditedNote()
{
    return m_editing.editedNote ? m_editing.editedNote() : std::string();
}

bool FrameSyncUserInterface::StoreEdits()
{
    return m_editing.storeEdits ? m_editing.storeEdits() : true;
}

void FrameSyncUserInterface::NoteWritten(const std::string& id)
{
    if (m_editing.noteWritten)
        m_editing.noteWritten(id);
}
