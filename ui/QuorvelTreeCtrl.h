#pragma once

#include "store/Entry.h"
#include "store/NoteList.h"

#include <wx/vlbox.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class wxImageList;

/// The flat list of a notepad's notes: one row per note, each carrying the
/// note's id. A virtual list: it keeps the titles as given and only measures
/// and draws the rows on screen, so a notepad's size costs no layout. Raises
/// the toolkit's tree selection notifications with its own window id, as a
/// tree of one level would. Never touches the notepad itself.
class QuorvelTreeCtrl : public wxVListBox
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
    ~QuorvelTreeCtrl() override;

    /// Replaces all nodes by the first count entries, in array order, and
    /// selects the node(s) of current. count 0 shows the "no notes" node.
    void FillTree(const Entry& current, const std::vector<Entry>& entries, int count);
    /// The same for a list made by the store, taken over without a copy.
    void FillTree(const Entry& current, NoteList&& notes);
    /// Lets change edit the listed notes in place (one note renamed, added
    /// or taken out), then shows the result where the view was, with the
    /// node of selectId selected and in sight (none for ""), without the
    /// selection notifications. False when change failed or the tree was
    /// never filled: then nothing changed.
    bool UpdateNotes(const std::function<bool(NoteList&)>& change, const std::string& selectId);

    /// The id a placeholder node carries; no note is ever given it.
    static const char* const kPlaceholderId;

    /// Number of nodes (the placeholder counts).
    int GetNodeCount() const { return static_cast<int>(m_notes.Count()) + (ShowsPlaceholder() ? 1 : 0); }
    wxString GetNodeLabel(int node) const;
    wxString GetNodeId(int node) const;
    /// The image drawn for the node when selected or not; -1 for none.
    int GetNodeImage(int node, bool selected) const;
    /// The selected node, or wxNOT_FOUND.
    int GetSelectedNode() const { return GetSelection(); }
    /// The note id of the selected node; "" when none is selected.
    wxString GetSelectedId() const;
    /// Selects a node as the toolkit's tree does: scrolled into view, with
    /// the selection notifications (none when it already was selected).
    /// wxNOT_FOUND clears the selection without notifications.
    void SelectNode(int node);

    wxImageList* GetImageList() const { return m_imageList.get(); }

    /// The first line of a label, with an ellipsis when more lines follow.
    static wxString FirstLine(const wxString& label);
    /// label as a row of width pixels shows it in dc's font: whole when it
    /// fits, else cut at its end with an ellipsis.
    static wxString FitLabel(wxDC& dc, const wxString& label, int width);

    bool SetFont(const wxFont& font) override;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    void OnDrawSeparator(wxDC& dc, wxRect& rect, size_t n) const override;

private:
    bool ShowsPlaceholder() const { return m_filled && m_notes.Empty(); }
    /// The node of that id: the last one when several have it, else wxNOT_FOUND.
    int FindLastNode(std::string_view id) const;
    bool SendSelectionEvent(wxEventType type);
    void OnListSelected(wxCommandEvent& event);
    void OnListActivated(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnItemMenu(int node, const wxPoint& point);
    void ShowItemMenu(const wxPoint& point);
    int FindByPrefix(const wxString& prefix, bool fromNext) const;
    void KeepDefaultLook();
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    /// FitLabel of a note's title, remembered for the next paints.
    const wxString& FittedLabel(wxDC& dc, int node, int width) const;

    /// The notes shown, one node each.
    NoteList m_notes;
    /// Filled with a count of 0 or more: an empty list shows "no notes".
    bool m_filled = false;
    std::unique_ptr<wxImageList> m_imageList;
    wxCoord m_rowHeight = 0;
    wxColour m_selectedTextColour;
    static constexpr size_t kFittedLabelsKept = 512;
    mutable std::unordered_map<std::string, wxString> m_fittedLabels;
    wxString m_findPrefix;
    wxLongLong m_lastFindKey = 0;
};
