#pragma once

#include "ui/TextEditHistory.h"

#include <wx/fdrepdlg.h>
#include <wx/textctrl.h>

/// The plain-text editor of the current note. Besides its own editing it
/// carries out the insert, select-all, undo/redo and find/replace commands
/// the frame forwards to it; it knows nothing about notes.
class QuorvelTextCtrl : public wxTextCtrl
{
public:
    QuorvelTextCtrl(wxWindow* parent, wxWindowID id);
    ~QuorvelTextCtrl() override;

    /// The 50-character separator the "Horizontal line" command inserts.
    static const char* const kHorizontalLine;
    /// The editor font's face and size unless the user chose another.
    static const char* const kDefaultFontFace;
    static constexpr int kDefaultFontSize = 8;

    /// Inserts the date, time, both or the line at the cursor (replacing a selection).
    void OnInsert(wxCommandEvent& event);
    /// Selects the whole text and takes the focus.
    void OnSelectAll(wxCommandEvent& event);
    /// Opens the replace dialog, or closes the one on screen.
    void ToggleFindDialog();
    /// Selects the next match from the cursor on (past the selection), or
    /// with the dialog's "Up" the nearest before it; at the end of the text
    /// it goes on from the other end once, and says so, or says that there
    /// is none. Letters compare as the notes search compares them unless
    /// case must match.
    void FindNext(wxFindDialogEvent& event);
    /// Replaces the selection when it is a match, then finds the next one.
    void OnReplace(wxFindDialogEvent& event);
    /// Replaces every match left to right as one undo step; inserted text is not searched again.
    void OnReplaceAll(wxFindDialogEvent& event);
    /// Replaces the whole text as the user's own change (one undo step, marked modified).
    void ReplaceWholeText(const wxString& text);

    // The text view of this platform keeps no history; the editor keeps its own.
    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;

    /// Turns spell checking on (in the interface language) or off. False when
    /// it cannot be on: the library or the dictionary is missing.
    bool EnableSpellChecking(bool on);
    /// The dictionary for the interface language: "pl_PL" or "en_US".
    static wxString SpellingLanguage();

    wxFindReplaceDialog* GetFindDialog() const { return m_findDialog; }
    wxFindReplaceData& GetFindData() { return m_findData; }

protected:
    void DoSetValue(const wxString& value, int flags) override;

private:
    void OnFindClose(wxFindDialogEvent& event);
    /// Tells the outcome of a search in the status line and the dialog;
    /// empty text takes back what the last search said.
    void TellFindResult(const wxString& text);
    void OnText(wxCommandEvent& event);
    /// Changes the text by the program, recorded as one undo step.
    void ChangeAsOneStep(long from, long to, const wxString& text);
    void ApplyStep(const TextEditHistory::Step& step, bool undo);

    wxFindReplaceData m_findData;
    wxFindReplaceDialog* m_findDialog = nullptr;
    /// What the last search said, so a later match can take it back.
    wxString m_findResult;

    TextEditHistory m_history;
    /// The text as last seen, to find what a change did.
    wxString m_shadow;
    /// Changes now belong to one step the program makes.
    int m_programStep = 0;
    bool m_stepStarted = false;
    /// Undo or redo is changing the text: nothing to record.
    bool m_applying = false;
    bool m_settingValue = false;
};
