#include "ui/ForeignBytesNotice.h"

#include "ui/CommandIds.h"
#include "ui/NoteTextCodec.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {
// Around the icon, the message and the button.
constexpr int kMargin = 6;

wxString MessageText()
{
    return _("This note holds bytes that are not text; it is shown read-only so nothing of it is lost.");
}
} // namespace

bool HoldsForeignBytes(const Entry& entry)
{
    return !entry.id.empty() && !entry.deleted
           && (!DecodesExactly(entry.text) || !DecodesExactly(entry.subject));
}

ForeignBytesNotice::ForeignBytesNotice(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
              "foreignBytesNotice")
{
    // A warning's pale yellow with dark text, readable under any theme.
    SetBackgroundColour(wxColour(0xFF, 0xF2, 0xC4));
    SetForegroundColour(wxColour(0x2E, 0x26, 0x00));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_icon = new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmapBundle(wxART_WARNING, wxART_MENU));
    sizer->Add(m_icon, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kMargin);
    m_message = new wxStaticText(this, wxID_ANY, MessageText());
    sizer->Add(m_message, 1, wxALIGN_CENTER_VERTICAL | wxALL, kMargin);
    m_button = new wxButton(this, ID_EDIT_AS_TEXT, _("&Edit as text"));
    sizer->Add(m_button, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, kMargin);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        Rewrap();
    });
}

void ForeignBytesNotice::ShowTexts()
{
    m_button->SetLabel(_("&Edit as text"));
    m_button->SetToolTip(_("Keeps the original bytes as a copy note, then lets you edit the text shown."));
    m_message->SetLabel(MessageText());
    m_wrappedWidth = -1;
    Rewrap();
}

void ForeignBytesNotice::Rewrap()
{
    const int width = GetClientSize().x - m_icon->GetBestSize().x - m_button->GetBestSize().x - 4 * kMargin;
    if (width <= 0 || width == m_wrappedWidth)
        return;
    m_wrappedWidth = width;
    // Wrapped from the whole message again: Wrap puts line breaks into the label.
    m_message->SetLabel(MessageText());
    m_message->Wrap(width);
    // A taller message needs a taller line; the editor below gives way once
    // the layout that sized this line has finished.
    InvalidateBestSize();
    CallAfter([this] { GetParent()->Layout(); });
}
