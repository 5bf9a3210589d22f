#pragma once

#include <wx/toolbar.h>

/// The main window's vertical bar of four command buttons.
class QuorvelToolBar : public wxToolBar
{
public:
    QuorvelToolBar();
    QuorvelToolBar(wxWindow* parent, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    /// Enables or disables every button (the bar follows the notepad state).
    void EnableAllTools(bool enable);

private:
    wxDECLARE_DYNAMIC_CLASS(QuorvelToolBar);
};
