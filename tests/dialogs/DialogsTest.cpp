// The login panel and dialog, the first-run wizard and the preferences
// dialog on their own, driven as a user would.
#include "app/QuorvelConfig.h"
#include "dialogs/QuorvelAuthDialog.h"
#include "dialogs/QuorvelAuthPanel.h"
#include "dialogs/QuorvelAuthWizard.h"
#include "dialogs/QuorvelHTMLWindow.h"
#include "dialogs/QuorvelPreferencesDialog.h"
#include "dialogs/QuorvelPreferencesPanel.h"
#include "dialogs/wxChoosePage.h"
#include "dialogs/wxInfoPage.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScopedConfig.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace {

// Drives the login panel, the login dialog, the first-run wizard and the preferences dialog
// through their real controls and compares what they hand back or store. Wizard tests go through
// RunWizard(), whose callback turns pages and fills fields, and the outcome comes back as a
// WizardResult. Preferences tests work on a configuration in a temporary folder, installed for the
// length of the test, and read the file again to see what was saved. Tests that type need a shown
// window with the focus and have to let events run before they look at the result.
struct WizardResult
{
    bool finished = false;
    wxString login;
    wxString password;
    bool remember = false;
    wxString path;
};

/// Runs a fresh wizard, lets drive() act on it while it is "modal", and
/// returns what the wizard hands back.
WizardResult RunWizard(const std::function<void(QuorvelAuthWizard*)>& drive)
{
    QuorvelAuthWizard wizard(nullptr);
    WizardResult result;
    wxTEST_DIALOG(result.finished = wizard.RunWizard(wizard.GetFirstPage()),
                  ExpectDialog<QuorvelAuthWizard>([&drive](QuorvelAuthWizard* w) {
                      drive(w);
                      // Finish leaves the OK code behind; anything else is a cancel.
                      return w->GetReturnCode() == wxID_OK ? wxID_OK : wxID_CANCEL;
                  }));
    // The values are fetched from a finished wizard alone. After a cancel the result keeps its
    // defaults: empty strings and remember false.
    if (result.finished)
        wizard.GetValues(result.login, result.password, result.remember, result.path);
    return result;
}

// ChangeValue() sends no text event, so the fields are filled without any handler for typing being
// run.
void FillLogin(QuorvelAuthWizard* w, const wxString& login, const wxString& password)
{
    w->GetChoosePage()->GetAuthPanel()->GetLoginField()->ChangeValue(login);
    w->GetChoosePage()->GetAuthPanel()->GetPasswordField()->ChangeValue(password);
}

// The file the wizard offers when the user picks none: "notes.dry" in the documents folder of
// whoever runs the test.
wxString ExpectedDefaultPath()
{
    return wxStandardPaths::Get().GetDocumentsDir() + wxFileName::GetPathSeparator() + "notes.dry";
}

// --- Login panel and dialog ----------------------------------------------------

TEST(AuthPanel, NewPanelHasEmptyFieldsAndTheBoxTicked)
{
    wxFrame frame(nullptr, wxID_ANY, "host");
    // The frame owns the panel and deletes it, so there is no delete here.
    auto* panel = new QuorvelAuthPanel(&frame);
    // Each variable starts with the opposite of what is expected, so a GetValues() that left one
    // alone would be noticed.
    wxString login = "x", password = "y";
    bool remember = false;
    ASSERT_TRUE(panel->GetValues(login, password, remember));
    EXPECT_EQ(login, "");
    EXPECT_EQ(password, "");
    EXPECT_TRUE(remember);
    EXPECT_EQ(panel->GetRememberBox()->GetLabel(), "Remember password.");
    EXPECT_EQ(panel->GetRememberBox()->GetToolTipText(), "Autologin.");
    EXPECT_TRUE(panel->GetPasswordField()->HasFlag(wxTE_PASSWORD));
}

TEST(AuthPanel, TypingKeepsLettersAndDigitsUpToFortyThreeCharacters)
{
    wxFrame frame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(400, 200));
    auto* panel = new QuorvelAuthPanel(&frame);
    // The simulator sends key events to whatever window has the focus, so the frame must be on
    // screen and the field focused before any typing.
    frame.Show();
    YieldForEvents();

    // The login takes letters and digits only; the password takes anything.
    for (wxTextCtrl* field : {panel->GetLoginField(), panel->GetPasswordField()})
    {
        field->SetFocus();
        YieldForEvents();
        wxUIActionSimulator typist;
        typist.Text("ab-c d!e.f_1");
        YieldForEvents();
        // For the login the hyphen, blank, exclamation mark, dot and underscore are dropped and
        // the rest closes up: "ab-c d!e.f_1" becomes "abcdef1".
        EXPECT_EQ(field->GetValue(), field == panel->GetLoginField() ? "abcdef1" : "ab-c d!e.f_1");

        // A login is at most 43 characters; a password as long as it is.
        field->ChangeValue("");
        // Sixty letters go to both fields. The login stops at 43 and drops the other 17, while the
        // password keeps all 60.
        typist.Text(std::string(60, 'q').c_str());
        YieldForEvents();
        EXPECT_EQ(field->GetValue(), wxString(field == panel->GetLoginField() ? 43 : 60, 'q'));
    }
}

TEST(AuthPanel, APastedPasswordIsTakenWhateverItHolds)
{
    wxFrame frame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(400, 200));
    auto* panel = new QuorvelAuthPanel(&frame);
    frame.Show();
    YieldForEvents();
    wxTextCtrl* field = panel->GetPasswordField();
    field->SetFocus();
    YieldForEvents();

    // The blank, the exclamation mark and the non-ASCII letter are all characters that the login
    // field would not be asked to take.
    const wxString secret = wxString::FromUTF8("tajne hasło!");
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(secret));
    wxTheClipboard->Close();
    wxUIActionSimulator keys;
    keys.Char('v', wxMOD_CONTROL);
    YieldForEvents();
    EXPECT_EQ(field->GetValue(), secret);
    // Checking the panel asks nothing of it either.
    EXPECT_TRUE(panel->Validate());
}

TEST(AuthDialog, StartsWithTheGivenValuesAndHandsBackEdits)
{
    QuorvelAuthDialog dialog(nullptr, "ala", "kot", false);
    EXPECT_EQ(dialog.GetTitle(), "Login");
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
    wxString login, password;
    // Starts as true so that the false expected below has to come from the dialog.
    bool remember = true;
    dialog.GetPanel()->GetValues(login, password, remember);
    EXPECT_EQ(login, "ala");
    EXPECT_EQ(password, "kot");
    EXPECT_FALSE(remember);

    dialog.GetPanel()->SetValues("ola", "pies", true);
    dialog.GetPanel()->GetValues(login, password, remember);
    EXPECT_EQ(login, "ola");
    EXPECT_EQ(password, "pies");
    EXPECT_TRUE(remember);
}

// --- First-run wizard ------------------------------------------------------------

TEST(AuthWizard, InfoPageShowsTheHelpPageAndThreeModes)
{
    const wxString before = wxGetCwd();
    // The help page is looked for from the current folder, so the wizard is built while that is
    // the program's own folder. The old folder is put back at once, because the setting belongs to
    // the whole process and would reach the other tests.
    wxSetWorkingDirectory(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    QuorvelAuthWizard wizard(nullptr);
    wxSetWorkingDirectory(before);

    EXPECT_EQ(wizard.GetTitle(), "Wizard");
    EXPECT_EQ(wizard.GetFirstPage(), wizard.GetInfoPage());
    EXPECT_EQ(wizard.GetInfoPage()->GetNext(), wizard.GetChoosePage());
    EXPECT_EQ(wizard.GetChoosePage()->GetPrev(), wizard.GetInfoPage());
    EXPECT_FALSE(wizard.GetInfoPage()->GetHtmlWindow()->GetOpenedPage().empty());

    wxRadioBox* modes = wizard.GetInfoPage()->GetModeBox();
    ASSERT_EQ(modes->GetCount(), 3u);
    EXPECT_EQ(modes->GetString(0), "Create account");
    // The blank at the end is part of the label and is compared too.
    EXPECT_EQ(modes->GetString(1), "I already have the Brindlet account ");
    EXPECT_EQ(modes->GetString(2), "Work off-line (no account)");
    EXPECT_EQ(modes->GetSelection(), 0);
    EXPECT_EQ(wizard.GetChoosePage()->GetFilePicker()->GetPath(), ExpectedDefaultPath());
}

TEST(AuthWizard, MissingHelpPageLeavesTheViewEmpty)
{
    TempDir empty;
    const wxString before = wxGetCwd();
    // With an empty folder as the current one there is no help page to find. The wizard must still
    // be built, with nothing opened in its view.
    wxSetWorkingDirectory(empty.Path());
    QuorvelAuthWizard wizard(nullptr);
    wxSetWorkingDirectory(before);
    EXPECT_TRUE(wizard.GetInfoPage()->GetHtmlWindow()->GetOpenedPage().empty());
}

TEST(AuthWizard, AccountModesNeedLoginAndPasswordBeforeTheFile)
{
    // Modes 0 and 1 are the two that use an account. They are expected to behave alike, so one
    // script runs for both.
    for (int mode : {0, 1})
    {
        const WizardResult result = RunWizard([mode](QuorvelAuthWizard* w) {
            w->GetInfoPage()->GetModeBox()->SetSelection(mode);
            ClickWizardButton(w, wxID_FORWARD);
            // A failed ASSERT leaves just this callback. The wizard then counts as cancelled, and
            // the check of result.finished after the run stops the test.
            ASSERT_EQ(w->GetCurrentPage(), w->GetChoosePage());
            EXPECT_TRUE(w->GetChoosePage()->GetAuthPanel()->IsEnabled());

            // Nothing filled: only the login message, the file is not looked at yet.
            w->GetChoosePage()->GetFilePicker()->SetPath("");
            wxTEST_DIALOG(ClickWizardButton(w, wxID_FORWARD),
                          ExpectMessage("Please, fill login and password.", "Error"));
            EXPECT_EQ(w->GetCurrentPage(), w->GetChoosePage());

            // A login without a password is refused with the same message as two empty fields.
            FillLogin(w, "ala", "");
            wxTEST_DIALOG(ClickWizardButton(w, wxID_FORWARD),
                          ExpectMessage("Please, fill login and password.", "Error"));

            // With both fields filled the check gets as far as the path, which was emptied above,
            // so the message is now about the file.
            FillLogin(w, "ala", "kot123");
            wxTEST_DIALOG(ClickWizardButton(w, wxID_FORWARD),
                          ExpectMessage("Please choose a file.", "Error"));
            EXPECT_EQ(w->GetCurrentPage(), w->GetChoosePage());

            // A path typed by hand is taken as it is, extension or not.
            w->GetChoosePage()->GetFilePicker()->SetPath("/tmp/somewhere/notatki");
            ClickWizardButton(w, wxID_FORWARD);
        });
        ASSERT_TRUE(result.finished) << "mode " << mode;
        EXPECT_EQ(result.login, "ala");
        EXPECT_EQ(result.password, "kot123");
        // The box was not touched on the way, so this is its ticked starting state handed through.
        EXPECT_TRUE(result.remember);
        EXPECT_EQ(result.path, "/tmp/somewhere/notatki");
    }
}

TEST(AuthWizard, DefaultsGiveTheDocumentsFolderFile)
{
    const WizardResult result = RunWizard([](QuorvelAuthWizard* w) {
        ClickWizardButton(w, wxID_FORWARD);
        FillLogin(w, "ala", "kot123");
        // The offered path is left as it was, so the second Forward finds login, password and file
        // in place and finishes the wizard.
        ClickWizardButton(w, wxID_FORWARD);
    });
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.path, ExpectedDefaultPath());
    EXPECT_TRUE(result.remember);
}

TEST(AuthWizard, OfflineModeClearsTheFieldsAndNeedsOnlyAFile)
{
    const WizardResult result = RunWizard([](QuorvelAuthWizard* w) {
        ClickWizardButton(w, wxID_FORWARD);
        // The fields are filled in an account mode first, so that there is something for the
        // off-line mode to clear.
        FillLogin(w, "ala", "kot123");
        ClickWizardButton(w, wxID_BACKWARD);
        ASSERT_EQ(w->GetCurrentPage(), w->GetInfoPage());

        w->GetInfoPage()->GetModeBox()->SetSelection(2);
        ClickWizardButton(w, wxID_FORWARD);
        QuorvelAuthPanel* panel = w->GetChoosePage()->GetAuthPanel();
        // Entering the page with mode 2 disables the panel, empties both fields and unticks the
        // box. Left-over values would otherwise be handed back with the result.
        EXPECT_FALSE(panel->IsEnabled());
        EXPECT_EQ(panel->GetLoginField()->GetValue(), "");
        EXPECT_EQ(panel->GetPasswordField()->GetValue(), "");
        EXPECT_FALSE(panel->GetRememberBox()->GetValue());

        w->GetChoosePage()->GetFilePicker()->SetPath("");
        // The login check is skipped off-line, but the file is still required.
        wxTEST_DIALOG(ClickWizardButton(w, wxID_FORWARD), ExpectMessage("Please choose a file.", "Error"));
        w->GetChoosePage()->GetFilePicker()->SetPath("/tmp/offline.dry");
        ClickWizardButton(w, wxID_FORWARD);
    });
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.login, "");
    EXPECT_EQ(result.password, "");
    EXPECT_FALSE(result.remember);
    EXPECT_EQ(result.path, "/tmp/offline.dry");
}

TEST(AuthWizard, BackFromOfflineToAnAccountModeEnablesEmptyFields)
{
    const WizardResult result = RunWizard([](QuorvelAuthWizard* w) {
        w->GetInfoPage()->GetModeBox()->SetSelection(2);
        ClickWizardButton(w, wxID_FORWARD);
        ClickWizardButton(w, wxID_BACKWARD);
        w->GetInfoPage()->GetModeBox()->SetSelection(0);
        ClickWizardButton(w, wxID_FORWARD);
        QuorvelAuthPanel* panel = w->GetChoosePage()->GetAuthPanel();
        EXPECT_TRUE(panel->IsEnabled());
        EXPECT_EQ(panel->GetLoginField()->GetValue(), "");
        // Going back to an account mode enables the panel but restores nothing: the login typed or
        // the tick held before the off-line visit is not brought back.
        EXPECT_FALSE(panel->GetRememberBox()->GetValue());
        wxTEST_DIALOG(ClickWizardButton(w, wxID_FORWARD),
                      ExpectMessage("Please, fill login and password.", "Error"));
    });
    // The last Forward was refused, so the callback ends without the OK code and the run counts as
    // a cancel.
    EXPECT_FALSE(result.finished);
}

TEST(AuthWizard, BackWithAnEmptyLoginGoesBackWithoutAMessage)
{
    // An empty login must not trap the user: Back is how the mode is changed.
    // The safety net fails the test if any message box comes.
    const WizardResult result = RunWizard([](QuorvelAuthWizard* w) {
        ClickWizardButton(w, wxID_FORWARD);
        ClickWizardButton(w, wxID_BACKWARD);
        EXPECT_EQ(w->GetCurrentPage(), w->GetInfoPage());
        // After the silent step back the mode can really be changed: off-line, the empty login
        // passes and the offered file is enough to finish.
        w->GetInfoPage()->GetModeBox()->SetSelection(2);
        ClickWizardButton(w, wxID_FORWARD);
        ClickWizardButton(w, wxID_FORWARD);
    });
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.login, "");
}

// --- Preferences -------------------------------------------------------------------

class PreferencesTest : public testing::Test
{
protected:
    /// The setting as a fresh reader of the same file sees it.
    bool Stored(BoolSetting index)
    {
        QuorvelConfig reader(m_dir.File("user.conf"), m_dir.File("global.conf"));
        return reader.GetBool(index);
    }

    // SetValue() changes the box without sending an event, so the click is built by hand. The new
    // state goes into the event too, since a handler may read it from there and not from the box.
    static void Click(wxCheckBox* box)
    {
        box->SetValue(!box->GetValue());
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        click.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
    }

    // The order of these three members matters. The folder must exist before the configuration
    // opens files in it, and the configuration before its pointer is installed. They are destroyed
    // in reverse, so nothing outlives what it uses.
    TempDir m_dir;
    std::unique_ptr<QuorvelConfig> m_config =
        std::make_unique<QuorvelConfig>(m_dir.File("user.conf"), m_dir.File("global.conf"));
    ScopedConfig m_installed{m_config.get()};
};

TEST_F(PreferencesTest, ShowsThreeSettingsWithTheirIdsAndValues)
{
    // Set before the dialog is built, which reads the values for its boxes. BOOL_LOAD_RECENT_DB is
    // left alone, so the true expected for it is the default.
    m_config->SetBool(BOOL_SPLASH, false);
    m_config->SetBool(BOOL_WORK_OFFLINE, true);
    QuorvelPreferencesDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Preferences");
    QuorvelPreferencesPanel* panel = dialog.GetPanel();
    const struct
    {
        BoolSetting index;
        const char* label;
        bool value;
    } rows[] = {
        {BOOL_SPLASH, "Show splash-screen on start up.", false},
        {BOOL_LOAD_RECENT_DB, "Load last opened notebook on start up.", true},
        {BOOL_WORK_OFFLINE, "Work off-line.", true},
    };
    for (const auto& row : rows)
    {
        wxCheckBox* box = panel->GetBox(row.index);
        ASSERT_NE(box, nullptr) << row.label;
        // The box uses the setting's own number as its window id, so renumbering the settings
        // changes the ids too.
        EXPECT_EQ(box->GetId(), row.index);
        EXPECT_EQ(box->GetLabel(), row.label);
        EXPECT_EQ(box->GetValue(), row.value) << row.label;
    }
    // GetBox() gives null for a setting that has no box in the panel.
    EXPECT_EQ(panel->GetBox(BOOL_SAVE_ON_CLOSE), nullptr);
    EXPECT_EQ(panel->GetBox(BOOL_FIRST_RUN), nullptr);
    EXPECT_EQ(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK))->GetLabel(), "Ok");
    EXPECT_EQ(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL))->GetLabel(), "Cancel");
}

TEST_F(PreferencesTest, EveryClickIsStoredAtOnce)
{
    for (BoolSetting index : {BOOL_SPLASH, BOOL_LOAD_RECENT_DB, BOOL_WORK_OFFLINE})
    {
        // Three clicks from a starting value of true must store false, true, false. Comparing with
        // the first value keeps the loop independent of each setting's default.
        const bool first = m_config->GetBool(index);
        QuorvelPreferencesDialog dialog(nullptr);
        wxCheckBox* box = dialog.GetPanel()->GetBox(index);
        Click(box);
        // Nothing confirms the dialog in this test, so the value can only have been saved by the
        // click itself.
        EXPECT_EQ(Stored(index), !first);
        Click(box);
        EXPECT_EQ(Stored(index), first);
        Click(box);
        EXPECT_EQ(Stored(index), !first);
    }
    // The settings not shown are never touched.
    EXPECT_TRUE(Stored(BOOL_SAVE_ON_CLOSE));
    EXPECT_TRUE(Stored(BOOL_FIRST_RUN));
}

TEST_F(PreferencesTest, TheServiceAddressIsShownWarnedAboutAndStoredOnlyWhenValid)
{
    m_config->SetString(STRING_SERVICE_URL, "https://sync.brindlet.example");
    QuorvelPreferencesDialog dialog(nullptr);
    QuorvelPreferencesPanel* panel = dialog.GetPanel();
    wxTextCtrl* field = panel->GetAddressField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValue(), "https://sync.brindlet.example");
    EXPECT_FALSE(panel->GetAddressWarning()->IsShown());
    // The dialog is not shown, so the button event is made by hand. It starts at the button and
    // travels up to the dialog, as a command event does.
    auto pressOk = [&dialog] {
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
    };

    // A plain address to another machine is warned about.
    field->SetValue("http://notes.example.org/");
    // SetValue() sends a text event, unlike ChangeValue(), and so the warning follows without any
    // key being pressed.
    EXPECT_TRUE(panel->GetAddressWarning()->IsShown());
    // The same plain scheme draws no warning for this machine's own address, where the text does
    // not cross a network.
    field->SetValue("http://127.0.0.1:8080");
    EXPECT_FALSE(panel->GetAddressWarning()->IsShown());

    // Not an address: said so, nothing stored.
    field->SetValue("sync.brindlet.example");
    wxTEST_DIALOG(pressOk(), wxExpectModal<wxMessageDialog>(wxOK));
    QuorvelConfig reader(m_dir.File("user.conf"), m_dir.File("global.conf"));
    // The address saved at the start is still there, so a refused value does not replace or clear
    // it.
    EXPECT_EQ(reader.GetString(STRING_SERVICE_URL), "https://sync.brindlet.example");

    // The blanks around the address and the slash at its end are taken off before it is stored.
    // The plain address is accepted here: the warning informs but does not block.
    field->SetValue(" http://notes.example.org/ ");
    pressOk();
    // A new reader is opened, because the one above was built before this save.
    QuorvelConfig after(m_dir.File("user.conf"), m_dir.File("global.conf"));
    EXPECT_EQ(after.GetString(STRING_SERVICE_URL), "http://notes.example.org");
}

TEST_F(PreferencesTest, TheClearTextWarningComesIntoViewWhileTheAddressIsTyped)
{
    m_config->SetString(STRING_SERVICE_URL, "https://sync.brindlet.example");
    QuorvelPreferencesDialog dialog(nullptr);
    wxStaticText* warning = dialog.GetPanel()->GetAddressWarning();
    ASSERT_FALSE(warning->IsShown());
    // Where the line lies inside the dialog's client area.
    const auto placed = [&dialog](wxWindow* control) {
        wxRect rect(control->GetPosition(), control->GetSize());
        for (wxWindow* parent = control->GetParent(); parent && parent != &dialog;
             parent = parent->GetParent())
            rect.Offset(parent->GetPosition() + parent->GetClientAreaOrigin());
        return rect;
    };
    DriveDialogs person;
    person.On<QuorvelPreferencesDialog>([&](QuorvelPreferencesDialog* shown) {
        wxTextCtrl* field = shown->GetPanel()->GetAddressField();
        PressKeysIn(shown, {});
        field->SetFocus();
        // The simulator cannot type ":" here; the server's name is typed.
        field->SetValue("http://");
        field->SetInsertionPointEnd();
        YieldForEvents();
        // A scheme with no server name yet is not warned about. The warning has to appear during
        // the typing that follows.
        EXPECT_FALSE(warning->IsShown());
        TypeText("notes.example.org");
        YieldForEvents(5);
        EXPECT_EQ(field->GetValue(), "http://notes.example.org");
        EXPECT_TRUE(warning->IsShown());
        const wxRect rect = placed(warning);
        // The rectangle must lie wholly inside the client area. A warning that is shown but pushed
        // past the dialog's edge would pass IsShown() and fail here.
        EXPECT_TRUE(wxRect(wxPoint(0, 0), shown->GetClientSize()).Contains(rect))
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << " in "
            << shown->GetClientSize().x << "x" << shown->GetClientSize().y;
        // At least the best size in both directions means that the text of the warning is not cut
        // off.
        EXPECT_GE(warning->GetSize().x, warning->GetBestSize().x);
        EXPECT_GE(warning->GetSize().y, warning->GetBestSize().y);
        // Escape ends the modal loop, which is where the wxID_CANCEL expected from ShowModal()
        // comes from. Without it the call would wait on.
        PressKeysIn(shown, {{WXK_ESCAPE, wxMOD_NONE}});
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
}

TEST_F(PreferencesTest, WithoutSettingsThePanelIsEmpty)
{
    // Installs a null configuration over the one from the fixture before the dialog is built.
    ScopedConfig none(nullptr);
    QuorvelPreferencesDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetPanel()->GetBox(BOOL_SPLASH), nullptr);
    // Not just the boxes are left out: the panel has no child windows at all, yet the dialog can
    // still be built.
    EXPECT_TRUE(dialog.GetPanel()->GetChildren().empty());
}

} // namespace
