/*
 * Hands calls out to worker threads while the calling thread reports their results. Run picks the
 * services before any worker starts. The workers then claim calls through a shared atomic index
 * and queue results under a mutex, while the calling thread drains that queue, passes each result
 * to done and asks tick whether to go on. The connection uses counted in one run set
 * m_serverCloses, which decides how many threads the next run gets.
 */
#include "sync/TransferPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A count below 1 becomes 1: with 0, Run would start no worker and loop until tick asked to stop.
TransferPool::TransferPool(Factory factory, int inFlight)
    : m_factory(std::move(factory)), m_inFlight(std::max(1, inFlight))
{}

TransferPool::TransferPool(std::unique_ptr<WebService> service) : m_inFlight(1)
{
    m_services.push_back(std::move(service));
}

TransferPool::~TransferPool() = default;

int TransferPool::InFlight() const
{
    // A single service given at construction cannot be multiplied.
    if (!m_serverCloses || !m_factory)
        return m_inFlight;
    // With 4 asked for this gives min(8, 12) = 8, with 8 it gives 12, and with 20 the outer max
    // keeps 20.
    return std::max(m_inFlight, std::min(2 * m_inFlight, kMaxInFlightWhenClosing));
}

void TransferPool::CloseConnections()
{
    for (const std::unique_ptr<WebService>& service : m_services)
        service->CloseConnection();
}

WebService& TransferPool::ServiceAt(std::size_t index)
{
    while (m_services.size() <= index)
        m_services.push_back(m_factory());
    return *m_services[index];
}

bool TransferPool::Run(const std::vector<Call>& calls, const Done& done, const Tick& tick)
{
    if (calls.empty())
        return tick();

    struct Finished
    {
        std::size_t index;
        int rc;
        ServiceFailure failure;
    };
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Finished> finished;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    // Calls whose connection the server kept, and calls it closed after them.
    std::atomic<int> kept{0};
    std::atomic<int> closed{0};

    const std::size_t threads = std::min<std::size_t>(InFlight(), calls.size());
    std::vector<WebService*> services;
    // Services are made here, on the calling thread, because no lock guards m_services.
    for (std::size_t i = 0; i < threads; ++i)
        services.push_back(&ServiceAt(i));

    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t)
    {
        workers.emplace_back([&, service = services[t]] {
            for (;;)
            {
                if (stop)
                    return;
                const std::size_t index = next++;
                if (index >= calls.size())
                    return;
                const int rc = calls[index](*service);
                // Read before this worker's next call, which would replace what the service knows
                // about this one.
                const ConnectionUse use = service->LastConnection();
                if (use == ConnectionUse::Kept)
                    ++kept;
                else if (use == ConnectionUse::Closed)
                    ++closed;
                ServiceFailure failure = rc != 0 ? service->GetLastFailure() : ServiceFailure();
                std::lock_guard<std::mutex> hold(lock);
                finished.push_back({index, rc, std::move(failure)});
                changed.notify_one();
            }
        });
    }

    // Every started call is reported, so the caller can count and store it.
    std::size_t reported = 0;
    bool stopped = false;
    bool cut = false;
    std::chrono::steady_clock::time_point stoppedAt;
    // A worker that finds no call left has still raised next, so it can pass the end, hence the
    // min.
    auto started = [&] { return std::min(next.load(), calls.size()); };
    while (reported < (stopped ? started() : calls.size()))
    {
        std::deque<Finished> batch;
        {
            std::unique_lock<std::mutex> hold(lock);
            // Wakes for a result or after kTickMs, so tick is called even while no call finishes.
            changed.wait_for(hold, std::chrono::milliseconds(kTickMs), [&] { return !finished.empty(); });
            batch.swap(finished);
        }
        for (const Finished& f : batch)
            done(f.index, f.rc, f.failure);
        reported += batch.size();

        // The window stays alive while the calls under way finish.
        const bool goOn = tick();
        // The first false is final: a later true from tick does not resume the run.
        if (!stopped && !goOn)
        {
            stopped = true;
            stop = true;
            stoppedAt = std::chrono::steady_clock::now();
        }
        if (stopped && !cut
            && std::chrono::steady_clock::now() - stoppedAt > std::chrono::milliseconds(kGraceMs))
        {
            cut = true;
            for (WebService* service : services)
                service->Abort();
        }
    }
    for (std::thread& worker : workers)
        worker.join();
    // Anything that finished while joining.
    for (const Finished& f : finished)
        done(f.index, f.rc, f.failure);
    // Done after the joins, since an abort holds until cleared and the services are kept for later
    // runs.
    if (cut)
        for (WebService* service : services)
            service->ClearAbort();
    // Unknown counts for neither side, and a tie, such as 0 to 0, leaves the flag as it was.
    if (closed > kept)
        m_serverCloses = true;
    else if (kept > closed)
        m_serverCloses = false;
    return !stopped;
}
