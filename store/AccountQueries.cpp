// Account operations of NotepadDb: the one row of `account`.
#include "store/NotepadDb.h"

#include "store/PasswordProtector.h"
#include "store/Schema.h"
#include "store/SqliteStatement.h"

namespace {

const char* Col(AccountColumn column)
{
    return kAccountColumns[column].name;
}

} // namespace

// Replaces whatever row there is with one new row. The INSERT names three columns, so
// ACCOUNT_SYNCH is not carried over from the old row.
bool NotepadDb::SetAccount(const std::string& login, const std::string& password, bool autologin)
{
    // Protect first: if the key is unavailable the old row stays as it was.
    std::string storedPassword;
    std::string error;
    if (!PasswordProtector::Protect(password, storedPassword, error))
    {
        SetError(error);
        return false;
    }
    // Replacing the row is one unit: an insert that fails must not leave the
    // account deleted. A savepoint also nests inside a caller's transaction.
    if (!Execute("SAVEPOINT set_account"))
        return false;
    bool ok = SqliteStatement(m_db, "DELETE FROM account").Execute();
    if (ok)
    {
        SqliteStatement insert(
            m_db, FormatSql("INSERT INTO account (%s, %s, %s) VALUES (?, ?, ?)",
                            {Col(ACCOUNT_LOGIN), Col(ACCOUNT_PASSWORD), Col(ACCOUNT_AUTOLOGIN)}));
        // The chain stops at the first bind that fails, so a half-filled row is never inserted.
        // The flag is stored as the text "1" or "0", which IsAutoLogin and ReadAccount compare
        // with "1".
        ok = insert.Bind(1, login) && insert.Bind(2, storedPassword) && insert.Bind(3, autologin ? "1" : "0")
             && insert.Execute();
    }
    if (ok)
        return Execute("RELEASE set_account");
    // The message is copied first because the two commands below could replace it. ROLLBACK TO
    // undoes the changes but leaves the savepoint open, so RELEASE is still needed to end it.
    const std::string failure = GetErrorMessage();
    Execute("ROLLBACK TO set_account");
    Execute("RELEASE set_account");
    SetError(failure);
    return false;
}

// The column is an index into kAccountColumns. The result is "" for a missing row and for a failed
// read alike; ReadAccount is the one that tells them apart.
std::string NotepadDb::ReadAccountColumn(int column)
{
    SqliteStatement statement(m_db, FormatSql("SELECT %s FROM account", {kAccountColumns[column].name}));
    if (!statement.Step())
        return "";
    return statement.ColumnText(0);
}

std::string NotepadDb::GetLogin()
{
    return ReadAccountColumn(ACCOUNT_LOGIN);
}

std::string NotepadDb::GetPassword()
{
    return PasswordProtector::Unprotect(ReadAccountColumn(ACCOUNT_PASSWORD));
}

// Looks at the stored text without unprotecting it, so true does not promise that GetPassword can
// recover the password.
bool NotepadDb::HasPassword()
{
    return !ReadAccountColumn(ACCOUNT_PASSWORD).empty();
}

bool NotepadDb::IsAutoLogin()
{
    return ReadAccountColumn(ACCOUNT_AUTOLOGIN) == "1";
}

bool NotepadDb::ReadAccount(Account& account)
{
    SqliteStatement statement(m_db,
                              FormatSql("SELECT %s, %s, %s FROM account",
                                        {Col(ACCOUNT_LOGIN), Col(ACCOUNT_PASSWORD), Col(ACCOUNT_AUTOLOGIN)}));
    if (!statement.Step())
    {
        // A missing row is a success that yields an empty account; a failed read returns false and
        // leaves the caller's account untouched.
        if (statement.Failed())
            return false;
        account = Account();
        return true;
    }
    account = Account{statement.ColumnText(0), PasswordProtector::Unprotect(statement.ColumnText(1)),
                      statement.ColumnText(2) == "1"};
    return true;
}

std::string NotepadDb::GetSynch()
{
    return ReadAccountColumn(ACCOUNT_SYNCH);
}

// The value "0" asks for the current time; other values are stored as given. The text is returned
// so the caller knows which time was chosen.
std::string NotepadDb::SetSynch(const std::string& value)
{
    const std::string stored = value == "0" ? StorageNowText() : value;
    SqliteStatement statement(m_db, FormatSql("UPDATE account SET %s = ?", {Col(ACCOUNT_SYNCH)}));
    if (statement.Bind(1, stored))
        statement.Execute();
    return stored;
}
