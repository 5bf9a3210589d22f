#pragma once

#include <wx/app.h>
#include <wx/intl.h>

#include <string>

class QuorvelFrame;

/// The application object: brings the program up in a fixed order and takes
/// the settings down last.
class QuorvelApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

    QuorvelFrame* GetFrame() const { return m_frame; }
    /// A notepad to open once the start-up is done (from the command line).
    static void SetStartupFile(const std::string& path);

private:
    wxLocale m_locale;
    QuorvelFrame* m_frame = nullptr;
};

wxDECLARE_APP(QuorvelApp);
