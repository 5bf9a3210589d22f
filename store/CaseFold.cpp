#include "store/CaseFold.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Eight ASCII bytes at a time: sets 0x20 in the bytes 'A' to 'Z'.
uint64_t LowerAsciiWord(uint64_t w)
{
    const uint64_t aboveZ = w + 0x2525252525252525ULL; // high bit set from '[' up
    const uint64_t fromA = w + 0x3f3f3f3f3f3f3f3fULL;  // high bit set from 'A' up
    const uint64_t upper = (fromA ^ aboveZ) & kHighBits;
    return w | (upper >> 2);
}

void LowerAscii(const char* in, size_t n, char* out)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint64_t w;
        std::memcpy(&w, in + i, 8);
        w = LowerAsciiWord(w);
        std::memcpy(out + i, &w, 8);
    }
    for (; i < n; ++i)
    {
        const char c = in[i];
        out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
}

// The folding of one code point as UTF-8 (at most three code points).
struct Folded
{
    char bytes[12];
    uint8_t length;
};

Folded FoldCodePoint(UChar32 c)
{
    UChar in[2];
    int32_t inLength = 0;
    U16_APPEND_UNSAFE(in, inLength, c);
    UChar out[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t outLength = u_strFoldCase(out, 8, in, inLength, U_FOLD_CASE_DEFAULT, &status);
    Folded folded{};
    int32_t written = 0;
    if (U_SUCCESS(status) && outLength <= 8)
    {
        for (int32_t i = 0; i < outLength;)
        {
            UChar32 d;
            U16_NEXT(out, i, outLength, d);
            if (written + U8_LENGTH(d) > static_cast<int32_t>(sizeof folded.bytes))
                break;
            U8_APPEND_UNSAFE(folded.bytes, written, d);
        }
    }
    else
    {
        U8_APPEND_UNSAFE(folded.bytes, written, c);
    }
    folded.length = static_cast<uint8_t>(written);
    return folded;
}

// Two-byte UTF-8 (U+0080 to U+07FF: Latin, Greek, Cyrillic and more) is
// folded from a table made once, so Polish or Greek text costs a look-up a
// letter rather than a library call.
constexpr UChar32 kTableEnd = 0x800;

const std::array<Folded, kTableEnd>& TwoByteTable()
{
    static const std::array<Folded, kTableEnd> table = [] {
        std::array<Folded, kTableEnd> t{};
        for (UChar32 c = 0x80; c < kTableEnd; ++c)
            t[c] = FoldCodePoint(c);
        return t;
    }();
    return table;
}

// Code points beyond ASCII whose folding holds an ASCII letter ("ß" gives
// "ss", the long "ſ" gives "s", the Kelvin sign "k", "ﬁ" gives "fi"), found
// once from the folding itself.
const std::vector<bool>& FoldsToAscii()
{
    static const std::vector<bool> table = [] {
        std::vector<bool> t(UCHAR_MAX_VALUE + 1, false);
        for (UChar32 c = 0x80; c <= UCHAR_MAX_VALUE; ++c)
        {
            if (!u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED))
                continue;
            const Folded folded = FoldCodePoint(c);
            for (uint8_t i = 0; i < folded.length; ++i)
                if (static_cast<unsigned char>(folded.bytes[i]) < 0x80)
                    t[c] = true;
        }
        return t;
    }();
    return table;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Lowers the ASCII letters of eight bytes, whatever the other bytes hold.
uint64_t LowerAsciiBytesOfWord(uint64_t w)
{
    const uint64_t low = w & ~kHighBits; // no carry from one byte to the next
    const uint64_t aboveZ = low + 0x2525252525252525ULL;
    const uint64_t fromA = low + 0x3f3f3f3f3f3f3f3fULL;
    const uint64_t upper = (fromA ^ aboveZ) & kHighBits & ~w;
    return w | (upper >> 2);
}

// True when the character starting at text[at] is one of FoldsToAscii.
bool FoldsIntoAscii(const char* text, size_t n, size_t at)
{
    int32_t i = static_cast<int32_t>(at);
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text), i, static_cast<int32_t>(n), c);
    return c >= 0 && FoldsToAscii()[c];
}

// For an ASCII needle: the text with its ASCII letters lowered and every
// other byte kept. A match of an ASCII needle there is a match in the folded
// text, because the other characters fold to bytes beyond ASCII, except the
// few of FoldsToAscii: false when the text holds one of those.
bool LowerAsciiOnly(std::string_view text, std::string& out)
{
    out.resize(text.size());
    const char* in = text.data();
    char* to = out.data();
    const size_t n = text.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint64_t w;
        std::memcpy(&w, in + i, 8);
        const uint64_t lowered = LowerAsciiBytesOfWord(w);
        std::memcpy(to + i, &lowered, 8);
        // Any lead byte of a character beyond ASCII (11xxxxxx) in the word?
        if (w & (w << 1) & kHighBits)
        {
            for (size_t k = i; k < i + 8; ++k)
                if ((static_cast<unsigned char>(in[k]) & 0xc0) == 0xc0 && FoldsIntoAscii(in, n, k))
                    return false;
        }
    }
    for (; i < n; ++i)
    {
        const auto byte = static_cast<unsigned char>(in[i]);
        if (byte >= 0xc0 && FoldsIntoAscii(in, n, i))
            return false;
        to[i] = (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + 32) : static_cast<char>(byte);
    }
    return true;
}

// Where needle first occurs in haystack. glibc's memmem goes about a byte at
// a time; this looks at sixteen positions at once for the needle's first and
// last bytes and compares only where both are in place.
const char* FindBytes(const char* haystack, size_t n, const char* needle, size_t m)
{
#if defined(__SSE2__)
    if (m >= 2 && n >= m + 15)
    {
        const __m128i first = _mm_set1_epi8(needle[0]);
        const __m128i last = _mm_set1_epi8(needle[m - 1]);
        size_t i = 0;
        for (; i + m - 1 + 16 <= n; i += 16)
        {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i + m - 1));
            unsigned mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
            while (mask)
            {
                const int bit = __builtin_ctz(mask);
                if (std::memcmp(haystack + i + bit + 1, needle + 1, m - 2) == 0)
                    return haystack + i + bit;
                mask &= mask - 1;
            }
        }
        // The tail too short for a whole step.
        const void* rest = memmem(haystack + i, n - i, needle, m);
        return static_cast<const char*>(rest);
    }
#endif
    return static_cast<const char*>(memmem(haystack, n, needle, m));
}

} // namespace

void AppendFoldCase(std::string_view utf8, std::string& out)
{
    const auto& table = TwoByteTable();
    const char* p = utf8.data();
    const int32_t n = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < n)
    {
        // A run of ASCII, found eight bytes at a time.
        const int32_t runStart = i;
        for (; i + 8 <= n; i += 8)
        {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (w & kHighBits)
                break;
        }
        while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
            ++i;
        if (i > runStart)
        {
            const size_t at = out.size();
            out.resize(at + (i - runStart));
            LowerAscii(p + runStart, i - runStart, out.data() + at);
        }
        if (i >= n)
            break;

        const int32_t start = i;
        UChar32 c;
        U8_NEXT(reinterpret_cast<const uint8_t*>(p), i, n, c);
        if (c < 0)
        {
            out.append(p + start, i - start); // not UTF-8: kept as it is
        }
        else if (c < kTableEnd)
        {
            out.append(table[c].bytes, table[c].length);
        }
        else
        {
            const Folded folded = FoldCodePoint(c);
            out.append(folded.bytes, folded.length);
        }
    }
}

std::string FoldCase(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    AppendFoldCase(utf8, out);
    return out;
}

bool ContainsFolded(std::string_view text, std::string_view foldedNeedle)
{
    if (foldedNeedle.empty())
        return true;
    // One buffer per thread, reused: a search folds every note it reads.
    thread_local std::string folded;
    // Most searches are for ASCII words: lowering the ASCII letters is enough
    // unless the text holds a character that folds into ASCII.
    if (IsAscii(foldedNeedle) && LowerAsciiOnly(text, folded))
        return FindBytes(folded.data(), folded.size(), foldedNeedle.data(), foldedNeedle.size()) != nullptr;
    folded.clear();
    AppendFoldCase(text, folded);
    return FindBytes(folded.data(), folded.size(), foldedNeedle.data(), foldedNeedle.size()) != nullptr;
}

bool FindFolded(std::string_view text, std::string_view foldedNeedle, size_t& begin, size_t& end)
{
    if (foldedNeedle.empty())
    {
        begin = end = 0;
        return true;
    }
    // Folded character by character, remembering where each came from, so a
    // match in the folded text maps back to whole characters of the original.
    std::string folded;
    std::vector<size_t> origin; // origin[i]: start in text of folded byte i's character
    folded.reserve(text.size());
    origin.reserve(text.size() + 1);
    size_t i = 0;
    while (i < text.size())
    {
        size_t next = i + 1;
        if (static_cast<unsigned char>(text[i]) >= 0x80)
        {
            int32_t at = static_cast<int32_t>(i);
            UChar32 c;
            U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, static_cast<int32_t>(text.size()), c);
            (void)c;
            next = static_cast<size_t>(at);
        }
        const size_t before = folded.size();
        AppendFoldCase(text.substr(i, next - i), folded);
        origin.insert(origin.end(), folded.size() - before, i);
        i = next;
    }
    const char* hit = static_cast<const char*>(
        memmem(folded.data(), folded.size(), foldedNeedle.data(), foldedNeedle.size()));
    if (!hit)
        return false;
    const size_t first = static_cast<size_t>(hit - folded.data());
    const size_t last = first + foldedNeedle.size(); // one past the match in folded
    begin = origin[first];
    // The end of the character that gave the match's last byte.
    end = last < origin.size() ? origin[last] : text.size();
    if (end <= origin[last - 1])
    {
        // The last byte's character also folds past the match (ß giving "ss" when
        // only one s is sought): take the whole character.
        size_t j = last;
        while (j < origin.size() && origin[j] == origin[last - 1])
            ++j;
        end = j < origin.size() ? origin[j] : text.size();
    }
    return true;
}
