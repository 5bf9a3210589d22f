#pragma once

#include "sync/ServiceMessages.h"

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
    /// The largest answer: one that carries any note the server may hold.
    std::uint64_t maxResponseBytes = kLargestNoteMessage;
};
