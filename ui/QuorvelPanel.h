#pragma once

#include "store/Entry.h"

#include <wx/splitter.h>

#include <vector>

class ForeignBytesNotice;
class NoteList;
class NotepadDb;
class QuorvelTextCtrl;
class QuorvelTreeCtrl;
class wxHyperlinkCtrl;
class wxStaticText;

/// The main window's central pane: the notes tree on the left; the header
/// (title and web-page link) above the editor on the right. The frame talks
/// to the tree and the editor only through it.
class QuorvelPanel : public wxSplitterWindow
{
public:
    QuorvelPanel(NotepadDb* db, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    /// Shows current in the editor and header; unless count is -1, refills
    /// the tree with the first count entries (which may select a node and
    /// so re-enter the frame before this returns).
    void ShowNote(const Entry& current, const std::vector<Entry>& entries, int count);
    /// The same with a list made by the store, handed to the tree as it is.
    void ShowNote(const Entry& current, NoteList&& notes);
    /// Shows the header link for the address, or hides it for "".
    void SetLink(const wxString& address);
    /// The note id of the selected tree node; "" when there is none.
    wxString GetSelectedId() const;
    /// Selects the node of that note again without touching the editor
    /// (the selection notification is sent as for any selection).
    void SelectInTree(const wxString& id);
    wxString GetText() const;
    void SetText(const wxString& text);
    /// Lets the editor act on a forwarded editing command.
    void PassToEditor(wxCommandEvent& event);

    /// The notes list's width on a first start, for a pane so wide.
    static int DefaultListWidth(int paneWidth);

    QuorvelTreeCtrl* GetTree() const { return m_tree; }
    QuorvelTextCtrl* GetEditor() const { return m_editor; }
    wxStaticText* GetTitleLabel() const { return m_title; }
    wxHyperlinkCtrl* GetLink() const { return m_link; }
    ForeignBytesNotice* GetForeignBytesNotice() const { return m_notice; }

private:
    /// The editor and the header title for current.
    void ShowCurrent(const Entry& current);
    /// The header link for current: its web page, none for a private note.
    void ShowLink(const Entry& current);

    QuorvelTreeCtrl* m_tree = nullptr;
    wxStaticText* m_title = nullptr;
    QuorvelTextCtrl* m_editor = nullptr;
    NotepadDb* m_db = nullptr;
    wxHyperlinkCtrl* m_link = nullptr;
    ForeignBytesNotice* m_notice = nullptr;
    /// The user dragged the list's edge (now or in an earlier session).
    bool m_listWidthChosen = false;
};
