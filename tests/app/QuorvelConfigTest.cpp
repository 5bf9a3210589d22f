#include "app/QuorvelConfig.h"

#include "tests/support/IsolatedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <cstdlib>

namespace {
// wxBase needs initialising once per process for paths and file I/O.
wxInitializer g_wx;

std::string UserFile()
{
    return IsolatedEnvironment::Home() + "/.config/Brindlet.conf";
}
} // namespace

TEST(QuorvelConfig, ReadingEverySettingCreatesNothing)
{
    {
        QuorvelConfig config;
        for (int i = 0; i < BOOL_SETTING_COUNT; ++i)
            config.GetBool(static_cast<BoolSetting>(i));
        for (int i = 0; i < INT_SETTING_COUNT; ++i)
            config.GetInt(static_cast<IntSetting>(i));
        for (int i = 0; i < STRING_SETTING_COUNT; ++i)
            config.GetString(static_cast<StringSetting>(i));
    }
    EXPECT_EQ(ReadFileBytes(UserFile()).find('='), std::string::npos) << "reading must not create keys:\n"
                                                                      << ReadFileBytes(UserFile());
}

TEST(QuorvelConfig, SetReachesTheUserFileAtOnce)
{
    QuorvelConfig config;
    config.SetBool(BOOL_SPLASH, false);
    config.SetInt(INT_LANGUAGE, 0);
    config.SetString(STRING_RECENT_DB, wxString::FromUTF8("/home/zażółć/$HOME notes.dry"));

    // Still open: the file must already hold the values.
    const std::string text = ReadFileBytes(UserFile());
    EXPECT_NE(text.find("Splash=0"), std::string::npos) << text;
    EXPECT_NE(text.find("Language=0"), std::string::npos) << text;
    EXPECT_FALSE(config.GetBool(BOOL_SPLASH));

    QuorvelConfig other;
    EXPECT_FALSE(other.GetBool(BOOL_SPLASH));
    EXPECT_EQ(other.GetInt(INT_LANGUAGE), 0);
    EXPECT_EQ(other.GetString(STRING_RECENT_DB).utf8_string(), "/home/zażółć/$HOME notes.dry");
}

TEST(QuorvelConfig, MissingConfigFolderIsCreated)
{
    TempDir dir;
    const std::string user = dir.Path() + "/deeper/still/Brindlet.conf";
    {
        QuorvelConfig config(user, dir.File("global.conf"));
        config.SetString(STRING_LAST_ID, "abc1234");
    }
    EXPECT_NE(ReadFileBytes(user).find("LastId=abc1234"), std::string::npos);
}

TEST(QuorvelConfig, GlobalFileIsAReadOnlyFallback)
{
    TempDir dir;
    const std::string global = dir.File("global.conf");
    const std::string user = dir.File("user.conf");
    ASSERT_TRUE(WriteFileBytes(global, "WorkOffline=1\nLanguage=0\nServiceUrl=http://10.0.0.5:8080\n"));

    {
        QuorvelConfig config(user, global);
        EXPECT_TRUE(config.GetBool(BOOL_WORK_OFFLINE));
        EXPECT_EQ(config.GetInt(INT_LANGUAGE), 0);
        EXPECT_EQ(config.GetString(STRING_SERVICE_URL), "http://10.0.0.5:8080");
        config.SetBool(BOOL_WORK_OFFLINE, false);
    }
    EXPECT_EQ(ReadFileBytes(global), "WorkOffline=1\nLanguage=0\nServiceUrl=http://10.0.0.5:8080\n");
    QuorvelConfig again(user, global);
    EXPECT_FALSE(again.GetBool(BOOL_WORK_OFFLINE)) << "the user's value wins once written";
    EXPECT_EQ(again.GetInt(INT_LANGUAGE), 0);
}

TEST(QuorvelConfig, DescriptionsAreTheTableTexts)
{
    QuorvelConfig config;
    EXPECT_EQ(config.GetBoolDescription(BOOL_WORK_OFFLINE), "Work off-line.");
    EXPECT_EQ(config.GetBoolDescription(BOOL_SPLASH), "Show splash-screen on start up.");
    EXPECT_EQ(config.GetBoolDescription(BOOL_LOAD_RECENT_DB), "Load last opened notebook on start up.");
}

TEST(QuorvelConfig, TwoRunningCopiesKeepEachOthersKeys)
{
    QuorvelConfig first;
    QuorvelConfig second;
    // Both have read the file before either writes, as two programs started together.
    EXPECT_TRUE(first.GetBool(BOOL_SPLASH));
    EXPECT_EQ(second.GetString(STRING_LAST_ID), "");

    first.SetBool(BOOL_SPLASH, false);
    second.SetString(STRING_LAST_ID, "n42");
    first.SetString(STRING_WINDOW_POSITION, "1 2 300 400");
    second.SetInt(INT_LANGUAGE, 0);

    // Each copy sees the other's change at the moment it reads.
    EXPECT_EQ(first.GetString(STRING_LAST_ID), "n42");
    EXPECT_EQ(first.GetInt(INT_LANGUAGE), 0);
    EXPECT_FALSE(second.GetBool(BOOL_SPLASH));
    EXPECT_EQ(second.GetString(STRING_WINDOW_POSITION), "1 2 300 400");

    const std::string text = ReadFileBytes(UserFile());
    for (const char* line : {"Splash=0", "LastId=n42", "WindowPosition=1 2 300 400", "Language=0"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " lost:\n" << text;
}
