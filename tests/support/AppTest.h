#pragma once

#include "app/QuorvelConfig.h"
#include "store/Entry.h"
#include "tests/support/NotepadBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/string.h>

class QuorvelFrame;
class QuorvelPanel;
class QuorvelTextCtrl;
class QuorvelTreeCtrl;

/// Starts and stops the real application in-process, as a person would,
/// with private settings (no splash, no first-run wizard unless asked).
class AppTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Changes stored settings before the next start.
    void Seed(const std::function<void(QuorvelConfig&)>& change);
    /// Runs the application's start-up and returns the main window.
    QuorvelFrame* Start();
    /// Closes the main window as the close box does and runs the shutdown.
    void Stop();
    /// Starts with a notepad reopened from the settings and a remembered note.
    QuorvelFrame* StartWith(const std::string& path, const wxString& lastId = wxString());
    /// Starts on a new notepad (m_path) holding the notes, with a remembered
    /// note or else the first one in title order current.
    QuorvelFrame* StartWith(const std::vector<TestNote>& notes, const wxString& lastId = wxString());
    /// Sends a menu or accelerator command to the main window.
    void Command(int id);

    QuorvelPanel* Pane();
    QuorvelTreeCtrl* Tree();
    QuorvelTextCtrl* Editor();
    /// Brings the main window to the front and gives the editor the keyboard
    /// focus, the cursor at pos (at the end when -1).
    void FocusEditor(long pos = -1);
    wxString StatusText(int field);
    /// A stored note, read through the main window's own connection.
    Entry StoredNote(const std::string& id);
    /// Number of stored notes, deleted or not.
    int RowCount();
    /// Sends the add-note command, answering the properties dialog with a
    /// title and flag and the given button code.
    void AddNote(const wxString& title, bool isPrivate = true, int answer = wxID_OK);
    /// The titles of the menu bar's menus, as shown.
    std::vector<wxString> MenuTitles();
    /// The labels of the notes list, in order, as shown.
    std::vector<wxString> TreeLabels();
    static std::vector<wxString> TreeLabels(const QuorvelTreeCtrl* tree);

    QuorvelFrame* m_frame = nullptr;
    /// The test's own folder for notepads and other files.
    TempDir m_dir;
    /// The notepad made by StartWith(notes).
    std::string m_path;
};
