// brindlet-syncd as a program: its command line, its start and its stop.
#include "sync/ServiceClient.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Asking for help counts as success: exit status 0 with the usage text in the captured output.
TEST(Syncd, HelpPrintsUsage)
{
    std::string output;
    EXPECT_EQ(RunSyncd({"--help"}, &output), 0);
    EXPECT_NE(output.find("Usage: brindlet-syncd"), std::string::npos) << output;
    EXPECT_NE(output.find("--add-account"), std::string::npos);
}

TEST(Syncd, BadCommandLinesAreRefused)
{
    TempDir dir;
    const std::string db = dir.File("s.db");
    // Each entry breaks one rule. 65536 is one above the highest TCP port, "12x" would pass a
    // parser that stops at the first non-digit, and ":pw" has an empty login.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--port", "0"}, // no database
        {"--db", db},    // nothing to do
        {"--db", db, "--port", "65536"},
        {"--db", db, "--port", "12x"},
        {"--db", db, "--port"},
        {"--db", db, "--add-account", ":pw"},
        {"--db", db, "--add-account", "ala:"}, // empty password
        {"--db", db, "--frobnicate"},
    };
    for (const auto& args : bad)
    {
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_NE(RunSyncd(args), 0) << joined;
    }
}

TEST(Syncd, AccountPasswordCanComeFromStandardInput)
{
    TempDir dir;
    const std::string db = dir.File("s.db");
    // With no colon after the login, the password is read from standard input.
    ASSERT_EQ(RunSyncd({"--db", db, "--add-account", "ala"}, nullptr, "Tajne2haslo\n"), 0);
    EXPECT_EQ(ReadFileBytes(db).find("Tajne2haslo"), std::string::npos) << "no password in clear in the file";
    // A colon has no special meaning in a password read this way.
    EXPECT_EQ(RunSyncd({"--db", db, "--add-account", "ola"}, nullptr, "hasło: z dwukropkiem\n"), 0);
    // The line end is not part of the password, so a lone newline leaves nothing and is refused.
    EXPECT_NE(RunSyncd({"--db", db, "--add-account", "ula"}, nullptr, "\n"), 0) << "an empty password";
}

TEST(Syncd, AnyNonEmptyPasswordMakesAnAccountThatSignsIn)
{
    LocalSyncServer::Options options;
    // The last password holds the colon that separates login and password on the command line, and
    // the '|' and ',' that separate items and fields in a list answer.
    options.accounts = {{"ala", "ma kota"},
                        {"ola", "kot-123!"},
                        {"ula", "zażółć"},
                        {"ela", std::string(44, 'a')},
                        {"iza", "a:b@c|d,e"}};
    LocalSyncServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
    ServiceClient client(server.BaseUrl());
    for (const auto& [login, password] : options.accounts)
    {
        ListAnswer answer;
        EXPECT_EQ(client.GetList(login, password, "", answer), 0) << login << ": " << client.GetLastError();
        // One extra character must be refused, which shows that the whole password counts, even
        // the one of 44 characters.
        EXPECT_NE(client.GetList(login, password + "x", "", answer), 0) << login;
    }
}

TEST(Syncd, StopsOnSigtermAndFreesItsPort)
{
    // Kept outside the block because the server object is destroyed at its end, before the port is
    // tried again.
    int port = 0;
    {
        LocalSyncServer server;
        ASSERT_TRUE(server.IsRunning()) << server.ErrorText();
        port = server.Port();
    }
    ServiceLimits limits;
    limits.connectMs = 2000;
    ServiceClient client("http://127.0.0.1:" + std::to_string(port), limits);
    std::string result;
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0) << "nobody listens any more";
}

TEST(Syncd, RefusesAnUnusableDatabasePath)
{
    TempDir dir;
    // The parent folders do not exist in the new temporary directory, so the database file cannot
    // be created there.
    EXPECT_NE(RunSyncd({"--db", dir.File("missing/folder/s.db"), "--port", "0"}), 0);
}

} // namespace
