/*
 * Prepares a store for one test and cleans up after it. The constructor looks at Kind() and
 * settles on a location: a file in its own temp folder, or a database it creates through a short
 * administrative connection. A failure is kept as text instead of being thrown, and Open hands
 * that text to the caller. The destructor drops only a database that was really created.
 */
#include "tests/tools/syncd/StoreUnderTest.h"

#include "tests/support/TempDir.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string PgHost()
{
    const char* host = std::getenv("BRINDLET_TEST_PGHOST");
    return host ? host : "";
}

// The host goes in the query part because a socket folder is a path, whose slashes would not fit
// the host position of the URI.
std::string PgLocation(const std::string& database)
{
    return "postgresql:///" + database + "?host=" + PgHost() + "&user=test";
}

/// Runs fixed administrative SQL on the server's maintenance database.
bool PgAdmin(const std::string& sql, std::string& error)
{
    PGconn* conn = PQconnectdb(PgLocation("postgres").c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok)
    {
        PGresult* result = PQexec(conn, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    // The message belongs to the connection, so it must be copied before PQfinish frees it.
    if (!ok)
        error = PQerrorMessage(conn);
    PQfinish(conn);
    return ok;
}

} // namespace

std::string StoreUnderTest::Kind()
{
    return BRINDLET_TEST_STORE;
}

StoreUnderTest::StoreUnderTest() : m_dir(std::make_unique<TempDir>())
{
    if (Kind() == "sqlite")
    {
        m_location = m_dir->File("server.db");
        return;
    }
    if (PgHost().empty())
    {
        m_error = "BRINDLET_TEST_PGHOST is not set: the throw-away PostgreSQL server did not start";
        return;
    }
    // Database names cannot be bound as parameters: this one is made of digits
    // and letters only.
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once on one server, and the counter
    // separates stores within one: process 4321 makes t4321_0, then t4321_1.
    m_database = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    // template0 accepts an encoding other than the one the server's default template has.
    if (!PgAdmin("CREATE DATABASE " + m_database + " ENCODING 'UTF8' TEMPLATE template0", m_error))
    {
        m_error = "cannot create a test database on " + PgHost() + ": " + m_error;
        // An empty name tells the destructor that there is nothing to drop.
        m_database.clear();
        return;
    }
    m_location = PgLocation(m_database);
}

StoreUnderTest::~StoreUnderTest()
{
    std::string error;
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    if (!m_database.empty())
        PgAdmin("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)", error);
}

std::unique_ptr<ServerStore> StoreUnderTest::Open(std::string& error) const
{
    if (!m_error.empty())
    {
        error = m_error;
        return nullptr;
    }
    return OpenServerStore(m_location, error);
}
