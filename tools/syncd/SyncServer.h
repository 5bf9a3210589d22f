#pragma once

#include <csignal>
#include <string>

struct soap;
class SyncService;

/// The SOAP listener: one request at a time, bounded in time and size,
/// answered by a SyncService.
class SyncServer
{
public:
    explicit SyncServer(SyncService& service);
    ~SyncServer();
    SyncServer(const SyncServer&) = delete;
    SyncServer& operator=(const SyncServer&) = delete;

    /// Listens on the address and port (0 picks a free port).
    bool Listen(const std::string& address, int port);
    /// The port actually bound.
    int Port() const { return m_port; }
    std::string ErrorText() const { return m_error; }
    /// Serves until stop becomes non-zero.
    void Run(const volatile std::sig_atomic_t& stop);
    /// Answers one request read from memory, with the listener's limits,
    /// and returns the whole reply; for tests and fuzzing without sockets.
    std::string ServeFromMemory(const std::string& request);

private:
    struct soap* m_soap = nullptr;
    SyncService& m_service;
    int m_port = 0;
    std::string m_error;
};
