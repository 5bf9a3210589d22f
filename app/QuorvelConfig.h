#pragma once

#include <wx/fileconf.h>

#include <functional>
#include <memory>
#include <wx/string.h>

enum BoolSetting
{
    BOOL_SPLASH,
    BOOL_LOAD_RECENT_DB,
    BOOL_SAVE_ON_CLOSE,
    BOOL_FIRST_RUN,
    BOOL_WORK_OFFLINE,
    BOOL_SPELL_CHECK,
    BOOL_SETTING_COUNT
};

enum IntSetting
{
    INT_LANGUAGE,
    INT_EDITOR_FONT_SIZE,
    INT_SYNC_TRANSFERS,
    INT_NOTES_LIST_WIDTH,
    INT_PRINT_PAPER,
    INT_PRINT_ORIENTATION,
    INT_SETTING_COUNT
};

enum StringSetting
{
    STRING_RECENT_DB,
    STRING_WINDOW_POSITION,
    STRING_LAST_ID,
    STRING_SERVICE_URL,
    STRING_EDITOR_FONT_FACE,
    STRING_LAST_FOLDER,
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
/// Every set reaches the file at once, merged into what is stored there
/// under a lock, so several running copies of the program never undo each
/// other's changes to different keys; every get sees the latest stored value.
class QuorvelConfig
{
public:
    /// The user's and the machine's settings files.
    QuorvelConfig();
    /// Explicit files (tests and benchmarks).
    QuorvelConfig(const wxString& userFile, const wxString& globalFile);

    bool GetBool(BoolSetting index);
    void SetBool(BoolSetting index, bool value);
    int GetInt(IntSetting index);
    /// Whether the user's or the machine's file holds the value.
    bool HasInt(IntSetting index);
    void SetInt(IntSetting index, int value);
    wxString GetString(StringSetting index);
    void SetString(StringSetting index, const wxString& value);

    wxString GetBoolDescription(BoolSetting index) const;

    /// A key outside the table (lists kept under a group of their own);
    /// false when it is not stored.
    bool ReadKey(const wxString& key, wxString& value);
    /// Changes keys outside the table in one write, merged with what other
    /// running copies stored, as every set is.
    void ChangeKeys(const std::function<void(wxConfigBase&)>& change);

    static wxString DefaultUserFile();
    static wxString DefaultGlobalFile();

private:
    /// Re-reads the files when the user's file changed on disk (or always).
    void Reload(bool always);
    /// The stored value of a row, its default when there is none.
    template <typename T>
    T Fetch(SettingDescriptor<T>& row);
    /// Writes one row's key into the stored file without undoing other keys.
    template <typename T>
    void Store(SettingDescriptor<T>& row, const T& value);

    wxString m_userFile;
    wxString m_globalFile;
    std::unique_ptr<wxFileConfig> m_file;
    /// Identity of the user's file when last read: device, inode, size, mtime.
    std::string m_fileStamp;
    SettingDescriptor<bool> m_bools[BOOL_SETTING_COUNT];
    SettingDescriptor<int> m_ints[INT_SETTING_COUNT];
    SettingDescriptor<wxString> m_strings[STRING_SETTING_COUNT];
};

/// The single settings object, owned by the application.
extern QuorvelConfig* theConfig;
