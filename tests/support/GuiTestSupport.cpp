/*
 * Lets tests use the interface as a person would, with simulated keys and clicks, and answers the
 * modal dialogs that come up. Simulated input arrives through the event loop, so the helpers run
 * events after each step. DriveDialogs hooks into modal dialogs: Enter takes the next driver and
 * schedules it to run inside the dialog's own loop, and Exit forgets the dialog again. The list
 * g_driven ties the two together.
 */
#include "tests/support/GuiTestSupport.h"

#include <wx/uiaction.h>

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

// Handling one event can queue others, so a single round may not be enough.
void YieldForEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

int AnswerFileDialog(wxFileDialog* dialog, const wxString& path, int answer)
{
    dialog->SetPath(path);
    wxStopWatch watch;
    // The GTK file chooser takes a path with a delay, so its answer is awaited for up to 2
    // seconds. If it never comes, the failure is recorded and the answer still returned.
    while (dialog->GetPath() != path && watch.Time() < 2000)
    {
        wxYield();
        wxMilliSleep(2);
    }
    EXPECT_EQ(dialog->GetPath(), path) << "file dialog did not take the path";
    return answer;
}

int ExpectFileDialog::OnInvoked(wxFileDialog* dialog) const
{
    return AnswerFileDialog(dialog, m_path, m_answer);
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
        // Lets each key be handled before the next one is sent.
        YieldForEvents(1);
    }
}

void PressKeysIn(wxWindow* dialog, const std::vector<std::pair<int, int>>& keys)
{
    // Without a window manager nothing gives a new window the keyboard.
    GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
    if (widget && GTK_IS_WINDOW(widget))
    {
        // Simulated keys go to whatever holds the focus. The window is given 200 turns of at least
        // 5 ms to appear, then up to 2 seconds to become active.
        for (int i = 0; i < 200 && !gtk_widget_get_mapped(widget); ++i)
        {
            wxMilliSleep(5);
            YieldForEvents(1);
        }
        gtk_window_present(GTK_WINDOW(widget));
        wxStopWatch watch;
        while (!gtk_window_has_toplevel_focus(GTK_WINDOW(widget)) && watch.Time() < 2000)
        {
            wxMilliSleep(5);
            YieldForEvents(1);
        }
    }
    wxUIActionSimulator sim;
    for (const auto& [key, modifiers] : keys)
    {
        sim.Char(key, modifiers);
        YieldForEvents(2);
    }
}

void ClickWindow(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    wxUIActionSimulator sim;
    // Aims at the centre: a window at (100, 50) of size 80 by 20 is clicked at (140, 60).
    sim.MouseMove(rect.GetPosition() + rect.GetSize() / 2);
    YieldForEvents(1);
    sim.MouseClick();
    YieldForEvents();
}

bool ClickTool(wxToolBar* bar, int id)
{
    // The toolkit cannot tell where a tool is (no FindToolForPosition on GTK):
    // ask GTK for the tool's button.
    const int pos = bar->GetToolPos(id);
    if (pos == wxNOT_FOUND)
        return false;
    GtkToolItem* item = gtk_toolbar_get_nth_item(bar->GTKGetToolbar(), pos);
    GtkWidget* widget = item ? GTK_WIDGET(item) : nullptr;
    // A tool that is hidden or not yet realized has no place to click, so the caller gets false.
    if (!widget || !gtk_widget_get_visible(widget) || !gtk_widget_get_window(widget))
        return false;
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    int x = 0, y = 0;
    // The allocation is relative to the GDK window, so its origin is added: origin 200, offset 30
    // and width 24 give x = 242.
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    wxUIActionSimulator sim;
    sim.MouseMove(x + area.x + area.width / 2, y + area.y + area.height / 2);
    YieldForEvents(1);
    sim.MouseClick();
    YieldForEvents();
    return true;
}

namespace {
// A list because one driven dialog can open another.
std::vector<wxDialog*> g_driven;
}

DriveDialogs::DriveDialogs()
{
    Register();
}

DriveDialogs::~DriveDialogs()
{
    // Drivers left over mean that an expected dialog never came, which fails the test.
    Unregister();
    EXPECT_EQ(m_next, m_drivers.size()) << "dialogs expected but never shown";
}

bool DriveDialogs::IsDriven(wxDialog* dialog)
{
    return std::find(g_driven.begin(), g_driven.end(), dialog) != g_driven.end();
}

int DriveDialogs::Enter(wxDialog* dialog)
{
    if (m_next >= m_drivers.size())
        return wxID_NONE;
    // Copied for the later call, and counted as used at once, so a dialog opened by this driver
    // gets the next one. With no driver left, the dialog is shown as usual.
    std::function<bool(wxDialog*)> drive = m_drivers[m_next++];
    g_driven.push_back(dialog);
    // Runs once the dialog's own loop is up.
    wxTheApp->CallAfter([dialog, drive] {
        if (!drive(dialog))
            ADD_FAILURE() << "dialog " << dialog->GetClassInfo()->GetClassName() << " \""
                          << dialog->GetTitle().utf8_string() << "\" shown instead of the one expected";
        // A driver has to end its dialog. One still open is cancelled here, as the test would
        // otherwise wait in it forever.
        if (dialog->IsModal() && IsDriven(dialog))
        {
            ADD_FAILURE() << "the driver left \"" << dialog->GetTitle().utf8_string() << "\" open";
            dialog->EndModal(wxID_CANCEL);
        }
    });
    // Tells wxWidgets to show the dialog for real instead of returning an answer in its place.
    return wxID_NONE;
}

void DriveDialogs::Exit(wxDialog* dialog)
{
    g_driven.erase(std::remove(g_driven.begin(), g_driven.end(), dialog), g_driven.end());
}
