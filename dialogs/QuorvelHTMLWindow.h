#pragma once

#include <wx/html/htmlwin.h>

/// An HTML view whose clicked links open outside the program; the page
/// shown never changes because of a click.
class QuorvelHTMLWindow : public wxHtmlWindow
{
public:
    QuorvelHTMLWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
};
