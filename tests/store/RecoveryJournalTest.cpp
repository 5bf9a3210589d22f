// The recovery files that keep typed text a notepad does not hold yet:
// their format, where they live, who may read them, and what a file found
// at start may give back.
#include "store/RecoveryJournal.h"
#include "store/RecoveryOffer.h"
#include "tests/support/StoreTestSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// A record whose text has moved on from its base: the note was stored with "mleko" at 12:00:00,
// and seven seconds later the typed text has two lines. The id must stay id-a, the one the offer
// tests give to their notes.
RecoveredText Sample()
{
    RecoveredText record;
    record.notepad = "/home/ala/Notatki/praca zespołu.dry";
    record.noteId = "id-a";
    record.title = "Zakupy";
    record.category = "1";
    record.text = "mleko\nmiód";
    record.baseUpdated = "2026-06-01 12:00:00";
    record.baseHash = RecoveryJournal::TextHash("mleko");
    record.saved = "2026-06-01 12:00:07";
    return record;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

/// Sets or clears an environment variable for one test.
class ScopedEnv
{
public:
    // A null value removes the variable. The name is kept as a pointer, so it must outlive the
    // object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before setenv runs, as the pointer from getenv may not stay good
        // after a change of the environment.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // An unset variable is restored as unset, not as an empty one; nested objects for the same
        // name unwind from the innermost out.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(RecoveryJournalFormat, EveryFieldComesBackByteForByte)
{
    struct Case
    {
        const char* name;
        std::string title;
        std::string text;
    };
    // A field is written as a name, a length in bytes, a line break and the value, so a value may
    // hold line breaks, NULs or lines such as "text 2" without being taken for the next field.
    const Case cases[] = {
        {"plain", "Zakupy", "mleko"},
        {"empty text and title", "", ""},
        {"lines that look like fields", "text 3", "x\ntext 2\nab\nsaved 1\n"},
        {"trailing line breaks", "a\n", "\n\n"},
        {"Polish letters", "Zażółć", "gęślą jaźń"},
        {"bytes of no encoding and a NUL", "t", std::string("a\0\xff\x81z", 5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecoveredText record = Sample();
        record.title = c.title;
        record.text = c.text;
        RecoveredText read;
        ASSERT_TRUE(RecoveryJournal::Parse(RecoveryJournal::Serialize(record), read));
        EXPECT_EQ(read.notepad, record.notepad);
        EXPECT_EQ(read.noteId, record.noteId);
        EXPECT_EQ(read.title, record.title);
        EXPECT_EQ(read.category, record.category);
        EXPECT_EQ(read.text, record.text);
        EXPECT_EQ(read.baseUpdated, record.baseUpdated);
        EXPECT_EQ(read.baseHash, record.baseHash);
        EXPECT_EQ(read.saved, record.saved);
    }
}

TEST(RecoveryJournalFormat, OnlyAWholeFileIsRead)
{
    // The loop below stops one byte short of the whole, so even a missing last line break counts
    // as a cut.
    const std::string whole = RecoveryJournal::Serialize(Sample());
    RecoveredText read;
    read.text = "untouched";
    // A file cut anywhere (a full disk, a crash before the rename) is refused.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(RecoveryJournal::Parse(whole.substr(0, length), read)) << "cut at " << length;
    EXPECT_EQ(read.text, "untouched");

    // Cutting at the last "text " keeps the fields before it whole, so only the text field is at
    // fault. The length 999 exceeds the six bytes that follow it, and the huge one does not fit in
    // 64 bits, so a reader that let it wrap round could take it for a valid length.
    const std::pair<const char*, std::string> damaged[] = {
        {"another header", "Brindlet recovery file 9\n" + whole.substr(whole.find('\n') + 1)},
        {"a length past the end", whole.substr(0, whole.rfind("text ")) + "text 999\nmleko\n"},
        {"a length that is no number", whole.substr(0, whole.rfind("text ")) + "text x1\nm\n"},
        {"a huge length", whole.substr(0, whole.rfind("text ")) + "text 99999999999999999999\nm\n"},
        {"no text", whole.substr(0, whole.rfind("text "))},
        {"a field without a name", whole + " 1\nx\n"},
    };
    for (const auto& [name, bytes] : damaged)
        EXPECT_FALSE(RecoveryJournal::Parse(bytes, read)) << name;

    // A field a later version adds is passed over.
    ASSERT_TRUE(RecoveryJournal::Parse(whole + "cursor 2\n17\n", read));
    EXPECT_EQ(read.text, Sample().text);
}

TEST(RecoveryJournalFiles, TheFolderAndFilesAreTheOwnersAloneAndReplacedWhole)
{
    TempDir dir;
    // Two levels are missing here, state and brindlet, so Write must create both, and both must be
    // closed to other users.
    const std::string folder = dir.File("state/brindlet");
    RecoveryJournal journal(folder);
    RecoveredText record = Sample();
    ASSERT_TRUE(journal.Write(record));
    EXPECT_EQ(ModeOf(dir.File("state")), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    const std::string file = journal.FileFor(record.notepad, record.noteId);
    EXPECT_EQ(ModeOf(file), 0600u);

    record.text = "mleko\nmiód\nchleb";
    ASSERT_TRUE(journal.Write(record));
    // One file per note, and no temporary file left beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{fs::path(file).filename().string()});

    const std::vector<RecoveredText> found = journal.Find(record.notepad);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "mleko\nmiód\nchleb");
    EXPECT_EQ(found[0].file, file);

    EXPECT_TRUE(journal.Remove(record.notepad, record.noteId));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(journal.Remove(record.notepad, record.noteId)) << "nothing left is what was asked";
    EXPECT_TRUE(journal.Find(record.notepad).empty());
}

TEST(RecoveryJournalFiles, FindListsTheNotepadsOwnNotesOnly)
{
    TempDir dir;
    RecoveryJournal journal(dir.File("journal"));
    EXPECT_TRUE(journal.Find("/a.dry").empty()) << "no folder yet";
    RecoveredText first = Sample();
    first.notepad = "/a.dry";
    first.noteId = "n1";
    first.saved = "2026-06-01 12:00:09";
    // Written after first but saved eight seconds earlier, so the order checked below cannot come
    // from the order of writing.
    RecoveredText second = first;
    second.noteId = "n2";
    second.saved = "2026-06-01 12:00:01";
    // Shares the note id n1 with first, so only the notepad path keeps the two apart.
    RecoveredText other = first;
    other.notepad = "/b.dry";
    for (const RecoveredText& record : {first, second, other})
        ASSERT_TRUE(journal.Write(record));
    // Stray files: a temporary one of a write cut short, a damaged one.
    ASSERT_TRUE(
        WriteFileBytes(journal.FileFor("/a.dry", "n3") + ".Ab12Cd", RecoveryJournal::Serialize(first)));
    // This file ends inside its fields, so it cannot be parsed. The temporary one above holds a
    // whole record for /a.dry and has to be passed over by its name alone.
    ASSERT_TRUE(WriteFileBytes(journal.FileFor("/a.dry", "n4"), "Brindlet recovery file 1\nnote 2\nn4"));

    const std::vector<RecoveredText> found = journal.Find("/a.dry");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].noteId, "n2") << "oldest first";
    EXPECT_EQ(found[1].noteId, "n1");
    EXPECT_TRUE(fs::exists(journal.FileFor("/a.dry", "n4"))) << "a damaged file is left for the user";

    ASSERT_TRUE(journal.Remove(found[0]));
    EXPECT_EQ(journal.Find("/a.dry").size(), 1u);
    EXPECT_EQ(journal.Find("/b.dry").size(), 1u);
}

TEST(RecoveryJournalFiles, ALaterRunNeverWritesOverOrRemovesAnEarlierRunsFile)
{
    TempDir dir;
    const RecoveryJournal earlier(dir.File("journal"));
    RecoveredText kept = Sample();
    kept.text = "kept for later";
    ASSERT_TRUE(earlier.Write(kept));

    // Two journals on one folder stand for two runs of the program. Their files for the same note
    // have different names, so neither overwrites the other's.
    const RecoveryJournal later(dir.File("journal"));
    RecoveredText typed = Sample();
    typed.text = "typed in this run";
    ASSERT_TRUE(later.Write(typed));
    EXPECT_TRUE(later.Remove(typed.notepad, typed.noteId));
    ASSERT_TRUE(later.Write(typed));

    std::vector<RecoveredText> found = later.Find(kept.notepad);
    ASSERT_EQ(found.size(), 2u);
    // Both records carry the same saved time, so listing the oldest first does not settle their
    // order; sorting by text puts "kept for later" before "typed in this run".
    std::sort(found.begin(), found.end(),
              [](const RecoveredText& a, const RecoveredText& b) { return a.text < b.text; });
    EXPECT_EQ(found[0].text, "kept for later");
    EXPECT_FALSE(later.IsOwn(found[0]));
    EXPECT_TRUE(earlier.IsOwn(found[0]));
    EXPECT_EQ(found[1].text, "typed in this run");
    EXPECT_TRUE(later.IsOwn(found[1]));
}

TEST(RecoveryJournalFiles, AFolderThatCannotBeMadeFailsTheWrite)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("taken"), "a file, not a folder"));
    // The path taken is a regular file, so no folder can be made below it. An empty folder name,
    // which DefaultFolder gives when HOME is not set, is refused as well.
    RecoveryJournal journal(dir.File("taken/brindlet"));
    EXPECT_FALSE(journal.Write(Sample()));
    EXPECT_FALSE(RecoveryJournal("").Write(Sample()));
}

TEST(RecoveryJournalFiles, TheDefaultFolderFollowsTheXdgStateHome)
{
    ScopedEnv home("HOME", "/home/ala");
    {
        ScopedEnv state("XDG_STATE_HOME", "/var/state/ala");
        EXPECT_EQ(RecoveryJournal::DefaultFolder("brindlet"), "/var/state/ala/brindlet");
    }
    {
        // The XDG rules ignore a relative path.
        ScopedEnv state("XDG_STATE_HOME", "state");
        EXPECT_EQ(RecoveryJournal::DefaultFolder("brindlet"), "/home/ala/.local/state/brindlet");
    }
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(RecoveryJournal::DefaultFolder("brindlet"), "/home/ala/.local/state/brindlet");
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_EQ(RecoveryJournal::DefaultFolder("brindlet"), "");
}

TEST(RecoveryOfferTest, TextComesBackIntoItsNoteOnlyWhenTheNoteIsAsItWas)
{
    Entry base;
    base.id = "id-a";
    base.subject = "Zakupy";
    base.category = "1";
    base.text = "mleko";
    ASSERT_TRUE(ParseStorageDate("2026-06-01 12:00:00", base.updated));
    RecoveredText recovered = Sample();
    // Records the state of the note that the typed text grew from; the stored note is compared
    // with it below.
    SetRecoveryBase(recovered, base);
    recovered.text = "mleko i miód";

    struct Case
    {
        const char* name;
        std::function<void(Entry&)> change;
        RecoveryOffer offer;
    };
    // The text goes back into the note only if neither the update time nor the stored text has
    // moved. Equal times are not enough, since two edits can fall within one second, and equal
    // text with a newer time still counts as a change. A new title does not matter, and a note
    // that already holds the recovered text gives AlreadyStored even though it differs from the
    // base.
    const Case cases[] = {
        {"unchanged", [](Entry&) {}, RecoveryOffer::IntoNote},
        {"renamed only", [](Entry& e) { e.subject = "Inne"; }, RecoveryOffer::IntoNote},
        {"already holds the text", [](Entry& e) { e.text = "mleko i miód"; }, RecoveryOffer::AlreadyStored},
        {"edited later",
         [](Entry& e) {
             e.text = "chleb";
             ParseStorageDate("2026-06-01 12:05:00", e.updated);
         },
         RecoveryOffer::AsNewNoteChanged},
        {"edited in the same second", [](Entry& e) { e.text = "chleb"; }, RecoveryOffer::AsNewNoteChanged},
        {"stored again with the same text",
         [](Entry& e) { ParseStorageDate("2026-06-02 08:00:00", e.updated); },
         RecoveryOffer::AsNewNoteChanged},
        {"deleted", [](Entry& e) { e.deleted = true, e.text.clear(); }, RecoveryOffer::AsNewNoteGone},
    };
    for (const Case& c : cases)
    {
        Entry stored = base;
        c.change(stored);
        EXPECT_EQ(DecideRecoveryOffer(recovered, stored), c.offer) << c.name;
    }
}

TEST_F(NotepadTest, ARecoveryOfferReadsTheNoteAsTheNotepadHoldsIt)
{
    Entry entry = MakeEntry("id-a", "Zakupy", "mleko");
    ASSERT_TRUE(m_db.SetEntry(entry));
    // Reads the note back so that the base is taken from what the notepad holds, not from the
    // entry as it was built.
    ASSERT_TRUE(m_db.GetEntry(entry));
    RecoveredText recovered = Sample();
    SetRecoveryBase(recovered, entry);
    EXPECT_EQ(DecideRecoveryOffer(recovered, m_db), RecoveryOffer::IntoNote);

    // An id the notepad does not know counts as a note that is gone. A closed notepad, as below,
    // can tell nothing about the note, so the answer there is NotNow.
    recovered.noteId = "id-never";
    EXPECT_EQ(DecideRecoveryOffer(recovered, m_db), RecoveryOffer::AsNewNoteGone);
    ASSERT_TRUE(m_db.Close());
    EXPECT_EQ(DecideRecoveryOffer(recovered, m_db), RecoveryOffer::NotNow);
}
