#pragma once

#include "store/Entry.h"

#include <functional>
#include <string>
#include <vector>

/// A note as a test writes it into a notepad: live, created and last changed at date.
struct TestNote
{
    std::string id;
    std::string subject;
    std::string category = "1"; ///< "1" private, "0" public
    std::string text;
    std::string date = "2026-01-02 03:04:05";
};

/// Writes a new notepad as the program would, through the store: the notes
/// in one transaction (a 100,000-note notepad takes seconds, not minutes),
/// then the account and the time of the last synchronisation. Used by the
/// tests and the benchmarks alike.
class NotepadBuilder
{
public:
    /// Adds the notes, in order.
    NotepadBuilder& Notes(const std::vector<TestNote>& notes);
    /// Adds count notes made by make(0) ... make(count - 1), each made only
    /// when written, so a very large notepad is never held in memory.
    NotepadBuilder& Notes(int count, std::function<Entry(int)> make);
    /// Stores an account (no account row when never called).
    NotepadBuilder& Account(const std::string& login, const std::string& password, bool autologin);
    /// Stores the time of the last synchronisation.
    NotepadBuilder& Synch(const std::string& time);

    /// Replaces any file at path by the notepad. False on failure, with the
    /// store's message in Error().
    bool Write(const std::string& path);
    const std::string& Error() const { return m_error; }

    /// The stored form of a test's note.
    static Entry ToEntry(const TestNote& note);

private:
    struct Batch
    {
        int count;
        std::function<Entry(int)> make;
    };
    std::vector<Batch> m_batches;
    bool m_hasAccount = false;
    std::string m_login;
    std::string m_password;
    bool m_autologin = false;
    std::string m_synch;
    std::string m_error;
};
