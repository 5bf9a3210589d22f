#include "tests/support/UiTestSupport.h"

#include "app/ProgramFolder.h"
#include "store/NotepadDb.h"
#include "store/StorageDate.h"

#include <gtest/gtest.h>
#include <wx/image.h>

void PrepareLikeStartUp()
{
    ChangeToProgramFolder();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

std::string MakeNotepadFile(const TempDir& dir, const std::vector<TestNote>& notes, const std::string& login)
{
    const std::string path = dir.File("notes.dry");
    NotepadDb db;
    EXPECT_TRUE(db.Open(path)) << db.GetErrorMessage();
    EXPECT_TRUE(db.CreateTables()) << db.GetErrorMessage();
    for (const TestNote& note : notes)
    {
        Entry entry;
        entry.id = note.id;
        entry.subject = note.subject;
        entry.category = note.category;
        entry.text = note.text;
        ParseStorageDate("2026-01-02 03:04:05", entry.date);
        ParseStorageDate("2026-01-02 03:04:05", entry.updated);
        EXPECT_TRUE(db.SetEntry(entry)) << db.GetErrorMessage();
    }
    if (!login.empty())
    {
        EXPECT_TRUE(db.SetAccount(login, "secret", false));
    }
    return path;
}

Entry ReadNote(const std::string& path, const std::string& id)
{
    NotepadDb db;
    Entry entry;
    EXPECT_TRUE(db.Open(path));
    entry.id = id;
    EXPECT_TRUE(db.GetEntry(entry));
    return entry;
}

RecordedLaunches::RecordedLaunches()
{
    SetUrlLauncher([this](const wxString& address) { m_addresses.push_back(address); });
}

RecordedLaunches::~RecordedLaunches()
{
    SetUrlLauncher(nullptr);
}
