/*
 * Builds the prompt for the search text, which starts out empty.
 */
#include "dialogs/QuorvelSearchDialog.h"

#include "app/CaptionWidth.h"

#include <wx/intl.h>

QuorvelSearchDialog::QuorvelSearchDialog(wxWindow* parent)
    : wxTextEntryDialog(parent, _("Search for text."), _("Search"), wxEmptyString, wxTextEntryDialogStyle)
{
    WidenToCaption(this);
}
