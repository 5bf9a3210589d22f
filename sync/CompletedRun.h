#pragma once

#include <string>

class NotepadDb;

/// The start of the last synchronisation run that ended with every note
/// transferred, per login, as a storage date text. It lives in a table of its
/// own that programs knowing only the notes and the account simply ignore.

/// "" when unknown (no such run, or the table cannot be read).
std::string ReadCompletedRun(NotepadDb& db, const std::string& login);
/// Stores the time text; "" forgets it. False when the notepad refuses.
bool WriteCompletedRun(NotepadDb& db, const std::string& login, const std::string& time);
