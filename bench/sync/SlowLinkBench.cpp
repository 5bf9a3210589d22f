// First synchronisation runs of a new notepad, each next to its paired floor
// measured in the same process: the same run made one call after another
// (one transfer in flight), as the program used to.
//   sync_link_bench [notes] [delay ms each way] [runs] [close|keep-alive]
// With a delay the calls go through a loopback TCP proxy that holds every
// chunk that long in each direction and the connection set-up one round
// trip; with 0 they go straight to the local sync server. The local server
// closes every connection after its answer; "keep-alive" puts a front end
// on the link that keeps the client's connection open and opens a new one
// to the server per request, as a web server in front of a service does.
#include "app/QuorvelConfig.h"
#include "bench/Median.h"
#include "bench/sync/QuietRun.h"
#include "store/NotepadDb.h"
#include "sync/ServiceClient.h"
#include "sync/Synchronizer.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/NotepadBuilder.h"
#include "tests/support/TempDir.h"

#include <wx/init.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kLogin = "bench";
const std::string kPassword = "benchpassword1";

int Listen(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 128) != 0)
        std::abort();
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

int Connect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    {
        ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

/// One direction of a proxied connection: every chunk read is written
/// delay later, in order, so several chunks can be on the way at once.
void Pump(int from, int to, std::chrono::milliseconds delay)
{
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::pair<Clock::time_point, std::string>> queue;
    bool closed = false;
    std::thread writer([&] {
        for (;;)
        {
            std::unique_lock<std::mutex> hold(lock);
            ready.wait(hold, [&] { return closed || !queue.empty(); });
            if (queue.empty())
                break;
            auto [due, data] = std::move(queue.front());
            queue.pop_front();
            hold.unlock();
            std::this_thread::sleep_until(due);
            ::send(to, data.data(), data.size(), MSG_NOSIGNAL);
        }
        ::shutdown(to, SHUT_WR);
    });
    char buffer[16384];
    for (;;)
    {
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        std::lock_guard<std::mutex> hold(lock);
        queue.emplace_back(Clock::now() + delay, std::string(buffer, static_cast<size_t>(n)));
        ready.notify_one();
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        closed = true;
        ready.notify_one();
    }
    writer.join();
}

/// A simulated slow link in front of the server.
class DelayProxy
{
public:
    DelayProxy(int upstreamPort, int delayMs, bool keepAlive)
        : m_upstream(upstreamPort), m_delay(delayMs), m_keepAlive(keepAlive)
    {
        m_listener = Listen(m_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~DelayProxy()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    void Serve()
    {
        while (!m_stop)
        {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            std::thread([this, client] {
                // The TCP handshake costs a round trip before anything flows.
                std::this_thread::sleep_for(2 * m_delay);
                if (m_keepAlive)
                {
                    FrontEnd(client);
                    ::close(client);
                    return;
                }
                const int server = Connect(m_upstream);
                if (server >= 0)
                {
                    std::thread up([&] { Pump(client, server, m_delay); });
                    Pump(server, client, m_delay);
                    up.join();
                    ::close(server);
                }
                ::close(client);
            }).detach();
        }
    }

    /// Requests one after another on the client's connection, each sent to
    /// the server on a new one; the answer goes back marked keep-alive.
    void FrontEnd(int client)
    {
        std::string pending;
        char buffer[16384];
        for (;;)
        {
            std::size_t end = std::string::npos;
            std::size_t need = std::string::npos;
            while (need == std::string::npos || pending.size() < need)
            {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    return;
                pending.append(buffer, static_cast<size_t>(n));
                end = pending.find("\r\n\r\n");
                if (end != std::string::npos && need == std::string::npos)
                {
                    const std::size_t at = pending.find("Content-Length: ");
                    need = end + 4
                           + (at == std::string::npos || at > end ? 0 : std::stoul(pending.substr(at + 16)));
                }
            }
            const std::string request = pending.substr(0, need);
            pending.erase(0, need);
            std::this_thread::sleep_for(m_delay);
            const int server = Connect(m_upstream);
            if (server < 0)
                return;
            ::send(server, request.data(), request.size(), MSG_NOSIGNAL);
            std::string reply;
            for (ssize_t n; (n = ::recv(server, buffer, sizeof buffer, 0)) > 0;)
                reply.append(buffer, static_cast<size_t>(n));
            ::close(server);
            const std::size_t close = reply.find("Connection: close\r\n");
            if (close != std::string::npos && close < reply.find("\r\n\r\n"))
                reply.replace(close, 19, "Connection: keep-alive\r\n");
            std::this_thread::sleep_for(m_delay);
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
    }

    int m_upstream;
    std::chrono::milliseconds m_delay;
    bool m_keepAlive;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void NewNotepad(NotepadDb& db, const std::string& path, NotepadBuilder notepad = {},
                const std::string& login = kLogin)
{
    if (!notepad.Account(login, kPassword, true).Write(path) || !db.Open(path))
        std::abort();
}

std::string NoteText(int i)
{
    std::string text = "Notatka " + std::to_string(i) + ": ";
    while (text.size() < 2048)
        text += "Zażółć gęślą jaźń, the quick brown fox jumps over the lazy dog. ";
    return text.substr(0, 2048);
}

/// One first run of a new notepad; seconds, or a negative value on failure.
double FirstRun(const std::string& path, const std::string& url, int inFlight, int notes, QuietUi& ui)
{
    NotepadDb db;
    NewNotepad(db, path);
    Synchronizer sync(
        &db, &ui, &online, [url] { return std::make_unique<ServiceClient>(url); }, inFlight, "");
    const auto t0 = Clock::now();
    const bool ok = sync.Synchronize(false);
    const double seconds = Seconds(Clock::now() - t0);
    std::vector<Entry> got;
    if (!ok || db.GetEntries(Entry(), 0, got, NotepadDb::NO_LIMIT) != notes)
    {
        std::fprintf(stderr, "run with %d in flight: %s, %zu notes\n", inFlight, ok ? "ok" : "failed",
                     got.size());
        return -1;
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const int notes = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int delayMs = argc > 2 ? std::atoi(argv[2]) : 25;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const bool keepAlive = argc > 4 && std::string(argv[4]) == "keep-alive";
    wxInitializer wx;
    TempDir dir;

    LocalSyncServer::Options options;
    options.accounts = {{kLogin, kPassword}};
    LocalSyncServer server(options);
    if (!server.IsRunning())
    {
        std::fprintf(stderr, "local sync server: %s\n", server.ErrorText().c_str());
        return 1;
    }
    QuietUi ui;
    {
        NotepadDb seed;
        NewNotepad(seed, dir.File("seed.dry"), NotepadBuilder().Notes(notes, [](int i) {
            Entry e;
            e.id = "n" + std::to_string(i);
            e.subject = "Spotkanie nr " + std::to_string(i);
            e.text = NoteText(i);
            e.category = "0";
            e.date = std::chrono::system_clock::now() - std::chrono::hours(1);
            e.updated = e.date;
            return e;
        }));
        const std::string url = server.BaseUrl();
        Synchronizer up(
            &seed, &ui, &online, [url] { return std::make_unique<ServiceClient>(url); }, 4, "");
        if (!up.Synchronize(false))
        {
            std::fprintf(stderr, "seeding the server failed\n");
            return 1;
        }
    }

    std::unique_ptr<DelayProxy> proxy;
    if (delayMs > 0)
        proxy = std::make_unique<DelayProxy>(server.Port(), delayMs, keepAlive);
    const std::string url = proxy ? proxy->BaseUrl() : server.BaseUrl();
    // As many transfers in flight as the program uses by default.
    const int inFlight =
        QuorvelConfig(dir.File("user.conf"), dir.File("global.conf")).GetInt(INT_SYNC_TRANSFERS);

    std::vector<double> brindlet, floor;
    for (int run = 0; run < runs; ++run)
    {
        const double fast = FirstRun(dir.File("fast.dry"), url, inFlight, notes, ui);
        const double slow = FirstRun(dir.File("slow.dry"), url, 1, notes, ui);
        if (fast < 0 || slow < 0)
            return 1;
        brindlet.push_back(fast);
        floor.push_back(slow);
    }
    std::printf(
        "| first run, %d notes, %s (%d runs) | %d in flight | one after another (floor) | speed-up | aim |\n",
        notes,
        delayMs > 0 ? ("link +" + std::to_string(delayMs) + " ms each way, "
                       + (keepAlive ? "keep-alive front end" : "server closes connections"))
                          .c_str()
                    : "loopback",
        runs, inFlight);
    std::printf("|---|---:|---:|---:|---|\n");
    const double real = Median(brindlet);
    std::printf("| downloading | %.2f s | %.2f s | %.2fx | %s |\n", real, Median(floor), Median(floor) / real,
                real <= 15.0 ? "<= 15 s: met" : "<= 15 s: MISSED");
    return 0;
}
