/*
 * An HTML view that hands clicked links to OpenUrl.
 */
#include "ui/QuorvelHTMLWindow.h"

#include "ui/OpenUrl.h"

QuorvelHTMLWindow::QuorvelHTMLWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxHtmlWindow(parent, id, pos, size, wxVSCROLL | wxHW_SCROLLBAR_AUTO | wxBORDER_SIMPLE, "htmlWindow")
{
}

void QuorvelHTMLWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    // The base handler, which would load the target here, is not called.
    OpenUrl(link.GetHref());
}
