#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The notes as the notes list shows them: per note only its id, its title
/// and whether it is private, the texts packed in a few large blocks. A
/// notepad of 100,000 notes fits in a few MB; the list is handed on by moving.
class NoteList
{
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    size_t Count() const { return m_rows.size(); }
    bool Empty() const { return m_rows.empty(); }
    std::string_view Id(size_t row) const;
    std::string_view Title(size_t row) const;
    bool IsPrivate(size_t row) const { return (m_rows[row].idLength & kPrivateBit) != 0; }

    /// Row of the first note with that id (exact bytes), or npos.
    size_t Find(std::string_view id) const;

    void Append(std::string_view id, std::string_view title, bool isPrivate);
    /// Inserts before row (Count() appends).
    void Insert(size_t row, std::string_view id, std::string_view title, bool isPrivate);
    void Remove(size_t row);
    void Clear();
    /// Puts the rows in a new order: row i becomes what row order[i] was.
    /// order must hold each row exactly once.
    void Reorder(const std::vector<size_t>& order);

    /// Which state of the notepad the rows show and the title order they
    /// follow (the store's business; -1 for a list the store did not make).
    void SetOrigin(int64_t version, const std::string& order)
    {
        m_version = version;
        m_order = order;
    }
    int64_t Version() const { return m_version; }
    const std::string& Order() const { return m_order; }

private:
    static constexpr uint32_t kPrivateBit = 0x80000000u;

    /// Title, then id, in one block.
    struct Row
    {
        uint32_t block;
        uint32_t at;
        uint32_t titleLength;
        uint32_t idLength; ///< with kPrivateBit for a private note
    };

    const char* Text(const Row& row) const { return m_blocks[row.block].data() + row.at; }
    Row Store(std::string_view id, std::string_view title, bool isPrivate);
    /// Drops the bytes of removed rows once they are half of all stored.
    void CompactIfSparse();

    /// Filled up to their first capacity and never grown, so a long list is
    /// written once instead of being copied at every growth.
    std::vector<std::string> m_blocks;
    std::vector<Row> m_rows;
    size_t m_storedBytes = 0;
    size_t m_deadBytes = 0;
    int64_t m_version = -1;
    std::string m_order;
};
