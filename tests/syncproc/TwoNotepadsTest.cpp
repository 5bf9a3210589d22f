// Two notepads on one account of the local sync server: edits, additions
// and deletions on both sides, then rounds of runs until both agree.
#include "SyncProcSupport.h"

#include <gtest/gtest.h>
#include <wx/init.h>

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
    ScopedConfig m_config{m_dir};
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
        {"a1", "Zakupy\nchleb, mleko"}, {"a3", "Adresy\nul. Długa 1"}, {"a4", "Nowa A\nz A"},
        {"b1", "Książki\nLalka, Faraon"}, {"b3", "Nowa B\nz B"},
    };
    EXPECT_EQ(m_a->LiveNotes(), expected);
    EXPECT_EQ(m_b->LiveNotes(), expected);
}

TEST_F(TwoNotepads, ConflictsFollowTheRuleOnBothSides)
{
    Edit(*m_a, "n1", "Wspólna", "początek");
    Edit(*m_a, "n2", "Druga", "początek");
    Edit(*m_a, "n3", "Trzecia", "początek");
    TwoRounds();

    // The later edit wins wherever it was made; a deletion beats a later edit.
    Edit(*m_a, "n1", "Wspólna", "A, wcześniej");
    Edit(*m_b, "n1", "Wspólna", "B, później");
    Edit(*m_b, "n2", "Druga", "B, wcześniej");
    Edit(*m_a, "n2", "Druga", "A, później");
    Delete(*m_a, "n3");
    Edit(*m_b, "n3", "Trzecia", "B edytuje po usunięciu");
    TwoRounds();

    const std::map<std::string, std::string> expected = {
        {"n1", "Wspólna\nB, później"},
        {"n2", "Druga\nA, później"},
    };
    EXPECT_EQ(m_a->LiveNotes(), expected);
    EXPECT_EQ(m_b->LiveNotes(), expected);
}

} // namespace
