// The interface language seen from outside: the real start-up and the
// "Language..." command, with the Polish catalog beside the test program and
// no Polish system locale on the machine.
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"

#include "app/QuorvelApp.h"
#include "dialogs/QuorvelAboutDialog.h"
#include "dialogs/QuorvelSearchDialog.h"
#include "tests/support/StoreTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TreeDriver.h"
#include "ui/CommandIds.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/fdrepdlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <cstdlib>

#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gtk/gtk.h>

namespace {
// The numbers serve two ways here: as the stored INT_LANGUAGE value and as the row of the chooser,
// where the tests expect "Polski" in row 0 and "English" in row 1. Reordering the rows without the
// stored values would break both uses.
const int kPolish = 0;
const int kEnglish = 1;
// Stored in place of a choice, this makes the next start show the chooser. It stays stored when
// the user cancels.
const int kAsk = -1;

wxString MenuTitle(QuorvelFrame* frame, size_t pos)
{
    return frame->GetMenuBar()->GetMenuLabelText(pos);
}

// GetItemLabel returns the raw label with the shortcut after its tab, so the callers can compare
// "\tCtrl-O" too. The "<missing>" text makes an absent item fail a comparison instead of crashing
// the test.
wxString ItemLabel(QuorvelFrame* frame, int id)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    return item ? item->GetItemLabel() : wxString("<missing>");
}

wxString ItemHelp(QuorvelFrame* frame, int id)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    return item ? item->GetHelp() : wxString("<missing>");
}

int StoredLanguage()
{
    QuorvelConfig stored; // a fresh read of the settings file
    return stored.GetInt(INT_LANGUAGE);
}

/// Sets the variables that name the system's language for one test.
class SystemLanguage
{
public:
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG when the message language is
    // looked up, so all four are cleared before LANG alone is set. Otherwise a value from the
    // machine running the tests could win.
    explicit SystemLanguage(const char* lang)
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        {
            const char* value = std::getenv(name);
            // An unset variable and an empty one are different states, so presence is kept beside
            // the value. The destructor needs it to choose between setenv and unsetenv.
            m_saved.emplace_back(name, value ? value : "", value != nullptr);
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    // Two objects may overlap in one scope. They are destroyed in reverse order, so the later one
    // first brings back the values of the earlier one, which then brings back those of the
    // machine.
    ~SystemLanguage()
    {
        for (const auto& [name, value, present] : m_saved)
        {
            if (present)
                setenv(name.c_str(), value.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::tuple<std::string, std::string, bool>> m_saved;
};

/// Sets one environment variable for a scope and puts the old value back.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_present = old != nullptr;
        // The old value must be copied before setenv, because the pointer from getenv may no
        // longer be valid once the variable changes.
        m_old = old ? old : "";
        setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (m_present)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_present = false;
};

/// Answers the language chooser with a row (or Cancel when row is -1).
ExpectDialog<wxSingleChoiceDialog> AnswerChooser(int row)
{
    // The row is captured by value since the lambda runs when the dialog opens, after this
    // function has returned.
    return ExpectDialog<wxSingleChoiceDialog>([row](wxSingleChoiceDialog* dialog) {
        if (row < 0)
            return static_cast<int>(wxID_CANCEL);
        dialog->SetSelection(row);
        return static_cast<int>(wxID_OK);
    });
}

void ExpectEnglishMenus(QuorvelFrame* frame)
{
    EXPECT_EQ(MenuTitle(frame, 0), "Notepad");
    EXPECT_EQ(ItemLabel(frame, ID_LANGUAGE), "Language...");
    EXPECT_EQ(ItemLabel(frame, wxID_OPEN), "Open Notepad\tCtrl-O");
    // The last menu is found by counting, because the bar has two menus when started without a
    // notepad and five after a language change.
    EXPECT_EQ(MenuTitle(frame, frame->GetMenuBar()->GetMenuCount() - 1), "Help");
}

void ExpectPolishMenus(QuorvelFrame* frame)
{
    EXPECT_EQ(MenuTitle(frame, 0), wxString::FromUTF8("Notatnik"));
    EXPECT_EQ(ItemLabel(frame, ID_LANGUAGE), wxString::FromUTF8("Język..."));
    EXPECT_EQ(ItemHelp(frame, ID_LANGUAGE), wxString::FromUTF8("Zmień język"));
    // The shortcut survives translation.
    EXPECT_EQ(ItemLabel(frame, wxID_OPEN), wxString::FromUTF8("Otwórz notatnik\tCtrl-O"));
    EXPECT_EQ(ItemLabel(frame, wxID_ABOUT), wxString::FromUTF8("O programie..."));
    EXPECT_EQ(MenuTitle(frame, frame->GetMenuBar()->GetMenuCount() - 1), wxString::FromUTF8("Pomoc"));
}

class LanguageTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Each start must choose its language itself, as a new process does.
        wxTranslations::Set(nullptr);
    }
    // Call this before the start, which is when the application reads the setting. The Language
    // command is the way to change it afterwards.
    void SeedLanguage(int value)
    {
        Seed([value](QuorvelConfig& config) { config.SetInt(INT_LANGUAGE, value); });
    }
    /// Starts in a language on a notepad holding notes with these titles.
    QuorvelFrame* StartOnNotepad(int language, const std::vector<const char*>& titles)
    {
        std::vector<TestNote> notes;
        // Ids come from the number of notes so far, so the first title gets "id0" and the second
        // "id1". A title "Lupa" gets the text "text of Lupa".
        for (const char* title : titles)
            notes.push_back(
                {"id" + std::to_string(notes.size()), title, "0", std::string("text of ") + title});
        const std::string path = WriteNotepad(NotepadBuilder().Notes(notes), m_dir.File("notes.dry"));
        SeedLanguage(language);
        return StartWith(path);
    }
    // Returns the labels in the order the tree shows them, which is what the sorting test
    // compares. UTF-8 strings let the expected titles be written as plain literals.
    std::vector<std::string> TreeTitles()
    {
        std::vector<std::string> titles;
        for (const wxString& label : TreeLabels(Tree()))
            titles.push_back(label.utf8_string());
        return titles;
    }
};

// The label GTK gives one of its stock buttons now.
std::string GtkStockLabel(const char* stockId)
{
    GtkStockItem item;
    // The lookup gives the label in the language GTK uses at the moment of the call, with "_"
    // before the access key, as in "_Yes".
    return gtk_stock_lookup(stockId, &item) ? std::string(item.label) : std::string("<none>");
}

wxString ButtonText(wxWindow* dialog, int id)
{
    auto* button = wxDynamicCast(dialog->FindWindow(id), wxButton);
    return button ? button->GetLabelText() : wxString("<missing>");
}

/// Every label of a window's children (buttons, static texts, check boxes).
std::vector<wxString> LabelsOf(wxWindow* window)
{
    std::vector<wxString> labels;
    for (wxWindow* child : window->GetChildren())
    {
        // The "&" access key marks are stripped, so callers search for the text as it is read on
        // screen.
        labels.push_back(wxStripMenuCodes(child->GetLabel()));
        // Controls can sit inside panels, so the search goes down through the children. The labels
        // found inside a child follow the label of the child itself.
        for (const wxString& inner : LabelsOf(child))
            labels.push_back(inner);
    }
    return labels;
}

bool HasLabel(wxWindow* window, const wxString& label)
{
    const std::vector<wxString> labels = LabelsOf(window);
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}
} // namespace

TEST_F(LanguageTest, PolishAtStartTranslatesMenusAndMessagesWithoutASystemLocale)
{
    // The C library looks for locales only in an empty folder: none is there,
    // whatever this machine has generated.
    TempDir noLocales;
    ScopedVariable locales("LOCPATH", noLocales.Path().c_str());
    // If the empty locale folder had no effect, the rest of the test could pass thanks to an
    // installed Polish locale and prove nothing, so the test stops here.
    ASSERT_FALSE(wxLocale::IsAvailable(wxLANGUAGE_POLISH)) << "LOCPATH was not honoured";
    SeedLanguage(kPolish);
    QuorvelFrame* frame = Start();
    ASSERT_NE(frame, nullptr);

    ExpectPolishMenus(frame);
    EXPECT_EQ(StoredLanguage(), kPolish);

    // A message box takes its title and text from the catalog when it is shown, so this checks a
    // path the menus do not cover.
    wxTEST_DIALOG(Command(ID_ALT_DOWN), ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetTitle(), "Komunikat");
                      EXPECT_EQ(MessageOf(box), wxString::FromUTF8("w dół"));
                      return static_cast<int>(wxID_OK);
                  }));

    wxTEST_DIALOG(Command(wxID_ABOUT), ExpectDialog<QuorvelAboutDialog>([](QuorvelAboutDialog* about) {
                      EXPECT_EQ(about->GetTitle(), "Brindlet - o programie");
                      auto* ok = wxDynamicCast(about->FindWindow(wxID_OK), wxButton);
                      EXPECT_TRUE(ok && ok->GetLabel() == "OK");
                      return static_cast<int>(wxID_OK);
                  }));
}

TEST_F(LanguageTest, AFirstStartSpeaksTheDesktopsLanguageAndKeepsIt)
{
    // Nothing seeded: no language was ever chosen.
    for (const char* lang : {"pl_PL.UTF-8", "de_DE.UTF-8"})
    {
        SystemLanguage desktop(lang);
        // rfind with position 0 tests only the beginning: "pl_PL.UTF-8" gives 0 and "de_DE.UTF-8"
        // gives npos.
        const bool polish = std::string(lang).rfind("pl", 0) == 0;
        QuorvelFrame* frame = Start();
        ASSERT_NE(frame, nullptr);
        if (polish)
            ExpectPolishMenus(frame);
        else
            ExpectEnglishMenus(frame);
        // The start itself must write the language it picked, as the second start below relies on
        // finding it.
        EXPECT_EQ(StoredLanguage(), polish ? kPolish : kEnglish) << lang;
        Stop();
        // From then on the stored choice decides, not the desktop.
        SystemLanguage other(polish ? "en_US.UTF-8" : "pl_PL.UTF-8");
        frame = Start();
        if (polish)
            ExpectPolishMenus(frame);
        else
            ExpectEnglishMenus(frame);
        Stop();
        // The entry is removed so that the next round again begins with no choice made. Writing a
        // number would not do: -1 asks, 0 and 1 choose, and the other values tried in these tests
        // end as English.
        Seed([](QuorvelConfig& config) { config.ChangeKeys([](wxConfigBase& file) { file.DeleteEntry("Language"); }); });
    }
}

TEST_F(LanguageTest, EnglishAtStartShowsTheTextsAsWritten)
{
    SeedLanguage(kEnglish);
    ExpectEnglishMenus(Start());
    EXPECT_EQ(StoredLanguage(), kEnglish);
}

// The same English text is looked up now and compared with the description kept in the
// configuration. Translating it at the moment of display would change the second result.
TEST_F(LanguageTest, SettingDescriptionsStayEnglishUnderPolish)
{
    SeedLanguage(kPolish);
    Start();
    // The catalog is active...
    EXPECT_EQ(wxGetTranslation("Work off-line."), wxString::FromUTF8("Pracuj bez połączenia z siecią."));
    // ...but the descriptions were made before it was loaded.
    EXPECT_EQ(theConfig->GetBoolDescription(BOOL_WORK_OFFLINE), "Work off-line.");
    EXPECT_EQ(theConfig->GetBoolDescription(BOOL_SPLASH), "Show splash-screen on start up.");
}

TEST_F(LanguageTest, LanguageCommandSwitchesToEnglishAndRebuildsMenusAtOnce)
{
    SeedLanguage(kPolish);
    QuorvelFrame* frame = Start();
    ASSERT_EQ(frame->GetMenuBar()->GetMenuCount(), 2u) << "no notepad: the two-menu bar";
    ExpectPolishMenus(frame);

    // The command runs on a live window, so the checks below also prove that the existing frame
    // got a new menu bar without a restart.
    wxTEST_DIALOG(Command(ID_LANGUAGE), AnswerChooser(kEnglish));

    ExpectEnglishMenus(frame);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 5u) << "a language change installs the five-menu bar";
    EXPECT_EQ(MenuTitle(frame, 3), "Account");
    EXPECT_EQ(StoredLanguage(), kEnglish);
}

TEST_F(LanguageTest, LanguageCommandSwitchesToPolish)
{
    SeedLanguage(kEnglish);
    QuorvelFrame* frame = Start();
    wxTEST_DIALOG(Command(ID_LANGUAGE), AnswerChooser(kPolish));
    ExpectPolishMenus(frame);
    // Position 2 does not exist in the two-menu bar shown at the start, so this title also proves
    // that the bar was replaced.
    EXPECT_EQ(MenuTitle(frame, 2), "Format tekstu");
    EXPECT_EQ(StoredLanguage(), kPolish);
}

// Cancelling is not "no change": the interface follows the system's language at that moment, while
// the stored choice stays as it was. Both directions are tried, with English stored throughout.
TEST_F(LanguageTest, CancelledCommandUsesTheSystemLanguageAndKeepsTheSetting)
{
    SeedLanguage(kEnglish);
    QuorvelFrame* frame = Start();
    {
        // The variables are changed only while the command runs. The menus are checked after they
        // are restored, so the language must have been applied inside the command.
        SystemLanguage polishSystem("pl_PL.UTF-8");
        wxTEST_DIALOG(Command(ID_LANGUAGE), AnswerChooser(-1));
    }
    ExpectPolishMenus(frame);
    EXPECT_EQ(StoredLanguage(), kEnglish);

    {
        // The "C" locale names no language, and the result is English.
        SystemLanguage englishSystem("C");
        wxTEST_DIALOG(Command(ID_LANGUAGE), AnswerChooser(-1));
    }
    ExpectEnglishMenus(frame);
    EXPECT_EQ(StoredLanguage(), kEnglish);
}

TEST_F(LanguageTest, AskAtStartShowsTheChooserBeforeTheMainWindow)
{
    SeedLanguage(kAsk);
    // The checks inside the lambda count only if it ran, so the flag is asserted after the start.
    bool asked = false;
    wxTEST_DIALOG(Start(), ExpectDialog<wxSingleChoiceDialog>([&asked](wxSingleChoiceDialog* dialog) {
                      asked = true;
                      // While the chooser is open, no top-level window may be the main frame. The
                      // chooser therefore has no parent either, as checked next.
                      for (wxWindow* window : wxTopLevelWindows)
                          EXPECT_EQ(dynamic_cast<QuorvelFrame*>(window), nullptr)
                              << "main window already exists";
                      EXPECT_EQ(dialog->GetParent(), nullptr);
                      EXPECT_EQ(dialog->GetTitle(), "Language");
                      bool message = false;
                      wxListBox* list = nullptr;
                      // The message and the list are recognised by their control types. Both
                      // results are judged after the loop, so the order of the children does not
                      // matter.
                      for (wxWindow* child : dialog->GetChildren())
                      {
                          if (auto* text = dynamic_cast<wxStaticText*>(child))
                              message = message || text->GetLabel() == "Choose language:";
                          if (auto* box = dynamic_cast<wxListBox*>(child))
                              list = box;
                      }
                      EXPECT_TRUE(message);
                      EXPECT_TRUE(list && list->GetCount() == 2 && list->GetString(0) == "Polski"
                                  && list->GetString(1) == "English");
                      dialog->SetSelection(kPolish);
                      return static_cast<int>(wxID_OK);
                  }));
    ASSERT_TRUE(asked);
    ExpectPolishMenus(m_frame);
    EXPECT_EQ(StoredLanguage(), kPolish);
}

// Two starts are needed: the first shows that cancelling leaves -1 stored, the second that this
// value brings the chooser back and that an answer then replaces it.
TEST_F(LanguageTest, AskAtStartCancelledKeepsAskingNextTime)
{
    SeedLanguage(kAsk);
    SystemLanguage englishSystem("C");
    wxTEST_DIALOG(Start(), AnswerChooser(-1));
    ExpectEnglishMenus(m_frame);
    EXPECT_EQ(StoredLanguage(), kAsk);
    Stop();

    wxTEST_DIALOG(Start(), AnswerChooser(kEnglish));
    EXPECT_EQ(StoredLanguage(), kEnglish);
}

TEST_F(LanguageTest, UnknownStoredValuesFallBackToEnglish)
{
    // The values 2 and -2 lie just outside the accepted range of -1 to 1, and 149 and 1000 lie far
    // above it.
    for (int value : {2, 149, -2, 1000})
    {
        // The trace adds the value to a failure message, as the checks themselves would not tell
        // which round failed.
        SCOPED_TRACE(value);
        SeedLanguage(value);
        ExpectEnglishMenus(Start());
        EXPECT_EQ(StoredLanguage(), kEnglish) << "the setting is mended";
        Stop();
    }
}

TEST_F(LanguageTest, PolishInterfaceTranslatesTheToolkitsOwnButtonsAndDialogs)
{
    StartOnNotepad(kPolish, {"Notatka"});
    wxTEST_DIALOG(Command(ID_SEARCH), ExpectDialog<QuorvelSearchDialog>([](QuorvelSearchDialog* dialog) {
                      // "OK" reads the same in both languages, so it is the Cancel button that
                      // proves the translation here.
                      EXPECT_EQ(ButtonText(dialog, wxID_OK), "OK");
                      EXPECT_EQ(ButtonText(dialog, wxID_CANCEL), "Anuluj");
                      return static_cast<int>(wxID_CANCEL);
                  }));
    wxTEST_DIALOG(Command(ID_DELETE_NOTE), ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
                      // wxGTK hands GTK its stock buttons, labelled by GTK.
                      EXPECT_EQ(box->GetYesLabel(), "gtk-yes");
                      EXPECT_EQ(GtkStockLabel("gtk-yes"), "_Tak");
                      EXPECT_EQ(GtkStockLabel("gtk-no"), "_Nie");
                      return static_cast<int>(wxID_NO);
                  }));

    // The modeless find and replace dialog of the editor.
    Command(ID_REPLACE);
    // This dialog does not block the way a modal one does, so it is fetched from the editor after
    // the command instead of being answered through wxTEST_DIALOG.
    wxFindReplaceDialog* find = Editor()->GetFindDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(HasLabel(find, wxString::FromUTF8("Zastąp przez:")));
    EXPECT_TRUE(HasLabel(find, wxString::FromUTF8("Zastąp wszystko")));
    EXPECT_TRUE(HasLabel(find, wxString::FromUTF8("Uwzględniaj wielkość liter")));
    EXPECT_TRUE(HasLabel(find, wxString::FromUTF8("Znajdź")));
    // No label narrower than its text.
    for (wxWindow* child : find->GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
        {
            // Translated texts can be longer than the English ones. A label that kept a size
            // measured for the English text would cut off its end.
            EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << label->GetLabel();
        }
    }
    Command(ID_REPLACE);

    // The wizard's buttons come from the same catalog.
    EXPECT_EQ(wxGetTranslation("&Next >"), "&Dalej >");
    EXPECT_EQ(wxGetTranslation("< &Back"), "< &Wstecz");
}

TEST_F(LanguageTest, EnglishInterfaceKeepsTheToolkitsEnglishTexts)
{
    StartOnNotepad(kEnglish, {"Note"});
    wxTEST_DIALOG(Command(ID_SEARCH), ExpectDialog<QuorvelSearchDialog>([](QuorvelSearchDialog* dialog) {
                      EXPECT_EQ(ButtonText(dialog, wxID_CANCEL), "Cancel");
                      return static_cast<int>(wxID_CANCEL);
                  }));
    // GTK keeps its own labels, so they are checked apart from the wxWidgets texts. This is the
    // counterpart of the "_Tak" check under Polish.
    EXPECT_EQ(GtkStockLabel("gtk-yes"), "_Yes");
    EXPECT_EQ(GtkStockLabel("gtk-cancel"), "_Cancel");
    Command(ID_REPLACE);
    ASSERT_NE(Editor()->GetFindDialog(), nullptr);
    EXPECT_TRUE(HasLabel(Editor()->GetFindDialog(), "Replace with:"));
    Command(ID_REPLACE);
}

TEST_F(LanguageTest, LanguageDialogPreselectsTheLanguageInUse)
{
    SeedLanguage(kEnglish);
    Start();
    // GetSelection gives a row or -1 for none, so -2 can only mean that the dialog was never
    // looked at.
    int preselected = -2;
    // Builds an answer that first notes the preselected row and then picks another. The note goes
    // through a reference, so "preselected" must outlive the dialog call, while the row is copied.
    auto answer = [&preselected](int row) {
        return ExpectDialog<wxSingleChoiceDialog>([&preselected, row](wxSingleChoiceDialog* dialog) {
            preselected = dialog->GetSelection();
            dialog->SetSelection(row);
            return static_cast<int>(wxID_OK);
        });
    };
    wxTEST_DIALOG(Command(ID_LANGUAGE), answer(kPolish));
    EXPECT_EQ(preselected, kEnglish);
    // The second dialog opens after the switch made by the first, so it must now preselect Polish.
    // Picking the same row again is a valid answer.
    wxTEST_DIALOG(Command(ID_LANGUAGE), answer(kPolish));
    EXPECT_EQ(preselected, kPolish);
}

TEST_F(LanguageTest, NotesAreListedInTheAlphabeticalOrderOfTheInterfaceLanguage)
{
    StartOnNotepad(kPolish, {"Zażółć", "Ćwiczenia", "Cyrk", "apple", "Łódź", "Lupa"});
    // In Polish, Ć is a letter of its own after C, and Ł one after L, so "Cyrk" precedes
    // "Ćwiczenia" and "Lupa" precedes "Łódź". The small "apple" comes first, which a plain byte
    // order would not give, as capitals have lower codes.
    EXPECT_EQ(TreeTitles(),
              (std::vector<std::string>{"apple", "Cyrk", "Ćwiczenia", "Lupa", "Łódź", "Zażółć"}));

    // Switching the language lists the notes again in the new order.
    wxTEST_DIALOG(Command(ID_LANGUAGE), AnswerChooser(kEnglish));
    // In English the marks do not make new letters. "Ćwiczenia" now precedes "Cyrk" because w
    // comes before y, and "Łódź" precedes "Lupa" because o comes before u.
    EXPECT_EQ(TreeTitles(),
              (std::vector<std::string>{"apple", "Ćwiczenia", "Cyrk", "Łódź", "Lupa", "Zażółć"}));
}

TEST_F(LanguageTest, TheNoticeAboveANoteOfForeignBytesSpeaksTheLanguageInUse)
{
    // 0x81 and 0x98 are neither UTF-8 nor Windows-1250.
    const std::string path =
        WriteNotepad(NotepadBuilder().Notes({{"id0", "Faktura", "0", "ab\x81\x98"}}), m_dir.File("notes.dry"));
    SeedLanguage(kPolish);
    StartWith(path);
    const ForeignBytesNotice* notice = Pane()->GetForeignBytesNotice();
    const auto message = [notice] {
        wxString text = notice->GetMessage()->GetLabel();
        // Line breaks in the label become spaces, so the comparison does not depend on where the
        // text is wrapped.
        text.Replace("\n", " ");
        return text.utf8_string();
    };
    ASSERT_TRUE(notice->IsShown());
    EXPECT_EQ(message(), "Ta notatka zawiera bajty, które nie są tekstem; jest pokazana tylko do odczytu, aby nic "
                         "z niej nie przepadło.");
    EXPECT_EQ(notice->GetButton()->GetLabelText(), "Edytuj jako tekst");

    wxTEST_DIALOG(Command(ID_LANGUAGE), AnswerChooser(kEnglish));
    // The pointer taken before the switch is used again, so the language change must give new
    // texts to the existing notice rather than replace it.
    ASSERT_TRUE(notice->IsShown());
    EXPECT_EQ(message(), "This note holds bytes that are not text; it is shown read-only so nothing of it is lost.");
    EXPECT_EQ(notice->GetButton()->GetLabelText(), "Edit as text");
}
