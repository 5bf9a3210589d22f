#pragma once

#include "dialogs/OpenUrl.h"
#include "store/Entry.h"
#include "tests/support/StoreTestSupport.h"
#include "tests/support/TreeDriver.h"

#include <wx/string.h>

#include <string>
#include <vector>

class QuorvelFrame;

/// For windows built without starting the application: the run-time
/// files' folder as current folder and the PNG reader, as start-up sets them.
void PrepareLikeStartUp();

/// Reads one note back from a notepad file through a separate connection.
Entry ReadNote(const std::string& path, const std::string& id);

/// Records the addresses OpenUrl hands to the system instead of starting anything.
class RecordedLaunches
{
public:
    RecordedLaunches();
    ~RecordedLaunches();
    const std::vector<wxString>& Addresses() const { return m_addresses; }

private:
    std::vector<wxString> m_addresses;
};
