// Starting the program with a damaged notepad as the last one used: a clear
// error box, the window for no notepad, and nothing worse.
#include "app/QuorvelApp.h"
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/RobustnessSupport.h"
#include "tests/support/TempDir.h"
#include "ui/QuorvelFrame.h"

#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <filesystem>

namespace {

/// Answers every message box with OK and keeps its caption and text.
class MessageBoxRecorder : public wxModalDialogHook
{
public:
    struct Box
    {
        wxString caption;
        wxString text;
    };

    // Registration lasts as long as the object, so a test that declares the recorder before
    // Start() also catches the boxes shown during startup.
    MessageBoxRecorder() { Register(); }
    ~MessageBoxRecorder() override { Unregister(); }

    std::vector<Box> boxes;

protected:
    // A result other than wxID_NONE keeps the dialog from being shown and becomes the result of
    // ShowModal(), so the program goes on as if OK had been pressed.
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_NONE; // not ours: the safety net fails the test
        boxes.push_back({box->GetTitle(), MessageOf(box)});
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

enum class Damage
{
    Garbage,
    SchemaPage,
    Truncated,
    Empty,
    Folder
};

struct Case
{
    const char* name;
    Damage damage;
    const char* caption; // the first box
};

class DamagedNotepadGui : public AppTest, public testing::WithParamInterface<Case>
{
protected:
    std::string MakeDamaged(Damage damage)
    {
        const std::string path = m_dir.File("notes.dry");
        if (damage == Damage::Folder)
        {
            std::filesystem::create_directory(path);
            return path;
        }
        // The other kinds of damage are done to a notepad that was first written whole.
        EXPECT_TRUE(MakeNotepad(path, 300));
        std::string bytes = ReadFileBytes(path);
        switch (damage)
        {
        case Damage::Garbage: bytes = std::string(bytes.size(), '\x5a'); break;
        case Damage::SchemaPage:
            // Bytes 0 to 99 stay as written, so the file still begins like a notepad. XOR with a
            // mask that is not zero changes each byte it touches; the file must hold at least 4096
            // bytes.
            for (size_t i = 100; i < 4096; ++i)
                bytes[i] = static_cast<char>(bytes[i] ^ 0xA5);
            break;
        // Cuts the file to 12288 bytes. resize() would pad a shorter file with zeros, so the
        // notepad has to be larger than that to be truncated here.
        case Damage::Truncated: bytes.resize(3 * 4096); break;
        case Damage::Empty: bytes.clear(); break;
        case Damage::Folder: break;
        }
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
};

} // namespace

TEST_P(DamagedNotepadGui, StartShowsAnErrorBoxAndCarriesOn)
{
    const Case& c = GetParam();
    const std::string path = MakeDamaged(c.damage);
    // The path has to be in the configuration before Start(), since the damaged notepad is to be
    // met during startup.
    Seed([&](QuorvelConfig& config) { config.SetString(STRING_RECENT_DB, wxString::FromUTF8(path)); });
    MessageBoxRecorder recorder;
    QuorvelFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // Asserted, not just expected: front() on an empty vector is undefined.
    ASSERT_FALSE(recorder.boxes.empty()) << "no error box";
    // Further boxes may follow the first; their captions are left open and only a text is required
    // of them.
    EXPECT_EQ(recorder.boxes.front().caption.utf8_string(), c.caption);
    for (const auto& box : recorder.boxes)
    {
        EXPECT_FALSE(box.text.empty()) << box.caption << " without a reason";
    }
    // The window is usable: the menus answer, and closing runs the shutdown.
    EXPECT_GE(frame->GetMenuBar()->GetMenuCount(), 2u);
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedNotepadGui,
                         testing::Values(Case{"Garbage", Damage::Garbage, "Notepad not opened"},
                                         Case{"SchemaPage", Damage::SchemaPage, "Notepad not opened"},
                                         Case{"Truncated", Damage::Truncated, "Notepad not opened"},
                                         Case{"Empty", Damage::Empty, "Notepad not opened"},
                                         Case{"Folder", Damage::Folder, "Notepad not opened"}),
                         [](const testing::TestParamInfo<Case>& info) {
                             // This becomes part of the test's name, so each case needs a
                             // different name made of letters and digits.
                             return std::string(info.param.name);
                         });
