// Notepad store speed: each store operation next to the same query run through
// the raw sqlite3 C API on the same file, so the wrapper's cost is visible.
#include "store/NoteList.h"
#include "store/NotepadCopy.h"
#include "store/NotepadDb.h"
#include "store/RecoveryJournal.h"
#include "tests/support/NotepadBuilder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kWords[] = {"meeting", "budget",   "Anna",     "project",  "zakupy",  "lista",  "spotkanie",
                              "plan",    "review",   "ideas",    "książka",  "trip",    "Kraków", "notes",
                              "draft",   "report",   "call",     "dentist",  "przepis", "ciasto", "garden",
                              "weekend", "urodziny", "Tomek",    "invoice",  "server",  "backup", "design",
                              "żółty",   "release",  "faktura",  "quarter",  "holiday", "recipe", "workshop",
                              "kino",    "homework", "deadline", "feedback", "summary"};
constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];
constexpr int kRareEvery = 1000; // one note in a thousand holds the rare word
// Must stay out of kWords: otherwise ordinary text would hold it too and the search hits would no
// longer be rare.
const char* const kRareWord = "platypus";

// Builds text of at least minBytes bytes, overshooting by less than a separator and a word. The
// result depends only on the generator's state, so equal seeds and equal call orders give equal
// text.
std::string Words(std::mt19937& rng, size_t minBytes)
{
    std::string text;
    while (text.size() < minBytes)
    {
        if (!text.empty())
            text += rng() % 12 == 0 ? ".\n" : " ";
        text += kWords[rng() % kWordCount];
    }
    return text;
}

std::string Title(std::mt19937& rng)
{
    // Asks for 10 to 39 bytes, so the title is never empty and title[0] exists.
    std::string title = Words(rng, 10 + rng() % 30);
    // Works on a single byte: "budget" becomes "Budget", while in the default C locale the first
    // byte of "żółty" stays as it is. The cast keeps bytes above 127 from reaching toupper as
    // negative numbers.
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

// The notepads are written with these ids and the load and save benchmarks look them up again, so
// both sides must build them here.
std::string Id(int i)
{
    return "note-" + std::to_string(i);
}

// Owns a temporary folder and the notepads in it, one per size, shared by the benchmarks of a run.
// A benchmark that writes to a notepad therefore changes what later ones of the same size read.
class Datasets
{
public:
    Datasets()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindlet-bench-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so the folder name is valid only after
        // the call.
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
    }
    ~Datasets() { std::filesystem::remove_all(m_folder); }
    const std::string& Folder() const { return m_folder; }

    /// A notepad with n notes of about 2 KB, made once.
    const std::string& Path(int n)
    {
        // The returned reference stays good when other sizes are added later, since a std::map
        // does not move its elements.
        auto it = m_paths.find(n);
        if (it != m_paths.end())
            return it->second;
        const std::string path = m_folder + "/notes-" + std::to_string(n) + ".dry";
        // Seeded afresh for each size, so the text does not depend on which sizes were made
        // before.
        std::mt19937 rng(42);
        NotepadBuilder notepad;
        notepad.Notes(n, [&rng](int i) {
            Entry e;
            // Ages run up to 20,000 hours, a little over two years.
            e.date = std::chrono::system_clock::now() - std::chrono::hours(rng() % 20000);
            e.updated = e.date;
            e.category = rng() % 4 == 0 ? "1" : "0";
            e.subject = Title(rng);
            e.text = Words(rng, 2048);
            if (i % kRareEvery == 0)
                e.text += std::string(" ") + kRareWord;
            e.id = Id(i);
            // About one note in 20 is marked deleted, whether or not it holds the rare word, so a
            // search for notes not deleted may find fewer than n / 1000.
            e.deleted = rng() % 20 == 0;
            return e;
        });
        // Without its data no benchmark would mean anything, so the whole run stops.
        if (!notepad.Write(path))
            std::abort();
        return m_paths.emplace(n, path).first->second;
    }

private:
    std::string m_folder;
    std::map<int, std::string> m_paths;
};

Datasets& Data()
{
    // Made at the first call and destroyed at normal exit, which removes the folder. Until a
    // benchmark asks for data, nothing is written to disk.
    static Datasets data;
    return data;
}

// A plain SQLite connection that closes with its scope. Statements on it must be finalized before
// that, as the loops below do on each turn.
struct Raw
{
    explicit Raw(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            std::abort();
        // Waits up to five seconds for a lock held by another connection instead of failing at
        // once.
        sqlite3_busy_timeout(db, 5000);
    }
    ~Raw() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

std::string Text(sqlite3_stmt* stmt, int i)
{
    // SQL NULL comes back as a null pointer and turns into an empty string. The length is asked
    // for after the text, because fetching the text may convert the value and change its byte
    // count.
    const auto* t = sqlite3_column_text(stmt, i);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, i)) : "";
}

struct RawRow
{
    std::string id, subject, category, updated, deleted;
};

// --- Listing the notes tree ---

void BM_List_Store(benchmark::State& state)
{
    NotepadDb db;
    // Making and opening the notepad happens before the timed loop, so neither is part of the
    // result.
    db.Open(Data().Path(state.range(0)));
    Entry filter;
    std::vector<Entry> list;
    for (auto _ : state)
    {
        const int n = db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, list, NotepadDb::NO_LIMIT);
        // Keeps the compiler from treating the result as unused.
        benchmark::DoNotOptimize(n);
    }
    // Gives a rate in notes per second: 10 turns over a list of 950 count as 9500 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}

// The same listing in Polish alphabetical order (ICU sort keys, as under a Polish interface).
void BM_List_StorePolish(benchmark::State& state)
{
    // The order is set on the class, not on one connection, so it must be put back afterwards or
    // later benchmarks would run with it.
    NotepadDb::SetTitleOrder("pl");
    BM_List_Store(state);
    NotepadDb::SetTitleOrder("");
}

// The notes list as the main window gets it, in the interface language's order.
void ListNotes(benchmark::State& state, const char* order)
{
    // Set before the notepad is opened and cleared at the end, as in the benchmark above.
    NotepadDb::SetTitleOrder(order);
    NotepadDb db;
    db.Open(Data().Path(state.range(0)));
    NoteList notes;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.ListNotes(notes));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(notes.Count()));
    NotepadDb::SetTitleOrder("");
}

void BM_ListNotes_English(benchmark::State& state)
{
    ListNotes(state, "en");
}

void BM_ListNotes_Polish(benchmark::State& state)
{
    ListNotes(state, "pl");
}

// Times any listing query with one parameter and at least five text columns, taken in the order of
// RawRow's fields.
void RawList(benchmark::State& state, const char* sql)
{
    Raw raw(Data().Path(state.range(0)));
    size_t rows = 0;
    for (auto _ : state)
    {
        // Preparing and finalizing stay inside the loop, so each turn pays for compiling the SQL
        // as well as running it.
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw.db, sql, -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, "%0%", -1, SQLITE_TRANSIENT);
        // A new list each turn, so growing it and copying the strings is part of the raw time.
        std::vector<RawRow> list;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            list.push_back({Text(stmt, 0), Text(stmt, 1), Text(stmt, 2), Text(stmt, 3), Text(stmt, 4)});
        sqlite3_finalize(stmt);
        rows = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows));
}

void BM_List_Raw(benchmark::State& state)
{
    RawList(state,
            "SELECT id, subject, category, updated, deleted FROM entries "
            "WHERE deleted LIKE ? ORDER BY subject");
}

// The raw query plus reading `updated` into a time as the store must: the
// part of the store's time that no wrapper could avoid.
void BM_List_RawParsed(benchmark::State& state)
{
    Raw raw(Data().Path(state.range(0)));
    size_t rows = 0;
    for (auto _ : state)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw.db,
                           "SELECT id, subject, category, updated, deleted FROM entries "
                           "WHERE deleted LIKE ? ORDER BY subject",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, "%0%", -1, SQLITE_TRANSIENT);
        std::vector<std::pair<RawRow, StorageTime>> list;
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            StorageTime updated;
            // Column 3 is `updated`. It is read twice, once for parsing and once for the row, so
            // this figure includes one more string copy than BM_List_Raw.
            ParseStorageDate(Text(stmt, 3), updated);
            list.push_back(
                {{Text(stmt, 0), Text(stmt, 1), Text(stmt, 2), Text(stmt, 3), Text(stmt, 4)}, updated});
        }
        sqlite3_finalize(stmt);
        rows = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows));
}

// The same query kept off the list index: what the index saves.
void BM_List_RawNoIndex(benchmark::State& state)
{
    // NOT INDEXED forbids SQLite any index on the table, so it scans the table and sorts the rows
    // itself.
    RawList(state,
            "SELECT id, subject, category, updated, deleted FROM entries NOT INDEXED "
            "WHERE deleted LIKE ? ORDER BY subject");
}

// --- One note ---

void BM_Load_Store(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    NotepadDb db;
    db.Open(Data().Path(n));
    // BM_Load_Raw uses the same seed, so both ask for the same sequence of notes.
    std::mt19937 rng(7);
    for (auto _ : state)
    {
        // A fresh entry each turn, so nothing is left over from the previous note.
        Entry e;
        // The remainder lies between 0 and n - 1, the numbers the notes were made with.
        e.id = Id(static_cast<int>(rng() % n));
        db.GetEntry(e);
        benchmark::DoNotOptimize(e.text.data());
    }
}

void BM_Load_Raw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Raw raw(Data().Path(n));
    std::mt19937 rng(7);
    for (auto _ : state)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw.db, "SELECT * FROM entries WHERE id = ?", -1, &stmt, nullptr);
        const std::string id = Id(static_cast<int>(rng() % n));
        // SQLITE_TRANSIENT makes SQLite take its own copy of the id.
        sqlite3_bind_text(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        std::vector<std::string> row;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < 9; ++i)
                row.push_back(Text(stmt, i));
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(row.data());
    }
}

void BM_Save_Store(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    NotepadDb db;
    db.Open(Data().Path(n));
    // BM_Save_Raw starts from the same seed and draws title, text and ids in the same order, so
    // both save the same content under the same ids. Keep the two in step when changing either.
    std::mt19937 rng(9);
    Entry e;
    e.date = std::chrono::system_clock::now();
    e.category = "0";
    e.subject = Title(rng);
    e.text = Words(rng, 2048);
    for (auto _ : state)
    {
        // Picks an id already in the notepad; only the id and the time change between turns, so
        // making text is not timed.
        e.id = Id(static_cast<int>(rng() % n));
        e.updated = std::chrono::system_clock::now();
        if (!db.SetEntry(e))
            state.SkipWithError("SetEntry failed");
    }
}

void BM_Save_Raw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Raw raw(Data().Path(n));
    // SQLite then overwrites deleted content with zeros, and that extra writing is part of the raw
    // figure. The setting belongs to this connection, so it is made once before the loop.
    sqlite3_exec(raw.db, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
    std::mt19937 rng(9);
    const std::string subject = Title(rng);
    const std::string text = Words(rng, 2048);
    for (auto _ : state)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw.db,
                           "INSERT INTO entries (date, updated, category, subject, text, "
                           "deleted, id, sort, extra) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &stmt, nullptr);
        const std::string id = Id(static_cast<int>(rng() % n));
        // The values follow the column list above, which puts id seventh, after deleted.
        const std::string values[] = {
            "2024-01-01 10:00:00", "2024-01-01 10:00:00", "0", subject, text, "0", id, "", ""};
        // SQLite numbers parameters from 1, hence i + 1.
        for (int i = 0; i < 9; ++i)
            sqlite3_bind_text(stmt, i + 1, values[i].data(), static_cast<int>(values[i].size()),
                              SQLITE_TRANSIENT);
        // No transaction is open, so each insert commits by itself and the time includes that
        // commit.
        if (sqlite3_step(stmt) != SQLITE_DONE)
            state.SkipWithError("insert failed");
        sqlite3_finalize(stmt);
    }
}

// --- Search (the frame asks for at most 50 hits and the number of all) ---

const char* SearchWord(int64_t present)
{
    // The second word cannot occur in the generated text, so searching for it has to go through
    // the notes without a hit to stop at.
    return present ? kRareWord : "nowhere-to-be-found";
}

void BM_Search_Store(benchmark::State& state)
{
    NotepadDb db;
    db.Open(Data().Path(state.range(0)));
    std::vector<std::string> subjects, ids;
    for (auto _ : state)
    {
        int total = 0;
        // The limit of 50 bounds the hits returned; the number of all goes to total.
        const int hits = db.SearchEntries(SearchWord(state.range(1)), subjects, ids, 50, &total);
        benchmark::DoNotOptimize(hits);
    }
    // Taken from the last turn, and a quick check that the store and the raw query found the same
    // number.
    state.counters["hits"] = static_cast<double>(ids.size());
}

void BM_Search_Raw(benchmark::State& state)
{
    Raw raw(Data().Path(state.range(0)));
    // Percent signs on both sides match the word anywhere in the text, which rules out an ordinary
    // index lookup.
    const std::string pattern = std::string("%") + SearchWord(state.range(1)) + "%";
    size_t hits = 0;
    for (auto _ : state)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw.db, "SELECT subject, id FROM entries WHERE text LIKE ? AND deleted = ?", -1,
                           &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, "0", 1, SQLITE_TRANSIENT);
        std::vector<std::string> subjects, ids;
        // The count is tested first, so no further row is fetched after the 50th hit. Unlike the
        // store's call, this loop does not count the remaining matches.
        while (ids.size() < 50 && sqlite3_step(stmt) == SQLITE_ROW)
        {
            subjects.push_back(Text(stmt, 0));
            ids.push_back(Text(stmt, 1));
        }
        sqlite3_finalize(stmt);
        hits = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}

} // namespace

// The recovery file written once per pause in typing: a note of that many
// bytes, on the GUI thread, beside the store of a 2 KB note above.
void BM_RecoveryFile(benchmark::State& state)
{
    const RecoveryJournal journal(Data().Folder() + "/state");
    std::mt19937 rng(11);
    RecoveredText record;
    // Makes the notepad of 1000 notes if no earlier benchmark did; here only its path is used.
    record.notepad = Data().Path(1000);
    record.noteId = Id(1);
    record.title = Title(rng);
    record.category = "0";
    record.text = Words(rng, static_cast<size_t>(state.range(0)));
    record.baseUpdated = "2026-06-01 12:00:00";
    record.saved = "2026-06-01 12:00:07";
    for (auto _ : state)
    {
        // Changes the last byte so that the text and its hash vary between writes. The words all
        // end in a plain ASCII letter, so no UTF-8 character is cut in half; the text must not be
        // empty.
        record.text.back() = static_cast<char>('a' + rng() % 26);
        // Each write records the stored text's hash as well.
        record.baseHash = RecoveryJournal::TextHash(record.text);
        if (!journal.Write(record))
            state.SkipWithError("Write failed");
    }
    // Removes the record under the same notepad and note id, so the next size starts without it.
    journal.Remove(record.notepad, record.noteId);
}

// Save Notepad As: the whole notepad copied from the open connection.
void BM_CopyNotepad(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    NotepadDb db;
    db.Open(Data().Path(n));
    const std::string copy = Data().Folder() + "/copy.dry";
    std::string error;
    for (auto _ : state)
    {
        // Each turn copies to the same path, so from the second turn on a file is already there.
        if (!CopyNotepad(db.Connection(), copy, error))
            state.SkipWithError(error.c_str());
    }
    // Lets the next notepad size start without the previous copy.
    std::filesystem::remove(copy);
}

// Each Arg is one run, read as state.range(0), here the number of notes. Benchmarks run in the
// order registered by default, so those that save come after the listings and loads that share
// their files.
BENCHMARK(BM_List_Store)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_StorePolish)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListNotes_English)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListNotes_Polish)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Raw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_RawParsed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_RawNoIndex)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Store)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_Raw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save_Store)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save_Raw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// Pairs each size with 1 for the rare word and 0 for the absent one, giving six runs; the second
// value is state.range(1).
BENCHMARK(BM_Search_Store)->ArgsProduct({{1000, 10000, 100000}, {1, 0}})->Unit(benchmark::kMillisecond);
// The argument here is the note's length in bytes, not a number of notes.
BENCHMARK(BM_RecoveryFile)->Arg(2048)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyNotepad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_Raw)->ArgsProduct({{1000, 10000, 100000}, {1, 0}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
