/*
 * Orders titles with an ICU collator opened for one locale, or by their bytes when there is none.
 * AppendSortKey suits whole lists, whose keys are then compared as bytes, while Compare ranks two
 * titles directly. Both test m_collator first, and both fall back to the titles' bytes when ICU
 * reports that the conversion or comparison failed.
 */
#include "store/TitleCollator.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <vector>

TitleCollator::TitleCollator(const std::string& locale) : m_locale(locale)
{
    // ICU would take an empty name as its root locale, so returning here is what gives the byte
    // order.
    if (locale.empty())
        return;
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &status);
    // A language without rules of its own (English among them) gets ICU's root
    // order, which is the alphabetical order such languages use.
    if (U_FAILURE(status))
    {
        ucol_close(collator);
        return;
    }
    m_collator = collator;
}

TitleCollator::~TitleCollator()
{
    // m_collator may be null, which ucol_close accepts.
    ucol_close(m_collator);
}

void TitleCollator::AppendSortKey(std::string_view title, std::string& keys) const
{
    if (!m_collator)
    {
        keys.append(title);
        return;
    }
    // Titles are short: one stack buffer serves nearly all of them.
    UChar stackText[256];
    std::vector<UChar> heapText;
    UChar* text = stackText;
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(text, 256, &length, title.data(), static_cast<int32_t>(title.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR)
    {
        // The overflowing call still sets length to the full size: 300 units give a buffer of 301,
        // with room for a closing zero.
        heapText.resize(length + 1);
        text = heapText.data();
        // ICU functions return at once when status already holds a failure, so it must be reset
        // before the second try.
        status = U_ZERO_ERROR;
        u_strFromUTF8Lenient(text, length + 1, &length, title.data(), static_cast<int32_t>(title.size()),
                             &status);
    }
    if (U_FAILURE(status))
    {
        keys.append(title);
        return;
    }

    const size_t at = keys.size();
    // A first guess at the key's size: 5 units reserve 26 bytes.
    keys.resize(at + 2 * static_cast<size_t>(length) + 16);
    int32_t needed = ucol_getSortKey(m_collator, text, length, reinterpret_cast<uint8_t*>(keys.data() + at),
                                     static_cast<int32_t>(keys.size() - at));
    // needed is the full key size, closing 0 included; more than the room given means the key is
    // incomplete and has to be made again.
    if (needed > static_cast<int32_t>(keys.size() - at))
    {
        keys.resize(at + needed);
        needed =
            ucol_getSortKey(m_collator, text, length, reinterpret_cast<uint8_t*>(keys.data() + at), needed);
    }
    // The key ends with a 0 byte that ordering does not need.
    keys.resize(at + (needed > 0 ? needed - 1 : 0));
}

int TitleCollator::Compare(std::string_view a, std::string_view b) const
{
    if (m_collator)
    {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = ucol_strcollUTF8(m_collator, a.data(), static_cast<int32_t>(a.size()),
                                                         b.data(), static_cast<int32_t>(b.size()), &status);
        // ICU warnings also pass as success; only a failure drops to the byte comparison below.
        if (U_SUCCESS(status))
            return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }
    return a.compare(b);
}
