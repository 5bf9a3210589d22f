#include "ui/NoteTextCodec.h"

#include <wx/strconv.h>

wxString NoteTextForDisplay(const std::string& stored)
{
    const wxString text = wxString::FromUTF8(stored);
    if (!text.empty() || stored.empty())
        return text;
    static const wxCSConv windows1250(wxFONTENCODING_CP1250);
    return wxString(stored.data(), windows1250, stored.size());
}
