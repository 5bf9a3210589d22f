// Opening addresses outside the program, and the addresses of note pages.
#include "dialogs/OpenUrl.h"
#include "dialogs/QuorvelHTMLWindow.h"
#include "dialogs/WebAddress.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/UiTestSupport.h"

#include <wx/frame.h>

TEST(OpenUrlTest, OnlyWebAndMailAddressesReachTheSystemAsOnePiece)
{
    const struct
    {
        const char* address;
        const char* launched; // nullptr: ignored
    } cases[] = {
        {"http://example.org/a b?c=d&e", "http://example.org/a b?c=d&e"},
        {"https://example.org/x", "https://example.org/x"},
        {"ftp://files.example.org/f", "ftp://files.example.org/f"},
        {"mailto:ewa@example.org", "mailto:ewa@example.org"},
        {"www.example.org", "http://www.example.org"},
        {"file:///etc/passwd", nullptr},
        {"HTTP://EXAMPLE.ORG", nullptr},
        {"javascript:alert(1)", nullptr},
        {"-help", nullptr},
        {"", nullptr},
        {"/usr/bin/xterm", nullptr},
    };
    for (const auto& c : cases)
    {
        // A new record for each address, so that one launch cannot be counted for the next row.
        RecordedLaunches launches;
        OpenUrl(wxString::FromUTF8(c.address));
        if (c.launched)
            EXPECT_EQ(launches.Addresses(), (std::vector<wxString>{wxString::FromUTF8(c.launched)}))
                << c.address;
        else
            EXPECT_TRUE(launches.Addresses().empty()) << c.address;
    }
}

TEST(OpenUrlTest, NotePageAddressEncodesLoginAndId)
{
    // Encoding works on UTF-8 bytes, so "ż" becomes %C5%BC, while letters, digits and "-", "_",
    // ".", "~" stay. With its slashes turned into %2F, "x/../y" remains one path segment. An empty
    // login still keeps its place, giving "/id//123".
    const struct
    {
        const char* login;
        const char* id;
        const char* tail;
    } cases[] = {
        {"ewa", "123", "/id/ewa/123"},
        {"", "123", "/id//123"},
        {"a b", "x/../y", "/id/a%20b/x%2F..%2Fy"},
        {"ewa\"; rm -rf ~", "1?q#f", "/id/ewa%22%3B%20rm%20-rf%20~/1%3Fq%23f"},
        {"żaneta", "Ab-9_.~", "/id/%C5%BCaneta/Ab-9_.~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotePageAddress(wxString::FromUTF8(c.login), wxString::FromUTF8(c.id)),
                  wxString(kSiteAddress) + c.tail)
            << c.login;
    // Every tail begins with a slash, so one at the end of the site address would be doubled.
    EXPECT_FALSE(wxString(kSiteAddress).EndsWith("/"));
}

TEST(OpenUrlTest, ClickedLinksInTheHtmlViewGoOutsideAndThePageStays)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "html test");
    auto* view = new QuorvelHTMLWindow(frame, wxID_ANY);
    view->SetPage("<html><body><p>kept page</p></body></html>");
    // Kept for comparison: the toolkit's own handling of a clicked link loads the target into the
    // view, which must not happen for either link.
    const wxString before = view->ToText();
    RecordedLaunches launches;
    for (const char* href : {"https://www.brindlet.example/help", "file:///etc/passwd"})
    {
        wxHtmlLinkInfo link(href);
        view->OnLinkClicked(link);
    }
    EXPECT_EQ(launches.Addresses(), (std::vector<wxString>{"https://www.brindlet.example/help"}));
    EXPECT_EQ(view->ToText(), before);
    EXPECT_TRUE(view->HasFlag(wxBORDER_SIMPLE));
    // Destroy only schedules a top-level window for deletion; the yield gives the event loop the
    // chance to carry it out.
    frame->Destroy();
    YieldForEvents();
}
