#include "ui/NoteTextCodec.h"

#include <wx/strconv.h>

#include <string>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;
// "SYMBOL FOR NULL": the toolkit's text view ends a text at a real NUL.
constexpr wchar_t kNulMark = 0x2400;

/// Length of the well-formed UTF-8 sequence at the start of bytes (the
/// Unicode standard's table of them: no overlong forms, surrogates or code
/// points past U+10FFFF); 0 when none starts there.
size_t SequenceLength(std::string_view bytes)
{
    const auto at = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto in = [&](size_t i, unsigned char low, unsigned char high) {
        return i < bytes.size() && at(i) >= low && at(i) <= high;
    };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return in(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF)
    {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return in(1, low, high) && in(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return in(1, low, high) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

/// Well-formed UTF-8 without a NUL.
bool IsPlainUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();)
    {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0)
            return false;
        if (byte < 0x80)
        {
            ++i;
            continue;
        }
        const size_t length = SequenceLength(bytes.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

/// UTF-8 as far as it goes: one U+FFFD per byte outside a character, a
/// visible mark for a NUL.
wxString DecodeLeniently(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();)
    {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80)
        {
            text += byte == 0 ? kNulMark : static_cast<wchar_t>(byte);
            ++i;
            continue;
        }
        const size_t length = SequenceLength(bytes.substr(i));
        if (length == 0)
        {
            text += kReplacement;
            ++i;
            continue;
        }
        unsigned long code = byte & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
        text += static_cast<wchar_t>(code);
        i += length;
    }
    return wxString(text.data(), text.size());
}

/// The whole text as Windows-1250; "" when a byte has no character there.
wxString DecodeWindows1250(std::string_view bytes)
{
    // A NUL would pass the conversion and then end the shown text.
    if (bytes.find('\0') != std::string_view::npos)
        return wxString();
    static const wxCSConv windows1250(wxFONTENCODING_CP1250);
    return wxString(bytes.data(), windows1250, bytes.size());
}

} // namespace

NoteTextDecoding DecodeNoteText(std::string_view stored)
{
    if (IsPlainUtf8(stored))
        return {DecodeLeniently(stored), true};
    wxString older = DecodeWindows1250(stored);
    if (!older.empty())
        return {older, true};
    return {DecodeLeniently(stored), false};
}

wxString NoteTextForDisplay(std::string_view stored)
{
    return DecodeNoteText(stored).text;
}

bool DecodesExactly(std::string_view stored)
{
    return IsPlainUtf8(stored) || !DecodeWindows1250(stored).empty();
}
