#include "dialogs/SyncProgressDialog.h"

#include "app/CaptionWidth.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

const char* const SyncProgressDialog::kName = "sync_progress";

namespace {
constexpr int kRange = 1000;
} // namespace

SyncProgressDialog::SyncProgressDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Synchronization"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX, kName)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_message = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    sizer->Add(m_message, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    m_gauge =
        new wxGauge(this, wxID_ANY, kRange, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    // Low, so it hides little of the editor: the hint beside the button.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("You can go on writing meanwhile.")), 1,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(12));
    m_cancel = new wxButton(this, wxID_CANCEL);
    row->Add(m_cancel, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizer(sizer);
    SetMinSize(FromDIP(wxSize(360, -1)));
    Fit();
    WidenToCaption(this);

    // Escape or the close box is a cancel too; the window stays until the
    // run has stopped.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        Cancel();
        if (event.CanVeto())
            event.Veto();
    });
}

void SyncProgressDialog::ShowProgress(const wxString& text, int done, int total)
{
    if (m_message->GetLabel() != text)
        m_message->SetLabel(text);
    if (total > 0)
        m_gauge->SetValue(std::clamp(done * kRange / total, 0, kRange));
    else
        m_gauge->Pulse();
    // Painted now: the run yields only briefly, and a window that is not
    // active is otherwise painted far less often than the note count moves.
    Update();
}

wxString SyncProgressDialog::GetMessage() const
{
    return m_message->GetLabel();
}

void SyncProgressDialog::Cancel()
{
    m_cancelled = true;
    m_cancel->Disable();
}

void SyncProgressDialog::ShowBesideParent()
{
    wxWindow* parent = GetParent();
    if (parent)
    {
        // Over the editor's corner, clear of the status line below it.
        const wxRect area(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
        const wxSize size = GetSize();
        const int margin = FromDIP(24);
        SetPosition(wxPoint(std::max(area.GetLeft(), area.GetRight() - size.x - margin),
                            std::max(area.GetTop(), area.GetBottom() - size.y - margin)));
    }
    // Typing goes on into the editor: the window must not take the keyboard.
    ShowWithoutActivating();
}
