/*
 * Converts a note's dates and deleted flag to the texts the database keeps, and fills a whole note
 * from such texts.
 */
#include "store/Entry.h"

std::string Entry::GetDateText() const
{
    return FormatStorageDate(date);
}

std::string Entry::GetUpdatedText() const
{
    return FormatStorageDate(updated);
}

std::string Entry::GetDeletedText() const
{
    return deleted ? "1" : "0";
}

void Entry::FillFromTexts(const std::string& dateText, const std::string& updatedText,
                          const std::string& categoryText, const std::string& subjectText,
                          const std::string& textText, const std::string& idText,
                          const std::string& deletedText, const std::string& sortText,
                          const std::string& extraText)
{
    ParseStorageDate(dateText, date);
    ParseStorageDate(updatedText, updated);
    category = categoryText;
    subject = subjectText;
    text = textText;
    id = idText;
    // Nine empty texts, as NotepadDb::GetEntry passes for an unknown id, leave the note marked
    // deleted, because "" is not "0".
    deleted = IsDeletedText(deletedText);
    sort = sortText;
    extra = extraText;
}
