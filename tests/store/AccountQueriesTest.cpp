/*
 * Checks how the notepad database stores its single account: login, password, automatic login and
 * synch time. The tests write through m_db and look at the result from two sides, through its
 * getters and through raw SQL or the bytes of the file. Raw statements also set up states that
 * SetAccount would not leave behind, such as several rows, a clear-text password or a damaged one.
 * Several tests make a step fail on purpose and check what the stored account and the caller's
 * data look like afterwards.
 */
#include "tests/support/StoreTestSupport.h"

#include "store/PasswordProtector.h"

#include <cstdlib>
#include <cstring>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class AccountQueriesTest : public NotepadTest
{};

TEST_F(AccountQueriesTest, EmptyTableReadsAsNoAccount)
{
    EXPECT_EQ(m_db.GetLogin(), "");
    EXPECT_EQ(m_db.GetPassword(), "");
    EXPECT_FALSE(m_db.IsAutoLogin());
    EXPECT_EQ(m_db.GetSynch(), "");
    // With no row to update, the text is still returned, but nothing is stored and no row is
    // created.
    EXPECT_EQ(m_db.SetSynch("2009-03-14 17:05:09"), "2009-03-14 17:05:09");
    EXPECT_TRUE(RawQuery(m_path, "SELECT * FROM account").empty());
}

TEST_F(AccountQueriesTest, ReadAccountTellsAFailedReadFromNoAccount)
{
    // The fields start with values that no empty table could give, so the checks show that a
    // successful read clears them.
    Account account{"keep", "keep", true};
    ASSERT_TRUE(m_db.ReadAccount(account));
    EXPECT_EQ(account.login, "");
    EXPECT_FALSE(account.autologin);

    ASSERT_TRUE(m_db.SetAccount("ewa", "tajne", false));
    ASSERT_TRUE(m_db.ReadAccount(account));
    EXPECT_EQ(account.login, "ewa");
    EXPECT_EQ(account.password, "tajne");
    EXPECT_FALSE(account.autologin);

    // A read that fails leaves what the caller holds, so nothing is wiped on it.
    ASSERT_TRUE(m_db.Execute("ALTER TABLE account RENAME TO account_elsewhere"));
    // With the table renamed the query itself fails, which must give false, unlike the empty table
    // above.
    EXPECT_FALSE(m_db.ReadAccount(account));
    EXPECT_EQ(account.login, "ewa");
    EXPECT_EQ(account.password, "tajne");
}

TEST_F(AccountQueriesTest, SetAccountRoundTrips)
{
    // The cases cover quotes that could break an SQL text, letters outside ASCII, an emoji of four
    // bytes and an empty password.
    const struct
    {
        const char* login;
        const char* password;
        bool autologin;
    } cases[] = {
        {"jan.kowalski", "sekret", true},
        {"o'brien", "it''s ''quoted'' \"twice\"", false},
        {"łódź", "zażółć gęślą jaźń 🔑 100%", true},
        {"user", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.login);
        ASSERT_TRUE(m_db.SetAccount(c.login, c.password, c.autologin)) << m_db.GetErrorMessage();
        EXPECT_EQ(m_db.GetLogin(), c.login);
        EXPECT_EQ(m_db.GetPassword(), c.password);
        EXPECT_EQ(m_db.IsAutoLogin(), c.autologin);
        EXPECT_EQ(m_db.GetSynch(), ""); // a new row has no synch
        Account a;
        ASSERT_TRUE(m_db.ReadAccount(a));
        EXPECT_EQ(a.login, c.login);
        EXPECT_EQ(a.password, c.password);
        EXPECT_EQ(a.autologin, c.autologin);
    }
    // Each round replaced the row of the one before, so only the last case is left.
    EXPECT_EQ(RawQuery(m_path, "SELECT login, autologin, date, synch FROM account"),
              (Rows{{"user", "0", "<NULL>", "<NULL>"}}));
    // An empty password is stored as an empty text, with no protection prefix.
    EXPECT_EQ(RawQuery(m_path, "SELECT password FROM account"), (Rows{{""}}));
}

TEST_F(AccountQueriesTest, SetAccountCollapsesSeveralRowsToOne)
{
    RawExec(m_path,
            "INSERT INTO account VALUES ('a', 'pa', '1', NULL, 'x');"
            "INSERT INTO account VALUES ('b', 'pb', '0', NULL, 'y');");
    ASSERT_TRUE(m_db.SetAccount("c", "pc", false));
    EXPECT_EQ(RawQuery(m_path, "SELECT login FROM account"), (Rows{{"c"}}));
}

TEST_F(AccountQueriesTest, FailedReplacementKeepsTheStoredAccount)
{
    ASSERT_TRUE(m_db.SetAccount("ala", "kot123", true));
    // Whatever makes the insert fail after the old row is deleted.
    RawExec(m_path,
            "CREATE TRIGGER refuse BEFORE INSERT ON account BEGIN SELECT RAISE(ABORT, 'refused'); END");

    // The old row can only survive if the delete is undone together with the refused insert.
    EXPECT_FALSE(m_db.SetAccount("ola", "pies", false));
    EXPECT_NE(m_db.GetErrorMessage().find("refused"), std::string::npos) << m_db.GetErrorMessage();
    EXPECT_EQ(m_db.GetLogin(), "ala");
    EXPECT_EQ(m_db.GetPassword(), "kot123");
    EXPECT_TRUE(m_db.IsAutoLogin());
}

TEST_F(AccountQueriesTest, AutoLoginOnlyForExactlyOne)
{
    // "01" and " 1" would equal 1 if read as numbers, so they show that the text itself is
    // compared. "<NULL>" is a marker that becomes a real SQL NULL below.
    for (const char* value : {"1", "0", "", "true", "01", " 1", "<NULL>"})
    {
        SCOPED_TRACE(value);
        RawExec(m_path, "DELETE FROM account");
        const std::string literal = value == std::string("<NULL>") ? "NULL" : "'" + std::string(value) + "'";
        RawExec(m_path, "INSERT INTO account (login, autologin) VALUES ('u', " + literal + ")");
        EXPECT_EQ(m_db.IsAutoLogin(), value == std::string("1"));
    }
}

TEST_F(AccountQueriesTest, SetSynchStoresNowForZeroOtherwiseTheText)
{
    ASSERT_TRUE(m_db.SetAccount("u", "p", true));
    StorageTime fixed;
    ASSERT_TRUE(ParseStorageDate("2009-03-14 17:05:09", fixed));
    // The clock is fixed so that the "now" stored for "0" can be compared exactly. It is reset
    // right after that call, as the later checks pass their own text.
    SetStorageClock([fixed] { return *fixed; });
    EXPECT_EQ(m_db.SetSynch("0"), "2009-03-14 17:05:09");
    SetStorageClock({});
    EXPECT_EQ(m_db.GetSynch(), "2009-03-14 17:05:09");
    EXPECT_EQ(m_db.SetSynch("anything"), "anything");
    EXPECT_EQ(m_db.GetSynch(), "anything");
    EXPECT_EQ(m_db.GetLogin(), "u"); // only synch changes
    EXPECT_EQ(m_db.GetPassword(), "p");

    // Every row, when other software left two.
    RawExec(m_path, "INSERT INTO account (login) VALUES ('second')");
    m_db.SetSynch("2020-01-01 00:00:00");
    EXPECT_EQ(RawQuery(m_path, "SELECT synch FROM account"),
              (Rows{{"2020-01-01 00:00:00"}, {"2020-01-01 00:00:00"}}));
}

TEST_F(AccountQueriesTest, PasswordNeverInTheFileInClear)
{
    const std::string password = "Pl4inT3xt-Hunter2-ŻÓŁW";
    ASSERT_TRUE(m_db.SetAccount("user", password, true));
    ASSERT_TRUE(m_db.SetSynch("0") != "");
    EXPECT_EQ(m_db.GetPassword(), password);
    const std::string stored = RawQuery(m_path, "SELECT password FROM account")[0][0];
    EXPECT_TRUE(PasswordProtector::IsProtected(stored)) << stored;
    // The database is closed before its file is read as plain bytes.
    ASSERT_TRUE(m_db.Close());
    const std::string bytes = ReadFileBytes(m_path);
    // A search in an empty file would find nothing and pass, so the content is checked first.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Pl4inT3xt"), std::string::npos);
    EXPECT_NE(bytes.find("user"), std::string::npos); // the login is there, as a check
}

TEST_F(AccountQueriesTest, LegacyPlainPasswordIsReadAndGoneAfterSetAccount)
{
    // The doubled quote is SQL's way to write one quote, so the stored password is
    // legacy's-Plain-Pass.
    RawExec(m_path, "INSERT INTO account VALUES ('old', 'legacy''s-Plain-Pass', '1', NULL, NULL)");
    EXPECT_EQ(m_db.GetPassword(), "legacy's-Plain-Pass");
    // Writing back what was just read is enough to turn a clear-text password into a protected
    // one.
    ASSERT_TRUE(m_db.SetAccount(m_db.GetLogin(), m_db.GetPassword(), m_db.IsAutoLogin()));
    EXPECT_EQ(m_db.GetPassword(), "legacy's-Plain-Pass");
    ASSERT_TRUE(m_db.Close());
    // Deleted rows are overwritten, so the old clear text does not linger in free space.
    EXPECT_EQ(ReadFileBytes(m_path).find("Plain-Pass"), std::string::npos);
}

TEST_F(AccountQueriesTest, DamagedProtectedPasswordReadsEmpty)
{
    ASSERT_TRUE(m_db.SetAccount("user", "secret", false));
    const std::string stored = RawQuery(m_path, "SELECT password FROM account")[0][0];
    // In order: the last four characters cut off, the prefix alone, text that is not base64, valid
    // base64 of only three bytes, and a changed ending. The last one picks "B=" when the character
    // before the end is "A" and "A=" otherwise, so it always differs from the original.
    const std::string damaged[] = {
        stored.substr(0, stored.size() - 4),
        stored.substr(0, std::strlen(PasswordProtector::kPrefix)),
        std::string(PasswordProtector::kPrefix) + "!!!not base64!!!",
        std::string(PasswordProtector::kPrefix) + "AAAA",
        stored.substr(0, stored.size() - 2) + (stored[stored.size() - 2] == 'A' ? "B=" : "A="),
    };
    for (const std::string& value : damaged)
    {
        SCOPED_TRACE(value);
        // Only the password is damaged, so the login must still be readable.
        RawExec(m_path, "UPDATE account SET password = '" + value + "'");
        EXPECT_EQ(m_db.GetPassword(), "");
        EXPECT_EQ(m_db.GetLogin(), "user");
    }
}

TEST_F(AccountQueriesTest, NoKeyLeavesOldAccountInPlace)
{
    ASSERT_TRUE(m_db.SetAccount("old", "oldpw", true));
    const std::string blocker = m_dir.File("not-a-folder");
    ASSERT_TRUE(WriteFileBytes(blocker, "x"));
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    // The configuration folder now points to a plain file, under which no folder or key file can
    // exist.
    setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
    EXPECT_FALSE(m_db.SetAccount("new", "newpw", false));
    EXPECT_NE(m_db.GetErrorMessage(), "");
    EXPECT_TRUE(m_db.SetAccount("new", "", false)) << "an empty password needs no key";
    // The row for "new" was stored without a key just before. This refused call must leave it in
    // place, as the login check below shows.
    EXPECT_FALSE(m_db.SetAccount("old", "oldpw", true)); // still no key
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(m_db.GetLogin(), "new");
    // With the folder restored, the same call succeeds, so the earlier failure leaves no lasting
    // effect on the open database.
    ASSERT_TRUE(m_db.SetAccount("old", "oldpw", true));
    EXPECT_EQ(m_db.GetPassword(), "oldpw");
}

} // namespace
