/*
 * Makes numbered notes and notepads of a chosen size, and reads test settings from the
 * environment. MakeNotepad feeds MakeNote to the builder one index at a time, so ids run from
 * note-0 to note-(n-1).
 */
#include "tests/support/RobustnessSupport.h"

#include "tests/support/NotepadBuilder.h"

#include <cstdlib>
#include <random>

std::string NoteId(int i)
{
    return "note-" + std::to_string(i);
}

Entry MakeNote(int i, const std::string& text)
{
    Entry entry;
    entry.id = NoteId(i);
    entry.subject = "Notatka " + std::to_string(i) + " – zakupy";
    // Notes 0, 4 and 8 get "1", while 1, 2 and 3 get "0".
    entry.category = i % 4 == 0 ? "1" : "0";
    entry.date = StorageNow();
    entry.updated = entry.date;
    entry.text = text;
    // size() counts bytes, not letters. The text may pass 2048 by less than one filler sentence,
    // and a longer one is left as it is.
    while (entry.text.size() < 2048)
        entry.text += " Zażółć gęślą jaźń, the quick brown fox.";
    return entry;
}

bool MakeNotepad(const std::string& path, int n)
{
    return NotepadBuilder()
        .Notes(n, [](int i) { return MakeNote(i, "text of note " + std::to_string(i)); })
        .Write(path);
}

unsigned TestSeed()
{
    // A value that is set but not a number gives seed 0, not a random one.
    if (const char* text = std::getenv("BRINDLET_TEST_SEED"))
        return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    return std::random_device{}();
}

int EnvInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    // An empty variable counts as unset, but text that does not start with a number gives 0, not
    // the fallback.
    return text && *text ? std::atoi(text) : fallback;
}
