/*
 * Helpers for UI tests: start-up state for windows, a note read back from disk, and a recorder
 * that replaces the URL launcher while it lives.
 */
#include "tests/support/UiTestSupport.h"

#include "app/ProgramFolder.h"
#include "store/NotepadDb.h"

#include <gtest/gtest.h>
#include <wx/image.h>

void PrepareLikeStartUp()
{
    ChangeToProgramFolder();
    // The check keeps repeated calls from registering a second PNG handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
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
    // The launcher captured this, so it must be replaced before the object goes.
    SetUrlLauncher(nullptr);
}
