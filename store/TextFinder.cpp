/*
 * Finds the places of one text within another in the constructor, then answers questions from the
 * stored list. Prepare builds the bytes to search, case-folded unless case must match, with a map
 * from byte offsets back to original characters. A plain byte search runs over them, and the map
 * turns a hit into character positions or rejects it. m_matches comes out in strictly ascending
 * order of from, which the binary searches of FindForward and FindBackward rely on.
 */
#include "store/TextFinder.h"

#include "store/CaseFold.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kNoCharacter = UINT32_MAX;

// U8_NEXT gives a negative c for malformed bytes; these count as no word character, so they end a
// word as a space does.
bool IsWordCharacter(UChar32 c)
{
    return c == '_' || (c >= 0 && (u_isalnum(c) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC)));
}

/// The text as searched (folded or as it is), and for each of its bytes the
/// character of the original text that starts there, or kNoCharacter inside
/// a character's bytes; one more entry for the end.
struct SearchedText
{
    std::string bytes;
    std::vector<uint32_t> characterAt;
    /// Where each original character starts in the original text, and the end.
    std::vector<size_t> originalStart;
};

// For "Straße" folded to "strasse", characterAt holds 0, 1, 2, 3, 4, kNoCharacter, 5 and the end
// entry 6: both bytes of the middle "ss" belong to character 4.
SearchedText Prepare(std::string_view text, bool fold)
{
    SearchedText searched;
    searched.bytes.reserve(text.size());
    searched.characterAt.reserve(text.size() + 1);
    searched.originalStart.reserve(text.size() + 1);
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    uint32_t character = 0;
    for (int32_t i = 0; i < n; ++character)
    {
        const int32_t start = i;
        searched.originalStart.push_back(static_cast<size_t>(start));
        if (p[i] < 0x80)
        {
            const char c = static_cast<char>(p[i]);
            searched.bytes += fold && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            ++i;
        }
        else
        {
            UChar32 c;
            U8_NEXT(p, i, n, c);
            const std::string_view one =
                text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start));
            if (fold && c >= 0)
                AppendFoldCase(one, searched.bytes);
            else
                searched.bytes.append(one);
        }
        // The character's first byte names it; its other bytes name none.
        searched.characterAt.push_back(character);
        searched.characterAt.resize(searched.bytes.size(), kNoCharacter);
    }
    searched.characterAt.push_back(character);
    searched.originalStart.push_back(text.size());
    return searched;
}

// byte must be the start of a character and lie before the end of text, as U8_NEXT reads there
// without checking.
UChar32 CharacterAt(std::string_view text, size_t byte)
{
    int32_t i = static_cast<int32_t>(byte);
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
    return c;
}

} // namespace

TextFinder::TextFinder(std::string_view text, std::string_view what, bool matchCase, bool wholeWord)
{
    if (what.empty())
        return;
    const SearchedText searched = Prepare(text, !matchCase);
    const std::string needle = matchCase ? std::string(what) : FoldCase(what);
    const std::string& hay = searched.bytes;
    const size_t characters = searched.originalStart.size() - 1;
    for (size_t at = 0; at + needle.size() <= hay.size(); ++at)
    {
        const void* hit = memmem(hay.data() + at, hay.size() - at, needle.data(), needle.size());
        if (!hit)
            break;
        // The loop's ++at resumes one byte after the start of this hit, not after its end, which
        // is how overlapping matches are found.
        at = static_cast<size_t>(static_cast<const char*>(hit) - hay.data());
        const uint32_t from = searched.characterAt[at];
        // The end entry from Prepare makes this index valid when the hit reaches the last byte.
        // With "s" searched in "Straße", the hit at byte 4 gets kNoCharacter here and is dropped.
        const uint32_t to = searched.characterAt[at + needle.size()];
        // Whole characters only: a match must begin and end where a
        // character's folding does.
        if (from == kNoCharacter || to == kNoCharacter)
            continue;
        // Only the neighbours in the original text are tested: "cat" in "concat" starts at 3, and
        // the "n" at 2 rules it out.
        if (wholeWord
            && ((from > 0 && IsWordCharacter(CharacterAt(text, searched.originalStart[from - 1])))
                || (to < characters && IsWordCharacter(CharacterAt(text, searched.originalStart[to])))))
            continue;
        m_matches.push_back({from, to});
    }
}

std::vector<TextFinder::Match> TextFinder::SeparateMatches() const
{
    std::vector<Match> separate;
    // Searching "aa" in "aaaa" gives starts 0, 1 and 2: 1 is skipped since the kept match ends at
    // 2, and 2 is kept because touching is no overlap.
    for (const Match& match : m_matches)
        if (separate.empty() || match.from >= separate.back().to)
            separate.push_back(match);
    return separate;
}

// match is written only when true is returned, while wrapped is set either way.
bool TextFinder::FindForward(size_t position, bool wrap, Match& match, bool& wrapped) const
{
    wrapped = false;
    const auto next = std::lower_bound(m_matches.begin(), m_matches.end(), position,
                                       [](const Match& m, size_t p) { return m.from < p; });
    if (next != m_matches.end())
    {
        match = *next;
        return true;
    }
    if (!wrap || m_matches.empty())
        return false;
    wrapped = true;
    match = m_matches.front();
    return true;
}

bool TextFinder::FindBackward(size_t position, bool wrap, Match& match, bool& wrapped) const
{
    wrapped = false;
    const auto next = std::lower_bound(m_matches.begin(), m_matches.end(), position,
                                       [](const Match& m, size_t p) { return m.from < p; });
    if (next != m_matches.begin())
    {
        // lower_bound gives the first match at or after position, so the one before it is the last
        // that starts earlier.
        match = *(next - 1);
        return true;
    }
    if (!wrap || m_matches.empty())
        return false;
    wrapped = true;
    match = m_matches.back();
    return true;
}

bool TextFinder::IsMatch(size_t from, size_t to) const
{
    // Both ends are compared, so a range that starts like a match but ends elsewhere is refused.
    return std::find(m_matches.begin(), m_matches.end(), Match{from, to}) != m_matches.end();
}
