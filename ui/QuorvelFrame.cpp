#include "ui/QuorvelFrame.h"

#include "app/ProductInfo.h"
#include "app/QuorvelConfig.h"
#include "app/RecentNotepads.h"
#include "dialogs/UnsavedNoteDialog.h"
#include "sync/Synchronizer.h"
#include "ui/CommandIds.h"
#include "ui/FrameAutosave.h"
#include "ui/FrameJournal.h"
#include "ui/FrameSyncUserInterface.h"
#include "ui/OpenDialogsCloser.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelToolBar.h"
#include "ui/TextViewPlatform.h"

#include <wx/accel.h>
#include <wx/html/htmprint.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>

QuorvelFrame::QuorvelFrame(const wxString& title, const wxPoint& pos, const wxSize& size, wxLocale* locale,
                           std::unique_ptr<ReopenedNotepad> reopened)
    : wxFrame(nullptr, wxID_ANY, title, pos, size)
{
    m_locale = locale;

    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap("art/brindlet.png", wxBITMAP_TYPE_PNG));
    SetIcon(icon);

    // The notes of a large notepad are listed, and the spelling dictionary
    // loaded, while the window is built.
    StartReopening(std::move(reopened));
    if (theConfig->GetBool(BOOL_SPELL_CHECK))
        TextViewPlatform::PrepareSpellChecking(QuorvelTextCtrl::SpellingLanguage());
    ShowSplash();

    CreatePrinting();

    CreateAccelerators();
    // The menu bar comes once the notepad is known (FinishReopening).

    m_toolBar = new QuorvelToolBar(this);
    SetToolBar(m_toolBar);

    CreateStatusBar(3, wxSTB_DEFAULT_STYLE, 0, "status_line");
    GetStatusBar()->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        FitStatusFields();
        event.Skip();
    });

    Bind(wxEVT_CLOSE_WINDOW, &QuorvelFrame::OnClose, this);
    Bind(wxEVT_MENU, &QuorvelFrame::OnExit, this, wxID_EXIT);
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) {}, ID_ALT_UP);
    Bind(wxEVT_MENU, &QuorvelFrame::OnAltArrow, this, ID_ALT_DOWN, ID_ALT_RIGHT);
    BindHelpCommands();
    CreateSynchronizer();
    BindSyncCommands();
    BindNotepadCommands();
    BindNoteCommands();
    BindPrintCommands();
    BindEditorCommands();
    BindRunHolds();

    CreatePane();
    ApplyEditorSettings();
    m_autosave = std::make_unique<FrameAutosave>(*this);
    m_journal = std::make_unique<FrameJournal>(
        *this, RecoveryJournal::DefaultFolder(wxString(product::kName).Lower().utf8_string()));

    FinishReopening();
    RunFirstStart();
    SetStatusText(m_db.IsOpen() ? wxString::FromUTF8(m_db.GetSynch()) : wxString(), 2);
    FinishConstruction();
}

QuorvelFrame::~QuorvelFrame()
{
    // The shutdown saves by itself; no timer may do it half-way.
    m_autosave.reset();
    // A window deleted without a close (the toolkit ending) still leaves its state.
    if (!m_shutdownSaved)
        SaveShutdownState();
    m_journal.reset();
    m_db.Close();
    delete m_printing;
}

void QuorvelFrame::ShowSplash()
{
    // A new user meets the wizard, which a splash kept on top would cover.
    if (!theConfig->GetBool(BOOL_SPLASH) || theConfig->GetBool(BOOL_FIRST_RUN))
        return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
        wxImage::AddHandler(new wxXPMHandler);
    wxBitmap bitmap("art/splash.png", wxBITMAP_TYPE_PNG);
    // The splash screen closes and deletes itself after its time-out.
    new wxSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 2000, this, wxID_ANY);
}

void QuorvelFrame::StartReopening(std::unique_ptr<ReopenedNotepad> reopened)
{
    const wxString recent =
        theConfig->GetBool(BOOL_LOAD_RECENT_DB) ? theConfig->GetString(STRING_RECENT_DB) : wxString();
    if (recent.empty())
        return;
    if (!reopened || reopened->Path() != recent.utf8_string())
        reopened = std::make_unique<ReopenedNotepad>(recent.utf8_string());
    m_reopened = std::move(reopened);
}

void QuorvelFrame::FinishReopening()
{
    if (!m_reopened)
    {
        ShowEmptyMenuBar();
        return;
    }
    const std::unique_ptr<ReopenedNotepad> reopened = std::move(m_reopened);
    const wxString path = wxString::FromUTF8(reopened->Path());
    NoteList notes;
    int count = reopened->Take(m_db, notes);
    if (count != ReopenedNotepad::kNotOpened)
        NotepadOpened(path);
    // Never created here: a notepad that has gone (moved, deleted, on a disk
    // not connected) is reported, and the program starts without one.
    else if (!OpenExistingNotepad(path))
    {
        ShowEmptyMenuBar();
        return;
    }
    // Listed before the language was applied, or not at all.
    if (count == ReopenedNotepad::kNotOpened || notes.Order() != NotepadDb::GetTitleOrder())
        count = m_db.ListNotes(notes);
    if (m_db.IsAutoLogin())
        SynchronizeQuietly();
    ShowListing(kFirstNote, count, std::move(notes));
    ShowNotepadMenuBar();
    // Asked once the window is up, before the start's synchronisation; a
    // notepad named on the command line meanwhile has asked for its own.
    CallAfter([this, path] {
        if (m_notepadPath == path)
            OfferRecoveredTexts();
    });
}

void QuorvelFrame::RunFirstStart()
{
    if (!theConfig->GetBool(BOOL_FIRST_RUN))
        return;
    // Cleared first, so a cancelled or crashed first run does not repeat.
    theConfig->SetBool(BOOL_FIRST_RUN, false);
    wxCommandEvent newNotepad(wxEVT_MENU, wxID_NEW);
    OnNewNotepad(newNotepad);
}

void QuorvelFrame::SaveShutdownState()
{
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    theConfig->SetString(STRING_WINDOW_POSITION,
                         wxString::Format("%d %d %d %d", pos.x, pos.y, size.x, size.y));
    if (!m_db.IsOpen())
        return;
    if (!m_dropUnsaved)
        SaveEntry(false);
    // A close that stopped a run does not wait for another.
    if (!m_closeStoppedRun)
        SynchronizeQuietly();
    // A password outlives the session only when the account logs in by itself.
    // A failed read (another copy holding the lock) changes nothing, and with
    // no password stored the file is left untouched, so a session without
    // changes does not look like one to a file-syncing tool.
    Account account;
    if (m_db.ReadAccount(account) && !account.autologin && m_db.HasPassword())
        m_db.SetAccount(account.login, "", false);
    theConfig->SetString(STRING_LAST_ID, wxString::FromUTF8(m_entry.id));
}

void QuorvelFrame::CreateAccelerators()
{
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, 'N', ID_ADD_NOTE},       {wxACCEL_CTRL, 'P', wxID_PRINT},
        {wxACCEL_CTRL, 'O', wxID_OPEN},         {wxACCEL_CTRL, 'S', wxID_SAVE},
        {wxACCEL_CTRL, 'D', ID_INSERT_DATE},    {wxACCEL_CTRL, 'F', ID_SEARCH},
        {wxACCEL_CTRL, 'Y', wxID_REDO},         {wxACCEL_ALT, WXK_LEFT, ID_ALT_LEFT},
        {wxACCEL_ALT, WXK_RIGHT, ID_ALT_RIGHT}, {wxACCEL_ALT, WXK_DOWN, ID_ALT_DOWN},
        {wxACCEL_ALT, WXK_UP, ID_ALT_UP},
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(entries), entries));
}

void QuorvelFrame::BuildMenus()
{
    m_notepadMenu = new wxMenu;
    m_notepadMenu->Append(wxID_SAVE, _("Synchronize\tCtrl-S"), _("Synchronize notes"));
    m_notepadMenu->AppendSeparator();
    m_notepadMenu->Append(ID_NEW_NOTEPAD, _("New Notepad"), _("New Notepad"));
    m_notepadMenu->Append(wxID_OPEN, _("Open Notepad\tCtrl-O"), _("Open Notepad"));
    m_notepadMenu->Append(wxID_CLOSE, _("Close Notepad"), _("Close Notepad"));
    m_notepadMenu->Append(ID_SAVE_NOTEPAD_AS, _("Save Notepad As..."),
                          _("Save the whole notepad in another file and go on working there"));
    AppendRecentNotepads(m_notepadMenu);
    m_notepadMenu->AppendSeparator();
    // Named as its dialog is.
    m_notepadMenu->Append(ID_SETTINGS, _("Preferences..."), _("Program settings"));
    m_notepadMenu->Append(ID_LANGUAGE, _("Language..."), _("Change language"));
    m_notepadMenu->AppendSeparator();
    m_notepadMenu->Append(wxID_EXIT, _("Exit"), _("Exit"));

    m_noteMenu = new wxMenu;
    m_noteMenu->Append(ID_ADD_NOTE, _("Add note\tCtrl-N"), _("Create new note"));
    m_noteMenu->AppendSeparator();
    m_noteMenu->Append(ID_DELETE_NOTE, _("Delete note"), _("Delete this note"));
    m_noteMenu->Append(ID_NOTE_PROPERTIES, _("Properties"), _("Change note properties"));
    m_noteMenu->AppendSeparator();
    m_noteMenu->Append(ID_IMPORT, _("Import .txt file"), _("Import text from a file"));
    m_noteMenu->Append(ID_EXPORT, _("Export .txt"), _("Export "));
    m_noteMenu->AppendSeparator();
    m_noteMenu->Append(wxID_PRINT, _("Print\tCtrl-P"), _("Print"));
    m_noteMenu->Append(wxID_PREVIEW, _("Print preview"), _("Show the note as it will be printed"));
    m_noteMenu->Append(ID_PRINT_SETUP, _("Print setup"), _("Print setup"));

    m_insertMenu = new wxMenu;
    m_insertMenu->Append(ID_INSERT_DATE, _("Date\tCtrl-D"), _("Insert today date"));
    m_insertMenu->Append(ID_INSERT_TIME, _("Time"), _("Insert time"));
    m_insertMenu->Append(ID_INSERT_DATE_TIME, _("Date and time"), _("Insert date and time"));
    m_insertMenu->Append(ID_INSERT_LINE, _("Horizontal line"), _("Insert horizontal line"));

    m_editMenu = new wxMenu;
    m_editMenu->Append(wxID_UNDO, _("Undo\tCtrl-Z"), _("Undo the last change(s) to text"));
    m_editMenu->Append(wxID_REDO, _("Redo\tCtrl-Shift-Z"), _("Redo last Undo"));
    m_editMenu->AppendSeparator();
    m_editMenu->Append(wxID_CUT, _("Cut\tCtrl-X"), _("Cut"));
    m_editMenu->Append(wxID_COPY, _("Copy\tCtrl-C"), _("Copy"));
    m_editMenu->Append(wxID_PASTE, _("Paste\tCtrl-V"), _("Paste"));
    m_editMenu->AppendSeparator();
    m_editMenu->Append(ID_SELECT_ALL, _("Select All\tCtrl-A"), _("Select All"));
    m_editMenu->AppendSeparator();
    m_editMenu->Append(ID_REPLACE, _("Replace\tCtrl-R"), _("Replace text"));
    m_editMenu->AppendSeparator();
    m_editMenu->AppendCheckItem(ID_SPELL_CHECK, _("Check spelling"), _("Underline misspelt words"))
        ->Check(theConfig->GetBool(BOOL_SPELL_CHECK));

    m_formatMenu = new wxMenu;
    m_formatMenu->Append(ID_INSERT_MENU, _("Insert"), m_insertMenu, wxEmptyString);
    m_formatMenu->Append(ID_EDIT_MENU, _("Edit"), m_editMenu, wxEmptyString);
    m_formatMenu->AppendSeparator();
    m_formatMenu->Append(ID_SEARCH, _("Search\tCtrl-F"), _("Search in notes"));

    m_accountMenu = new wxMenu;
    m_accountMenu->Append(wxID_SAVE, _("Synchronize\tCtrl-S"), _("Synchronize notes"));
    m_accountMenu->Append(ID_ACCOUNT_SETTINGS, _("Settings"), _("Change login, password"));
    m_accountMenu->AppendSeparator();
    m_accountMenu->Append(ID_ONLINE_ACCOUNT, _("Go to on-line account"), _("Visit on-line account"));

    m_helpMenu = new wxMenu;
    m_helpMenu->Append(ID_ONLINE_HELP, _("On-line Help"), _("Display on-line help"));
    m_helpMenu->Append(ID_REPORT_PROBLEM, _("Report a problem"), _("Report a defect, comment or suggestion"));
    m_helpMenu->AppendSeparator();
    m_helpMenu->Append(ID_CHECK_UPDATES, _("Check for updates"),
                       _("Check if the updated version of the program is available"));
    m_helpMenu->AppendSeparator();
    m_helpMenu->Append(wxID_ABOUT, _("About..."), _("Display program information"));
}

// A menu belongs to one menu bar, so every layout gets freshly built menus
// with the same contents; the replaced bar and its menus are released.
wxMenuBar* QuorvelFrame::BuildMenuBar(bool withNotepadMenus)
{
    BuildMenus();
    auto* bar = new wxMenuBar;
    bar->Append(m_notepadMenu, _("Notepad"));
    if (withNotepadMenus)
    {
        bar->Append(m_noteMenu, _("Note"));
        bar->Append(m_formatMenu, _("Text format"));
        bar->Append(m_accountMenu, _("Account"));
    }
    else
    {
        delete m_noteMenu;
        delete m_formatMenu;
        delete m_accountMenu;
        m_noteMenu = m_formatMenu = m_accountMenu = m_insertMenu = m_editMenu = nullptr;
    }
    bar->Append(m_helpMenu, _("Help"));
    return bar;
}

void QuorvelFrame::InstallMenuBar(wxMenuBar* bar)
{
    wxMenuBar* old = GetMenuBar();
    SetMenuBar(bar);
    m_menuBar = bar;
    delete old;
}

void QuorvelFrame::CreateMenus()
{
    InstallMenuBar(BuildMenuBar(true));
}

void QuorvelFrame::ShowNotepadMenuBar()
{
    if (m_db.IsOpen())
        RecentNotepads(*theConfig).Add(theConfig->GetString(STRING_RECENT_DB));
    InstallMenuBar(BuildMenuBar(true));
    UpdateAccountMenu();
    m_notepadMenu->Enable(wxID_SAVE, true);
    m_notepadMenu->Enable(wxID_CLOSE, true);
    m_notepadMenu->Enable(ID_SAVE_NOTEPAD_AS, true);
    if (m_toolBar)
        m_toolBar->EnableAllTools(true);
}

void QuorvelFrame::ShowEmptyMenuBar()
{
    InstallMenuBar(BuildMenuBar(false));
    m_notepadMenu->Enable(wxID_SAVE, false);
    m_notepadMenu->Enable(wxID_CLOSE, false);
    m_notepadMenu->Enable(ID_SAVE_NOTEPAD_AS, false);
    if (m_toolBar)
        m_toolBar->EnableAllTools(false);
}

void QuorvelFrame::UpdateAccountMenu()
{
    if (!m_menuBar || m_menuBar->GetMenuCount() < 4)
        return;
    wxString login = wxString::FromUTF8(m_db.GetLogin());
    // A login is shown as typed, never read as a mnemonic.
    login.Replace("&", "&&");
    m_menuBar->SetMenuLabel(3, login.empty() ? _("Account") : _("Account: ") + login);
}

void QuorvelFrame::OnClose(wxCloseEvent& event)
{
    // A run under way finishes first. One the user works on during is
    // cancelled, and the window closes as usual once it has stopped; the
    // window is never destroyed under it, even by a close that cannot wait.
    if (m_synchronizer && m_synchronizer->IsRunning() && (event.CanVeto() || m_runWindowUsable))
    {
        if (event.CanVeto())
            event.Veto();
        if (m_runWindowUsable)
        {
            m_closeWanted = true;
            m_closeStoppedRun = true;
            m_syncUi->RequestCancel();
        }
        return;
    }
    m_closing = true;
    if (!KeepTextBeforeClosing(event.CanVeto()))
    {
        m_closing = false;
        event.Veto();
        return;
    }
    m_autosave.reset();
    SaveShutdownState();
    m_shutdownSaved = true;
    Destroy();
}

bool QuorvelFrame::KeepTextBeforeClosing(bool canRefuse)
{
    while (!SaveEntry(false))
    {
        // Nobody may be there to answer (a log-out, a signal): text that its
        // recovery file holds is offered back at the next start.
        if (!canRefuse || (m_closingFromOutside && m_journal && m_journal->HoldsUnsavedText()))
            return true;
        UnsavedNoteDialog dialog(this, m_notepadPath, StoreFailureReason());
        switch (dialog.ShowModal())
        {
        case UnsavedNoteDialog::kTryAgain: continue;
        case UnsavedNoteDialog::kSaveNotepadAs: SaveNotepadAs(); continue;
        case UnsavedNoteDialog::kSaveAsFile:
            if (!ExportTextToChosenFile())
                continue;
            // The notepad still lacks the text: its recovery file stays, and
            // offers it back to the notepad at the next start.
            m_dropUnsaved = true;
            return true;
        case UnsavedNoteDialog::kCloseWithoutSaving:
            m_dropUnsaved = true;
            if (m_journal)
                m_journal->Forget();
            return true;
        default: return false;
        }
    }
    return true;
}

void QuorvelFrame::CloseFromOutside()
{
    m_closingFromOutside = true;
    CancelOpenDialogs();
    if (m_synchronizer && m_synchronizer->IsRunning())
    {
        m_closeWanted = true;
        m_syncUi->RequestCancel();
        return;
    }
    Close();
}

void QuorvelFrame::OnExit(wxCommandEvent&)
{
    // As the close box: a close that would lose text may still be refused.
    Close();
}

void QuorvelFrame::OnAltArrow(wxCommandEvent& event)
{
    wxString text;
    switch (event.GetId())
    {
    case ID_ALT_DOWN: text = _("down"); break;
    case ID_ALT_LEFT: text = _("left"); break;
    default: text = _("right"); break;
    }
    wxMessageBox(text, _("Message"), wxOK | wxCENTRE);
}
