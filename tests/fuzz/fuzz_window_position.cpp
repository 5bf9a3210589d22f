/*
 * Parses the same bytes as Latin-1 and as UTF-8, since invalid UTF-8 decodes to an empty string;
 * only crashes count.
 */
#include "app/WindowPosition.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseWindowPosition(wxString::From8BitData(text.data(), text.size()));
    ParseWindowPosition(wxString::FromUTF8(text.data(), text.size()));
    return 0;
}
