// Writes a notepad of n notes (about 2 KB each, titles like people write
// them) and the settings that make the program reopen it at start.
//   make_bench_notepad <notepad> <n> <settings file> [language index]
#include "app/QuorvelConfig.h"
#include "tests/support/NotepadBuilder.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

const char* const kTitleWords[] = {"Spotkanie", "Zakupy",  "Lista",   "Plan",     "Budżet",   "Kraków",
                                   "wyjazd",    "na",      "weekend", "z",        "Anną",     "Meeting",
                                   "notes",     "Project", "review",  "ideas",    "for",      "the",
                                   "garden",    "Przepis", "ciasto",  "urodziny", "Tomka",    "faktura",
                                   "marzec",    "Q3",      "report",  "draft",    "dentysta", "książki"};
const char* const kTextWords[] = {
    "the",     "and",    "to",     "of",      "a",        "in",       "that",    "is",  "for",  "it",
    "with",    "as",     "was",    "on",      "be",       "i",        "w",       "się", "na",   "nie",
    "do",      "że",     "jest",   "to",      "jak",      "ale",      "już",     "tak", "żeby", "spotkanie",
    "projekt", "termin", "budżet", "zadanie", "deadline", "customer", "feedback"};

// Joins random words until the text holds at least minBytes bytes. The last word may carry it past
// that, and letters such as "ż" count as two bytes in UTF-8.
std::string Pick(std::mt19937& rng, const char* const* words, size_t count, size_t minBytes)
{
    std::string text;
    while (text.size() < minBytes)
    {
        // No separator before the first word; later, about one gap in 14 ends a sentence and a
        // line.
        if (!text.empty())
            text += rng() % 14 == 0 ? ".\n" : " ";
        text += words[rng() % count];
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
    {
        std::fprintf(stderr, "usage: %s <notepad> <notes> <settings file> [language index]\n", argv[0]);
        return 2;
    }
    // Text without leading digits gives 0 here.
    const int n = std::atoi(argv[2]);
    // The fixed seed repeats the same draws on each run.
    std::mt19937 rng(2024);
    const auto now = std::chrono::system_clock::now();
    // Notes are made in order, so the same n gives the same notepad.
    NotepadBuilder notepad;
    notepad.Notes(n, [&](int i) {
        Entry e;
        // Counting up from 100000000 keeps the ids distinct and nine digits long while i stays
        // under 900,000,000.
        e.id = std::to_string(100000000 + i);
        // The least length, 12 to 39 bytes, is drawn before Pick runs, since arguments are
        // evaluated before the call.
        e.subject = Pick(rng, kTitleWords, sizeof kTitleWords / sizeof *kTitleWords, 12 + rng() % 28);
        e.text = Pick(rng, kTextWords, sizeof kTextWords / sizeof *kTextWords, 2048);
        // About one note in five gets category "1".
        e.category = rng() % 5 == 0 ? "1" : "0";
        // Spreads the notes over the last 2,000,000 minutes, which is about 3.8 years.
        e.date = now - std::chrono::minutes(rng() % 2000000);
        e.updated = e.date;
        return e;
    });
    // The notepad is written before the settings, so a failure here ends the run without touching
    // the settings file.
    if (!notepad.Write(argv[1]))
    {
        std::fprintf(stderr, "%s\n", notepad.Error().c_str());
        return 1;
    }

    // Declared before config, so the library is still initialised when config is destroyed.
    wxInitializer wx;
    QuorvelConfig config(wxString::FromUTF8(argv[3]), wxString::FromUTF8(argv[3]) + ".global");
    config.SetBool(BOOL_SPLASH, false);
    config.SetBool(BOOL_FIRST_RUN, false);
    config.SetBool(BOOL_LOAD_RECENT_DB, true);
    config.SetBool(BOOL_WORK_OFFLINE, true);
    config.SetString(STRING_RECENT_DB, wxString::FromUTF8(argv[1]));
    config.SetString(STRING_LAST_ID, "");
    // Without the optional argument no language is set here.
    if (argc == 5)
        config.SetInt(INT_LANGUAGE, std::atoi(argv[4]));
    return 0;
}
