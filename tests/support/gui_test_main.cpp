// Test main for GUI tests: starts the toolkit without running its event
// loop, turns toolkit asserts and unexpected modal dialogs into test failures.
#include "app/QuorvelApp.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/IsolatedEnvironment.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

wxIMPLEMENT_APP_NO_MAIN(QuorvelApp);

namespace {
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assert in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

// Registered first, so it is asked last: only dialogs no test expected reach it.
class UnexpectedDialogNet : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (DriveDialogs::IsDriven(dialog))
            return wxID_NONE;
        wxString what = dialog->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            what += ": " + box->GetMessage();
        ADD_FAILURE() << "Unexpected modal dialog " << dialog->GetClassInfo()->GetClassName() << " \""
                      << what.utf8_string() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    InstallIsolatedEnvironment();
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    UnexpectedDialogNet net;
    net.Register();

    const int result = RUN_ALL_TESTS();

    net.Unregister();
    wxEntryCleanup();
    return result;
}
