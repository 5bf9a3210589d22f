/*
 * Checks a thin layer over SQLite in which statements work on an open connection, and failures are
 * told by false results plus a message kept in that connection. Step returns false both at the end
 * of the rows and on an error, so Failed is what tells the two apart. A failed statement stays
 * failed, and its later calls run nothing. Close succeeds only once the statements are released,
 * which is why some tests put them in inner blocks.
 */
#include "store/SqliteStatement.h"

#include "store/SqliteDb.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SqliteStatementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open(":memory:")) << m_db.ErrorMessage();
        ASSERT_TRUE(m_db.Execute("CREATE TABLE t (a TEXT, b TEXT, c TEXT)"));
        ASSERT_TRUE(m_db.Execute("INSERT INTO t VALUES ('x', NULL, 'z')"));
        ASSERT_TRUE(m_db.Execute("CREATE TABLE u (a TEXT UNIQUE)"));
    }

    // Returns -1 when the count cannot be read, so a failed query is not taken for an empty table.
    // The statement is released on return and so does not hold the connection.
    int RowsOfU()
    {
        SqliteStatement count(m_db, "SELECT COUNT(*) FROM u");
        return count.Step() ? std::stoi(count.ColumnText(0)) : -1;
    }

    SqliteDb m_db;
};

TEST_F(SqliteStatementTest, OnAClosedConnectionRunsNothingAndSaysWhy)
{
    // The text given to the constructor is the message of a connection that was never opened;
    // preparing a statement on it must leave that text in place.
    SqliteDb closed("nothing is open");
    SqliteStatement s(closed, "SELECT 1");
    EXPECT_FALSE(s.IsValid());
    EXPECT_TRUE(s.Failed());
    EXPECT_EQ(closed.ErrorMessage(), "nothing is open");
    EXPECT_FALSE(s.Bind(1, "a"));
    EXPECT_EQ(s.ColumnCount(), 0);
    EXPECT_FALSE(s.Step());
    EXPECT_FALSE(s.Execute());
    EXPECT_EQ(s.ColumnText(0), "");
    EXPECT_EQ(s.ColumnView(0), "");
}

TEST_F(SqliteStatementTest, PrepareFailureLeavesTheReasonInTheConnection)
{
    // SQLite prepares blank text or a lone comment without an error but yields no statement, so
    // the last two reasons have to come from the wrapper, which treats that as a failure.
    const struct
    {
        const char* sql;
        const char* reason;
    } cases[] = {
        {"SELECT * FROM missing", "no such table: missing"},
        {"SELEC 1", "near \"SELEC\": syntax error"},
        {"   ", "empty statement"},
        {"-- only a comment", "empty statement"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sql);
        SqliteStatement s(m_db, c.sql);
        EXPECT_FALSE(s.IsValid());
        EXPECT_TRUE(s.Failed());
        EXPECT_FALSE(s.Step());
        EXPECT_FALSE(s.Execute());
        EXPECT_EQ(m_db.ErrorMessage(), c.reason);
    }
}

TEST_F(SqliteStatementTest, ColumnCountIsKnownBeforeStepping)
{
    SqliteStatement s(m_db, "SELECT * FROM t");
    EXPECT_EQ(s.ColumnCount(), 3);
}

TEST_F(SqliteStatementTest, ReadsColumnsNullAndOutOfRangeAsEmpty)
{
    SqliteStatement s(m_db, "SELECT * FROM t");
    ASSERT_TRUE(s.Step());
    const char* const expected[] = {"x", "", "z"};
    // Runs one column past each end: -1 and 3 are outside the three columns and read as empty, the
    // same as the NULL in column 1.
    for (int column = -1; column <= 3; ++column)
    {
        SCOPED_TRACE(column);
        const std::string want = column >= 0 && column < 3 ? expected[column] : "";
        EXPECT_EQ(s.ColumnText(column), want);
        EXPECT_EQ(s.ColumnView(column), want);
    }
    EXPECT_FALSE(s.Step());
    EXPECT_FALSE(s.Failed());
}

TEST_F(SqliteStatementTest, BindsTextAsACopyWithNulQuotesAndPolishLetters)
{
    // The length 14 takes in the literal's closing NUL, so the first value has one NUL in the
    // middle and one at the end; a copy that stopped at a NUL would lose the tail.
    const std::string values[] = {std::string("it's \"a\"\0tail", 14), "Zażółć gęślą jaźń ŻÓŁW", ""};
    for (const std::string& original : values)
    {
        std::string value = original;
        SqliteStatement s(m_db, "SELECT ?");
        ASSERT_TRUE(s.Bind(1, value));
        value.assign(value.size(), '#'); // the statement holds its own copy
        ASSERT_TRUE(s.Step());
        EXPECT_EQ(s.ColumnText(0), original);
        EXPECT_EQ(s.ColumnView(0), original);
    }
}

TEST_F(SqliteStatementTest, FailedBindRunsNothing)
{
    SqliteStatement s(m_db, "INSERT INTO u VALUES (?)");
    EXPECT_FALSE(s.Bind(2, "no such parameter"));
    EXPECT_EQ(m_db.ErrorMessage(), "column index out of range");
    EXPECT_TRUE(s.Failed());
    EXPECT_FALSE(s.Execute());
    EXPECT_EQ(RowsOfU(), 0); // not run with the parameter left NULL
}

TEST_F(SqliteStatementTest, FailedStepIsToldApartFromTheEnd)
{
    {
        SqliteStatement first(m_db, "INSERT INTO u VALUES ('1')");
        EXPECT_TRUE(first.Execute());
        EXPECT_FALSE(first.Failed());
    }
    // The table already holds '1' from the block above, so this insert breaks the UNIQUE rule.
    SqliteStatement again(m_db, "INSERT INTO u VALUES ('1')");
    EXPECT_FALSE(again.Step());
    EXPECT_TRUE(again.Failed());
    EXPECT_FALSE(again.Execute());
    EXPECT_EQ(m_db.ErrorMessage(), "UNIQUE constraint failed: u.a");
}

TEST_F(SqliteStatementTest, ReleasedOnceWhetherFinalizedOrDestroyed)
{
    {
        SqliteStatement s(m_db, "SELECT * FROM t");
        ASSERT_TRUE(s.Step());
        s.Finalize();
        s.Finalize(); // no second release
        EXPECT_FALSE(s.IsValid());
        EXPECT_EQ(s.ColumnCount(), 0);
        EXPECT_EQ(s.ColumnText(0), "");
        EXPECT_FALSE(s.Step());
        EXPECT_TRUE(s.Failed());
    }
    {
        SqliteStatement s(m_db, "SELECT * FROM t");
        // Still on its first row when the block ends, so the destructor has to release it.
        ASSERT_TRUE(s.Step());
    }
    // Close succeeds only when no statement is left unreleased.
    EXPECT_TRUE(m_db.Close());
}

TEST(SqliteDbTest, OpenFailureSaysWhyAndAMissingFileIsCreatedOnlyWhenAsked)
{
    SqliteDb db;
    EXPECT_FALSE(db.Open("/nonexistent-folder/x.db"));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.ErrorMessage(), "unable to open database file");
    EXPECT_FALSE(db.Execute("SELECT 1"));
    EXPECT_EQ(db.ErrorMessage(), "no database is open");

    TempDir dir;
    const std::string path = dir.File("x.db");
    EXPECT_FALSE(db.Open(path, false));
    ASSERT_TRUE(db.Open(path, true)) << db.ErrorMessage();
    EXPECT_EQ(db.ErrorMessage(), ""); // a new connection has no failure yet
    EXPECT_TRUE(db.Close());
    EXPECT_TRUE(db.Open(path, false)) << db.ErrorMessage();
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.Close());
}

TEST(SqliteDbTest, KeepsTheLastFailureThroughLaterSuccesses)
{
    SqliteDb db;
    ASSERT_TRUE(db.Open(":memory:"));
    EXPECT_FALSE(db.Execute("DROP TABLE missing"));
    EXPECT_TRUE(db.Execute("CREATE TABLE t (a TEXT)"));
    {
        SqliteStatement read(db, "SELECT a FROM t");
        // Finding no rows is a success, so it neither adds a message nor clears the older one.
        EXPECT_FALSE(read.Step());
    }
    EXPECT_EQ(db.ErrorMessage(), "no such table: missing");
    db.SetErrorMessage("told by the caller");
    EXPECT_EQ(db.ErrorMessage(), "told by the caller");
}

TEST(SqliteDbTest, CloseIsRefusedWhileAStatementLivesAndTheConnectionStaysUsable)
{
    SqliteDb db;
    ASSERT_TRUE(db.Open(":memory:"));
    // Held by pointer so that it can be released between the two Close calls: the first is refused
    // because of it, the second succeeds.
    auto statement = std::make_unique<SqliteStatement>(db, "SELECT 1");
    EXPECT_FALSE(db.Close());
    EXPECT_TRUE(db.IsOpen());
    EXPECT_NE(db.ErrorMessage(), "");
    EXPECT_TRUE(db.Execute("CREATE TABLE t (a TEXT)"));
    statement.reset();
    EXPECT_TRUE(db.Close());
}

TEST(SqliteDbTest, DestroyedBeforeItsStatementTheConnectionIsReleasedByIt)
{
    // Not a use to copy; the closer makes it safe, as a notepad destroyed
    // while a statement lives. Under the sanitizers a connection left open
    // here shows as a leak.
    auto db = std::make_unique<SqliteDb>();
    ASSERT_TRUE(db->Open(":memory:"));
    SqliteStatement statement(*db, "SELECT 1");
    db.reset();
    // The statement is the last to hold the connection here, so this release is what frees it.
    statement.Finalize();
}

} // namespace
