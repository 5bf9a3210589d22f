#pragma once

#include <wx/string.h>

/// Everything a synchronisation run shows or asks. The frame shows real
/// message boxes and a progress window; tests record the calls and give
/// fixed answers. Texts arrive already translated. Every call comes on the
/// thread that started the run.
class SyncUserInterface
{
public:
    virtual ~SyncUserInterface() = default;

    /// A Yes/No question; true for Yes.
    virtual bool AskYesNo(const wxString& text, const wxString& caption) = 0;
    /// A box with an OK button.
    virtual void ShowMessage(const wxString& text, const wxString& caption) = 0;
    /// The notepad's notes could not be read for the run; detail is the
    /// store's own reason. Worded by the caller, who knows the notepad.
    virtual void ShowNotesUnreadable(const wxString& detail) = 0;
    /// Disables every top-level window and shows that a run is under way;
    /// interactive runs show their progress with a Cancel button.
    virtual void BeginBusy(const wxString& text) = 0;
    /// Closes the busy window and enables the windows again.
    virtual void EndBusy() = 0;
    /// Opens a web address in the user's browser.
    virtual void OpenAddress(const wxString& address) = 0;

    /// Called often while the network works (tens of times a second): shows
    /// what is going on (done of total; total 0 when unknown) and keeps the
    /// window alive. False when the user asked to cancel.
    virtual bool Progress(const wxString& text, int done, int total)
    {
        (void)text;
        (void)done;
        (void)total;
        return true;
    }
    /// What a silent run has to say, for the status line.
    virtual void ShowStatus(const wxString& text) { (void)text; }
};
