#pragma once

#include <functional>
#include <vector>

/// SIGTERM, SIGINT and SIGHUP (a log-out, a shut-down, Ctrl+C in the
/// terminal) handed to the main loop as one call, instead of ending the
/// process before what was typed is stored. Undone on destruction.
class TerminationSignals
{
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> m_onSignal;
    std::vector<unsigned> m_sources;
};
