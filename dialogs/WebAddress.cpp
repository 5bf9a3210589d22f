/*
 * Builds web addresses under one fixed site root; outside text passes through the percent encoder
 * before it is joined, so the slashes between the parts come only from here.
 */
#include "dialogs/WebAddress.h"

const char* const kSiteAddress = "https://www.brindlet.example";

wxString PercentEncode(const wxString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    wxString out;
    for (unsigned char c : text.utf8_string())
    {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                                || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
        {
            out += static_cast<char>(c);
        }
        else
        {
            out += '%';
            // High half first: byte 0xC5 gives "%C5". The unsigned type keeps both indexes within
            // 0 to 15.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

wxString NotePageAddress(const wxString& login, const wxString& id)
{
    return wxString(kSiteAddress) + "/id/" + PercentEncode(login) + "/" + PercentEncode(id);
}
