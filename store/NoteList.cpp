#include "store/NoteList.h"

std::string_view NoteList::Id(size_t row) const
{
    const Row& r = m_rows[row];
    return std::string_view(m_text.data() + r.at + r.titleLength, r.idLength & ~kPrivateBit);
}

std::string_view NoteList::Title(size_t row) const
{
    const Row& r = m_rows[row];
    return std::string_view(m_text.data() + r.at, r.titleLength);
}

size_t NoteList::Find(std::string_view id) const
{
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (Id(row) == id)
            return row;
    return npos;
}

NoteList::Row NoteList::Store(std::string_view id, std::string_view title, bool isPrivate)
{
    // Lengths past 2 GB cannot come from SQLite (its longest text is 1 GB).
    Row row{m_text.size(), static_cast<uint32_t>(title.size()),
            static_cast<uint32_t>(id.size()) | (isPrivate ? kPrivateBit : 0u)};
    m_text.append(title);
    m_text.append(id);
    return row;
}

void NoteList::Append(std::string_view id, std::string_view title, bool isPrivate)
{
    m_rows.push_back(Store(id, title, isPrivate));
}

void NoteList::Insert(size_t row, std::string_view id, std::string_view title, bool isPrivate)
{
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(row), Store(id, title, isPrivate));
}

void NoteList::Remove(size_t row)
{
    const Row& r = m_rows[row];
    m_deadBytes += r.titleLength + (r.idLength & ~kPrivateBit);
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    CompactIfSparse();
}

void NoteList::Clear()
{
    m_text.clear();
    m_rows.clear();
    m_deadBytes = 0;
    m_version = -1;
    m_order.clear();
}

void NoteList::Reorder(const std::vector<size_t>& order)
{
    std::vector<Row> rows;
    rows.reserve(order.size());
    for (size_t from : order)
        rows.push_back(m_rows[from]);
    m_rows = std::move(rows);
}

void NoteList::CompactIfSparse()
{
    if (m_deadBytes < 4096 || m_deadBytes * 2 < m_text.size())
        return;
    std::string text;
    text.reserve(m_text.size() - m_deadBytes);
    for (Row& r : m_rows) {
        const size_t length = r.titleLength + (r.idLength & ~kPrivateBit);
        const size_t at = text.size();
        text.append(m_text, r.at, length);
        r.at = at;
    }
    m_text = std::move(text);
    m_deadBytes = 0;
}
