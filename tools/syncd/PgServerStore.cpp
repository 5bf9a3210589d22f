/*
 * Keeps accounts and notes in PostgreSQL through libpq. Open stores the connection string, creates
 * the tables on a first connection and hands that connection to the pool. The account and note
 * methods then pass their SQL and parameters to Run, which leases a connection, executes, and
 * retries once if the connection was lost. Failure reasons go into one mutex-guarded string shared
 * by the threads, so it holds the latest failure, whichever thread met it.
 */
#include "tools/syncd/PgServerStore.h"

#include <libpq-fe.h>

struct PgServerStore::Connection
{
    struct Closer
    {
        void operator()(PGconn* conn) const { PQfinish(conn); }
    };
    std::unique_ptr<PGconn, Closer> conn;
};

/// One query result, cleared on destruction.
class PgServerStore::Result
{
public:
    void Reset(PGresult* result) { m_result.reset(result); }
    PGresult* Get() const { return m_result.get(); }
    int Rows() const { return m_result ? PQntuples(m_result.get()) : 0; }
    // The row and column must exist: callers test Rows() or loop up to it first, since a missing
    // result is not checked for here.
    std::string Text(int row, int column) const
    {
        return std::string(PQgetvalue(m_result.get(), row, column),
                           static_cast<std::size_t>(PQgetlength(m_result.get(), row, column)));
    }

private:
    struct Clearer
    {
        void operator()(PGresult* result) const { PQclear(result); }
    };
    std::unique_ptr<PGresult, Clearer> m_result;
};

namespace {

// Several servers may start at once against an empty database: the schema is
// created under an advisory lock so their CREATEs do not collide.
const char* const kSchema =
    "SELECT pg_advisory_lock(7406110);"
    "CREATE TABLE IF NOT EXISTS accounts ("
    " login TEXT PRIMARY KEY NOT NULL, pwhash TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notes ("
    " login TEXT NOT NULL, id TEXT NOT NULL, deleted TEXT NOT NULL,"
    " title TEXT NOT NULL, content TEXT NOT NULL, cat TEXT NOT NULL,"
    " date TEXT NOT NULL, extra TEXT NOT NULL, PRIMARY KEY (login, id));"
    "SELECT pg_advisory_unlock(7406110);";

/// Server notices ("relation already exists, skipping") are not failures.
void IgnoreNotice(void*, const char*) {}

// libpq ends its messages with a newline, which would break up a one-line report: "timeout \n"
// becomes "timeout". A null pointer gives an empty string.
std::string Trimmed(const char* text)
{
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace

// rfind with start position 0 can match only at the beginning, so this is a prefix test. It is
// case-sensitive, and a key=value connection string does not match.
bool IsPostgresLocation(const std::string& location)
{
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

// The pool gets its way of making connections from this lambda. It captures this, so the store
// must stay at one address while the pool is in use.
PgServerStore::PgServerStore() : m_pool([this](std::string& error) { return Connect(error); }) {}

// Defined here rather than in the header because Connection is a complete type only in this
// source.
PgServerStore::~PgServerStore() = default;

std::unique_ptr<PgServerStore::Connection> PgServerStore::Connect(std::string& error) const
{
    auto connection = std::make_unique<Connection>();
    // PQconnectdb returns an object even when connecting fails. It carries the error message and
    // still needs PQfinish, which Closer calls on the early returns below.
    connection->conn.reset(PQconnectdb(m_connection.c_str()));
    if (!connection->conn || PQstatus(connection->conn.get()) != CONNECTION_OK)
    {
        // libpq's message names host and database, never the password.
        error = connection->conn ? Trimmed(PQerrorMessage(connection->conn.get())) : "out of memory";
        return nullptr;
    }
    PQsetNoticeProcessor(connection->conn.get(), IgnoreNotice, nullptr);
    // Notes travel as UTF-8 whatever the database's default client encoding.
    if (PQsetClientEncoding(connection->conn.get(), "UTF8") != 0)
    {
        error = Trimmed(PQerrorMessage(connection->conn.get()));
        return nullptr;
    }
    return connection;
}

bool PgServerStore::Open(const std::string& connection)
{
    // Must be set before Connect, which reads it here and for later pool connections.
    m_connection = connection;
    std::string error;
    std::unique_ptr<Connection> first = Connect(error);
    if (!first)
    {
        Fail(error);
        return false;
    }
    Result result;
    // PQexec returns the result of the last statement it ran and stops at the first error. On
    // success that is the unlocking SELECT, hence PGRES_TUPLES_OK. If a CREATE fails the unlock is
    // not reached, but returning closes this connection, and the end of the session releases the
    // advisory lock.
    result.Reset(PQexec(first->conn.get(), kSchema));
    const ExecStatusType status = result.Get() ? PQresultStatus(result.Get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
    {
        Fail(Trimmed(PQerrorMessage(first->conn.get())));
        return false;
    }
    m_pool.Add(std::move(first));
    return true;
}

std::string PgServerStore::ErrorMessage() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_error;
}

void PgServerStore::Fail(const std::string& reason)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_error = reason;
}

// The statement may have taken effect before the connection dropped, so it must be harmless to run
// twice. The SELECTs and upserts passed in here are; a plain INSERT or a counter update would not
// be. After a successful retry m_error still holds the first attempt's message, so it has meaning
// only after a false return.
bool PgServerStore::Run(const char* sql, const std::vector<std::string>& params, Result& result)
{
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& param : params)
    {
        // These pointers refer to the strings in params, which must stay unchanged until the last
        // attempt is over.
        values.push_back(param.c_str());
        lengths.push_back(static_cast<int>(param.size()));
    }
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        std::string error;
        auto lease = m_pool.Acquire(error);
        if (!lease)
        {
            Fail(error);
            return false;
        }
        PGconn* conn = lease->conn.get();
        // With no types given the server infers them from the statement; the null formats and the
        // final 0 select text for parameters and results.
        result.Reset(PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(),
                                  lengths.data(), nullptr, 0));
        const ExecStatusType status = result.Get() ? PQresultStatus(result.Get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            return true;
        Fail(Trimmed(PQerrorMessage(conn)));
        // With the connection still good, the statement itself was refused, and repeating it would
        // fail the same way.
        if (PQstatus(conn) == CONNECTION_OK)
            return false;
        // The server restarted or dropped us: forget this connection, retry on a new one.
        lease.Discard();
    }
    return false;
}

bool PgServerStore::SetAccount(const std::string& login, const std::string& passwordHash)
{
    Result result;
    return Run(
        "INSERT INTO accounts (login, pwhash) VALUES ($1, $2) "
        "ON CONFLICT (login) DO UPDATE SET pwhash = EXCLUDED.pwhash",
        {login, passwordHash}, result);
}

// passwordHash is written only when the account is found; on Missing or Failed it keeps its
// earlier value.
Lookup PgServerStore::GetPasswordHash(const std::string& login, std::string& passwordHash)
{
    Result result;
    if (!Run("SELECT pwhash FROM accounts WHERE login = $1", {login}, result))
        return Lookup::Failed;
    if (result.Rows() == 0)
        return Lookup::Missing;
    passwordHash = result.Text(0, 0);
    return Lookup::Found;
}

// Fills in id, deleted and date alone, leaving the other fields empty; GetNote fetches a whole
// note. An account without notes gives true and an empty list.
bool PgServerStore::ListNotes(const std::string& login, std::vector<ServerNote>& notes)
{
    notes.clear();
    Result result;
    // COLLATE "C": byte order, as the SQLite store lists them.
    if (!Run("SELECT id, deleted, date FROM notes WHERE login = $1 ORDER BY id COLLATE \"C\"", {login},
             result))
        return false;
    for (int row = 0; row < result.Rows(); ++row)
    {
        ServerNote note;
        note.id = result.Text(row, 0);
        note.deleted = result.Text(row, 1);
        note.date = result.Text(row, 2);
        notes.push_back(note);
    }
    return true;
}

Lookup PgServerStore::GetNote(const std::string& login, const std::string& id, ServerNote& note)
{
    Result result;
    if (!Run("SELECT id, deleted, title, content, cat, date, extra FROM notes WHERE login = $1 AND id = $2",
             {login, id}, result))
        return Lookup::Failed;
    if (result.Rows() == 0)
        return Lookup::Missing;
    note.id = result.Text(0, 0);
    note.deleted = result.Text(0, 1);
    note.title = result.Text(0, 2);
    note.content = result.Text(0, 3);
    note.cat = result.Text(0, 4);
    note.date = result.Text(0, 5);
    note.extra = result.Text(0, 6);
    return Lookup::Found;
}

// The conflict target matches the primary key (login, id), so two accounts may use the same note
// id without overwriting each other.
bool PgServerStore::PutNote(const std::string& login, const ServerNote& note)
{
    Result result;
    return Run(
        "INSERT INTO notes (login, id, deleted, title, content, cat, date, extra) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
        "ON CONFLICT (login, id) DO UPDATE SET deleted = EXCLUDED.deleted, title = EXCLUDED.title, "
        "content = EXCLUDED.content, cat = EXCLUDED.cat, date = EXCLUDED.date, extra = EXCLUDED.extra",
        {login, note.id, note.deleted, note.title, note.content, note.cat, note.date, note.extra}, result);
}
