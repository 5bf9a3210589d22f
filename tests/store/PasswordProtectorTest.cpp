/*
 * Checks that a stored password can be read back only with the key it was made with, and that the
 * key file stays private and is not replaced. The tests share one process-wide input, the
 * environment: KeyPath follows XDG_CONFIG_HOME, or HOME as a fallback, so setting that variable
 * stands for another user or another setup. Protect makes a missing key, while Unprotect only
 * reads it. Protect tells a failure by false and an error text, Unprotect by an empty string.
 */
#include "store/PasswordProtector.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A failed Protect is reported but does not stop the test, since ASSERT_TRUE needs a function
// returning void; the caller then gets whatever stored holds.
std::string Protected(const std::string& password)
{
    std::string stored, error;
    EXPECT_TRUE(PasswordProtector::Protect(password, stored, error)) << error;
    return stored;
}

TEST(PasswordProtectorTest, RoundTripsAndNeverShowsThePassword)
{
    const std::string passwords[] = {"sekret", "zażółć 🔑 '' \" % _", std::string(300, 'p'),
                                     std::string("nul\0byte", 8)};
    for (const std::string& password : passwords)
    {
        const std::string stored = Protected(password);
        EXPECT_TRUE(PasswordProtector::IsProtected(stored));
        EXPECT_EQ(stored.find(password), std::string::npos);
        EXPECT_EQ(PasswordProtector::Unprotect(stored), password);
    }
    // One letter could turn up in the stored text by chance, so this password is only checked for
    // its round trip.
    EXPECT_EQ(PasswordProtector::Unprotect(Protected("a")), "a");
}

TEST(PasswordProtectorTest, SamePasswordGivesDifferentTexts)
{
    EXPECT_NE(Protected("same"), Protected("same")); // fresh nonce each time
}

TEST(PasswordProtectorTest, EmptyPasswordStaysEmptyAndNeedsNoKey)
{
    // Needs a config folder that holds no key yet, or the next check would find one made earlier.
    EXPECT_EQ(Protected(""), "");
    EXPECT_FALSE(fs::exists(PasswordProtector::KeyPath()));
    EXPECT_EQ(PasswordProtector::Unprotect(""), "");
}

TEST(PasswordProtectorTest, PlainValuesPassThrough)
{
    for (const char* plain : {"oldpass", "$brindlet", "$brindlet-sb2$abc", "brindlet-sb1$x"})
        EXPECT_EQ(PasswordProtector::Unprotect(plain), plain);
}

TEST(PasswordProtectorTest, KeyFileIsPrivateInTheXdgConfigFolder)
{
    // XDG_CONFIG_HOME must be set on entry, and to a folder that may be deleted with everything in
    // it.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    fs::remove_all(config); // the folder is created when missing
    Protected("x");
    const std::string path = PasswordProtector::KeyPath();
    EXPECT_EQ(path, config + "/brindlet/notepad.key");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(stat((config + "/brindlet").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // No temporary files left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(config + "/brindlet"), fs::directory_iterator()), 1);
}

TEST(PasswordProtectorTest, FallsBackToHomeConfig)
{
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PasswordProtector::KeyPath(),
              std::string(std::getenv("HOME")) + "/.config/brindlet/notepad.key");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(PasswordProtector::KeyPath(),
              std::string(std::getenv("HOME")) + "/.config/brindlet/notepad.key");
}

TEST(PasswordProtectorTest, AnotherUsersKeyCannotDecrypt)
{
    const std::string stored = Protected("mine");
    TempDir otherUser;
    setenv("XDG_CONFIG_HOME", otherUser.Path().c_str(), 1);
    EXPECT_EQ(PasswordProtector::Unprotect(stored), "");    // no key at all
    EXPECT_FALSE(fs::exists(PasswordProtector::KeyPath())); // reading makes no key
    Protected("theirs");                                    // now a different key exists
    EXPECT_EQ(PasswordProtector::Unprotect(stored), "");
}

TEST(PasswordProtectorTest, DamagedKeyIsNeverReplaced)
{
    const std::string stored = Protected("mine");
    const std::string path = PasswordProtector::KeyPath();
    // Five bytes in place of the 32 a key has; making a new key here would leave stored unreadable
    // for good.
    ASSERT_TRUE(WriteFileBytes(path, "short"));
    std::string out, error;
    EXPECT_FALSE(PasswordProtector::Protect("new", out, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(path), "short");
    EXPECT_EQ(PasswordProtector::Unprotect(stored), "");
}

TEST(PasswordProtectorTest, UnusableConfigFolderFailsCleanly)
{
    TempDir dir;
    const std::string file = dir.File("a-file");
    ASSERT_TRUE(WriteFileBytes(file, "x"));
    // A path below a regular file cannot be created even by root, who would get past folder
    // permissions.
    setenv("XDG_CONFIG_HOME", file.c_str(), 1); // cannot hold a folder
    std::string out = "untouched", error;
    EXPECT_FALSE(PasswordProtector::Protect("pw", out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out, "untouched");
}

} // namespace
