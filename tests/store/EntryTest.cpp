/*
 * Checks how an entry turns the texts of a database row into fields and back again. One call fills
 * an entry from nine texts; the two times are read back through their text getters, and the other
 * texts and the deleted flag are compared directly.
 */
#include "store/Entry.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryTest, NewEntryIsEmpty)
{
    const Entry e;
    EXPECT_FALSE(e.date.has_value());
    EXPECT_FALSE(e.updated.has_value());
    EXPECT_EQ(e.GetDateText(), "");
    EXPECT_EQ(e.GetUpdatedText(), "");
    EXPECT_FALSE(e.deleted);
    EXPECT_EQ(e.GetDeletedText(), "0");
    EXPECT_TRUE(e.category.empty() && e.subject.empty() && e.text.empty() && e.id.empty() && e.sort.empty()
                && e.extra.empty());
}

TEST(EntryTest, FillFromTextsSetsFieldsInOrder)
{
    Entry e;
    // The texts go in as date, updated, category, subject, text, id, deleted, sort, extra. Nearly
    // all are strings, so a swapped pair would still compile; distinct values here expose it.
    e.FillFromTexts("2009-03-14 17:05:09", "2010-01-02 03:04:05", "1", "Title", "Body", "id-7", "0", "srt",
                    "ext");
    EXPECT_EQ(e.GetDateText(), "2009-03-14 17:05:09");
    EXPECT_EQ(e.GetUpdatedText(), "2010-01-02 03:04:05");
    EXPECT_EQ(e.category, "1");
    EXPECT_EQ(e.subject, "Title");
    EXPECT_EQ(e.text, "Body");
    EXPECT_EQ(e.id, "id-7");
    EXPECT_FALSE(e.deleted);
    EXPECT_EQ(e.sort, "srt");
    EXPECT_EQ(e.extra, "ext");
}

TEST(EntryTest, UnparsableTimesKeepOldValues)
{
    Entry e;
    e.FillFromTexts("2009-03-14 17:05:09", "2010-01-02 03:04:05", "", "", "", "", "0", "", "");
    // The second call works on the same entry, so a time it cannot parse has an earlier value to
    // keep.
    e.FillFromTexts("", "garbage", "", "", "", "", "0", "", "");
    EXPECT_EQ(e.GetDateText(), "2009-03-14 17:05:09");
    EXPECT_EQ(e.GetUpdatedText(), "2010-01-02 03:04:05");
}

TEST(EntryTest, DeletedIsAnythingButZero)
{
    const struct
    {
        const char* text;
        bool deleted;
    } cases[] = {{"0", false}, {"1", true}, {"", true}, {"00", true}, {" 0", true}, {"false", true}};
    // The flag follows an exact comparison with "0", not a number: "00" and " 0" count as deleted,
    // and so does an empty text.
    for (const auto& c : cases)
    {
        Entry e;
        e.FillFromTexts("", "", "", "", "", "", c.text, "", "");
        EXPECT_EQ(e.deleted, c.deleted) << '"' << c.text << '"';
    }
}

} // namespace
