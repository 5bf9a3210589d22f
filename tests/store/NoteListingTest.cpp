// The notes list: listed whole, and put right one note at a time so that it
// is always what a whole listing would give.
#include "tests/support/StoreTestSupport.h"

#include "store/NoteList.h"

#include <algorithm>
#include <random>

namespace {

/// A row as the list shows it.
struct Row
{
    std::string id;
    std::string title;
    bool isPrivate;
    // Lets whole vectors of rows be compared in one expectation, so that order, count and content
    // are checked together.
    bool operator==(const Row& other) const
    {
        return id == other.id && title == other.title && isPrivate == other.isPrivate;
    }
};

// GoogleTest prints rows through this when a comparison fails. It has to stay in the same
// namespace as Row to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.id << ":" << row.title << (row.isPrivate ? " (private)" : "");
}

// Copies the texts into strings of its own, so a snapshot stays valid after the list is changed.
// The tests rely on this when they compare rows from before and after a call.
std::vector<Row> Rows(const NoteList& list)
{
    std::vector<Row> rows;
    for (size_t i = 0; i < list.Count(); ++i)
        rows.push_back({std::string(list.Id(i)), std::string(list.Title(i)), list.IsPrivate(i)});
    return rows;
}

class NoteListingTest : public NotepadTest
{
protected:
    // The title order is static, shared by every NotepadDb in the process. Without this reset, an
    // order set by one test would carry over into the next.
    void TearDown() override { NotepadDb::SetTitleOrder(""); }

    void Store(const std::string& id, const std::string& title, const std::string& category = "0",
               bool deleted = false)
    {
        Entry entry = MakeEntry(id, title);
        entry.category = category;
        entry.deleted = deleted;
        // A failed ASSERT in a helper returns from the helper, not from the test that called it,
        // so the calling test goes on with the failure recorded.
        ASSERT_TRUE(m_db.SetEntry(entry)) << m_db.GetErrorMessage();
    }

    /// What a whole listing gives now.
    std::vector<Row> Listed()
    {
        // A fresh list for each call, so the result owes nothing to rows that were put right one
        // at a time.
        NoteList list;
        EXPECT_GE(m_db.ListNotes(list), 0) << m_db.GetErrorMessage();
        return Rows(list);
    }

    /// Checks that a whole listing holds the live notes GetEntries lists, in
    /// its order (an independent sort); returns how many GetEntries listed.
    int ListedAsGetEntriesLists()
    {
        // The criteria flag makes GetEntries match on the deleted field of this entry, so the
        // false set here selects the live notes.
        Entry live;
        live.deleted = false;
        std::vector<Entry> entries;
        const int count = m_db.GetEntries(live, NotepadDb::CRITERIA_DELETED, entries, NotepadDb::NO_LIMIT);
        const std::vector<Row> listed = Listed();
        EXPECT_EQ(listed.size(), entries.size());
        // The size check above does not stop the function, so the loop ends at the shorter of the
        // two and never reads past either end.
        for (size_t i = 0; i < std::min(listed.size(), entries.size()); ++i)
            EXPECT_EQ(listed[i].id, entries[i].id) << i;
        return count;
    }
};

TEST(NoteListTest, RowsKeepTheirTextsThroughInsertsRemovalsAndReordering)
{
    NoteList list;
    list.Append("a", "Żółw", true);
    list.Append("b", "", false);
    list.Insert(0, "c", "first", false);
    // Inserting at the current count is allowed and appends: the list holds c, a, b at this point,
    // so index 3 is its end. An empty id is accepted too.
    list.Insert(3, "", "no id", true);
    EXPECT_EQ(Rows(list),
              (std::vector<Row>{
                  {"c", "first", false}, {"a", "Żółw", true}, {"b", "", false}, {"", "no id", true}}));
    EXPECT_EQ(list.Find("b"), 2u);
    EXPECT_EQ(list.Find("B"), NoteList::npos);
    // Each number names the old row that moves to that position: old row 3 (the empty id) comes
    // first, row 1 (a) stays, row 0 (c) becomes third and row 2 (b) last.
    list.Reorder({3, 1, 0, 2});
    EXPECT_EQ(Rows(list),
              (std::vector<Row>{
                  {"", "no id", true}, {"a", "Żółw", true}, {"c", "first", false}, {"b", "", false}}));

    // Many removals compact the buffer; what stays must read the same.
    for (int i = 0; i < 3000; ++i)
        list.Append("tmp" + std::to_string(i), std::string(20, 'x'), i % 2 == 0);
    // Removing from the end takes away just the temporary rows, since the four original ones lie
    // in front of them.
    while (list.Count() > 4)
        list.Remove(list.Count() - 1);
    EXPECT_EQ(Rows(list),
              (std::vector<Row>{
                  {"", "no id", true}, {"a", "Żółw", true}, {"c", "first", false}, {"b", "", false}}));
    // Takes out "a", then the loops below insert and remove at index 1, in the middle of the list.
    // The last row inserted is the first removed, and "c" and "b" are shifted back and forth
    // behind them.
    list.Remove(1);
    for (int i = 0; i < 3000; ++i)
        list.Insert(1, "t" + std::to_string(i), std::string(30, 'y'), false);
    for (int i = 0; i < 3000; ++i)
        list.Remove(1);
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"", "no id", true}, {"c", "first", false}, {"b", "", false}}));

    // A title longer than the blocks the texts are packed in.
    const std::string longTitle(200000, 'L');
    list.Insert(1, "long", longTitle, false);
    list.Append("after", "short", true);
    EXPECT_EQ(list.Title(1), longTitle);
    EXPECT_EQ(list.Id(1), "long");
    // The rows are now the empty id, long, c, b, after, so index 4 is the one appended behind the
    // long title. It shows that packing goes on properly after an oversized text.
    EXPECT_EQ(list.Title(4), "short");
}

TEST_F(NoteListingTest, ListsLiveNotesInTitleOrderWithEqualTitlesById)
{
    Store("n3", "Beta");
    Store("n1", "Beta", "1");
    // A category of " 1", with a leading space, does not make a note private, while "1" on the
    // note above does.
    Store("n2", "Alpha", " 1");
    // This title would sort ahead of Alpha, so a deleted note that slipped into the list would
    // show near the top.
    Store("gone", "Aardvark", "1", true);
    Store("n4", "");
    EXPECT_EQ(Listed(),
              (std::vector<Row>{
                  {"n4", "", false}, {"n2", "Alpha", false}, {"n1", "Beta", true}, {"n3", "Beta", false}}));

    // The same rows as GetEntries lists, in the same order, in every language.
    for (const char* title : {"ćma", "Ćma", "cma", "Dom", "dom", "łąka", "Lampa", "Źdźbło", "żaba", "zebra"})
        Store(std::string("p-") + title, title);
    for (const char* order : {"", "pl", "en"})
    {
        SCOPED_TRACE(std::string("order ") + order);
        NotepadDb::SetTitleOrder(order);
        // Four live notes from above and the ten added here make 14; the deleted one is not
        // counted.
        EXPECT_EQ(ListedAsGetEntriesLists(), 14);
    }
}

TEST_F(NoteListingTest, OneChangedNoteIsPutWhereAWholeListingPutsIt)
{
    struct Step
    {
        const char* what;
        const char* id;
        const char* title;
        const char* category;
        bool deleted;
    };
    // The steps build on one another, each starting from the list the previous one left. When n0
    // and n9 are renamed to "Ewa", n4 still has that title, so by id n0 goes before it and n9
    // after it. The new1 and new2 steps use ids that are not in the list yet.
    const Step steps[] = {
        {"renamed to the front", "n5", "Aaron", "0", false},
        {"renamed to the end", "n1", "Zygmunt", "0", false},
        {"renamed to an equal title, after by id", "n0", "Ewa", "0", false},
        {"renamed to an equal title, before by id", "n9", "Ewa", "1", false},
        {"made private only", "n2", "Cezary", "1", false},
        {"added between", "new1", "Dorota", "0", false},
        {"added with an empty title", "new2", "", "0", false},
        {"deleted", "n3", "Dorota", "0", true},
        {"Polish letter after its base letter", "n4", "Łukasz", "0", false},
        {"capital after small in the same word", "n6", "ewa", "0", false},
    };
    for (const char* order : {"", "pl", "en"})
    {
        SCOPED_TRACE(std::string("order ") + order);
        NotepadDb::SetTitleOrder(order);
        // The three passes share one notepad, so the notes of the previous order have to go before
        // the ten starting ones are stored.
        ASSERT_TRUE(m_db.Execute("DELETE FROM entries"));
        const char* titles[] = {"Adam",       "Bogdan", "Cezary", "Dorota", "Ewa",
                                "Franciszek", "Lech",   "Marek",  "Ola",    "Zenon"};
        for (int i = 0; i < 10; ++i)
            Store("n" + std::to_string(i), titles[i]);
        NoteList list;
        ASSERT_EQ(m_db.ListNotes(list), 10);
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.what);
            Store(step.id, step.title, step.category, step.deleted);
            ASSERT_TRUE(m_db.RelistNote(list, step.id)) << m_db.GetErrorMessage();
            // Comparing after every step shows which one went wrong; a comparison at the end could
            // miss a misplaced row that a later step moved again.
            EXPECT_EQ(Rows(list), Listed());
        }
        // An id the notepad does not have changes nothing.
        const std::vector<Row> before = Rows(list);
        ASSERT_TRUE(m_db.RelistNote(list, "no such id"));
        EXPECT_EQ(Rows(list), before);
    }
}

TEST_F(NoteListingTest, ManyTitlesInByteOrderFarFromTheLanguagesAreListedAsGetEntriesListsThem)
{
    // Runs in order and out of it, ties under the language's order, case
    // and letters that byte order puts elsewhere.
    const std::vector<std::string> words = {"ćma",  "Ćma",   "cma", "dom", "Dom", "żaba", "zebra", "Źdźbło",
                                            "łąka", "lampa", "",    "10",  "9",   "ąb",   "ab",    "Ab"};
    // The fixed seed makes a failure repeatable from run to run.
    std::mt19937 random(7);
    ASSERT_TRUE(m_db.Execute("BEGIN"));
    // 500 draws from 450 ids repeat some of them, and a repeated id replaces the earlier note.
    // About 302 different ids are to be expected, and with one in nine deleted some 268 live
    // notes.
    for (int i = 0; i < 500; ++i)
        Store("id" + std::to_string(random() % 450),
              words[random() % words.size()] + (random() % 3 ? "" : " " + words[random() % words.size()]),
              random() % 2 ? "1" : "0", random() % 9 == 0);
    ASSERT_TRUE(m_db.Execute("COMMIT"));
    for (const char* order : {"", "pl", "en"})
    {
        SCOPED_TRACE(std::string("order ") + order);
        NotepadDb::SetTitleOrder(order);
        // Without a lower bound the comparison would also pass on two empty lists.
        EXPECT_GT(ListedAsGetEntriesLists(), 250);
    }
}

TEST_F(NoteListingTest, ManyRandomChangesLeaveTheSameListAsListingAgain)
{
    NotepadDb::SetTitleOrder("pl");
    const std::vector<std::string> words = {"ćma",  "Ćma",   "cma", "dom", "Dom", "żaba", "zebra", "Źdźbło",
                                            "łąka", "lampa", "",    "10",  "9",   "ąb",   "ab"};
    std::mt19937 random(20);
    for (int i = 0; i < 60; ++i)
        Store("id" + std::to_string(i), words[random() % words.size()]);
    NoteList list;
    ASSERT_EQ(m_db.ListNotes(list), 60);
    // One transaction: the steps need no disk flush of their own.
    ASSERT_TRUE(m_db.Execute("BEGIN"));
    for (int step = 0; step < 300; ++step)
    {
        // Ids come from 80 while 60 notes exist at the start, so the steps also add new notes. One
        // step in five stores the note as deleted, and a later step may bring the same id back.
        const std::string id = "id" + std::to_string(random() % 80);
        Store(id, words[random() % words.size()] + (random() % 2 ? " " + words[random() % words.size()] : ""),
              random() % 2 ? "1" : "0", random() % 5 == 0);
        ASSERT_TRUE(m_db.RelistNote(list, id));
        // Stops at the first difference, because each step relists into the same list and an error
        // would carry on into the steps after it.
        ASSERT_EQ(Rows(list), Listed()) << "step " << step;
    }
    ASSERT_TRUE(m_db.Execute("COMMIT"));
}

TEST_F(NoteListingTest, ChangesByAnotherConnectionOrANewTitleOrderListEverythingAgain)
{
    Store("a", "Apple");
    Store("b", "banana");
    NoteList list;
    ASSERT_EQ(m_db.ListNotes(list), 2);

    // Another program on the same notepad renames a note we do not relist.
    {
        // The block destroys the second connection before the test goes on, so the rename is
        // complete by the time m_db looks at the notepad again.
        NotepadDb other;
        ASSERT_TRUE(other.OpenExisting(m_path));
        Entry renamed = MakeEntry("b", "Aardvark");
        renamed.category = "0";
        ASSERT_TRUE(other.SetEntry(renamed));
    }
    Store("c", "Cherry");
    // The call names "c" alone, yet the list must also pick up the new title of "b". Putting one
    // row into an outdated list would leave "b" under "banana".
    ASSERT_TRUE(m_db.RelistNote(list, "c"));
    EXPECT_EQ(Rows(list), Listed());
    EXPECT_EQ(list.Id(0), "b");

    // Byte order puts capitals first; a language's order does not.
    Store("d", "apricot");
    ASSERT_TRUE(m_db.RelistNote(list, "d"));
    // In byte order the rows are Aardvark, Apple, Cherry, apricot, since a small "a" comes after
    // every capital, so "d" is at index 3.
    EXPECT_EQ(list.Id(3), "d");
    NotepadDb::SetTitleOrder("en");
    Store("c", "Cherry", "1");
    // The rows in the list are still sorted the old way, so no single insertion could be right.
    // Listed again in English order, apricot moves ahead of Cherry, from index 3 to index 2.
    ASSERT_TRUE(m_db.RelistNote(list, "c"));
    EXPECT_EQ(Rows(list), Listed());
    EXPECT_EQ(list.Id(2), "d");
}

TEST_F(NoteListingTest, AFailedReadLeavesTheListAsItWas)
{
    Store("a", "Apple");
    NoteList list;
    ASSERT_EQ(m_db.ListNotes(list), 1);
    ASSERT_TRUE(m_db.Close());
    EXPECT_FALSE(m_db.RelistNote(list, "a"));
    // Failure is -1, which callers must tell apart from 0. A list passed to a failed call keeps
    // its rows rather than being emptied first.
    EXPECT_EQ(m_db.ListNotes(list), -1);
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"a", "Apple", false}}));
}

} // namespace
