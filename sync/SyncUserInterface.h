#pragma once

#include <wx/string.h>

/// Everything a synchronisation run shows or asks. The frame shows real
/// message boxes; tests record the calls and give fixed answers. Texts
/// arrive already translated.
class SyncUserInterface
{
public:
    virtual ~SyncUserInterface() = default;

    /// A Yes/No question; true for Yes.
    virtual bool AskYesNo(const wxString& text, const wxString& caption) = 0;
    /// A box with an OK button.
    virtual void ShowMessage(const wxString& text, const wxString& caption) = 0;
    /// Disables every top-level window and shows a busy window with the text.
    virtual void BeginBusy(const wxString& text) = 0;
    /// Closes the busy window and enables the windows again.
    virtual void EndBusy() = 0;
    /// Opens a web address in the user's browser.
    virtual void OpenAddress(const wxString& address) = 0;
};
