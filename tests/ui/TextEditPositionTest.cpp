// Where the cursor goes when a text is replaced by another: found from the
// difference of the two texts, without a display.
#include "ui/TextEditHistory.h"

#include <gtest/gtest.h>

namespace {

struct PositionCase
{
    const char* before;
    const char* after;
    long pos;
    long expected;
};

std::ostream& operator<<(std::ostream& out, const PositionCase& c)
{
    return out << '"' << c.before << "\" -> \"" << c.after << "\" at " << c.pos;
}

// clang-format off
const PositionCase kPositionCases[] = {
    // Changed after the cursor: it stays.
    {"abc def", "abc def ghi", 3, 3},
    {"abc def", "abc", 3, 3},
    // Changed before it: it moves with the text after the change.
    {"abc def", "xx abc def", 4, 7},
    {"abc def", "def", 5, 1},
    // Inside the change: its distance from the start, as far as the new text reaches.
    {"abc def ghi", "abc XYZ ghi", 5, 5},
    {"abc defgh ijk", "abc d ijk", 8, 5},
    // At the change's edges: text put in right at the cursor comes after it.
    {"abc def", "abc  def", 3, 3},
    {"abc def", "abc  def", 4, 4},
    {"abc def", "abc def", 7, 7},
    // Polish letters count once each, as the editor counts them.
    {"zażółć gęślą", "ZAŻÓŁĆ gęślą", 9, 9},
    {"gęś", "gęś i jaźń", 3, 3},
    // Unchanged texts keep the cursor wherever it is.
    {"same", "same", 2, 2},
};
// clang-format on

class PositionAfter : public testing::TestWithParam<PositionCase>
{};

TEST_P(PositionAfter, FollowsTheTextAroundTheCursor)
{
    const PositionCase& c = GetParam();
    const TextEdit change =
        TextEditHistory::Difference(wxString::FromUTF8(c.before), wxString::FromUTF8(c.after));
    EXPECT_EQ(TextEditHistory::PositionAfter(change, c.pos), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, PositionAfter, testing::ValuesIn(kPositionCases));

} // namespace
