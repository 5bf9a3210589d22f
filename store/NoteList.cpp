/*
 * Keeps the rows of the notes list as small records that point into shared text blocks. Append and
 * Insert both go through Store, which writes the bytes and hands back the record. Remove drops
 * only the record and counts its bytes as dead, until compaction rebuilds the blocks. The views
 * that Id and Title return point into those blocks, so none may be kept across Clear or Remove.
 */
#include "store/NoteList.h"

#include <algorithm>

namespace {
constexpr size_t kBlockBytes = 64 * 1024;
}

std::string_view NoteList::Id(size_t row) const
{
    const Row& r = m_rows[row];
    // The id starts where the title ends, and the mask strips the private flag that shares the
    // length field. For a 4-byte title stored at 100, a 7-byte id fills bytes 104 to 110.
    return std::string_view(Text(r) + r.titleLength, r.idLength & ~kPrivateBit);
}

std::string_view NoteList::Title(size_t row) const
{
    const Row& r = m_rows[row];
    return std::string_view(Text(r), r.titleLength);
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
    const size_t bytes = title.size() + id.size();
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < bytes)
    {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlockBytes, bytes));
    }
    std::string& block = m_blocks.back();
    // Lengths past 2 GB cannot come from SQLite (its longest text is 1 GB).
    const Row row{static_cast<uint32_t>(m_blocks.size() - 1), static_cast<uint32_t>(block.size()),
                  static_cast<uint32_t>(title.size()),
                  static_cast<uint32_t>(id.size()) | (isPrivate ? kPrivateBit : 0u)};
    // The record above took block.size() as its start, so the bytes go in only after it is built,
    // title first.
    block.append(title);
    block.append(id);
    m_storedBytes += bytes;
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
    // Counted before the erase, because r refers to the record about to go.
    m_deadBytes += r.titleLength + (r.idLength & ~kPrivateBit);
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    CompactIfSparse();
}

void NoteList::Clear()
{
    m_blocks.clear();
    m_rows.clear();
    m_storedBytes = 0;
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
    // 5000 dead of 12000 stored bytes are left alone (10000 < 12000); 6000 of 12000 start a
    // rebuild.
    if (m_deadBytes < 4096 || m_deadBytes * 2 < m_storedBytes)
        return;
    NoteList live;
    live.m_rows.reserve(m_rows.size());
    for (size_t row = 0; row < m_rows.size(); ++row)
        live.Append(Id(row), Title(row), IsPrivate(row));
    m_blocks = std::move(live.m_blocks);
    m_rows = std::move(live.m_rows);
    m_storedBytes = live.m_storedBytes;
    m_deadBytes = 0;
}
