#include "WireText.h"

std::string WithoutXmlControlChars(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        out.push_back(c);
    }
    return out;
}
