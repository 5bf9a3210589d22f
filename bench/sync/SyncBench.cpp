// Synchronisation speed against the local sync server, paired run by run with
// its floor: the same number of plain HTTP POSTs of the same sizes, each on a
// new loopback connection, plus the same number of SQLite writes of the same
// notes. Prints one Markdown table of medians and ratios.
#include "bench/Median.h"
#include "bench/sync/QuietRun.h"
#include "store/NotepadDb.h"
#include "sync/ServiceClient.h"
#include "sync/Synchronizer.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/NotepadBuilder.h"
#include "tests/support/TempDir.h"

#include <sqlite3.h>
#include <wx/init.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Both sides use this pair: main registers it with the local server, and NewNotepad writes it into
// the notepads. The upload runs replace the login but keep the password.
const std::string kLogin = "bench";
const std::string kPassword = "benchpassword";

// Builds the text of note i, exactly 2048 bytes long: the numbered opening makes the texts differ,
// the sentence is repeated until the size is reached, and substr cuts off the excess. The length
// counts bytes, not letters, so the accented letters take two each. The message sizes in main rest
// on this 2048.
std::string NoteText(int i)
{
    std::string text = "Notatka " + std::to_string(i) + ": ";
    while (text.size() < 2048)
        text += "Zażółć gęślą jaźń, the quick brown fox jumps over the lazy dog. ";
    return text.substr(0, 2048);
}

std::string NoteTitle(int i)
{
    return "Spotkanie w sprawie budżetu nr " + std::to_string(i);
}

// Makes ids that are unique per run and note, such as "r0-n7" for run 0, note 7. Run 0 is the
// seeded set on the server; the measured runs count from 1, so the notes they upload do not share
// ids with it.
std::string NoteId(int run, int i)
{
    return "r" + std::to_string(run) + "-n" + std::to_string(i);
}

// --- The floor: a loopback HTTP peer that reads a request and answers with
// a fixed number of bytes, and a client that posts on a new connection each time.

class FloorServer
{
public:
    // Binds and listens before the thread starts, so a Post made right after construction finds a
    // listening socket, even if Serve has not reached accept yet.
    FloorServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::listen(m_listener, 64) != 0)
            std::abort();
        // The address was bound with port 0, which lets the kernel pick a free port; getsockname
        // is how the chosen number is learned.
        socklen_t len = sizeof addr;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The order matters: the flag is set first, then shutdown wakes a thread blocked in accept,
    // whose failure sends Serve back to the loop condition, where it sees the flag and returns.
    // Without the wake-up, join could wait for ever.
    ~FloorServer()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int Port() const { return m_port; }
    void SetReplyBytes(size_t n) { m_replyBytes = n; }

private:
    // Handles one connection at a time on the server's own thread: reads a whole request, answers,
    // closes, and goes back to accept. That suits Post, which finishes one exchange before the
    // next begins.
    void Serve()
    {
        while (!m_stop)
        {
            const int client = ::accept(m_listener, nullptr, nullptr);
            // A failed accept is also how shutdown shows up here, so the loop goes back to test
            // m_stop instead of using the descriptor.
            if (client < 0)
                continue;
            std::string request;
            char buffer[8192];
            // npos means the end of the headers has not been seen yet; afterwards this holds the
            // full request length in bytes.
            size_t need = std::string::npos;
            while (true)
            {
                // TCP keeps no message boundaries, so a request may arrive in several pieces. They
                // are gathered until the headers are complete and then until the body is.
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
                const size_t end = request.find("\r\n\r\n");
                if (need == std::string::npos && end != std::string::npos)
                {
                    const size_t at = request.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ", and stoul stops at the line end
                    // after the digits. Without that header the body counts as empty.
                    const size_t body = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
                    // Headers, the 4-byte blank-line marker, then the body. A Post with a 600-byte
                    // body has its marker at offset 101, so need is 101 + 4 + 600 = 705.
                    need = end + 4 + body;
                }
                if (need != std::string::npos && request.size() >= need)
                    break;
            }
            // The size is read after the request has arrived, so a SetReplyBytes made before a
            // Post applies to that Post's answer.
            const std::string body(m_replyBytes.load(), 'x');
            // The connection is closed after the answer, and Post relies on that to know where the
            // answer ends. MSG_NOSIGNAL turns a peer that has already gone into an error return
            // instead of a SIGPIPE that would end the process.
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
                "Content-Length: "
                + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    // Atomic because main changes it while the server thread is running.
    std::atomic<size_t> m_replyBytes{256};
    std::thread m_thread;
};

// One complete exchange on a connection of its own: connect, send, read to the end, close. False
// means that the connection could not be made; true says nothing about the content of the answer,
// which is thrown away.
bool Post(int port, const std::string& body)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    {
        ::close(fd);
        return false;
    }
    const std::string request =
        "POST /api/x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
        "Content-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[8192];
    // Reads until the server closes, so the caller's clock covers the whole reply and the next
    // Post starts after this one has been answered.
    while (::recv(fd, buffer, sizeof buffer, 0) > 0)
    {}
    ::close(fd);
    return true;
}

/// n autocommitted inserts of 2 KB notes into a fresh notepad-shaped file.
void SqliteWrites(const std::string& path, int n)
{
    ::unlink(path.c_str());
    // The old file has to go first: the path is reused from run to run with the same ids, and rows
    // left behind would turn plain inserts into replacements through the UNIQUE clause.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE entries (date TEXT, updated TEXT, category TEXT, subject TEXT, text TEXT, "
                 "deleted TEXT, id TEXT UNIQUE ON CONFLICT REPLACE, sort TEXT, extra TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX entries_list ON entries (subject, id, category, updated, deleted)",
                 nullptr, nullptr, nullptr);
    // There is no surrounding BEGIN, so every insert is a transaction with its own commit.
    // Wrapping the loop in one transaction would make the floor far cheaper and the ratios in the
    // table incomparable with earlier ones.
    for (int i = 0; i < n; ++i)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO entries VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &stmt, nullptr);
        // One value per column, in the order of the CREATE TABLE; the loop below binds all nine,
        // and SQLite numbers its parameters from 1, hence c + 1.
        const std::string values[] = {"2024-01-01 10:00:00",
                                      "2024-01-01 10:00:00",
                                      "0",
                                      NoteTitle(i),
                                      NoteText(i),
                                      "0",
                                      NoteId(0, i),
                                      "",
                                      ""};
        for (int c = 0; c < 9; ++c)
            sqlite3_bind_text(stmt, c + 1, values[c].data(), static_cast<int>(values[c].size()),
                              SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        // Finalizing here also matters for the end: sqlite3_close refuses to close a connection
        // that still has unfinalized statements.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

/// Passes every call on and adds up the time spent waiting for the service.
class TimedService : public WebService
{
public:
    // Takes over the wrapped service but only refers to the total, which must outlive this object.
    TimedService(std::unique_ptr<WebService> inner, double& seconds)
        : m_inner(std::move(inner)), m_seconds(seconds)
    {}

    int GetVerApi(const std::string& version, std::string& result) override
    {
        return Time([&] { return m_inner->GetVerApi(version, result); });
    }
    int GetList(const std::string& login, const std::string& password, const std::string& extra,
                ListAnswer& answer) override
    {
        return Time([&] { return m_inner->GetList(login, password, extra, answer); });
    }
    int GetNote(const std::string& login, const std::string& password, const std::string& id,
                const std::string& extra, NoteAnswer& answer) override
    {
        return Time([&] { return m_inner->GetNote(login, password, id, extra, answer); });
    }
    int SetNote(const NoteUpload& note, std::string& extra) override
    {
        return Time([&] { return m_inner->SetNote(note, extra); });
    }
    std::string GetLastError() const override { return m_inner->GetLastError(); }
    ConnectionUse LastConnection() const override { return m_inner->LastConnection(); }
    void CloseConnection() override { m_inner->CloseConnection(); }

private:
    // Runs the call at once on the caller's thread, adds its wall time to the total and hands its
    // result code back unchanged. Failed calls count too. The total is a plain double without a
    // lock, so timed calls must not overlap.
    template <class F>
    int Time(F call)
    {
        const auto t0 = Clock::now();
        const int rc = call();
        m_seconds += Seconds(Clock::now() - t0);
        return rc;
    }

    std::unique_ptr<WebService> m_inner;
    double& m_seconds;
};

// Shared by all clients from MakeClient and never reset by them. main sets it to zero just before
// a measured run and reads it right after, which also drops what seeding added.
double g_serviceSeconds = 0;

std::unique_ptr<WebService> MakeClient(const std::string& baseUrl)
{
    return std::make_unique<TimedService>(std::make_unique<ServiceClient>(baseUrl), g_serviceSeconds);
}

/// A fresh notepad holding the account and the builder's notes, open in db.
void NewNotepad(NotepadDb& db, const std::string& path, NotepadBuilder notepad = {},
                const std::string& login = kLogin)
{
    // Writes the file first and opens it only if that worked. Either failure ends the process, as
    // there would be nothing valid to measure.
    if (!notepad.Account(login, kPassword, true).Write(path) || !db.Open(path))
        std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    // Without arguments, 1000 notes and 5 runs.
    const int notes = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    wxInitializer wx;
    // Declared before the notepads and synchronizers, so it is destroyed after them and their
    // files stay in place while they are open.
    TempDir dir;

    LocalSyncServer::Options options;
    options.accounts = {{kLogin, kPassword}};
    LocalSyncServer server(options);
    if (!server.IsRunning())
    {
        std::fprintf(stderr, "local sync server: %s\n", server.ErrorText().c_str());
        return 1;
    }
    FloorServer floor;
    QuietUi ui;

    // Sizes of one note's messages on the wire, measured once (envelope + 2 KB).
    const size_t noteRequestBytes = 2048 + 900;
    // Request and reply sizes used for the floor's POSTs: 2948 bytes up and 2748 down for a note,
    // 600 for the short messages. If NoteText changes its length, these have to follow, or the
    // floor no longer moves the same amount of data.
    const size_t noteReplyBytes = 2048 + 700;
    const size_t smallBytes = 600;

    // The server's copy of the notes to download, written once through a notepad.
    {
        NotepadDb seed;
        NewNotepad(seed, dir.File("seed.dry"), NotepadBuilder().Notes(notes, [](int i) {
            Entry e;
            e.id = NoteId(0, i);
            e.subject = NoteTitle(i);
            e.text = NoteText(i);
            e.category = "0";
            e.date = std::chrono::system_clock::now() - std::chrono::hours(1);
            e.updated = e.date;
            return e;
        }));
        Synchronizer up(&seed, &ui, &online, MakeClient(server.BaseUrl()), "");
        if (!up.Synchronize(false))
        {
            std::fprintf(stderr, "seeding the server failed\n");
            return 1;
        }
    }

    // One entry per run in each, and the medians are taken from each vector separately. The floors
    // are measured inside the same loop so that a slow spell of the machine tends to touch both
    // sides.
    std::vector<double> down, downFloor, upload, uploadFloor, calls, callsFloor, downService, upService;
    for (int run = 1; run <= runs; ++run)
    {
        // First run of a new notepad: everything comes down.
        {
            NotepadDb db;
            // The notepad has the account but no notes, so all the seeded ones are missing from
            // it. It is prepared before the clock starts and is not part of the time.
            NewNotepad(db, dir.File("down.dry"));
            Synchronizer sync(&db, &ui, &online, MakeClient(server.BaseUrl()), "");
            g_serviceSeconds = 0;
            const auto t0 = Clock::now();
            const bool ok = sync.Synchronize(false);
            down.push_back(Seconds(Clock::now() - t0));
            downService.push_back(g_serviceSeconds);
            std::vector<Entry> got;
            // A successful return alone would not show that the notes arrived, so they are counted
            // in the notepad, after the clock has stopped.
            if (!ok || db.GetEntries(Entry(), 0, got, NotepadDb::NO_LIMIT) != notes)
            {
                std::fprintf(stderr, "download run %d: %s, %zu notes\n", run, ok ? "ok" : "failed",
                             got.size());
                return 1;
            }
        }
        {
            // With 1000 notes this is 1002 POSTs and 1000 inserts. The reply size switches to that
            // of a note only after the two opening messages.
            const auto t0 = Clock::now();
            floor.SetReplyBytes(smallBytes);
            Post(floor.Port(), std::string(smallBytes, 'v')); // version check
            Post(floor.Port(), std::string(smallBytes, 'l')); // list
            floor.SetReplyBytes(noteReplyBytes);
            for (int i = 0; i < notes; ++i)
                Post(floor.Port(), std::string(smallBytes, 'g'));
            SqliteWrites(dir.File("floor-down.dry"), notes);
            downFloor.push_back(Seconds(Clock::now() - t0));
        }
        // Where the time goes: the client's calls alone against the POSTs alone.
        {
            // Fetches the seeded notes directly, with no Synchronizer and no notepad, so the
            // difference from the floor beside it comes from the calls themselves.
            ServiceClient client(server.BaseUrl());
            const auto t0 = Clock::now();
            for (int i = 0; i < notes; ++i)
            {
                NoteAnswer answer;
                if (client.GetNote(kLogin, kPassword, NoteId(0, i), "", answer) != 0)
                    return 1;
            }
            calls.push_back(Seconds(Clock::now() - t0));
            const auto t1 = Clock::now();
            floor.SetReplyBytes(noteReplyBytes);
            for (int i = 0; i < notes; ++i)
                Post(floor.Port(), std::string(smallBytes, 'g'));
            callsFloor.push_back(Seconds(Clock::now() - t1));
        }
        // A run with new local notes: everything goes up (a fresh account each run).
        {
            // The new account has no notes on the server yet, so the whole notepad has to go up.
            // Reusing one account would let notes from earlier runs add downloads to the
            // measurement.
            const std::string login = "up" + std::to_string(run);
            server.AddAccount(login, kPassword);
            NotepadDb db;
            NewNotepad(db, dir.File("up.dry"),
                       NotepadBuilder().Notes(notes,
                                              [run](int i) {
                                                  Entry e;
                                                  e.id = NoteId(run, i);
                                                  e.subject = NoteTitle(i);
                                                  e.text = NoteText(i);
                                                  e.category = "0";
                                                  e.date = std::chrono::system_clock::now();
                                                  e.updated = e.date;
                                                  return e;
                                              }),
                       login);
            // Finds the account in the notepad, where NewNotepad wrote this run's login; the
            // service client is given nothing but the address.
            Synchronizer sync(&db, &ui, &online, MakeClient(server.BaseUrl()), "");
            g_serviceSeconds = 0;
            const auto t0 = Clock::now();
            const bool ok = sync.Synchronize(false);
            upload.push_back(Seconds(Clock::now() - t0));
            upService.push_back(g_serviceSeconds);
            if (!ok)
            {
                std::fprintf(stderr, "upload run %d failed\n", run);
                return 1;
            }
        }
        {
            const auto t0 = Clock::now();
            // The sizes are the other way round from downloading: large requests, short replies,
            // so the reply size stays the same throughout.
            floor.SetReplyBytes(smallBytes);
            Post(floor.Port(), std::string(smallBytes, 'v'));
            Post(floor.Port(), std::string(smallBytes, 'l'));
            for (int i = 0; i < notes; ++i)
                Post(floor.Port(), std::string(noteRequestBytes, 's'));
            SqliteWrites(dir.File("floor-up.dry"), notes); // the server's writes
            uploadFloor.push_back(Seconds(Clock::now() - t0));
        }
    }

    std::printf("| synchronisation (%d notes, %d runs) | Brindlet | floor | ratio | aim <= 1.5x |\n", notes,
                runs);
    std::printf("|---|---:|---:|---:|---|\n");
    const struct
    {
        const char* name;
        double real, floor;
    } rows[] = {
        {"first run, downloading", Median(down), Median(downFloor)},
        {"run uploading", Median(upload), Median(uploadFloor)},
        {"getNote calls alone (no SQLite on either side of the floor)", Median(calls), Median(callsFloor)},
    };
    for (const auto& row : rows)
    {
        // Real time over floor time: 3.0 s against a floor of 2.0 s gives 1.50, which still counts
        // as met.
        const double ratio = row.real / row.floor;
        // Picks out the "getNote" row by its first letter, as the other two begin with 'f' and
        // 'r'. A renamed or added row has to respect this, or it gains or loses its verdict.
        const bool diagnostic = row.name[0] == 'g';
        std::printf("| %s | %.2f s | %.2f s | %.2f | %s |\n", row.name, row.real, row.floor, ratio,
                    diagnostic     ? "(no aim: where the time goes)"
                    : ratio <= 1.5 ? "met"
                                   : "MISSED");
    }
    // These medians are computed apart from those in the table, so they may come from different
    // runs, and subtracting one from the other gives only a rough idea of the time spent outside
    // the service. A missed aim is printed but does not change the exit code.
    std::printf("\nOf the runs, waiting for the service: downloading %.2f s, uploading %.2f s (medians).\n",
                Median(downService), Median(upService));
    return 0;
}
