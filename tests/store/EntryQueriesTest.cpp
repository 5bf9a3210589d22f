/*
 * Exercises how NotepadDb stores, reads, lists, deletes and searches notes, and in which order it
 * returns them. Tests write either through m_db or with raw SQL on the same file, then check the
 * result from the other side, so a matching mistake in the writing and reading code cannot hide.
 * Rows that the class itself would not produce, such as NULL flags and unparsable dates, come in
 * through the raw SQL. The storage clock and the title order are settings outside the m_db object,
 * so tests that change them put them back for those that follow.
 */
#include "tests/support/StoreTestSupport.h"

#include "store/Schema.h"

#include <algorithm>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class EntryQueriesTest : public NotepadTest
{};

// Times are compared in their text form, which is what the database keeps. EXPECT instead of
// ASSERT lets one run report each field that differs.
void ExpectSameEntry(const Entry& a, const Entry& b)
{
    EXPECT_EQ(a.GetDateText(), b.GetDateText());
    EXPECT_EQ(a.GetUpdatedText(), b.GetUpdatedText());
    EXPECT_EQ(a.category, b.category);
    EXPECT_EQ(a.subject, b.subject);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.deleted, b.deleted);
    EXPECT_EQ(a.sort, b.sort);
    EXPECT_EQ(a.extra, b.extra);
}

TEST_F(EntryQueriesTest, SetEntryWritesColumnsInOrder)
{
    Entry e = MakeEntry("id-1", "Subject");
    // SetEntry stores a deleted entry as given: the flag becomes "1" and the text stays "body".
    // Emptying the text is done by DeleteEntry.
    e.deleted = true;
    ASSERT_TRUE(m_db.SetEntry(e)) << m_db.GetErrorMessage();
    // SELECT * returns columns in table order, so the expected row pins that order: date, updated,
    // category, subject, text, deleted, id, sort, extra.
    EXPECT_EQ(RawQuery(m_path, "SELECT * FROM entries"),
              (Rows{{"2009-03-14 17:05:09", "2010-01-02 03:04:05", "1", "Subject", "body", "1", "id-1",
                     "s-id-1", "x-id-1"}}));
}

TEST_F(EntryQueriesTest, GetEntryReadsWholeRowByPosition)
{
    // With no column list, the INSERT depends on the table having exactly these nine columns in
    // this order. A new or moved column breaks this test first.
    RawExec(m_path,
            "INSERT INTO entries VALUES ('2001-02-03 04:05:06', '2002-03-04 05:06:07', "
            "'0', 'S', 'T', '0', 'the-id', 'srt', 'ext')");
    Entry e;
    e.id = "the-id";
    ASSERT_TRUE(m_db.GetEntry(e));
    EXPECT_EQ(e.GetDateText(), "2001-02-03 04:05:06");
    EXPECT_EQ(e.GetUpdatedText(), "2002-03-04 05:06:07");
    EXPECT_EQ(e.category, "0");
    EXPECT_EQ(e.subject, "S");
    EXPECT_EQ(e.text, "T");
    EXPECT_EQ(e.id, "the-id");
    EXPECT_FALSE(e.deleted);
    EXPECT_EQ(e.sort, "srt");
    EXPECT_EQ(e.extra, "ext");
}

TEST_F(EntryQueriesTest, AwkwardTextRoundTripsByteForByte)
{
    // The sample with a zero byte passes its length, 3 + 1 + 6 = 10, because a string built from
    // the bare literal would end at "nul". The last sample puts a two-byte letter behind 100000
    // plain ones.
    const std::string samples[] = {
        "Zażółć gęślą jaźń — ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "it's",
        "two '' apostrophes and \"quotes\"",     "100% sure_of it; DROP TABLE entries; --",
        "emoji 📝🐈‍⬛ and 𝄞",         "tabs\tand\r\nnew lines\n",
        std::string("nul\0inside", 10),          "\xff\xfe not UTF-8 at all \xc3",
        std::string(100000, 'x') + "ą",
    };
    int n = 0;
    for (const std::string& s : samples)
    {
        SCOPED_TRACE(n);
        // The counter makes each id unique and keeps awkward bytes in the id too, so the lookup by
        // id is tested with them as well. It also ends up as the number of samples.
        Entry e = MakeEntry(s + std::to_string(n++), s, s);
        e.category = s;
        e.sort = s;
        e.extra = s;
        ASSERT_TRUE(m_db.SetEntry(e)) << m_db.GetErrorMessage();
        Entry back;
        back.id = e.id;
        ASSERT_TRUE(m_db.GetEntry(back));
        ExpectSameEntry(back, e);
    }
    std::vector<Entry> list;
    // As many rows as samples means that no id was cut short or changed into another one, which
    // would have replaced a row.
    EXPECT_EQ(m_db.GetEntries(Entry(), 0, list, NotepadDb::NO_LIMIT), n);
}

TEST_F(EntryQueriesTest, SetEntryReplacesRowWithSameId)
{
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("same", "First", "one")));
    // The second entry lacks a date and a sort value that the first one had. Both must come back
    // empty, which shows that the whole row is replaced and nothing of the old one is merged in.
    Entry second = MakeEntry("same", "Second", "two");
    second.date.reset();
    second.sort.clear();
    ASSERT_TRUE(m_db.SetEntry(second));
    EXPECT_EQ(RawQuery(m_path, "SELECT date, subject, text, sort FROM entries"),
              (Rows{{"", "Second", "two", ""}}));
}

TEST_F(EntryQueriesTest, InvalidUpdatedIsStoredEmptyAndKeepsReaderValue)
{
    Entry e = MakeEntry("id", "S");
    e.updated.reset();
    ASSERT_TRUE(m_db.SetEntry(e));
    EXPECT_EQ(RawQuery(m_path, "SELECT updated FROM entries"), (Rows{{""}}));
    // The reader starts with a time of its own. The stored "" does not parse, so GetEntry leaves
    // that time alone while it overwrites the subject; a caller that reuses an Entry keeps the old
    // time.
    Entry reader = MakeEntry("id", "other");
    ASSERT_TRUE(m_db.GetEntry(reader));
    EXPECT_EQ(reader.GetUpdatedText(), "2010-01-02 03:04:05");
    EXPECT_EQ(reader.subject, "S");
}

TEST_F(EntryQueriesTest, GetEntryOfMissingIdGivesEmptyDeletedEntry)
{
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("present", "S")));
    Entry e = MakeEntry("absent", "stale subject", "stale text");
    // A missing id is not an error: the call returns true. Callers have to tell it from a found
    // note by the deleted flag and the empty id.
    ASSERT_TRUE(m_db.GetEntry(e));
    EXPECT_TRUE(e.deleted);
    EXPECT_EQ(e.id, "");
    EXPECT_EQ(e.subject, "");
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(e.category, "");
    EXPECT_EQ(e.sort, "");
    EXPECT_EQ(e.extra, "");
    EXPECT_EQ(e.GetDateText(), "2009-03-14 17:05:09"); // times unchanged
    EXPECT_EQ(e.GetUpdatedText(), "2010-01-02 03:04:05");
}

TEST_F(EntryQueriesTest, GetEntriesFiltersByDeletedFlagAndOrdersBySubject)
{
    RawExec(m_path,
            "INSERT INTO entries (subject, id, category, updated, deleted, text) VALUES "
            "('b live', '1', '0', '2009-01-01 00:00:00', '0', 'text'),"
            "('a live', '2', '1', 'not a date', '0', 'text'),"
            "('c gone', '3', '0', '', '1', ''),"
            "('B upper', '4', '0', '', '0', ''),"
            "('null flag', '5', '0', '', NULL, ''),"
            "('empty flag', '6', '0', '', '', '')");
    Entry filter;
    filter.deleted = false;
    std::vector<Entry> list;
    // Rows 1, 2 and 4 hold '0'. The NULL and empty flags match neither this filter nor the one for
    // deleted notes below, although both rows read back as deleted when no criterion is given.
    ASSERT_EQ(m_db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, list, NotepadDb::NO_LIMIT), 3);
    std::vector<std::string> subjects;
    for (const Entry& e : list)
        subjects.push_back(e.subject);
    // SQLite's default (binary) ordering: upper case first.
    EXPECT_EQ(subjects, (std::vector<std::string>{"B upper", "a live", "b live"}));
    EXPECT_EQ(list[1].id, "2");
    EXPECT_EQ(list[1].category, "1");
    EXPECT_FALSE(list[1].updated.has_value()); // unparsable: stays invalid
    EXPECT_EQ(list[2].GetUpdatedText(), "2009-01-01 00:00:00");
    // A listing leaves out the text and the creation date, even for the rows that have the text
    // 'text'. GetEntry is the way to the full note.
    for (const Entry& e : list)
    {
        EXPECT_FALSE(e.deleted);
        EXPECT_EQ(e.text, "");
        EXPECT_FALSE(e.date.has_value());
    }

    filter.deleted = true;
    ASSERT_EQ(m_db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, list, NotepadDb::NO_LIMIT), 1);
    EXPECT_EQ(list[0].id, "3");

    // Without the criterion every row is read; NULL and "" flags read as deleted.
    ASSERT_EQ(m_db.GetEntries(filter, NotepadDb::CRITERIA_ALL, list, NotepadDb::NO_LIMIT), 6);
    for (const Entry& e : list)
        EXPECT_EQ(e.deleted, e.id == "3" || e.id == "5" || e.id == "6") << e.id;
}

TEST_F(EntryQueriesTest, GetEntriesHonoursMaxAndCanListEverything)
{
    // One transaction around the loop spares a separate commit for each of the 150 notes.
    ASSERT_TRUE(m_db.Execute("BEGIN"));
    for (int i = 0; i < 150; ++i)
    {
        char subject[16];
        // Numbers run backwards, from "note 149" for id0 to "note 000" for id149, so ascending
        // results must come from the query's ordering and not from insertion. The zero padding
        // makes byte order equal to number order.
        std::snprintf(subject, sizeof subject, "note %03d", 149 - i);
        ASSERT_TRUE(m_db.SetEntry(MakeEntry("id" + std::to_string(i), subject)));
    }
    ASSERT_TRUE(m_db.Execute("COMMIT"));
    Entry filter;
    std::vector<Entry> list;
    ASSERT_EQ(m_db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, list, 100), 100);
    ASSERT_EQ(list.size(), 100u);
    EXPECT_EQ(list.front().subject, "note 000");
    EXPECT_EQ(list.back().subject, "note 099");
    // A max of 0 is a real limit that returns nothing and still empties the list, whereas the
    // negative -7 below lists all 150.
    EXPECT_EQ(m_db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, list, 0), 0);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(m_db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, list, NotepadDb::NO_LIMIT), 150);
    EXPECT_EQ(list.back().subject, "note 149"); // note 101 and beyond are reachable
    EXPECT_EQ(m_db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, list, -7), 150);
}

TEST_F(EntryQueriesTest, GetEntriesReplacesOldListContents)
{
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("only", "S")));
    // The stale entries carry a date, so the unset date checked at the end shows that the list was
    // rebuilt and not filled over old elements.
    std::vector<Entry> list(5, MakeEntry("stale", "stale"));
    ASSERT_EQ(m_db.GetEntries(Entry(), 0, list, 10), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, "only");
    EXPECT_FALSE(list[0].date.has_value());
}

TEST_F(EntryQueriesTest, TouchEntrySetsUpdatedToNow)
{
    StorageTime fixed;
    ASSERT_TRUE(ParseStorageDate("2011-11-11 11:11:11", fixed));
    // The lambda holds its own copy of the time, so it does not depend on the local variable
    // staying alive.
    SetStorageClock([fixed] { return *fixed; });
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("a", "A")));
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("b", "B")));
    EXPECT_TRUE(m_db.TouchEntry("a"));
    // The result tells whether the statement ran, not whether a row matched.
    EXPECT_TRUE(m_db.TouchEntry("missing")); // ran, changed nothing
    // The clock is not part of m_db, so it would stay fixed for later tests in the same process if
    // it were not cleared here.
    SetStorageClock({});
    // Row b keeps the time from MakeEntry although the clock was already fixed when it was saved:
    // SetEntry writes the entry's own time, and TouchEntry changes just the row it is given.
    EXPECT_EQ(RawQuery(m_path, "SELECT id, updated, text FROM entries ORDER BY id"),
              (Rows{{"a", "2011-11-11 11:11:11", "body"}, {"b", "2010-01-02 03:04:05", "body"}}));
}

TEST_F(EntryQueriesTest, DeleteEntryMarksRowAndKeepsIt)
{
    StorageTime fixed;
    ASSERT_TRUE(ParseStorageDate("2012-12-12 12:12:12", fixed));
    SetStorageClock([fixed] { return *fixed; });
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("a", "A", "secret text")));
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("b", "B", "other text")));
    Entry a = MakeEntry("a", "A", "secret text");
    EXPECT_TRUE(m_db.DeleteEntry(a));
    SetStorageClock({});
    EXPECT_FALSE(a.deleted); // in-memory entry unchanged
    EXPECT_EQ(a.text, "secret text");
    // Deleting keeps the id and subject, empties the text, sets the flag and stamps the time of
    // deletion from the storage clock. Row b shows that no other note is affected.
    EXPECT_EQ(RawQuery(m_path, "SELECT id, subject, updated, deleted, text FROM entries ORDER BY id"),
              (Rows{{"a", "A", "2012-12-12 12:12:12", "1", ""},
                    {"b", "B", "2010-01-02 03:04:05", "0", "other text"}}));
    Entry back;
    back.id = "a";
    ASSERT_TRUE(m_db.GetEntry(back));
    EXPECT_TRUE(back.deleted);
    std::vector<Entry> live;
    // A default Entry has deleted false, so together with the criterion it selects live notes.
    ASSERT_EQ(m_db.GetEntries(Entry(), NotepadDb::CRITERIA_DELETED, live, NotepadDb::NO_LIMIT), 1);
    EXPECT_EQ(live[0].id, "b");
}

TEST_F(EntryQueriesTest, SearchIgnoresDeletedNotesAndHonoursMax)
{
    // The text still contains the word, so only a check of the deleted flag can keep this note out
    // of the hits.
    Entry gone = MakeEntry("gone", "Gone", "the word platypus lives here");
    gone.deleted = true; // fetched from the server with its text still in it
    ASSERT_TRUE(m_db.SetEntry(gone));
    std::vector<std::string> subjects, ids;
    EXPECT_EQ(m_db.SearchEntries("platypus", subjects, ids, 50), 0);
    EXPECT_TRUE(ids.empty());

    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(m_db.SetEntry(
            MakeEntry("n" + std::to_string(i), "N" + std::to_string(i), "a PlatyPus and ŻÓŁW, 50% off")));
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("other", "Other", "nothing to see")));
    EXPECT_EQ(m_db.SearchEntries("platypus", subjects, ids, 50), 5); // ASCII case ignored
    ASSERT_EQ(subjects.size(), 5u);
    // A copy is sorted because ids must stay in step with subjects, whose pairing is checked next:
    // "n3" has to stand at the same index as "N3".
    std::vector<std::string> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"n0", "n1", "n2", "n3", "n4"}));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ("N" + ids[i].substr(1), subjects[i]);

    EXPECT_EQ(m_db.SearchEntries("platypus", subjects, ids, 3), 3);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(m_db.SearchEntries("platypus", subjects, ids, NotepadDb::NO_LIMIT), 5);
    EXPECT_EQ(m_db.SearchEntries("ŻÓŁW", subjects, ids, 50), 5);
    EXPECT_EQ(m_db.SearchEntries("żółw", subjects, ids, 50), 5);
    EXPECT_EQ(m_db.SearchEntries("50%", subjects, ids, 50), 5);
    // The search text is data and never part of the SQL. If the quote could end the string, OR 1=1
    // would match each row instead of none.
    EXPECT_EQ(m_db.SearchEntries("' OR 1=1 --", subjects, ids, 50), 0);
    EXPECT_EQ(m_db.SearchEntries("", subjects, ids, 50), 6); // every live note
}

// Letters of every alphabet match regardless of case, in titles and texts.
TEST_F(EntryQueriesTest, SearchFoldsCaseOfEveryAlphabetInTitlesAndTexts)
{
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("pl-text", "Spotkanie", "Rozmowa z Żanetą o ĘLEMENTACH")));
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("pl-title", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "nic")));
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("de", "Reise", "Die STRASSE nach Österreich")));
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("el", "ΟΔΟΙΠΟΡΙΚΟ", "Ένας δρόμος ΣΤΗΝ ΑΘΗΝΑ")));
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("en", "Groceries", "Milk, BREAD and eggs")));

    struct Case
    {
        const char* search;
        std::vector<std::string> ids; // sorted
    };
    // As a LIKE pattern, "a%d" would hit the "en" note, where an a is followed later by a d. Zero
    // hits show that % is an ordinary character. "straße" finds "STRASSE" because both sides fold
    // to "strasse".
    const Case cases[] = {
        {"żaneta", {}},          // "Żanetą" has ą, not a
        {"żanetą", {"pl-text"}}, // text hit, Ż against ż
        {"ŻANETĄ", {"pl-text"}},
        {"ęlementach", {"pl-text"}},    // Ę against ę
        {"zażółć gęślą", {"pl-title"}}, // title hit
        {"jaźń", {"pl-title"}},
        {"straße", {"de"}}, // ß folds to ss
        {"österreich", {"de"}},
        {"ÖSTERREICH", {"de"}},
        {"στην αθηνα", {"el"}}, // Greek, final sigma included
        {"οδοιπορικο", {"el"}}, // title hit
        {"ΈΝΑΣ", {"el"}},
        {"bread AND", {"en"}}, // ASCII
        {"MILK", {"en"}},
        {"groceries", {"en"}},
        {"nowhere", {}}, // none
        {"a%d", {}},     // no wildcards any more
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.search);
        std::vector<std::string> subjects, ids;
        // Starting at -1 makes a call that never writes the total fail, even in the cases that
        // expect 0 hits.
        int total = -1;
        ASSERT_EQ(m_db.SearchEntries(c.search, subjects, ids, 50, &total), static_cast<int>(c.ids.size()));
        EXPECT_EQ(total, static_cast<int>(c.ids.size()));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
}

// Every hit is counted even when only the first max are handed back, and those
// are the first in title order.
TEST_F(EntryQueriesTest, SearchCountsAllHitsAndReturnsTheFirstByTitle)
{
    ASSERT_TRUE(m_db.Execute("BEGIN"));
    for (int i = 0; i < 120; ++i)
    {
        char subject[16];
        // The last note inserted, id119, gets "Note 000", so it must come first in the results
        // although it was written last.
        std::snprintf(subject, sizeof subject, "Note %03d", 119 - i);
        ASSERT_TRUE(m_db.SetEntry(MakeEntry("id" + std::to_string(i), subject, "kiwi")));
    }
    ASSERT_TRUE(m_db.Execute("COMMIT"));
    std::vector<std::string> subjects, ids;
    int total = 0;
    // The return value counts the hits handed back and total counts all of them: 50 and 120 here.
    ASSERT_EQ(m_db.SearchEntries("KIWI", subjects, ids, 50, &total), 50);
    EXPECT_EQ(total, 120);
    ASSERT_EQ(subjects.size(), 50u);
    EXPECT_EQ(subjects.front(), "Note 000");
    EXPECT_EQ(subjects.back(), "Note 049");
    EXPECT_EQ(ids.front(), "id119");
}

// Ten titles share the text "owoc", so a search for it returns the same notes as a listing and
// both can be held against one expected order.
class TitleOrderTest : public NotepadTest
{
protected:
    void SetUp() override
    {
        // The base class has to prepare m_db before the loop can save notes into it.
        NotepadTest::SetUp();
        for (const char* title :
             {"Zażółć", "Ćwiczenia", "Cyrk", "Dom", "apple", "Łódź", "Lupa", "Zebra", "Óda", "Osa"})
            ASSERT_TRUE(m_db.SetEntry(MakeEntry(std::string("id-") + title, title, "owoc")));
    }
    // The title order is static and shared by all NotepadDb objects. Left at a language, it would
    // break tests that expect SQLite's byte order.
    void TearDown() override { NotepadDb::SetTitleOrder(""); }

    std::vector<std::string> Listed()
    {
        std::vector<Entry> list;
        // EXPECT is used because ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(m_db.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, list, NotepadDb::NO_LIMIT), 10);
        std::vector<std::string> titles;
        for (const Entry& e : list)
            titles.push_back(e.subject);
        return titles;
    }
    std::vector<std::string> Found()
    {
        std::vector<std::string> subjects, ids;
        // The max of 50 is above the ten notes, so the limit cuts nothing off and the full order
        // is visible.
        EXPECT_EQ(m_db.SearchEntries("OWOC", subjects, ids, 50), 10);
        return subjects;
    }
};

TEST_F(TitleOrderTest, EachLanguageListsAndFindsInItsOwnAlphabeticalOrder)
{
    struct Case
    {
        const char* locale;
        std::vector<std::string> order;
    };
    // In the byte order, "apple" follows "Zebra" because a (0x61) is above Z (0x5A). The accented
    // capitals come last by their UTF-8 lead bytes: Ó starts with 0xC3, Ć with 0xC4 and Ł with
    // 0xC5.
    const Case cases[] = {
        // Ć, Ł and Ó are letters of their own, after C, L and O.
        {"pl", {"apple", "Cyrk", "Ćwiczenia", "Dom", "Lupa", "Łódź", "Osa", "Óda", "Zażółć", "Zebra"}},
        // Accents only break ties; case does not come first.
        {"en", {"apple", "Ćwiczenia", "Cyrk", "Dom", "Łódź", "Lupa", "Óda", "Osa", "Zażółć", "Zebra"}},
        // No language: SQLite's byte order, capitals and then anything beyond ASCII.
        {"", {"Cyrk", "Dom", "Lupa", "Osa", "Zażółć", "Zebra", "apple", "Óda", "Ćwiczenia", "Łódź"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.locale);
        // The database is already open and the notes are stored, so a change of order must take
        // effect on the next query without reopening or rewriting anything.
        NotepadDb::SetTitleOrder(c.locale);
        EXPECT_EQ(Listed(), c.order);
        EXPECT_EQ(Found(), c.order);
    }
}

TEST_F(TitleOrderTest, TheFirstMaxNotesAreTheFirstInTheLanguagesOrder)
{
    NotepadDb::SetTitleOrder("pl");
    std::vector<Entry> list;
    // The limit has to apply after sorting by language. The first three in Polish are "apple",
    // "Cyrk" and "Ćwiczenia"; cutting in byte order first would leave "Cyrk", "Dom" and "Lupa".
    ASSERT_EQ(m_db.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, list, 3), 3);
    EXPECT_EQ(list[2].subject, "Ćwiczenia");
    // The id must move together with its title when the rows are put in order.
    EXPECT_EQ(list[2].id, "id-Ćwiczenia");
}

} // namespace
