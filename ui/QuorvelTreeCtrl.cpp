#include "ui/QuorvelTreeCtrl.h"

#include "ui/CommandIds.h"
#include "ui/NoteTextCodec.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/time.h>
#include <wx/treebase.h>

const char* const QuorvelTreeCtrl::kPlaceholderId = "1111";

namespace {
constexpr int kImageSize = 16;
constexpr int kGap = 4;
// Typed letters within this pause extend the prefix, as in the toolkit's tree.
constexpr long kFindPauseMs = 500;

bool IsPrivate(const Entry& entry)
{
    return entry.category == "1";
}

int SelectedImage(int image)
{
    if (image == QuorvelTreeCtrl::IMAGE_PRIVATE)
        return QuorvelTreeCtrl::IMAGE_PRIVATE_SELECTED;
    if (image == QuorvelTreeCtrl::IMAGE_PUBLIC)
        return QuorvelTreeCtrl::IMAGE_PUBLIC_SELECTED;
    return image;
}
} // namespace

QuorvelTreeCtrl::QuorvelTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxVListBox(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS, "treeCtrl"),
      m_imageList(new wxImageList(kImageSize, kImageSize, true, 1))
{
    for (const char* file : {"art/bullet_star.png", "art/note.png", "art/note_go.png", "art/note_go1.png"})
    {
        wxBitmap bitmap(file, wxBITMAP_TYPE_PNG);
        // A missing picture leaves a blank, so the other images keep their places.
        m_imageList->Add(bitmap.IsOk() ? bitmap : wxBitmap(kImageSize, kImageSize));
    }
    KeepDefaultLook();
    // Every row is as high as the first: nothing is measured per note.
    m_rowHeight = std::max(kImageSize, GetCharHeight()) + 4;
    SetMargins(3, 0);

    Bind(wxEVT_LISTBOX, &QuorvelTreeCtrl::OnListSelected, this, id);
    Bind(wxEVT_LISTBOX_DCLICK, &QuorvelTreeCtrl::OnListActivated, this, id);
    Bind(wxEVT_CONTEXT_MENU, &QuorvelTreeCtrl::OnContextMenu, this);
    Bind(wxEVT_CHAR, &QuorvelTreeCtrl::OnChar, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &QuorvelTreeCtrl::OnSysColourChanged, this);
}

QuorvelTreeCtrl::~QuorvelTreeCtrl() = default;

void QuorvelTreeCtrl::FillTree(const Entry& current, const std::vector<Entry>& entries, int count)
{
    NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.Append(entries[i].id, entries[i].subject, IsPrivate(entries[i]));
    FillTree(current, std::move(notes));
    // A negative count leaves the list empty: no placeholder either.
    if (count < 0)
    {
        m_filled = false;
        SetItemCount(0);
    }
}

void QuorvelTreeCtrl::FillTree(const Entry& current, NoteList&& notes)
{
    SetSelection(wxNOT_FOUND);
    // The old list goes before the next is kept: never two at once here.
    m_notes = std::move(notes);
    m_filled = true;

    std::vector<int> matches;
    for (size_t row = 0; row < m_notes.Count(); ++row)
        if (m_notes.Id(row) == current.id)
            matches.push_back(static_cast<int>(row));

    SetItemCount(static_cast<size_t>(GetNodeCount()));
    ScrollToRow(0);
    Refresh();
    // Each node of the current note in turn, as if picked; the last one stays.
    for (int node : matches)
        SelectNode(node);
}

bool QuorvelTreeCtrl::UpdateNotes(const std::function<bool(NoteList&)>& change, const std::string& selectId)
{
    if (!m_filled || !change(m_notes))
        return false;
    const size_t top = GetVisibleRowsBegin();
    SetSelection(wxNOT_FOUND);
    // Setting the count scrolls to the top; the view stays where it was.
    SetItemCount(static_cast<size_t>(GetNodeCount()));
    if (GetItemCount() > 0)
        ScrollToRow(std::min(top, GetItemCount() - 1));
    // Brings the row into sight only when it is out of it.
    const int node = selectId.empty() ? wxNOT_FOUND : FindLastNode(selectId);
    if (node != wxNOT_FOUND)
        SetSelection(node);
    Refresh();
    return true;
}

int QuorvelTreeCtrl::FindLastNode(std::string_view id) const
{
    for (size_t row = m_notes.Count(); row-- > 0;)
        if (m_notes.Id(row) == id)
            return static_cast<int>(row);
    return wxNOT_FOUND;
}

wxString QuorvelTreeCtrl::GetNodeLabel(int node) const
{
    if (node < 0 || node >= GetNodeCount())
        return wxString();
    if (ShowsPlaceholder())
        return _("no notes");
    // Titles written by other programs are shown as far as they decode.
    return NoteTextForDisplay(m_notes.Title(static_cast<size_t>(node)));
}

wxString QuorvelTreeCtrl::GetNodeId(int node) const
{
    if (node < 0 || node >= GetNodeCount())
        return wxString();
    if (ShowsPlaceholder())
        return kPlaceholderId;
    const std::string_view id = m_notes.Id(static_cast<size_t>(node));
    return wxString::FromUTF8(id.data(), id.size());
}

int QuorvelTreeCtrl::GetNodeImage(int node, bool selected) const
{
    if (node < 0 || node >= GetNodeCount())
        return -1;
    if (ShowsPlaceholder())
        return -1;
    const int image = m_notes.IsPrivate(static_cast<size_t>(node)) ? IMAGE_PRIVATE : IMAGE_PUBLIC;
    return selected ? SelectedImage(image) : image;
}

wxString QuorvelTreeCtrl::GetSelectedId() const
{
    return GetNodeId(GetSelection());
}

void QuorvelTreeCtrl::SelectNode(int node)
{
    if (node < 0 || node >= GetNodeCount())
    {
        SetSelection(wxNOT_FOUND);
        return;
    }
    if (node == GetSelection())
        return;
    SetSelection(node);
    SendSelectionEvent(wxEVT_TREE_SEL_CHANGING);
    SendSelectionEvent(wxEVT_TREE_SEL_CHANGED);
}

bool QuorvelTreeCtrl::SendSelectionEvent(wxEventType type)
{
    wxTreeEvent event(type, GetId());
    event.SetEventObject(this);
    return GetEventHandler()->ProcessEvent(event);
}

void QuorvelTreeCtrl::OnListSelected(wxCommandEvent&)
{
    // The list has already moved its selection: the user's pick, told the tree's way.
    SendSelectionEvent(wxEVT_TREE_SEL_CHANGING);
    SendSelectionEvent(wxEVT_TREE_SEL_CHANGED);
}

void QuorvelTreeCtrl::OnListActivated(wxCommandEvent&)
{
    SendSelectionEvent(wxEVT_TREE_ITEM_ACTIVATED);
}

void QuorvelTreeCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    const wxPoint screen = event.GetPosition();
    if (screen == wxDefaultPosition)
    {
        // From the keyboard: beside the selected node's label.
        const int node = GetSelection();
        wxPoint point(0, 0);
        if (node != wxNOT_FOUND)
        {
            const wxRect rect = GetItemRect(static_cast<size_t>(node));
            if (!rect.IsEmpty())
                point = wxPoint(rect.x + GetMargins().x + kImageSize + kGap, rect.y + rect.height / 2);
        }
        OnItemMenu(node, point);
        return;
    }
    const wxPoint point = ScreenToClient(screen);
    OnItemMenu(VirtualHitTest(point.y), point);
}

void QuorvelTreeCtrl::OnItemMenu(int node, const wxPoint& point)
{
    // Selected first, so the frame has loaded the note before the menu opens.
    SelectNode(node);
    ShowItemMenu(point);
}

void QuorvelTreeCtrl::ShowItemMenu(const wxPoint& point)
{
    wxMenu menu;
    menu.Append(ID_ADD_NOTE, _("Add note\tCtrl-N"), _("Create new note"));
    menu.AppendSeparator();
    menu.Append(ID_DELETE_NOTE, _("Delete"), _("Delete this note"));
    menu.Append(ID_NOTE_PROPERTIES, _("Properties"), _("Change note properties"));
    menu.AppendSeparator();
    menu.Append(wxID_PRINT, _("Print\tCtrl-P"), _("Print"));
    PopupMenu(&menu, point);
}

void QuorvelTreeCtrl::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool findable =
        (key >= '0' && key <= '9') || (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || key == '_';
    if (event.HasModifiers() || !findable)
    {
        event.Skip();
        return;
    }
    const wxLongLong now = wxGetUTCTimeMillis();
    if (now - m_lastFindKey > kFindPauseMs)
        m_findPrefix.clear();
    m_lastFindKey = now;

    // The same letter again goes on to the next title with it; other letters
    // extend the prefix from the selected title on.
    const wxString letter(static_cast<wxChar>(key));
    int node = wxNOT_FOUND;
    if (m_findPrefix.length() == 1 && m_findPrefix.CmpNoCase(letter) == 0)
        node = FindByPrefix(letter, true);
    else
    {
        const wxString longer = m_findPrefix + letter;
        node = FindByPrefix(longer, longer.length() == 1);
        if (node != wxNOT_FOUND)
            m_findPrefix = longer;
    }
    if (node != wxNOT_FOUND)
        SelectNode(node);
}

int QuorvelTreeCtrl::FindByPrefix(const wxString& prefix, bool fromNext) const
{
    const int count = GetNodeCount();
    if (count == 0)
        return wxNOT_FOUND;
    const wxString wanted = prefix.Lower();
    const int selected = GetSelection();
    int start = selected == wxNOT_FOUND ? 0 : selected + (fromNext ? 1 : 0);
    for (int step = 0; step < count; ++step)
    {
        const int node = (start + step) % count;
        if (GetNodeLabel(node).Lower().StartsWith(wanted))
            return node;
    }
    return wxNOT_FOUND;
}

wxString QuorvelTreeCtrl::FirstLine(const wxString& label)
{
    // A row has one line: a title written with line breaks shows its first,
    // marked as cut when more follows.
    const size_t end = label.find_first_of("\r\n");
    if (end == wxString::npos)
        return label;
    wxString first = label.substr(0, end);
    if (label.find_first_not_of("\r\n \t", end) != wxString::npos)
        first += wxString::FromUTF8("\xe2\x80\xa6");
    return first;
}

wxString QuorvelTreeCtrl::FitLabel(wxDC& dc, const wxString& label, int width)
{
    if (dc.GetTextExtent(label).x <= width)
        return label;
    return wxControl::Ellipsize(label, dc, wxELLIPSIZE_END, width);
}

void QuorvelTreeCtrl::KeepDefaultLook()
{
    // The toolkit builds a list widget each time a list's default font or
    // colour is asked for, and every paint asks: looked up once here. An own
    // font or colour set later takes their place as usual.
    if (!m_hasFont)
        m_font = GetDefaultAttributes().font;
    if (!m_hasFgCol)
        m_foregroundColour = GetDefaultAttributes().colFg;
    m_selectedTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_fittedLabels.clear();
}

bool QuorvelTreeCtrl::SetFont(const wxFont& font)
{
    m_fittedLabels.clear();
    return wxVListBox::SetFont(font);
}

void QuorvelTreeCtrl::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    if (!m_hasFont)
        m_font = wxNullFont;
    if (!m_hasFgCol)
        m_foregroundColour = wxNullColour;
    KeepDefaultLook();
    Refresh();
    event.Skip();
}

const wxString& QuorvelTreeCtrl::FittedLabel(wxDC& dc, int node, int width) const
{
    // Keyed by the title itself, so a row that now holds another note never
    // shows the old one's title.
    std::string key(m_notes.Title(static_cast<size_t>(node)));
    key += '\0';
    key += std::to_string(width);
    auto found = m_fittedLabels.find(key);
    if (found != m_fittedLabels.end())
        return found->second;
    // Start-up alone paints the window a dozen times or more; the rows on
    // screen are few, so a small cache serves nearly every paint.
    if (m_fittedLabels.size() >= kFittedLabelsKept)
        m_fittedLabels.clear();
    return m_fittedLabels.emplace(std::move(key), FitLabel(dc, FirstLine(GetNodeLabel(node)), width))
        .first->second;
}

wxCoord QuorvelTreeCtrl::OnMeasureItem(size_t) const
{
    return m_rowHeight;
}

void QuorvelTreeCtrl::OnDrawSeparator(wxDC& dc, wxRect& rect, size_t) const
{
    // Row lines, as the notes tree has always had.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
    rect.height -= 1;
}

void QuorvelTreeCtrl::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    const bool selected = IsSelected(n);
    int x = rect.x;
    const int image = GetNodeImage(static_cast<int>(n), selected);
    if (image >= 0)
    {
        m_imageList->Draw(image, dc, x, rect.y + (rect.height - kImageSize) / 2,
                          wxIMAGELIST_DRAW_TRANSPARENT);
        x += kImageSize + kGap;
    }
    const bool focused = wxWindow::FindFocus() == this;
    dc.SetFont(GetFont());
    dc.SetTextForeground(selected && focused ? m_selectedTextColour : GetForegroundColour());
    // Only the rows on screen are measured; most titles fit and are drawn
    // as they are, the rest cut to the width.
    const int width = std::max(0, rect.GetRight() - x);
    const wxString label = ShowsPlaceholder() ? FitLabel(dc, GetNodeLabel(static_cast<int>(n)), width)
                                              : FittedLabel(dc, static_cast<int>(n), width);
    dc.DrawText(label, x, rect.y + (rect.height - dc.GetCharHeight()) / 2);
}
