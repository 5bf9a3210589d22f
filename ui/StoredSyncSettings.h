#pragma once

#include "sync/SyncSettings.h"

/// The program's stored settings, as a synchronisation run reads them.
class StoredSyncSettings : public SyncSettings
{
public:
    bool WorkingOffline() const override;
    void SetWorkingOffline(bool offline) override;
    int LanguageIndex() const override;
};
