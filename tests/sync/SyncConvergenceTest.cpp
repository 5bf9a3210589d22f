// Property: two notepads on one account of the local sync server, a seeded
// random sequence of additions, edits, title and flag changes, deletions and
// runs on either side; after two quiet rounds both notepads and the server
// hold the same live notes, each with its latest edit, and the only notes
// gone are those deleted on some side. BRINDLET_TEST_SEED replays a failure;
// BRINDLET_CONVERGENCE_STEPS sets the length.
#include "tests/support/RobustnessSupport.h"
#include "tests/support/SyncProcSupport.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Plays one random sequence of changes and runs on two notepads and keeps a model of the expected
// result beside them. Each step picks a side and an action, then either changes that side's
// database and the model together or runs that side's synchronizer. After the last step both sides
// run twice, and their live notes are compared with each other, with the server's and with the
// model. All steps share one clock and one generator, so the order of the draws is part of what a
// seed replays.
wxInitializer g_wx;

// Holds the fields that the sides are compared by. Dates are left out, so two copies that differ
// in nothing but their date count as equal.
struct Note
{
    std::string subject;
    std::string text;
    std::string category;
    // Becomes true in the model alone; Live and ServerLive skip deleted notes and return this as
    // false.
    bool deleted = false;

    bool operator==(const Note& other) const
    {
        return subject == other.subject && text == other.text && category == other.category
               && deleted == other.deleted;
    }
};

std::ostream& operator<<(std::ostream& out, const Note& note)
{
    return out << "{" << note.subject << " | " << note.text << " | cat " << note.category
               << (note.deleted ? " | deleted" : "") << "}";
}

// Letters outside ASCII, quotes, a percent sign and a line break are mixed in, since storage and
// transport have to carry them unchanged.
const char* const kWords[] = {"zakupy",  "spotkanie",   "Kraków",     "plan",   "książka",
                              "idea",    "żółw",        "meeting",    "budget", "O'Brien",
                              "50% off", "a \"quote\"", "line\nbreak"};

std::string Words(std::mt19937& rng, int count)
{
    std::string text;
    // Takes one draw per word, and the space goes before each word but the first.
    for (int i = 0; i < count; ++i)
        text += std::string(i ? " " : "") + kWords[rng() % (sizeof kWords / sizeof kWords[0])];
    return text;
}

class Convergence : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no step meets an empty
        // m_sides.
        ASSERT_TRUE(m_server.IsRunning()) << m_server.ErrorText();
        m_sides[0] = std::make_unique<Client>(m_dir.File("a.dry"), m_server.BaseUrl(), "ala", "kot123");
        m_sides[1] = std::make_unique<Client>(m_dir.File("b.dry"), m_server.BaseUrl(), "ala", "kot123");
    }

    static LocalSyncServer::Options Account()
    {
        LocalSyncServer::Options options;
        options.accounts = {{"ala", "kot123"}};
        return options;
    }

    /// Live notes of one side, whole rows.
    std::map<std::string, Note> Live(Client& side)
    {
        std::map<std::string, Note> live;
        std::vector<Entry> rows;
        // The listing supplies the ids and the deleted mark; the compared fields are read with
        // GetEntry below. No rows is a valid answer, a negative count is a failure.
        EXPECT_GE(side.db.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, rows, NotepadDb::NO_LIMIT), 0);
        for (const Entry& row : rows)
        {
            if (row.deleted)
                continue;
            Entry whole;
            whole.id = row.id;
            EXPECT_TRUE(side.db.GetEntry(whole));
            live[row.id] = Note{whole.subject, whole.text, whole.category, false};
        }
        return live;
    }

    std::map<std::string, Note> ServerLive()
    {
        std::map<std::string, Note> live;
        ServerView view(m_server.BaseUrl(), "ala", "kot123");
        for (const auto& [id, note] : view.Notes())
            if (note.deleted == "0")
                live[id] = Note{note.title, note.content, note.cat, false};
        return live;
    }

    /// Stores a changed note on one side as the editor would: updated = now.
    void Store(Client& side, const std::string& id, const Note& note)
    {
        // Both sides share the clock, and it moves on before the edit, so an edit here is dated
        // later than the one before it on either side.
        m_clock.Advance(1 + static_cast<int>(m_rng() % 3));
        side.Put(id, note.subject, note.text, m_clock.NowText(), false, note.category);
        // A new id gets a blank entry with deleted false. Editing a conflict copy enters it here
        // as well, and from then on it is expected at the end like any other note.
        Note& truth = m_truth[id];
        const bool deleted = truth.deleted; // a deletion anywhere wins over any edit
        truth = note;
        truth.deleted = deleted;
    }

    bool Run(int side)
    {
        m_clock.Advance(1);
        return m_sides[side]->Run(false);
    }

    void Step(int step)
    {
        const int s = static_cast<int>(m_rng() % 2);
        Client& side = *m_sides[s];
        const unsigned roll = m_rng() % 100;
        std::map<std::string, Note> live = Live(side);
        // Needs a non-empty map, as the remainder by a size of zero is undefined; the first branch
        // below sees to that.
        auto pick = [&]() {
            auto it = live.begin();
            std::advance(it, m_rng() % live.size());
            return it;
        };
        // Of 100 rolls 20 add, 20 edit, 10 retitle, 8 flip the flag, 10 delete and 32 run. An
        // empty notepad adds whatever the roll: with 75 it gets a note instead of a run.
        if (roll < 20 || live.empty())
        {
            // The side's letter and the step, such as b17, cannot repeat, because a step adds at
            // most one note.
            const std::string id = std::string(s ? "b" : "a") + std::to_string(step);
            // Braces fix the order of evaluation from left to right, so a seed gives the same
            // title, text and flag with any compiler.
            Store(side, id, Note{Words(m_rng, 2), Words(m_rng, 6), m_rng() % 2 ? "1" : "0", false});
            m_log << step << ": "
                  << "AB"[s] << " adds " << id << "\n";
        }
        else if (roll < 40)
        {
            auto it = pick();
            Note note = it->second;
            // The step number makes the text differ from the one before even when the same words
            // are drawn.
            note.text = Words(m_rng, 5) + " @" + std::to_string(step);
            Store(side, it->first, note);
            m_log << step << ": "
                  << "AB"[s] << " edits " << it->first << "\n";
        }
        else if (roll < 50)
        {
            auto it = pick();
            Note note = it->second;
            note.subject = Words(m_rng, 2) + " #" + std::to_string(step);
            Store(side, it->first, note);
            m_log << step << ": "
                  << "AB"[s] << " retitles " << it->first << "\n";
        }
        else if (roll < 58)
        {
            auto it = pick();
            Note note = it->second;
            note.category = note.category == "1" ? "0" : "1";
            Store(side, it->first, note);
            m_log << step << ": "
                  << "AB"[s] << " flips the flag of " << it->first << "\n";
        }
        else if (roll < 68)
        {
            auto it = pick();
            m_clock.Advance(1 + static_cast<int>(m_rng() % 3));
            Entry entry;
            entry.id = it->first;
            ASSERT_TRUE(side.db.DeleteEntry(entry)) << side.db.GetErrorMessage();
            // For a conflict copy the model has not met yet, this makes a blank deleted entry;
            // deleted entries are skipped at the end, so its blank fields are not compared.
            m_truth[it->first].deleted = true;
            m_log << step << ": "
                  << "AB"[s] << " deletes " << it->first << "\n";
        }
        else
        {
            EXPECT_TRUE(Run(s)) << "run at step " << step;
            m_log << step << ": "
                  << "AB"[s] << " runs\n";
        }
    }

    // Members are destroyed in reverse order: the clients go before the server, and both before
    // the directory with the notepad files.
    TempDir m_dir;
    TestClock m_clock;
    LocalSyncServer m_server{Account()};
    std::unique_ptr<Client> m_sides[2];
    std::mt19937 m_rng;
    std::map<std::string, Note> m_truth; // latest edit of every note ever made
    std::ostringstream m_log;
};

} // namespace

TEST_F(Convergence, RandomEditsOnTwoNotepadsConvergeToTheLatestEditsAndTheDeletions)
{
    const unsigned seed = TestSeed();
    const int steps = EnvInt("BRINDLET_CONVERGENCE_STEPS", 300);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (BRINDLET_TEST_SEED replays it)");
    m_rng.seed(seed);
    // A failed ASSERT inside Step returns from Step alone, so the loop has to look for it.
    for (int step = 0; step < steps && !HasFatalFailure(); ++step)
        Step(step);
    // One round is not enough: B's changes reach the server after A has run, and A gets them in
    // the second.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(Run(0));
        EXPECT_TRUE(Run(1));
    }

    std::map<std::string, Note> expected;
    for (const auto& [id, note] : m_truth)
        if (!note.deleted)
            expected[id] = note;
    const auto a = Live(*m_sides[0]);
    const auto b = Live(*m_sides[1]);
    const auto server = ServerLive();
    // All three agree in full; besides the latest edits there may only be
    // conflict copies, new notes that keep an edit the newer one replaced.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, server);
    auto withoutCopies = a;
    for (auto it = withoutCopies.begin(); it != withoutCopies.end();)
    {
        // Both signs are needed to leave a note out. An unknown note without the conflict mark
        // stays in and fails the comparison.
        if (!m_truth.count(it->first) && it->second.subject.find(" (conflict ") != std::string::npos)
            it = withoutCopies.erase(it);
        else
            ++it;
    }
    EXPECT_EQ(withoutCopies, expected) << m_log.str();
    // Keeps a very short sequence from passing with next to nothing compared.
    EXPECT_GT(m_truth.size(), 5u) << "too few notes to prove anything";
    std::printf("convergence: seed %u, %d steps, %zu notes made, %zu live at the end\n", seed, steps,
                m_truth.size(), expected.size());
}
