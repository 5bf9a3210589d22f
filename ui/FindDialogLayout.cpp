#include "ui/FindDialogLayout.h"

#include <wx/button.h>
#include <wx/fdrepdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

void FitFindDialog(wxFindReplaceDialog* dialog)
{
    if (!dialog)
        return;
    for (wxWindow* child : dialog->GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
        {
            label->SetMinSize(wxDefaultSize);
            label->InvalidateBestSize();
            label->SetMinSize(label->GetBestSize());
        }
    }
    // The catalog has "Find" but not the button's "&Find".
    if (auto* find = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_FIND)))
        if (wxGetTranslation("&Find") == "&Find")
            find->SetLabel(wxGetTranslation("Find"));
    if (wxSizer* sizer = dialog->GetSizer())
    {
        sizer->SetSizeHints(dialog);
        dialog->Layout();
    }
}
