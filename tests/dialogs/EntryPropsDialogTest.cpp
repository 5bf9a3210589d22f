// The note properties dialog in both modes.
#include "dialogs/QuorvelEntryPropsDialog.h"
#include "tests/support/GuiTestSupport.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {
// Runs the note properties dialog on an Entry and checks both its closing code and what it wrote
// into that entry. Show() records the caption, the title and the private tick before the answer
// callback edits anything, so one DialogRun holds the starting state next to the result. The entry
// is passed by reference and changed in place, so the tests look at it after the run. The flag
// "existing" picks between editing a note and making a new one.
struct DialogRun
{
    int result;
    wxString caption;
    wxString initialTitle;
    bool initiallyPrivate;
};

/// Shows the dialog for entry; answer edits it and returns the closing code.
DialogRun Show(Entry& entry, bool existing, std::function<int(QuorvelEntryPropsDialog*)> answer)
{
    DialogRun run{};
    QuorvelEntryPropsDialog dialog(nullptr, entry, existing);
    wxTEST_DIALOG(run.result = dialog.ShowModal(),
                  ExpectDialog<QuorvelEntryPropsDialog>([&](QuorvelEntryPropsDialog* d) {
                      // These are read before answer(d) runs, since the callback may overwrite the
                      // same controls.
                      run.caption = d->GetTitle();
                      run.initialTitle = d->GetTitleField()->GetValue();
                      run.initiallyPrivate = d->GetPrivateBox()->GetValue();
                      return answer(d);
                  }));
    return run;
}

// The id and the text are fixed, so a test can see that the dialog leaves the parts it does not
// show alone.
Entry Note(const std::string& subject, const std::string& category)
{
    Entry entry;
    entry.id = "n1";
    entry.subject = subject;
    entry.category = category;
    entry.text = "body";
    return entry;
}

// The answer for a user who confirms without editing.
int PressOk(QuorvelEntryPropsDialog*)
{
    return wxID_OK;
}
} // namespace

TEST(EntryPropsDialogTest, ExistingModeStartsFromTheNote)
{
    const struct
    {
        // Just the exact string "1" ticks the box. The word "true" and a "1" with a blank in front
        // do not, nor does an empty category.
        std::string category;
        bool ticked;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"true", false}, {" 1", false}};
    for (const auto& c : cases)
    {
        Entry entry = Note("Zakupy w środę", c.category);
        const DialogRun run = Show(entry, true, PressOk);
        EXPECT_EQ(run.caption, "Note");
        // The entry holds UTF-8 bytes while the control holds wide text, so the expected title is
        // converted here and compared as plain bytes further down.
        EXPECT_EQ(run.initialTitle, wxString::FromUTF8("Zakupy w środę"));
        EXPECT_EQ(run.initiallyPrivate, c.ticked) << c.category;
        EXPECT_EQ(run.result, wxID_OK);
        // After one confirmation the flag is always "1" or "0".
        EXPECT_EQ(entry.category, c.ticked ? "1" : "0") << c.category;
        EXPECT_EQ(entry.subject, "Zakupy w środę");
    }
}

TEST(EntryPropsDialogTest, OkWritesTitleAndFlag)
{
    Entry entry = Note("old", "1");
    const DialogRun run = Show(entry, true, [](QuorvelEntryPropsDialog* d) {
        d->GetTitleField()->SetValue(wxString::FromUTF8("Nowy tytuł"));
        d->GetPrivateBox()->SetValue(false);
        return wxID_OK;
    });
    EXPECT_EQ(run.result, wxID_OK);
    EXPECT_EQ(entry.subject, "Nowy tytuł");
    EXPECT_EQ(entry.category, "0");
    EXPECT_EQ(entry.text, "body");
}

TEST(EntryPropsDialogTest, OkWithoutTitleReturnsMinusOneButStillWrites)
{
    Entry entry = Note("old", "0");
    const DialogRun run = Show(entry, true, [](QuorvelEntryPropsDialog* d) {
        d->GetTitleField()->SetValue("");
        d->GetPrivateBox()->SetValue(true);
        return wxID_OK;
    });
    // OK was given but the title is empty, so the code is -1. The entry has already been changed
    // by then: a caller must not take -1 to mean that the old title and flag are still there.
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(entry.subject, "");
    EXPECT_EQ(entry.category, "1");
}

TEST(EntryPropsDialogTest, BlanksCountAsATitle)
{
    Entry entry = Note("old", "0");
    const DialogRun run = Show(entry, true, [](QuorvelEntryPropsDialog* d) {
        // The title is tested for being empty and is not trimmed, so three blanks pass and are
        // stored as they are.
        d->GetTitleField()->SetValue("   ");
        return wxID_OK;
    });
    EXPECT_EQ(run.result, wxID_OK);
    EXPECT_EQ(entry.subject, "   ");
}

TEST(EntryPropsDialogTest, NewModeStartsEmptyAndPrivate)
{
    Entry entry = Note("current title", "0");
    // In new mode the entry's own title and flag are not shown. Confirming at once therefore gives
    // -1 and also replaces "current title" with an empty subject and "0" with "1".
    const DialogRun run = Show(entry, false, PressOk);
    EXPECT_EQ(run.caption, "New note");
    EXPECT_EQ(run.initialTitle, "");
    EXPECT_TRUE(run.initiallyPrivate);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(entry.subject, "");
    EXPECT_EQ(entry.category, "1");
}

TEST(EntryPropsDialogTest, CloseBoxLeavesTheNoteUntouched)
{
    // Both modes are tried because a new note starts from other values than the entry holds.
    // Cancelling must write back neither those nor the edits.
    for (bool existing : {true, false})
    {
        Entry entry = Note("keep", "0");
        const DialogRun run = Show(entry, existing, [](QuorvelEntryPropsDialog* d) {
            d->GetTitleField()->SetValue("changed");
            d->GetPrivateBox()->SetValue(true);
            return wxID_CANCEL;
        });
        EXPECT_EQ(run.result, wxID_CANCEL);
        EXPECT_EQ(entry.subject, "keep");
        EXPECT_EQ(entry.category, "0");
    }
}
