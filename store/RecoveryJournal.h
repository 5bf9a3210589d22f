#pragma once

#include <string>
#include <vector>

/// Text typed into a note and not yet stored in its notepad, as a recovery
/// file keeps it.
struct RecoveredText
{
    std::string notepad;     ///< the notepad's file, as the program opened it
    std::string noteId;      ///< the note's id in that notepad
    std::string title;       ///< the note's title when the text was kept
    std::string category;    ///< its private flag then ("1" private, "0" public)
    std::string text;        ///< the text as typed, UTF-8
    std::string baseUpdated; ///< `updated` of the stored note the text was typed over
    std::string baseHash;    ///< TextHash of that stored note's text
    std::string saved;       ///< when the file was written, storage date text
    std::string file;        ///< where it was read from (set by Find)
};

/// Keeps the text of a note that its notepad does not hold yet in a small
/// file of its own in the program's state folder, so that a crash, a kill
/// or a full disk does not take it. Each journal (one run of the program)
/// writes files of its own, one per notepad and note: a file an earlier run
/// left is never written over. A file is replaced whole or not at all, and
/// only its owner may read it.
class RecoveryJournal
{
public:
    /// folder: where the files are kept; made (with its parents) when the
    /// first file is written.
    explicit RecoveryJournal(std::string folder);

    /// $XDG_STATE_HOME/program, or ~/.local/state/program when that is not
    /// set to an absolute path; "" without a home folder.
    static std::string DefaultFolder(const std::string& program);
    const std::string& Folder() const { return m_folder; }

    /// Writes the file of record's notepad and note through a temporary file
    /// renamed over it. False when it cannot be written; the file written
    /// before, if any, then stays as it was.
    bool Write(const RecoveredText& record) const;
    /// Removes this journal's file of that note of that notepad; true when
    /// there is none left.
    bool Remove(const std::string& notepad, const std::string& noteId) const;
    /// Removes a file that Find read.
    bool Remove(const RecoveredText& found) const;
    /// The files kept for the notepad by every journal, oldest first; files
    /// that cannot be read or are not recovery files are left alone and not
    /// listed.
    std::vector<RecoveredText> Find(const std::string& notepad) const;
    /// The file in which this journal keeps the text of that note of that notepad.
    std::string FileFor(const std::string& notepad, const std::string& noteId) const;
    /// Whether a file Find read is one of this journal's.
    bool IsOwn(const RecoveredText& found) const;

    /// The file's bytes for a record, and back. Parse is false (record
    /// untouched) for anything that is not a whole recovery file.
    static std::string Serialize(const RecoveredText& record);
    static bool Parse(const std::string& bytes, RecoveredText& record);
    /// A hash of a stored note's text, to tell later whether it changed.
    static std::string TextHash(const std::string& text);

private:
    std::string m_folder;
    /// Tells this journal's files from those of other runs.
    std::string m_run;
};
