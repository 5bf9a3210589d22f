/*
 * Offers search results in a single-choice list and reports the id of the chosen one. The
 * constructor copies ids and titles and attaches a pointer to each id to its list item; Run shows
 * the list, and GetSelectedId follows the chosen pointer afterwards.
 */
#include "dialogs/SearchResultsChooser.h"

#include "app/CaptionWidth.h"

#include <wx/choicdlg.h>
#include <wx/intl.h>

#include <algorithm>

SearchResultsChooser::SearchResultsChooser(wxWindow* parent, const std::vector<std::string>& ids,
                                           const std::vector<std::string>& titles, int count, int total)
{
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // number. Count 10 with 3 ids and 4 titles gives 3, so neither vector is read past its end.
    const size_t n = std::min({static_cast<size_t>(std::max(count, 0)), ids.size(), titles.size()});
    m_titles.reserve(n);
    m_ids.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        m_titles.push_back(wxString::FromUTF8(titles[i]));
        m_ids.push_back(wxString::FromUTF8(ids[i]));
    }
    // Pointers are taken once m_ids is complete; a later push_back could move the strings and
    // leave them dangling.
    std::vector<void*> data;
    for (wxString& id : m_ids)
        data.push_back(&id);
    wxString prompt = _("Choose note:");
    // With total 120 and 50 listed, the prompt gains a line naming both numbers. The default total
    // of 0 never does.
    if (total > static_cast<int>(n))
        prompt = wxString::Format(wxPLURAL("%d note found, the first %d are listed.",
                                           "%d notes found, the first %d are listed.", total),
                                  total, static_cast<int>(n))
                 + "\n" + prompt;
    m_dialog = std::make_unique<wxSingleChoiceDialog>(parent, prompt, _("Results"), static_cast<int>(n),
                                                      m_titles.data(), data.empty() ? nullptr : data.data(),
                                                      wxCHOICEDLG_STYLE);
    WidenToCaption(m_dialog.get());
}

// Defined here, where wxSingleChoiceDialog is a complete type; the header just declares it, and
// unique_ptr needs the full type to delete it.
SearchResultsChooser::~SearchResultsChooser() = default;

int SearchResultsChooser::Run()
{
    return m_dialog->ShowModal();
}

wxString SearchResultsChooser::GetSelectedId() const
{
    // The OK button copies the chosen item's data out of the list.
    if (auto* id = static_cast<const wxString*>(m_dialog->GetSelectionData()))
        return *id;
    return wxString();
}
