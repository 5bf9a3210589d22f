#pragma once

#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/wizard.h>

#include "tests/support/GuiTestSupport.h"

/// Presses a wizard button as a click would: wxID_FORWARD is Next or
/// Finish, wxID_BACKWARD is Back. The wizard's own handler runs, with the
/// page checks and the page-changing event.
void ClickWizardButton(wxWizard* wizard, int id);
