#pragma once

#include "sync/SyncUserInterface.h"

#include <memory>

class wxBusyInfo;
class wxWindowDisabler;

/// What a synchronisation run shows, as real message boxes, a busy window
/// and the system's browser.
class FrameSyncUserInterface : public SyncUserInterface
{
public:
    FrameSyncUserInterface();
    ~FrameSyncUserInterface() override;

    bool AskYesNo(const wxString& text, const wxString& caption) override;
    void ShowMessage(const wxString& text, const wxString& caption) override;
    void BeginBusy(const wxString& text) override;
    void EndBusy() override;
    void OpenAddress(const wxString& address) override;

private:
    std::unique_ptr<wxWindowDisabler> m_disabler;
    std::unique_ptr<wxBusyInfo> m_busy;
};
