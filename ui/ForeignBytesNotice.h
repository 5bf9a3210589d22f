#pragma once

#include "store/Entry.h"

#include <wx/panel.h>

class wxButton;
class wxStaticBitmap;
class wxStaticText;

/// True when the note's text or title holds bytes that do not decode
/// exactly: it is shown read-only until the user asks to edit it as text.
bool HoldsForeignBytes(const Entry& entry);

/// The line above the editor of such a note: what it means and the
/// "Edit as text" button, which sends ID_EDIT_AS_TEXT up to the frame.
class ForeignBytesNotice : public wxPanel
{
public:
    explicit ForeignBytesNotice(wxWindow* parent);

    /// Sets the texts in the language of the moment (it may have changed
    /// since the last note was shown).
    void ShowTexts();

    wxButton* GetButton() const { return m_button; }
    wxStaticText* GetMessage() const { return m_message; }

private:
    /// Wraps the message to the width left beside the button.
    void Rewrap();

    wxStaticBitmap* m_icon = nullptr;
    wxStaticText* m_message = nullptr;
    wxButton* m_button = nullptr;
    int m_wrappedWidth = -1;
};
