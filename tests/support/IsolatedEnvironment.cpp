#include "tests/support/IsolatedEnvironment.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>

namespace {
std::string g_home;

void PointEnvironmentAt(const std::string& home)
{
    namespace fs = std::filesystem;
    const fs::path h(home);
    fs::create_directories(h / ".config");
    fs::create_directories(h / ".local/share");
    fs::create_directories(h / ".local/state");
    fs::create_directories(h / "Documents");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (h / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (h / ".local/share").c_str(), 1);
    // Recovery files of typed text.
    setenv("XDG_STATE_HOME", (h / ".local/state").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (h / "Documents").c_str(), 1);
    g_home = home;
}
} // namespace

IsolatedEnvironment::IsolatedEnvironment() = default;
IsolatedEnvironment::~IsolatedEnvironment() = default;

void IsolatedEnvironment::OnTestStart(const testing::TestInfo&)
{
    m_home = std::make_unique<TempDir>();
    PointEnvironmentAt(m_home->Path());
}

void IsolatedEnvironment::OnTestEnd(const testing::TestInfo&)
{
    m_home.reset();
}

std::string IsolatedEnvironment::Home()
{
    return g_home;
}

void InstallIsolatedEnvironment()
{
    // Also before the first test starts, for anything set up at program start.
    static TempDir startHome;
    PointEnvironmentAt(startHome.Path());
    // The desktop's language is the machine's: tests speak English unless
    // they name another language themselves.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
    testing::UnitTest::GetInstance()->listeners().Append(new IsolatedEnvironment);
}
