// A seeded random walk over the main window's commands, driven as a person
// drives them, against a model of what every note must hold. After each step
// no note's title or text may be lost, emptied or found under another id.
// BRINDLET_WALK_SEED and BRINDLET_WALK_STEPS choose other walks.
#include "AppTest.h"
#include "GuiTestSupport.h"
#include "TreeDriver.h"
#include "UiTestSupport.h"
#include "dialogs/QuorvelAuthWizard.h"
#include "dialogs/wxChoosePage.h"
#include "dialogs/wxInfoPage.h"
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "store/NotepadDb.h"
#include "ui/CommandIds.h"
#include "ui/FrameAutosave.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/filepicker.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

using namespace std::chrono_literals;

namespace {

struct ModelNote
{
    std::string subject;
    std::string text;
};

unsigned EnvNumber(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

void ExecuteSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

class RandomWalkTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        FrameAutosave::SetDelays(150ms, 400ms);
    }

    void TearDown() override
    {
        AppTest::TearDown();
        FrameAutosave::SetDelays(FrameAutosave::kQuietDelay, FrameAutosave::kLongestDelay);
    }

    void Type(const std::string& text)
    {
        m_frame->Raise();
        Editor()->SetFocus();
        Editor()->SetInsertionPointEnd();
        YieldForEvents();
        TypeText(wxString::FromUTF8(text));
    }

    static void SpinFor(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
        {
            YieldForEvents(1);
            wxMilliSleep(10);
        }
    }

    std::string CurrentId() const { return m_frame->GetCurrentEntry().id; }

    /// The model's view of the notepad against the file and the window.
    void Check(const std::string& step)
    {
        SCOPED_TRACE(step);
        NotepadDb db;
        ASSERT_TRUE(db.OpenExisting(m_path));
        Entry filter;
        filter.deleted = false;
        std::vector<Entry> rows;
        ASSERT_NE(db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, rows, NotepadDb::NO_LIMIT), -1);
        std::map<std::string, Entry> live;
        for (Entry& row : rows)
        {
            ASSERT_TRUE(db.GetEntry(row));
            live[row.id] = row;
        }
        EXPECT_EQ(live.size(), m_model.size()) << "a note appeared or vanished";
        const std::string current = CurrentId();
        for (const auto& [id, note] : m_model)
        {
            const auto found = live.find(id);
            ASSERT_NE(found, live.end()) << "note " << id << " (" << note.subject << ") is gone";
            EXPECT_EQ(found->second.subject, note.subject) << id;
            if (id == current)
                EXPECT_EQ(Editor()->GetValue().utf8_string(), note.text) << "typed text of " << id;
            else
                EXPECT_EQ(found->second.text, note.text) << "stored text of " << id;
        }
        if (!current.empty())
            EXPECT_EQ(m_model.count(current), 1u) << "the current note " << current << " is not a live note";
        else
            EXPECT_FALSE(Editor()->IsEditable());
    }

    std::string RandomWord()
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
        std::string word = " ";
        const int length = 1 + static_cast<int>(m_random() % 6);
        for (int i = 0; i < length; ++i)
            word += letters[m_random() % 26];
        return word;
    }

    std::string PickNote()
    {
        auto it = m_model.begin();
        std::advance(it, m_random() % m_model.size());
        return it->first;
    }

    void AddNote()
    {
        const std::string title = "Note " + std::to_string(++m_titles);
        wxTEST_DIALOG(Command(ID_ADD_NOTE), ExpectDialog<QuorvelEntryPropsDialog>([&](QuorvelEntryPropsDialog* d) {
                          d->GetTitleField()->SetValue(wxString::FromUTF8(title));
                          return int(wxID_OK);
                      }));
        ASSERT_FALSE(CurrentId().empty());
        m_model[CurrentId()] = {title, ""};
    }

    void DeleteNote()
    {
        const std::string id = CurrentId();
        wxTEST_DIALOG(Command(ID_DELETE_NOTE),
                      ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));
        m_model.erase(id);
    }

    void SelectNote()
    {
        const std::string id = PickNote();
        ASSERT_TRUE(SelectNode(Tree(), wxString::FromUTF8(m_model[id].subject)));
        YieldForEvents();
        EXPECT_EQ(CurrentId(), id);
    }

    void TypeWord()
    {
        const std::string word = RandomWord();
        Type(word);
        m_model[CurrentId()].text += word;
    }

    void Rename()
    {
        const std::string title = "Note " + std::to_string(++m_titles);
        wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES),
                      ExpectDialog<QuorvelEntryPropsDialog>([&](QuorvelEntryPropsDialog* d) {
                          d->GetTitleField()->SetValue(wxString::FromUTF8(title));
                          return int(wxID_OK);
                      }));
        m_model[CurrentId()].subject = title;
    }

    void Import()
    {
        const std::string text = "imported" + RandomWord();
        const std::string file = m_dir.File("import.txt");
        ASSERT_TRUE(WriteFileBytes(file, text));
        wxTEST_DIALOG(Command(ID_IMPORT), ExpectFileDialog(wxString::FromUTF8(file)));
        m_model[CurrentId()].text = text;
    }

    void OpenSameNotepad()
    {
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(m_path)));
    }

    void CancelOpenAndNew()
    {
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(m_path), wxID_CANCEL));
        wxTEST_DIALOG(Command(wxID_NEW),
                      ExpectDialog<QuorvelAuthWizard>([](QuorvelAuthWizard*) { return int(wxID_CANCEL); }));
    }

    void CloseAndReopen()
    {
        Command(wxID_CLOSE);
        EXPECT_FALSE(Editor()->IsEditable());
        OpenSameNotepad();
    }

    /// A store that fails while the user moves on: the text stays, and is
    /// stored once the notepad can be written again.
    void FailingSwitch()
    {
        const std::string id = CurrentId();
        const std::string word = RandomWord();
        // Writes fail from before the typing, so autosave cannot store the
        // word first: the switch below must find it unsaved. One box at most
        // for the failing notepad, whichever store meets it first.
        ExecuteSql(m_path, "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        wxTEST_DIALOG(Type(word), ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_OK); }).Optional());
        m_model[id].text += word;
        std::string other = PickNote();
        if (m_model.size() > 1)
            while (other == id)
                other = PickNote();
        wxTEST_DIALOG(SelectNode(Tree(), wxString::FromUTF8(m_model[other].subject)),
                      ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_OK); }).Optional());
        YieldForEvents();
        EXPECT_EQ(CurrentId(), id) << "a failed store must not switch notes";
        ExecuteSql(m_path, "DROP TRIGGER refuse;");
    }

    /// New Notepad, answered with the notepad already open and "open it instead".
    void NewNotepadOnTheSameFile()
    {
        const wxString path = wxString::FromUTF8(m_path);
        wxTEST_DIALOG(Command(wxID_NEW), ExpectDialog<QuorvelAuthWizard>([path](QuorvelAuthWizard* w) {
                          w->GetInfoPage()->GetModeBox()->SetSelection(2);
                          w->ShowPage(w->GetChoosePage());
                          w->GetChoosePage()->GetFilePicker()->SetPath(path);
                          return int(wxID_OK);
                      }),
                      ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));
    }

    /// Another copy of the program stores its own edit of the note being
    /// typed; moving on must keep both texts.
    void OtherCopyEditsTheCurrentNote()
    {
        const std::string id = CurrentId();
        const std::string word = RandomWord();
        Type(word);
        const std::string ours = m_model[id].text + word;
        const std::string theirs = "theirs" + RandomWord();
        {
            NotepadDb other;
            ASSERT_TRUE(other.OpenExisting(m_path));
            Entry entry;
            entry.id = id;
            ASSERT_TRUE(other.GetEntry(entry));
            entry.text = theirs;
            ASSERT_TRUE(other.SetEntry(entry));
        }
        m_model[id].text = theirs;
        std::string next = PickNote();
        while (next == id)
            next = PickNote();
        // The copy is listed while the click is handled, so the rows move
        // under the pointer: which note ends up shown does not matter here,
        // only that every text is kept (the model check after the step).
        SelectNode(Tree(), wxString::FromUTF8(m_model[next].subject));
        YieldForEvents();
        // The copy is the one live note the model does not know yet.
        NotepadDb db;
        ASSERT_TRUE(db.OpenExisting(m_path));
        Entry filter;
        filter.deleted = false;
        std::vector<Entry> rows;
        db.GetEntries(filter, NotepadDb::CRITERIA_DELETED, rows, NotepadDb::NO_LIMIT);
        for (const Entry& row : rows)
            if (!m_model.count(row.id))
            {
                EXPECT_EQ(row.subject.rfind(m_model[id].subject + " (conflict ", 0), 0u) << row.subject;
                m_model[row.id] = {row.subject, ours};
            }
    }

    void Pause() { SpinFor(std::chrono::milliseconds(100 + m_random() % 500)); }

    TempDir m_dir;
    std::string m_path;
    std::map<std::string, ModelNote> m_model;
    std::mt19937 m_random;
    int m_titles = 0;
};

} // namespace

TEST_F(RandomWalkTest, NoNoteIsLostOrMixedWhateverTheUserDoes)
{
    const unsigned seed = EnvNumber("BRINDLET_WALK_SEED", 20261214);
    const unsigned steps = EnvNumber("BRINDLET_WALK_STEPS", 150);
    RecordProperty("seed", std::to_string(seed));
    m_random.seed(seed);

    m_path = MakeNotepadFile(m_dir, {{"id-1", "First", "0", "one"}, {"id-2", "Second", "1", "two"}});
    m_model = {{"id-1", {"First", "one"}}, {"id-2", {"Second", "two"}}};
    StartWith(m_path, "id-1");

    std::ostringstream log;
    for (unsigned i = 0; i < steps && !HasFailure(); ++i)
    {
        const bool hasNote = !CurrentId().empty();
        const unsigned choice = m_random() % 100;
        std::string name;
        if (m_model.empty() || choice < 10)
            name = "add", AddNote();
        else if (!hasNote || choice < 30)
            name = "select", SelectNote();
        else if (choice < 55)
            name = "type", TypeWord();
        else if (choice < 62)
            name = "rename", Rename();
        else if (choice < 67 && m_model.size() > 1)
            name = "delete", DeleteNote();
        else if (choice < 72)
            name = "import", Import();
        else if (choice < 77)
            name = "open same notepad", OpenSameNotepad();
        else if (choice < 81)
            name = "cancel open and new", CancelOpenAndNew();
        else if (choice < 85)
            name = "close and reopen", CloseAndReopen();
        else if (choice < 88)
            name = "failing switch", FailingSwitch();
        else if (choice < 91)
            name = "new notepad on the same file", NewNotepadOnTheSameFile();
        else if (choice < 94 && m_model.size() > 1)
            name = "other copy edits the current note", OtherCopyEditsTheCurrentNote();
        else
            name = "pause", Pause();
        log << i << ':' << name << ' ';
        Check("seed " + std::to_string(seed) + ", step " + std::to_string(i) + " (" + name + "); steps: " +
              log.str());
    }
    Stop();
    m_frame = nullptr;
    // After the program ends, every note holds exactly what was typed.
    NotepadDb db;
    ASSERT_TRUE(db.OpenExisting(m_path));
    for (const auto& [id, note] : m_model)
    {
        Entry entry;
        entry.id = id;
        ASSERT_TRUE(db.GetEntry(entry));
        EXPECT_FALSE(entry.deleted) << id;
        EXPECT_EQ(entry.text, note.text) << id << "; seed " << seed;
    }
}
