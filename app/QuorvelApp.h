#pragma once

#include <wx/app.h>
#include <wx/intl.h>

class QuorvelFrame;

/// The application object: brings the program up in a fixed order and takes
/// the settings down last.
class QuorvelApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

    QuorvelFrame* GetFrame() const { return m_frame; }

private:
    wxLocale m_locale;
    QuorvelFrame* m_frame = nullptr;
};

wxDECLARE_APP(QuorvelApp);
