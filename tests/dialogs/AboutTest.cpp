// The About box and the web-link commands, with addresses recorded by the
// launcher seam instead of a browser.
#include "tests/support/AppTest.h"
#include "tests/support/GuiTestSupport.h"

#include "app/ProductInfo.h"
#include "dialogs/OpenUrl.h"
#include "dialogs/QuorvelAboutDialog.h"
#include "dialogs/QuorvelHTMLWindow.h"
#include "dialogs/WebAddress.h"
#include "ui/CommandIds.h"
#include "ui/QuorvelFrame.h"

#include <wx/button.h>
#include <wx/html/htmlcell.h>

#include <vector>

namespace {
// Opens the About box and runs the web-link commands, while a launcher set by the fixture records
// each address in m_opened and starts nothing. CollectLinks() walks the laid-out page depth first,
// siblings in order and children after their parent, to get the links in reading order. The
// expected addresses are built from the same product constants the program uses, while the version
// is written out in the tests. One test ties the version on the page to the one in the update
// address.
void CollectLinks(const wxHtmlCell* cell, std::vector<wxString>& links)
{
    for (; cell; cell = cell->GetNext())
    {
        // A link laid out as several cells in a row counts once, because its address is compared
        // with the last one collected. The same address met again after a different link would be
        // listed a second time.
        if (const wxHtmlLinkInfo* link = cell->GetLink())
            if (links.empty() || links.back() != link->GetHref())
                links.push_back(link->GetHref());
        CollectLinks(cell->GetFirstChild(), links);
    }
}

class AboutTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The launcher keeps a pointer to this fixture, so TearDown() has to replace it before the
        // fixture is destroyed. Otherwise a later test could write to a dead m_opened.
        SetUrlLauncher([this](const wxString& address) { m_opened.push_back(address); });
    }
    void TearDown() override
    {
        SetUrlLauncher({});
        AppTest::TearDown();
    }

    std::vector<wxString> m_opened;
};

const wxString kSite = kSiteAddress;
const wxString kMail = wxString("mailto:") + product::kContact;
} // namespace

TEST_F(AboutTest, AboutCommandShowsVersionAuthorAndLinks)
{
    QuorvelFrame* frame = Start();
    // Set inside the callback, so that the checks in there cannot be passed over unnoticed if the
    // dialog never comes.
    bool shown = false;
    wxTEST_DIALOG(Command(wxID_ABOUT), ExpectDialog<QuorvelAboutDialog>([&](QuorvelAboutDialog* about) {
                      shown = true;
                      EXPECT_EQ(about->GetParent(), frame);
                      EXPECT_EQ(about->GetTitle(), "Brindlet - about");
                      const long style = about->GetWindowStyleFlag();
                      EXPECT_TRUE(style & wxCAPTION);
                      EXPECT_FALSE(style & (wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER))
                          << "caption only: no system menu, no close box, fixed size";

                      QuorvelHTMLWindow* html = about->GetHtmlWindow();
                      EXPECT_EQ(html->GetSize(), wxSize(220, 200));
                      const wxString text = html->ToText();
                      EXPECT_NE(text.Find("Ver: 1.2.0.0"), wxNOT_FOUND) << text;
                      EXPECT_NE(text.Find(wxString("Author: ") + product::kAuthor), wxNOT_FOUND) << text;
                      EXPECT_NE(text.Find(wxString("License: ") + product::kLicense), wxNOT_FOUND) << text;
                      EXPECT_NE(text.Find(product::kNotice), wxNOT_FOUND) << text;
                      EXPECT_NE(text.Find(kSite), wxNOT_FOUND) << "the site is shown as the link text";
                      EXPECT_NE(text.Find(product::kContact), wxNOT_FOUND) << "the mail address is shown";

                      std::vector<wxString> links;
                      CollectLinks(html->GetInternalRepresentation(), links);
                      // The whole list is compared, so an extra link on the page or a change of
                      // order fails as well as a missing one.
                      EXPECT_EQ(links, (std::vector<wxString>{kSite, kMail}));

                      // A click on a link goes to the browser or the mail program.
                      for (const wxString& href : links)
                          html->OnLinkClicked(wxHtmlLinkInfo(href));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_TRUE(shown);
    // Both clicks arrive in page order, and the mail link goes through the same launcher as the
    // site.
    EXPECT_EQ(m_opened, (std::vector<wxString>{kSite, kMail}));
}

TEST_F(AboutTest, OkButtonClosesTheBoxWithOk)
{
    QuorvelFrame* frame = Start();
    QuorvelAboutDialog about(frame);
    DriveDialogs person;
    // The handler acts while ShowModal() below is running, so it must be registered first. Its
    // ASSERT leaves the handler and not the test.
    person.On<QuorvelAboutDialog>([](QuorvelAboutDialog* shown) {
        auto* ok = wxDynamicCast(shown->FindWindow(wxID_OK), wxButton);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetLabel(), "Ok");
        ClickWindow(ok);
    });
    EXPECT_EQ(about.ShowModal(), wxID_OK);
    EXPECT_FALSE(about.IsShown()) << "the Ok button closes the box";
}

TEST_F(AboutTest, WebLinkCommandsOpenTheirPages)
{
    struct Case
    {
        int id;
        wxString address;
    };
    const Case cases[] = {
        {ID_CHECK_UPDATES, kSite + "/help/update/1.2.0.0"},
        {ID_ONLINE_ACCOUNT, kSite},
        {ID_REPORT_PROBLEM, kSite + "/help/error"},
        {ID_ONLINE_HELP, kSite + "/help/faq"},
    };
    Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Without this the addresses of the earlier commands would still be in the list and the
        // comparison with a single address would fail.
        m_opened.clear();
        Command(c.id);
        EXPECT_EQ(m_opened, std::vector<wxString>{c.address});
    }
}

TEST_F(AboutTest, AboutVersionMatchesTheUpdateAddress)
{
    Start();
    const wxString page = QuorvelAboutDialog::PageSource();
    Command(ID_CHECK_UPDATES);
    ASSERT_EQ(m_opened.size(), 1u);
    const wxString version = m_opened[0].AfterLast('/');
    EXPECT_NE(page.Find("Ver: " + version + "<br>"), wxNOT_FOUND) << version;
}
