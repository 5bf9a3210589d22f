#pragma once

#include "store/Entry.h"
#include "store/RecoveryJournal.h"

class NotepadDb;

/// What a recovery file found at start may give back, judged against the
/// note as the notepad holds it now. Nothing already stored is ever written
/// over: text typed over a note that has changed since comes back beside it.
enum class RecoveryOffer
{
    /// The notepad cannot be read now: ask again at the next opening.
    NotNow,
    /// The note holds that text already; the file has done its work.
    AlreadyStored,
    /// The note is as it was when the text was typed over it.
    IntoNote,
    /// The note was changed since: the text can come back as a new note.
    AsNewNoteChanged,
    /// The note was deleted since, or is not in this notepad.
    AsNewNoteGone,
};

/// The offer for a recovery file given the note's stored row (deleted when
/// it is missing, as GetEntry reads it).
RecoveryOffer DecideRecoveryOffer(const RecoveredText& recovered, const Entry& stored);
/// The same, reading the note from the notepad.
RecoveryOffer DecideRecoveryOffer(const RecoveredText& recovered, NotepadDb& db);
/// What a recovery file records of the stored note the text was typed over.
void SetRecoveryBase(RecoveredText& recovered, const Entry& stored);
