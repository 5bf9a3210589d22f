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

namespace {
const char* const kNoticeName = "find_notice";

wxStaticText* FindNoticeLine(const wxFindReplaceDialog* dialog)
{
    return dialog ? dynamic_cast<wxStaticText*>(dialog->FindWindow(kNoticeName)) : nullptr;
}
} // namespace

void AddFindNotice(wxFindReplaceDialog* dialog)
{
    wxSizer* top = dialog ? dialog->GetSizer() : nullptr;
    if (!top || FindNoticeLine(dialog))
        return;
    // The toolkit's dialog puts its fields and choices in a column left of
    // the buttons: the line goes at the foot of that column.
    wxSizer* column = top;
    if (top->GetItemCount() > 0 && top->GetItem(size_t(0))->IsSizer())
        column = top->GetItem(size_t(0))->GetSizer();
    // A blank line's height is kept from the start, so the dialog does not
    // jump when a search first speaks.
    auto* line = new wxStaticText(dialog, wxID_ANY, " ", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE,
                                  kNoticeName);
    column->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    top->SetSizeHints(dialog);
    dialog->Layout();
}

void SetFindNotice(wxFindReplaceDialog* dialog, const wxString& text)
{
    wxStaticText* line = FindNoticeLine(dialog);
    if (!line || line->GetLabelText() == (text.empty() ? wxString(" ") : text))
        return;
    line->SetLabelText(text.empty() ? wxString(" ") : text);
    // A long search text widens the dialog rather than being cut.
    const int wanted = line->GetTextExtent(text).x;
    if (wanted > line->GetSize().x)
    {
        line->SetMinSize(wxSize(wanted, -1));
        if (wxSizer* top = dialog->GetSizer())
            top->SetSizeHints(dialog);
    }
    dialog->Layout();
}

wxString GetFindNotice(const wxFindReplaceDialog* dialog)
{
    const wxStaticText* line = FindNoticeLine(dialog);
    return line ? line->GetLabelText().Strip(wxString::both) : wxString();
}
