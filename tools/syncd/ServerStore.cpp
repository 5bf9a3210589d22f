/*
 * Picks the storage backend from the location's prefix and returns it opened; on failure the
 * reason is copied out before the store that holds it is destroyed.
 */
#include "tools/syncd/ServerStore.h"

#include "tools/syncd/PgServerStore.h"
#include "tools/syncd/SqliteServerStore.h"

std::unique_ptr<ServerStore> OpenServerStore(const std::string& location, std::string& error)
{
    if (IsPostgresLocation(location))
    {
        auto store = std::make_unique<PgServerStore>();
        if (store->Open(location))
            return store;
        error = store->ErrorMessage();
        return nullptr;
    }
    auto store = std::make_unique<SqliteServerStore>();
    if (store->Open(location))
        return store;
    error = store->ErrorMessage();
    return nullptr;
}
