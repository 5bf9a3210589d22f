#include "store/Statement.h"
#include "store/NotepadDb.h"

#include <gtest/gtest.h>

namespace {

class StatementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open(":memory:"));
        ASSERT_TRUE(m_db.Execute("CREATE TABLE t (a TEXT, b TEXT, c TEXT)"));
        ASSERT_TRUE(m_db.Execute("INSERT INTO t VALUES ('x', NULL, 'z')"));
    }
    NotepadDb m_db;
};

TEST_F(StatementTest, PrepareNeedsAnOpenNotepad)
{
    NotepadDb closed;
    Statement s;
    EXPECT_FALSE(s.Prepare("SELECT 1", closed));
    EXPECT_EQ(s.ColumnCount(), 0);
    EXPECT_FALSE(s.Step());
    EXPECT_EQ(s.ColumnText(0), "");
}

TEST_F(StatementTest, ColumnCountIsKnownBeforeStepping)
{
    Statement s;
    ASSERT_TRUE(s.Prepare("SELECT * FROM t", m_db));
    EXPECT_EQ(s.ColumnCount(), 3);
}

TEST_F(StatementTest, ReadsColumnsNullAndOutOfRangeAsEmpty)
{
    Statement s;
    ASSERT_TRUE(s.Prepare("SELECT * FROM t", m_db));
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnText(0), "x");
    EXPECT_EQ(s.ColumnText(1), "");
    EXPECT_EQ(s.ColumnText(2), "z");
    EXPECT_EQ(s.ColumnText(3), "");
    EXPECT_EQ(s.ColumnText(-1), "");
    EXPECT_FALSE(s.Step());
    EXPECT_FALSE(s.Failed());
}

TEST_F(StatementTest, BindsTextWithEmbeddedNulAndQuotes)
{
    const std::string value = std::string("it's \"a\"\0tail", 14);
    Statement s;
    ASSERT_TRUE(s.Prepare("SELECT ?", m_db));
    ASSERT_TRUE(s.Bind(1, value));
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnText(0), value);
    EXPECT_FALSE(s.Bind(2, "no such parameter"));
}

TEST_F(StatementTest, FailedStepIsToldApartFromTheEnd)
{
    ASSERT_TRUE(m_db.Execute("CREATE TABLE u (a TEXT UNIQUE)"));
    ASSERT_TRUE(m_db.Execute("INSERT INTO u VALUES ('1')"));
    Statement s;
    ASSERT_TRUE(s.Prepare("INSERT INTO u VALUES ('1')", m_db));
    EXPECT_FALSE(s.Step());
    EXPECT_TRUE(s.Failed());
    EXPECT_NE(m_db.GetErrorMessage().find("UNIQUE"), std::string::npos);
}

TEST_F(StatementTest, ReleasedOnceWhetherFinalizedOrDestroyed)
{
    {
        Statement s;
        ASSERT_TRUE(s.Prepare("SELECT * FROM t", m_db));
        s.Finalize();
        s.Finalize(); // no second release
        EXPECT_EQ(s.ColumnCount(), 0);
    }
    {
        Statement s;
        ASSERT_TRUE(s.Prepare("SELECT * FROM t", m_db));
        ASSERT_TRUE(s.Prepare("SELECT a FROM t", m_db)); // the first one is released
        EXPECT_EQ(s.ColumnCount(), 1);
    }
    // Close succeeds only when no statement is left unreleased.
    EXPECT_TRUE(m_db.Close());
}

TEST_F(StatementTest, PrepareFailureLeavesReason)
{
    Statement s;
    EXPECT_FALSE(s.Prepare("SELECT * FROM missing", m_db));
    EXPECT_EQ(m_db.GetErrorMessage(), "no such table: missing");
    EXPECT_FALSE(s.Prepare("   ", m_db));
}

} // namespace
