/*
 * Shows HTML and hands the target of a clicked link to OpenUrl.
 */
#include "dialogs/QuorvelHTMLWindow.h"

#include "dialogs/OpenUrl.h"

QuorvelHTMLWindow::QuorvelHTMLWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxHtmlWindow(parent, id, pos, size, wxVSCROLL | wxHW_SCROLLBAR_AUTO | wxBORDER_SIMPLE, "htmlWindow")
{}

void QuorvelHTMLWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    // The base handler is not called, as it would load the target into this view.
    OpenUrl(link.GetHref());
}
