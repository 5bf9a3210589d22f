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
    // The tool-tip colours: a note about the window, not part of the text.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmapBundle(wxART_WARNING, wxART_MENU)), 0,
               wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    m_message = new wxStaticText(this, wxID_ANY, MessageText());
    sizer->Add(m_message, 1, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    m_button = new wxButton(this, ID_EDIT_AS_TEXT, _("&Edit as text"));
    m_button->SetToolTip(_("Keeps the original bytes as a copy note, then lets you edit the text shown."));
    sizer->Add(m_button, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 4);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        Rewrap();
    });
}

void ForeignBytesNotice::Rewrap()
{
    const int width = GetClientSize().x - m_button->GetSize().x - m_message->GetPosition().x - 12;
    if (width <= 0 || width == m_wrappedWidth)
        return;
    m_wrappedWidth = width;
    // Wrapped from the whole message again: Wrap puts line breaks into the label.
    m_message->SetLabel(MessageText());
    m_message->Wrap(width);
    // A taller message needs a taller line; the editor below gives way.
    if (GetParent())
        GetParent()->Layout();
}
