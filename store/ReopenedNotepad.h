#pragma once

#include "store/NoteList.h"
#include "store/NotepadDb.h"

#include <future>
#include <memory>
#include <string>

/// The notepad of the last session, opened and listed on a worker thread
/// while the program starts: the toolkit and the window are built meanwhile.
/// The worker's connection is used by no one else until Take hands it over;
/// one never taken is closed once its worker is done (destruction waits).
class ReopenedNotepad
{
public:
    /// Starts opening path (an existing notepad; never created) and listing
    /// its notes in the title order in force then (the list tells which).
    /// Without a thread to be had, both happen in Take.
    explicit ReopenedNotepad(std::string path);
    ReopenedNotepad(const ReopenedNotepad&) = delete;
    ReopenedNotepad& operator=(const ReopenedNotepad&) = delete;

    const std::string& Path() const { return m_path; }

    /// Waits for the worker. When the file opened, db (closed) takes it over,
    /// notes get its listing and the count (-1 when the listing failed) is
    /// returned. -2 when the file did not open: nothing is handed over, and
    /// the caller opens it itself to tell why. Once only.
    int Take(NotepadDb& db, NoteList& notes);

    static constexpr int kNotOpened = -2;

private:
    struct Work
    {
        NotepadDb db;
        NoteList notes;
        int count = kNotOpened;
    };
    static std::unique_ptr<Work> OpenAndList(const std::string& path);

    std::string m_path;
    std::future<std::unique_ptr<Work>> m_work;
};
