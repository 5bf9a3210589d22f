#include "app/WindowGeometry.h"

#include <wx/display.h>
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
        geometry.position.x = next();
        geometry.position.y = next();
        geometry.size.x = next();
        geometry.size.y = next();
    }
    return geometry;
}

WindowGeometry MakeVisible(const WindowGeometry& geometry)
{
    const WindowGeometry defaults;
    WindowGeometry result = geometry;
    if (result.size.x < 100 || result.size.y < 100)
        result.size = defaults.size;

    if (result.position != defaults.position)
    {
        // The title area must be on a screen, or the user cannot move the window back.
        const wxRect titleArea(result.position, wxSize(result.size.x, 32));
        bool onScreen = false;
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
            onScreen = onScreen || wxDisplay(i).GetGeometry().Intersects(titleArea);
        if (!onScreen)
            result.position = defaults.position;
    }
    return result;
}
