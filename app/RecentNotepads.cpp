/*
 * Keeps a short list of paths in memory and mirrors it to numbered keys in the settings. The
 * constructor reads the keys and tidies the list; Add and Remove change it, and each change is
 * written through Save as a whole.
 */
#include "app/RecentNotepads.h"

#include "app/QuorvelConfig.h"

#include <wx/config.h>
#include <wx/filefn.h>

#include <algorithm>

namespace {
// Key numbers start at 1: index 0 gives "/RecentNotepads/File1".
wxString Key(size_t index)
{
    return wxString::Format("/RecentNotepads/File%zu", index + 1);
}
} // namespace

RecentNotepads::RecentNotepads(QuorvelConfig& config) : m_config(config)
{
    // Counts the non-empty entries, including those then dropped as vanished or repeated. With
    // three stored and one file gone, 3 differs from 2 and the shorter list is saved.
    const size_t before = [&] {
        size_t count = 0;
        for (size_t i = 0; i < kMax; ++i)
        {
            wxString path;
            if (!m_config.ReadKey(Key(i), path) || path.empty())
                continue;
            ++count;
            if (wxFileExists(path) && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
                m_paths.push_back(path);
        }
        return count;
    }();
    if (before != m_paths.size())
        Save();
}

void RecentNotepads::Add(const wxString& path)
{
    if (path.empty())
        return;
    // Taking the path out first moves a known one to the front instead of listing it twice.
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kMax)
        m_paths.resize(kMax);
    Save();
}

void RecentNotepads::Remove(const wxString& path)
{
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    Save();
}

void RecentNotepads::Save()
{
    m_config.ChangeKeys([this](wxConfigBase& file) {
        for (size_t i = 0; i < kMax; ++i)
        {
            // Slots past the end are deleted, or removed paths would come back at the next start.
            // The false keeps the group even when it is left empty.
            if (i < m_paths.size())
                file.Write(Key(i), m_paths[i]);
            else
                file.DeleteEntry(Key(i), false);
        }
    });
}
