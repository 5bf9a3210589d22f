#include "sync/ListReaders.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto pairs = ReadKeyList(text);
    // Every key and value is a piece of the input: their lengths cannot exceed it.
    size_t total = 0;
    for (const auto& [key, value] : pairs)
        total += key.size() + value.size();
    if (total > size)
        std::abort();
    SplitPieces(text, '@');
    return 0;
}
