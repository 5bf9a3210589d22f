#pragma once

#include "sync/WebService.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Runs web-service calls on worker threads, each thread with a service of
/// its own, while the calling thread stays free: it receives every finished
/// call, in the order they finish, and is called back regularly between
/// them to keep a window alive and to ask whether to stop.
///
/// When most calls find that the server closes each connection after its
/// answer, every later call pays a new connection (a round trip more, more
/// still with TLS); the pool then runs twice as many calls at once, but never
/// more than kMaxInFlightWhenClosing, and goes back to the asked number as
/// soon as the server keeps connections again.
class TransferPool
{
public:
    using Factory = std::function<std::unique_ptr<WebService>()>;
    /// One call; the service is the worker's own.
    using Call = std::function<int(WebService&)>;
    /// A finished call: its index, result and what went wrong (kind None
    /// when rc is 0).
    using Done = std::function<void(std::size_t index, int rc, const ServiceFailure& failure)>;
    /// Between finished calls; false asks to stop.
    using Tick = std::function<bool()>;

    /// Services come from the factory as threads first need them and are
    /// kept, with their connections, for later runs.
    TransferPool(Factory factory, int inFlight);
    /// A single service: one call at a time, still off the calling thread.
    explicit TransferPool(std::unique_ptr<WebService> service);
    ~TransferPool();
    TransferPool(const TransferPool&) = delete;
    TransferPool& operator=(const TransferPool&) = delete;

    /// Runs the calls, at most InFlight() at once. After a tick returned
    /// false no further call starts; calls already under way may finish
    /// (done is called for them) and are cut after a short grace. False when
    /// stopped that way.
    bool Run(const std::vector<Call>& calls, const Done& done, const Tick& tick);

    /// Calls the next Run makes at once.
    int InFlight() const;
    /// True when the last calls found the server closing every connection.
    bool ServerClosesConnections() const { return m_serverCloses; }

    /// Closes the connections the services keep open, so a finished run
    /// holds nothing on the server. Not while Run is under way.
    void CloseConnections();

    /// The most calls at once against a server that closes its connections,
    /// unless more were asked for.
    static constexpr int kMaxInFlightWhenClosing = 12;

    /// How often tick is called while calls are under way.
    static constexpr int kTickMs = 40;
    /// How long calls under way may go on after a stop before they are cut.
    static constexpr int kGraceMs = 1500;

private:
    WebService& ServiceAt(std::size_t index);

    Factory m_factory;
    int m_inFlight;
    bool m_serverCloses = false;
    std::vector<std::unique_ptr<WebService>> m_services;
};
