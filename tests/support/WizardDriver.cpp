/*
 * Operates the wizard from code, by sending button events or by filling in its pages when it is
 * about to be shown as a modal dialog.
 */
#include "tests/support/WizardDriver.h"

#include "dialogs/wxChoosePage.h"
#include "dialogs/wxInfoPage.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/radiobox.h>

void ClickWizardButton(wxWizard* wizard, int id)
{
    wxWindow* button = wizard->FindWindow(id);
    // The assertion leaves only this function; the calling test runs on.
    ASSERT_NE(button, nullptr) << "no wizard button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

ExpectDialog<QuorvelAuthWizard> AnswerOfflineWizard(const wxString& path)
{
    // path is captured by value because the lambda outlives this call.
    return ExpectDialog<QuorvelAuthWizard>([path](QuorvelAuthWizard* wizard) {
        wizard->GetInfoPage()->GetModeBox()->SetSelection(2);
        wizard->ShowPage(wizard->GetChoosePage());
        wizard->GetChoosePage()->GetFilePicker()->SetPath(path);
        return int(wxID_OK);
    });
}
