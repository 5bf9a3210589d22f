// The frame's new-notepad, first-start, synchronise, account and
// preferences commands, with the real application started in-process.
#include "app/QuorvelApp.h"
#include "dialogs/QuorvelAuthDialog.h"
#include "dialogs/QuorvelAuthPanel.h"
#include "dialogs/QuorvelAuthWizard.h"
#include "dialogs/QuorvelPreferencesDialog.h"
#include "dialogs/QuorvelPreferencesPanel.h"
#include "dialogs/wxChoosePage.h"
#include "dialogs/wxInfoPage.h"
#include "store/NotepadDb.h"
#include "sync/ServiceClient.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/StoreTestSupport.h"
#include "tests/support/WizardDriver.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"

#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

namespace {

// The tests drive the frame's commands and answer each dialog from code, then look at the result
// twice: in the running frame and in the notepad file. MakeNotepad writes a file before the start,
// AnswerWizard turns a WizardAnswer into clicks in the wizard, and ReadNotepad opens the file
// again on its own to see what was stored. Settings the program reads at its start are seeded
// before Start or StartWith. What is written or wiped at exit is read only after Stop.
struct WizardAnswer
{
    // The row picked on the first page: 0 asks for a new account, 1 uses an existing one, 2 works
    // without any.
    int mode = 0;
    wxString login;
    wxString password;
    // Ends up as the notepad's automatic login.
    bool remember = true;
    wxString path;
    bool cancel = false;
};

/// Answers the wizard: picks the mode, fills the choose page and finishes.
ExpectDialog<QuorvelAuthWizard> AnswerWizard(const WizardAnswer& answer, bool* sawHiddenFrame = nullptr)
{
    // The answer is captured by value, since the expectation is used after this function has
    // returned. The flag is captured as a pointer, so the caller's variable has to outlive the
    // dialog.
    return ExpectDialog<QuorvelAuthWizard>([answer, sawHiddenFrame](QuorvelAuthWizard* w) {
        // True only if the wizard has a parent and that parent is not on screen yet.
        if (sawHiddenFrame)
            *sawHiddenFrame = w->GetParent() && !w->GetParent()->IsShown();
        if (answer.cancel)
            return int(wxID_CANCEL);
        // The mode is set before the first Forward, because leaving the page is what acts on it.
        w->GetInfoPage()->GetModeBox()->SetSelection(answer.mode);
        ClickWizardButton(w, wxID_FORWARD);
        QuorvelAuthPanel* panel = w->GetChoosePage()->GetAuthPanel();
        // Without an account there is nothing to fill in on the panel.
        if (answer.mode != 2)
            panel->SetValues(answer.login, answer.password, answer.remember);
        w->GetChoosePage()->GetFilePicker()->SetPath(answer.path);
        ClickWizardButton(w, wxID_FORWARD);
        // If the last click did not finish the wizard, its return code is not OK and the answer
        // becomes Cancel, so the test goes on as if no notepad had been asked for.
        return w->GetReturnCode() == wxID_OK ? int(wxID_OK) : int(wxID_CANCEL);
    });
}

/// A notepad file made outside the program, with one note and an account.
std::string MakeNotepad(const std::string& path, const std::string& login, const std::string& password,
                        bool autologin)
{
    // The note has a fixed id and date, so tests can recognise it later in the file or on the
    // server. With an empty login no account is written at all, and the password and autologin
    // arguments are ignored.
    NotepadBuilder notepad;
    notepad.Notes({{"keep", "Do not lose me", "0", "precious", "2021-01-01 10:00:00"}});
    if (!login.empty())
        notepad.Account(login, password, autologin);
    return WriteNotepad(notepad, path);
}

// A snapshot of a notepad file, copied out so that it stays valid after the file is closed.
struct Stored
{
    bool opened = false;
    std::string login;
    std::string password;
    bool autologin = false;
    std::vector<std::string> liveIds;
};

Stored ReadNotepad(const std::string& path)
{
    Stored stored;
    NotepadDb db;
    stored.opened = db.Open(path);
    // A file that cannot be opened gives the defaults: opened is false and the rest is empty.
    if (!stored.opened)
        return stored;
    stored.login = db.GetLogin();
    stored.password = db.GetPassword();
    stored.autologin = db.IsAutoLogin();
    std::vector<Entry> notes;
    Entry filter;
    // CRITERIA_DELETED compares the deleted field with the filter's, so with false it picks the
    // notes that are not deleted, despite its name.
    filter.deleted = false;
    db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, notes, NotepadDb::NO_LIMIT);
    for (const Entry& note : notes)
        stored.liveIds.push_back(note.id);
    return stored;
}

// The suite keeps its name; its fixture is the shared one.
using SyncFrameTest = AppTest;

// --- First start -----------------------------------------------------------------

TEST_F(SyncFrameTest, FirstStartShowsTheWizardBeforeTheFrameAndClearsTheMarkWhenCancelled)
{
    Seed([](QuorvelConfig& c) { c.SetBool(BOOL_FIRST_RUN, true); });
    bool hidden = false;
    WizardAnswer cancel;
    cancel.cancel = true;
    // The wizard opens while the program starts, so Start itself has to run inside the
    // expectation.
    wxTEST_DIALOG(Start(), AnswerWizard(cancel, &hidden));
    EXPECT_TRUE(hidden) << "the wizard must come before the main window";
    EXPECT_FALSE(m_frame->GetDb().IsOpen());
    // Without an open notepad only these two menus are there.
    EXPECT_EQ(MenuTitles(), (std::vector<wxString>{"Notepad", "Help"}));
    Stop();
    // A configuration object made after Stop reads the stored mark, not a value held by the
    // program.
    EXPECT_FALSE(QuorvelConfig().GetBool(BOOL_FIRST_RUN));

    // The next start asks nothing (the safety net fails the test otherwise).
    Start();
    EXPECT_FALSE(m_frame->GetDb().IsOpen());
}

TEST_F(SyncFrameTest, FirstStartFinishedOfflineCreatesANotepadWithoutAccount)
{
    Seed([](QuorvelConfig& c) { c.SetBool(BOOL_FIRST_RUN, true); });
    WizardAnswer offline;
    offline.mode = 2;
    offline.path = wxString::FromUTF8(m_dir.File("first.dry"));
    wxTEST_DIALOG(Start(), AnswerWizard(offline));

    EXPECT_TRUE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet - " + offline.path);
    // The five are Notepad, Note, Text format, Account and Help.
    EXPECT_EQ(MenuTitles().size(), 5u);
    EXPECT_EQ(theConfig->GetString(STRING_RECENT_DB), offline.path);
    Stop();
    // Read after Stop, so this is what the finished program left in the file.
    const Stored stored = ReadNotepad(m_dir.File("first.dry"));
    EXPECT_TRUE(stored.opened);
    EXPECT_EQ(stored.login, "");
}

// --- New Notepad --------------------------------------------------------------------

TEST_F(SyncFrameTest, NewNotepadCreatesTheFileTablesAndAccount)
{
    // The mode is left at 0, so the wizard asks for a new account.
    Start();
    WizardAnswer account;
    account.login = "ala";
    account.password = "kot123";
    account.remember = true;
    account.path = wxString::FromUTF8(m_dir.File("new.dry"));
    // Nothing listens at the address: the account cannot be created yet.
    wxTEST_DIALOG(Command(wxID_NEW), AnswerWizard(account),
                  ExpectMessage("The server cannot be reached, so the account ala does not exist yet.\n"
                                "It is created by the first synchronization that reaches the server.",
                                "New Notepad"));

    EXPECT_TRUE(wxFileExists(account.path));
    EXPECT_TRUE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(m_frame->GetTitle(), "Brindlet - " + account.path);
    EXPECT_EQ(MenuTitles(),
              (std::vector<wxString>{"Notepad", "Note", "Text format", "Account: ala", "Help"}));
    EXPECT_EQ(theConfig->GetString(STRING_RECENT_DB), account.path);
    // The program is still running here. Automatic login is on as well, so the password would also
    // survive the exit.
    Stored stored = ReadNotepad(m_dir.File("new.dry"));
    EXPECT_EQ(stored.login, "ala");
    EXPECT_EQ(stored.password, "kot123");
    // The wizard's remember box arrives here as automatic login.
    EXPECT_TRUE(stored.autologin);
    // The tables exist: a note can be stored and read back.
    Entry note;
    note.id = "x";
    note.subject = "S";
    note.category = "0";
    EXPECT_TRUE(m_frame->GetDb().SetEntry(note)) << m_frame->GetDb().GetErrorMessage();
}

TEST_F(SyncFrameTest, NewNotepadOfflineStoresNoAccount)
{
    Start();
    WizardAnswer offline;
    offline.mode = 2;
    offline.path = wxString::FromUTF8(m_dir.File("offline.dry"));
    wxTEST_DIALOG(Command(wxID_NEW), AnswerWizard(offline));
    EXPECT_TRUE(m_frame->GetDb().IsOpen());
    // Entry 3 is the account menu; it has no login after its name when none is stored.
    EXPECT_EQ(MenuTitles()[3], "Account");
    EXPECT_EQ(m_frame->GetDb().GetLogin(), "");
    EXPECT_FALSE(m_frame->GetDb().HasPassword());
}

TEST_F(SyncFrameTest, CancelledNewNotepadChangesNothing)
{
    // A notepad is open beforehand, so the test can see that cancelling neither closes it nor
    // changes the title or the remembered path.
    const std::string path = MakeNotepad(m_dir.File("open.dry"), "", "", false);
    StartWith(path);
    const wxString title = m_frame->GetTitle();
    WizardAnswer cancel;
    cancel.cancel = true;
    wxTEST_DIALOG(Command(wxID_NEW), AnswerWizard(cancel));
    EXPECT_TRUE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(m_frame->GetTitle(), title);
    EXPECT_EQ(theConfig->GetString(STRING_RECENT_DB), wxString::FromUTF8(path));
}

TEST_F(SyncFrameTest, NewNotepadOverAnExistingFileKeepsItUnlessAskedToOpenIt)
{
    const std::string existing = MakeNotepad(m_dir.File("existing.dry"), "", "", false);
    Start();
    WizardAnswer answer;
    answer.mode = 2;
    // The same answer serves both attempts; only the reply to the question about the existing file
    // differs.
    answer.path = wxString::FromUTF8(existing);

    // No: nothing happens at all.
    wxTEST_DIALOG(Command(wxID_NEW), AnswerWizard(answer),
                  ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
                      EXPECT_NE(box->GetMessage().Find("already exists"), wxNOT_FOUND) << box->GetMessage();
                      return int(wxID_NO);
                  }));
    // Start opened no notepad, so after No there is still none, and no path is remembered.
    EXPECT_FALSE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(theConfig->GetString(STRING_RECENT_DB), "");
    EXPECT_EQ(ReadNotepad(existing).liveIds, (std::vector<std::string>{"keep"}));

    // Yes: the notepad opens as it is, with no "Notepad not created" box.
    wxTEST_DIALOG(Command(wxID_NEW), AnswerWizard(answer),
                  ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));
    EXPECT_TRUE(m_frame->GetDb().IsOpen());
    EXPECT_EQ(theConfig->GetString(STRING_RECENT_DB), answer.path);
    EXPECT_EQ(MenuTitles().size(), 5u);
    Stop();
    // The note made before the start is still the only one, so the file was opened and not created
    // anew.
    EXPECT_EQ(ReadNotepad(existing).liveIds, (std::vector<std::string>{"keep"}));
}

TEST_F(SyncFrameTest, NewNotepadWithAnExistingAccountFetchesItsNotes)
{
    LocalSyncServer::Options options;
    options.accounts = {{"ala", "kot123"}};
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    // Another machine put a note there before.
    ServiceClient other(server.BaseUrl());
    std::string extra;
    // The call returns 0 on success; otherwise the client's last error is printed.
    ASSERT_EQ(other.SetNote({"ala", "kot123", "remote-1", "0", "Z innego komputera", "treść", "0",
                             "2021-01-01 10:00:00", ""},
                            extra),
              0)
        << other.GetLastError();
    // Seeded after the server is up, because its address is known only then.
    Seed([&server](QuorvelConfig& c) { c.SetString(STRING_SERVICE_URL, server.BaseUrl()); });

    Start();
    WizardAnswer account;
    account.mode = 1;
    account.login = "ala";
    account.password = "kot123";
    account.path = wxString::FromUTF8(m_dir.File("second.dry"));
    wxTEST_DIALOG(Command(wxID_NEW), AnswerWizard(account));
    // No synchronise command was given, so the note can only have come with the creation of the
    // notepad.
    EXPECT_EQ(ReadNotepad(m_dir.File("second.dry")).liveIds, (std::vector<std::string>{"remote-1"}));
}

TEST_F(SyncFrameTest, StartWithAutomaticLoginSynchronizesAtOnce)
{
    LocalSyncServer::Options options;
    options.accounts = {{"ala", "kot123"}};
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    Seed([&server](QuorvelConfig& c) { c.SetString(STRING_SERVICE_URL, server.BaseUrl()); });
    // Automatic login is on, which is what makes the start synchronise.
    const std::string path = MakeNotepad(m_dir.File("auto.dry"), "ala", "kot123", true);
    StartWith(path);
    // The time of the last run is set, so a run had already finished when StartWith returned.
    EXPECT_FALSE(m_frame->GetDb().GetSynch().empty());

    ServiceClient view(server.BaseUrl());
    ListAnswer list;
    ASSERT_EQ(view.GetList("ala", "kot123", "", list), 0) << view.GetLastError();
    // Asked from the server through a separate client: the note arrived with the id and date
    // MakeNotepad gave it, so sending it did not change the date.
    EXPECT_EQ(list.result, "keep,2021-01-01 10:00:00,0");
}

// --- Synchronize ---------------------------------------------------------------------

TEST_F(SyncFrameTest, SynchronizeShowsTheRunTimeInTheStatusLine)
{
    LocalSyncServer::Options options;
    options.accounts = {{"ala", "kot123"}};
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    Seed([&server](QuorvelConfig& c) { c.SetString(STRING_SERVICE_URL, server.BaseUrl()); });
    // Automatic login is off, so the start runs nothing and the status field below is still empty.
    StartWith(MakeNotepad(m_dir.File("s.dry"), "ala", "kot123", false));
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(2), "");

    Command(wxID_SAVE);

    const std::string synch = m_frame->GetDb().GetSynch();
    EXPECT_FALSE(synch.empty());
    // The field shows the stored time as it is, with no other text around it.
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(2), wxString::FromUTF8(synch));
}

TEST_F(SyncFrameTest, SynchronizeWithAnUnreachableServerTriesAndSaysSoEveryTime)
{
    StartWith(MakeNotepad(m_dir.File("u.dry"), "ala", "kot123", false));
    // No service address is seeded, so the run uses the one the fixture leaves in place. The whole
    // text is compared, so a change in its wording has to be made here too.
    const wxString refused =
        "Cannot reach the server at http://127.0.0.1:9: the connection was refused.\n"
        "No synchronization service is running at that address, or the address or its port "
        "number is wrong. Check the web service address in Notepad > Preferences; if it is "
        "right, try again later or ask the server's administrator.";
    wxTEST_DIALOG(Command(wxID_SAVE), ExpectMessage(refused, "Synchronization"));
    // A person asking always gets a real attempt, however the last one went.
    wxTEST_DIALOG(Command(wxID_SAVE), ExpectMessage(refused, "Synchronization"));
    // The field for the last run stays empty, since neither attempt succeeded.
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(2), "");
}

TEST_F(SyncFrameTest, SynchronizeOfflineAsksFirst)
{
    Seed([](QuorvelConfig& c) { c.SetBool(BOOL_WORK_OFFLINE, true); });
    StartWith(MakeNotepad(m_dir.File("o.dry"), "ala", "kot123", false));
    wxTEST_DIALOG(Command(wxID_SAVE),
                  ExpectMessage("You are working in off-line mode.\nDo you want to turn to on-line mode?",
                                "Message", wxID_NO));
    // No leaves the off-line mode on, and the status line gives the reason instead of a second
    // box.
    EXPECT_TRUE(theConfig->GetBool(BOOL_WORK_OFFLINE));
    EXPECT_EQ(StatusText(0), "Not synchronized: you are working off-line.");
}

TEST_F(SyncFrameTest, SynchronizeWithoutLoginOrPasswordSaysWhy)
{
    // Two cases: no account at all, and a login whose password is empty. The login is part of the
    // file name, giving "n.dry" and "nala.dry", so each case has its own notepad.
    for (const auto& [login, password] : {std::pair<const char*, const char*>{"", ""}, {"ala", ""}})
    {
        SCOPED_TRACE(login);
        StartWith(MakeNotepad(m_dir.File(std::string("n") + login + ".dry"), login, password, false));
        Command(wxID_SAVE); // the safety net fails the test on any dialog
        EXPECT_EQ(StatusText(0),
                  "Not synchronized: the notepad has no login and password (Account, Settings).");
        // Stopped inside the loop, because the next round starts the program again.
        Stop();
    }
}

// --- Account settings ------------------------------------------------------------------

TEST_F(SyncFrameTest, AccountSettingsStoreTheValuesAndRetitleTheMenu)
{
    StartWith(MakeNotepad(m_dir.File("acc.dry"), "ala", "kot123", false));
    EXPECT_EQ(MenuTitles()[3], "Account: ala");

    wxTEST_DIALOG(Command(ID_ACCOUNT_SETTINGS), ExpectDialog<QuorvelAuthDialog>([](QuorvelAuthDialog* d) {
                      wxString login, password;
                      // Starts as the opposite of the stored value, so the check below fails if
                      // GetValues leaves it untouched.
                      bool remember = true;
                      d->GetPanel()->GetValues(login, password, remember);
                      EXPECT_EQ(login, "ala");
                      EXPECT_EQ(password, "kot123");
                      EXPECT_FALSE(remember);
                      d->GetPanel()->SetValues("ola", "pies", true);
                      return int(wxID_OK);
                  }));
    // Read from the open notepad: OK stores the values at once, without waiting for exit.
    EXPECT_EQ(m_frame->GetDb().GetLogin(), "ola");
    EXPECT_EQ(m_frame->GetDb().GetPassword(), "pies");
    EXPECT_TRUE(m_frame->GetDb().IsAutoLogin());
    EXPECT_EQ(MenuTitles()[3], "Account: ola");

    // Cancel stores nothing.
    wxTEST_DIALOG(Command(ID_ACCOUNT_SETTINGS), ExpectDialog<QuorvelAuthDialog>([](QuorvelAuthDialog* d) {
                      d->GetPanel()->SetValues("zzz", "zzz", false);
                      return int(wxID_CANCEL);
                  }));
    EXPECT_EQ(m_frame->GetDb().GetLogin(), "ola");

    // Empty values are stored as they are; the menu drops the login.
    wxTEST_DIALOG(Command(ID_ACCOUNT_SETTINGS), ExpectDialog<QuorvelAuthDialog>([](QuorvelAuthDialog* d) {
                      d->GetPanel()->SetValues("", "", false);
                      return int(wxID_OK);
                  }));
    // The login is now the empty string, which the menu treats like a notepad without an account.
    EXPECT_EQ(m_frame->GetDb().GetLogin(), "");
    EXPECT_EQ(MenuTitles()[3], "Account");
}

TEST_F(SyncFrameTest, AccountSettingsOfANotepadWithoutAccountStartEmpty)
{
    StartWith(MakeNotepad(m_dir.File("none.dry"), "", "", false));
    wxTEST_DIALOG(Command(ID_ACCOUNT_SETTINGS), ExpectDialog<QuorvelAuthDialog>([](QuorvelAuthDialog* d) {
                      // Filled with "x" first, so that empty results have to come from the panel.
                      wxString login = "x", password = "x";
                      bool remember = true;
                      d->GetPanel()->GetValues(login, password, remember);
                      EXPECT_EQ(login, "");
                      EXPECT_EQ(password, "");
                      EXPECT_FALSE(remember);
                      return int(wxID_CANCEL);
                  }));
}

// --- Preferences -------------------------------------------------------------------------

TEST_F(SyncFrameTest, PreferencesStoreEachClickEvenWhenCancelled)
{
    Start();
    // SetValue sends no event, so the click is sent by hand with the box as its source and its new
    // state as the value. The dialog is then cancelled, which shows that the setting was stored by
    // the click and not by OK.
    auto click = [](QuorvelPreferencesDialog* d) {
        wxCheckBox* box = d->GetPanel()->GetBox(BOOL_WORK_OFFLINE);
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(box->GetValue());
        box->GetEventHandler()->ProcessEvent(event);
        return int(wxID_CANCEL);
    };
    wxTEST_DIALOG(Command(ID_SETTINGS), ExpectDialog<QuorvelPreferencesDialog>(click));
    // A fresh configuration object reads what is stored, not what the dialog or the program holds
    // in memory.
    EXPECT_TRUE(QuorvelConfig().GetBool(BOOL_WORK_OFFLINE));

    // The next opening shows what the first one wrote.
    wxTEST_DIALOG(Command(ID_SETTINGS),
                  ExpectDialog<QuorvelPreferencesDialog>([](QuorvelPreferencesDialog* d) {
                      EXPECT_TRUE(d->GetPanel()->GetBox(BOOL_WORK_OFFLINE)->GetValue());
                      return int(wxID_OK);
                  }));
}

// --- Password at exit ----------------------------------------------------------------------

TEST_F(SyncFrameTest, PasswordIsWipedAtExitUnlessAutomaticLoginIsOn)
{
    // The same notepad is opened and closed with each setting. With automatic login off the
    // password is gone afterwards, with it on "kot123" stays; the login is kept either way.
    for (bool autologin : {false, true})
    {
        const std::string path =
            MakeNotepad(m_dir.File(autologin ? "on.dry" : "off.dry"), "ala", "kot123", autologin);
        StartWith(path);
        Stop();
        const Stored stored = ReadNotepad(path);
        EXPECT_EQ(stored.login, "ala");
        EXPECT_EQ(stored.password, autologin ? "kot123" : "") << "autologin " << autologin;
        EXPECT_EQ(stored.autologin, autologin);
    }
}

} // namespace

TEST_F(SyncFrameTest, NewNotepadLeavesNoNoteOfTheOldOneCurrent)
{
    const std::string path = MakeNotepad(m_dir.File("old.dry"), "", "", false);
    {
        // Opened in a block of its own, so this connection is closed before the program opens the
        // same file.
        NotepadDb db;
        ASSERT_TRUE(db.Open(path));
        Entry note;
        note.id = "OLDNOTE";
        note.subject = "Old";
        note.category = "1";
        note.text = "old text";
        ASSERT_TRUE(db.SetEntry(note));
    }
    StartWith(path);
    // Without a current note at this point, the check after the new notepad would prove nothing.
    ASSERT_FALSE(m_frame->GetCurrentEntry().id.empty());

    WizardAnswer offline;
    offline.mode = 2;
    offline.path = wxString::FromUTF8(m_dir.File("fresh.dry"));
    wxTEST_DIALOG(Command(wxID_NEW), AnswerWizard(offline));
    // The current note is emptied along with the switch; otherwise the next save would carry the
    // old note's id into the new file.
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "");

    // Leaving the program saves nothing of the old note into the new notepad
    // (and asks for no properties: the safety net fails on any dialog).
    Stop();
    // Opened only after Stop, so that anything saved on the way out would be in the file.
    NotepadDb fresh;
    ASSERT_TRUE(fresh.Open(offline.path.utf8_string()));
    std::vector<Entry> all;
    EXPECT_EQ(fresh.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, all, NotepadDb::NO_LIMIT), 0);
}
