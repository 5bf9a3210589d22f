#pragma once

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/wizard.h>

#include <functional>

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

/// The message text of a message dialog seen by a test hook.
wxString MessageOf(wxMessageDialog* dialog);
