#pragma once

#include "dialogs/QuorvelAuthWizard.h"
#include "tests/support/GuiTestSupport.h"

#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/wizard.h>

/// Presses a wizard button as a click would: wxID_FORWARD is Next or
/// Finish, wxID_BACKWARD is Back. The wizard's own handler runs, with the
/// page checks and the page-changing event.
void ClickWizardButton(wxWizard* wizard, int id);

/// Answers the notepad wizard as a person working off-line: the off-line
/// mode, the notepad file at path, OK.
ExpectDialog<QuorvelAuthWizard> AnswerOfflineWizard(const wxString& path);
