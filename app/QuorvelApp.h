#pragma once

#include <wx/app.h>
#include <wx/intl.h>

#include <memory>
#include <string>

class QuorvelFrame;
class ReopenedNotepad;
class TerminationSignals;

/// The application object: brings the program up in a fixed order and takes
/// the settings down last.
class QuorvelApp : public wxApp
{
public:
    QuorvelApp();
    ~QuorvelApp() override;

    /// Before the toolkit starts: StartReopening, then the toolkit.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;

    QuorvelFrame* GetFrame() const { return m_frame; }
    /// A notepad to open once the start-up is done (from the command line).
    static void SetStartupFile(const std::string& path);
    /// Starts opening and listing the last session's notepad on a worker,
    /// as the settings say now, for the window OnInit builds. Nothing for a
    /// relative path: OnInit resolves that in the program's folder.
    void StartReopening();

private:
    wxLocale m_locale;
    std::unique_ptr<ReopenedNotepad> m_reopened;
    QuorvelFrame* m_frame = nullptr;
    std::unique_ptr<TerminationSignals> m_signals;
};

wxDECLARE_APP(QuorvelApp);
