#pragma once

#include <wx/string.h>

class wxWindow;

/// What the user was doing when the notepad failed them.
enum class StoreTask
{
    SaveNote,
    ReadNote,
    AddNote,
    DeleteNote,
    ListNotes,
    SearchNotes,
    OpenNotepad,
    /// Opening a notepad file that is not there (no store detail).
    FindNotepad,
    CreateNotepad,
    CloseNotepad,
    /// Keeping a note's original bytes in a copy before it becomes editable.
    KeepOriginalBytes,
    /// Saving a note into a notepad whose file was moved or deleted while open.
    SaveNoteNotepadGone,
    /// Saving the whole notepad in another file (the file named is that one).
    SaveNotepadCopy,
    /// Last, so that checks can go through every task up to it.
    SynchronizeNotes,
};

/// A failure of the notepad put into the user's words.
struct StoreFailureMessage
{
    /// Short and human, never the name of a function.
    wxString caption;
    /// What happened to the note or notepad (naming its file) and what to
    /// do, then "Details:" and the detail.
    wxString text;
};

/// The one place that words store failures, in the interface language.
/// notepad: the notepad's file; detail: the store's own reason (SQLite's
/// English text), "" for none.
StoreFailureMessage DescribeStoreFailure(StoreTask task, const wxString& notepad, const wxString& detail);

/// The same shown in an error box over parent (none: the toolkit's choice).
void ShowStoreFailure(wxWindow* parent, StoreTask task, const wxString& notepad, const wxString& detail);

/// The box of a note that could not be saved, with a second button that
/// saves the whole notepad in another file: true when that was chosen.
bool ShowSaveFailureOfferingCopy(wxWindow* parent, StoreTask task, const wxString& notepad,
                                 const wxString& detail);
