#pragma once

#include <wx/fdrepdlg.h>
#include <wx/textctrl.h>

/// The plain-text editor of the current note. Besides its own editing it
/// carries out the insert, select-all and find/replace commands the frame
/// forwards to it; it knows nothing about notes.
class QuorvelTextCtrl : public wxTextCtrl
{
public:
    QuorvelTextCtrl(wxWindow* parent, wxWindowID id);
    ~QuorvelTextCtrl() override;

    /// The 50-character separator the "Horizontal line" command inserts.
    static const char* const kHorizontalLine;

    /// Inserts the date, time, both or the line at the cursor (replacing a selection).
    void OnInsert(wxCommandEvent& event);
    /// Selects the whole text and takes the focus.
    void OnSelectAll(wxCommandEvent& event);
    /// Opens the replace dialog, or closes the open one.
    void ToggleFindDialog();
    /// Selects the next exact match, searching from one past the cursor; no wrap.
    void FindNext(wxFindDialogEvent& event);
    /// Replaces the selection (whatever it holds), then finds the next match.
    void OnReplace(wxFindDialogEvent& event);
    /// Replaces every match left to right; inserted text is not searched again.
    void OnReplaceAll(wxFindDialogEvent& event);

    wxFindReplaceDialog* GetFindDialog() const { return m_findDialog; }
    wxFindReplaceData& GetFindData() { return m_findData; }

private:
    void OnFindClose(wxFindDialogEvent& event);

    wxFindReplaceData m_findData;
    wxFindReplaceDialog* m_findDialog = nullptr;
};
