#include "tests/support/AppTest.h"

#include "app/QuorvelApp.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TreeDriver.h"
#include "ui/QuorvelFrame.h"
#include "ui/QuorvelPanel.h"

#include <wx/menu.h>

void AppTest::SetUp()
{
    Seed([](QuorvelConfig& config) {
        config.SetBool(BOOL_SPLASH, false);
        config.SetBool(BOOL_FIRST_RUN, false);
        // Nothing listens there: a test never reaches a real service by accident.
        config.SetString(STRING_SERVICE_URL, "http://127.0.0.1:9");
    });
}

void AppTest::TearDown()
{
    if (m_frame)
        Stop();
}

void AppTest::Seed(const std::function<void(QuorvelConfig&)>& change)
{
    QuorvelConfig config;
    change(config);
}

QuorvelFrame* AppTest::Start()
{
    auto& app = wxGetApp();
    EXPECT_TRUE(app.CallOnInit());
    m_frame = app.GetFrame();
    YieldForEvents();
    return m_frame;
}

void AppTest::Stop()
{
    if (m_frame)
    {
        m_frame->Close(true);
        YieldForEvents();
        m_frame = nullptr;
    }
    wxGetApp().OnExit();
}

void AppTest::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(event);
    YieldForEvents(1);
}

QuorvelFrame* AppTest::StartWith(const std::string& path, const wxString& lastId)
{
    Seed([&](QuorvelConfig& config) {
        config.SetString(STRING_RECENT_DB, wxString::FromUTF8(path));
        config.SetString(STRING_LAST_ID, lastId);
    });
    return Start();
}

QuorvelPanel* AppTest::Pane()
{
    return m_frame->GetPanel();
}

QuorvelTreeCtrl* AppTest::Tree()
{
    return Pane()->GetTree();
}

QuorvelTextCtrl* AppTest::Editor()
{
    return Pane()->GetEditor();
}

std::vector<wxString> AppTest::MenuTitles()
{
    std::vector<wxString> titles;
    wxMenuBar* bar = m_frame->GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabelText(i));
    return titles;
}

std::vector<wxString> AppTest::TreeLabels()
{
    return ::TreeLabels(Tree());
}

std::vector<wxString> AppTest::TreeLabels(const QuorvelTreeCtrl* tree)
{
    return ::TreeLabels(tree);
}
