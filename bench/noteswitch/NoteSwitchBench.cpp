// Note switch in a notepad of 100,000 notes: from selecting a tree node to the
// note's text laid out and painted in the editor, for a 2 KB and a 100 KB
// note. Each switch is paired with its floor in the same process: the same
// text read with the raw sqlite3 API and put into the same editor, laid out
// and painted the same way. Run under xvfb-run; prints a Markdown table.
//   noteswitch_bench [notes] [rounds]
#include "app/QuorvelApp.h"
#include "bench/Median.h"
#include "tests/support/NotepadBuilder.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <sqlite3.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(QuorvelApp);

namespace {

using Clock = std::chrono::steady_clock;

std::string Text(size_t bytes, int seed)
{
    static const char* const words[] = {"spotkanie", "budżet",  "the",   "and", "zadanie", "termin",
                                        "w",         "project", "notes", "że",  "review",  "jutro"};
    std::string text;
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1u;
    while (text.size() < bytes)
    {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % 12];
        text += (state >> 8) % 15 == 0 ? ".\n" : " ";
    }
    return text;
}

std::string MakeNotepad(const std::string& folder, int count)
{
    const std::string path = folder + "/switch.dry";
    NotepadBuilder notepad;
    notepad.Notes(count, [count](int i) {
        Entry entry;
        char id[32];
        std::snprintf(id, sizeof id, "id%07d", i);
        entry.id = id;
        entry.subject = "Notatka " + std::to_string((i * 7919) % count);
        entry.category = i % 3 ? "0" : "1";
        // Two notes of each size to switch between; the rest are 2 KB.
        entry.text = Text(i < 2 ? 100 * 1024 : 2048, i);
        entry.updated = std::chrono::system_clock::now();
        entry.date = entry.updated;
        return entry;
    });
    if (!notepad.Write(path))
        std::fprintf(stderr, "%s\n", notepad.Error().c_str());
    return path;
}

/// Lets the editor lay the text out and paints it now.
void ShowNow(wxWindow* frame)
{
    wxYield();
    frame->Update();
}

std::string RawText(sqlite3* db, const char* id)
{
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    sqlite3_prepare_v2(db, "SELECT * FROM entries WHERE id = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, id, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW)
    {
        const auto* t = sqlite3_column_text(stmt, 4);
        text.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, 4));
    }
    sqlite3_finalize(stmt);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    char folderTemplate[] = "/tmp/brindlet-switch-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    const std::string path = MakeNotepad(folder, count);
    std::ofstream(folder + "/Brindlet.conf")
        << "RecentDb=" << path << "\nSplash=0\nFirstRun=0\nWorkOffline=1\nLastId=id0000500\n";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    auto& app = wxGetApp();
    app.CallOnInit();
    QuorvelFrame* frame = app.GetFrame();
    ShowNow(frame);
    QuorvelTreeCtrl* tree = frame->GetPanel()->GetTree();
    QuorvelTextCtrl* editor = frame->GetPanel()->GetEditor();

    // The tree nodes of the notes to switch between, found by their ids.
    const char* ids[2][2] = {{"id0000002", "id0000003"}, {"id0000000", "id0000001"}};
    int items[2][2] = {{wxNOT_FOUND, wxNOT_FOUND}, {wxNOT_FOUND, wxNOT_FOUND}};
    for (int node = 0; node < tree->GetNodeCount(); ++node)
    {
        const wxString id = tree->GetNodeId(node);
        for (int size = 0; size < 2; ++size)
            for (int k = 0; k < 2; ++k)
                if (id == ids[size][k])
                    items[size][k] = node;
    }
    for (int size = 0; size < 2; ++size)
        for (int k = 0; k < 2; ++k)
            if (items[size][k] == wxNOT_FOUND)
            {
                std::fprintf(stderr, "note %s not in the tree\n", ids[size][k]);
                return 1;
            }

    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::vector<double> app_ms[2], floor_ms[2];
    for (int round = 0; round < rounds; ++round)
        for (int size = 0; size < 2; ++size)
        {
            const int k = round % 2;
            auto t0 = Clock::now();
            tree->SelectNode(items[size][k]);
            ShowNow(frame);
            app_ms[size].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            if (editor->GetValue().length() < (size ? 90000u : 1900u))
            {
                std::fprintf(stderr,
                             "the editor does not show the note (size %d, %zu characters, selected %s)\n",
                             size, editor->GetValue().length(),
                             static_cast<const char*>(frame->GetPanel()->GetSelectedId().utf8_str()));
                return 1;
            }
            // Floor: the other note of the same size straight from SQLite into the editor.
            const char* other = ids[size][1 - k];
            t0 = Clock::now();
            editor->ChangeValue(wxString::FromUTF8(RawText(raw, other)));
            ShowNow(frame);
            floor_ms[size].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    sqlite3_close(raw);

    std::printf("| note switch (%d notes, %d rounds) | Brindlet | raw read + same editor | ratio |\n", count,
                rounds);
    std::printf("|---|---:|---:|---:|\n");
    const char* names[2] = {"2 KB note", "100 KB note"};
    for (int size = 0; size < 2; ++size)
    {
        const double a = Median(app_ms[size]);
        const double f = Median(floor_ms[size]);
        std::printf("| %s | %.1f ms | %.1f ms | %.2f |\n", names[size], a, f, a / f);
    }
    frame->Close(true);
    wxYield();
    app.OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
