// Spell checking in the editor, in the interface language, and turned off;
// the editor's font from Preferences.
#include "dialogs/QuorvelPreferencesDialog.h"
#include "dialogs/QuorvelPreferencesPanel.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/UiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/TextViewPlatform.h"

#include <wx/fontpicker.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace {
// The fixture starts the real editor with a single note in a chosen interface language and reads
// the spelling marks from its native text view. StartIn writes the language to the configuration
// before the program starts, then opens the note. The tests next ask Marked about character
// positions in that text, and some call Stop and StartWith on the same file to see what a second
// run kept.
class SpellCheckTest : public AppTest
{
protected:
    void StartIn(int language, const std::string& text)
    {
        Seed([&](QuorvelConfig& config) { config.SetInt(INT_LANGUAGE, language); });
        StartWith({{"id-a", "Alpha", "1", text}}, "id-a");
    }

    /// Whether the word at pos is underlined once the checker has looked
    /// (the dictionary may still be loading after the window is shown).
    bool Marked(long pos, bool expected)
    {
        // Polls up to 500 times with a 10 ms pause, so a mark gets at least five seconds to appear
        // or go. An expected true waits for the dictionary; an expected false is met by the first
        // look that finds no mark. That is why the tests ask for the misspelt word first and the
        // correct word after it.
        for (int i = 0; i < 500; ++i)
        {
            if (TextViewPlatform::IsMarkedMisspelt(Editor(), pos) == expected)
                return expected;
            wxMilliSleep(10);
            YieldForEvents(1);
        }
        return !expected;
    }
};
} // namespace

TEST_F(SpellCheckTest, MisspeltPolishWordsAreUnderlinedInPolish)
{
    StartIn(0, "Zażółć gęślą jaźń xqzwvy");
    EXPECT_EQ(QuorvelTextCtrl::SpellingLanguage(), "pl_PL");
    // Positions count characters, not bytes: the nonsense word covers 18 to 23, so 19 lies inside
    // it.
    EXPECT_TRUE(Marked(19, true)) << "the nonsense word is not underlined";
    EXPECT_FALSE(Marked(0, false)) << "a correct Polish word is underlined";
}

TEST_F(SpellCheckTest, AWindowClosedWhileItsDictionaryLoadsLeavesTheNextOneChecked)
{
    // Closed at once: the Polish dictionary is most likely still loading,
    // and is then handed to no window.
    StartIn(0, "Zażółć xqzwvy");
    Stop();
    // At least a second of event handling with no window open, so that a late dictionary can
    // arrive now.
    for (int i = 0; i < 100; ++i)
    {
        wxMilliSleep(10);
        YieldForEvents(1);
    }
    StartWith(m_path, "id-a");
    EXPECT_TRUE(Marked(7, true)) << "the nonsense word is not underlined";
    EXPECT_FALSE(Marked(0, false));
}

TEST_F(SpellCheckTest, MisspeltEnglishWordsAreUnderlinedInEnglishAndNothingWhenTurnedOff)
{
    StartIn(1, "hello wrold");
    EXPECT_EQ(QuorvelTextCtrl::SpellingLanguage(), "en_US");
    EXPECT_TRUE(Marked(6, true));
    EXPECT_FALSE(Marked(0, false));
    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(ID_SPELL_CHECK);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsChecked());

    // The menu's check item, as clicked: off, remembered.
    item->Check(false);
    // Check() only moves the tick and sends no command, so the event a click would send is built
    // here, with 0 for unticked.
    wxCommandEvent off(wxEVT_MENU, ID_SPELL_CHECK);
    off.SetInt(0);
    m_frame->ProcessWindowEvent(off);
    EXPECT_FALSE(Marked(6, false));
    EXPECT_FALSE(theConfig->GetBool(BOOL_SPELL_CHECK));

    Stop();
    StartWith(m_path, "id-a");
    EXPECT_FALSE(m_frame->GetMenuBar()->FindItem(ID_SPELL_CHECK)->IsChecked());
    EXPECT_FALSE(Marked(6, false));
}

TEST_F(SpellCheckTest, TheEditorFontChosenInPreferencesIsAppliedAndKept)
{
    StartIn(1, "text");
    EXPECT_EQ(Editor()->GetFont().GetPointSize(), 8);
    EXPECT_EQ(Editor()->GetFont().GetFaceName(), "Verdana");

    wxTEST_DIALOG(Command(ID_SETTINGS),
                  ExpectDialog<QuorvelPreferencesDialog>([](QuorvelPreferencesDialog* dialog) {
                      wxFontPickerCtrl* picker = dialog->GetPanel()->GetFontPicker();
                      const wxFont chosen(13, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                          false, "DejaVu Sans");
                      picker->SetSelectedFont(chosen);
                      // SetSelectedFont sends no event either, so the change is announced by hand.
                      wxFontPickerEvent changed(picker, picker->GetId(), chosen);
                      picker->GetEventHandler()->ProcessEvent(changed);
                      return int(wxID_OK);
                  }));
    EXPECT_EQ(Editor()->GetFont().GetPointSize(), 13);
    EXPECT_EQ(Editor()->GetFont().GetFaceName(), "DejaVu Sans");

    Stop();
    // Nothing is seeded again, so size 13 has to come from what the first run stored.
    StartWith(m_path, "id-a");
    EXPECT_EQ(Editor()->GetFont().GetPointSize(), 13);
}
