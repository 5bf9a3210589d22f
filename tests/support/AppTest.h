#pragma once

#include "app/QuorvelConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
    /// Sends a menu or accelerator command to the main window.
    void Command(int id);

    QuorvelPanel* Pane();
    QuorvelTreeCtrl* Tree();
    QuorvelTextCtrl* Editor();
    /// The titles of the menu bar's menus, as shown.
    std::vector<wxString> MenuTitles();
    /// The labels of the notes list, in order, as shown.
    std::vector<wxString> TreeLabels();
    static std::vector<wxString> TreeLabels(const QuorvelTreeCtrl* tree);

    QuorvelFrame* m_frame = nullptr;
};
