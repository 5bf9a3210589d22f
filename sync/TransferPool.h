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

    int InFlight() const { return m_inFlight; }

    /// How often tick is called while calls are under way.
    static constexpr int kTickMs = 40;
    /// How long calls under way may go on after a stop before they are cut.
    static constexpr int kGraceMs = 1500;

private:
    WebService& ServiceAt(std::size_t index);

    Factory m_factory;
    int m_inFlight;
    std::vector<std::unique_ptr<WebService>> m_services;
};
