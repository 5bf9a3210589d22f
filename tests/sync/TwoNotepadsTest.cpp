// Two notepads on one account of the local sync server: edits, additions
// and deletions on both sides, then rounds of runs until both agree.
#include "tests/support/SyncProcSupport.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <random>
#include <set>

namespace {

wxInitializer g_wx;

class TwoNotepads : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.IsRunning()) << m_server.ErrorText();
        m_a = std::make_unique<Client>(m_dir.File("a.dry"), m_server.BaseUrl(), "ala", "kot123");
        m_b = std::make_unique<Client>(m_dir.File("b.dry"), m_server.BaseUrl(), "ala", "kot123");
    }

    static LocalSyncServer::Options Account()
    {
        LocalSyncServer::Options options;
        options.accounts = {{"ala", "kot123"}};
        return options;
    }

    /// An edit as the editor stores it: the time of the change is now.
    void Edit(Client& client, const std::string& id, const std::string& subject, const std::string& text)
    {
        m_clock.Advance(5);
        client.Put(id, subject, text, m_clock.NowText());
    }

    void Delete(Client& client, const std::string& id)
    {
        m_clock.Advance(5);
        Entry entry;
        entry.id = id;
        ASSERT_TRUE(client.db.DeleteEntry(entry)) << client.db.GetErrorMessage();
    }

    /// Two rounds: each notepad runs twice, alternating.
    void TwoRounds()
    {
        for (int round = 0; round < 2; ++round)
        {
            m_clock.Advance(1);
            EXPECT_TRUE(m_a->Run());
            m_clock.Advance(1);
            EXPECT_TRUE(m_b->Run());
        }
    }

    TempDir m_dir;
    TestClock m_clock;
    LocalSyncServer m_server{Account()};
    std::unique_ptr<Client> m_a;
    std::unique_ptr<Client> m_b;
};

TEST_F(TwoNotepads, AgreeAfterEditsAdditionsAndDeletionsOnBothSides)
{
    Edit(*m_a, "a1", "Zakupy", "chleb");
    Edit(*m_a, "a2", "Plan", "poniedziałek");
    Edit(*m_a, "a3", "Adresy", "ul. Długa 1");
    Edit(*m_b, "b1", "Książki", "Lalka");
    Edit(*m_b, "b2", "Filmy", "Rejs");
    TwoRounds();
    ASSERT_EQ(m_a->LiveNotes().size(), 5u);
    EXPECT_EQ(m_a->LiveNotes(), m_b->LiveNotes());

    // Each side edits, adds and deletes, including notes the other made.
    Edit(*m_a, "a1", "Zakupy", "chleb, mleko");
    Edit(*m_b, "b1", "Książki", "Lalka, Faraon");
    Delete(*m_b, "a2");
    Edit(*m_a, "a4", "Nowa A", "z A");
    Edit(*m_b, "b3", "Nowa B", "z B");
    Delete(*m_a, "b2");
    TwoRounds();

    const std::map<std::string, std::string> expected = {
        {"a1", "Zakupy\nchleb, mleko"},   {"a3", "Adresy\nul. Długa 1"}, {"a4", "Nowa A\nz A"},
        {"b1", "Książki\nLalka, Faraon"}, {"b3", "Nowa B\nz B"},
    };
    EXPECT_EQ(m_a->LiveNotes(), expected);
    EXPECT_EQ(m_b->LiveNotes(), expected);
}

/// The live notes as "title\ntext", ids left out, conflict markers cut
/// from titles: what a person would find, wherever it is kept.
std::multiset<std::string> Contents(Client& client)
{
    std::multiset<std::string> contents;
    for (const auto& [id, note] : client.LiveNotes())
    {
        std::string text = note;
        const auto marker = text.find(" (conflict ");
        if (marker != std::string::npos)
            text.erase(marker, text.find('\n') - marker);
        contents.insert(text);
    }
    return contents;
}

TEST_F(TwoNotepads, ConflictsKeepBothEditsAndTheNewerWins)
{
    Edit(*m_a, "n1", "Wspólna", "początek");
    Edit(*m_a, "n2", "Druga", "początek");
    Edit(*m_a, "n3", "Trzecia", "początek");
    Edit(*m_a, "n4", "Czwarta", "początek");
    TwoRounds();

    // Both sides edit after the last run: the later edit stays the note, the
    // other becomes a copy; a deletion beats an edit, which is kept as a copy.
    Edit(*m_a, "n1", "Wspólna", "A, wcześniej");
    Edit(*m_b, "n1", "Wspólna", "B, później");
    Edit(*m_b, "n2", "Druga", "B, wcześniej");
    Edit(*m_a, "n2", "Druga", "A, później");
    Delete(*m_a, "n3");
    Edit(*m_b, "n3", "Trzecia", "B edytuje po usunięciu");
    // The same change on both sides is no conflict.
    Edit(*m_a, "n4", "Czwarta", "to samo");
    Edit(*m_b, "n4", "Czwarta", "to samo");
    TwoRounds();

    const auto liveA = m_a->LiveNotes();
    EXPECT_EQ(liveA, m_b->LiveNotes());
    EXPECT_EQ(liveA.at("n1"), "Wspólna\nB, później");
    EXPECT_EQ(liveA.at("n2"), "Druga\nA, później");
    EXPECT_EQ(liveA.at("n4"), "Czwarta\nto samo");
    EXPECT_EQ(liveA.count("n3"), 0u);
    const std::multiset<std::string> expected = {
        "Wspólna\nB, później", "Wspólna\nA, wcześniej",           "Druga\nA, później",
        "Druga\nB, wcześniej", "Trzecia\nB edytuje po usunięciu", "Czwarta\nto samo"};
    EXPECT_EQ(Contents(*m_a), expected);
    int copies = 0;
    for (const auto& [id, note] : liveA)
        copies += note.find(" (conflict ") != std::string::npos;
    EXPECT_EQ(copies, 3);
}

TEST_F(TwoNotepads, RandomEditsOnBothSidesConvergeAndLoseNoEdit)
{
    const unsigned seed = testing::UnitTest::GetInstance()->random_seed() + 1;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    Client* sides[2] = {m_a.get(), m_b.get()};
    int next = 0;
    for (int round = 0; round < 8; ++round)
    {
        // The last text each side gave each note since the last runs: every
        // one must survive, as the note or as a copy, unless its own side
        // deleted the note afterwards.
        std::map<std::string, std::string> pending[2];
        for (int s = 0; s < 2; ++s)
        {
            Client& side = *sides[s];
            const int edits = 1 + random() % 4;
            for (int e = 0; e < edits; ++e)
            {
                const auto live = side.LiveNotes();
                const int action = live.empty() ? 0 : random() % 5;
                if (action == 0)
                {
                    const std::string id = "r" + std::to_string(++next);
                    const std::string text = "nowa " + std::to_string(next) + " ąę";
                    Edit(side, id, "Notatka " + std::to_string(next), text);
                    pending[s][id] = text;
                    continue;
                }
                auto it = live.begin();
                std::advance(it, random() % live.size());
                if (action == 4)
                {
                    Delete(side, it->first);
                    pending[s].erase(it->first);
                    continue;
                }
                const std::string title = it->second.substr(0, it->second.find('\n'));
                const std::string text = "zmiana " + std::to_string(++next) + " żółw";
                Edit(side, it->first, title, text);
                pending[s][it->first] = text;
            }
        }
        TwoRounds();
        const auto live = m_a->LiveNotes();
        ASSERT_EQ(live, m_b->LiveNotes()) << "round " << round;
        std::set<std::string> present;
        for (const auto& [id, note] : live)
            present.insert(note.substr(note.find('\n') + 1));
        for (int s = 0; s < 2; ++s)
            for (const auto& [id, text] : pending[s])
                EXPECT_TRUE(present.count(text)) << "round " << round << ": lost " << text << " of " << id;
    }
}

} // namespace
