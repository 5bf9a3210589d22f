// A seeded random walk over the main window's commands, driven as a person
// drives them, against a model of what every note must hold. After each step
// no note's title or text may be lost, emptied or found under another id.
// A second notepad on the same account edits and deletes notes through the
// local sync server, and what it does reaches this one by the deletion rule
// and the later-edit rule. The disk fills under the notepad, and the notepad
// is moved away while open: what was typed meanwhile must still reach it (or
// the copy saved in its place). BRINDLET_WALK_SEED and BRINDLET_WALK_STEPS
// choose other walks.
#include "app/QuorvelConfig.h"
#include "dialogs/QuorvelAuthWizard.h"
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "dialogs/QuorvelSearchDialog.h"
#include "dialogs/RecoveredTextDialog.h"
#include "dialogs/UnsavedNoteDialog.h"
#include "store/Account.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"
#include "tests/support/AppTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/SyncProcSupport.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/UiTestSupport.h"
#include "tests/support/WizardDriver.h"
#include "ui/CommandIds.h"
#include "ui/FrameAutosave.h"
#include "ui/FrameJournal.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>
#include <wx/treebase.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>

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

/// What the editor must show for a stored text: UTF-8, or else the
/// Windows-1250 of older notepads (decoded here, not by the program's code).
wxString Displayed(const std::string& stored)
{
    const wxString text = wxString::FromUTF8(stored);
    if (!text.empty() || stored.empty())
        return text;
    return wxString(stored.data(), wxCSConv(wxFONTENCODING_CP1250), stored.size());
}

/// Selection changes the notes tree has told, for knowing a click was handled.
int g_selectionChanges = 0;

void CountSelectionChange(wxTreeEvent& event)
{
    ++g_selectionChanges;
    event.Skip();
}

class RandomWalkTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        FrameAutosave::SetDelays(150ms, 400ms);
        FrameJournal::SetDelays(100ms, 300ms);
        // Under every connection the program opens from now on.
        m_disk = std::make_unique<FullDisk>();
        // Every step has a second of its own, so which side changed a note
        // later never hangs on two changes in one second.
        ParseStorageDate("2026-06-01 12:00:00", m_now);
        SetStorageClock([this] { return *m_now; });
    }

    void TearDown() override
    {
        AppTest::TearDown();
        m_remote.reset();
        m_disk.reset();
        SetStorageClock({});
        FrameAutosave::SetDelays(FrameAutosave::kQuietDelay, FrameAutosave::kLongestDelay);
        FrameJournal::SetDelays(FrameJournal::kQuietDelay, FrameJournal::kLongestDelay);
    }

    void Tick() { *m_now += std::chrono::seconds(1); }

    void Type(const std::string& text)
    {
        FocusEditor();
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
            if (!m_model.count(row.id))
                AdoptCopy(row);
        }
        EXPECT_EQ(live.size(), m_model.size()) << "a note appeared or vanished";
        const std::string current = CurrentId();
        for (const auto& [id, note] : m_model)
        {
            const auto found = live.find(id);
            ASSERT_NE(found, live.end()) << "note " << id << " (" << note.subject << ") is gone";
            EXPECT_EQ(found->second.subject, note.subject) << id;
            if (id == current)
                EXPECT_EQ(Editor()->GetValue(), Displayed(note.text)) << "typed text of " << id;
            else
                EXPECT_EQ(found->second.text, note.text) << "stored text of " << id;
        }
        if (!current.empty())
            EXPECT_EQ(m_model.count(current), 1u) << "the current note " << current << " is not a live note";
        else
            EXPECT_FALSE(Editor()->IsEditable());
        // The account logs in by itself throughout: nothing may wipe it.
        Account account;
        ASSERT_TRUE(db.ReadAccount(account));
        EXPECT_EQ(account.login, "ala");
        EXPECT_EQ(account.password, "secret") << "the stored password was wiped";
        EXPECT_TRUE(account.autologin);
    }

    /// A note the model does not know may only be a copy kept by a conflict:
    /// titled after a note with a marker, holding a text some note held.
    void AdoptCopy(const Entry& row)
    {
        bool titled = false;
        for (const std::string& subject : m_subjects)
            titled = titled || (row.subject.rfind(subject + " (", 0) == 0 && row.subject.back() == ')');
        EXPECT_TRUE(titled) << "note " << row.id << " (" << row.subject << ") appeared from nowhere";
        EXPECT_TRUE(m_texts.count(row.text))
            << "copy " << row.subject << " holds a text no note held: " << row.text;
        m_model[row.id] = {row.subject, row.text};
        m_subjects.insert(row.subject);
    }

    void SetModel(const std::string& id, const std::string& subject, const std::string& text)
    {
        m_model[id] = {subject, text};
        m_subjects.insert(subject);
        m_texts.insert(text);
    }

    std::string StoredSynch()
    {
        NotepadDb db;
        return db.OpenExisting(m_path) ? db.GetSynch() : std::string();
    }

    /// True when the note holds nothing this notepad has not sent yet.
    bool IsClean(const std::string& id)
    {
        if (m_dirty.count(id))
            return false;
        if (id != CurrentId())
            return true;
        Entry stored;
        stored.id = id;
        NotepadDb db;
        return db.OpenExisting(m_path) && db.GetEntry(stored)
               && Editor()->GetValue().utf8_string() == stored.text;
    }

    /// A note's text as the editor shows it, and stores it once edited.
    std::string Shown(const std::string& id) { return Displayed(m_model[id].text).utf8_string(); }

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
        wxTEST_DIALOG(Command(ID_ADD_NOTE),
                      ExpectDialog<QuorvelEntryPropsDialog>([&](QuorvelEntryPropsDialog* d) {
                          d->GetTitleField()->SetValue(wxString::FromUTF8(title));
                          return int(wxID_OK);
                      }));
        ASSERT_FALSE(CurrentId().empty());
        SetModel(CurrentId(), title, "");
        m_dirty.insert(CurrentId());
    }

    void DeleteNote()
    {
        const std::string id = CurrentId();
        wxTEST_DIALOG(Command(ID_DELETE_NOTE),
                      ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));
        m_model.erase(id);
    }

    /// A note a user can tell by its title: conflict copies made in the same
    /// second share theirs.
    std::string PickTitledNote()
    {
        std::string id = PickNote();
        for (size_t tries = 0; tries < m_model.size() * 4; ++tries, id = PickNote())
        {
            int same = 0;
            for (const auto& [other, note] : m_model)
                same += note.subject == m_model[id].subject;
            if (same == 1)
                break;
        }
        return id;
    }

    void SelectNote()
    {
        const std::string id = PickTitledNote();
        ASSERT_TRUE(SelectNode(Tree(), wxString::FromUTF8(m_model[id].subject)));
        YieldForEvents();
        EXPECT_EQ(CurrentId(), id);
    }

    void TypeWord()
    {
        const std::string word = RandomWord();
        Type(word);
        SetModel(CurrentId(), m_model[CurrentId()].subject, Shown(CurrentId()) + word);
        m_dirty.insert(CurrentId());
    }

    void Rename()
    {
        const std::string title = "Note " + std::to_string(++m_titles);
        wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES),
                      ExpectDialog<QuorvelEntryPropsDialog>([&](QuorvelEntryPropsDialog* d) {
                          d->GetTitleField()->SetValue(wxString::FromUTF8(title));
                          return int(wxID_OK);
                      }));
        // Stored again as shown: an older encoding becomes UTF-8 with this edit.
        SetModel(CurrentId(), title, Shown(CurrentId()));
        m_dirty.insert(CurrentId());
    }

    void Import()
    {
        const std::string text = "imported" + RandomWord();
        const std::string file = m_dir.File("import.txt");
        ASSERT_TRUE(WriteFileBytes(file, text));
        wxTEST_DIALOG(Command(ID_IMPORT), ExpectFileDialog(wxString::FromUTF8(file)));
        SetModel(CurrentId(), m_model[CurrentId()].subject, text);
        m_dirty.insert(CurrentId());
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

    /// The program ends, and starts while its notepad has gone (moved, on a
    /// disk not connected): said so, and nothing is created in its place.
    /// Once the notepad is back, the next start reopens it.
    void RestartWhileTheNotepadIsAway()
    {
        const wxString last = wxString::FromUTF8(CurrentId());
        Stop();
        const std::string away = m_dir.File("away.dry");
        ASSERT_EQ(std::rename(m_path.c_str(), away.c_str()), 0);
        wxTEST_DIALOG(StartWith(m_path),
                      ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_OK); }));
        EXPECT_FALSE(m_frame->GetDb().IsOpen());
        Stop();
        EXPECT_FALSE(wxFileExists(wxString::FromUTF8(m_path))) << "a notepad that has gone was created";
        ASSERT_EQ(std::rename(away.c_str(), m_path.c_str()), 0);
        StartWith(m_path, last);
        ASSERT_TRUE(m_frame->GetDb().IsOpen());
    }

    void CloseAndReopen()
    {
        Command(wxID_CLOSE);
        EXPECT_FALSE(Editor()->IsEditable());
        OpenSameNotepad();
    }

    /// Answers the search dialog and, when several notes match, picks the wanted one.
    void Search(const std::string& text, const std::string& wanted, bool optional)
    {
        auto search = ExpectDialog<QuorvelSearchDialog>([text](QuorvelSearchDialog* d) {
            d->SetValue(wxString::FromUTF8(text));
            return int(wxID_OK);
        });
        auto choose = ExpectDialog<wxSingleChoiceDialog>([wanted](wxSingleChoiceDialog* d) {
            wxListBox* list = nullptr;
            for (wxWindow* child : d->GetChildren())
                if (!list)
                    list = dynamic_cast<wxListBox*>(child);
            EXPECT_NE(list, nullptr);
            for (unsigned i = 0; list && i < list->GetCount(); ++i)
                if (*static_cast<wxString*>(list->GetClientData(i)) == wxString::FromUTF8(wanted))
                    d->SetSelection(static_cast<int>(i));
            return int(wxID_OK);
        });
        auto box = ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_OK); });
        if (optional)
        {
            wxTEST_DIALOG(Command(ID_SEARCH), box.Optional(), search.Optional(), choose.Optional());
        }
        else
        {
            // The chooser comes only when several notes match; the notepad
            // tells how many do. Both dialogs run their real loop and are
            // closed with their OK button, so the choice is read as a user's.
            std::vector<std::string> subjects, ids;
            int matching = 0;
            m_frame->GetDb().SearchEntries(text, subjects, ids, 1, &matching);
            DriveDialogs person;
            person.On<QuorvelSearchDialog>([text](QuorvelSearchDialog* d) {
                d->SetValue(wxString::FromUTF8(text));
                ClickWindow(d->FindWindow(wxID_OK));
            });
            if (matching > 1)
                person.On<wxSingleChoiceDialog>([wanted](wxSingleChoiceDialog* d) {
                    wxListBox* list = nullptr;
                    for (wxWindow* child : d->GetChildren())
                        if (!list)
                            list = dynamic_cast<wxListBox*>(child);
                    ASSERT_NE(list, nullptr);
                    for (unsigned i = 0; i < list->GetCount(); ++i)
                        if (*static_cast<wxString*>(list->GetClientData(i)) == wxString::FromUTF8(wanted))
                            list->SetSelection(static_cast<int>(i));
                    ClickWindow(d->FindWindow(wxID_OK));
                });
            Command(ID_SEARCH);
        }
    }

    /// Finds a note by a word of its title through Search, as a user does.
    void SearchNote()
    {
        const std::string id = PickTitledNote();
        // Titles are unique; their last word may still be part of others.
        Search(m_model[id].subject, id, false);
        YieldForEvents();
        EXPECT_EQ(CurrentId(), id) << "searched for " << m_model[id].subject << "; steps: " << m_log.str();
    }

    void SwitchLanguage()
    {
        const int row = static_cast<int>(m_random() % 2);
        wxTEST_DIALOG(Command(ID_LANGUAGE),
                      ExpectDialog<wxSingleChoiceDialog>([row](wxSingleChoiceDialog* d) {
                          d->SetSelection(row);
                          return int(wxID_OK);
                      }));
        // The chooser's rows are the stored language's values.
        m_language = row;
    }

    /// The preferences the walk set, as another copy of the program reads them.
    void CheckSettings()
    {
        QuorvelConfig stored;
        if (m_fontSize)
        {
            EXPECT_EQ(stored.GetInt(INT_EDITOR_FONT_SIZE), m_fontSize) << "another copy's setting was undone";
        }
        if (m_language >= 0)
        {
            EXPECT_EQ(stored.GetInt(INT_LANGUAGE), m_language) << "the language chosen was undone";
        }
    }

    /// A store that fails while the user moves on by one command or another:
    /// the text stays, and is stored once the notepad can be written again.
    void FailingSwitch()
    {
        const std::string id = CurrentId();
        const std::string word = RandomWord();
        // Writes fail from before the typing, so autosave cannot store the
        // word first: the command below must find it unsaved. One box at most
        // for the failing notepad, whichever store meets it first.
        RawExec(
            m_path,
            "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        auto box = ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_OK); }).Optional();
        wxTEST_DIALOG(Type(word), box);
        SetModel(id, m_model[id].subject, Shown(id) + word);
        m_dirty.insert(id);
        std::string other = PickNote();
        if (m_model.size() > 1)
            while (other == id)
                other = PickNote();
        // Moving to another note is what users do most, so half the time.
        const unsigned roll = m_random() % 10;
        const unsigned how = roll < 5 ? 0 : roll - 4;
        const std::string name[] = {"click", "search", "properties", "add", "language", "synchronize"};
        m_detail = name[how];
        auto props =
            ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog*) { return int(wxID_OK); });
        switch (how)
        {
        case 0:
        {
            // The selection goes back to our note, so the click is done once
            // the tree has told its change, not when the other note shows.
            const std::vector<wxString> labels = TreeLabels(Tree());
            const auto row =
                std::find(labels.begin(), labels.end(), wxString::FromUTF8(m_model[other].subject));
            ASSERT_NE(row, labels.end());
            const int before = g_selectionChanges;
            Tree()->Bind(wxEVT_TREE_SEL_CHANGED, &CountSelectionChange);
            wxTEST_DIALOG(ClickNodeUntil(Tree(), static_cast<int>(row - labels.begin()),
                                         [before] { return g_selectionChanges != before; }),
                          box);
            Tree()->Unbind(wxEVT_TREE_SEL_CHANGED, &CountSelectionChange);
            break;
        }
        case 1: Search(m_model[other].subject, other, true); break;
        case 2: wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES), props.Optional(), box, box); break;
        case 3:
            wxTEST_DIALOG(Command(ID_ADD_NOTE), box,
                          ExpectDialog<QuorvelEntryPropsDialog>([&](QuorvelEntryPropsDialog* d) {
                              d->GetTitleField()->SetValue("Note " + std::to_string(++m_titles));
                              return int(wxID_OK);
                          }).Optional(),
                          box, box);
            break;
        case 4:
            wxTEST_DIALOG(Command(ID_LANGUAGE), box,
                          ExpectDialog<wxSingleChoiceDialog>([this](wxSingleChoiceDialog* d) {
                              d->SetSelection(1);
                              m_language = 1;
                              return int(wxID_OK);
                          }).Optional(),
                          box, box);
            break;
        default: wxTEST_DIALOG(Command(wxID_SAVE), box, box, box); break;
        }
        YieldForEvents();
        EXPECT_EQ(CurrentId(), id) << "a failed store must not switch notes";
        RawExec(m_path, "DROP TRIGGER refuse;");
    }

    /// A note typed while the disk under the notepad is full: the store fails
    /// (one box), and the text reaches the notepad by one way or another.
    void FullDiskStep()
    {
        const std::string id = CurrentId();
        const std::string word = RandomWord();
        m_disk->Fill(m_path);
        auto box = ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_OK); }).Optional();
        // Long enough for the autosave to meet the full disk.
        wxTEST_DIALOG((Type(word), SpinFor(600ms)), box);
        SetModel(id, m_model[id].subject, Shown(id) + word);
        m_dirty.insert(id);
        const unsigned how = m_random() % 3;
        const std::string name[] = {"room again, then synchronize", "close, room, try again",
                                    "ended while full, offered at the next start"};
        m_detail = name[how];
        switch (how)
        {
        case 0:
            m_disk->Free();
            Command(wxID_SAVE);
            break;
        case 1:
        {
            const wxWeakRef<QuorvelFrame> frame(m_frame);
            wxTEST_DIALOG(Command(wxID_EXIT),
                          ExpectDialog<UnsavedNoteDialog>([this](UnsavedNoteDialog* dialog) {
                              EXPECT_NE(dialog->GetMessage().Find("database or disk is full"), wxNOT_FOUND);
                              m_disk->Free();
                              return int(UnsavedNoteDialog::kTryAgain);
                          }));
            YieldForEvents();
            ASSERT_TRUE(!frame || frame->IsBeingDeleted()) << "the window stayed open";
            m_frame = nullptr;
            Stop();
            StartWith(m_path, wxString::FromUTF8(id));
            break;
        }
        default:
            // Nobody answers: the text stays in its recovery file only.
            wxTEST_DIALOG(Stop(), box, box);
            m_disk->Free();
            wxTEST_DIALOG(StartWith(m_path, wxString::FromUTF8(id)),
                          ExpectDialog<RecoveredTextDialog>([this, id](RecoveredTextDialog* dialog) {
                              EXPECT_EQ(dialog->GetTextView()->GetValue(), Displayed(m_model[id].text));
                              return int(RecoveredTextDialog::kRestore);
                          }));
            break;
        }
        m_disk->Free();
        ASSERT_TRUE(m_frame && m_frame->GetDb().IsOpen());
    }

    /// The notepad is moved away while open and a note is typed; the user
    /// saves the whole notepad, where it was or under a new name, from the
    /// failure box, the menu or the closing dialog, and goes on there.
    void MovedNotepadStep()
    {
        const std::string id = CurrentId();
        const std::string word = RandomWord();
        const std::string away = m_dir.File("away-" + std::to_string(++m_moves) + ".dry");
        ASSERT_EQ(std::rename(m_path.c_str(), away.c_str()), 0);
        const std::string copy =
            m_random() % 2 ? m_path : m_dir.File("saved-" + std::to_string(m_moves) + ".dry");
        const unsigned how = m_random() % 3;
        const std::string name[] = {"saved from the failure box", "saved from the menu",
                                    "saved when closing"};
        m_detail = name[how] + std::string(copy == m_path ? " where it was" : " under a new name");
        bool boxShown = false;
        const wxString moved = wxString::FromUTF8(m_path);
        // One box for a store that fails, unless the last one failed too.
        auto box = ExpectDialog<wxMessageDialog>([&boxShown, how, moved](wxMessageDialog* dialog) {
                       boxShown = true;
                       // Whichever language the walk chose: the file is named.
                       EXPECT_NE(MessageOf(dialog).Find(moved), wxNOT_FOUND) << MessageOf(dialog);
                       return int(how == 0 ? wxID_HELP : wxID_OK);
                   }).Optional();
        const wxString chosen = wxString::FromUTF8(copy);
        const wxString failing = wxString::Format(wxGetTranslation("The note is not saved: %s"), "");
        // Until the autosave has met the moved file.
        const auto met = [&] { return boxShown || StatusText(0).StartsWith(failing); };
        wxTEST_DIALOG((Type(word), SpinUntil(met)), box, ExpectFileDialog(chosen).Optional());
        switch (how)
        {
        case 0:
            if (!boxShown)
            {
                m_detail += ", no box: from the menu";
                wxTEST_DIALOG(Command(ID_SAVE_NOTEPAD_AS), ExpectFileDialog(chosen));
            }
            break;
        case 1: wxTEST_DIALOG(Command(ID_SAVE_NOTEPAD_AS), ExpectFileDialog(chosen)); break;
        default:
        {
            const wxWeakRef<QuorvelFrame> frame(m_frame);
            wxTEST_DIALOG(Command(wxID_EXIT), ExpectDialog<UnsavedNoteDialog>([](UnsavedNoteDialog*) {
                              return int(UnsavedNoteDialog::kSaveNotepadAs);
                          }),
                          ExpectFileDialog(chosen));
            YieldForEvents();
            ASSERT_TRUE(!frame || frame->IsBeingDeleted()) << "the window stayed open";
            m_frame = nullptr;
            Stop();
            StartWith(copy, wxString::FromUTF8(id));
            break;
        }
        }
        SetModel(id, m_model[id].subject, Shown(id) + word);
        m_dirty.insert(id);
        m_path = copy;
        ASSERT_EQ(m_frame->GetNotepadPath(), chosen);
        EXPECT_FALSE(StatusText(0).StartsWith(failing)) << StatusText(0);
    }

    /// The second notepad changes or deletes a note this one has sent, and
    /// this one synchronises by one of the commands that do.
    void RemoteChangeReachesUs()
    {
        ASSERT_TRUE(m_remote->Run()) << "the second notepad's run";
        std::vector<std::string> targets;
        for (const auto& [id, note] : m_model)
        {
            const auto there = m_remote->Get(id);
            if (there && !there->deleted && IsClean(id))
                targets.push_back(id);
        }
        if (targets.empty())
            return;
        std::string id = targets[m_random() % targets.size()];
        // Mostly the note on screen: that is where a stale editor would show.
        if (std::find(targets.begin(), targets.end(), CurrentId()) != targets.end() && m_random() % 3 != 0)
            id = CurrentId();
        const bool remove = m_random() % 4 == 0;
        Entry entry = *m_remote->Get(id);
        entry.updated = StorageNow();
        if (remove)
            ASSERT_TRUE(m_remote->db.DeleteEntry(entry));
        else
        {
            entry.text = "remote" + RandomWord();
            ASSERT_TRUE(m_remote->db.SetEntry(entry));
        }
        Tick();
        ASSERT_TRUE(m_remote->Run()) << "the second notepad's run";
        Tick();
        const std::string before = StoredSynch();
        const unsigned how = m_random() % 5;
        const std::string name[] = {"synchronize", "cancel open", "cancel new", "close and reopen",
                                    "open same"};
        m_detail = std::string(remove ? "deletion" : "edit") + " of " + id + ", then " + name[how];
        switch (how)
        {
        case 0: Command(wxID_SAVE); break;
        case 1:
            wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(m_path), wxID_CANCEL));
            break;
        case 2:
            wxTEST_DIALOG(Command(wxID_NEW), ExpectDialog<QuorvelAuthWizard>(
                                                 [](QuorvelAuthWizard*) { return int(wxID_CANCEL); }));
            break;
        case 3: CloseAndReopen(); break;
        default: OpenSameNotepad(); break;
        }
        ASSERT_NE(StoredSynch(), before) << "no run reached its end";
        if (remove)
            m_model.erase(id);
        else
            SetModel(id, m_model[id].subject, entry.text);
    }

    /// New Notepad, answered with the notepad already open and "open it instead".
    void NewNotepadOnTheSameFile()
    {
        const wxString path = wxString::FromUTF8(m_path);
        wxTEST_DIALOG(Command(wxID_NEW), AnswerOfflineWizard(path),
                      ExpectDialog<wxMessageDialog>([](wxMessageDialog*) { return int(wxID_YES); }));
    }

    /// Another copy of the program stores its own edit of the note being
    /// typed; moving on must keep both texts.
    void OtherCopyEditsTheCurrentNote()
    {
        const std::string id = CurrentId();
        const std::string word = RandomWord();
        Type(word);
        // Ours is kept as a copy the check adopts.
        m_texts.insert(Shown(id) + word);
        const std::string theirs = "theirs" + RandomWord();
        {
            NotepadDb other;
            ASSERT_TRUE(other.OpenExisting(m_path));
            Entry entry;
            entry.id = id;
            ASSERT_TRUE(other.GetEntry(entry));
            entry.text = theirs;
            entry.updated = StorageNow();
            ASSERT_TRUE(other.SetEntry(entry));
        }
        SetModel(id, m_model[id].subject, theirs);
        m_dirty.insert(id);
        std::string next = PickNote();
        while (next == id)
            next = PickNote();
        // The copy is listed while the click is handled, so the rows move
        // under the pointer and the clicked row need not end up selected:
        // the click is done once our note is no longer current. Which note
        // is shown then does not matter here, only that every text is kept
        // (the model check after the step).
        const std::vector<wxString> labels = TreeLabels(Tree());
        const auto row = std::find(labels.begin(), labels.end(), wxString::FromUTF8(m_model[next].subject));
        ASSERT_NE(row, labels.end());
        ClickNodeUntil(Tree(), static_cast<int>(row - labels.begin()),
                       [this, id] { return CurrentId() != id; });
        YieldForEvents();
    }

    /// The program ends while another copy holds the notepad a little past
    /// the busy time-out, so the first account read at shutdown fails and the
    /// ones after it succeed. Off-line for this end, so no silent run reads
    /// the account first, and everything is stored before, so the shutdown's
    /// own store does not meet the lock.
    void ShutdownWhileAnotherCopyHoldsTheNotepad()
    {
        const wxString last = wxString::FromUTF8(CurrentId());
        Command(wxID_SAVE);
        Seed([](QuorvelConfig& c) { c.SetBool(BOOL_WORK_OFFLINE, true); });
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::thread holder([other] {
            std::this_thread::sleep_for(6500ms);
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        Stop();
        holder.join();
        sqlite3_close(other);
        Seed([](QuorvelConfig& c) { c.SetBool(BOOL_WORK_OFFLINE, false); });
        StartWith(m_path, last);
        ASSERT_TRUE(m_frame->GetDb().IsOpen());
    }

    /// Another copy of the program stores a preference while this one
    /// changes another (the language): neither undoes the other's.
    void OtherCopyChangesASetting()
    {
        m_fontSize = 9 + static_cast<int>(m_random() % 8);
        QuorvelConfig other;
        other.SetInt(INT_EDITOR_FONT_SIZE, m_fontSize);
        SwitchLanguage();
    }

    void Pause() { SpinFor(std::chrono::milliseconds(100 + m_random() % 500)); }

    /// Lets the window run until the condition holds, for a long while at most.
    static void SpinUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!condition() && std::chrono::steady_clock::now() < end)
        {
            YieldForEvents(1);
            wxMilliSleep(10);
        }
        EXPECT_TRUE(condition()) << "waited 20 s";
    }

    std::unique_ptr<FullDisk> m_disk;
    /// How many times the notepad was moved away.
    int m_moves = 0;
    std::map<std::string, ModelNote> m_model;
    /// Every title and text a note held, for telling a conflict copy.
    std::set<std::string> m_subjects;
    std::set<std::string> m_texts;
    /// Notes changed here since this notepad's last complete run.
    std::set<std::string> m_dirty;
    StorageTime m_now;
    std::unique_ptr<LocalSyncServer> m_server;
    std::unique_ptr<Client> m_remote;
    std::mt19937 m_random;
    int m_titles = 0;
    /// The editor font size another copy stored, and the language chosen
    /// here; 0 and -1 until the walk sets them.
    int m_fontSize = 0;
    int m_language = -1;
    /// Every step so far, for failure messages.
    std::ostringstream m_log;
    /// How the last step went about it, for the log.
    std::string m_detail;
};

} // namespace

TEST_F(RandomWalkTest, NoNoteIsLostOrMixedWhateverTheUserDoes)
{
    const unsigned seed = EnvNumber("BRINDLET_WALK_SEED", 20261214);
    const unsigned steps = EnvNumber("BRINDLET_WALK_STEPS", BRINDLET_WALK_DEFAULT_STEPS);
    RecordProperty("seed", std::to_string(seed));
    m_random.seed(seed);

    LocalSyncServer::Options options;
    options.accounts = {{"ala", "secret"}};
    m_server = std::make_unique<LocalSyncServer>(options);
    ASSERT_TRUE(m_server->IsRunning()) << m_server->ErrorText();
    Seed([this](QuorvelConfig& c) { c.SetString(STRING_SERVICE_URL, m_server->BaseUrl()); });

    // "Zażółć" in Windows-1250, as older notepads hold it.
    const std::string legacy = "Za\xbf\xf3\xb3\xe6";
    m_path = MakeNotepadFile(
        m_dir,
        {{"id-1", "First", "0", "one"}, {"id-2", "Second", "1", "two"}, {"id-3", "Third", "0", legacy}});
    {
        NotepadDb db;
        ASSERT_TRUE(db.OpenExisting(m_path));
        ASSERT_TRUE(db.SetAccount("ala", "secret", true));
    }
    SetModel("id-1", "First", "one");
    SetModel("id-2", "Second", "two");
    SetModel("id-3", "Third", legacy);
    // Logging in by itself, the notepad sends its notes at start.
    StartWith(m_path, "id-1");
    ASSERT_FALSE(StoredSynch().empty()) << "the start-up run";
    m_remote = std::make_unique<Client>(m_dir.File("second.dry"), m_server->BaseUrl(), "ala", "secret");

    std::ostringstream& log = m_log;
    std::map<std::string, int> counts;
    std::string synch = StoredSynch();
    for (unsigned i = 0; i < steps && !HasFailure(); ++i)
    {
        Tick();
        const auto began = std::chrono::steady_clock::now();
        const bool hasNote = !CurrentId().empty();
        const unsigned choice = m_random() % 106;
        std::string name;
        if (m_model.empty() || choice < 8)
            name = "add", AddNote();
        else if (!hasNote || choice < 22)
            name = "select", SelectNote();
        else if (choice < 39)
            name = "type", TypeWord();
        else if (choice < 44)
            name = "rename", Rename();
        else if (choice < 48 && m_model.size() > 1)
            name = "delete", DeleteNote();
        else if (choice < 52)
            name = "import", Import();
        else if (choice < 56)
            name = "search", SearchNote();
        else if (choice < 68)
            name = "remote change", RemoteChangeReachesUs();
        else if (choice < 71)
            name = "open same notepad", OpenSameNotepad();
        else if (choice < 74)
            name = "cancel open and new", CancelOpenAndNew();
        else if (choice < 77)
            name = "close and reopen", CloseAndReopen();
        else if (choice < 85)
            name = "failing command", FailingSwitch();
        else if (choice < 88)
            name = "new notepad on the same file", NewNotepadOnTheSameFile();
        else if (choice < 91 && m_model.size() > 1)
            name = "other copy edits the current note", OtherCopyEditsTheCurrentNote();
        else if (choice < 94)
            name = "language", SwitchLanguage();
        else if (choice < 96)
            name = "restart while the notepad is away", RestartWhileTheNotepadIsAway();
        else if (choice < 98)
            name = "another copy changes a setting", OtherCopyChangesASetting();
        else if (choice < 99)
            name = "shutdown while another copy holds the notepad", ShutdownWhileAnotherCopyHoldsTheNotepad();
        else if (choice < 100)
            name = "pause", Pause();
        else if (choice < 103 && hasNote)
            name = "full disk", FullDiskStep();
        else if (hasNote)
            name = "moved notepad", MovedNotepadStep();
        else
            name = "pause", Pause();
        if (!m_detail.empty())
            name += " (" + m_detail + ")";
        m_detail.clear();
        log << i << ':' << name << ' ';
        ++counts[name.substr(0, name.find(" ("))];
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        if (took > 2s)
            std::cout << "step " << i << " (" << name << ") took " << took.count() << " ms\n";
        Check("seed " + std::to_string(seed) + ", step " + std::to_string(i) + " (" + name
              + "); steps: " + log.str());
        {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(i) + " (" + name + ")");
            CheckSettings();
        }
        // A run that reached its end sent everything stored before it.
        const std::string now = StoredSynch();
        if (now != synch)
            m_dirty.clear();
        synch = now;
    }
    std::cout << "seed " << seed << ":";
    for (const auto& [name, count] : counts)
        std::cout << ' ' << name << ' ' << count << ',';
    std::cout << " notes at the end " << m_model.size() << '\n';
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
