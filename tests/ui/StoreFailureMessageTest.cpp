// When the notepad fails the user, the box says in their words what happened
// to which notepad and what to do, then the store's own reason; never the
// name of a function, in English and in Polish. Real failures are met as a
// person meets them.
#include "ui/StoreFailureMessage.h"
#include "app/QuorvelConfig.h"
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "dialogs/QuorvelSearchDialog.h"
#include "store/NotepadDb.h"
#include "tests/support/AppTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/StoreTestSupport.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/WizardDriver.h"
#include "ui/CommandIds.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <regex>
#include <tuple>

namespace {

// The tests make the store fail and compare the message box with the words expected for that task
// and language. One suite asks DescribeStoreFailure directly for each task; the other starts the
// program, breaks its notepad through a method of StoreFailureBoxes, runs a command and catches
// the box. Both end in ExpectWords, which takes the caption from kKinds and checks the text piece
// by piece. The language has to be seeded before the start, and each method that breaks a notepad
// mends it before it returns.
const int kPolish = 0;
const int kEnglish = 1;

// One row of expected captions. FindNotepad has no row, because it shares the caption of
// OpenNotepad and carries no detail.
struct Kind
{
    StoreTask task;
    const char* english;
    const char* polish; // UTF-8
};

// Every task with a store detail, and its caption in both languages.
const Kind kKinds[] = {
    {StoreTask::SaveNote, "Note not saved", "Nie zapisano notatki"},
    {StoreTask::ReadNote, "Note not shown", "Nie wyświetlono notatki"},
    {StoreTask::AddNote, "Note not added", "Nie dodano notatki"},
    {StoreTask::DeleteNote, "Note not deleted", "Nie usunięto notatki"},
    {StoreTask::ListNotes, "Notes not listed", "Nie wczytano listy notatek"},
    {StoreTask::SearchNotes, "Search failed", "Wyszukiwanie nieudane"},
    {StoreTask::OpenNotepad, "Notepad not opened", "Nie otwarto notatnika"},
    {StoreTask::CreateNotepad, "Notepad not created", "Nie utworzono notatnika"},
    {StoreTask::CloseNotepad, "Notepad not closed", "Nie zamknięto notatnika"},
    {StoreTask::KeepOriginalBytes, "Note stays read-only", "Notatka tylko do odczytu"},
    {StoreTask::SaveNoteNotepadGone, "Note not saved", "Nie zapisano notatki"},
    {StoreTask::SaveNotepadCopy, "Notepad not saved", "Nie zapisano notatnika"},
    {StoreTask::SynchronizeNotes, "Synchronization stopped", "Synchronizacja przerwana"},
};

// Returns null for a task without a row. The box test dereferences the result unchecked, so a task
// used in kFailures needs its row in kKinds.
const Kind* FindKind(StoreTask task)
{
    for (const Kind& kind : kKinds)
        if (kind.task == task)
            return &kind;
    return nullptr;
}

wxString Caption(const Kind& kind, int language)
{
    return language == kPolish ? wxString::FromUTF8(kind.polish) : wxString(kind.english);
}

// What code names look like: a capital inside a word (SaveEntry,
// QuorvelFrame), a scope, an underscore, the old "... failed!".
bool HasCodeName(const wxString& text)
{
    // Static, so the pattern is compiled once. "SaveEntry" matches at "eE", while "Note not saved"
    // does not match, since its capital starts a word.
    static const std::regex code(R"([a-z][A-Z]|::|_|failed!)");
    return std::regex_search(text.utf8_string(), code);
}

/// The checks every store failure's words pass.
void ExpectWords(const Kind& kind, int language, const wxString& caption, const wxString& text,
                 const wxString& notepad, const wxString& detail)
{
    SCOPED_TRACE(kind.english);
    EXPECT_EQ(caption, Caption(kind, language));
    EXPECT_FALSE(HasCodeName(caption)) << caption;

    const wxString details = (language == kPolish ? wxString::FromUTF8("Szczegóły: ") : "Details: ") + detail;
    // Stops this helper when the ending is wrong, because the next line cuts by the length of the
    // details and would otherwise cut into other words.
    ASSERT_TRUE(text.EndsWith("\n\n" + details)) << text;
    // Trim also drops the blank line before the details. Without that, the later search for a line
    // break would find the separator and pass even if the advice had no line of its own.
    wxString words = text.Left(text.length() - details.length()).Trim();
    EXPECT_NE(words.Find(notepad), wxNOT_FOUND) << "the notepad is not named: " << words;
    // The path is taken out before the words are checked. A folder or file name may hold an
    // underscore, an inner capital or the word "notepad", and would spoil the checks below or
    // satisfy them by chance.
    words.Replace(notepad, "");
    EXPECT_FALSE(HasCodeName(words)) << words;
    EXPECT_EQ(words.Find(detail), wxNOT_FOUND) << "the detail is for the end: " << words;
    // What happened, then what to do on a line of its own.
    EXPECT_NE(words.Find('\n'), wxNOT_FOUND) << words;
    if (language == kPolish)
    {
        // Only the stem is looked for, because Polish endings vary: it is found in both "notatnik"
        // and "notatnika".
        EXPECT_NE(words.Find("notatni"), wxNOT_FOUND) << words;
        // With the path gone, an English "notepad" here would mean a text left untranslated.
        EXPECT_EQ(words.Find("notepad"), wxNOT_FOUND) << words;
    }
    else
    {
        EXPECT_NE(words.Find("notepad"), wxNOT_FOUND) << words;
    }
}

/// Starts the program in a language of its own choosing.
class LanguageAppTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and the reset follows. Set(nullptr) drops the installed
        // translations, so a Polish case leaves nothing behind for an English one.
        AppTest::SetUp();
        // Each start chooses its catalog itself, as a new process does.
        wxTranslations::Set(nullptr);
    }
    // Call it before Start or StartWith, which choose the catalog from this value.
    void SeedLanguage(int language)
    {
        Seed([language](QuorvelConfig& config) { config.SetInt(INT_LANGUAGE, language); });
    }
};

// Becomes part of the test name, where GoogleTest accepts only letters, digits and underscores.
std::string LanguageName(int language)
{
    return language == kPolish ? "Polish" : "English";
}

} // namespace

// --- The words of every kind ---------------------------------------------------

class StoreFailureWords : public LanguageAppTest, public testing::WithParamInterface<int>
{};

TEST_P(StoreFailureWords, EveryKindNamesTheNotepadSaysWhatToDoAndEndsWithTheDetail)
{
    SeedLanguage(GetParam());
    ASSERT_NE(Start(), nullptr);
    // A space and a letter outside ASCII in the path show that it comes through the message
    // unchanged.
    const wxString notepad = wxString::FromUTF8("/home/ala/Notatki/praca zespołu.dry");
    const wxString detail = "database or disk is full";

    // Walks the enum by number, so SaveNote has to stay its first value and SynchronizeNotes its
    // last, without gaps. A task added between them but not to kKinds fails at the null check
    // below.
    for (int task = int(StoreTask::SaveNote); task <= int(StoreTask::SynchronizeNotes); ++task)
    {
        if (StoreTask(task) == StoreTask::FindNotepad)
        {
            // A file that is not there has no detail to add.
            const StoreFailureMessage missing = DescribeStoreFailure(StoreTask::FindNotepad, notepad, "");
            // A missing file is captioned as a notepad that was not opened.
            EXPECT_EQ(missing.caption, Caption(*FindKind(StoreTask::OpenNotepad), GetParam()));
            EXPECT_NE(missing.text.Find(notepad), wxNOT_FOUND) << missing.text;
            // The blank line comes only before a detail, so without a detail there is none.
            EXPECT_EQ(missing.text.Find("\n\n"), wxNOT_FOUND) << missing.text;
            continue;
        }
        const Kind* kind = FindKind(StoreTask(task));
        ASSERT_NE(kind, nullptr) << "task " << task << " is missing from the table";
        const StoreFailureMessage message = DescribeStoreFailure(kind->task, notepad, detail);
        ExpectWords(*kind, GetParam(), message.caption, message.text, notepad, detail);
    }
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, StoreFailureWords, testing::Values(kEnglish, kPolish),
                         [](const testing::TestParamInfo<int>& info) { return LanguageName(info.param); });

// --- Real failures, met through the window --------------------------------------

namespace {

// Alpha is the note open at the start. Beta is there to be selected, which makes the program leave
// Alpha and read another note.
const std::vector<TestNote> kNotes = {
    {"id-a", "Alpha", "0", "alpha"},
    {"id-b", "Beta", "0", "beta"},
};

// Declared early because Failure holds a pointer to one of its methods, while the class takes
// Failure as its parameter.
class StoreFailureBoxes;

// One way to fail. The detail has to equal the store's text exactly, because the expected message
// is built from it.
struct Failure
{
    const char* name;
    StoreTask task;
    /// SQLite's own words for it.
    const char* detail;
    /// Breaks the notepad, runs the command that meets the failure with box
    /// among its dialogs, mends the notepad; returns the file the box names.
    std::string (StoreFailureBoxes::*meet)(const wxModalExpectation& box);
};

// Cases are shown by name in the test output.
void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.name;
}

class StoreFailureBoxes : public LanguageAppTest, public testing::WithParamInterface<std::tuple<int, Failure>>
{
public:
    int Language() const { return std::get<0>(GetParam()); }

    // Typing makes Alpha differ from its stored text, and selecting Beta makes the program save
    // it. Saving inserts a row, so the trigger stops it, and RAISE passes its text on as SQLite's
    // error message. The trigger lives in the file itself and is dropped so that later saves, such
    // as those at shutdown, succeed.
    std::string SaveNote(const wxModalExpectation& box)
    {
        Editor()->AppendText(" typed");
        RawExec(m_path,
                "CREATE TRIGGER full BEFORE INSERT ON entries BEGIN "
                "SELECT RAISE(ABORT, 'database or disk is full'); END;");
        wxTEST_DIALOG(SelectNode(Tree(), "Beta"), box);
        RawExec(m_path, "DROP TRIGGER full;");
        return m_path;
    }

    // Nothing was typed, so moving to Beta has only a read to fail on.
    std::string ReadNote(const wxModalExpectation& box)
    {
        HideNotes();
        wxTEST_DIALOG(SelectNode(Tree(), "Beta"), box);
        ShowNotes();
        return m_path;
    }

    // The dialogs are expected in the order given: first the properties, answered with a title and
    // OK, then the box for the insert that failed.
    std::string AddNote(const wxModalExpectation& box)
    {
        RawExec(m_path,
                "CREATE TRIGGER full BEFORE INSERT ON entries BEGIN "
                "SELECT RAISE(ABORT, 'database or disk is full'); END;");
        wxTEST_DIALOG(Command(ID_ADD_NOTE),
                      ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* d) {
                          d->GetTitleField()->SetValue("Gamma");
                          return int(wxID_OK);
                      }),
                      box);
        RawExec(m_path, "DROP TRIGGER full;");
        return m_path;
    }

    // Deleting marks the row instead of removing it, so the trigger guards UPDATE, not DELETE.
    std::string DeleteNote(const wxModalExpectation& box)
    {
        RawExec(m_path,
                "CREATE TRIGGER locked BEFORE UPDATE ON entries BEGIN "
                "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;");
        // Describe only labels the expectation in a failure report; it does not compare the
        // question's text.
        wxTEST_DIALOG(Command(ID_DELETE_NOTE),
                      wxExpectModal<wxMessageDialog>(wxID_YES).Describe("Are you sure?"), box);
        RawExec(m_path, "DROP TRIGGER locked;");
        return m_path;
    }

    std::string ListNotes(const wxModalExpectation& box)
    {
        // With no note current, relisting reads nothing but the list: both
        // notes are deleted (the first gives way to the second).
        for (int note = 0; note < 2; ++note)
            wxTEST_DIALOG(Command(ID_DELETE_NOTE),
                          wxExpectModal<wxMessageDialog>(wxID_YES).Describe("Delete the note"));
        // Hidden only now, because the two deletions above still had to write to the table.
        HideNotes();
        // The language command lists the notes again in its order.
        const int language = Language();
        wxTEST_DIALOG(Command(ID_LANGUAGE),
                      ExpectDialog<wxSingleChoiceDialog>([language](wxSingleChoiceDialog* d) {
                          // The row chosen is the language already in use, so the box stays in the
                          // language the case expects.
                          d->SetSelection(language);
                          return int(wxID_OK);
                      }),
                      box);
        ShowNotes();
        return m_path;
    }

    // The search itself runs the query, so the table is hidden before the dialog opens and the box
    // follows its OK.
    std::string SearchNotes(const wxModalExpectation& box)
    {
        HideNotes();
        wxTEST_DIALOG(Command(ID_SEARCH), ExpectDialog<QuorvelSearchDialog>([](QuorvelSearchDialog* d) {
                          d->SetValue("alpha");
                          return int(wxID_OK);
                      }),
                      box);
        ShowNotes();
        return m_path;
    }

    // 4096 bytes of 'x' lack the header SQLite looks for, which gives "file is not a database".
    // The method returns this other file, since the box has to name the one being opened and not
    // the open notepad.
    std::string OpenNotepad(const wxModalExpectation& box)
    {
        const std::string other = m_dir.File("other.dry");
        EXPECT_TRUE(WriteFileBytes(other, std::string(4096, 'x')));
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(other)), box);
        return other;
    }

    // SQLite creates a missing file but not a missing folder, so opening fails before there is any
    // notepad.
    std::string CreateNotepad(const wxModalExpectation& box)
    {
        const std::string created = m_dir.File("no such folder/new.dry");
        wxTEST_DIALOG(Command(wxID_NEW), AnswerOfflineWizard(wxString::FromUTF8(created)), box);
        return created;
    }

    std::string KeepOriginalBytes(const wxModalExpectation& box)
    {
        // Beta as other software wrote it: bytes no encoding makes text of.
        RawExec(m_path, "UPDATE entries SET text = CAST(X'628198' AS TEXT) WHERE id = 'id-b';");
        // Beta is selected before the trigger exists, so the notice comes up normally and only the
        // click on its button meets the failure.
        EXPECT_TRUE(SelectNode(Tree(), "Beta"));
        YieldForEvents();
        EXPECT_TRUE(Pane()->GetForeignBytesNotice()->IsShown());
        RawExec(m_path,
                "CREATE TRIGGER full BEFORE INSERT ON entries BEGIN "
                "SELECT RAISE(ABORT, 'database or disk is full'); END;");
        wxTEST_DIALOG(ClickWindow(Pane()->GetForeignBytesNotice()->GetButton()), box);
        RawExec(m_path, "DROP TRIGGER full;");
        return m_path;
    }

    // The open file is renamed under the running program, so the save finds nothing at the path it
    // knows. The name is put back at once, so that the rest of the run and the shutdown find the
    // notepad again.
    std::string SaveNoteNotepadGone(const wxModalExpectation& box)
    {
        Editor()->AppendText(" typed");
        const std::string moved = m_dir.File("moved.dry");
        EXPECT_EQ(std::rename(m_path.c_str(), moved.c_str()), 0);
        wxTEST_DIALOG(SelectNode(Tree(), "Beta"), box);
        EXPECT_EQ(std::rename(moved.c_str(), m_path.c_str()), 0);
        return m_path;
    }

    // The space is used up before the command and freed after it, so only the writing of the copy
    // fails. The box names the copy, not the notepad it is made from.
    std::string SaveNotepadCopy(const wxModalExpectation& box)
    {
        const std::string copy = m_dir.File("copy.dry");
        m_disk.Fill(copy);
        wxTEST_DIALOG(Command(ID_SAVE_NOTEPAD_AS), ExpectFileDialog(wxString::FromUTF8(copy)), box);
        m_disk.Free();
        return copy;
    }

    // The server is real and knows the account, so the run gets past the login and fails on the
    // notepad. The notes are hidden only once the address and account are set, and shown again
    // before the account is cleared. The server lives only as long as this method, which is why no
    // account may be left for a run at shutdown.
    std::string SynchronizeNotes(const wxModalExpectation& box)
    {
        LocalSyncServer::Options options;
        options.accounts = {{"ala", "kot123"}};
        LocalSyncServer server(options);
        EXPECT_TRUE(server.IsRunning()) << server.ErrorText();
        theConfig->SetString(STRING_SERVICE_URL, wxString::FromUTF8(server.BaseUrl()));
        EXPECT_TRUE(m_frame->GetDb().SetAccount("ala", "kot123", false));
        HideNotes();
        wxTEST_DIALOG(Command(wxID_SAVE), box);
        ShowNotes();
        // The shutdown's quiet run finds no account to run for.
        EXPECT_TRUE(m_frame->GetDb().SetAccount("", "", false));
        return m_path;
    }

private:
    FullDisk m_disk;
    // The notes' table out of the program's sight, as a damaged file shows it.
    void HideNotes() { RawExec(m_path, "ALTER TABLE entries RENAME TO hidden;"); }
    // Undoes HideNotes. Each method that hides the table calls this before it returns, since the
    // program goes on using the notepad until the test ends.
    void ShowNotes() { RawExec(m_path, "ALTER TABLE hidden RENAME TO entries;"); }
};

// Where a trigger raises the error, its text in the method and the detail here have to stay the
// same. The detail with %s is the program's own message, which the test translates and fills with
// the path.
const Failure kFailures[] = {
    {"SaveNote", StoreTask::SaveNote, "database or disk is full", &StoreFailureBoxes::SaveNote},
    {"ReadNote", StoreTask::ReadNote, "no such table: entries", &StoreFailureBoxes::ReadNote},
    {"AddNote", StoreTask::AddNote, "database or disk is full", &StoreFailureBoxes::AddNote},
    {"DeleteNote", StoreTask::DeleteNote, "attempt to write a readonly database",
     &StoreFailureBoxes::DeleteNote},
    {"ListNotes", StoreTask::ListNotes, "no such table: entries", &StoreFailureBoxes::ListNotes},
    {"SearchNotes", StoreTask::SearchNotes, "no such table: entries", &StoreFailureBoxes::SearchNotes},
    {"OpenNotepad", StoreTask::OpenNotepad, "file is not a database", &StoreFailureBoxes::OpenNotepad},
    {"CreateNotepad", StoreTask::CreateNotepad, "unable to open database file",
     &StoreFailureBoxes::CreateNotepad},
    {"KeepOriginalBytes", StoreTask::KeepOriginalBytes, "database or disk is full",
     &StoreFailureBoxes::KeepOriginalBytes},
    {"SaveNoteNotepadGone", StoreTask::SaveNoteNotepadGone,
     "the file %s was moved, renamed or deleted while it was open", &StoreFailureBoxes::SaveNoteNotepadGone},
    {"SaveNotepadCopy", StoreTask::SaveNotepadCopy, "database or disk is full",
     &StoreFailureBoxes::SaveNotepadCopy},
    {"SynchronizeNotes", StoreTask::SynchronizeNotes, "no such table: entries",
     &StoreFailureBoxes::SynchronizeNotes},
};

} // namespace

TEST_P(StoreFailureBoxes, TheBoxNamesTheNotepadInTheUsersWordsAndEndsWithTheDetail)
{
    const Failure& failure = std::get<1>(GetParam());
    SeedLanguage(Language());
    ASSERT_NE(StartWith(kNotes, "id-a"), nullptr);

    // Counted so that a failure reported twice, or not at all, is caught.
    int boxes = 0;
    wxString caption, text;
    long style = 0;
    wxWindow* parent = nullptr;
    // Title, text, style and parent are copied out while the box is open, because the dialog is
    // gone by the time they are compared.
    const ExpectDialog<wxMessageDialog> box([&](wxMessageDialog* dialog) {
        ++boxes;
        caption = dialog->GetTitle();
        text = MessageOf(dialog);
        style = dialog->GetMessageDialogStyle();
        parent = dialog->GetParent();
        return int(wxID_OK);
    });
    // Calls the method named in the table on this fixture. It returns the path that the box is
    // expected to show.
    const wxString notepad = wxString::FromUTF8((this->*failure.meet)(box));

    // Stops here without exactly one box, since the values below would then be empty or those of
    // the last box.
    ASSERT_EQ(boxes, 1);
    // Worded by the one place, from what the store said.
    // A detail of the program's own names the file, in the user's language.
    const wxString detail = wxString(failure.detail).Contains("%s")
                                ? wxString::Format(wxGetTranslation(failure.detail), notepad)
                                : wxString(failure.detail);
    const StoreFailureMessage expected = DescribeStoreFailure(failure.task, notepad, detail);
    EXPECT_EQ(caption, expected.caption);
    EXPECT_EQ(text, expected.text);
    // The comparison above would also pass if both texts were badly worded, so the words are
    // checked on their own as well.
    ExpectWords(*FindKind(failure.task), Language(), caption, text, notepad, detail);
    EXPECT_TRUE(style & wxICON_ERROR);
    EXPECT_NE(parent, nullptr) << "the box belongs to the window";
}

// Two languages times twelve failures give 24 cases.
INSTANTIATE_TEST_SUITE_P(InBothLanguages, StoreFailureBoxes,
                         testing::Combine(testing::Values(kEnglish, kPolish), testing::ValuesIn(kFailures)),
                         [](const testing::TestParamInfo<std::tuple<int, Failure>>& info) {
                             // Gives names such as "Polish_SaveNote", so one case can be picked
                             // with a test filter.
                             return LanguageName(std::get<0>(info.param)) + "_"
                                    + std::get<1>(info.param).name;
                         });
