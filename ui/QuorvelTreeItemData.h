#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

/// The note id a tree node stands for ("1111" on the "no notes" node).
class QuorvelTreeItemData : public wxTreeItemData
{
public:
    explicit QuorvelTreeItemData(const wxString& id) : m_id(id) {}

    wxString m_id;
};
