/*
 * Byte-level checks for text carried in XML: one function drops control bytes, the other decodes
 * each UTF-8 sequence and rejects the whole text at the first bad one.
 */
#include "sync/WireText.h"

std::string WithoutXmlControlChars(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        // Unsigned, since a byte of 0x80 or more may be negative as char and would then count as
        // below 0x20.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        out.push_back(c);
    }
    return out;
}

bool IsUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end)
    {
        const unsigned c = *p;
        if (c < 0x80)
        {
            ++p;
            continue;
        }
        int more = 0;
        unsigned code = 0;
        unsigned min = 0;
        if ((c & 0xE0) == 0xC0)
        {
            more = 1;
            code = c & 0x1F;
            min = 0x80;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            more = 2;
            code = c & 0x0F;
            min = 0x800;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            more = 3;
            code = c & 0x07;
            min = 0x10000;
        }
        else
            return false;
        // end - p counts the lead byte too, so a two-byte sequence needs at least 2 bytes left.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // C0 80 decodes to 0, below the minimum of 0x80 for two bytes, so it is refused as
        // overlong.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}
