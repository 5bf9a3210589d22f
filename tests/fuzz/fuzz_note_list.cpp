/*
 * Turns the raw input into text for ReadNoteList and aborts, which the fuzzer reports as a crash,
 * when an id, date or deleted piece still holds a separator.
 */
#include "sync/ListReaders.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const NoteListItem& item : ReadNoteList(text))
    {
        // Separators never leak into the pieces.
        for (const std::string* piece : {&item.id, &item.date, &item.deleted})
            if (piece->find('|') != std::string::npos || piece->find(',') != std::string::npos)
                std::abort();
    }
    return 0;
}
