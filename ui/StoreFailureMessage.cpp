/*
 * Turns a failed notepad operation into words for the user and shows them in an error box. The
 * task picks a translated caption and a text template, the notepad's name is put into the
 * template, and a technical detail, if given, goes below it. Both boxes build their message
 * through the same function, so a failure reads alike in either. Nothing is retried or repaired
 * here; the one answer passed back is whether the user asked to save a copy.
 */
#include "ui/StoreFailureMessage.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace {
// The wording of one failure before the file name is filled in. A literal percent sign in the text
// would have to be doubled, because the text later serves as a format string.
struct Words
{
    wxString caption;
    wxString text; // one %s: the notepad's file
};

// Looks the strings up anew on each call, so they follow the language in force at that moment.
// Translations must keep the single %s, as the caller passes exactly one argument for it.
Words WordsFor(StoreTask task)
{
    switch (task)
    {
    // Tells the user the changes are still on the screen and will be saved later, so it fits only
    // where the editor keeps the unsaved text.
    case StoreTask::SaveNote:
        return {_("Note not saved"),
                _("Your latest changes to this note could not be saved in the notepad %s.\n"
                  "They are still on the screen and will be saved as soon as the notepad can be written "
                  "again. Make sure the disk has free space and that the file is not read-only or locked "
                  "by another program. Until then, keep a copy of the text with Note > Export .txt.")};
    case StoreTask::ReadNote:
        return {_("Note not shown"),
                _("The note could not be read from the notepad %s.\n"
                  "Choose it again in a moment. If it keeps failing, close the notepad and open it again; "
                  "the file may be damaged or in use by another program.")};
    case StoreTask::AddNote:
        return {_("Note not added"),
                _("The new note could not be added to the notepad %s.\n"
                  "Make sure the disk has free space and that the file is not read-only or locked by "
                  "another program, then add the note again.")};
    case StoreTask::DeleteNote:
        return {_("Note not deleted"),
                _("The note could not be deleted from the notepad %s; it is still there.\n"
                  "Make sure the file is not read-only or locked by another program, then delete the "
                  "note again.")};
    case StoreTask::ListNotes:
        return {_("Notes not listed"),
                _("The list of notes could not be read from the notepad %s, so no notes are shown. No "
                  "note has been deleted.\n"
                  "Close the notepad and open it again. If it keeps failing, the file may be damaged: "
                  "open a backup copy of it instead.")};
    case StoreTask::SearchNotes:
        return {_("Search failed"),
                _("The notes in the notepad %s could not be searched.\n"
                  "Search again in a moment. If it keeps failing, close the notepad and open it again.")};
    case StoreTask::OpenNotepad:
        return {_("Notepad not opened"),
                _("The file %s could not be opened as a notepad.\n"
                  "It may be damaged, may not be a notepad at all, or may be locked by another program. "
                  "Choose another file, or open a backup copy of this one.")};
    case StoreTask::FindNotepad:
        return {_("Notepad not opened"),
                _("The notepad %s cannot be found. It may have been moved or deleted, or it is on a disk "
                  "that is not connected.")};
    case StoreTask::CreateNotepad:
        return {_("Notepad not created"),
                _("The new notepad %s could not be created.\n"
                  "Make sure the folder exists, that you may save files in it and that the disk has free "
                  "space, then choose New Notepad again, perhaps with another folder.")};
    case StoreTask::CloseNotepad:
        return {_("Notepad not closed"),
                _("The notepad %s could not be closed properly. The notes saved so far are kept in it.\n"
                  "Quit the program and start it again.")};
    case StoreTask::KeepOriginalBytes:
        return {
            _("Note stays read-only"),
            _("The original bytes of this note could not be kept in a copy in the notepad %s, so the note "
              "stays read-only and nothing was changed.\n"
              "Make sure the disk has free space and that the file is not read-only or locked by another "
              "program, then try again.")};
    // Same caption as SaveNote but other advice: with the file gone from its place, freeing space
    // or unlocking it would not help, so the text points to saving a copy or exporting.
    case StoreTask::SaveNoteNotepadGone:
        return {
            _("Note not saved"),
            _("Your latest changes to this note could not be saved: the notepad %s was moved, renamed or "
              "deleted while it was open.\n"
              "They are still on the screen. Choose Save Notepad As to save the whole notepad with them in "
              "a file of your choice and go on working there, or keep the note's text with Note > Export "
              ".txt.")};
    // Here %s is the file that was to be written, not the notepad that stays open.
    case StoreTask::SaveNotepadCopy:
        return {_("Notepad not saved"),
                _("The notepad could not be saved as %s; the program goes on with the notepad it had open.\n"
                  "Make sure the folder exists, that you may save files in it and that the disk has free "
                  "space, then try again, perhaps in another folder or on another disk.")};
    case StoreTask::SynchronizeNotes:
        return {_("Synchronization stopped"),
                _("The notes in the notepad %s could not be read, so nothing was synchronized and nothing "
                  "was changed.\n"
                  "Close the notepad, open it again and synchronize once more.")};
    }
    // Reached only by a value that no case names; caption and text are then empty. Without a
    // default label, compilers can warn when a new task has no case.
    return {};
}
} // namespace

// Composes the message without showing it. The name and the detail go in as arguments, never as
// format strings, so a percent sign in either is shown as it is. For AddNote with "a.db" and the
// detail "disk full", the text starts "The new note could not be added to the notepad a.db." and
// ends, after a blank line, with "Details: disk full". An empty detail adds neither the blank line
// nor the label.
StoreFailureMessage DescribeStoreFailure(StoreTask task, const wxString& notepad, const wxString& detail)
{
    const Words words = WordsFor(task);
    wxString text = wxString::Format(words.text, notepad);
    // The technical reason last: the person reads what it means first.
    if (!detail.empty())
        text += "\n\n" + wxString::Format(_("Details: %s"), detail);
    return {words.caption, text};
}

// Blocks until the user closes the box; there is no choice to report back.
void ShowStoreFailure(wxWindow* parent, StoreTask task, const wxString& notepad, const wxString& detail)
{
    const StoreFailureMessage message = DescribeStoreFailure(task, notepad, detail);
    wxMessageBox(message.text, message.caption, wxOK | wxICON_ERROR, parent);
}

// Shows the same message with a second button and returns true only when that button was pressed.
// Saving the copy is left to the caller.
bool ShowSaveFailureOfferingCopy(wxWindow* parent, StoreTask task, const wxString& notepad,
                                 const wxString& detail)
{
    const StoreFailureMessage message = DescribeStoreFailure(task, notepad, detail);
    // OK stays the default answer and what closing the box means.
    wxMessageDialog box(parent, message.text, message.caption, wxOK | wxHELP | wxICON_ERROR);
    // The Help button is borrowed for the offer, which is why the answer is compared with
    // wxID_HELP. The label has to be set before the box is shown.
    box.SetHelpLabel(_("Save Notepad As..."));
    return box.ShowModal() == wxID_HELP;
}
