#include "app/QuorvelConfig.h"

#include "app/ProductInfo.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

QuorvelConfig* theConfig = nullptr;

namespace {

// Descriptions are English on purpose: they are fixed before any catalog loads.
const SettingDescriptor<bool> kBoolDefaults[BOOL_SETTING_COUNT] = {
    {"Splash", wxTRANSLATE("Show splash-screen on start up."), true},
    {"LoadRecentDb", wxTRANSLATE("Load last opened notebook on start up."), true},
    {"SaveOnCLose", wxTRANSLATE("Synchronize notes on close."), true},
    {"FirstRun", wxTRANSLATE("First run."), true},
    {"WorkOffline", wxTRANSLATE("Work off-line."), false},
};

const SettingDescriptor<int> kIntDefaults[INT_SETTING_COUNT] = {
    {"Language", wxTRANSLATE("Language."), 1},
    {"SyncTransfers", wxTRANSLATE("Notes transferred at once during synchronization."), 4},
};

const char* const kStringKeys[STRING_SETTING_COUNT][3] = {
    {"RecentDb", wxTRANSLATE("Last opened file."), ""},
    {"WindowPosition", wxTRANSLATE("Window position."), ""},
    {"LastId", wxTRANSLATE("Last opened note."), ""},
    {"ServiceUrl", wxTRANSLATE("Web service address."), "http://sync.brindlet.example"},
};

wxString EnsureParentFolder(const wxString& file)
{
    wxFileName name(file);
    if (!name.DirExists())
        wxFileName::Mkdir(name.GetPath(), 0700, wxPATH_MKDIR_FULL);
    return file;
}
}

QuorvelConfig::QuorvelConfig() : QuorvelConfig(DefaultUserFile(), DefaultGlobalFile())
{
}

QuorvelConfig::QuorvelConfig(const wxString& userFile, const wxString& globalFile)
    : wxFileConfig(product::kName, wxEmptyString, EnsureParentFolder(userFile), globalFile,
                   wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE)
{
    // Stored paths and ids are kept exactly as written.
    SetExpandEnvVars(false);
    for (int i = 0; i < BOOL_SETTING_COUNT; ++i)
        m_bools[i] = kBoolDefaults[i];
    for (int i = 0; i < INT_SETTING_COUNT; ++i)
        m_ints[i] = kIntDefaults[i];
    for (int i = 0; i < STRING_SETTING_COUNT; ++i)
        m_strings[i] = {kStringKeys[i][0], kStringKeys[i][1], wxString::FromUTF8(kStringKeys[i][2])};
}

wxString QuorvelConfig::DefaultUserFile()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return wxFileName(paths.GetUserConfigDir(), wxString(product::kName) + ".conf").GetFullPath();
}

wxString QuorvelConfig::DefaultGlobalFile()
{
    return wxFileConfig::GetGlobalFileName(product::kName);
}

bool QuorvelConfig::GetBool(BoolSetting index)
{
    auto& row = m_bools[index];
    Read(row.key, &row.value, row.value);
    return row.value;
}

void QuorvelConfig::SetBool(BoolSetting index, bool value)
{
    auto& row = m_bools[index];
    row.value = value;
    Write(row.key, value);
    Flush();
}

int QuorvelConfig::GetInt(IntSetting index)
{
    auto& row = m_ints[index];
    Read(row.key, &row.value, row.value);
    return row.value;
}

void QuorvelConfig::SetInt(IntSetting index, int value)
{
    auto& row = m_ints[index];
    row.value = value;
    Write(row.key, value);
    Flush();
}

wxString QuorvelConfig::GetString(StringSetting index)
{
    auto& row = m_strings[index];
    wxString stored;
    if (Read(row.key, &stored))
        row.value = stored;
    return row.value;
}

void QuorvelConfig::SetString(StringSetting index, const wxString& value)
{
    auto& row = m_strings[index];
    row.value = value;
    Write(row.key, value);
    Flush();
}

wxString QuorvelConfig::GetBoolDescription(BoolSetting index) const
{
    const char* text = m_bools[index].description;
    return text ? wxString::FromUTF8(text) : wxString();
}
