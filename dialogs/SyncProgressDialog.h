#pragma once

#include <wx/dialog.h>

class wxButton;
class wxGauge;
class wxStaticText;

/// What a synchronisation run is doing, beside the main window rather than
/// over it: modeless, shown without taking the keyboard from the editor, in
/// the main window's lower right corner. Cancel (or closing it) asks the run
/// to stop; the run reads that with WasCancelled.
class SyncProgressDialog : public wxDialog
{
public:
    /// The window name, for tests.
    static const char* const kName;

    explicit SyncProgressDialog(wxWindow* parent);

    /// Shows text and done of total (total 0: not known, the bar pulses).
    void ShowProgress(const wxString& text, int done, int total);
    wxString GetMessage() const;
    bool WasCancelled() const { return m_cancelled; }
    /// Places the window in the parent's lower right corner and shows it
    /// without activating it.
    void ShowBesideParent();

private:
    void Cancel();

    wxStaticText* m_message = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_cancel = nullptr;
    bool m_cancelled = false;
};
