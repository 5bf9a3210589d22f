#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// One column of a notepad table: name and declared type.
struct ColumnDef
{
    const char* name;
    const char* type;
};

/// Positions of the `entries` columns; whole-row reads (SELECT *) rely on this order.
enum EntryColumn
{
    ENTRY_DATE = 0,
    ENTRY_UPDATED,
    ENTRY_CATEGORY,
    ENTRY_SUBJECT,
    ENTRY_TEXT,
    ENTRY_DELETED,
    ENTRY_ID,
    ENTRY_SORT,
    ENTRY_EXTRA,
    ENTRY_COLUMN_COUNT
};

/// Positions of the `account` columns.
enum AccountColumn
{
    ACCOUNT_LOGIN = 0,
    ACCOUNT_PASSWORD,
    ACCOUNT_AUTOLOGIN,
    ACCOUNT_DATE,
    ACCOUNT_SYNCH,
    ACCOUNT_COLUMN_COUNT
};

/// The columns of `entries`, in positional order.
extern const ColumnDef kEntryColumns[ENTRY_COLUMN_COUNT];
/// The columns of `account`, in positional order.
extern const ColumnDef kAccountColumns[ACCOUNT_COLUMN_COUNT];

/// Column counts of the two older layouts that are upgraded in place.
constexpr int kLegacyEntryColumnCount = 7;
constexpr int kLegacyAccountColumnCount = 4;

/// Replaces each "%s" of pattern, in order, with the next argument. The arguments
/// are names from the column tables, never values.
std::string FormatSql(const char* pattern, const std::vector<std::string>& args);

/// "CREATE TABLE entries (...)" formatted from kEntryColumns.
std::string EntriesCreateSql();
/// "CREATE TABLE account (...)" formatted from kAccountColumns.
std::string AccountCreateSql();
/// "ALTER TABLE <table> ADD COLUMN '<name>' <type>".
std::string AddColumnSql(const char* table, const ColumnDef& column);
/// The index that lets the notes list be read in `subject` order without sorting.
std::string ListIndexSql();
