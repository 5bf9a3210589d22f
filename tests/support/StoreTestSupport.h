#pragma once

#include "store/NotepadDb.h"
#include "tests/support/NotepadBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Runs SQL on a notepad file through a separate raw connection (as other
/// software or an older version would have written it). Fails the test on error.
void RawExec(const std::string& path, const std::string& sql);
/// The rows of a query on a file through a raw connection; NULL reads as "<NULL>".
std::vector<std::vector<std::string>> RawQuery(const std::string& path, const std::string& sql);

/// The names of a table's columns in positional order.
std::vector<std::string> ColumnNames(const std::string& path, const std::string& table);

/// Writes the notepad at path, failing the test with the store's message
/// when it cannot. Returns path.
std::string WriteNotepad(NotepadBuilder notepad, const std::string& path);
/// A notepad of the given notes at dir/notes.dry, with an account when
/// login is not empty. Returns its path.
std::string MakeNotepadFile(const TempDir& dir, const std::vector<TestNote>& notes,
                            const std::string& login = "");

/// A new, created notepad in a temp folder.
class NotepadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.File("notes.dry");
        ASSERT_TRUE(m_db.Open(m_path)) << m_db.GetErrorMessage();
        ASSERT_TRUE(m_db.CreateTables()) << m_db.GetErrorMessage();
    }

    /// An entry with every field set.
    static Entry MakeEntry(const std::string& id, const std::string& subject,
                           const std::string& text = "body");

    TempDir m_dir;
    std::string m_path;
    NotepadDb m_db;
};
