#pragma once

#include "tools/syncd/ServerStore.h"

#include <memory>
#include <string>

class TempDir;

/// A fresh, empty server store of the kind this test program was built for:
/// an SQLite file in a temp folder, or a database of its own on the
/// throw-away PostgreSQL server whose socket folder is in
/// BRINDLET_TEST_PGHOST (created here, dropped on destruction).
class StoreUnderTest
{
public:
    StoreUnderTest();
    ~StoreUnderTest();
    StoreUnderTest(const StoreUnderTest&) = delete;
    StoreUnderTest& operator=(const StoreUnderTest&) = delete;

    /// "sqlite" or "postgresql".
    static std::string Kind();

    /// What brindlet-syncd's --db takes to reach the same store.
    const std::string& Location() const { return m_location; }
    /// Opens one more store on the same data (another server process would).
    std::unique_ptr<ServerStore> Open(std::string& error) const;
    /// Why the store could not be made; empty when it is ready.
    const std::string& ErrorText() const { return m_error; }

private:
    std::unique_ptr<TempDir> m_dir;
    std::string m_location;
    std::string m_database;
    std::string m_error;
};
