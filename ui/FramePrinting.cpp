// Printing the current note: print, preview and page setup. Part of
// QuorvelFrame.
#include "ui/QuorvelFrame.h"

#include "app/QuorvelConfig.h"
#include "dialogs/WebAddress.h"
#include "ui/CommandIds.h"
#include "ui/NoteTextCodec.h"
#include "ui/PrintableText.h"
#include "ui/QuorvelPanel.h"

#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/prntbase.h>

void QuorvelFrame::CreatePrinting()
{
    m_printing = new wxHtmlEasyPrinting("Print", this);
    wxPrintData* data = m_printing->GetPrintData();
    const int paper = theConfig->GetInt(INT_PRINT_PAPER);
    data->SetPaperId(paper > wxPAPER_NONE && paper <= wxPAPER_A1 ? static_cast<wxPaperSize>(paper)
                                                                 : wxPAPER_LETTER);
    const int orientation = theConfig->GetInt(INT_PRINT_ORIENTATION);
    if (orientation == wxPORTRAIT || orientation == wxLANDSCAPE)
        data->SetOrientation(static_cast<wxPrintOrientation>(orientation));
}

void QuorvelFrame::BindPrintCommands()
{
    Bind(wxEVT_MENU, &QuorvelFrame::OnPrint, this, wxID_PRINT);
    Bind(wxEVT_MENU, &QuorvelFrame::OnPrintPreview, this, wxID_PREVIEW);
    Bind(wxEVT_MENU, &QuorvelFrame::OnPrintSetup, this, ID_PRINT_SETUP);
}

wxString QuorvelFrame::MakePrintHeader() const
{
    return "<center><h2>" + EscapeHtml(wxGetTranslation(kSiteAddress)) + " - "
           + EscapeHtml(NoteTextForDisplay(m_entry.subject)) + "</h2><h3>"
           + wxString::FromUTF8(m_entry.GetDateText()) + "</h3></center>";
}

wxString QuorvelFrame::MakePrintPage() const
{
    // A note is plain text: what looks like markup in it is printed as typed.
    return PlainTextAsHtml(m_panel ? m_panel->GetText() : wxString());
}

void QuorvelFrame::StorePrintSettings()
{
    const wxPrintData* data = m_printing->GetPrintData();
    if (data->GetPaperId() != theConfig->GetInt(INT_PRINT_PAPER))
        theConfig->SetInt(INT_PRINT_PAPER, data->GetPaperId());
    if (data->GetOrientation() != theConfig->GetInt(INT_PRINT_ORIENTATION))
        theConfig->SetInt(INT_PRINT_ORIENTATION, data->GetOrientation());
}

void QuorvelFrame::OnPrint(wxCommandEvent&)
{
    m_printing->SetHeader(MakePrintHeader(), wxPAGE_ALL);
    // The print dialog's choices stay with m_printing once something is printed.
    if (m_printing->PrintText(MakePrintPage(), wxEmptyString))
        StorePrintSettings();
}

void QuorvelFrame::OnPrintPreview(wxCommandEvent&)
{
    m_printing->SetHeader(MakePrintHeader(), wxPAGE_ALL);
    if (!m_printing->PreviewText(MakePrintPage(), wxEmptyString))
        return;
    // The toolkit names the window after the printer object ("Print Preview"
    // in English only): it gets the program's own, translated name.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window); preview && preview->GetParent() == this)
            preview->SetTitle(_("Print preview"));
}

void QuorvelFrame::OnPrintSetup(wxCommandEvent&)
{
    // The paper chosen here stays with m_printing for later prints, and
    // with the settings for the next session.
    m_printing->PageSetup();
    StorePrintSettings();
}
