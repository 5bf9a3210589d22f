/*
 * Drives the import and export commands from the menu command to the stored note. FileDialog
 * answers the file dialog and checks how it was opened; the cases then compare three places: the
 * editor, the row in the notepad and the file on disk. Import changes only the editor, and the
 * text reaches the notepad when another note is shown. Export writes what the editor holds, stored
 * or not.
 */
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/UiTestSupport.h"

#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/msgdlg.h>

namespace {
// The suite keeps its name; its fixture is the shared one.
using NoteCommandsTest = AppTest;

// The cases rely on the first of these being the current note after StartWith.
const std::vector<TestNote> kTwoNotes = {
    {"aaaaaaa", "Alpha", "0", "first text"},
    {"bbbbbbb", "Beta", "1", "second text"},
};
// Letters beyond ASCII, line ends and a tag show whether any step converts, trims or interprets
// the text.
const char* const kPolish = "Zażółć gęślą jaźń\nŻÓŁW ĄĘŚĆŃŹ <b>x</b>\n";

// Answers a file dialog, checking the title and the mode it was opened with.
ExpectDialog<wxFileDialog> FileDialog(const wxString& title, long style, const wxString& path,
                                      int answer = wxID_OK)
{
    // Captured by value: the hook runs after this function has returned, when references to its
    // parameters would dangle.
    return ExpectDialog<wxFileDialog>([=](wxFileDialog* d) {
        EXPECT_EQ(d->GetMessage(), title);
        EXPECT_EQ(d->GetWildcard(), "*.txt");
        // The mask drops unrelated window style bits, so only the mode is compared.
        EXPECT_EQ(d->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT), style);
        if (answer != wxID_OK)
            return answer;
        return AnswerFileDialog(d, path);
    });
}
} // namespace

TEST_F(NoteCommandsTest, ImportReplacesTheTextWhichIsStoredWhenSwitchingNotes)
{
    StartWith(kTwoNotes);
    const std::string file = m_dir.File("import ż.txt");
    ASSERT_TRUE(WriteFileBytes(file, kPolish));

    wxTEST_DIALOG(Command(ID_IMPORT), FileDialog("Import note", wxFD_OPEN, wxString::FromUTF8(file)));
    EXPECT_EQ(Pane()->GetText().utf8_string(), kPolish);
    EXPECT_EQ(StoredNote("aaaaaaa").text, "first text") << "nothing is stored by the import itself";

    m_frame->ShowEntry("bbbbbbb");
    EXPECT_EQ(StoredNote("aaaaaaa").text, kPolish);
    EXPECT_EQ(Pane()->GetText(), "second text");
}

TEST_F(NoteCommandsTest, ImportConvertsAnOldWindows1250File)
{
    StartWith(kTwoNotes);
    const std::string file = m_dir.File("old.txt");
    // In Windows-1250 the bytes BF F3 B3 E6 spell żółć. BF cannot begin a UTF-8 character, so the
    // file fails as UTF-8 and is read in the older encoding.
    ASSERT_TRUE(WriteFileBytes(file, "Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1"));
    wxTEST_DIALOG(Command(ID_IMPORT), FileDialog("Import note", wxFD_OPEN, wxString::FromUTF8(file)));
    EXPECT_EQ(Pane()->GetText().utf8_string(), "Zażółć gęślą jaźń");
}

TEST_F(NoteCommandsTest, ImportOfAFileThatIsNotTextKeepsTheNoteAndSaysSo)
{
    StartWith(kTwoNotes);
    // Texts with a NUL need an explicit length, since a plain literal would end at the NUL: 10
    // letters, the NUL, 11 letters and the line end make 23.
    const std::pair<const char*, std::string> files[] = {
        // 0x81 and 0x98 have no character in Windows-1250 and break UTF-8.
        {"binary.txt", "ab\x81\x98"},
        // A NUL: a binary file, or UTF-16 whose letters would come out wrong.
        {"nul.txt", std::string("first line\0second line\n", 23)},
        {"utf-16.txt", std::string("\xFF\xFEZ\0a\0\x7C\x01", 8)},
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        const std::string file = m_dir.File(name);
        ASSERT_TRUE(WriteFileBytes(file, bytes));
        const wxString path = wxString::FromUTF8(file);
        // The hooks are used in order: the file dialog first, then the error box that follows it.
        wxTEST_DIALOG(Command(ID_IMPORT), FileDialog("Import note", wxFD_OPEN, path),
                      ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                          EXPECT_EQ(box->GetTitle(), "Error");
                          EXPECT_EQ(box->GetMessage(),
                                    "The file " + path + " is neither UTF-8 nor Windows-1250 text.");
                          return wxID_OK;
                      }));
        EXPECT_EQ(Pane()->GetText(), "first text");
        EXPECT_FALSE(Editor()->IsModified()) << "nothing for the autosave to store";
    }
    Stop();
    EXPECT_EQ(ReadNote(m_path, "aaaaaaa").text, "first text");
}

TEST_F(NoteCommandsTest, ImportCancelledChangesNothing)
{
    StartWith(kTwoNotes);
    wxTEST_DIALOG(Command(ID_IMPORT), FileDialog("Import note", wxFD_OPEN, "", wxID_CANCEL));
    EXPECT_EQ(Pane()->GetText(), "first text");
}

TEST_F(NoteCommandsTest, ExportWritesTheTextOnScreenAsUtf8)
{
    StartWith(kTwoNotes);
    Editor()->SetValue(wxString::FromUTF8(kPolish));
    const std::string file = m_dir.File("eksport ą.txt");
    wxTEST_DIALOG(Command(ID_EXPORT),
                  FileDialog("Export note", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxString::FromUTF8(file)));
    // Compared byte for byte, so an added byte order mark or changed line ends would fail.
    EXPECT_EQ(ReadFileBytes(file), kPolish);
    EXPECT_EQ(StoredNote("aaaaaaa").text, "first text") << "export stores nothing";
}
