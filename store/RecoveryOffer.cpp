#include "store/RecoveryOffer.h"

#include "store/NotepadDb.h"

RecoveryOffer DecideRecoveryOffer(const RecoveredText& recovered, const Entry& stored)
{
    if (stored.deleted)
        return RecoveryOffer::AsNewNoteGone;
    if (stored.text == recovered.text)
        return RecoveryOffer::AlreadyStored;
    // Both the time and the text: another program may store a change in the
    // same second, or leave the time alone.
    if (stored.GetUpdatedText() == recovered.baseUpdated
        && RecoveryJournal::TextHash(stored.text) == recovered.baseHash)
        return RecoveryOffer::IntoNote;
    return RecoveryOffer::AsNewNoteChanged;
}

RecoveryOffer DecideRecoveryOffer(const RecoveredText& recovered, NotepadDb& db)
{
    Entry stored;
    stored.id = recovered.noteId;
    if (!db.IsOpen() || !db.GetEntry(stored))
        return RecoveryOffer::NotNow;
    return DecideRecoveryOffer(recovered, stored);
}

void SetRecoveryBase(RecoveredText& recovered, const Entry& stored)
{
    recovered.baseUpdated = stored.GetUpdatedText();
    recovered.baseHash = RecoveryJournal::TextHash(stored.text);
}
