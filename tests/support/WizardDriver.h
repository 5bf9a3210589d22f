#pragma once

#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/wizard.h>

#include "GuiTestSupport.h"

/// Presses a wizard button as a click would: wxID_FORWARD is Next or
/// Finish, wxID_BACKWARD is Back. The wizard's own handler runs, with the
/// page checks and the page-changing event.
void ClickWizardButton(wxWizard* wizard, int id);

/// Expects one message box with this text and caption and answers it.
inline ExpectDialog<wxMessageDialog> ExpectMessage(const wxString& text, const wxString& caption,
                                                   int answer = wxID_OK)
{
    return ExpectDialog<wxMessageDialog>([text, caption, answer](wxMessageDialog* box) {
        EXPECT_EQ(box->GetMessage(), text);
        EXPECT_EQ(box->GetTitle(), caption);
        return answer;
    });
}
