#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

/// Alphabetical order of note titles in one language, by the collation rules
/// ICU keeps for it ("pl": "Ćwiczenia" before "Dom"; "en": "apple" before
/// "Zebra"). Not shared between threads.
class TitleCollator
{
public:
    /// locale is an ICU locale name such as "pl" or "en" (a language without
    /// rules of its own gets ICU's common order); "" gives the plain byte
    /// order (IsValid false).
    explicit TitleCollator(const std::string& locale);
    ~TitleCollator();
    TitleCollator(const TitleCollator&) = delete;
    TitleCollator& operator=(const TitleCollator&) = delete;

    bool IsValid() const { return m_collator != nullptr; }
    const std::string& Locale() const { return m_locale; }

    /// Appends the sort key of a UTF-8 title to keys: keys compare with memcmp
    /// (shorter first on a common prefix) as the titles collate. Without a
    /// collator the key is the title itself.
    void AppendSortKey(std::string_view title, std::string& keys) const;
    /// Negative, 0 or positive as a collates before, with or after b (both
    /// UTF-8); the same order as the sort keys, and for Latin titles much
    /// cheaper than making two keys. Without a collator, the byte order.
    int Compare(std::string_view a, std::string_view b) const;

private:
    std::string m_locale;
    UCollator* m_collator = nullptr;
};

/// Positions 0..count-1 in the order of their titles (title(i) gives title i
/// as UTF-8); equal titles keep their given order.
template <class TitleOf>
std::vector<size_t> TitleOrder(const TitleCollator& collator, size_t count, TitleOf title)
{
    // All keys in one buffer: one allocation instead of one a title.
    std::string keys;
    std::vector<size_t> start(count + 1);
    for (size_t i = 0; i < count; ++i)
    {
        start[i] = keys.size();
        collator.AppendSortKey(title(i), keys);
    }
    start[count] = keys.size();
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const std::string_view ka(keys.data() + start[a], start[a + 1] - start[a]);
        const std::string_view kb(keys.data() + start[b], start[b + 1] - start[b]);
        return ka < kb;
    });
    return order;
}
