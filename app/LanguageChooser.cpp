#include "app/LanguageChooser.h"

#include "app/CaptionWidth.h"
#include "app/ProgramFolder.h"
#include "app/QuorvelConfig.h"
#include "app/ToolkitStockLabels.h"
#include "store/NotepadDb.h"

#include <wx/arrstr.h>
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/translation.h>

namespace {
const int kPolish = 0;
const int kEnglish = 1;
const char* const kDomain = "brindlet";

// The row whose language the code names ("pl", "pl_PL", "en_GB"...); English otherwise.
int RowOf(const wxString& code)
{
    return code.Lower().StartsWith("pl") ? kPolish : kEnglish;
}
} // namespace

void LanguageChooser::Table(Choice (&table)[kChoiceCount])
{
    table[0] = {_("Polski"), wxLANGUAGE_POLISH, "pl"};
    table[1] = {_("English"), wxLANGUAGE_ENGLISH, "en"};
}

int LanguageChooser::InUse()
{
    if (wxTranslations* translations = wxTranslations::Get())
        return RowOf(translations->GetBestTranslation(kDomain));
    const wxLanguageInfo* system = wxLocale::GetLanguageInfo(wxLocale::GetSystemLanguage());
    return RowOf(system ? system->CanonicalName : wxString());
}

std::string LanguageChooser::ExpectedTitleOrder(int index)
{
    Choice table[kChoiceCount];
    Table(table);
    if (index == kAsk)
        index = InUse();
    return table[index >= 0 && index < kChoiceCount ? index : kEnglish].collation;
}

bool LanguageChooser::Apply(int index)
{
    Choice table[kChoiceCount];
    Table(table);

    if (index == kAsk)
    {
        wxArrayString names;
        for (const Choice& choice : table)
            names.Add(choice.name);
        // Shown before any window exists at start, so it has no parent.
        wxSingleChoiceDialog dialog(nullptr, _("Choose language:"), _("Language"), names);
        dialog.SetSelection(InUse());
        if (dialog.ShowModal() != wxID_OK || dialog.GetSelection() < 0)
            return Load(wxLANGUAGE_DEFAULT);
        index = dialog.GetSelection();
    }
    else if (index < 0 || index >= kChoiceCount)
    {
        // A hand-edited or foreign value: English, and the setting is mended.
        index = kEnglish;
    }

    const bool loaded = Load(table[index].language);
    theConfig->SetInt(INT_LANGUAGE, index);
    return loaded;
}

// wxLocale would need the system's locale for the language and complains in
// a message box without it; wxTranslations only needs our catalog file.
bool LanguageChooser::Load(wxLanguage language)
{
    static bool prefixAdded = false;
    if (!prefixAdded)
    {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(ProgramDataFolder() + "/language");
        prefixAdded = true;
    }
    auto* translations = new wxTranslations;
    translations->SetLanguage(language);
    const bool loaded = translations->AddCatalog(kDomain);
    // The toolkit's own texts (Cancel, Yes/No, Back/Next, the find dialog) come
    // from its catalog, which the system installs; English needs none.
    translations->AddStdCatalog();
    wxTranslations::Set(translations); // deletes the previous one
    TranslateToolkitStockLabels();
    WidenMessageBoxesToCaption();

    Choice table[kChoiceCount];
    Table(table);
    NotepadDb::SetTitleOrder(table[InUse()].collation);
    return loaded;
}
