/*
 * Swaps the global theConfig pointer for a scope without owning either object, so nested scopes
 * must end in reverse order.
 */
#include "tests/support/ScopedConfig.h"

#include "app/QuorvelConfig.h"

ScopedConfig::ScopedConfig(QuorvelConfig* config) : m_previous(theConfig)
{
    theConfig = config;
}

ScopedConfig::~ScopedConfig()
{
    theConfig = m_previous;
}
