#include "dialogs/CaptionWidth.h"

#include <wx/font.h>
#include <wx/toplevel.h>

namespace {
// The title bar's icon, its three buttons and their spacing.
const int kTitleBarAllowance = 120;
} // namespace

void WidenToCaption(wxTopLevelWindow* window)
{
    // Title bars draw their caption in bold.
    wxFont bold = window->GetFont().Bold();
    int caption = 0;
    window->GetTextExtent(window->GetTitle(), &caption, nullptr, nullptr, nullptr, &bold);
    const int wanted = caption + kTitleBarAllowance;
    const wxSize size = window->GetSize();
    if (size.x >= wanted)
        return;
    window->SetMinSize(wxSize(wanted, window->GetMinSize().y));
    window->SetSize(wanted, size.y);
    window->Layout();
}
