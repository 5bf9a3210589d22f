/*
 * Checks the two halves of restoring a window: ParseWindowPosition turns stored text into a
 * position and size, and MakeVisible fits such a geometry to the screens present. Both tests run
 * tables of cases, the second built from the real display's client area, so it needs a screen.
 */
#include "app/WindowGeometry.h"

#include <gtest/gtest.h>
#include <wx/display.h>

#include <climits>

TEST(WindowGeometry, ParsesStoredText)
{
    struct Case
    {
        const char* text;
        wxPoint pos;
        wxSize size;
    };
    // Missing or unreadable numbers become 0, and too large ones stop at INT_MAX. With more than
    // four, each further group of four starts over, so "1 2 3 4 5" gives 5 and three zeros.
    const Case cases[] = {
        {"", {-1, -1}, {900, 600}},
        {"10 20 800 600", {10, 20}, {800, 600}},
        {"  10   20 800\t 600 ", {10, 20}, {800, 600}},
        {"10 20", {10, 20}, {0, 0}},
        {"1 2 3 4 5 6 7 8", {5, 6}, {7, 8}},
        {"1 2 3 4 5", {5, 0}, {0, 0}},
        {"abc 20x 7 -3", {0, 20}, {7, -3}},
        {"99999999999 1 2 3", {INT_MAX, 1}, {2, 3}},
    };
    for (const Case& c : cases)
    {
        const WindowGeometry g = ParseWindowPosition(c.text);
        EXPECT_EQ(g.position, c.pos) << "\"" << c.text << "\"";
        EXPECT_EQ(g.size, c.size) << "\"" << c.text << "\"";
    }
}

TEST(WindowGeometry, TheWindowComesBackOnAScreenThatIsThere)
{
    ASSERT_GE(wxDisplay::GetCount(), 1u);
    const wxRect area = wxDisplay().GetClientArea();
    ASSERT_GE(area.width, 900);
    ASSERT_GE(area.height, 700);
    const wxPoint origin = area.GetPosition();
    // GetRight() and GetBottom() name the last pixel inside, so one is added to get the edge. On a
    // 1920x1080 area at 0,0 this is 1920,1080, and an 800x600 window stored at 1620,880 is moved
    // to 1120,480.
    const wxPoint farRight(area.GetRight() + 1, area.GetBottom() + 1);
    struct Case
    {
        const char* what;
        WindowGeometry stored;
        WindowGeometry shown;
    };
    // A position of -1,-1 means no place is set.
    const Case cases[] = {
        {"where it was", {origin + wxPoint(10, 20), {800, 600}}, {origin + wxPoint(10, 20), {800, 600}}},
        {"too small", {origin + wxPoint(5, 6), {7, 8}}, {origin + wxPoint(5, 6), {900, 600}}},
        {"on a screen that is gone", {{50000, 40000}, {800, 600}}, {{-1, -1}, {800, 600}}},
        {"above every screen", {{origin.x + 10, -5000}, {800, 600}}, {{-1, -1}, {800, 600}}},
        {"sticking out right and below",
         {farRight - wxPoint(300, 200), {800, 600}},
         {farRight - wxPoint(800, 600), {800, 600}}},
        {"sticking out left", {origin - wxPoint(30, 0), {800, 600}}, {origin, {800, 600}}},
        {"larger than the screen",
         {origin + wxPoint(10, 10), {area.width + 500, area.height + 500}},
         {origin, area.GetSize()}},
        {"larger, no place", {{-1, -1}, {area.width + 500, area.height + 500}}, {{-1, -1}, area.GetSize()}},
    };
    for (const Case& c : cases)
    {
        const WindowGeometry shown = MakeVisible(c.stored);
        EXPECT_EQ(shown.position, c.shown.position) << c.what;
        EXPECT_EQ(shown.size, c.shown.size) << c.what;
    }
}
