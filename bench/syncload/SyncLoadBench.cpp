// brindlet-syncd under load. Each simulated client is a process of its own
// running the real synchronisation: it uploads a notepad of 100 notes, then a
// second, empty notepad of the same account downloads them (from the other
// server when there are two) and must hold exactly the same notes (after one
// more run, when a call timed out under load, as a real client's next run
// would send what was missing: such clients are counted apart). Every call
// is timed; the table gives calls per second over the run and the 99th
// percentile call time, next to one client alone in the same run.
// Loopback only: the servers listen on 127.0.0.1, PostgreSQL on a Unix socket.
#include "bench/sync/QuietRun.h"
#include "store/NotepadDb.h"
#include "sync/ServiceClient.h"
#include "sync/Synchronizer.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/NotepadBuilder.h"
#include "tests/support/TempDir.h"
#include "tools/syncd/PasswordHasher.h"
#include "tools/syncd/ServerStore.h"

#include <libpq-fe.h>
#include <sodium.h>
#include <wx/init.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int kNotesPerNotepad = 100;

/// Passes every call on and keeps each call's duration.
class TimedService : public WebService
{
public:
    TimedService(const std::string& baseUrl, std::vector<double>& times) : m_inner(baseUrl), m_times(times) {}
    int GetVerApi(const std::string& version, std::string& result) override
    {
        return Time([&] { return m_inner.GetVerApi(version, result); });
    }
    int GetList(const std::string& login, const std::string& password, const std::string& extra,
                ListAnswer& answer) override
    {
        return Time([&] { return m_inner.GetList(login, password, extra, answer); });
    }
    int GetNote(const std::string& login, const std::string& password, const std::string& id,
                const std::string& extra, NoteAnswer& answer) override
    {
        return Time([&] { return m_inner.GetNote(login, password, id, extra, answer); });
    }
    int SetNote(const NoteUpload& note, std::string& extra) override
    {
        return Time([&] { return m_inner.SetNote(note, extra); });
    }
    std::string GetLastError() const override { return m_inner.GetLastError(); }
    ConnectionUse LastConnection() const override { return m_inner.LastConnection(); }
    void CloseConnection() override { m_inner.CloseConnection(); }

private:
    template <class F>
    int Time(F call)
    {
        const auto t0 = Clock::now();
        const int rc = call();
        m_times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        return rc;
    }
    ServiceClient m_inner;
    std::vector<double>& m_times;
};

std::string Login(int client)
{
    return "klient" + std::to_string(client);
}

std::string Password(int client)
{
    return "hasło-" + std::to_string(client * 7919 + 13);
}

std::string NoteText(int client, int i)
{
    std::string text = "Notatka " + std::to_string(i) + " klienta " + std::to_string(client) + ": ";
    while (text.size() < 1024)
        text += "Zażółć gęślą jaźń, the quick brown fox. ";
    return text;
}

bool OpenNotepad(NotepadDb& db, const std::string& path, int client, NotepadBuilder notepad = {})
{
    return notepad.Account(Login(client), Password(client), true).Write(path) && db.Open(path);
}

const int kConvergedOnNextRun = 20;

/// True when the downloading notepad holds exactly the uploaded notes.
bool SameNotes(NotepadDb& up, NotepadDb& down)
{
    std::vector<Entry> listed;
    if (down.GetEntries(Entry(), 0, listed, NotepadDb::NO_LIMIT) != kNotesPerNotepad)
        return false;
    for (const Entry& item : listed)
    {
        Entry mine;
        mine.id = item.id;
        Entry theirs;
        theirs.id = item.id;
        if (!up.GetEntry(mine) || !down.GetEntry(theirs) || mine.text != theirs.text
            || mine.subject != theirs.subject || mine.category != theirs.category)
            return false;
    }
    return true;
}

/// One simulated client, in its own process: warm-up login, wait for the
/// start, upload, download elsewhere, compare. Writes its call times to
/// timesFile; exits 0 only when the second notepad matches the first.
int RunClient(int client, const std::string& upUrl, const std::string& downUrl, const std::string& dir,
              int readyFd, int goFd, const std::string& timesFile)
{
    QuietUi ui;
    NotepadDb up;
    NotepadDb down;
    const std::string upPath = dir + "/c" + std::to_string(client) + "-up.dry";
    const std::string downPath = dir + "/c" + std::to_string(client) + "-down.dry";
    const NotepadBuilder notes = NotepadBuilder().Notes(kNotesPerNotepad, [client](int i) {
        Entry e;
        e.id = "c" + std::to_string(client) + "-" + std::to_string(i);
        e.subject = "Spotkanie " + std::to_string(i);
        e.text = NoteText(client, i);
        e.category = i % 3 == 0 ? "1" : "0";
        e.date = std::chrono::system_clock::now() - std::chrono::hours(2);
        e.updated = e.date;
        return e;
    });
    if (!OpenNotepad(up, upPath, client, notes) || !OpenNotepad(down, downPath, client))
        return 10;

    // The first login of the day costs a password hash check on the server;
    // it is done before the start so the table shows the steady state.
    {
        for (const std::string& url : {upUrl, downUrl})
        {
            ServiceClient warm(url);
            ListAnswer list;
            if (warm.GetList(Login(client), Password(client), "", list) != 0)
            {
                std::fprintf(stderr, "client %d, first login: %s\n", client, warm.GetLastError().c_str());
                return 11;
            }
        }
    }
    char byte = 'r';
    const bool told = write(readyFd, &byte, 1) == 1;
    close(readyFd); // the parent's count ends when every client has told or gone
    if (!told)
        return 12;
    read(goFd, &byte, 1); // returns at end of file: everybody starts at once

    std::vector<double> times;
    Synchronizer upload(&up, &ui, &online, std::make_unique<TimedService>(upUrl, times), "");
    if (!upload.Synchronize(false))
    {
        std::fprintf(stderr, "client %d: the upload run failed\n", client);
        return 13;
    }
    Synchronizer download(&down, &ui, &online, std::make_unique<TimedService>(downUrl, times), "");
    if (!download.Synchronize(false))
    {
        std::fprintf(stderr, "client %d: the download run failed\n", client);
        return 14;
    }

    std::ofstream out(timesFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(times.data()),
              static_cast<std::streamsize>(times.size() * sizeof(double)));
    out.close();

    // Converged: the same notes, nothing lost, nothing changed. A call that
    // timed out under load leaves its note for the next run, as a real
    // client would: one more run each, untimed, before judging.
    if (SameNotes(up, down))
        return 0;
    Synchronizer again(&up, &ui, &online, std::make_unique<ServiceClient>(upUrl), "");
    Synchronizer againDown(&down, &ui, &online, std::make_unique<ServiceClient>(downUrl), "");
    if (again.Synchronize(false) && againDown.Synchronize(false) && SameNotes(up, down))
        return kConvergedOnNextRun;
    return 15;
}

/// Announces a megabyte, sends ten bytes and then waits, for as long as it lives.
class StalledClient
{
public:
    explicit StalledClient(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        {
            const std::string start =
                "POST /api/set_note HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
                "Content-Length: 1048576\r\n\r\n<?xml vers";
            ::send(m_fd, start.data(), start.size(), MSG_NOSIGNAL);
        }
    }
    ~StalledClient() { ::close(m_fd); }

private:
    int m_fd = -1;
};

struct Outcome
{
    bool ok = false;
    std::string failure;
    double seconds = 0;
    std::size_t calls = 0;
    double p50 = 0;
    double p99 = 0;
};

double Percentile(std::vector<double>& values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()));
    return values[at];
}

/// Runs n clients against the servers (client i uploads to server i % count
/// and downloads from the next one).
Outcome RunClients(int n, const std::vector<std::string>& urls, const std::string& dir)
{
    Outcome outcome;
    int ready[2];
    int go[2];
    if (pipe(ready) != 0 || pipe(go) != 0)
        return outcome;
    std::vector<pid_t> children;
    for (int c = 0; c < n; ++c)
    {
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(ready[0]);
            close(go[1]);
            const std::string& upUrl = urls[static_cast<std::size_t>(c) % urls.size()];
            const std::string& downUrl = urls[static_cast<std::size_t>(c + 1) % urls.size()];
            _exit(RunClient(c, upUrl, downUrl, dir, ready[1], go[0], dir + "/t" + std::to_string(c)));
        }
        children.push_back(pid);
    }
    close(ready[1]);
    close(go[0]);
    int readyCount = 0;
    char byte;
    while (readyCount < n && read(ready[0], &byte, 1) == 1)
        ++readyCount;
    const auto start = Clock::now();
    close(go[1]);
    int failures = 0;
    int lastCode = 0;
    int late = 0;
    for (pid_t child : children)
    {
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kConvergedOnNextRun)
        {
            ++late;
        }
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            ++failures;
            lastCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(ready[0]);
    std::vector<double> times;
    for (int c = 0; c < n; ++c)
    {
        std::ifstream in(dir + "/t" + std::to_string(c), std::ios::binary);
        double t;
        while (in.read(reinterpret_cast<char*>(&t), sizeof t))
            times.push_back(t);
    }
    outcome.calls = times.size();
    outcome.p50 = Percentile(times, 0.50);
    outcome.p99 = Percentile(times, 0.99);
    outcome.ok = failures == 0 && readyCount == n;
    if (outcome.ok && late > 0)
        outcome.failure = "all (" + std::to_string(late) + " on their next run)";
    if (!outcome.ok)
        outcome.failure = std::to_string(n - readyCount) + " not ready, " + std::to_string(failures)
                          + " failed (last exit " + std::to_string(lastCode) + ")";
    return outcome;
}

/// The accounts, written straight into a store before its servers start.
bool SeedAccounts(const std::string& location, const std::vector<std::string>& hashes)
{
    std::string error;
    std::unique_ptr<ServerStore> store = OpenServerStore(location, error);
    if (!store)
    {
        std::fprintf(stderr, "cannot open the store: %s\n", error.c_str());
        return false;
    }
    for (std::size_t c = 0; c < hashes.size(); ++c)
        if (!store->SetAccount(Login(static_cast<int>(c)), hashes[c]))
            return false;
    return true;
}

bool PgAdmin(const std::string& socketDir, const std::string& sql)
{
    PGconn* conn = PQconnectdb(("postgresql:///postgres?host=" + socketDir + "&user=test").c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok)
    {
        PGresult* result = PQexec(conn, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    if (!ok)
        std::fprintf(stderr, "postgresql: %s\n", PQerrorMessage(conn));
    PQfinish(conn);
    return ok;
}

struct Scenario
{
    std::string store; // "sqlite" or "postgresql"
    int servers;
    int clients;
    bool stalled;
};

} // namespace

int main(int argc, char** argv)
{
    // syncload_bench [max clients]: the client counts 1, 10, 50, 200 up to the maximum.
    const int maxClients = argc > 1 ? std::atoi(argv[1]) : 200;
    wxInitializer wx;
    TempDir dir;

    std::vector<int> counts;
    for (int n : {10, 50, 200})
        if (n <= maxClients)
            counts.push_back(n);
    const int most = counts.empty() ? 1 : counts.back();

    // One hash per account, made once for every scenario. They are Argon2id
    // at its minimum cost: a real first login costs one full check (measured
    // below), and 200 of them at once would measure only the hashing.
    if (sodium_init() < 0)
        return 1;
    std::vector<std::string> hashes;
    for (int c = 0; c < most; ++c)
    {
        char out[crypto_pwhash_STRBYTES];
        const std::string password = Password(c);
        if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN)
            != 0)
            return 1;
        hashes.push_back(out);
    }
    double fullCheckMs = 0;
    {
        PasswordHasher hasher;
        const std::string hash = hasher.Hash("hasło");
        const auto t0 = Clock::now();
        hasher.Verify(hash, "hasło");
        fullCheckMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }

    const std::string pgDir = "/tmp/brindlet-bench-pg-" + std::to_string(getpid());
    const std::string script = BRINDLET_THROWAWAY_POSTGRES;
    const bool pgUp = std::system((script + " start " + pgDir + " durable >/dev/null").c_str()) == 0;
    if (!pgUp)
        std::fprintf(stderr, "PostgreSQL did not start: its rows are left out\n");

    std::vector<Scenario> scenarios;
    for (const char* store : {"sqlite", "postgresql"})
    {
        scenarios.push_back({store, 1, 1, false});
        for (int n : counts)
            scenarios.push_back({store, 1, n, false});
        if (most >= 50)
            scenarios.push_back({store, 1, 50, true});
    }
    for (int n : counts)
        if (n >= 50)
            scenarios.push_back({"postgresql", 2, n, false});

    std::printf(
        "| store | servers | clients | calls | calls/s | p50 ms | p99 ms | p99 vs 1 client | converged |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---|\n");
    double aloneP99 = 0;
    int index = 0;
    for (const Scenario& s : scenarios)
    {
        ++index;
        if (s.store == "postgresql" && !pgUp)
            continue;
        std::string location;
        if (s.store == "sqlite")
        {
            location = dir.File("server" + std::to_string(index) + ".db");
        }
        else
        {
            const std::string database = "load" + std::to_string(index);
            if (!PgAdmin(pgDir, "CREATE DATABASE " + database + " ENCODING 'UTF8' TEMPLATE template0"))
                continue;
            location = "postgresql:///" + database + "?host=" + pgDir + "&user=test";
        }
        if (!SeedAccounts(location, std::vector<std::string>(hashes.begin(), hashes.begin() + s.clients)))
            return 1;
        std::vector<std::unique_ptr<LocalSyncServer>> servers;
        std::vector<std::string> urls;
        for (int i = 0; i < s.servers; ++i)
        {
            LocalSyncServer::Options options;
            options.database = location;
            options.extraArgs = {"--log", "none"};
            servers.push_back(std::make_unique<LocalSyncServer>(options));
            if (!servers.back()->IsRunning())
            {
                std::fprintf(stderr, "server: %s\n", servers.back()->ErrorText().c_str());
                return 1;
            }
            urls.push_back(servers.back()->BaseUrl());
        }
        std::unique_ptr<StalledClient> stall;
        if (s.stalled)
            stall = std::make_unique<StalledClient>(servers.front()->Port());
        const std::string clientDir = dir.File("clients" + std::to_string(index));
        ::mkdir(clientDir.c_str(), 0700);
        Outcome o = RunClients(s.clients, urls, clientDir);
        if (s.clients == 1)
            aloneP99 = o.p99;
        std::printf("| %s | %d | %d%s | %zu | %.0f | %.1f | %.1f | %.1fx | %s |\n", s.store.c_str(),
                    s.servers, s.clients, s.stalled ? " + 1 stalled" : "", o.calls, o.calls / o.seconds,
                    o.p50, o.p99, aloneP99 > 0 ? o.p99 / aloneP99 : 0.0,
                    o.failure.empty() ? "all" : o.failure.c_str());
        std::fflush(stdout);
    }
    std::printf(
        "\nOne full password check (Argon2id, interactive cost) on this machine: %.0f ms; "
        "the server runs at most one per core at a time.\n",
        fullCheckMs);
    if (pgUp)
        std::system((script + " stop " + pgDir).c_str());
    return 0;
}
