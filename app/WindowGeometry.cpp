#include "app/WindowGeometry.h"

#include <wx/display.h>

#include <algorithm>

namespace {
// The height of the band at the top of the window the user drags it by.
constexpr int kTitleHeight = 32;

/// The display holding the most of the window's title band, or wxNOT_FOUND.
int DisplayOfTitle(const wxRect& window)
{
    const wxRect title(window.GetPosition(), wxSize(window.width, kTitleHeight));
    int best = wxNOT_FOUND;
    long bestArea = 0;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
    {
        const wxRect common = wxDisplay(i).GetGeometry().Intersect(title);
        const long area = static_cast<long>(common.width) * common.height;
        if (!common.IsEmpty() && area > bestArea)
        {
            best = static_cast<int>(i);
            bestArea = area;
        }
    }
    return best;
}

/// The size no larger than the area.
wxSize FitSize(wxSize size, const wxRect& area)
{
    size.x = std::min(size.x, area.width);
    size.y = std::min(size.y, area.height);
    return size;
}
} // namespace

WindowGeometry MakeVisible(const WindowGeometry& geometry)
{
    const WindowGeometry defaults;
    WindowGeometry result = geometry;
    if (result.size.x < 100 || result.size.y < 100)
        result.size = defaults.size;

    const int display = result.position == defaults.position
                            ? wxNOT_FOUND
                            : DisplayOfTitle(wxRect(result.position, result.size));
    if (display == wxNOT_FOUND)
    {
        // A screen no longer there (or none stored): the toolkit places the
        // window on the main screen, at most as large as its free area.
        result.position = defaults.position;
        if (wxDisplay::GetCount() > 0)
            result.size = FitSize(result.size, wxDisplay().GetClientArea());
        return result;
    }
    // Back where it was, pushed inside the free area of its screen (beside
    // the panels) where it stuck out.
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    result.size = FitSize(result.size, area);
    result.position.x = std::clamp(result.position.x, area.GetLeft(), area.GetRight() + 1 - result.size.x);
    result.position.y = std::clamp(result.position.y, area.GetTop(), area.GetBottom() + 1 - result.size.y);
    return result;
}
