// The floor for start-up: the least a wx program with the same window parts
// does (frame, splitter, tree with pictures, word-wrapped text), shown at once.
// Given a notepad path it also runs the raw listing query and fills the tree
// with every listed note, as the measure of what listing 100,000 notes costs.
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>

namespace {

// Ties a tree item to its note's id. The tree owns the object and deletes it with the item, so it
// must come from new.
class IdData : public wxTreeItemData
{
public:
    explicit IdData(const wxString& id) : m_id(id) {}
    wxString m_id;
};

// Adds one item per listed row beneath a single root; when the file does not open, the tree stays
// as it was.
void FillFromNotepad(wxTreeCtrl* tree, const char* path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, subject, category, updated, deleted FROM entries "
                       "WHERE deleted LIKE ? ORDER BY subject",
                       -1, &stmt, nullptr);
    // The pattern matches a value with a 0 anywhere in it. SQLITE_STATIC avoids a copy, as the
    // literal outlives the statement.
    sqlite3_bind_text(stmt, 1, "%0%", -1, SQLITE_STATIC);
    // Holds back repainting until the function returns, so that thousands of appended items do not
    // each cause a redraw.
    wxWindowUpdateLocker noUpdates(tree);
    const wxTreeItemId root = tree->AddRoot("root");
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        // These pointers last only until the next step, so the strings are converted within the
        // same turn.
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* subject = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const auto* category = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        // A category starting with 1 uses picture 0, and 2 when selected; others, NULL included,
        // use 1 and 3.
        const int image = category && category[0] == '1' ? 0 : 1;
        tree->AppendItem(root, wxString::FromUTF8(subject ? subject : ""), image, image + 2,
                         new IdData(wxString::FromUTF8(id ? id : "")));
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

class FloorApp : public wxApp
{
public:
    bool OnInit() override
    {
        // The PNG handler must be registered before the pictures below are loaded.
        wxInitAllImageHandlers();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Floor", wxDefaultPosition, wxSize(600, 400));
        auto* splitter = new wxSplitterWindow(frame, wxID_ANY);
        auto* tree = new wxTreeCtrl(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
        auto* images = new wxImageList(16, 16, true, 4);
        // The order fixes the indexes 0 to 3 used when filling the tree; the paths are relative to
        // the working directory.
        for (const char* file :
             {"art/bullet_star.png", "art/note.png", "art/note_go.png", "art/note_go1.png"})
        {
            wxBitmap bitmap(file, wxBITMAP_TYPE_PNG);
            // A picture that fails to load still takes a slot, so later indexes do not shift.
            images->Add(bitmap.IsOk() ? bitmap : wxBitmap(16, 16));
        }
        // Assigning, unlike setting, hands the list to the tree to delete.
        tree->AssignImageList(images);
        auto* text = new wxTextCtrl(splitter, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                    wxTE_MULTILINE | wxTE_WORDWRAP);
        splitter->SplitVertically(tree, text, 200);
        const wxString sentence =
            wxString::FromUTF8("Zażółć gęślą jaźń, the quick brown fox jumps over the lazy dog. ");
        // The sentence has 64 characters, so 34 copies give 2176.
        wxString note;
        for (int i = 0; i < 34; ++i) // about 2 KB, as a note
            note += sentence;
        text->SetValue(note);
        // Filled before the frame is shown, so the listing counts towards the time to the first
        // paint.
        if (argc > 1)
            FillFromNotepad(tree, argv[1].utf8_str());
        frame->Show();
        SetTopWindow(frame);
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(FloorApp);
