// Times the main window on a notepad of many notes (default 100,000):
// start-up with the notepad reopened, a full relisting, and selecting notes.
// Run under xvfb-run; prints the median of a few rounds in milliseconds.
#include "bench/Median.h"
#include "app/QuorvelApp.h"
#include "store/NotepadDb.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(QuorvelApp);

namespace {
std::string MakeNotepad(const std::string& folder, int count)
{
    const std::string path = folder + "/bench.dry";
    std::remove(path.c_str());
    NotepadDb db;
    db.Open(path);
    db.CreateTables();
    db.Execute("BEGIN");
    for (int i = 0; i < count; ++i)
    {
        Entry entry;
        char id[32], subject[64];
        std::snprintf(id, sizeof id, "id%07d", i);
        std::snprintf(subject, sizeof subject, "Note %07d", (i * 7919) % count);
        entry.id = id;
        entry.subject = subject;
        entry.category = i % 3 ? "0" : "1";
        entry.text = "Some text of the note, a line or two long.";
        db.SetEntry(entry);
    }
    db.Execute("COMMIT");
    return path;
}
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    char folderTemplate[] = "/tmp/brindlet-ui-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    const std::string path = MakeNotepad(folder, count);
    std::ofstream(folder + "/Brindlet.conf") << "RecentDb=" << path << "\nSplash=0\nFirstRun=0\nLastId=id0000500\n";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

    // The count is ours; the toolkit sees no arguments.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    auto& app = wxGetApp();

    wxStopWatch watch;
    app.CallOnInit();
    const double startMs = watch.Time();
    QuorvelFrame* frame = app.GetFrame();
    wxTheApp->ProcessPendingEvents();
    wxYield();

    std::vector<double> relist, select;
    QuorvelTreeCtrl* tree = frame->GetPanel()->GetTree();
    for (int round = 0; round < 7; ++round)
    {
        // A title changed, as the properties dialog does, then the list again.
        Entry changed;
        changed.id = wxString::Format("id%07d", round * 1000).utf8_string();
        frame->GetDb().GetEntry(changed);
        changed.subject = "Renamed " + std::to_string(round);
        frame->GetDb().SetEntry(changed);
        watch.Start();
        frame->ListEntries(wxString::FromUTF8(changed.id));
        wxYield();
        relist.push_back(watch.Time());

        watch.Start();
        tree->SelectNode(tree->GetNodeCount() - 1 - round);
        wxYield();
        select.push_back(watch.Time());
    }

    std::vector<Entry> entries;
    watch.Start();
    frame->GetDb().GetEntries(Entry(), NotepadDb::CRITERIA_DELETED, entries, NotepadDb::NO_LIMIT);
    const double queryMs = watch.Time();
    watch.Start();
    tree->FillTree(Entry(), entries, static_cast<int>(entries.size()));
    const double fillMs = watch.Time();
    std::printf("notes %d: listing query %.0f ms, tree fill %.0f ms\n", count, queryMs, fillMs);
    std::printf("notes %d: start-up with reopen %.0f ms, relist after a title change %.1f ms (%.1f-%.1f), "
                "select %.1f ms (%.1f-%.1f); medians of 7 (range)\n",
                count, startMs, Median(relist), *std::min_element(relist.begin(), relist.end()),
                *std::max_element(relist.begin(), relist.end()), Median(select),
                *std::min_element(select.begin(), select.end()), *std::max_element(select.begin(), select.end()));
    frame->Close(true);
    wxYield();
    app.OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
