// Note operations of NotepadDb: the rows of `entries`.
#include "store/NotepadDb.h"

#include "store/Schema.h"
#include "store/Statement.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* Col(EntryColumn column)
{
    return kEntryColumns[column].name;
}

bool BelowMax(int count, int max)
{
    return max < 0 || count < max;
}

} // namespace

int NotepadDb::GetEntries(const Entry& filter, int criteria, std::vector<Entry>& entries, int max)
{
    const bool byDeleted = (criteria & CRITERIA_DELETED) != 0;
    const std::string where = byDeleted ? FormatSql(" WHERE %s LIKE ?", {Col(ENTRY_DELETED)}) : std::string();
    const std::string deletedPattern = "%" + filter.GetDeletedText() + "%";

    // Counted first, so the list is built in place once instead of being
    // moved at every growth (a big notepad's list is tens of MB).
    size_t expected = 0;
    {
        Statement count;
        if (count.Prepare("SELECT COUNT(*) FROM entries" + where, *this)
            && (!byDeleted || count.Bind(1, deletedPattern)) && count.Step())
            expected = std::strtoul(count.ColumnText(0).c_str(), nullptr, 10);
    }
    if (max >= 0)
        expected = std::min(expected, static_cast<size_t>(max));

    std::string sql = FormatSql("SELECT %s, %s, %s, %s, %s FROM entries",
                                {Col(ENTRY_ID), Col(ENTRY_SUBJECT), Col(ENTRY_CATEGORY),
                                 Col(ENTRY_UPDATED), Col(ENTRY_DELETED)});
    sql += where;
    sql += FormatSql(" ORDER BY %s", {Col(ENTRY_SUBJECT)});

    Statement statement;
    if (!statement.Prepare(sql, *this))
        return -1;
    if (byDeleted && !statement.Bind(1, deletedPattern))
        return -1;

    std::vector<Entry> read;
    read.reserve(expected);
    while (BelowMax(static_cast<int>(read.size()), max) && statement.Step()) {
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
    entries = std::move(read);
    return static_cast<int>(entries.size());
}

bool NotepadDb::GetEntry(Entry& entry)
{
    Statement statement;
    if (!statement.Prepare(FormatSql("SELECT * FROM entries WHERE %s = ?", {Col(ENTRY_ID)}), *this)
        || !statement.Bind(1, entry.id))
        return false;
    if (statement.Step()) {
        entry.FillFromTexts(statement.ColumnText(ENTRY_DATE), statement.ColumnText(ENTRY_UPDATED),
                            statement.ColumnText(ENTRY_CATEGORY),
                            statement.ColumnText(ENTRY_SUBJECT), statement.ColumnText(ENTRY_TEXT),
                            statement.ColumnText(ENTRY_ID), statement.ColumnText(ENTRY_DELETED),
                            statement.ColumnText(ENTRY_SORT), statement.ColumnText(ENTRY_EXTRA));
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
    Statement statement;
    if (!statement.Prepare(FormatSql("INSERT INTO entries (%s, %s, %s, %s, %s, %s, %s, %s, %s) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                     names),
                           *this))
        return false;
    const std::string values[ENTRY_COLUMN_COUNT] = {
        entry.GetDateText(), entry.GetUpdatedText(), entry.category,
        entry.subject,       entry.text,             entry.GetDeletedText(),
        entry.id,            entry.sort,             entry.extra,
    };
    for (int i = 0; i < ENTRY_COLUMN_COUNT; ++i)
        if (!statement.Bind(i + 1, values[i]))
            return false;
    return statement.Run();
}

bool NotepadDb::TouchEntry(const std::string& id)
{
    Statement statement;
    return statement.Prepare(FormatSql("UPDATE entries SET %s = ? WHERE %s = ?",
                                       {Col(ENTRY_UPDATED), Col(ENTRY_ID)}),
                             *this)
           && statement.Bind(1, StorageNowText()) && statement.Bind(2, id) && statement.Run();
}

bool NotepadDb::DeleteEntry(const Entry& entry)
{
    TouchEntry(entry.id);
    Statement statement;
    return statement.Prepare(FormatSql("UPDATE entries SET %s = ?, %s = ? WHERE %s = ?",
                                       {Col(ENTRY_DELETED), Col(ENTRY_TEXT), Col(ENTRY_ID)}),
                             *this)
           && statement.Bind(1, "1") && statement.Bind(2, "") && statement.Bind(3, entry.id)
           && statement.Run();
}

int NotepadDb::SearchEntries(const std::string& text, std::vector<std::string>& subjects,
                             std::vector<std::string>& ids, int max)
{
    Statement statement;
    if (!statement.Prepare(FormatSql("SELECT %s, %s FROM entries WHERE %s LIKE ? AND %s = ?",
                                     {Col(ENTRY_SUBJECT), Col(ENTRY_ID), Col(ENTRY_TEXT),
                                      Col(ENTRY_DELETED)}),
                           *this)
        || !statement.Bind(1, "%" + text + "%") || !statement.Bind(2, "0"))
        return -1;

    std::vector<std::string> foundSubjects;
    std::vector<std::string> foundIds;
    while (BelowMax(static_cast<int>(foundIds.size()), max) && statement.Step()) {
        foundSubjects.push_back(statement.ColumnText(0));
        foundIds.push_back(statement.ColumnText(1));
    }
    if (statement.Failed())
        return -1;
    subjects = std::move(foundSubjects);
    ids = std::move(foundIds);
    return static_cast<int>(ids.size());
}
