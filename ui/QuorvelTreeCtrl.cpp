#include "ui/QuorvelTreeCtrl.h"

#include "ui/CommandIds.h"
#include "ui/QuorvelTreeItemData.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/wupdlock.h>

const char* const QuorvelTreeCtrl::kPlaceholderId = "1111";

namespace {
bool IsPrivate(const Entry& entry)
{
    return entry.category == "1";
}
}

QuorvelTreeCtrl::QuorvelTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxTreeCtrl(parent, id, pos, size,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_ROW_LINES | wxTR_HIDE_ROOT | wxBORDER_NONE |
                     wxTR_SINGLE,
                 wxDefaultValidator, "treeCtrl")
{
    m_imageList = new wxImageList(16, 16, true, 1);
    for (const char* file : {"art/bullet_star.png", "art/note.png", "art/note_go.png", "art/note_go1.png"})
    {
        wxBitmap bitmap(file, wxBITMAP_TYPE_PNG);
        // A missing picture leaves a blank, so the other images keep their places.
        m_imageList->Add(bitmap.IsOk() ? bitmap : wxBitmap(16, 16));
    }
    // Assigned, not set: the tree deletes the list with itself.
    AssignImageList(m_imageList);

    Bind(wxEVT_TREE_ITEM_MENU, &QuorvelTreeCtrl::OnItemMenu, this, id);
}

void QuorvelTreeCtrl::FillTree(const Entry& current, const std::vector<Entry>& entries, int count)
{
    // One redraw for the whole fill, however many notes there are.
    wxWindowUpdateLocker noUpdates(this);

    UnselectAll();
    DeleteAllItems();
    m_root = AddRoot("root");

    for (int i = 0; i < count; ++i)
    {
        const Entry& entry = entries[i];
        const bool isPrivate = IsPrivate(entry);
        const int normal = isPrivate ? IMAGE_PRIVATE : IMAGE_PUBLIC;
        const int selected = isPrivate ? IMAGE_PRIVATE_SELECTED : IMAGE_PUBLIC_SELECTED;
        const wxTreeItemId item = AppendItem(m_root, wxString::FromUTF8(entry.subject), normal, selected,
                                             new QuorvelTreeItemData(wxString::FromUTF8(entry.id)));
        // No expanded images: a note node has no children and never expands,
        // the toolkit falls back to these two anyway, and each extra image
        // call costs a device context (half the fill time with many notes).
        if (entry.id == current.id)
            SelectItem(item);
    }

    if (count == 0)
        AppendItem(m_root, _("no notes"), -1, -1, new QuorvelTreeItemData(kPlaceholderId));

    // The nodes have no children, so this shows nothing new.
    ExpandAll();
}

void QuorvelTreeCtrl::OnItemMenu(wxTreeEvent& event)
{
    const wxPoint point = event.GetPoint();
    if (event.GetItem().IsOk())
        SelectItem(event.GetItem());
    else
        UnselectAll();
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
