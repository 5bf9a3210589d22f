#include "ui/QuorvelPanel.h"

#include "app/QuorvelConfig.h"
#include "dialogs/OpenUrl.h"
#include "dialogs/WebAddress.h"
#include "store/NotepadDb.h"
#include "ui/CommandIds.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/NoteTextCodec.h"
#include "ui/QuorvelTextCtrl.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {
constexpr double kListShare = 0.3;
constexpr int kMinListWidth = 220;
constexpr int kMinPaneWidth = 80;

wxFont HeaderFont()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Verdana");
}
} // namespace

QuorvelPanel::QuorvelPanel(NotepadDb* db, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size)
    : wxSplitterWindow(parent, id, pos, size, wxSP_3D | wxSP_LIVE_UPDATE, "splitter"), m_db(db)
{
    auto* left = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    auto* right = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");

    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    auto* spacer = new wxStaticText(left, wxID_ANY, " ");
    spacer->SetFont(HeaderFont());
    leftSizer->Add(spacer, 0, wxEXPAND | wxALL, 3);
    leftSizer->Add(
        new wxStaticLine(left, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine"), 0,
        wxEXPAND);
    m_tree = new QuorvelTreeCtrl(left, ID_TREE);
    leftSizer->Add(m_tree, 1, wxEXPAND);
    left->SetSizer(leftSizer);

    auto* rightSizer = new wxBoxSizer(wxVERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    // Shown as written: it is replaced by the first note's title.
    m_title = new wxStaticText(right, wxID_ANY, "No notepad loaded.", wxDefaultPosition, wxDefaultSize, 0,
                               "staticText");
    m_title->SetFont(HeaderFont());
    header->Add(m_title, 0);
    header->Add(15, 0, 1);
    m_link = new wxHyperlinkCtrl(right, wxID_ANY, _("link"), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxHL_DEFAULT_STYLE, "hyperlink");
    m_link->SetNormalColour(wxColour("black"));
    m_link->SetVisitedColour(wxColour("gray"));
    // Note pages go through the one opener, like every other address.
    m_link->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent& event) { OpenUrl(event.GetURL()); });
    header->Add(m_link, 0);
    rightSizer->Add(header, 0, wxEXPAND | wxALL, 3);
    rightSizer->Add(
        new wxStaticLine(right, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine"), 0,
        wxEXPAND);
    m_notice = new ForeignBytesNotice(right);
    m_notice->Hide();
    rightSizer->Add(m_notice, 0, wxEXPAND);
    m_editor = new QuorvelTextCtrl(right, ID_EDITOR);
    rightSizer->Add(m_editor, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 1);
    right->SetSizer(rightSizer);

    // The list takes its share of the width until the user gives it one,
    // which it then keeps whatever the window's size.
    SetMinimumPaneSize(kMinPaneWidth);
    const int stored = theConfig ? theConfig->GetInt(INT_NOTES_LIST_WIDTH) : 0;
    m_listWidthChosen = stored > 0;
    SplitVertically(left, right, m_listWidthChosen ? stored : DefaultListWidth(size.x));
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (!m_listWidthChosen && IsSplit())
            SetSashPosition(DefaultListWidth(event.GetSize().x));
    });
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
        event.Skip();
        m_listWidthChosen = true;
        if (theConfig && event.GetSashPosition() > 0)
            theConfig->SetInt(INT_NOTES_LIST_WIDTH, event.GetSashPosition());
    });
    m_link->Hide();
}

int QuorvelPanel::DefaultListWidth(int paneWidth)
{
    // A share of the width, enough for a title of a few words, and never
    // more than half.
    if (paneWidth <= 0)
        return kMinListWidth; // not sized yet
    const int share = static_cast<int>(paneWidth * kListShare);
    return std::min(std::max(share, kMinListWidth), std::max(paneWidth / 2, kMinPaneWidth));
}

void QuorvelPanel::ShowNote(const Entry& current, const std::vector<Entry>& entries, int count)
{
    ShowCurrent(current);
    if (count != -1)
        m_tree->FillTree(current, entries, count);
    ShowLink(current);
}

void QuorvelPanel::ShowNote(const Entry& current, NoteList&& notes)
{
    ShowCurrent(current);
    m_tree->FillTree(current, std::move(notes));
    ShowLink(current);
}

void QuorvelPanel::ShowCurrent(const Entry& current)
{
    m_editor->SetValue(NoteTextForDisplay(current.text));
    // As written: an "&" in a title is no mnemonic.
    m_title->SetLabelText(NoteTextForDisplay(current.subject));
    // Typing with no current note would go nowhere: the editor takes none.
    const bool noteShown = !current.id.empty() && !current.deleted;
    // Bytes that are not text are shown, never written back, until the user asks.
    const bool foreign = HoldsForeignBytes(current);
    const bool editable = noteShown && !foreign;
    m_editor->SetEditable(editable);
    m_editor->SetBackgroundColour(editable ? wxNullColour : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_editor->Refresh();
    if (foreign)
        m_notice->ShowTexts();
    if (m_notice->IsShown() != foreign)
    {
        m_notice->Show(foreign);
        m_notice->GetParent()->Layout();
    }
}

void QuorvelPanel::ShowLink(const Entry& current)
{
    wxString address;
    // No note, no page to link to.
    if (!current.id.empty() && current.category != "1")
        address = NotePageAddress(wxString::FromUTF8(m_db ? m_db->GetLogin() : std::string()),
                                  wxString::FromUTF8(current.id));
    SetLink(address);
}

void QuorvelPanel::SetLink(const wxString& address)
{
    if (address.empty())
    {
        m_link->Hide();
        return;
    }
    m_link->Show();
    m_link->SetURL(address);
    m_link->SetLabel(wxString::Format(_("link")));
    m_link->SetInitialSize(wxDefaultSize);
    m_link->Refresh();
    // The label's width may change with the language; keep it at the right edge.
    m_link->GetParent()->Layout();
}

void QuorvelPanel::SelectInTree(const wxString& id)
{
    if (!m_tree)
        return;
    for (int node = 0; node < m_tree->GetNodeCount(); ++node)
        if (m_tree->GetNodeId(node) == id)
        {
            m_tree->SelectNode(node);
            return;
        }
}

wxString QuorvelPanel::GetSelectedId() const
{
    return m_tree ? m_tree->GetSelectedId() : wxString();
}

wxString QuorvelPanel::GetText() const
{
    return m_editor ? m_editor->GetValue() : wxString();
}

void QuorvelPanel::SetText(const wxString& text)
{
    if (m_editor)
        m_editor->SetValue(text);
}

void QuorvelPanel::PassToEditor(wxCommandEvent& event)
{
    // Locally only: an unhandled command must not climb back to the frame.
    if (m_editor)
        m_editor->GetEventHandler()->ProcessEventLocally(event);
}
