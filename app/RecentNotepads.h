#pragma once

#include <wx/string.h>

#include <vector>

class QuorvelConfig;

/// The notepads used last, newest first, kept in the settings under
/// "RecentNotepads". Files that no longer exist are dropped when read.
class RecentNotepads
{
public:
    static constexpr size_t kMax = 5;

    explicit RecentNotepads(QuorvelConfig& config);

    const std::vector<wxString>& Paths() const { return m_paths; }
    /// Puts path first (once), keeps kMax, stores the list.
    void Add(const wxString& path);
    void Remove(const wxString& path);

private:
    void Save();

    QuorvelConfig& m_config;
    std::vector<wxString> m_paths;
};
