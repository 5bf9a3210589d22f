#include "app/WindowGeometry.h"

#include <wx/display.h>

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
