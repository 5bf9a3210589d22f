// Built where the spell-checking library is missing: the editor works
// without spell checking.
#include "ui/TextViewPlatform.h"

namespace TextViewPlatform {

bool SetSpellChecking(wxTextCtrl*, bool, const wxString&)
{
    return false;
}

void PrepareSpellChecking(const wxString&) {}

bool IsMarkedMisspelt(wxTextCtrl*, long)
{
    return false;
}

} // namespace TextViewPlatform
