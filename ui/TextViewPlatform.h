#pragma once

#include <wx/string.h>

class wxTextCtrl;

/// What the editor needs from the platform's text view beyond the toolkit:
/// spell checking. Without the platform library every call is a harmless no.
namespace TextViewPlatform {

/// Underlines misspelt words in language ("pl", "en_US") and offers
/// suggestions in the right-click menu; off removes both. False when the
/// library or the language's dictionary is missing (checking is then off).
bool SetSpellChecking(wxTextCtrl* text, bool on, const wxString& language);

/// Starts loading the dictionary of language on a worker, so that the next
/// SetSpellChecking finds it loaded (finding and loading dictionaries is a
/// noticeable part of start-up). Only SetSpellChecking may use the library
/// until then.
void PrepareSpellChecking(const wxString& language);

/// True when the word starting at pos is underlined as misspelt now.
bool IsMarkedMisspelt(wxTextCtrl* text, long pos);

} // namespace TextViewPlatform
