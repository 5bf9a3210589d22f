#include "store/StorageDate.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

// A zone with daylight saving, so the repeated and the skipped hours are reached.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    StorageTime time;
    if (!ParseStorageDate(text, time))
    {
        if (time)
            std::abort(); // a failed parse must leave the time unchanged
        return 0;
    }
    // What was read can be written and read back to the same moment.
    const std::string written = FormatStorageDate(time);
    StorageTime again;
    if (!ParseStorageDate(written, again) || FormatStorageDate(again) != written)
        std::abort();
    return 0;
}
