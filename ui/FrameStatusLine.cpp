// The status line: each field after the first as wide as its text, so a
// translated note status or synchronisation time is never cut. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include <wx/statusbr.h>

#include <algorithm>
#include <vector>

void QuorvelFrame::SetStatusText(const wxString& text, int number)
{
    wxFrame::SetStatusText(text, number);
    wxStatusBar* bar = GetStatusBar();
    if (!bar || number == 0)
        return;
    const int fields = bar->GetFieldsCount();
    std::vector<int> widths(fields, -1);
    for (int i = 1; i < fields; ++i)
    {
        const wxString shown = bar->GetStatusText(i);
        // Room for the field's border and the resize grip beside the last one.
        widths[i] = shown.empty() ? 50 : bar->GetTextExtent(shown).x + 24;
    }
    bar->SetStatusWidths(fields, widths.data());
}
