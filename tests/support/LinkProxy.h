#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

/// A loopback front for a local server, standing where a slow link or
/// another kind of web server stands between a client and the service. It
/// holds every message delayMs in each direction, and a new connection one
/// round trip before anything flows. It either passes bytes through as they
/// come (the server keeps connections as it likes) or answers each
/// connection's one request with "Connection: close" and closes it. It sees
/// what the client does with its connections, as a server would.
class LinkProxy
{
public:
    enum class Mode
    {
        Pass,      ///< bytes through as they come
        CloseEach, ///< one request per connection, answered "Connection: close"
    };

    LinkProxy(int upstreamPort, Mode mode, int delayMs = 0);
    ~LinkProxy();
    LinkProxy(const LinkProxy&) = delete;
    LinkProxy& operator=(const LinkProxy&) = delete;

    bool IsRunning() const { return m_port > 0; }
    std::string BaseUrl() const;

    /// Connections accepted so far.
    int Accepted() const;
    /// Accepted connections the client has not closed yet.
    int OpenByClient() const;
    /// Waits until the client has closed every connection it opened; false
    /// when some are still open after the time-out.
    bool WaitUntilClientClosedAll(std::chrono::milliseconds timeout);

    /// CloseEach: the most requests under way at once (read whole, answer
    /// not yet sent), counted from the last reset.
    int MostRequestsAtOnce() const;
    void ResetMostRequestsAtOnce();
    /// CloseEach: once, holds the requests that contain marker until count
    /// of them are under way together, or until the time-out.
    void GatherOnce(const std::string& marker, int count, std::chrono::milliseconds timeout);

private:
    void Accept();
    void Serve(int id, int client);
    void Pass(int client);
    void AnswerAndClose(int client);
    void Gather(const std::string& request);
    void ClientClosed();
    void Track(int fd);
    void Untrack(int fd);

    int m_upstream;
    Mode m_mode;
    std::chrono::milliseconds m_delay;
    int m_listener = -1;
    int m_port = 0;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stop = false;
    int m_accepted = 0;
    int m_openByClient = 0;
    int m_underWay = 0;
    int m_mostUnderWay = 0;
    std::string m_gatherMarker;
    int m_gatherCount = 0;
    int m_gathered = 0;
    bool m_gatherOpen = false;
    std::chrono::milliseconds m_gatherTimeout{0};
    /// Every socket in use, so a stop can cut them.
    std::set<int> m_sockets;
    std::map<int, std::thread> m_threads;
    std::vector<int> m_finished;
    std::thread m_acceptor;
};
