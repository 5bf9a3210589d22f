/*
 * Listens on a loopback port and relays TCP connections to an upstream port with an added delay.
 * One acceptor thread starts a thread per connection, which either pumps bytes both ways through
 * timed queues or reads one request, forwards it over a fresh upstream connection and sends back
 * the answer marked for closing. Counters, the gather gate, the stop flag and the sockets in use
 * are shared under one mutex; a condition variable wakes those waiting for clients to close, for a
 * gathered group or for the stop. Stopping shuts the sockets down, which ends blocked reads, and
 * then joins the threads.
 */
#include "tests/support/LinkProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>

namespace {

using Clock = std::chrono::steady_clock;

int Connect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    {
        ::close(fd);
        return -1;
    }
    // Without this, small writes may be held back to be merged, which would add waits on top of
    // the chosen delay.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool SendAll(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size())
    {
        // One send may take only part of the data, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a signal
        // that would end the test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// Reads one HTTP message: headers and a Content-Length body, or without a
/// length everything up to the end of the stream when untilEnd. False when
/// the stream ended before the message did.
bool ReadMessage(int fd, std::string& message, bool untilEnd)
{
    message.clear();
    std::size_t need = std::string::npos;
    char buffer[16384];
    for (;;)
    {
        if (need == std::string::npos)
        {
            const std::size_t end = message.find("\r\n\r\n");
            if (end != std::string::npos)
            {
                // Header names may come in any case, hence the lower-case copy. The 17 skipped
                // below is the length of the searched text: with the blank line found at offset 60
                // and a length of 5, need becomes 60 + 4 + 5 = 69 bytes.
                const std::string head = Lower(message.substr(0, end));
                const std::size_t at = head.find("\r\ncontent-length:");
                if (at != std::string::npos)
                    need = end + 4 + std::strtoul(head.c_str() + at + 17, nullptr, 10);
                else if (!untilEnd)
                    need = end + 4;
            }
        }
        if (need != std::string::npos && message.size() >= need)
            return true;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // The end of the stream completes a message only if no length was given, the caller allows
        // it and the headers are whole. A body shorter than its stated length counts as a failure.
        if (n <= 0)
            return untilEnd && need == std::string::npos && message.find("\r\n\r\n") != std::string::npos;
        message.append(buffer, static_cast<std::size_t>(n));
    }
}

/// Makes the message's Connection header say close, whatever it said.
void SayConnectionClose(std::string& message)
{
    const std::size_t end = message.find("\r\n\r\n");
    if (end == std::string::npos)
        return;
    const std::string head = Lower(message.substr(0, end));
    const std::size_t at = head.find("\r\nconnection:");
    if (at == std::string::npos)
    {
        message.insert(end, "\r\nConnection: close");
        return;
    }
    // The last header has no line break within head, which stops before the blank line; the
    // replacement then runs up to end.
    const std::size_t lineEnd = head.find("\r\n", at + 2);
    message.replace(at + 2, (lineEnd == std::string::npos ? end : lineEnd) - (at + 2), "Connection: close");
}

/// One direction of a passed connection: every chunk read is written delay
/// later, in order, so several chunks can be on the way at once.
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
            // The end of input does not drop queued chunks: the writer leaves only once the queue
            // is empty, and then passes the end of the stream on.
            ready.wait(hold, [&] { return closed || !queue.empty(); });
            if (queue.empty())
                break;
            auto [due, data] = std::move(queue.front());
            queue.pop_front();
            // Releasing the lock before sleeping lets the reader go on queueing. With a delay of
            // 50 ms, chunks read at 0 and 5 ms leave at about 50 and 55 ms, not at 50 and 100.
            hold.unlock();
            std::this_thread::sleep_until(due);
            SendAll(to, data);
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
        queue.emplace_back(Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(n)));
        ready.notify_one();
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        closed = true;
        ready.notify_one();
    }
    writer.join();
}

/// Reads and drops whatever comes until the peer closes (or the socket is cut).
void DrainUntilClosed(int fd)
{
    char buffer[4096];
    while (::recv(fd, buffer, sizeof buffer, 0) > 0)
    {}
}

} // namespace

LinkProxy::LinkProxy(int upstreamPort, Mode mode, int delayMs)
    : m_upstream(upstreamPort), m_mode(mode), m_delay(delayMs)
{
    // The port in addr stays 0, so the system picks a free one and getsockname reads it back. On
    // failure m_port stays 0 and no acceptor starts, which is how IsRunning() reports it.
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listener, 256) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread([this] { Accept(); });
}

// Sets the stop flag and cuts the sockets before joining, since connection threads may be blocked
// in recv or waiting in Gather.
LinkProxy::~LinkProxy()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
        for (int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    m_changed.notify_all();
    if (m_acceptor.joinable())
        m_acceptor.join();
    // The acceptor starts nothing more; cut whatever it started last.
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without holding m_lock, because ending threads still need it to untrack their sockets
    // and report themselves finished. With the acceptor gone, nothing else changes m_threads.
    for (auto& [id, thread] : m_threads)
        thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

std::string LinkProxy::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

int LinkProxy::Accepted() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_accepted;
}

int LinkProxy::OpenByClient() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_openByClient;
}

bool LinkProxy::WaitUntilClientClosedAll(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, timeout, [this] { return m_openByClient == 0; });
}

int LinkProxy::MostRequestsAtOnce() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mostUnderWay;
}

void LinkProxy::ResetMostRequestsAtOnce()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Requests still under way count towards the new peak, so the reset goes to their number and
    // not to zero.
    m_mostUnderWay = m_underWay;
}

void LinkProxy::GatherOnce(const std::string& marker, int count, std::chrono::milliseconds timeout)
{
    // Each call arms the gate afresh, with nothing gathered and the gate closed.
    std::lock_guard<std::mutex> hold(m_lock);
    m_gatherMarker = marker;
    m_gatherCount = count;
    m_gatherTimeout = timeout;
    m_gathered = 0;
    m_gatherOpen = false;
}

void LinkProxy::Accept()
{
    int nextId = 0;
    for (;;)
    {
        std::vector<std::thread> done;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_stop)
                return;
            // A thread cannot join itself, so Serve leaves its id here and the acceptor collects
            // it on a later round, joining outside the lock.
            for (int id : m_finished)
            {
                done.push_back(std::move(m_threads.at(id)));
                m_threads.erase(id);
            }
            m_finished.clear();
        }
        for (std::thread& thread : done)
            thread.join();

        // The wait is limited to 50 ms so that the loop returns to check the stop flag and collect
        // finished threads even when no client connects.
        pollfd listening{m_listener, POLLIN, 0};
        if (::poll(&listening, 1, 50) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_stop)
        {
            ::close(client);
            return;
        }
        ++m_accepted;
        ++m_openByClient;
        m_sockets.insert(client);
        const int id = nextId++;
        // The thread is started and stored under the lock that Serve needs to report its id, so an
        // id in m_finished already has its entry in m_threads.
        m_threads.emplace(id, std::thread([this, id, client] { Serve(id, client); }));
    }
}

void LinkProxy::Serve(int id, int client)
{
    // A new connection costs a round trip before anything flows.
    std::this_thread::sleep_for(2 * m_delay);
    if (m_mode == Mode::Pass)
        Pass(client);
    else
        AnswerAndClose(client);
    // Untracked before closing: the system may reuse the number at once, and a stop would
    // otherwise cut an unrelated socket.
    Untrack(client);
    ::close(client);
    std::lock_guard<std::mutex> hold(m_lock);
    m_finished.push_back(id);
}

void LinkProxy::Pass(int client)
{
    const int server = Connect(m_upstream);
    if (server < 0)
    {
        ClientClosed();
        return;
    }
    Track(server);
    // Each direction needs its own thread, as both can carry data at once. The client counts as
    // closed when its sending side ends, even if the server is still answering.
    std::thread up([&] {
        Pump(client, server, m_delay);
        ClientClosed();
    });
    Pump(server, client, m_delay);
    up.join();
    Untrack(server);
    ::close(server);
}

void LinkProxy::AnswerAndClose(int client)
{
    std::string request;
    if (!ReadMessage(client, request, false))
    {
        ClientClosed();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_underWay;
        m_mostUnderWay = std::max(m_mostUnderWay, m_underWay);
    }
    Gather(request);
    std::this_thread::sleep_for(m_delay);

    // The server is asked to close too, so its answer ends with the stream.
    SayConnectionClose(request);
    std::string reply;
    const int server = Connect(m_upstream);
    if (server >= 0)
    {
        Track(server);
        // A broken answer is dropped whole, so the client sees a connection closed without a reply
        // rather than half a message.
        if (SendAll(server, request) && !ReadMessage(server, reply, true))
            reply.clear();
        Untrack(server);
        ::close(server);
    }
    SayConnectionClose(reply);
    std::this_thread::sleep_for(m_delay);
    {
        // Before the answer leaves: once the client has it, it may start
        // its next call.
        std::lock_guard<std::mutex> hold(m_lock);
        --m_underWay;
    }
    if (!reply.empty())
        SendAll(client, reply);
    ::shutdown(client, SHUT_WR);
    // The proxy has only ended its own sending side. Waiting for the client's end keeps
    // OpenByClient() a count of what the client did.
    DrainUntilClosed(client);
    ClientClosed();
}

void LinkProxy::Gather(const std::string& request)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_gatherCount <= 0 || m_gatherOpen || request.find(m_gatherMarker) == std::string::npos)
        return;
    // With a count of 3, the first two matching requests wait here and release the lock; the third
    // skips the wait and opens the gate for all. If one waiter times out first, it opens the gate
    // for the others too.
    if (++m_gathered < m_gatherCount)
        m_changed.wait_for(hold, m_gatherTimeout, [this] { return m_gatherOpen || m_stop; });
    // Once open (all gathered, or the time-out passed) it stays open.
    m_gatherOpen = true;
    m_changed.notify_all();
}

void LinkProxy::ClientClosed()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        --m_openByClient;
    }
    m_changed.notify_all();
}

void LinkProxy::Track(int fd)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_sockets.insert(fd);
    // A socket registered after the destructor's sweep would be missed by it, so it is cut here.
    if (m_stop)
        ::shutdown(fd, SHUT_RDWR);
}

void LinkProxy::Untrack(int fd)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_sockets.erase(fd);
}
