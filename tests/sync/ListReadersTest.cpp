/*
 * Table-driven tests of the list readers, from the plain splitter up to the two formats read as
 * pairs and as three-part items. Each table row holds an input and its exact expected result, and
 * failure messages quote the input, so a new rule needs only a new row.
 */
#include "sync/ListReaders.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct SplitCase
{
    const char* text;
    Pieces pieces;
};

TEST(ListReaders, SplitPiecesFollowsTheSeparatorRules)
{
    // Empty pieces count only when text follows them, except that input made of separators alone
    // gives one empty piece, while empty input gives none.
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a@b", {"a", "b"}},
        {"message@", {"message"}},                       // a trailing separator adds nothing
        {"a@@@", {"a"}},                                 // nor do several
        {"message@@ver@0", {"message", "", "ver", "0"}}, // empty piece followed by text counts
        {"a@@@b", {"a", "", "", "b"}},
        {"@a", {"", "a"}}, // leading empty piece counts
        {"@", {""}},       // only separators: one empty piece
        {"@@@", {""}},
        {"zażółć@gęślą", {"zażółć", "gęślą"}}, // bytes of UTF-8 text are never split
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitPieces(c.text, '@'), c.pieces) << "text: \"" << c.text << "\"";
}

struct KeyCase
{
    const char* text;
    // A vector, not a map, so the order of the pairs is checked too.
    Pairs pairs;
};

TEST(ListReaders, KeyListPairsKeysWithValues)
{
    // Pieces are taken two by two: "a@1@b" splits into a, 1, b, which makes a=1 and then b with an
    // empty value.
    const KeyCase cases[] = {
        {"", {}},
        {"message@", {{"message", ""}}},
        {"message@@ver@0", {{"message", ""}, {"ver", "0"}}},
        {"ver@1@date@2009-03-14 17:05:09@message@Witaj, świecie!",
         {{"ver", "1"}, {"date", "2009-03-14 17:05:09"}, {"message", "Witaj, świecie!"}}},
        {"ver", {{"ver", ""}}}, // value missing at the end
        {"a@1@b", {{"a", "1"}, {"b", ""}}},
        {"@x", {{"", "x"}}},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(ReadKeyList(c.text), c.pairs) << "text: \"" << c.text << "\"";
}

struct NoteCase
{
    const char* text;
    // Each inner vector needs exactly three strings, as the loop below indexes 0 to 2.
    std::vector<std::vector<std::string>> items; // id, date, deleted
};

TEST(ListReaders, NoteListReadsItemsOfThreePieces)
{
    // Items are separated by "|" and their pieces by ",". With more than three pieces, the last
    // full group of three wins: eight pieces a to h hold the groups abc and def, so def is read
    // and g, h are dropped.
    const NoteCase cases[] = {
        {"a1,2009-03-14 17:05:09,0|b2,2009-03-15 08:00:00,1",
         {{"a1", "2009-03-14 17:05:09", "0"}, {"b2", "2009-03-15 08:00:00", "1"}}},
        {"", {}},
        {"|", {{"", "", ""}}},
        {"a1,2009-03-14 17:05:09,0|", {{"a1", "2009-03-14 17:05:09", "0"}}},
        {"a1", {{"a1", "", ""}}}, // missing pieces read as ""
        {"a1,2009-03-14 17:05:09", {{"a1", "2009-03-14 17:05:09", ""}}},
        {"a1,,1", {{"a1", "", "1"}}},
        {"a,b,c,d", {{"a", "b", "c"}}}, // last complete group counts
        {"a,b,c,d,e,f", {{"d", "e", "f"}}},
        {"a,b,c,d,e,f,g,h", {{"d", "e", "f"}}},
        {"x||y,d,1", {{"x", "", ""}, {"", "", ""}, {"y", "d", "1"}}},
    };
    for (const NoteCase& c : cases)
    {
        const std::vector<NoteListItem> items = ReadNoteList(c.text);
        // Stops the test on a size mismatch, which would otherwise let the loop index past the end
        // of c.items.
        ASSERT_EQ(items.size(), c.items.size()) << "text: \"" << c.text << "\"";
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ(items[i].id, c.items[i][0]) << c.text << " item " << i;
            EXPECT_EQ(items[i].date, c.items[i][1]) << c.text << " item " << i;
            EXPECT_EQ(items[i].deleted, c.items[i][2]) << c.text << " item " << i;
        }
    }
}

} // namespace
