// The recent notepads kept in the settings.
#include "app/RecentNotepads.h"
#include "app/QuorvelConfig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>

namespace {
// Adds files to the recent list and checks its order, its limit and what remains after the
// settings are opened again. Real files are needed because a path whose file is gone is dropped
// from the list, so MakeFile() writes one byte to each. The names hold a blank and a non-ASCII
// letter, which must survive the trip through the settings.
wxString MakeFile(const TempDir& dir, const std::string& name)
{
    const wxString path = wxString::FromUTF8(dir.File(name));
    wxFFile(path, "w").Write("x");
    return path;
}
} // namespace

TEST(RecentNotepadsTest, NewestFirstAtMostFiveEachOnceAndKeptInTheSettings)
{
    TempDir dir;
    const wxString settings = wxString::FromUTF8(dir.File("Brindlet.conf"));
    std::vector<wxString> files;
    for (int i = 0; i < 7; ++i)
        files.push_back(MakeFile(dir, "n" + std::to_string(i) + " ż.dry"));
    {
        QuorvelConfig config(settings, wxString::FromUTF8(dir.File("global.conf")));
        RecentNotepads recent(config);
        EXPECT_TRUE(recent.Paths().empty());
        for (const wxString& file : files)
            recent.Add(file);
        // Seven adds leave 6, 5, 4, 3, 2. Adding 3 again moves it to the front without a second
        // entry, which gives 3, 6, 5, 4, 2.
        recent.Add(files[3]);
        EXPECT_EQ(recent.Paths(), (std::vector<wxString>{files[3], files[6], files[5], files[4], files[2]}));
    }
    // Read back from the file; a notepad deleted meanwhile is dropped.
    ASSERT_TRUE(wxRemoveFile(files[5]));
    QuorvelConfig config(settings, wxString::FromUTF8(dir.File("global.conf")));
    RecentNotepads recent(config);
    EXPECT_EQ(recent.Paths(), (std::vector<wxString>{files[3], files[6], files[4], files[2]}));
    recent.Remove(files[6]);
    // A new list over the same configuration shows that Remove() reached the settings and not just
    // the object it was called on.
    EXPECT_EQ(RecentNotepads(config).Paths(), (std::vector<wxString>{files[3], files[4], files[2]}));
}
