// Notes whose stored bytes another program wrote and which are not all
// text: shown, kept read-only and never rewritten until the user asks.
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/SyncProcSupport.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/UiTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <map>
#include <string>

using namespace std::string_literals;

namespace {

// Both notes are public and plain text. The tests overwrite the first with foreign bytes and use
// the second to switch to.
const std::vector<TestNote> kNotes = {
    {"id-a", "Alpha", "0", "alpha"},
    {"id-b", "Beta", "0", "beta"},
};
const char* const kNotice =
    "This note holds bytes that are not text; it is shown read-only so nothing of it is lost.";

// Upper case, to compare equal with what SQL's hex() returns. The loop variable is unsigned
// because a plain char may be negative from 0x80 on, and the shift would then give an index
// outside the table; 0x81 gives "8" and "1".
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char byte : bytes)
    {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

/// Writes a note's title and text as other software would, byte for byte.
void WriteRawBytes(const std::string& path, const std::string& id, const std::string& subject,
                   const std::string& text)
{
    // The cast from a blob literal keeps each byte, NUL and invalid UTF-8 included, yet stores the
    // value as text. A quoted string could not carry them through the statement.
    RawExec(path, "UPDATE entries SET subject = CAST(X'" + Hex(subject) + "' AS TEXT), text = CAST(X'" + Hex(text)
                      + "' AS TEXT) WHERE id = '" + id + "';");
}

/// A stored note's title, text (both as hex) and time of change, read raw.
std::vector<std::string> RawRow(const std::string& path, const std::string& id)
{
    // Reading through hex() keeps a NUL from cutting the value short. The time of change is read
    // along, so a save that wrote the same bytes again would still show up in a comparison.
    const auto rows =
        RawQuery(path, "SELECT hex(subject), hex(text), updated FROM entries WHERE id = '" + id + "';");
    // A missing note gives an empty list, so check the size before using an index.
    return rows.empty() ? std::vector<std::string>() : rows[0];
}

/// Every stored note but the given ones, by id: subject and text as hex.
std::map<std::string, std::pair<std::string, std::string>> OtherRows(const std::string& path,
                                                                     const std::vector<std::string>& known)
{
    // The id of a copy is not known beforehand, so copies are found as whatever is stored beside
    // the known ids.
    std::map<std::string, std::pair<std::string, std::string>> rows;
    for (const auto& row : RawQuery(path, "SELECT id, hex(subject), hex(text) FROM entries;"))
        if (std::find(known.begin(), known.end(), row[0]) == known.end())
            rows[row[0]] = {row[1], row[2]};
    return rows;
}

struct ForeignCase
{
    const char* name;
    std::string subject;
    std::string text;
    /// The editor's text and the tree's label, as UTF-8.
    std::string shownText;
    // Expected both in the tree and in the header above the editor.
    std::string shownTitle;
};

// Each byte that is not valid UTF-8 is shown as one U+FFFD (EF BF BD), and a NUL as U+2400 (E2 90
// 80). The s suffix keeps the text behind the NUL. The literal is split before "after" because its
// "a" would be read as a further digit of \x80. In the last case the title alone makes the note
// read-only.
const ForeignCase kCases[] = {
    {"invalid bytes", "Alpha", "ab\x81\x98 \xC5\xBC\xC3\xB3\xC5\x82w", "ab\xEF\xBF\xBD\xEF\xBF\xBD żółw", "Alpha"},
    {"a nul", "Alpha", "before\0after"s, "before\xE2\x90\x80" "after", "Alpha"},
    {"a title of invalid bytes", "Al\x81pha", "alpha", "alpha", "Al\xEF\xBF\xBDpha"},
};

class ForeignBytesTest : public AppTest
{
protected:
    ForeignBytesNotice* Notice() { return Pane()->GetForeignBytesNotice(); }

    wxString NoticeMessage()
    {
        // The label may be wrapped to the window's width, so its line breaks are turned back into
        // spaces before comparing.
        wxString message = Notice()->GetMessage()->GetLabel();
        message.Replace("\n", " ");
        return message;
    }

    void ExpectReadOnlyWithNotice(const ForeignCase& c)
    {
        EXPECT_EQ(Editor()->GetValue().utf8_string(), c.shownText);
        EXPECT_EQ(Pane()->GetTitleLabel()->GetLabelText().utf8_string(), c.shownTitle);
        EXPECT_FALSE(Editor()->IsEditable());
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Notice()->IsShown());
        EXPECT_EQ(NoticeMessage(), kNotice);
        EXPECT_TRUE(Notice()->GetButton()->IsShownOnScreen());
        EXPECT_EQ(Notice()->GetButton()->GetLabel(), "&Edit as text");
    }
};

} // namespace

TEST_F(ForeignBytesTest, NoteOfBytesThatAreNotTextIsShownReadOnlyAndNeverRewritten)
{
    for (const ForeignCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = MakeNotepadFile(m_dir, kNotes);
        WriteRawBytes(path, "id-a", c.subject, c.text);
        const std::vector<std::string> before = RawRow(path, "id-a");
        ASSERT_EQ(before.size(), 3u);
        // Makes sure the bytes really arrived in the file as given; otherwise the comparison at
        // the end would prove nothing.
        ASSERT_EQ(before[1], Hex(c.text));

        StartWith(path, "id-a");
        ExpectReadOnlyWithNotice(c);
        EXPECT_EQ(TreeLabels(Tree())[0].utf8_string(), c.shownTitle);

        // Typing, the menu's inserts and an import change nothing.
        FocusEditor();
        TypeText("typed");
        for (int id : {int(ID_INSERT_DATE), int(ID_INSERT_LINE), int(wxID_PASTE), int(wxID_CUT)})
            Command(id);
        // The import has to stop at this message, before a dialog asks for a file.
        wxTEST_DIALOG(Command(ID_IMPORT),
                      ExpectMessage("This note is read-only: choose \"Edit as text\" above it first.",
                                    "Import note"));
        EXPECT_EQ(Editor()->GetValue().utf8_string(), c.shownText);

        // Saves of every kind, switching away and back, then closing.
        EXPECT_TRUE(m_frame->SaveEntry(false));
        ASSERT_TRUE(SelectNode(Tree(), "Beta"));
        EXPECT_FALSE(Notice()->IsShown());
        EXPECT_TRUE(Editor()->IsEditable());
        // The tree holds the title as shown, so the note has to be looked up by that and not by
        // its stored bytes.
        ASSERT_TRUE(SelectNode(Tree(), wxString::FromUTF8(c.shownTitle)));
        YieldForEvents();
        ExpectReadOnlyWithNotice(c);
        Command(wxID_SAVE);
        Stop();
        // Read after Stop(), so the save at closing is covered too. The time of change must be the
        // same as well, not just the bytes.
        EXPECT_EQ(RawRow(path, "id-a"), before) << "the stored bytes were rewritten";
        EXPECT_TRUE(OtherRows(path, {"id-a", "id-b"}).empty());
        // The next round makes its notepad afresh.
        wxRemoveFile(wxString::FromUTF8(path));
    }
}

TEST_F(ForeignBytesTest, EditAsTextKeepsTheOriginalBytesInACopyThenTheShownTextIsEdited)
{
    // "Al?pha" and a text with an invalid byte and a NUL.
    const std::string subject = "Al\x81pha";
    const std::string text = "one\x98two\0three"s;
    const std::string shownText = "one\xEF\xBF\xBDtwo\xE2\x90\x80three";
    const std::string shownTitle = "Al\xEF\xBF\xBDpha";
    // The ways are only stored here and run after StartWith(), so Notice() and FocusEditor() refer
    // to the window of the current round.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"mouse", [this] { ClickWindow(Notice()->GetButton()); }},
        {"keyboard",
         [this] {
             // The button's mnemonic, from the editor that shows the text.
             FocusEditor();
             // Alt+E fits the button's label "&Edit as text".
             wxUIActionSimulator().Char('e', wxMOD_ALT);
             // The key arrives through the X server: waited for, not timed.
             wxStopWatch watch;
             // The notice disappearing is the sign that the key was handled. After 5 seconds the
             // loop gives up, and the checks below fail instead of the test hanging.
             while (Notice()->IsShown() && watch.Time() < 5000)
             {
                 wxMilliSleep(10);
                 YieldForEvents(1);
             }
         }},
    };
    for (const auto& [way, press] : ways)
    {
        SCOPED_TRACE(way);
        const std::string path = MakeNotepadFile(m_dir, kNotes);
        WriteRawBytes(path, "id-a", subject, text);
        StartWith(path, "id-a");
        ASSERT_TRUE(Notice()->IsShown());

        press();

        const auto copies = OtherRows(path, {"id-a", "id-b"});
        ASSERT_EQ(copies.size(), 1u) << "no copy of the original bytes";
        // The title of the copy keeps the raw 0x81 and gets the suffix, while the note itself
        // takes on the shown title with U+FFFD in its place.
        EXPECT_EQ(copies.begin()->second.first, Hex(subject + " (original bytes)"));
        EXPECT_EQ(copies.begin()->second.second, Hex(text)) << "the copy is not byte for byte";
        EXPECT_EQ(ReadNote(path, "id-a").text, shownText);
        EXPECT_EQ(ReadNote(path, "id-a").subject, shownTitle);
        EXPECT_EQ(m_frame->GetCurrentEntry().id, "id-a");
        EXPECT_FALSE(Notice()->IsShown());
        EXPECT_TRUE(Editor()->IsEditable());
        EXPECT_EQ(TreeLabels(Tree()),
                  (std::vector<wxString>{wxString::FromUTF8(shownTitle),
                                         wxString::FromUTF8(shownTitle + " (original bytes)"), "Beta"}));
        EXPECT_EQ(StatusText(0), wxString::FromUTF8("The original bytes are kept in the note \"" + shownTitle
                                                    + " (original bytes)\"; this one is now text."));

        FocusEditor();
        TypeText(" more");
        // Selecting another note saves the one being left, so the typed text can be read from the
        // file right away.
        ASSERT_TRUE(SelectNode(Tree(), "Beta"));
        EXPECT_EQ(ReadNote(path, "id-a").text, shownText + " more");
        // The copy is itself shown read-only, its bytes untouched.
        ASSERT_TRUE(SelectNode(Tree(), wxString::FromUTF8(shownTitle + " (original bytes)")));
        EXPECT_TRUE(Notice()->IsShown());
        Stop();
        // Showing the copy and closing the program must leave it exactly as it was when made.
        EXPECT_EQ(OtherRows(path, {"id-a", "id-b"}), copies);
        wxRemoveFile(wxString::FromUTF8(path));
    }
}

TEST_F(ForeignBytesTest, PropertiesOfSuchANoteKeepItsBytesAndATitleReplacedIsKeptInACopy)
{
    const std::string subject = "Al\x81pha";
    const std::string text = "a\0b"s;
    const std::string path = MakeNotepadFile(m_dir, kNotes);
    WriteRawBytes(path, "id-a", subject, text);
    StartWith(path, "id-a");

    // Only made private: the title and the text stay as stored.
    wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES), ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* d) {
                      // The field holds the shown title, not the stored bytes. Accepted as it is,
                      // it must not count as a new title, or U+FFFD would replace the 0x81.
                      EXPECT_EQ(d->GetTitleField()->GetValue().utf8_string(), "Al\xEF\xBF\xBDpha");
                      d->GetPrivateBox()->SetValue(true);
                      return int(wxID_OK);
                  }));
    // Only the category has changed, from 0 to 1.
    EXPECT_EQ(RawQuery(path, "SELECT hex(subject), hex(text), category FROM entries WHERE id = 'id-a';")[0],
              (std::vector<std::string>{Hex(subject), Hex(text), "1"}));
    EXPECT_TRUE(OtherRows(path, {"id-a", "id-b"}).empty());

    // A new title: the old one's bytes are kept in a copy first; the text
    // still holds a NUL, so the note stays read-only.
    wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES), ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* d) {
                      d->GetTitleField()->SetValue("Gamma");
                      return int(wxID_OK);
                  }));
    EXPECT_EQ(RawRow(path, "id-a")[0], Hex("Gamma"));
    EXPECT_EQ(RawRow(path, "id-a")[1], Hex(text));
    const auto copies = OtherRows(path, {"id-a", "id-b"});
    ASSERT_EQ(copies.size(), 1u);
    // The copy takes title and text together, although only the title was replaced.
    EXPECT_EQ(copies.begin()->second, std::make_pair(Hex(subject + " (original bytes)"), Hex(text)));
    EXPECT_TRUE(Notice()->IsShown());
}

TEST_F(ForeignBytesTest, SynchronisationSendsSuchANoteAsShownAndLeavesItsBytes)
{
    LocalSyncServer::Options options;
    options.accounts = {{"ala", "secret"}};
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    // The address has to be in the configuration before the program starts; the server comes first
    // because its address is known only once it runs.
    Seed([&server](QuorvelConfig& c) { c.SetString(STRING_SERVICE_URL, server.BaseUrl()); });
    // The notepad is given the same user name as the account on the server.
    const std::string path = MakeNotepadFile(m_dir, {{"id-a", "Alpha", "0", "alpha"}}, "ala");
    WriteRawBytes(path, "id-a", "Al\x81pha", "ab\x81\x98 \0end"s);
    const std::vector<std::string> before = RawRow(path, "id-a");
    StartWith(path, "id-a");

    // Saving also synchronises. The server is looked at straight afterwards without waiting, so
    // the command must not return before the note is sent.
    Command(wxID_SAVE);

    const auto notes = ServerView(server.BaseUrl(), "ala", "secret").Notes();
    ASSERT_EQ(notes.count("id-a"), 1u) << "the note never reached the server";
    EXPECT_EQ(notes.at("id-a").title, "Al\xEF\xBF\xBDpha");
    // The server gets the replacement characters, five shown bytes becoming valid UTF-8. The
    // literal is split because the "e" of "end" would otherwise be read as part of \x80.
    EXPECT_EQ(notes.at("id-a").content, "ab\xEF\xBF\xBD\xEF\xBF\xBD \xE2\x90\x80"
                                        "end");
    EXPECT_TRUE(Notice()->IsShown());
    Stop();
    EXPECT_EQ(RawRow(path, "id-a"), before) << "merely sent, not rewritten";
}
