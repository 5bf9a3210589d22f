// Every dialog opened through its real command, in Polish and in English:
// no label, check box, radio or button is given less room than its text
// needs, and none lies outside its dialog. Set BRINDLET_SHOT_DIR to also get a
// screenshot of each dialog as shown (run under a window manager to see the
// captions).
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"

#include "dialogs/QuorvelAboutDialog.h"
#include "dialogs/QuorvelAuthDialog.h"
#include "dialogs/QuorvelAuthWizard.h"
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "dialogs/QuorvelPreferencesDialog.h"
#include "dialogs/QuorvelSearchDialog.h"
#include "dialogs/RecoveredTextDialog.h"
#include "dialogs/UnsavedNoteDialog.h"
#include "store/RecoveryJournal.h"
#include "store/RecoveryOffer.h"
#include "store/StorageDate.h"
#include "tests/support/IsolatedEnvironment.h"
#include "tests/support/StoreTestSupport.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/StoreFailureMessage.h"

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/fdrepdlg.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace {

const int kPolish = 0;
const int kEnglish = 1;
// Room beside a caption for the window manager's icon and buttons.
const int kCaptionAllowance = 110;

wxString LabelOf(wxWindow* control)
{
    return control->GetLabel().empty() ? wxString(control->GetClassInfo()->GetClassName())
                                       : control->GetLabel();
}

bool IsLabelled(wxWindow* window)
{
    return dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxCheckBox*>(window)
           || dynamic_cast<wxRadioButton*>(window) || dynamic_cast<wxAnyButton*>(window)
           || dynamic_cast<wxRadioBox*>(window) || dynamic_cast<wxStaticBox*>(window);
}

/// Where a descendant lies in the dialog's client area.
wxRect RectInDialog(wxWindow* dialog, wxWindow* control)
{
    wxRect rect(control->GetPosition(), control->GetSize());
    for (wxWindow* parent = control->GetParent(); parent && parent != dialog; parent = parent->GetParent())
        rect.Offset(parent->GetPosition() + parent->GetClientAreaOrigin());
    return rect;
}

void CollectCuts(wxWindow* dialog, wxWindow* window, std::vector<std::string>& cuts)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        if (IsLabelled(child))
        {
            const wxSize size = child->GetSize();
            const wxSize best = child->GetBestSize();
            const wxRect rect = RectInDialog(dialog, child);
            const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
            if (size.x < best.x || size.y < best.y)
                cuts.push_back(wxString::Format("\"%s\" is %dx%d, needs %dx%d", LabelOf(child), size.x,
                                                size.y, best.x, best.y)
                                   .utf8_string());
            if (!client.Contains(rect))
                cuts.push_back(wxString::Format("\"%s\" at (%d,%d %dx%d) is outside the client area %dx%d",
                                                LabelOf(child), rect.x, rect.y, rect.width, rect.height,
                                                client.width, client.height)
                                   .utf8_string());
        }
        CollectCuts(dialog, child, cuts);
    }
}

/// Lets a window that was just shown get its size: under a window manager
/// it arrives with a later event.
void WaitUntilSized(wxWindow* window)
{
    YieldForEvents(5);
    for (int i = 0; i < 300 && (window->GetClientSize().x < 50 || window->GetClientSize().y < 20); ++i)
    {
        wxMilliSleep(10);
        YieldForEvents();
    }
}

/// Shows the dialog as ShowModal would (the hook stops it from being shown),
/// checks its controls and, when asked, photographs it.
void ExpectNothingCut(wxWindow* dialog, const std::string& name)
{
    const bool wasShown = dialog->IsShown();
    if (!wasShown)
    {
        dialog->CentreOnParent();
        dialog->Show();
    }
    WaitUntilSized(dialog);
    std::vector<std::string> cuts;
    CollectCuts(dialog, dialog, cuts);
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(dialog))
    {
        // The window manager draws the caption in bold beside an icon and
        // three buttons; a narrower window cuts it ("Kom...kat").
        wxFont bold = dialog->GetFont().Bold();
        int caption = 0;
        dialog->GetTextExtent(top->GetTitle(), &caption, nullptr, nullptr, nullptr, &bold);
        if (dialog->GetSize().x < caption + kCaptionAllowance)
            cuts.push_back(wxString::Format("caption \"%s\" needs %d px, the window is %d px",
                                            top->GetTitle(), caption + kCaptionAllowance, dialog->GetSize().x)
                               .utf8_string());
    }
    std::string all;
    for (const std::string& cut : cuts)
        all += "\n  " + cut;
    EXPECT_TRUE(cuts.empty()) << name << " (" << wxTranslations::Get()->GetBestTranslation("brindlet")
                              << "):" << all;

    if (const char* dir = std::getenv("BRINDLET_SHOT_DIR"))
    {
        wxMilliSleep(300); // the window manager draws its frame
        YieldForEvents(5);
        const wxString lang = wxGetTranslation("Message") == "Message" ? "en" : "pl";
        wxExecute(wxString::Format("import -window root %s/%s-%s.png", dir, lang, name), wxEXEC_SYNC);
    }
    if (!wasShown)
        dialog->Hide();
}

class DialogFitTest : public AppTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        wxTranslations::Set(nullptr);
    }
    /// Starts in the test's language on a notepad with notes that a search
    /// finds more than 50 of, at the default window size.
    QuorvelFrame* StartOnNotepad()
    {
        std::vector<TestNote> notes;
        for (int i = 0; i < 60; ++i)
            notes.push_back({"id" + std::to_string(i), "Notatka " + std::to_string(i), "0",
                             "Zażółć gęślą jaźń " + std::to_string(i), StorageNowText()});
        const std::string path = WriteNotepad(NotepadBuilder().Notes(notes), m_dir.File("notes.dry"));
        const int language = GetParam();
        Seed([language](QuorvelConfig& config) { config.SetInt(INT_LANGUAGE, language); });
        QuorvelFrame* frame = StartWith(path, "id0");
        if (frame)
            WaitUntilSized(frame);
        return frame;
    }
};

TEST_P(DialogFitTest, EveryDialogShowsItsTextsWhole)
{
    QuorvelFrame* frame = StartOnNotepad();
    ASSERT_NE(frame, nullptr);

    wxTEST_DIALOG(Command(wxID_ABOUT), ExpectDialog<QuorvelAboutDialog>([](QuorvelAboutDialog* dialog) {
                      ExpectNothingCut(dialog, "about");
                      return static_cast<int>(wxID_OK);
                  }));
    wxTEST_DIALOG(Command(ID_ACCOUNT_SETTINGS),
                  ExpectDialog<QuorvelAuthDialog>([](QuorvelAuthDialog* dialog) {
                      ExpectNothingCut(dialog, "login");
                      return static_cast<int>(wxID_CANCEL);
                  }));
    wxTEST_DIALOG(Command(ID_SETTINGS),
                  ExpectDialog<QuorvelPreferencesDialog>([](QuorvelPreferencesDialog* dialog) {
                      ExpectNothingCut(dialog, "preferences");
                      return static_cast<int>(wxID_CANCEL);
                  }));
    wxTEST_DIALOG(Command(ID_NOTE_PROPERTIES),
                  ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* dialog) {
                      ExpectNothingCut(dialog, "properties");
                      return static_cast<int>(wxID_CANCEL);
                  }));
    wxTEST_DIALOG(Command(ID_ADD_NOTE),
                  ExpectDialog<QuorvelEntryPropsDialog>([](QuorvelEntryPropsDialog* dialog) {
                      ExpectNothingCut(dialog, "add-note");
                      return static_cast<int>(wxID_CANCEL);
                  }));
    const int language = GetParam();
    wxTEST_DIALOG(Command(ID_LANGUAGE),
                  ExpectDialog<wxSingleChoiceDialog>([language](wxSingleChoiceDialog* dialog) {
                      ExpectNothingCut(dialog, "language");
                      dialog->SetSelection(language); // keeps the language in use
                      return static_cast<int>(wxID_OK);
                  }));
    // A search with more than 50 hits: the search dialog, then the chooser
    // with its longer prompt.
    wxTEST_DIALOG(Command(ID_SEARCH), ExpectDialog<QuorvelSearchDialog>([](QuorvelSearchDialog* dialog) {
                      ExpectNothingCut(dialog, "search");
                      dialog->SetValue(wxString::FromUTF8("gęślą"));
                      return static_cast<int>(wxID_OK);
                  }),
                  ExpectDialog<wxSingleChoiceDialog>([](wxSingleChoiceDialog* dialog) {
                      ExpectNothingCut(dialog, "results");
                      return static_cast<int>(wxID_CANCEL);
                  }));
    // The first-run wizard, every page.
    wxTEST_DIALOG(Command(ID_NEW_NOTEPAD), ExpectDialog<QuorvelAuthWizard>([](QuorvelAuthWizard* wizard) {
                      int page = 1;
                      do
                      {
                          ExpectNothingCut(wizard, "wizard-page" + std::to_string(page++));
                      } while (wizard->GetCurrentPage()->GetNext()
                               && wizard->ShowPage(wizard->GetCurrentPage()->GetNext(), true));
                      EXPECT_GE(page, 3) << "the wizard has at least two pages";
                      return static_cast<int>(wxID_CANCEL);
                  }));

    // The editor's modeless find and replace dialog.
    Command(ID_REPLACE);
    wxFindReplaceDialog* find = Editor()->GetFindDialog();
    ASSERT_NE(find, nullptr);
    ExpectNothingCut(find, "replace");
    Command(ID_REPLACE);
}

TEST_P(DialogFitTest, TheDialogsThatKeepUnsavedTextShowTheirTextsWhole)
{
    // A notepad deep in folders of long names, as the dialogs name it.
    const std::string folder = m_dir.File("Dokumenty_zespolu_projektowego/Notatki_z_zebran_i_spotkan_2026");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const std::string path = WriteNotepad(
        NotepadBuilder().Notes({{"id-a", "Zakupy na sobotę", "0", "Zażółć gęślą jaźń", StorageNowText()},
                                {"id-b", "Inna", "0", "inna", StorageNowText()}}),
        folder + "/notatki_domowe.dry");
    const int language = GetParam();
    Seed([language](QuorvelConfig& config) { config.SetInt(INT_LANGUAGE, language); });
    ASSERT_NE(StartWith(path, "id-a"), nullptr);
    WaitUntilSized(m_frame);

    for (const RecoveryOffer offer : {RecoveryOffer::IntoNote, RecoveryOffer::AsNewNoteChanged})
    {
        // What an earlier run left: text over the note as stored, or over an older one.
        RecoveredText kept;
        kept.notepad = path;
        kept.noteId = "id-a";
        kept.title = "Zakupy na sobotę";
        kept.category = "0";
        kept.text = "Zażółć gęślą jaźń\nmleko, miód, chleb żytni\n";
        kept.saved = "2026-06-01 12:00:07";
        Entry stored = m_frame->GetCurrentEntry();
        if (offer != RecoveryOffer::IntoNote)
            stored.text = "older";
        SetRecoveryBase(kept, stored);
        RecoveryJournal files(IsolatedEnvironment::Home() + "/.local/state/brindlet");
        ASSERT_TRUE(files.Write(kept));
        const std::string name =
            offer == RecoveryOffer::IntoNote ? "recovered-into-note" : "recovered-as-new";
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString::FromUTF8(path)),
                      ExpectDialog<RecoveredTextDialog>([&name](RecoveredTextDialog* dialog) {
                          ExpectNothingCut(dialog, name);
                          return static_cast<int>(RecoveredTextDialog::kDiscard);
                      }));
    }

    // A close that cannot store the typed text.
    RawExec(path,
            "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN "
            "SELECT RAISE(ABORT, 'database or disk is full'); END;");
    Editor()->AppendText(" x");
    wxTEST_DIALOG(Command(wxID_EXIT), ExpectDialog<UnsavedNoteDialog>([](UnsavedNoteDialog* dialog) {
                      ExpectNothingCut(dialog, "unsaved-note");
                      return static_cast<int>(wxID_CANCEL);
                  }));
    RawExec(path, "DROP TRIGGER refuse;");
}

TEST_P(DialogFitTest, StatusFieldsShowTheirTextsWholeAtTheDefaultSize)
{
    QuorvelFrame* frame = StartOnNotepad();
    ASSERT_NE(frame, nullptr);
    // The longest texts the fields hold together: a note's status beside the
    // answer to a search that found nothing.
    wxTEST_DIALOG(Command(ID_SEARCH), ExpectDialog<QuorvelSearchDialog>([](QuorvelSearchDialog* dialog) {
                      dialog->SetValue("nowhere to be found");
                      return static_cast<int>(wxID_OK);
                  }));
    YieldForEvents();
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    WaitUntilSized(status);
    EXPECT_NE(status->GetStatusText(0).Find("nowhere to be found"), wxNOT_FOUND);
    for (int field = 0; field < status->GetFieldsCount(); ++field)
    {
        const wxString text = status->GetStatusText(field);
        if (text.empty())
            continue;
        wxRect rect;
        ASSERT_TRUE(status->GetFieldRect(field, rect));
        // The field draws its text inside a few pixels of margin.
        EXPECT_LE(status->GetTextExtent(text).x + 2 * status->GetBorderX(), rect.width)
            << "field " << field << ": \"" << text << "\" in " << rect.width << " px";
    }
    ExpectNothingCut(frame, "main-window");

    // Too long for all fields at once: the answer the user just asked for
    // comes first.
    const wxString longText = "a sentence too long for every field at once";
    wxTEST_DIALOG(Command(ID_SEARCH),
                  ExpectDialog<QuorvelSearchDialog>([&longText](QuorvelSearchDialog* dialog) {
                      dialog->SetValue(longText);
                      return static_cast<int>(wxID_OK);
                  }));
    YieldForEvents();
    wxRect first;
    ASSERT_TRUE(status->GetFieldRect(0, first));
    EXPECT_LE(status->GetTextExtent(status->GetStatusText(0)).x + 2 * status->GetBorderX(), first.width)
        << status->GetStatusText(0);
}

TEST_P(DialogFitTest, MessageBoxesAreWideEnoughForTheirCaptions)
{
    ASSERT_NE(StartOnNotepad(), nullptr);
    // wx hands message boxes to GTK, past the test hooks: shown here as GTK
    // shows them, with short messages under the program's captions, those of
    // every store failure among them.
    std::vector<wxString> captions = {wxGetTranslation("Message"), wxGetTranslation("Error")};
    for (int task = int(StoreTask::SaveNote); task <= int(StoreTask::SynchronizeNotes); ++task)
        captions.push_back(DescribeStoreFailure(StoreTask(task), "notes.dry", "").caption);
    for (size_t shot = 0; shot < captions.size(); ++shot)
    {
        const wxString& title = captions[shot];
        GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
                                                "%s", wxGetTranslation("Are you sure?").utf8_str().data());
        gtk_window_set_title(GTK_WINDOW(box), title.utf8_str());
        PangoLayout* layout = gtk_widget_create_pango_layout(box, title.utf8_str());
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
        int captionWidth = 0;
        pango_layout_get_pixel_size(layout, &captionWidth, nullptr);
        g_object_unref(layout);

        gtk_widget_show(box);
        // The size GTK gives the box arrives with a later event.
        for (int i = 0; i < 100 && gtk_widget_get_allocated_width(box) < captionWidth + kCaptionAllowance;
             ++i)
        {
            wxMilliSleep(10);
            YieldForEvents();
        }
        EXPECT_GE(gtk_widget_get_allocated_width(box), captionWidth + kCaptionAllowance) << title;
        if (const char* dir = std::getenv("BRINDLET_SHOT_DIR"))
        {
            wxMilliSleep(300);
            YieldForEvents(5);
            wxExecute(wxString::Format("import -window root %s/%s-box-%zu.png", dir,
                                       GetParam() == kPolish ? "pl" : "en", shot),
                      wxEXEC_SYNC);
        }
        gtk_widget_destroy(box);
    }
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, DialogFitTest, testing::Values(kPolish, kEnglish),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == kPolish ? "Polish" : "English");
                         });

} // namespace
