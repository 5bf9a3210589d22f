#include "ui/FrameSyncUserInterface.h"

#include "ui/OpenUrl.h"

#include <wx/busyinfo.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

FrameSyncUserInterface::FrameSyncUserInterface() = default;

FrameSyncUserInterface::~FrameSyncUserInterface() = default;

bool FrameSyncUserInterface::AskYesNo(const wxString& text, const wxString& caption)
{
    return wxMessageBox(text, caption, wxYES_NO | wxCENTRE) == wxYES;
}

void FrameSyncUserInterface::ShowMessage(const wxString& text, const wxString& caption)
{
    wxMessageBox(text, caption, wxOK | wxCENTRE);
}

void FrameSyncUserInterface::BeginBusy(const wxString& text)
{
    // Windows first, so the busy window itself stays enabled.
    m_disabler = std::make_unique<wxWindowDisabler>();
    m_busy = std::make_unique<wxBusyInfo>(text);
}

void FrameSyncUserInterface::EndBusy()
{
    m_busy.reset();
    m_disabler.reset();
}

void FrameSyncUserInterface::OpenAddress(const wxString& address)
{
    OpenUrl(address);
}
