/*
 * Checks how note ids are made from drawn numbers. The generator takes its numbers from a source
 * function, so Playback can script the draws and make results exact, while one case uses the
 * default source and checks its spread. The last cases join the generator with a real notepad to
 * cover taken ids and giving up.
 */
#include "store/NoteIdGenerator.h"
#include "store/NotepadDb.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {
// A source that plays back fixed indices, then repeats the last one.
NoteIdGenerator::Source Playback(std::vector<std::uint32_t> values)
{
    // The position is shared, so copies of the returned function continue one sequence instead of
    // each starting over.
    auto next = std::make_shared<std::size_t>(0);
    return [values, next](std::uint32_t bound) {
        EXPECT_EQ(bound, 62u);
        // The index is held at the last value: {61} gives 61 on every draw. The list must not be
        // empty, as size() - 1 would then wrap around.
        const std::uint32_t v = values[std::min(*next, values.size() - 1)];
        ++*next;
        return v;
    };
}

bool InAlphabet(const std::string& id)
{
    // strchr also finds the terminating NUL of the alphabet, so a NUL inside an id has to be
    // refused separately.
    for (char c : id)
        if (!std::strchr(NoteIdGenerator::kAlphabet, c) || c == '\0')
            return false;
    return true;
}

Entry Note(const std::string& id, bool deleted)
{
    Entry e;
    e.id = id;
    e.subject = "s " + id;
    e.category = "1";
    e.deleted = deleted;
    return e;
}
} // namespace

TEST(NoteIdGenerator, AlphabetHasSixtyTwoDistinctCharacters)
{
    const std::string alphabet = NoteIdGenerator::kAlphabet;
    EXPECT_EQ(alphabet.size(), 62u);
    EXPECT_EQ(std::set<char>(alphabet.begin(), alphabet.end()).size(), 62u);
}

TEST(NoteIdGenerator, MapsDrawnNumbersToAlphabetPositions)
{
    EXPECT_EQ(NoteIdGenerator(Playback({0, 1, 2, 3, 4, 5, 6})).Draw(), "1234567");
    EXPECT_EQ(NoteIdGenerator(Playback({61})).Draw(), "QQQQQQQ");
    // Positions 9, 10, 35 and 36 give 0, q, m and M; the last value then repeats to fill seven
    // characters.
    EXPECT_EQ(NoteIdGenerator(Playback({9, 10, 35, 36})).Draw(), "0qmMMMM");
}

TEST(NoteIdGenerator, SystemSourceGivesSevenAlphabetCharactersAndNoRepeats)
{
    NoteIdGenerator generator;
    std::set<std::string> seen;
    std::set<char> used;
    for (int i = 0; i < 2000; ++i)
    {
        const std::string id = generator.Draw();
        ASSERT_EQ(id.size(), 7u);
        ASSERT_TRUE(InAlphabet(id)) << id;
        seen.insert(id);
        used.insert(id.begin(), id.end());
    }
    // 2000 draws from 62^7 ids: a repeat means the source is not random.
    EXPECT_EQ(seen.size(), 2000u);
    // With 14000 characters drawn, a missing one would mean that the source does not cover the
    // alphabet.
    EXPECT_EQ(used.size(), 62u);
}

TEST(NoteIdGenerator, DrawsAgainWhileTheIdIsTaken)
{
    TempDir dir;
    NotepadDb db;
    ASSERT_TRUE(db.Open(dir.File("n.dry")));
    ASSERT_TRUE(db.CreateTables());
    // A live and a deleted row: both would be replaced by a new note.
    ASSERT_TRUE(db.SetEntry(Note("1111111", false)));
    ASSERT_TRUE(db.SetEntry(Note("2222222", true)));

    // Seven equal numbers make one id, so the script spells 1111111, 2222222 and 3333333; the
    // first two are taken.
    std::vector<std::uint32_t> script;
    for (std::uint32_t first : {0u, 1u, 2u})
        for (int i = 0; i < 7; ++i)
            script.push_back(first);
    NoteIdGenerator generator(Playback(script));
    EXPECT_EQ(generator.MakeUniqueId(db), "3333333");
}

TEST(NoteIdGenerator, GivesUpWhenTheNotepadCannotBeReadOrEveryDrawIsTaken)
{
    NotepadDb closed;
    EXPECT_EQ(NoteIdGenerator().MakeUniqueId(closed), "");

    TempDir dir;
    NotepadDb db;
    ASSERT_TRUE(db.Open(dir.File("n.dry")));
    ASSERT_TRUE(db.CreateTables());
    ASSERT_TRUE(db.SetEntry(Note("1111111", false)));
    // This source can only ever give 1111111, so the call must stop trying by itself and return an
    // empty id.
    EXPECT_EQ(NoteIdGenerator(Playback({0})).MakeUniqueId(db), "");
}
