/*
 * Pins down how TextFinder matches, using tables that pair a text and a search with the expected
 * half-open ranges, counted in characters. Each range in the expected lists comes from one of
 * three views of the same matches: all places, places that do not overlap, or the next place from
 * a position. The search table also checks the wrap flag, and the last test asks whether a given
 * range is itself a match. A new rule is usually one more row in a table.
 */
#include "store/TextFinder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using Match = TextFinder::Match;
using Matches = std::vector<Match>;

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside TextFinder and not in the unnamed one above. Failures then read "[4, 7)" instead of raw
// bytes.
void PrintTo(const TextFinder::Match& m, std::ostream* out)
{
    *out << "[" << m.from << ", " << m.to << ")";
}

TEST(TextFinderTest, FindsWholeCharactersAndCountsPositionsInCharacters)
{
    struct Case
    {
        const char* text;
        const char* what;
        bool matchCase;
        bool wholeWord;
        Matches expected;
    };
    // In "Straße STRASSE straße!" the "ß" folds to "ss" yet counts as one character, so the three
    // matches are 6, 7 and 6 characters long: 0 to 6, 7 to 14 and 15 to 21.
    const Case cases[] = {
        {"Buy milk", "Buy", true, false, {{0, 3}}},
        {"Buy milk", "buy", true, false, {}},
        {"Buy milk", "buy", false, false, {{0, 3}}},
        {"", "a", false, false, {}},
        {"abc", "", false, false, {}},
        // Every alphabet, not ASCII alone.
        {"wesoły WESOŁY Wesoły", "WESOŁY", false, false, {{0, 6}, {7, 13}, {14, 20}}},
        {"wesoły WESOŁY Wesoły", "WESOŁY", true, false, {{7, 13}}},
        {"ΟΔΟΣ οδος", "οδος", false, false, {{0, 4}, {5, 9}}},
        {"ПРИВЕТ привет", "Привет", false, false, {{0, 6}, {7, 13}}},
        // Folds that change the length: positions stay those of the text.
        {"Straße STRASSE straße!", "strasse", false, false, {{0, 6}, {7, 14}, {15, 21}}},
        {"Straße STRASSE", "STRASSE", true, false, {{7, 14}}},
        {"ß", "s", false, false, {}},          // half of a character is no match
        {"ße", "se", false, false, {}},        // nor is a match starting inside one
        {"xßy", "ss", false, false, {{1, 2}}}, // but the whole character is
        {"İ i\xcc\x87 I", "İ", false, false, {{0, 1}, {2, 4}}},
        {"ﬁne FINE", "fine", false, false, {{0, 3}, {4, 8}}},
        // Characters beyond the first plane count once, as the editor counts them.
        {"😀 Buy 😀 buy", "buy", false, false, {{2, 5}, {8, 11}}},
        // Overlapping places are all found.
        {"aaa", "aa", false, false, {{0, 2}, {1, 3}}},
        // Whole words: letters of every alphabet, digits and "_" join a word.
        {"cat concat cat_ cat. Cat", "cat", false, true, {{0, 3}, {16, 19}, {21, 24}}},
        {"xżaba żaba żabą", "ŻABA", false, true, {{6, 10}}},
        {"a1 a", "a", false, true, {{3, 4}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.what);
        // Compares the whole list, so a missing, extra or misplaced match fails the row.
        EXPECT_EQ(TextFinder(c.text, c.what, c.matchCase, c.wholeWord).Matches(), c.expected);
    }
}

TEST(TextFinderTest, ReplaceAllTakesMatchesThatDoNotOverlap)
{
    // Matches start at 0, 1, 2 and 3. Taking the one at 0 rules out 1, and the next at 2 rules out
    // 3; the last "a" is left over.
    EXPECT_EQ(TextFinder("aaaaa", "aa", false, false).SeparateMatches(), (Matches{{0, 2}, {2, 4}}));
    EXPECT_EQ(TextFinder("a-A-a", "a", false, false).SeparateMatches(), (Matches{{0, 1}, {2, 3}, {4, 5}}));
}

TEST(TextFinderTest, SearchStartsAtThePositionAndWrapsOnce)
{
    // Matches at 4 and 13.
    const TextFinder finder("one cat, two cat", "cat", true, false);
    struct Case
    {
        bool forward;
        size_t position;
        bool wrap;
        bool found;
        Match match;
        bool wrapped;
    };
    // The text is 16 characters long, so 16 is its end. Forward from 14 misses the match that
    // began at 13 and wraps to 4; backward from 4 has nothing before it and wraps to 13.
    const Case cases[] = {
        {true, 0, true, true, {4, 7}, false},
        {true, 4, true, true, {4, 7}, false}, // a match at the position is found
        {true, 7, true, true, {13, 16}, false},
        {true, 14, true, true, {4, 7}, true},
        {true, 14, false, false, {}, false},
        {true, 16, true, true, {4, 7}, true},
        {false, 16, true, true, {13, 16}, false},
        {false, 13, true, true, {4, 7}, false}, // only matches starting before
        {false, 4, true, true, {13, 16}, true},
        {false, 4, false, false, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.forward ? "forward from " : "backward from ") << c.position);
        Match match;
        // Starts as the opposite of the expected value, so a row passes only if the search sets
        // the flag itself, also when it finds nothing.
        bool wrapped = !c.wrapped;
        const bool found = c.forward ? finder.FindForward(c.position, c.wrap, match, wrapped)
                                     : finder.FindBackward(c.position, c.wrap, match, wrapped);
        EXPECT_EQ(found, c.found);
        // The match is compared only after a successful search; its content after a failed one is
        // left open.
        if (c.found)
        {
            EXPECT_EQ(match, c.match);
        }
        EXPECT_EQ(wrapped, c.wrapped);
    }

    Match match;
    bool wrapped = false;
    // With no match anywhere, a search allowed to wrap must still end, and must not report a wrap.
    EXPECT_FALSE(TextFinder("nothing here", "cat", false, false).FindForward(0, true, match, wrapped));
    EXPECT_FALSE(wrapped);
}

TEST(TextFinderTest, TellsWhetherAStretchIsAMatch)
{
    // "WESOŁY" fills 4 to 10. One character less is no match, and neither is the whole word "Mam".
    const TextFinder finder("Mam WESOŁY dzień", "wesoły", false, false);
    EXPECT_TRUE(finder.IsMatch(4, 10));
    EXPECT_FALSE(finder.IsMatch(4, 9));
    EXPECT_FALSE(finder.IsMatch(0, 3));
}
