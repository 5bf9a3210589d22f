#include "store/CaseFold.h"
#include "store/TitleCollator.h"

#include <gtest/gtest.h>

namespace {

TEST(CaseFoldTest, FoldsLettersOfEveryAlphabet)
{
    struct Case
    {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"", ""},
        {"Hello, WORLD 123 [@`{]", "hello, world 123 [@`{]"}, // only A-Z among ASCII
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
        {"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zażółć gęślą jaźń"},
        {"Żanetą", "żanetą"},
        {"STRAẞE Straße", "strasse strasse"}, // ß and capital ẞ fold to ss
        {"ÄÖÜ äöü", "äöü äöü"},
        {"ΟΔΟΣ οδος ΆΈ", "οδοσ οδοσ άέ"}, // final sigma folds to σ
        {"ПРИВЕТ", "привет"},
        {"ﬁ", "fi"},         // a ligature outside the two-byte table
        {"日本語", "日本語"}, // no case: unchanged
        {"a\xff" "B\xc3", "a\xff" "b\xc3"}, // bytes that are not UTF-8 stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FoldCase(c.text), c.folded);
    }
}

TEST(CaseFoldTest, ContainsFoldedFindsTheNeedleAnywhere)
{
    EXPECT_TRUE(ContainsFolded("Rozmowa z Żanetą", FoldCase("ŻANETĄ")));
    EXPECT_TRUE(ContainsFolded("Żanetą na początku", FoldCase("żanetą")));
    EXPECT_TRUE(ContainsFolded("x", ""));
    EXPECT_FALSE(ContainsFolded("Żanetą", FoldCase("żaneta")));
    EXPECT_FALSE(ContainsFolded("", FoldCase("a")));
    // Long ASCII runs go eight bytes at a time: the needle straddles a word.
    EXPECT_TRUE(ContainsFolded("0123456789ABCDEFGHIJ", "6789abcdef"));
}

TEST(CaseFoldTest, FindFoldedGivesTheMatchInWholeCharactersOfTheOriginal)
{
    struct Case
    {
        const char* text;
        const char* needle;
        bool found;
        std::string match;
    };
    const Case cases[] = {
        {"Rozmowa z Żanetą", "żanetą", true, "Żanetą"},
        {"ŻANETĄ na początku", "żanetą", true, "ŻANETĄ"},
        {"na końcu Ą", "ą", true, "Ą"},
        {"Die Straße", "STRASSE", true, "Straße"},
        {"Die Straße", "stras", true, "Straß"}, // half of ß's "ss": the whole ß
        {"ΟΔΟΣ", "οδοσ", true, "ΟΔΟΣ"},
        {"abc", "", true, ""},
        {"abc", "x", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t begin = 99, end = 99;
        ASSERT_EQ(FindFolded(c.text, FoldCase(c.needle), begin, end), c.found);
        if (c.found) {
            EXPECT_EQ(std::string(c.text).substr(begin, end - begin), c.match);
        }
    }
}

TEST(CaseFoldTest, SortKeysOrderTitlesAsTheLanguageDoes)
{
    const TitleCollator polish("pl");
    ASSERT_TRUE(polish.IsValid());
    auto key = [&polish](const char* title) {
        std::string k;
        polish.AppendSortKey(title, k);
        return k;
    };
    EXPECT_LT(key("Cyrk"), key("Ćwiczenia"));
    EXPECT_LT(key("Ćwiczenia"), key("Dom"));
    EXPECT_LT(key("apple"), key("Apple")); // case breaks ties only
    EXPECT_LT(key("Apple"), key("banana"));
    EXPECT_FALSE(TitleCollator("").IsValid());
    EXPECT_TRUE(TitleCollator("en").IsValid());
}

} // namespace
