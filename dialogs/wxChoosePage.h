#pragma once

#include <wx/wizard.h>

class QuorvelAuthPanel;
class wxFilePickerCtrl;
class wxStaticLine;
class wxStaticText;

/// Second wizard page: the notepad file and the account's login and password.
class wxChoosePage : public wxWizardPageSimple
{
public:
    /// The account mode that needs no login.
    static constexpr int kOfflineMode = 2;

    explicit wxChoosePage(wxWizard* parent);

    /// Off-line clears and disables the login panel; the other modes enable it
    /// and keep what it holds.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }

    /// Whether the page may be finished: login and password (unless off-line),
    /// then a file, in that order; the first gap is said in a message box.
    bool CheckFilled();

    /// Shows the picker's path in the file field, selected, as the page comes.
    void ShowPath();

    /// The path as shown, and the panel's values.
    void GetValues(wxString& login, wxString& password, bool& remember, wxString& path) const;

    /// Where a new notepad goes unless the user picks another file.
    static wxString DefaultPath();

    QuorvelAuthPanel* GetAuthPanel() const { return m_authPanel; }
    wxFilePickerCtrl* GetFilePicker() const { return m_filePicker; }

private:
    QuorvelAuthPanel* m_authPanel = nullptr;
    wxFilePickerCtrl* m_filePicker = nullptr;
    wxStaticText* m_fileLabel = nullptr;
    wxStaticLine* m_line = nullptr;
    int m_mode = 0;
};
