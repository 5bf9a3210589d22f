// The notes list of NotepadDb: live notes for the main window, listed whole
// or brought up to date one note at a time.
#include "store/NotepadDb.h"

#include "store/NoteList.h"
#include "store/Schema.h"
#include "store/SqliteStatement.h"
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

/// The list's order: by the collator, equal titles (as SQLite hands them
/// over) by their bytes and then by id.
bool Before(const TitleCollator& collator, std::string_view titleA, std::string_view idA,
            std::string_view titleB, std::string_view idB)
{
    if (const int order = collator.Compare(titleA, titleB))
        return order < 0;
    if (titleA != titleB)
        return titleA < titleB;
    return idA < idB;
}

/// The rows 0..count-1 in a stable order by less. The rows come in byte
/// order, which a language's order mostly keeps, so runs already in order
/// are found first and then merged pairwise: far fewer comparisons (each an
/// ICU collation) than sorting from scratch.
template <typename Less>
std::vector<size_t> StableOrder(size_t count, Less less)
{
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::vector<size_t> runs{0};
    for (size_t i = 1; i < count; ++i)
        if (less(i, i - 1))
            runs.push_back(i);
    runs.push_back(count);

    std::vector<size_t> merged(count);
    while (runs.size() > 2)
    {
        std::vector<size_t> next{0};
        for (size_t r = 0; r + 1 < runs.size(); r += 2)
        {
            const size_t begin = runs[r];
            const size_t middle = runs[r + 1];
            const size_t end = r + 2 < runs.size() ? runs[r + 2] : middle;
            // Ties are taken from the earlier run first: the order stays stable.
            std::merge(order.begin() + begin, order.begin() + middle, order.begin() + middle,
                       order.begin() + end, merged.begin() + begin, less);
            next.push_back(end);
        }
        order.swap(merged);
        runs.swap(next);
    }
    return order;
}

} // namespace

int64_t NotepadDb::DataVersion()
{
    SqliteStatement statement(m_db, "PRAGMA data_version");
    if (!statement.Step())
        return -1;
    return std::strtoll(statement.ColumnText(0).c_str(), nullptr, 10);
}

int NotepadDb::ListNotes(NoteList& list)
{
    const int64_t version = DataVersion();
    SqliteStatement statement(m_db,
                              FormatSql("SELECT %s, %s, %s FROM entries WHERE %s LIKE ? ORDER BY %s, %s",
                                        {Col(ENTRY_ID), Col(ENTRY_SUBJECT), Col(ENTRY_CATEGORY),
                                         Col(ENTRY_DELETED), Col(ENTRY_SUBJECT), Col(ENTRY_ID)}));
    if (!statement.Bind(1, kLivePattern))
        return -1;

    NoteList read;
    while (statement.Step())
        read.Append(statement.ColumnView(0), statement.ColumnView(1), IsPrivateText(statement.ColumnView(2)));
    // A list cut short by a lock or a damaged page must not pass for the whole list.
    if (statement.Failed())
        return -1;

    // Read in byte order; compared directly, which for Latin titles is
    // cheaper than making a sort key of every title.
    if (const TitleCollator* collator = Collator())
    {
        read.Reorder(StableOrder(read.Count(), [&](size_t a, size_t b) {
            return collator->Compare(read.Title(a), read.Title(b)) < 0;
        }));
    }
    read.SetOrigin(version, GetTitleOrder());
    list = std::move(read);
    return static_cast<int>(list.Count());
}

bool NotepadDb::RelistNote(NoteList& list, const std::string& id)
{
    const int64_t version = DataVersion();
    if (version < 0 || list.Version() != version || list.Order() != GetTitleOrder())
        return ListNotes(list) >= 0;

    SqliteStatement statement(
        m_db, FormatSql("SELECT %s, %s FROM entries WHERE %s = ? AND %s LIKE ?",
                        {Col(ENTRY_SUBJECT), Col(ENTRY_CATEGORY), Col(ENTRY_ID), Col(ENTRY_DELETED)}));
    if (!statement.Bind(1, id) || !statement.Bind(2, kLivePattern))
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
    // Binary search: the list is in this order already.
    size_t low = 0;
    size_t high = list.Count();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (Before(order, list.Title(middle), list.Id(middle), title, id))
            low = middle + 1;
        else
            high = middle;
    }
    list.Insert(low, id, title, IsPrivateText(statement.ColumnView(1)));
    return true;
}
