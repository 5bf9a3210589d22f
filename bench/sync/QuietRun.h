#pragma once

#include "sync/SyncSettings.h"
#include "sync/SyncUserInterface.h"

#include <chrono>

// What every synchronisation benchmark runs with: on-line, nobody asked,
// nothing shown.

class QuietUi : public SyncUserInterface
{
public:
    bool AskYesNo(const wxString&, const wxString&) override { return false; }
    void ShowMessage(const wxString&, const wxString&) override {}
    void ShowNotesUnreadable(const wxString&) override {}
    void BeginBusy(const wxString&) override {}
    void EndBusy() override {}
    void OpenAddress(const wxString&) override {}
};

/// Benchmarks always run on-line.
inline FixedSyncSettings online;

inline double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}
