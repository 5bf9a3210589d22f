#pragma once

#include <wx/string.h>

#include <string>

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
    /// Shows that a run is under way and keeps back what would clash with
    /// it; interactive runs show their progress with a Cancel button.
    virtual void BeginBusy(const wxString& text) = 0;
    /// Closes the busy window and gives back what BeginBusy kept back.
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

    // The user may go on writing while a run waits for the network.

    /// The note whose text the user may be typing now; "" when none.
    virtual std::string EditedNote() { return std::string(); }
    /// Stores what the user typed into EditedNote() and has not stored yet,
    /// before the run writes that note. False when it cannot be stored now:
    /// the run then leaves the note as it is.
    virtual bool StoreEdits() { return true; }
    /// The run replaced or deleted this note here.
    virtual void NoteWritten(const std::string& id) { (void)id; }
};
