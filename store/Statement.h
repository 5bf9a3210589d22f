#pragma once

#include <string>
#include <string_view>

struct sqlite3_stmt;
class NotepadDb;

/// One compiled statement. It is released exactly once: by Finalize, or when the
/// Statement is destroyed still holding it. Must not outlive its NotepadDb.
class Statement
{
public:
    Statement();
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Compiles sql on db (a statement already held is released first). False
    /// without calling SQLite when db is not open.
    bool Prepare(const std::string& sql, NotepadDb& db);
    /// Binds a text value to the 1-based parameter index (the text is copied).
    bool Bind(int index, const std::string& value);
    /// True when a row is available; false when done or failed (see Failed).
    bool Step();
    /// True when the last Step ended in an error rather than a row or the end.
    bool Failed() const;
    /// Number of result columns (known without stepping); 0 when none is compiled.
    int ColumnCount() const;
    /// Text of a column of the current row; NULL and out-of-range columns give "".
    std::string ColumnText(int index) const;
    /// The same without a copy: valid until the next Step or Finalize.
    std::string_view ColumnView(int index) const;
    /// Releases the compiled statement, if any.
    void Finalize();

    /// Steps once and reports whether the statement ran to its end (for writes).
    bool Run();

private:
    sqlite3_stmt* m_stmt = nullptr;
    NotepadDb* m_db = nullptr;
    bool m_failed = false;
};
