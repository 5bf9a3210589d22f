#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

enum BoolSetting
{
    BOOL_SPLASH,
    BOOL_LOAD_RECENT_DB,
    BOOL_SAVE_ON_CLOSE,
    BOOL_FIRST_RUN,
    BOOL_WORK_OFFLINE,
    BOOL_SETTING_COUNT
};

enum IntSetting
{
    INT_LANGUAGE,
    INT_SYNC_TRANSFERS,
    INT_SETTING_COUNT
};

enum StringSetting
{
    STRING_RECENT_DB,
    STRING_WINDOW_POSITION,
    STRING_LAST_ID,
    STRING_SERVICE_URL,
    STRING_SETTING_COUNT
};

template <typename T>
struct SettingDescriptor
{
    const char* key;
    const char* description;
    T value;
};

/// The program's persistent preferences, addressed by table index.
/// On Linux they live in "$XDG_CONFIG_HOME/Brindlet.conf" with the
/// machine-wide "/etc/Brindlet.conf" as a read-only fallback.
/// Every set reaches the file at once.
class QuorvelConfig : public wxFileConfig
{
public:
    /// The user's and the machine's settings files.
    QuorvelConfig();
    /// Explicit files (tests and tools).
    QuorvelConfig(const wxString& userFile, const wxString& globalFile);

    bool GetBool(BoolSetting index);
    void SetBool(BoolSetting index, bool value);
    int GetInt(IntSetting index);
    void SetInt(IntSetting index, int value);
    wxString GetString(StringSetting index);
    void SetString(StringSetting index, const wxString& value);

    wxString GetBoolDescription(BoolSetting index) const;

    static wxString DefaultUserFile();
    static wxString DefaultGlobalFile();

private:
    SettingDescriptor<bool> m_bools[BOOL_SETTING_COUNT];
    SettingDescriptor<int> m_ints[INT_SETTING_COUNT];
    SettingDescriptor<wxString> m_strings[STRING_SETTING_COUNT];
};

/// The single settings object, owned by the application.
extern QuorvelConfig* theConfig;
