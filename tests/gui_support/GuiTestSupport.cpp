/*
 * Helpers that drive the GUI from a test by pumping the event loop: typed keys and a file dialog's
 * path take effect only once events have run.
 */
#include "GuiTestSupport.h"

#include <wx/uiaction.h>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

void YieldForEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

int ExpectFileDialog::OnInvoked(wxFileDialog* dialog) const
{
    dialog->SetPath(m_path);
    wxStopWatch watch;
    // Gives up after two seconds; the check below then records a failure but the dialog is still
    // answered.
    while (dialog->GetPath() != m_path && watch.Time() < 2000)
    {
        wxYield();
        wxMilliSleep(2);
    }
    EXPECT_EQ(dialog->GetPath(), m_path) << "file dialog did not take the path";
    return m_answer;
}

wxString MessageOf(wxMessageDialog* dialog)
{
    return dialog->GetMessage();
}

void TypeText(const wxString& text)
{
    wxUIActionSimulator sim;
    for (const wxUniChar c : text)
    {
        sim.Char(static_cast<int>(c.GetValue()));
        YieldForEvents(1);
    }
}
