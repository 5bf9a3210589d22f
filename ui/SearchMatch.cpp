#include "ui/SearchMatch.h"

#include "store/CaseFold.h"

#include <wx/textctrl.h>

bool SelectFirstMatch(wxTextCtrl* editor, const wxString& what)
{
    const std::string text = editor->GetValue().utf8_string();
    size_t begin = 0;
    size_t end = 0;
    if (what.empty() || !FindFolded(text, FoldCase(what.utf8_string()), begin, end))
    {
        editor->SetInsertionPoint(0);
        editor->ShowPosition(0);
        editor->SetFocus();
        return false;
    }
    // The control counts characters, the search bytes of UTF-8.
    const long from = static_cast<long>(wxString::FromUTF8(text.data(), begin).length());
    const long to = from + static_cast<long>(wxString::FromUTF8(text.data() + begin, end - begin).length());
    editor->SetSelection(from, to);
    editor->ShowPosition(from);
    editor->SetFocus();
    // A note just loaded is laid out on the next idle time; scroll again then.
    editor->CallAfter([editor, from] { editor->ShowPosition(from); });
    return true;
}
