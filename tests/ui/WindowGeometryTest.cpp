#include "app/WindowGeometry.h"

#include <gtest/gtest.h>

#include <climits>

TEST(WindowGeometry, ParsesStoredText)
{
    struct Case
    {
        const char* text;
        wxPoint pos;
        wxSize size;
    };
    const Case cases[] = {
        {"", {-1, -1}, {600, 400}},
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

TEST(WindowGeometry, InvisibleGeometryFallsBackToDefaults)
{
    const WindowGeometry visible = MakeVisible({{10, 20}, {800, 600}});
    EXPECT_EQ(visible.position, wxPoint(10, 20));
    EXPECT_EQ(visible.size, wxSize(800, 600));

    const WindowGeometry tiny = MakeVisible({{5, 6}, {7, 8}});
    EXPECT_EQ(tiny.position, wxPoint(5, 6));
    EXPECT_EQ(tiny.size, wxSize(600, 400));

    const WindowGeometry offScreen = MakeVisible({{50000, 40000}, {800, 600}});
    EXPECT_EQ(offScreen.position, wxPoint(-1, -1));
    EXPECT_EQ(offScreen.size, wxSize(800, 600));

    const WindowGeometry aboveScreen = MakeVisible({{10, -5000}, {800, 600}});
    EXPECT_EQ(aboveScreen.position, wxPoint(-1, -1));
}
