// Notes whose stored bytes are not all text: kept as they are until the
// user asks to edit them as text. Part of QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "store/NoteIdGenerator.h"
#include "store/StorageDate.h"
#include "ui/CommandIds.h"
#include "ui/ForeignBytesNotice.h"
#include "ui/NoteTextCodec.h"
#include "ui/QuorvelPanel.h"
#include "ui/QuorvelTextCtrl.h"

#include <wx/msgdlg.h>

#include <chrono>

void QuorvelFrame::BindForeignBytesCommands()
{
    Bind(wxEVT_BUTTON, &QuorvelFrame::OnEditAsText, this, ID_EDIT_AS_TEXT);
}

bool QuorvelFrame::KeepOriginalBytes(const Entry& original, Entry& copy)
{
    const auto now = std::chrono::floor<std::chrono::seconds>(StorageNow());
    copy = original;
    copy.id = NoteIdGenerator().MakeUniqueId(m_db);
    if (copy.id.empty())
        return false;
    const std::string suffix = _(" (original bytes)").utf8_string();
    // A title that decodes exactly is written as text; one that does not
    // keeps its bytes as well, so the copy is the whole original.
    copy.subject = (DecodesExactly(original.subject) ? NoteTextForDisplay(original.subject).utf8_string()
                                                     : original.subject)
                   + suffix;
    copy.date = now;
    copy.updated = now;
    copy.deleted = false;
    return m_db.SetEntry(copy);
}

void QuorvelFrame::ReportBytesNotKept()
{
    wxMessageBox(wxString::Format(_("The original bytes could not be kept, so the note stays read-only: %s"),
                                  StoreFailureReason()),
                 _("Edit as text"), wxOK | wxICON_ERROR, this);
}

void QuorvelFrame::OnEditAsText(wxCommandEvent&)
{
    if (!m_db.IsOpen() || !HoldsForeignBytes(m_entry))
        return;
    const wxString id = wxString::FromUTF8(m_entry.id);
    // Stored anew by another copy of the program: what it holds now is
    // shown, and the user decides on that.
    if (ChangedElsewhere())
    {
        ListEntry(id);
        return;
    }
    const Entry original = m_entry;
    Entry copy;
    if (!KeepOriginalBytes(original, copy))
    {
        ReportBytesNotKept();
        return;
    }
    const wxString copyId = wxString::FromUTF8(copy.id);
    Entry converted = original;
    converted.text = NoteTextForDisplay(original.text).utf8_string();
    converted.subject = NoteTextForDisplay(original.subject).utf8_string();
    converted.updated = std::chrono::floor<std::chrono::seconds>(StorageNow());
    if (!m_db.SetEntry(converted))
    {
        // The copy is made: it is listed, and this note stays as it was.
        ReportStoreFailure();
        ListEntry(copyId, id);
        return;
    }
    ReportStoreSuccess();
    m_entry = converted;
    // Both rows changed: the new copy and, with a converted title, this one.
    ListEntry(copyId, id);
    if (converted.subject != original.subject)
        ListEntry(id);
    SetStatusText(wxString::Format(_("The original bytes are kept in the note \"%s\"; this one is now text."),
                                   NoteTextForDisplay(copy.subject)),
                  0);
    if (m_panel && m_panel->GetEditor())
        m_panel->GetEditor()->SetFocus();
}
