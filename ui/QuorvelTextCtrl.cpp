#include "ui/QuorvelTextCtrl.h"

#include "ui/CommandIds.h"

#include <wx/datetime.h>

const char* const QuorvelTextCtrl::kHorizontalLine =
    "\n_______________________________________________\n\n";

QuorvelTextCtrl::QuorvelTextCtrl(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_WORDWRAP | wxBORDER_NONE,
                 wxDefaultValidator, "text")
{
    // Automatic scrolling is the toolkit's default for multi-line fields.
    SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Verdana"));

    Bind(wxEVT_MENU, &QuorvelTextCtrl::OnInsert, this, ID_INSERT_DATE, ID_INSERT_DATE_TIME);
    Bind(wxEVT_MENU, &QuorvelTextCtrl::OnInsert, this, ID_INSERT_LINE);
    Bind(wxEVT_MENU, &QuorvelTextCtrl::OnSelectAll, this, ID_SELECT_ALL);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ToggleFindDialog(); }, ID_REPLACE);
    Bind(wxEVT_FIND, &QuorvelTextCtrl::FindNext, this);
    Bind(wxEVT_FIND_NEXT, &QuorvelTextCtrl::FindNext, this);
    Bind(wxEVT_FIND_REPLACE, &QuorvelTextCtrl::OnReplace, this);
    Bind(wxEVT_FIND_REPLACE_ALL, &QuorvelTextCtrl::OnReplaceAll, this);
    Bind(wxEVT_FIND_CLOSE, &QuorvelTextCtrl::OnFindClose, this);
}

QuorvelTextCtrl::~QuorvelTextCtrl()
{
    delete m_findDialog;
}

void QuorvelTextCtrl::OnInsert(wxCommandEvent& event)
{
    const wxDateTime now = wxDateTime::Now();
    wxString text;
    switch (event.GetId())
    {
    case ID_INSERT_DATE: text = now.Format("%Y-%m-%d"); break;
    case ID_INSERT_TIME: text = now.Format("%H:%M:%S"); break;
    case ID_INSERT_DATE_TIME: text = now.Format("%Y-%m-%d %H:%M:%S"); break;
    case ID_INSERT_LINE: text = kHorizontalLine; break;
    default: return;
    }
    WriteText(text);
}

void QuorvelTextCtrl::OnSelectAll(wxCommandEvent&)
{
    SetSelection(-1, -1);
    SetFocus();
}

void QuorvelTextCtrl::ToggleFindDialog()
{
    if (m_findDialog)
    {
        // Deferred: this may run inside the dialog's own close notification.
        m_findDialog->Destroy();
        m_findDialog = nullptr;
        return;
    }
    m_findDialog = new wxFindReplaceDialog(this, &m_findData, _("Replace"),
                                           wxFR_REPLACEDIALOG | wxFR_NOUPDOWN | wxFR_NOMATCHCASE | wxFR_NOWHOLEWORD);
    m_findDialog->Show(true);
}

void QuorvelTextCtrl::OnFindClose(wxFindDialogEvent&)
{
    if (m_findDialog)
        ToggleFindDialog();
}

void QuorvelTextCtrl::FindNext(wxFindDialogEvent& event)
{
    const wxString what = event.GetFindString();
    const wxString text = GetValue();
    const size_t start = static_cast<size_t>(GetInsertionPoint()) + 1;
    if (start <= text.length())
    {
        const size_t found = text.find(what, start);
        if (found != wxString::npos)
        {
            const long from = static_cast<long>(found);
            const long to = static_cast<long>(found + what.length());
            // Selected backwards so the cursor stays at the match's end
            // and the next search starts after it.
            SetInsertionPoint(to);
            SetSelection(to, from);
        }
    }
    SetFocus();
}

void QuorvelTextCtrl::OnReplace(wxFindDialogEvent& event)
{
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    if (from != to)
        Replace(from, to, event.GetReplaceString());
    FindNext(event);
}

void QuorvelTextCtrl::OnReplaceAll(wxFindDialogEvent& event)
{
    const wxString what = event.GetFindString();
    wxString text = GetValue();
    if (!what.empty())
        text.Replace(what, event.GetReplaceString(), true);
    SetValue(text);
}
