/*
 * Keeps typed settings in tables in memory and in step with a settings file that other running
 * copies may change. A get first calls Reload, which compares the file's stamp with the last one
 * seen and parses again only when they differ. A set goes through ChangeKeys, which locks, reads
 * again, changes, writes and takes a new stamp. The tables hold the defaults and the last values
 * seen, and Reload never touches them.
 */
#include "app/QuorvelConfig.h"

#include "app/ProductInfo.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Null until QuorvelApp::OnInit creates it, and null again after OnExit.
QuorvelConfig* theConfig = nullptr;

namespace {

// Descriptions are English on purpose: they are fixed before any catalog loads.
const SettingDescriptor<bool> kBoolDefaults[BOOL_SETTING_COUNT] = {
    {"Splash", wxTRANSLATE("Show splash-screen on start up."), true},
    {"LoadRecentDb", wxTRANSLATE("Load last opened notebook on start up."), true},
    {"SaveOnCLose", wxTRANSLATE("Synchronize notes on close."), true},
    {"FirstRun", wxTRANSLATE("First run."), true},
    {"WorkOffline", wxTRANSLATE("Work off-line."), false},
    {"SpellCheck", wxTRANSLATE("Check spelling."), true},
};

// Rows here and in the other two tables must follow the order of their enum: the constructor pairs
// them by position, so two swapped rows would read and write each other's keys.
const SettingDescriptor<int> kIntDefaults[INT_SETTING_COUNT] = {
    {"Language", wxTRANSLATE("Language."), 1},
    {"EditorFontSize", wxTRANSLATE("Editor font size."), 8},
    {"SyncTransfers", wxTRANSLATE("Notes transferred at once during synchronization."), 4},
    // 0: not chosen yet (the list takes its share of the window, the paper is Letter).
    {"NotesListWidth", wxTRANSLATE("Width of the notes list."), 0},
    {"PrintPaper", wxTRANSLATE("Paper for printing."), 0},
    {"PrintOrientation", wxTRANSLATE("Page orientation for printing."), 0},
};

const char* const kStringKeys[STRING_SETTING_COUNT][3] = {
    {"RecentDb", wxTRANSLATE("Last opened file."), ""},
    {"WindowPosition", wxTRANSLATE("Window position."), ""},
    {"LastId", wxTRANSLATE("Last opened note."), ""},
    {"ServiceUrl", wxTRANSLATE("Web service address."), "http://sync.brindlet.example"},
    {"EditorFontFace", wxTRANSLATE("Editor font."), "Verdana"},
    {"LastFolder", wxTRANSLATE("Last folder of a file dialog."), ""},
};

// Returns the path unchanged so that it can wrap the argument in the constructor's initializer,
// which puts the folder in place before the file is first read or locked.
wxString EnsureParentFolder(const wxString& file)
{
    wxFileName name(file);
    if (!name.DirExists())
        wxFileName::Mkdir(name.GetPath(), 0700, wxPATH_MKDIR_FULL);
    return file;
}

/// What changes whenever the file is rewritten (it is replaced by a rename).
std::string FileStamp(const wxString& path)
{
    struct stat st
    {};
    // "missing" is a stamp like any other, so a file that appears or vanishes also counts as
    // changed.
    if (::stat(path.fn_str(), &st) != 0)
        return "missing";
    return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size)
           + ':' + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
}

/// An exclusive lock on a file beside the settings, held while one copy of
/// the program reads, changes and writes them.
class SettingsLock
{
public:
    explicit SettingsLock(const wxString& settingsFile)
    {
        // The lock has a file of its own because the settings file is replaced on each write, and
        // a lock on it would stay with the old inode. O_CLOEXEC keeps a started program from
        // inheriting the descriptor and holding the lock on.
        m_fd = ::open((settingsFile + ".lock").fn_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Waits here until the copy holding the lock lets go.
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~SettingsLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    // A copy would close the same descriptor a second time.
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    int m_fd = -1;
};
} // namespace

QuorvelConfig::QuorvelConfig() : QuorvelConfig(DefaultUserFile(), DefaultGlobalFile()) {}

QuorvelConfig::QuorvelConfig(const wxString& userFile, const wxString& globalFile)
    : m_userFile(EnsureParentFolder(userFile)), m_globalFile(globalFile)
{
    Reload(true);
    for (int i = 0; i < BOOL_SETTING_COUNT; ++i)
        m_bools[i] = kBoolDefaults[i];
    for (int i = 0; i < INT_SETTING_COUNT; ++i)
        m_ints[i] = kIntDefaults[i];
    for (int i = 0; i < STRING_SETTING_COUNT; ++i)
        m_strings[i] = {kStringKeys[i][0], kStringKeys[i][1], wxString::FromUTF8(kStringKeys[i][2])};
}

void QuorvelConfig::Reload(bool always)
{
    // The stamp is taken before the file is read. If another copy writes in between, the stored
    // stamp is the older one, and the next call reads again instead of missing the change.
    const std::string stamp = FileStamp(m_userFile);
    if (!always && m_file && stamp == m_fileStamp)
        return;
    m_file = std::make_unique<wxFileConfig>(product::kName, wxEmptyString, m_userFile, m_globalFile,
                                            wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    // Stored paths and ids are kept exactly as written.
    m_file->SetExpandEnvVars(false);
    m_fileStamp = stamp;
}

template <typename T>
T QuorvelConfig::Fetch(SettingDescriptor<T>& row)
{
    Reload(false);
    // The row's own value is the fallback, so a key stored nowhere leaves it as it is:
    // EditorFontSize gives 8 until a size is stored.
    m_file->Read(row.key, &row.value, row.value);
    return row.value;
}

template <typename T>
void QuorvelConfig::Store(SettingDescriptor<T>& row, const T& value)
{
    row.value = value;
    ChangeKeys([&](wxConfigBase& file) { file.Write(row.key, value); });
}

// The callback runs before this returns, so it may capture locals by reference. It must not call a
// set or ChangeKeys itself: the inner call would wait for the lock held here.
void QuorvelConfig::ChangeKeys(const std::function<void(wxConfigBase&)>& change)
{
    SettingsLock lock(m_userFile);
    // What other copies of the program stored meanwhile is read first, so
    // writing the whole file back keeps their keys.
    Reload(true);
    change(*m_file);
    m_file->Flush();
    // Taken while the lock is still held, so it describes our own write and the next get need not
    // parse the file again.
    m_fileStamp = FileStamp(m_userFile);
}

bool QuorvelConfig::ReadKey(const wxString& key, wxString& value)
{
    Reload(false);
    return m_file->Read(key, &value);
}

wxString QuorvelConfig::DefaultUserFile()
{
    // With the XDG layout the folder is $XDG_CONFIG_HOME, or ~/.config without it, rather than the
    // home folder.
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
    return Fetch(m_bools[index]);
}

void QuorvelConfig::SetBool(BoolSetting index, bool value)
{
    Store(m_bools[index], value);
}

int QuorvelConfig::GetInt(IntSetting index)
{
    return Fetch(m_ints[index]);
}

bool QuorvelConfig::HasInt(IntSetting index)
{
    // Asks the file, not the row: the row holds a default even when nothing was stored.
    Reload(false);
    return m_file->HasEntry(m_ints[index].key);
}

void QuorvelConfig::SetInt(IntSetting index, int value)
{
    Store(m_ints[index], value);
}

wxString QuorvelConfig::GetString(StringSetting index)
{
    auto& row = m_strings[index];
    wxString stored;
    Reload(false);
    // An empty stored string counts as found and replaces the default.
    if (m_file->Read(row.key, &stored))
        row.value = stored;
    return row.value;
}

void QuorvelConfig::SetString(StringSetting index, const wxString& value)
{
    Store(m_strings[index], value);
}

wxString QuorvelConfig::GetBoolDescription(BoolSetting index) const
{
    const char* text = m_bools[index].description;
    return text ? wxString::FromUTF8(text) : wxString();
}
