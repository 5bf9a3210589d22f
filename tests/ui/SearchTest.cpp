/*
 * Drives the notepad's search command from the query to the selected match, through the dialogs a
 * person would see. One hit opens its note directly, several bring up a chooser, and none leaves a
 * line in the status bar. SearchFor answers the search dialog alone and suits searches that need
 * no choice, while SearchAndChoose also works the chooser with keys and mouse and records what was
 * offered in Offered. The tests then compare the current note, the editor's selection and the
 * stored text with the notes they started from.
 */
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"

#include "dialogs/QuorvelSearchDialog.h"
#include "store/NotepadDb.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <functional>
#include <set>

namespace {
// The suite keeps its name; its fixture is the shared one.
using NoteCommandsTest = AppTest;

// The texts are chosen for their number of hits: "cherry" is in one note, "apple" in two, "kiwi"
// in the two that share a title, and "durian" in none. Changing a word here can turn a direct hit
// into a chooser, or the other way round.
const std::vector<TestNote> kNotes = {
    {"aaaaaaa", "Apple", "1", "an apple pie"},     {"bbbbbbb", "Banana", "1", "banana with apple"},
    {"ccccccc", "Cherry", "1", "a cherry tart"},   {"ddddddd", "Same", "1", "first kiwi here"},
    {"eeeeeee", "Same", "1", "second kiwi there"},
};

// Answers the search dialog with a text.
ExpectDialog<QuorvelSearchDialog> SearchFor(const wxString& text)
{
    // The text is captured by value, because the handler runs after this function has returned and
    // a reference to the parameter could be dead by then.
    return ExpectDialog<QuorvelSearchDialog>([text](QuorvelSearchDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Search");
        EXPECT_EQ(d->GetValue(), "");
        d->SetValue(text);
        return wxID_OK;
    });
}

// Looks only at the dialog's direct children and gives null when none is a list box, which the
// caller has to check.
wxListBox* ListOf(wxDialog* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
        if (auto* list = dynamic_cast<wxListBox*>(child))
            return list;
    return nullptr;
}

// What the chooser listed, as two parallel lists: titles[i] and ids[i] belong to the same row.
// Titles may repeat, so a row is identified by its id.
struct Offered
{
    std::vector<wxString> titles;
    std::vector<wxString> ids;
};

// Records what the chooser offers, moves to the item whose id is wanted with
// the arrow keys and presses the button, as a person would.
void AnswerChooser(wxSingleChoiceDialog* d, Offered& offered, const wxString& wanted, int button)
{
    EXPECT_EQ(d->GetTitle(), "Results");
    wxListBox* list = ListOf(d);
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (unsigned i = 0; i < list->GetCount(); ++i)
    {
        offered.titles.push_back(list->GetString(i));
        // Each row carries a pointer to its note's id as client data. The string is copied out, so
        // the record stays valid after the dialog is gone.
        offered.ids.push_back(*static_cast<wxString*>(list->GetClientData(i)));
        if (offered.ids.back() == wanted)
            row = static_cast<int>(i);
    }
    // If the note is missing, row stays -1: the loop below presses no key, and this message names
    // the missing id.
    EXPECT_GE(row, 0) << "not offered: " << wanted;
    list->SetFocus();
    YieldForEvents();
    wxUIActionSimulator keys;
    // Moves downwards only, so the wanted row must not lie above the current selection. From row 0
    // to row 49 it takes 49 presses, with events handled after each so that the list keeps up.
    for (int i = list->GetSelection(); i < row; ++i)
    {
        keys.Char(WXK_DOWN);
        YieldForEvents(1);
    }
    EXPECT_EQ(list->GetSelection(), row);
    ClickWindow(d->FindWindow(button));
}

// Searches for a text through the real search dialog and chooser: types the
// text, presses OK, then picks the wanted note (see AnswerChooser). look, when
// given, sees the chooser first.
void SearchAndChoose(const std::function<void()>& searchCommand, const wxString& text, Offered& offered,
                     const wxString& wanted, int button = wxID_OK,
                     const std::function<void(wxSingleChoiceDialog*)>& look = {})
{
    // The handlers are set up before the command runs, because the dialogs are answered while the
    // command is still going on. Capturing by reference is fine for the chooser: its handler is
    // used during searchCommand(), when the arguments are still alive.
    DriveDialogs person;
    person
        .On<QuorvelSearchDialog>([text](QuorvelSearchDialog* d) {
            EXPECT_EQ(d->GetTitle(), "Search");
            EXPECT_EQ(d->GetValue(), "");
            TypeText(text);
            ClickWindow(d->FindWindow(wxID_OK));
        })
        .On<wxSingleChoiceDialog>([&](wxSingleChoiceDialog* d) {
            if (look)
                look(d);
            AnswerChooser(d, offered, wanted, button);
        });
    searchCommand();
}
} // namespace

TEST_F(NoteCommandsTest, SearchWithOneHitSelectsTheNoteAndTheText)
{
    StartWith(kNotes);
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "aaaaaaa");
    wxTEST_DIALOG(Command(ID_SEARCH), SearchFor("cherry"));
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "ccccccc");
    EXPECT_EQ(Pane()->GetSelectedId(), "ccccccc");
    EXPECT_EQ(Pane()->GetText(), "a cherry tart");
    EXPECT_EQ(Editor()->GetStringSelection(), "cherry");
    long from = 0, to = 0;
    Editor()->GetSelection(&from, &to);
    // In "a cherry tart" the match starts after "a ", at 2, and its six letters end before
    // position 8.
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 8);
}

TEST_F(NoteCommandsTest, SearchSavesTheCurrentNoteFirst)
{
    StartWith(kNotes);
    // Changes the editor only; the word "cream" is in no stored note. The search can find it only
    // if the edited note was stored before the query ran.
    Editor()->SetValue("an apple pie with cream");
    wxTEST_DIALOG(Command(ID_SEARCH), SearchFor("cream"));
    EXPECT_EQ(StoredNote("aaaaaaa").text, "an apple pie with cream");
    EXPECT_EQ(Editor()->GetStringSelection(), "cream");
}

TEST_F(NoteCommandsTest, SearchWithoutHitsSaysSoInTheStatusLineAndChangesNothing)
{
    StartWith(kNotes);
    // No chooser and no message box: the safety net fails on any other dialog.
    wxTEST_DIALOG(Command(ID_SEARCH), SearchFor("durian"));
    EXPECT_EQ(StatusText(0), "No note contains \"durian\".");
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "aaaaaaa");
    EXPECT_EQ(Pane()->GetText(), "an apple pie");
}

TEST_F(NoteCommandsTest, SearchIgnoresTheCaseOfEveryAlphabetAndSearchesTitles)
{
    StartWith({{"aaaaaaa", "Apple", "1", "an apple pie"},
               {"ppppppp", "Spotkanie", "1", "Rozmowa z Żanetą o budżecie"},
               {"ggggggg", "ΟΔΟΙΠΟΡΙΚΟ", "1", "nothing Greek in here"}});
    wxTEST_DIALOG(Command(ID_SEARCH), SearchFor(wxString::FromUTF8("ŻANETĄ")));
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "ppppppp");
    EXPECT_EQ(Editor()->GetStringSelection(), wxString::FromUTF8("Żanetą"));

    // Found by its title only: the note opens, nothing in its text to select.
    wxTEST_DIALOG(Command(ID_SEARCH), SearchFor(wxString::FromUTF8("οδοιπορικο")));
    // The query is in lower case and the title in capitals, and the text has no match, so the note
    // opens with the cursor at the start.
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "ggggggg");
    EXPECT_EQ(Editor()->GetStringSelection(), "");
    EXPECT_EQ(Editor()->GetInsertionPoint(), 0);
}

// Position 0 is a valid match, not a sign of "nothing found". The eight characters of "A CHERRY",
// space included, select 0 to 8. Starting from -1 shows that GetSelection really filled in both
// values.
TEST_F(NoteCommandsTest, MatchAtTheVeryStartIsSelected)
{
    StartWith(kNotes);
    wxTEST_DIALOG(Command(ID_SEARCH), SearchFor("A CHERRY"));
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "ccccccc");
    long from = -1, to = -1;
    Editor()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 8);
}

TEST_F(NoteCommandsTest, MatchFarDownALongNoteIsScrolledIntoView)
{
    wxString text;
    for (int line = 0; line < 400; ++line)
        text += wxString::Format("line %d of a long note\n", line);
    // The match comes after 400 lines, so it cannot be in view at the start, and the lines that
    // follow keep it from being the last line of the note.
    text += wxString::FromUTF8("here is the Żółw we look for\n");
    for (int line = 0; line < 50; ++line)
        text += "more text\n";
    StartWith({{"aaaaaaa", "Apple", "1", "an apple pie"}, {"lllllll", "Long", "1", text.utf8_string()}});

    wxTEST_DIALOG(Command(ID_SEARCH), SearchFor(wxString::FromUTF8("żółw")));
    ASSERT_EQ(m_frame->GetCurrentEntry().id, "lllllll");
    EXPECT_EQ(Editor()->GetStringSelection(), wxString::FromUTF8("Żółw"));
    long from = -1, to = -1;
    Editor()->GetSelection(&from, &to);
    // Counted in characters, not bytes: the Polish letters take two bytes each in UTF-8, yet one
    // position in the editor.
    EXPECT_EQ(from, static_cast<long>(text.find(wxString::FromUTF8("Żółw"))));

    // GTK lays the text out and scrolls on idle: give it a moment, as a person would.
    const wxSize client = Editor()->GetClientSize();
    wxPoint at = Editor()->PositionToCoords(from);
    // Up to 200 rounds of 10 ms, about two seconds, and it ends as soon as the match lies within
    // the height of the editor. The coordinates are asked for anew in each round because scrolling
    // changes them.
    for (int i = 0; i < 200 && (at.y < 0 || at.y >= client.y); ++i)
    {
        YieldForEvents();
        wxMilliSleep(10);
        at = Editor()->PositionToCoords(from);
    }
    EXPECT_GE(at.y, 0) << "match above the visible part";
    EXPECT_LT(at.y, client.y) << "match below the visible part";
}

TEST_F(NoteCommandsTest, MoreThanFiftyHitsAreCountedAndTheFirstFiftyListed)
{
    // Numbers padded with zeros make the titles sort alike as text and as numbers, so the first
    // fifty run from 000 to 049. Each note matches in both title and text and must still count
    // once: 73 notes, not 146 hits.
    std::vector<TestNote> notes;
    for (int i = 0; i < 73; ++i)
        notes.push_back({wxString::Format("id%03d", i).utf8_string(),
                         wxString::Format("Kiwi %03d", i).utf8_string(), "1", "a kiwi"});
    StartWith(notes);
    Offered offered;
    wxString prompt;
    SearchAndChoose([this] { Command(ID_SEARCH); }, "KIWI", offered, "id049", wxID_OK,
                    [&prompt](wxSingleChoiceDialog* d) {
                        // Collects the text of all labels, so it makes no difference whether the
                        // prompt is one label or spread over several.
                        for (wxWindow* child : d->GetChildren())
                            if (auto* text = dynamic_cast<wxStaticText*>(child))
                                prompt += text->GetLabel() + "\n";
                    });
    EXPECT_TRUE(prompt.Contains("73 notes found, the first 50 are listed.")) << prompt;
    EXPECT_TRUE(prompt.Contains("Choose note:")) << prompt;
    ASSERT_EQ(offered.titles.size(), 50u);
    EXPECT_EQ(offered.titles.front(), "Kiwi 000");
    EXPECT_EQ(offered.titles.back(), "Kiwi 049");
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "id049");
}

TEST_F(NoteCommandsTest, SearchCancelledDoesNotSearch)
{
    StartWith(kNotes);
    wxTEST_DIALOG(Command(ID_SEARCH),
                  ExpectDialog<QuorvelSearchDialog>([](QuorvelSearchDialog*) { return wxID_CANCEL; }));
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "aaaaaaa");
}

TEST_F(NoteCommandsTest, SearchWithSeveralHitsOffersThemAndSelectsTheChosenOne)
{
    StartWith(kNotes);
    Offered offered;
    SearchAndChoose([this] { Command(ID_SEARCH); }, "apple", offered, "bbbbbbb");
    ASSERT_EQ(offered.ids.size(), 2u);
    // Compared as sets, so the order of the hits is left open; the loop below then checks that
    // each title still goes with its own id.
    EXPECT_EQ(std::set<wxString>(offered.ids.begin(), offered.ids.end()),
              (std::set<wxString>{"aaaaaaa", "bbbbbbb"}));
    for (size_t i = 0; i < offered.ids.size(); ++i)
        EXPECT_EQ(offered.titles[i], offered.ids[i] == "aaaaaaa" ? "Apple" : "Banana");

    EXPECT_EQ(m_frame->GetCurrentEntry().id, "bbbbbbb");
    EXPECT_EQ(Pane()->GetSelectedId(), "bbbbbbb");
    long from = 0, to = 0;
    Editor()->GetSelection(&from, &to);
    // In "banana with apple" the word begins at 12 and ends before 17. The hit is selected in the
    // text of the chosen note, not in the one that was open.
    EXPECT_EQ(from, 12);
    EXPECT_EQ(to, 17);
}

TEST_F(NoteCommandsTest, EqualTitlesInTheChooserAreKeptApartByTheirIds)
{
    StartWith(kNotes);
    // Both notes are picked in turn. The title and the selected word are the same for both, so
    // only the id can show that the right one was opened.
    for (const char* wanted : {"eeeeeee", "ddddddd"})
    {
        SCOPED_TRACE(wanted);
        Offered offered;
        SearchAndChoose([this] { Command(ID_SEARCH); }, "kiwi", offered, wanted);
        EXPECT_EQ(offered.titles, (std::vector<wxString>{"Same", "Same"}));
        EXPECT_EQ(std::set<wxString>(offered.ids.begin(), offered.ids.end()),
                  (std::set<wxString>{"ddddddd", "eeeeeee"}));
        EXPECT_EQ(m_frame->GetCurrentEntry().id, wanted);
        EXPECT_EQ(Editor()->GetStringSelection(), "kiwi");
    }
}

TEST_F(NoteCommandsTest, ChooserCancelledSelectsNothing)
{
    StartWith(kNotes);
    Offered offered;
    // The wanted row is highlighted with the keys before Cancel is pressed, so this also shows
    // that a highlighted row alone is not taken as the choice.
    SearchAndChoose([this] { Command(ID_SEARCH); }, "apple", offered, "bbbbbbb", wxID_CANCEL);
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "aaaaaaa");
}

TEST_F(NoteCommandsTest, EmptySearchTextOffersEveryLiveNote)
{
    StartWith(kNotes);
    Offered offered;
    SearchAndChoose([this] { Command(ID_SEARCH); }, "", offered, "ccccccc");
    // An empty text matches every note, so all five are offered and the chooser appears as with
    // any search that has several hits.
    EXPECT_EQ(offered.ids.size(), kNotes.size());
    EXPECT_EQ(m_frame->GetCurrentEntry().id, "ccccccc");
}

TEST_F(NoteCommandsTest, FailedSearchQueryShowsTheDatabaseError)
{
    StartWith(kNotes);
    // Renaming the table makes the query fail with a real SQLite error while the database stays
    // open, so the message can be checked down to its details.
    ASSERT_TRUE(m_frame->GetDb().Execute("ALTER TABLE entries RENAME TO gone"));
    wxTEST_DIALOG(
        Command(ID_SEARCH), SearchFor("apple"), ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
            EXPECT_EQ(box->GetTitle(), "Search failed");
            EXPECT_TRUE(box->GetMessage().EndsWith("Details: no such table: entries")) << box->GetMessage();
            EXPECT_TRUE(box->GetMessageDialogStyle() & wxICON_ERROR);
            return wxID_OK;
        }));
    // Puts the table back, so that whatever the fixture does with the notepad afterwards finds
    // entries again.
    ASSERT_TRUE(m_frame->GetDb().Execute("ALTER TABLE gone RENAME TO entries"));
}
