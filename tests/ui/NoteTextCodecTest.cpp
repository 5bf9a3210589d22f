/*
 * Checks how the stored bytes of a note become text that can be shown. Valid UTF-8 is taken as it
 * is, other bytes are read as Windows-1250 if each has a character there, and what fits neither is
 * shown with marks and reported as not exact. The table holds DecodeNoteText(), DecodesExactly()
 * and NoteTextForDisplay() to the same answers.
 */
#include "ui/NoteTextCodec.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {
const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD
const std::string kNulMark = "\xE2\x90\x80";     // U+2400
} // namespace

TEST(NoteTextCodec, ShowsWhatDecodesAndSaysWhetherItIsExact)
{
    struct Case
    {
        const char* name;
        std::string stored;
        std::string shownUtf8;
        bool exact;
    };
    // Each byte that cannot be decoded gets its own mark, so F0 9F 98 shows three. The 81 after
    // the surrogate keeps Windows-1250 from accepting that row.
    const Case cases[] = {
        {"empty", "", "", true},
        {"ascii", "plain\r\ntext\t", "plain\r\ntext\t", true},
        {"utf8 polish", "Zażółć gęślą jaźń", "Zażółć gęślą jaźń", true},
        {"utf8 four-byte character", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80", true},
        {"utf8 holding U+FFFD itself", "a" + kReplacement, "a" + kReplacement, true},
        // "Zażółć gęślą" in Windows-1250, as older notepads hold it.
        {"windows-1250", "Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9", "Zażółć gęślą", true},
        // 0x81 and 0x98 have no character in Windows-1250 and break UTF-8.
        {"invalid bytes", "ab\x81\x98", "ab" + kReplacement + kReplacement, false},
        {"utf8 kept around an invalid byte", "żółw\x81!", "żółw" + kReplacement + "!", false},
        {"a sequence cut short at the end", "x\xF0\x9F\x98", "x" + kReplacement + kReplacement + kReplacement, false},
        {"an encoded surrogate", "\xED\xA0\x80\x81", kReplacement + kReplacement + kReplacement + kReplacement,
         false},
        {"nul in utf8", "a\0b"s, "a" + kNulMark + "b", false},
        {"nul alone", "\0"s, kNulMark, false},
        // Windows-1250 would take these bytes, but not with a NUL among them.
        {"nul in windows-1250", "Za\xBF\0"s, "Za" + kReplacement + kNulMark, false},
    };
    for (const Case& c : cases)
    {
        const NoteTextDecoding decoded = DecodeNoteText(c.stored);
        EXPECT_EQ(decoded.text.utf8_string(), c.shownUtf8) << c.name;
        EXPECT_EQ(decoded.exact, c.exact) << c.name;
        EXPECT_EQ(DecodesExactly(c.stored), c.exact) << c.name;
        EXPECT_EQ(NoteTextForDisplay(c.stored), decoded.text) << c.name;
    }
}

TEST(NoteTextCodec, EveryByteAloneShowsAsOneCharacterAndNoneAsNul)
{
    for (int byte = 0; byte < 256; ++byte)
    {
        // The constructor taking a count keeps byte 0 as a string of length one; a C string would
        // be empty.
        const wxString shown = NoteTextForDisplay(std::string(1, static_cast<char>(byte)));
        ASSERT_EQ(shown.length(), 1u) << byte;
        EXPECT_NE(shown[0], wxUniChar(0)) << byte;
    }
}
