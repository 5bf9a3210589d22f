#pragma once

#include "store/Entry.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

class QuorvelPanel;
class QuorvelTextCtrl;

/// A note as a test writes it into a notepad.
struct SeedNote
{
    std::string id;
    std::string subject;
    std::string text;
    std::string category = "1";
};

/// Starts the application on a notepad holding the given notes, the first
/// one (in subject order) current.
class NoteCommandsTest : public AppTest
{
protected:
    void TearDown() override;

    void StartWith(const std::vector<SeedNote>& notes);
    /// The stored row (through the frame's own connection).
    Entry Stored(const std::string& id);
    /// Number of rows, deleted or not.
    int RowCount();
    QuorvelPanel* Panel();
    QuorvelTextCtrl* Editor();
    wxString StatusText(int field);
    /// Sends the add-note command, answering the properties dialog with a
    /// title and flag and the given button code.
    void AddNote(const wxString& title, bool isPrivate = true, int answer = wxID_OK);
    /// Expects one message box with this caption and text (and the error
    /// icon when errorIcon is set).
    void ExpectErrorBox(const std::function<void()>& action, const wxString& caption, const wxString& text,
                        bool errorIcon = true);

    TempDir m_dir;
    std::string m_path;
};
