#pragma once

#include <string>

class SqliteDb;

/// Writes a whole copy of the database open on source into a new file at
/// path through SQLite's online backup, readable by its owner only. It reads
/// through the open connection, so it works when the file was moved or
/// deleted under it. A file already at path is replaced only once the copy
/// is complete. False with SQLite's (or the system's) reason in error.
bool CopyNotepad(SqliteDb& source, const std::string& path, std::string& error);
