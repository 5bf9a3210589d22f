#pragma once

#include <wx/language.h>
#include <wx/string.h>

/// Applies the interface language: loads the "brindlet" catalog for the
/// chosen language from language/ beside the program and makes it the one
/// every _() lookup uses. Needs no system locale for the language.
class LanguageChooser
{
public:
    /// Row of the language table; the position is the stored index.
    struct Choice
    {
        wxString name;
        wxLanguage language;
    };
    static constexpr int kChoiceCount = 2;
    /// Stored value meaning "ask at the next start".
    static constexpr int kAsk = -1;

    /// 0 Polish, 1 English: applied and stored. -1: asks first; Cancel uses
    /// the system's language and leaves the stored value alone. Any other
    /// value falls back to English (and 1 is stored). True when a catalog
    /// for the language was found; English needs none.
    bool Apply(int index);

    /// The table in stored-index order, display names looked up now.
    static void Table(Choice (&table)[kChoiceCount]);

private:
    static bool Load(wxLanguage language);
};
