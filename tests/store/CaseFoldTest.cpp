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
        {"ﬁ", "fi"},          // a ligature outside the two-byte table
        {"日本語", "日本語"}, // no case: unchanged
        {"a\xff"
         "B\xc3",
         "a\xff"
         "b\xc3"}, // bytes that are not UTF-8 stay
    };
    for (const Case& c : cases)
    {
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

TEST(CaseFoldTest, AsciiNeedlesMatchAsTheFullFoldingDoes)
{
    // An ASCII needle is sought in the text with only its ASCII letters
    // lowered, unless the text holds a character that folds into ASCII.
    struct Case
    {
        const char* text;
        const char* needle;
        bool found;
    };
    const Case cases[] = {
        {"Spotkanie w KRAKOWIE, potem PLATYPUS", "platypus", true},
        {"Kraków żółty PLATY\xc5\xbcPUS", "platypus", false}, // "ż" splits the word
        {"Die Straße", "strasse", true},                      // ß folds to "ss"
        {"Die Stra\xc3\x9f"
         "e",
         "stras", true},
        {"\xc5\xbf"
         "even",
         "seven", true}, // long s
        {"20 \xe2\x84\xaa"
         "elvin",
         "kelvin", true},                       // Kelvin sign
        {"\xef\xac\x81le", "file", true},       // "ﬁ" ligature
        {"\xc4\xb0stanbul", "i", true},         // İ folds to i and a dot
        {"\xc4\xb0stanbul", "istanbul", false}, // ... so "i̇stanbul"
        {"ΟΔΟΣ and ODOS", "odos", true},
        {"ΟΔΟΣ only", "odos", false},
        {"bad \xff\xfe bytes TAIL", "tail", true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 - a text longer than one step", "step", true},
        {"WXYZ", "wxyz", true},
        {"xyz", "wxyz", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string needle = FoldCase(c.needle);
        EXPECT_EQ(ContainsFolded(c.text, needle), c.found);
        // The same answer as searching the whole folding.
        EXPECT_EQ(FoldCase(c.text).find(needle) != std::string::npos, c.found);
    }
}

TEST(CaseFoldTest, NeedleIsFoundAtEveryPlaceOfALongText)
{
    // The search looks at sixteen places at a time: the needle at each offset,
    // across a step's edge and in the tail after the last whole step.
    for (const char* needle : {"NeedLe", "ŻaNeTą", "ab"})
    {
        for (size_t before = 0; before < 40; ++before)
        {
            for (size_t after : {size_t(0), size_t(1), size_t(15), size_t(17)})
            {
                const std::string text = std::string(before, 'x') + needle + std::string(after, 'y');
                SCOPED_TRACE(text);
                EXPECT_TRUE(ContainsFolded(text, FoldCase(needle)));
                std::string broken = text;
                broken[before + std::string(needle).size() - 1] = 'z'; // the needle's last byte
                EXPECT_FALSE(ContainsFolded(broken, FoldCase(needle)));
            }
        }
    }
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
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        size_t begin = 99, end = 99;
        ASSERT_EQ(FindFolded(c.text, FoldCase(c.needle), begin, end), c.found);
        if (c.found)
        {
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
