#pragma once

struct sqlite3;

/// Name of the SQL function contains_folded(text, needle): 1 when text, case
/// folded, contains needle (already folded by the caller), else 0. It lives on
/// our connection only; nothing of it is stored in the file.
extern const char* const kContainsFoldedFunction;

/// Registers the program's SQL functions on a connection; false on failure.
bool RegisterSqlFunctions(sqlite3* db);
