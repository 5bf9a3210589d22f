#pragma once

#include <wx/language.h>
#include <wx/string.h>

#include <string>

/// Applies the interface language: loads the "brindlet" catalog for the
/// chosen language from language/ beside the program, and the toolkit's own
/// catalog (stock buttons, standard dialogs) from the system, and makes them
/// the ones every _() lookup uses; the notes are listed in that language's
/// alphabetical order. Needs no system locale for the language.
class LanguageChooser
{
public:
    /// Row of the language table; the position is the stored index.
    struct Choice
    {
        wxString name;
        wxLanguage language;
        const char* collation; // ICU locale of the alphabetical order
    };
    static constexpr int kChoiceCount = 2;
    /// Stored value meaning "ask at the next start".
    static constexpr int kAsk = -1;

    /// 0 Polish, 1 English: applied and stored. -1: asks first, the language in
    /// use preselected; Cancel uses the system's language and leaves the stored value alone. Any other
    /// value falls back to English (and 1 is stored). True when a catalog
    /// for the language was found; English needs none.
    bool Apply(int index);

    /// The table in stored-index order, display names looked up now.
    static void Table(Choice (&table)[kChoiceCount]);

    /// The row of the language the interface speaks now; before any language
    /// is applied, the row of the system's language.
    static int InUse();

    /// The alphabetical order Apply(index) will most likely set, known before
    /// any catalog loads: a notepad can be listed while the program starts.
    static std::string ExpectedTitleOrder(int index);

private:
    static bool Load(wxLanguage language);
};
