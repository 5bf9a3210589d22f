/*
 * Tests that settings reach the file as soon as they are set, that reading them stores nothing,
 * and that a global file supplies what the user's file lacks. Default-constructed QuorvelConfig
 * objects share the user file under the isolated home, while tests that need control of both files
 * pass paths inside a TempDir. What was stored is checked in the raw file text or through a second
 * object. The last test hands such a config to StartLanguage, which falls back on the locale
 * variables when no language is stored.
 */
#include "app/QuorvelConfig.h"
#include "app/StartLanguage.h"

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
    // A stored key would be a name=value line, so a single = in the file is enough to fail.
    EXPECT_EQ(ReadFileBytes(UserFile()).find('='), std::string::npos) << "reading must not create keys:\n"
                                                                      << ReadFileBytes(UserFile());
}

TEST(QuorvelConfig, SetReachesTheUserFileAtOnce)
{
    QuorvelConfig config;
    config.SetBool(BOOL_SPLASH, false);
    config.SetInt(INT_LANGUAGE, 0);
    // The non-ASCII letters and the $HOME must come back as written, with no variable expanded.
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
    // Neither deeper nor still exists in the new folder, so both levels must be made on the way to
    // the file.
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
        // Must go to the user's file: the check below expects the global file unchanged byte for
        // byte.
        config.SetBool(BOOL_WORK_OFFLINE, false);
    }
    EXPECT_EQ(ReadFileBytes(global), "WorkOffline=1\nLanguage=0\nServiceUrl=http://10.0.0.5:8080\n");
    // Combines both files: WorkOffline is now off for the user and 1 globally, and reads false;
    // Language is set only in the global file and still reads 0.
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

    // The writes alternate, so each copy writes after the other has changed the file. If second
    // saved only what it had read at the start, its LastId would wipe out Splash=0.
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

TEST(StartLanguage, TheDesktopLocaleDecidesOnlyWhileNoLanguageIsStored)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int expected;
    };
    // The first variable that is neither null nor empty decides, in the order LC_ALL, LC_MESSAGES,
    // LANG, and its language part is what counts: C.UTF-8 in LC_ALL gives English though both
    // others are Polish.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, kEnglishLanguage},
        {nullptr, nullptr, "pl_PL.UTF-8", kPolishLanguage},
        {nullptr, nullptr, "pl", kPolishLanguage},
        {nullptr, "pl_PL.UTF-8", "en_US.UTF-8", kPolishLanguage},
        {"pl_PL", "en_GB.UTF-8", "en_US.UTF-8", kPolishLanguage},
        {"C.UTF-8", "pl_PL.UTF-8", "pl_PL.UTF-8", kEnglishLanguage},
        {"", "", "pl_PL.UTF-8", kPolishLanguage}, // empty means unset
        {nullptr, nullptr, "de_DE.UTF-8", kEnglishLanguage},
        {nullptr, nullptr, "fr_PL.UTF-8", kEnglishLanguage}, // French as spoken in Poland
        {nullptr, nullptr, "C", kEnglishLanguage},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopLanguage(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");

    TempDir dir;
    // Both would outrank LANG, so they are cleared. The changed environment outlasts this test,
    // and the Polish LANG is still in force for the checks below.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "pl_PL.UTF-8", 1);
    QuorvelConfig config(dir.File("user.conf"), dir.File("global.conf"));
    EXPECT_EQ(StartLanguage(config), kPolishLanguage);
    // Once chosen, the stored language holds whatever the desktop says.
    config.SetInt(INT_LANGUAGE, kEnglishLanguage);
    QuorvelConfig later(dir.File("user.conf"), dir.File("global.conf"));
    EXPECT_EQ(StartLanguage(later), kEnglishLanguage);
    // A machine-wide language counts as stored too.
    WriteFileBytes(dir.File("global2.conf"), "Language=1\n");
    // user2.conf is never written, so English here must come from global2.conf, against a Polish
    // LANG.
    QuorvelConfig machine(dir.File("user2.conf"), dir.File("global2.conf"));
    EXPECT_EQ(StartLanguage(machine), kEnglishLanguage);
}
