#include "tests/support/WizardDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>

void ClickWizardButton(wxWizard* wizard, int id)
{
    wxWindow* button = wizard->FindWindow(id);
    ASSERT_NE(button, nullptr) << "no wizard button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
