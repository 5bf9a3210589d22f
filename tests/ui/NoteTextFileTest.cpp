/*
 * Checks reading and writing note text as files. Decode() takes UTF-8, with or without a
 * byte-order mark, or Windows-1250, and refuses the rest; Write() puts out plain UTF-8 that Read()
 * must return unchanged. File permissions, overwriting and paths that cannot be opened are tested
 * on real files in a temporary folder.
 */
#include "ui/NoteTextFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace std::string_literals;

namespace {
const char* const kPolishUtf8 = "Zażółć gęślą jaźń\nŻÓŁW ĄĘŚĆŃŹ";
}

TEST(NoteTextFile, DecodesUtf8Windows1250AndRefusesOtherBytes)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        NoteTextFile::Result result;
        std::string utf8;
    };
    const Case cases[] = {
        {"empty", "", NoteTextFile::Result::Ok, ""},
        {"ascii", "plain\r\ntext", NoteTextFile::Result::Ok, "plain\r\ntext"},
        {"utf8 polish", kPolishUtf8, NoteTextFile::Result::Ok, kPolishUtf8},
        {"utf8 with byte-order mark", std::string("\xEF\xBB\xBF") + kPolishUtf8, NoteTextFile::Result::Ok,
         kPolishUtf8},
        {"only a byte-order mark", "\xEF\xBB\xBF", NoteTextFile::Result::Ok, ""},
        // "Zażółć gęślą jaźń" and "ŻÓŁW ĄĘŚĆŃŹ" as Windows-1250 bytes.
        {"windows-1250 polish",
         "Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1\n\xAF\xD3\xA3W \xA5\xCA\x8C\xC6\xD1\x8F",
         NoteTextFile::Result::Ok, kPolishUtf8},
        // 0x81 and 0x98 have no character in Windows-1250 and break UTF-8.
        {"neither", "ab\x81\x98", NoteTextFile::Result::NotText, "unchanged"},
        // A NUL is no text: a binary file, or UTF-16 whose letters would come out wrong.
        {"nul among text", "ab\0cd"s, NoteTextFile::Result::NotText, "unchanged"},
        {"utf-16 with a byte-order mark", "\xFF\xFEZ\0a\0\x7C\x01"s, NoteTextFile::Result::NotText, "unchanged"},
    };
    for (const Case& c : cases)
    {
        // The preset value shows both sides of the rule: a refused file must leave the caller's
        // text alone, and an accepted empty one must replace it with "".
        wxString text = "unchanged";
        EXPECT_EQ(NoteTextFile::Decode(c.bytes, text), c.result) << c.name;
        EXPECT_EQ(text.utf8_string(), c.utf8) << c.name;
    }
}

TEST(NoteTextFile, WritesUtf8BytesExactlyAndReadsThemBack)
{
    TempDir dir;
    // The name has a Polish letter in it, so the path's own encoding is tested along with the
    // text.
    const wxString path = wxString::FromUTF8(dir.File("notatka ż.txt"));
    const wxString text = wxString::FromUTF8(kPolishUtf8);
    ASSERT_TRUE(NoteTextFile::Write(path, text));
    EXPECT_EQ(ReadFileBytes(path.utf8_string()), kPolishUtf8);

    wxString back;
    EXPECT_EQ(NoteTextFile::Read(path, back), NoteTextFile::Result::Ok);
    EXPECT_EQ(back, text);
}

TEST(NoteTextFile, ANewExportIsTheOwnersAloneAndOneWrittenOverKeepsItsMode)
{
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string fresh = dir.File("new.txt");
    ASSERT_TRUE(NoteTextFile::Write(wxString::FromUTF8(fresh), "x"));
    // The mask leaves only the read, write and execute bits for the comparison, which must come to
    // 0600.
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    const std::string shared = dir.File("shared.txt");
    // The old content is longer than "new", so a write that did not cut the file short would leave
    // its tail behind.
    ASSERT_TRUE(WriteFileBytes(shared, "old text, longer than the new one"));
    // Mode 0644 differs from the 0600 of a new export, so a file that was replaced instead of
    // written over would show.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                | fs::perms::others_read);
    ASSERT_TRUE(NoteTextFile::Write(wxString::FromUTF8(shared), "new"));
    EXPECT_EQ(ReadFileBytes(shared), "new");
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(NoteTextFile, ReportsFilesThatCannotBeOpened)
{
    TempDir dir;
    wxString text = "unchanged";
    EXPECT_EQ(NoteTextFile::Read(wxString::FromUTF8(dir.File("missing.txt")), text),
              NoteTextFile::Result::CannotOpen);
    EXPECT_EQ(text, "unchanged");
    // The folders in this path do not exist, and Write() is expected to report failure.
    EXPECT_FALSE(NoteTextFile::Write(wxString::FromUTF8(dir.File("no/such/folder.txt")), "x"));
}
