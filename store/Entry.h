#pragma once

#include "store/StorageDate.h"

#include <string>

/// One note: a row of the table `entries` held in memory.
struct Entry
{
    StorageTime date;     ///< creation time; invalid in a new entry
    StorageTime updated;  ///< last modification time; invalid in a new entry
    std::string category; ///< "1" private, "0" public
    std::string subject;  ///< the title
    std::string text;     ///< the body
    std::string id;       ///< unique in the notepad
    bool deleted = false; ///< marked deleted (rows are never removed)
    std::string sort;     ///< kept as read
    std::string extra;    ///< kept as read; filled by the synchronisation

    /// `date` as storage date text ("" when invalid).
    std::string GetDateText() const;
    /// `updated` as storage date text ("" when invalid).
    std::string GetUpdatedText() const;
    /// `deleted` as stored: "1" or "0".
    std::string GetDeletedText() const;

    /// Sets all nine fields from their stored texts. A time that does not parse keeps
    /// its old value; any deleted text other than "0" means deleted.
    void FillFromTexts(const std::string& dateText, const std::string& updatedText,
                       const std::string& categoryText, const std::string& subjectText,
                       const std::string& textText, const std::string& idText, const std::string& deletedText,
                       const std::string& sortText, const std::string& extraText);

    /// Reads a stored deleted flag: anything but "0" (also "" and NULL) is deleted.
    static bool IsDeletedText(const std::string& deletedText) { return deletedText != "0"; }
};
