#pragma once

#include "sync/ServiceMessages.h"

#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct soap;
class RequestLog;
class SyncService;

/// Bounds that keep one slow, stalled or hostile client to one worker.
struct ServerLimits
{
    /// Connections served at once.
    int workers = 16;
    /// Accepted connections waiting for a worker; past that the server stops
    /// accepting until a worker is free (the system's backlog holds the rest).
    int queue = 64;
    /// Longest silence while receiving or sending, and the longest wait for the
    /// next request on a kept-alive connection.
    int idleSeconds = 10;
    /// Longest whole receive or send of one message, however slowly it drips.
    int transferSeconds = 30;
    /// Largest request accepted; a larger announced length is refused unread.
    /// The default carries any note of up to 32 MB of text, however much its
    /// escaping makes it grow on the wire (kLargestNoteMessage, 200 MB).
    std::uint64_t maxRequestBytes = kLargestNoteMessage;
    /// Requests on one kept-alive connection before the server closes it.
    int keepAliveRequests = 100;
    /// A reverse proxy whose X-Forwarded-For names the real client ("" for none).
    std::string trustedProxy;
};

/// The SOAP listener: accepts on one thread and hands each connection to a
/// bounded pool of workers, each with its own copy of the SOAP context.
class SyncServer
{
public:
    SyncServer(SyncService& service, const ServerLimits& limits, RequestLog& log);
    ~SyncServer();
    SyncServer(const SyncServer&) = delete;
    SyncServer& operator=(const SyncServer&) = delete;

    /// Listens on the address and port (0 picks a free port).
    bool Listen(const std::string& address, int port);
    /// The port actually bound.
    int Port() const { return m_port; }
    std::string ErrorText() const { return m_error; }
    /// Serves until stop becomes non-zero, then lets the workers finish.
    void Run(const volatile std::sig_atomic_t& stop);
    /// Answers one request read from memory, with the listener's limits,
    /// and returns the whole reply; for tests and fuzzing without sockets.
    std::string ServeFromMemory(const std::string& request);

private:
    void Work();
    /// Serves the requests of one connection; fromNetwork is false for a
    /// request read from memory.
    void Serve(struct soap* connection, bool fromNetwork = true);

    struct soap* m_soap = nullptr;
    SyncService& m_service;
    ServerLimits m_limits;
    RequestLog& m_log;
    int m_port = 0;
    std::string m_error;

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_taken;
    std::deque<struct soap*> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
