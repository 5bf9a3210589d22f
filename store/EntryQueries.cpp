// Note operations of NotepadDb: the rows of `entries`.
#include "store/NotepadDb.h"

#include "store/CaseFold.h"
#include "store/Schema.h"
#include "store/SqlFunctions.h"
#include "store/SqliteStatement.h"
#include "store/TitleCollator.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* Col(EntryColumn column)
{
    return kEntryColumns[column].name;
}

// A negative max means no limit. With max 3, counts 0 to 2 pass and 3 stops the reading; max 0
// reads nothing.
bool BelowMax(int count, int max)
{
    return max < 0 || count < max;
}

} // namespace

// Fills in id, subject, category, update time and deleted flag only. The body and the other fields
// stay at their defaults, so a listed note has to be loaded with GetEntry before it is shown or
// stored. Returns the number of notes, or -1 on failure.
int NotepadDb::GetEntries(const Entry& filter, int criteria, std::vector<Entry>& entries, int max)
{
    // Only this bit of criteria is looked at, and only the deleted flag of filter; the filter's
    // other fields have no effect.
    const bool byDeleted = (criteria & CRITERIA_DELETED) != 0;
    const std::string where = byDeleted ? FormatSql(" WHERE %s LIKE ?", {Col(ENTRY_DELETED)}) : std::string();
    const std::string deletedPattern = "%" + filter.GetDeletedText() + "%";

    // Counted first, so the list is built in place once instead of being
    // moved at every growth (a big notepad's list is tens of MB).
    size_t expected = 0;
    {
        // The count serves only to reserve memory. If it fails, expected stays 0 and the list
        // merely grows as it is read.
        SqliteStatement count(m_db, "SELECT COUNT(*) FROM entries" + where);
        if ((!byDeleted || count.Bind(1, deletedPattern)) && count.Step())
            expected = std::strtoul(count.ColumnText(0).c_str(), nullptr, 10);
    }

    std::string sql = FormatSql(
        "SELECT %s, %s, %s, %s, %s FROM entries",
        {Col(ENTRY_ID), Col(ENTRY_SUBJECT), Col(ENTRY_CATEGORY), Col(ENTRY_UPDATED), Col(ENTRY_DELETED)});
    sql += where;
    sql += FormatSql(" ORDER BY %s", {Col(ENTRY_SUBJECT)});

    SqliteStatement statement(m_db, sql);
    if (!statement.IsValid())
        return -1;
    if (byDeleted && !statement.Bind(1, deletedPattern))
        return -1;

    // In a language's order the first max rows are known only once all are read.
    const TitleCollator* collator = Collator();
    // With 500 rows and max 10, a collator makes all 500 be read and sorted before 10 are kept;
    // without one, ORDER BY has already sorted them and reading stops after 10.
    const int readMax = collator ? NO_LIMIT : max;
    std::vector<Entry> read;
    if (readMax >= 0)
        expected = std::min(expected, static_cast<size_t>(readMax));
    read.reserve(expected);
    while (BelowMax(static_cast<int>(read.size()), readMax) && statement.Step())
    {
        Entry& entry = read.emplace_back();
        entry.id = statement.ColumnText(0);
        entry.subject = statement.ColumnText(1);
        entry.category = statement.ColumnText(2);
        ParseStorageDate(statement.ColumnText(3), entry.updated);
        entry.deleted = Entry::IsDeletedText(statement.ColumnText(4));
    }
    // A list cut short by a lock or a damaged page must not pass for the whole list.
    if (statement.Failed())
        return -1;
    if (collator)
    {
        // The result lists positions in read, in title order. The key function hands out views
        // into the subjects, so read must not change until the order is complete.
        const std::vector<size_t> order = TitleOrder(
            *collator, read.size(), [&read](size_t i) -> std::string_view { return read[i].subject; });
        const size_t keep = max < 0 ? order.size() : std::min(order.size(), static_cast<size_t>(max));
        std::vector<Entry> sorted;
        sorted.reserve(keep);
        // Each note is moved, not copied, which relies on a position appearing only once in order.
        for (size_t i = 0; i < keep; ++i)
            sorted.push_back(std::move(read[order[i]]));
        read = std::move(sorted);
    }
    // The caller's list is replaced only here, so every return of -1 above leaves it as it was.
    entries = std::move(read);
    return static_cast<int>(entries.size());
}

// Uses entry.id as the key and overwrites the other fields. An unknown id also returns true, but
// with entry.id emptied, so a caller that needs the note to exist has to check the id as well as
// the result.
bool NotepadDb::GetEntry(Entry& entry)
{
    SqliteStatement statement(m_db, FormatSql("SELECT * FROM entries WHERE %s = ?", {Col(ENTRY_ID)}));
    if (!statement.Bind(1, entry.id))
        return false;
    if (statement.Step())
    {
        // The query selects *, so these indexes are right only while EntryColumn follows the order
        // of the table's columns.
        entry.FillFromTexts(statement.ColumnText(ENTRY_DATE), statement.ColumnText(ENTRY_UPDATED),
                            statement.ColumnText(ENTRY_CATEGORY), statement.ColumnText(ENTRY_SUBJECT),
                            statement.ColumnText(ENTRY_TEXT), statement.ColumnText(ENTRY_ID),
                            statement.ColumnText(ENTRY_DELETED), statement.ColumnText(ENTRY_SORT),
                            statement.ColumnText(ENTRY_EXTRA));
        return true;
    }
    // An error while reading is not "no such note": that would show an empty note
    // that a later save could write back.
    if (statement.Failed())
        return false;
    entry.FillFromTexts("", "", "", "", "", "", "", "", "");
    return true;
}

bool NotepadDb::SetEntry(const Entry& entry)
{
    std::vector<std::string> names;
    for (const ColumnDef& column : kEntryColumns)
        names.emplace_back(column.name);
    SqliteStatement statement(m_db, FormatSql("INSERT INTO entries (%s, %s, %s, %s, %s, %s, %s, %s, %s) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                              names));
    if (!statement.IsValid())
        return false;
    // The order here must match kEntryColumns, which supplied the column names: a swapped pair
    // would store text under the wrong column without an error. A new column needs a value here
    // and another placeholder pair in the SQL.
    const std::string values[ENTRY_COLUMN_COUNT] = {
        entry.GetDateText(), entry.GetUpdatedText(), entry.category, entry.subject,
        entry.text,          entry.GetDeletedText(), entry.id,       entry.sort,
        entry.extra,
    };
    // SQL parameters count from 1, so values[0] goes to parameter 1.
    for (int i = 0; i < ENTRY_COLUMN_COUNT; ++i)
        if (!statement.Bind(i + 1, values[i]))
            return false;
    return statement.Execute();
}

// An UPDATE that matches no row is not an error in SQLite, so success does not prove that the id
// exists.
bool NotepadDb::TouchEntry(const std::string& id)
{
    SqliteStatement statement(
        m_db, FormatSql("UPDATE entries SET %s = ? WHERE %s = ?", {Col(ENTRY_UPDATED), Col(ENTRY_ID)}));
    return statement.Bind(1, StorageNowText()) && statement.Bind(2, id) && statement.Execute();
}

// Uses only entry.id. The body is emptied and the flag set in one UPDATE, so neither happens
// without the other; the subject stays in the row.
bool NotepadDb::DeleteEntry(const Entry& entry)
{
    TouchEntry(entry.id);
    SqliteStatement statement(m_db, FormatSql("UPDATE entries SET %s = ?, %s = ? WHERE %s = ?",
                                              {Col(ENTRY_DELETED), Col(ENTRY_TEXT), Col(ENTRY_ID)}));
    return statement.Bind(1, "1") && statement.Bind(2, "") && statement.Bind(3, entry.id)
           && statement.Execute();
}

// Returns how many hits were kept, or -1 on failure. With 40 hits and max 10 it returns 10 and
// sets total to 40; total may be null.
int NotepadDb::SearchEntries(const std::string& text, std::vector<std::string>& subjects,
                             std::vector<std::string>& ids, int max, int* total)
{
    // Every hit is read: the caller is told how many there are, and the first
    // max in title order are only known at the end.
    SqliteStatement statement(
        m_db, FormatSql("SELECT %s, %s FROM entries WHERE %s = ? AND (%s(%s, ?2) OR %s(%s, ?2))",
                        {Col(ENTRY_SUBJECT), Col(ENTRY_ID), Col(ENTRY_DELETED), kContainsFoldedFunction,
                         Col(ENTRY_SUBJECT), kContainsFoldedFunction, Col(ENTRY_TEXT)}));
    // The plain ? is parameter 1 and ?2 occurs twice, so two binds fill three places. The search
    // text is folded once here rather than for every row.
    if (!statement.Bind(1, "0") || !statement.Bind(2, FoldCase(text)))
        return -1;

    std::vector<std::string> foundSubjects;
    std::vector<std::string> foundIds;
    while (statement.Step())
    {
        foundSubjects.push_back(statement.ColumnText(0));
        foundIds.push_back(statement.ColumnText(1));
    }
    if (statement.Failed())
        return -1;

    const size_t hits = foundIds.size();
    const size_t keep = max < 0 ? hits : std::min(hits, static_cast<size_t>(max));
    // Built at the first search and then reused. It steps in when Collator() gives null, since
    // this query has no ORDER BY and the hits always need sorting here.
    static const TitleCollator byteOrder("");
    const TitleCollator* collator = Collator();
    const std::vector<size_t> order =
        TitleOrder(collator ? *collator : byteOrder, hits,
                   [&foundSubjects](size_t i) -> std::string_view { return foundSubjects[i]; });
    // Cleared only after the whole read succeeded, so a failed search leaves the caller's lists
    // alone.
    subjects.clear();
    ids.clear();
    for (size_t i = 0; i < keep; ++i)
    {
        // The same position is used for both lists, which keeps subjects[i] and ids[i] on the same
        // note.
        subjects.push_back(std::move(foundSubjects[order[i]]));
        ids.push_back(std::move(foundIds[order[i]]));
    }
    if (total)
        *total = static_cast<int>(hits);
    return static_cast<int>(keep);
}
