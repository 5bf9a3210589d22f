/*
 * Builds the SQL text for creating, extending and indexing the notepad tables, without running it.
 * Column names and types come from the two tables below, and FormatSql puts them into fixed
 * patterns.
 */
#include "store/Schema.h"

// The order must match EntryColumn, since the index code looks names up by those positions.
const ColumnDef kEntryColumns[ENTRY_COLUMN_COUNT] = {
    {"date", "TEXT"},    {"updated", "TEXT"}, {"category", "TEXT"}, {"subject", "TEXT"}, {"text", "TEXT"},
    {"deleted", "TEXT"}, {"id", "TEXT"},      {"sort", "TEXT"},     {"extra", "TEXT"},
};

const ColumnDef kAccountColumns[ACCOUNT_COLUMN_COUNT] = {
    {"login", "TEXT"}, {"password", "TEXT"}, {"autologin", "TEXT"}, {"date", "TEXT"}, {"synch", "TEXT"},
};

namespace {

// Flattens the columns to name, type, name, type, so each column fills two "%s": nine columns give
// 18 arguments.
template <size_t N>
std::vector<std::string> NamesAndTypes(const ColumnDef (&columns)[N])
{
    std::vector<std::string> args;
    for (const ColumnDef& c : columns)
    {
        args.emplace_back(c.name);
        args.emplace_back(c.type);
    }
    return args;
}

} // namespace

std::string FormatSql(const char* pattern, const std::vector<std::string>& args)
{
    std::string sql;
    size_t next = 0;
    for (const char* p = pattern; *p; ++p)
    {
        if (p[0] == '%' && p[1] == 's')
        {
            // A "%s" without an argument left is dropped, and surplus arguments are ignored.
            if (next < args.size())
                sql += args[next++];
            ++p;
        }
        else
        {
            sql += *p;
        }
    }
    return sql;
}

// The seventh pair must remain the id: it carries the UNIQUE clause, by which inserting an
// existing id replaces the old row.
std::string EntriesCreateSql()
{
    return FormatSql(
        "CREATE TABLE entries (%s %s, %s %s, %s %s, %s %s, %s %s, %s %s, "
        "%s %s UNIQUE ON CONFLICT REPLACE, %s %s, %s %s)",
        NamesAndTypes(kEntryColumns));
}

std::string AccountCreateSql()
{
    return FormatSql("CREATE TABLE account (%s %s, %s %s, %s %s, %s %s, %s %s)",
                     NamesAndTypes(kAccountColumns));
}

std::string AddColumnSql(const char* table, const ColumnDef& column)
{
    // For the sort column of entries this gives: ALTER TABLE entries ADD COLUMN 'sort' TEXT.
    return FormatSql("ALTER TABLE %s ADD COLUMN '%s' %s", {table, column.name, column.type});
}

std::string ListIndexSql()
{
    // Subject first so the list comes out in order; the other listed columns make
    // the index covering, so listing never touches the 2 KB note rows.
    return FormatSql("CREATE INDEX IF NOT EXISTS entries_list ON entries (%s, %s, %s, %s, %s)",
                     {kEntryColumns[ENTRY_SUBJECT].name, kEntryColumns[ENTRY_ID].name,
                      kEntryColumns[ENTRY_CATEGORY].name, kEntryColumns[ENTRY_UPDATED].name,
                      kEntryColumns[ENTRY_DELETED].name});
}
