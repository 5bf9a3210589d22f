#pragma once

#include "store/Entry.h"

#include <wx/treectrl.h>

#include <vector>

class wxImageList;

/// The flat list of a notepad's notes: one node per note under a hidden
/// root, each carrying the note's id. Never touches the notepad itself.
class QuorvelTreeCtrl : public wxTreeCtrl
{
public:
    /// Node images, in image-list order.
    enum Image
    {
        IMAGE_PUBLIC = 0,
        IMAGE_PRIVATE = 1,
        IMAGE_PRIVATE_SELECTED = 2,
        IMAGE_PUBLIC_SELECTED = 3
    };

    QuorvelTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

    /// Replaces all nodes by the first count entries, in array order, and
    /// selects the node(s) of current. count 0 shows the "no notes" node.
    void FillTree(const Entry& current, const std::vector<Entry>& entries, int count);

    /// The id a placeholder node carries; no note is ever given it.
    static const char* const kPlaceholderId;

private:
    void OnItemMenu(wxTreeEvent& event);
    void ShowItemMenu(const wxPoint& point);

    wxTreeItemId m_root;
    wxImageList* m_imageList = nullptr;
};
