#pragma once

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/wizard.h>

#include <functional>
#include <optional>
#include <vector>

/// Lets pending events, CallAfter calls and deferred destruction run.
void YieldForEvents(int rounds = 3);

/// Types through the system's input into the window with the focus, one
/// key at a time as a person would, letting each key be handled.
void TypeText(const wxString& text);

/// Answers a modal dialog of type T by running a function on it; the
/// function's result becomes ShowModal()'s result.
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>>
{
public:
    explicit ExpectDialog(std::function<int(T*)> answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_answer(dialog); }

private:
    std::function<int(T*)> m_answer;
};

/// Puts path into a file dialog as the user would and gives the answer (GTK
/// takes the path only after a few events).
int AnswerFileDialog(wxFileDialog* dialog, const wxString& path, int answer = wxID_OK);

/// Answers a file dialog with a path. The toolkit's own expectation returns
/// an empty path on GTK: the chooser takes the new path only after a few events.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog>
{
public:
    explicit ExpectFileDialog(const wxString& path, int answer = wxID_OK) : m_path(path), m_answer(answer) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    wxString m_path;
    int m_answer;
};

/// Gives a dialog (the toolkit's or GTK's own message box) the keyboard, as
/// a window manager would, then presses the keys in turn, each a key code
/// and its modifiers, as a person would.
void PressKeysIn(wxWindow* dialog, const std::vector<std::pair<int, int>>& keys);

/// Moves the pointer onto the middle of a window and clicks it, as a person would.
void ClickWindow(wxWindow* window);

/// Clicks a tool of a tool bar with the mouse. False when the bar shows no
/// tool with that id.
bool ClickTool(wxToolBar* bar, int id);

/// Lets dialogs run their real modal loop while a test drives them as a
/// person would. The drivers take the dialogs in the order they are given;
/// each runs inside its dialog's loop and must close it with a click or a
/// key. Not to be mixed with wxTEST_DIALOG, whose hook answers every dialog
/// itself; a dialog nobody drives still fails the test.
class DriveDialogs : public wxModalDialogHook
{
public:
    DriveDialogs();
    ~DriveDialogs() override;
    DriveDialogs(const DriveDialogs&) = delete;
    DriveDialogs& operator=(const DriveDialogs&) = delete;

    template <class T>
    DriveDialogs& On(std::function<void(T*)> drive)
    {
        m_drivers.push_back([drive](wxDialog* dialog) {
            T* typed = dynamic_cast<T*>(dialog);
            if (typed)
                drive(typed);
            return typed != nullptr;
        });
        return *this;
    }

    /// Whether a driver holds this dialog (asked by the unexpected-dialog net).
    static bool IsDriven(wxDialog* dialog);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<std::function<bool(wxDialog*)>> m_drivers;
    size_t m_next = 0;
};

/// Expects one message box with this text and caption and answers it; with
/// errorIcon given, also whether it shows the error icon.
inline ExpectDialog<wxMessageDialog> ExpectMessage(const wxString& text, const wxString& caption,
                                                   int answer = wxID_OK,
                                                   std::optional<bool> errorIcon = std::nullopt)
{
    return ExpectDialog<wxMessageDialog>([text, caption, answer, errorIcon](wxMessageDialog* box) {
        EXPECT_EQ(box->GetMessage(), text);
        EXPECT_EQ(box->GetTitle(), caption);
        if (errorIcon)
        {
            EXPECT_EQ((box->GetMessageDialogStyle() & wxICON_ERROR) != 0, *errorIcon) << text;
        }
        return answer;
    });
}

/// The message text of a message dialog seen by a test hook.
wxString MessageOf(wxMessageDialog* dialog);
