/*
 * Turns a stored line of text into a window place and size, reading numbers four at a time, each
 * group overwriting the one before.
 */
#include "app/WindowPosition.h"

#include <wx/tokenzr.h>

#include <climits>
#include <cstdlib>

WindowGeometry ParseWindowPosition(const wxString& text)
{
    WindowGeometry geometry;
    if (text.empty())
        return geometry;

    wxStringTokenizer pieces(text, " ", wxTOKEN_STRTOK);
    // Leading digits count, like atoi, but out-of-range numbers clamp instead of overflowing.
    auto next = [&pieces]() {
        if (!pieces.HasMoreTokens())
            return 0;
        const long value = std::strtol(pieces.GetNextToken().utf8_str(), nullptr, 10);
        return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
    };
    while (pieces.HasMoreTokens())
    {
        // Separate statements keep the reading order; "10 20 800" leaves the height at 0, not at
        // the default 600.
        geometry.position.x = next();
        geometry.position.y = next();
        geometry.size.x = next();
        geometry.size.y = next();
    }
    return geometry;
}
