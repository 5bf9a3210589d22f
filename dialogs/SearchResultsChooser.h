#pragma once

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class wxSingleChoiceDialog;
class wxWindow;

/// Lets the user pick one of several notes a search found. Each list item
/// carries its note's id, so notes with equal titles stay apart.
class SearchResultsChooser
{
public:
    /// ids and titles are parallel (UTF-8); the first count of each are offered.
    /// When the search found more (total), the prompt says how many.
    SearchResultsChooser(wxWindow* parent, const std::vector<std::string>& ids,
                         const std::vector<std::string>& titles, int count, int total = 0);
    ~SearchResultsChooser();
    SearchResultsChooser(const SearchResultsChooser&) = delete;
    SearchResultsChooser& operator=(const SearchResultsChooser&) = delete;

    /// The choice dialog's modal result.
    int Run();
    /// The id attached to the chosen item; "" when nothing was chosen.
    wxString GetSelectedId() const;

    wxSingleChoiceDialog* GetDialog() const { return m_dialog.get(); }

private:
    std::vector<wxString> m_titles;
    // The list items point into this array: it must outlive the dialog,
    // hence declared before it (members are destroyed in reverse order).
    std::vector<wxString> m_ids;
    std::unique_ptr<wxSingleChoiceDialog> m_dialog;
};
