// The notes list of NotepadDb: live notes for the main window, listed whole
// or brought up to date one note at a time.
#include "store/NotepadDb.h"

#include "store/NoteList.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/TitleCollator.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* Col(EntryColumn column)
{
    return kEntryColumns[column].name;
}

// Live as GetEntries filters them for the list (its `deleted` pattern for "0").
const char* const kLivePattern = "%0%";

bool IsPrivateText(std::string_view category)
{
    return category == "1";
}

/// Where a title goes in the list: by the collation key, then (as SQLite
/// hands equal keys over) by the title's bytes and the id.
struct ListPosition
{
    std::string key;
    std::string_view title;
    std::string_view id;
};

ListPosition PositionOf(const TitleCollator& collator, std::string_view title, std::string_view id)
{
    ListPosition position{std::string(), title, id};
    collator.AppendSortKey(title, position.key);
    return position;
}

bool Before(const ListPosition& a, const ListPosition& b)
{
    if (a.key != b.key)
        return a.key < b.key;
    if (a.title != b.title)
        return a.title < b.title;
    return a.id < b.id;
}

} // namespace

int64_t NotepadDb::DataVersion()
{
    Statement statement;
    if (!statement.Prepare("PRAGMA data_version", *this) || !statement.Step())
        return -1;
    return std::strtoll(statement.ColumnText(0).c_str(), nullptr, 10);
}

int NotepadDb::ListNotes(NoteList& list)
{
    const int64_t version = DataVersion();
    Statement statement;
    if (!statement.Prepare(FormatSql("SELECT %s, %s, %s FROM entries WHERE %s LIKE ? ORDER BY %s, %s",
                                     {Col(ENTRY_ID), Col(ENTRY_SUBJECT), Col(ENTRY_CATEGORY),
                                      Col(ENTRY_DELETED), Col(ENTRY_SUBJECT), Col(ENTRY_ID)}),
                           *this)
        || !statement.Bind(1, kLivePattern))
        return -1;

    NoteList read;
    while (statement.Step())
        read.Append(statement.ColumnView(0), statement.ColumnView(1), IsPrivateText(statement.ColumnView(2)));
    // A list cut short by a lock or a damaged page must not pass for the whole list.
    if (statement.Failed())
        return -1;
    if (const TitleCollator* collator = Collator())
        read.Reorder(TitleOrder(*collator, read.Count(), [&read](size_t i) { return read.Title(i); }));
    read.SetOrigin(version, GetTitleOrder());
    list = std::move(read);
    return static_cast<int>(list.Count());
}

bool NotepadDb::RelistNote(NoteList& list, const std::string& id)
{
    const int64_t version = DataVersion();
    if (version < 0 || list.Version() != version || list.Order() != GetTitleOrder())
        return ListNotes(list) >= 0;

    Statement statement;
    if (!statement.Prepare(FormatSql("SELECT %s, %s FROM entries WHERE %s = ? AND %s LIKE ?",
                                     {Col(ENTRY_SUBJECT), Col(ENTRY_CATEGORY), Col(ENTRY_ID), Col(ENTRY_DELETED)}),
                           *this)
        || !statement.Bind(1, id) || !statement.Bind(2, kLivePattern))
        return false;
    const bool live = statement.Step();
    if (statement.Failed())
        return false;

    const size_t old = list.Find(id);
    if (old != NoteList::npos)
        list.Remove(old);
    if (!live)
        return true;

    static const TitleCollator byteOrder("");
    const TitleCollator* collator = Collator();
    const TitleCollator& order = collator ? *collator : byteOrder;
    const std::string_view title = statement.ColumnView(0);
    const ListPosition wanted = PositionOf(order, title, id);
    // Binary search: the list is in this order already.
    size_t low = 0;
    size_t high = list.Count();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (Before(PositionOf(order, list.Title(middle), list.Id(middle)), wanted))
            low = middle + 1;
        else
            high = middle;
    }
    list.Insert(low, id, title, IsPrivateText(statement.ColumnView(1)));
    return true;
}
