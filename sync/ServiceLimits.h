#pragma once

#include <cstdint>

/// Bounds on one web-service call, so a broken or hostile server cannot hang
/// the program or fill its memory. Times in milliseconds.
struct ServiceLimits
{
    int connectMs = 10000;
    int sendMs = 10000;
    int receiveMs = 20000;
    /// Whole send or whole receive of one message, however slowly it drips
    /// (applied in whole seconds, rounded up).
    int transferMs = 20000;
    std::uint64_t maxResponseBytes = 32u * 1024u * 1024u;
};
