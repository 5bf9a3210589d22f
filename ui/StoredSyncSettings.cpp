/*
 * Passes a synchronisation run's reads and writes of settings straight to theConfig, keeping no
 * copy here.
 */
#include "ui/StoredSyncSettings.h"

#include "app/QuorvelConfig.h"

bool StoredSyncSettings::WorkingOffline() const
{
    return theConfig->GetBool(BOOL_WORK_OFFLINE);
}

void StoredSyncSettings::SetWorkingOffline(bool offline)
{
    theConfig->SetBool(BOOL_WORK_OFFLINE, offline);
}

int StoredSyncSettings::LanguageIndex() const
{
    return theConfig->GetInt(INT_LANGUAGE);
}
