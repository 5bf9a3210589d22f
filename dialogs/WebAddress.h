#pragma once

#include <wx/string.h>

/// The product web site; note, help and download pages lie under it.
extern const char* const kSiteAddress;

/// Percent-encodes every byte of the UTF-8 form except the unreserved
/// characters (letters, digits, "-", ".", "_", "~"), so outside text can
/// never add a path step, a query or a scheme to an address.
wxString PercentEncode(const wxString& text);

/// The web page of a public note: site, "/id/", login, "/", id.
wxString NotePageAddress(const wxString& login, const wxString& id);
