// Times the main window on a notepad of many notes (default 100,000):
// start-up with the notepad reopened, renaming a note through its properties
// dialog (the list puts the one row right), a full relisting, and selecting.
// Run under xvfb-run; prints the median of a few rounds in milliseconds.
#include "app/QuorvelApp.h"
#include "bench/Median.h"
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "store/NoteList.h"
#include "tests/support/NotepadBuilder.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(QuorvelApp);

namespace {
/// Answers the properties dialog with a new title, as a person typing it.
class Rename : public wxExpectModalBase<QuorvelEntryPropsDialog, Rename>
{
public:
    explicit Rename(const wxString& title) : m_title(title) {}

protected:
    int OnInvoked(QuorvelEntryPropsDialog* dialog) const override
    {
        dialog->GetTitleField()->SetValue(m_title);
        return wxID_OK;
    }

private:
    wxString m_title;
};

std::string Range(const std::vector<double>& times)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.1f-%.1f)", Median(times),
                  *std::min_element(times.begin(), times.end()),
                  *std::max_element(times.begin(), times.end()));
    return text;
}

std::string MakeNotepad(const std::string& folder, int count)
{
    const std::string path = folder + "/bench.dry";
    NotepadBuilder notepad;
    notepad.Notes(count, [count](int i) {
        Entry entry;
        char id[32], subject[64];
        std::snprintf(id, sizeof id, "id%07d", i);
        std::snprintf(subject, sizeof subject, "Note %07d", (i * 7919) % count);
        entry.id = id;
        entry.subject = subject;
        entry.category = i % 3 ? "0" : "1";
        entry.text = "Some text of the note, a line or two long.";
        return entry;
    });
    if (!notepad.Write(path))
        std::fprintf(stderr, "%s\n", notepad.Error().c_str());
    return path;
}
} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    char folderTemplate[] = "/tmp/brindlet-ui-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    const std::string path = MakeNotepad(folder, count);
    std::ofstream(folder + "/Brindlet.conf")
        << "RecentDb=" << path << "\nSplash=0\nFirstRun=0\nLastId=id0000500\n";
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

    std::vector<double> rename, relistOne, rowOnly, relist, select;
    QuorvelTreeCtrl* tree = frame->GetPanel()->GetTree();
    for (int round = 0; round < 7; ++round)
    {
        // A note far from its new place: the title moves it across the list.
        tree->SelectNode(round * 1000 % std::max(1, tree->GetNodeCount()));
        wxYield();
        const wxString title = wxString::Format("Renamed %d", round);
        watch.Start();
        wxTEST_DIALOG(frame->ProcessCommand(ID_NOTE_PROPERTIES), Rename(title));
        wxYield();
        rename.push_back(watch.Time());
        if (wxString::FromUTF8(frame->GetCurrentEntry().subject) != title)
            std::printf("the rename did not take\n");

        // The list's part alone: a title stored aside, then its row put right.
        Entry changed;
        changed.id = frame->GetCurrentEntry().id;
        frame->GetDb().GetEntry(changed);
        changed.subject = "Again " + std::to_string(round * 7919 % 1000);
        frame->GetDb().SetEntry(changed);
        watch.Start();
        frame->ListEntry(wxString::FromUTF8(changed.id));
        wxYield();
        relistOne.push_back(watch.Time());

        // The row alone, without showing the note again: store and list.
        changed.subject = "Once more " + std::to_string(round * 7919 % 1000);
        frame->GetDb().SetEntry(changed);
        watch.Start();
        tree->UpdateNotes([&](NoteList& notes) { return frame->GetDb().RelistNote(notes, changed.id); },
                          changed.id);
        wxYield();
        rowOnly.push_back(watch.Time());
        frame->ListEntry(wxString::FromUTF8(changed.id));

        // Everything listed again, as after a synchronisation.
        watch.Start();
        frame->ListEntries(wxString::FromUTF8(frame->GetCurrentEntry().id));
        wxYield();
        relist.push_back(watch.Time());

        watch.Start();
        tree->SelectNode(tree->GetNodeCount() - 1 - round);
        wxYield();
        select.push_back(watch.Time());
    }

    NoteList notes;
    watch.Start();
    frame->GetDb().ListNotes(notes);
    const double queryMs = watch.Time();
    watch.Start();
    tree->FillTree(Entry(), std::move(notes));
    const double fillMs = watch.Time();
    std::printf("notes %d: listing %.0f ms, tree fill %.0f ms\n", count, queryMs, fillMs);
    std::printf(
        "notes %d: start-up with reopen %.0f ms; rename through properties (save included) %s, "
        "relist of one renamed note %s (its row alone %s), full relist %s, select %s; "
        "medians of 7 (range)\n",
        count, startMs, Range(rename).c_str(), Range(relistOne).c_str(), Range(rowOnly).c_str(),
        Range(relist).c_str(), Range(select).c_str());
    frame->Close(true);
    wxYield();
    app.OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
