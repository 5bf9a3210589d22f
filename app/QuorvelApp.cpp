#include "app/QuorvelApp.h"

#include "app/LanguageChooser.h"
#include "app/ProductInfo.h"
#include "app/ProgramFolder.h"
#include "app/QuorvelConfig.h"
#include "app/StartLanguage.h"
#include "app/TerminationSignals.h"
#include "app/WindowGeometry.h"
#include "store/NotepadDb.h"
#include "store/ReopenedNotepad.h"
#include "ui/QuorvelFrame.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

namespace {
std::string g_startupFile;
}

void QuorvelApp::SetStartupFile(const std::string& path)
{
    g_startupFile = path;
}

QuorvelApp::QuorvelApp() = default;
QuorvelApp::~QuorvelApp() = default;

bool QuorvelApp::Initialize(int& argc, wxChar** argv)
{
    // Starting the toolkit is the longest step of a start: a large notepad
    // is listed meanwhile. Nothing else may run beside it, since the toolkit
    // changes the environment while it starts.
    StartReopening();
    return wxApp::Initialize(argc, argv);
}

void QuorvelApp::StartReopening()
{
    m_reopened.reset();
    QuorvelConfig settings;
    const wxString recent = settings.GetString(STRING_RECENT_DB);
    if (!settings.GetBool(BOOL_LOAD_RECENT_DB) || recent.empty() || !wxFileName(recent).IsAbsolute())
        return;
    NotepadDb::SetTitleOrder(LanguageChooser::ExpectedTitleOrder(StartLanguage(settings)));
    m_reopened = std::make_unique<ReopenedNotepad>(recent.utf8_string());
}

bool QuorvelApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;

    theConfig = new QuorvelConfig;
    ChangeToProgramFolder();
    LanguageChooser().Apply(StartLanguage(*theConfig));

    NotepadDb::SetNotOpenReporter(
        [] { wxMessageBox(_("There is no opened notepad."), _("Error"), wxOK | wxCENTRE); });

    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);

    // A notepad named at the first start is the user's own: no wizard for one.
    if (!g_startupFile.empty() && theConfig->GetBool(BOOL_FIRST_RUN)
        && wxFileName::FileExists(wxString::FromUTF8(g_startupFile)))
        theConfig->SetBool(BOOL_FIRST_RUN, false);

    const WindowGeometry geometry =
        MakeVisible(ParseWindowPosition(theConfig->GetString(STRING_WINDOW_POSITION)));
    m_frame =
        new QuorvelFrame(product::kName, geometry.position, geometry.size, &m_locale, std::move(m_reopened));
    m_frame->Show(true);
    // A window manager may place a new window where it likes: asked again
    // once the window is on screen.
    if (geometry.position != WindowGeometry().position)
        m_frame->Move(geometry.position);
    SetTopWindow(m_frame);
    // A log-out or a kill closes the window as its close box does.
    // Posted, so the close runs as an event of the toolkit's, which then
    // deletes the window when idle.
    m_signals = std::make_unique<TerminationSignals>([this, frame = wxWeakRef<QuorvelFrame>(m_frame)] {
        CallAfter([frame] {
            if (frame && !frame->IsBeingDeleted())
                frame->CloseFromOutside();
        });
    });
    if (!g_startupFile.empty())
        m_frame->OpenNotepad(wxString::FromUTF8(g_startupFile));
    return true;
}

int QuorvelApp::OnExit()
{
    m_signals.reset();
    m_frame = nullptr;
    delete theConfig;
    theConfig = nullptr;
    return wxApp::OnExit();
}
