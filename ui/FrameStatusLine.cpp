// The status line: each field after the first as wide as its text, so a
// translated note status or synchronisation time is never cut; a message in
// the first field (a search that found nothing) comes before them when the
// window is too narrow for all. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include <wx/statusbr.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
// A field's border and padding around its text.
const int kFieldMargin = 12;
// The resize grip drawn in the last field.
const int kGripWidth = 20;
} // namespace

void QuorvelFrame::SetStatusText(const wxString& text, int number)
{
    wxFrame::SetStatusText(text, number);
    FitStatusFields();
}

void QuorvelFrame::FitStatusFields()
{
    wxStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    const int fields = bar->GetFieldsCount();
    if (fields < 2)
        return;
    std::vector<int> needed(fields, 0);
    for (int i = 0; i < fields; ++i)
    {
        const wxString shown = bar->GetStatusText(i);
        needed[i] = shown.empty() ? 0 : bar->GetTextExtent(shown).x + kFieldMargin;
    }
    needed[fields - 1] += kGripWidth;

    // The first field takes whatever the others leave; when its message does
    // not fit in that, the others give up room from the last one backwards.
    std::vector<int> widths(needed);
    widths[0] = -1;
    auto giveUp = [&widths, fields](int room) {
        for (int i = fields - 1; i > 0 && room > 0; --i)
        {
            const int give = std::min(widths[i], room);
            widths[i] -= give;
            room -= give;
        }
    };
    const int others = std::accumulate(needed.begin() + 1, needed.end(), 0);
    giveUp(needed[0] + others - bar->GetClientSize().x);
    if (widths != m_statusWidths)
        bar->SetStatusWidths(fields, widths.data());
    // The bar's own borders and gaps between fields are known only once laid out.
    wxRect first;
    if (needed[0] > 0 && bar->GetFieldRect(0, first) && first.width < needed[0])
    {
        giveUp(needed[0] - first.width);
        bar->SetStatusWidths(fields, widths.data());
    }
    m_statusWidths = widths;
}
