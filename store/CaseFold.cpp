#include "store/CaseFold.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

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
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, in + i, 8);
        w = LowerAsciiWord(w);
        std::memcpy(out + i, &w, 8);
    }
    for (; i < n; ++i) {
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
    if (U_SUCCESS(status) && outLength <= 8) {
        for (int32_t i = 0; i < outLength;) {
            UChar32 d;
            U16_NEXT(out, i, outLength, d);
            if (written + U8_LENGTH(d) > static_cast<int32_t>(sizeof folded.bytes))
                break;
            U8_APPEND_UNSAFE(folded.bytes, written, d);
        }
    } else {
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

} // namespace

void AppendFoldCase(std::string_view utf8, std::string& out)
{
    const auto& table = TwoByteTable();
    const char* p = utf8.data();
    const int32_t n = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < n) {
        // A run of ASCII, found eight bytes at a time.
        const int32_t runStart = i;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (w & kHighBits)
                break;
        }
        while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
            ++i;
        if (i > runStart) {
            const size_t at = out.size();
            out.resize(at + (i - runStart));
            LowerAscii(p + runStart, i - runStart, out.data() + at);
        }
        if (i >= n)
            break;

        const int32_t start = i;
        UChar32 c;
        U8_NEXT(reinterpret_cast<const uint8_t*>(p), i, n, c);
        if (c < 0) {
            out.append(p + start, i - start); // not UTF-8: kept as it is
        } else if (c < kTableEnd) {
            out.append(table[c].bytes, table[c].length);
        } else {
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
    folded.clear();
    AppendFoldCase(text, folded);
    return memmem(folded.data(), folded.size(), foldedNeedle.data(), foldedNeedle.size()) != nullptr;
}

bool FindFolded(std::string_view text, std::string_view foldedNeedle, size_t& begin, size_t& end)
{
    if (foldedNeedle.empty()) {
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
    while (i < text.size()) {
        size_t next = i + 1;
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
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
    if (end <= origin[last - 1]) {
        // The last byte's character also folds past the match (ß giving "ss" when
        // only one s is sought): take the whole character.
        size_t j = last;
        while (j < origin.size() && origin[j] == origin[last - 1])
            ++j;
        end = j < origin.size() ? origin[j] : text.size();
    }
    return true;
}
