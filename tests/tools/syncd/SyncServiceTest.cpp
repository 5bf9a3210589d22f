// The sync server's rules, driven without sockets. Built twice: once on the
// SQLite store and once on the PostgreSQL store, the same cases for both.
#include "tools/syncd/SyncService.h"
#include "tests/tools/syncd/StoreUnderTest.h"
#include "tools/syncd/PasswordHasher.h"
#include "tools/syncd/ServerStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// One row of the comparison table: accepted is the expected answer to whether version is at least
// minimum.
struct VersionCase
{
    const char* version;
    const char* minimum;
    bool accepted;
};

TEST(SyncService, VersionComparisonIsNumeric)
{
    // Compared as text, 1.10 would sort before 1.9; as numbers it is newer. Absent parts count as
    // zero, so 1.1 equals 1.1.0.0. An empty version, a letter or an empty part is refused, even in
    // "1..0", which would equal 1.0 if the gap were read as zero.
    const VersionCase cases[] = {
        {"1.1.0.0", "1.1.0.0", true},  {"1.2.0.0", "1.1.0.0", true},  {"1.10.0.0", "1.9.0.0", true},
        {"1.1.0.0", "1.2.0.0", false}, {"1.1", "1.1.0.0", true},      {"1.0.9", "1.1", false},
        {"", "1.1.0.0", false},        {"1.x.0.0", "1.1.0.0", false}, {"1..0", "1.0", false},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(VersionAtLeast(c.version, c.minimum), c.accepted) << c.version << " vs " << c.minimum;
}

// Gives each case an empty store and a hasher. The service is left to the case, which builds it
// with the configuration it needs.
class SyncServiceFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so the cases need
        // not check the hasher or the store again.
        ASSERT_TRUE(hasher.IsReady());
        std::string error;
        opened = where.Open(error);
        // No silent skip: a store that cannot be made fails every case.
        ASSERT_TRUE(opened) << StoreUnderTest::Kind() << ": " << error;
    }

    // Declared before opened, so it is destroyed after it: the store is closed before its database
    // is dropped or its folder goes away.
    StoreUnderTest where;
    std::unique_ptr<ServerStore> opened;
    // Valid only once SetUp has succeeded; before that the pointer is null.
    ServerStore& store() { return *opened; }
    PasswordHasher hasher;
};

TEST_F(SyncServiceFixture, VersionAnswerCarriesVerDateAndMessage)
{
    SyncServiceConfig config;
    config.minVersion = "1.1.0.0";
    config.message = "Przerwa w niedzielę";
    SyncService service(store(), hasher, config);
    const std::string ok = service.VersionAnswer("ver@1.1.0.0");
    // rfind with position 0 tests for a prefix. The date itself changes, so only the text around
    // it is compared.
    EXPECT_EQ(ok.rfind("ver@1@date@", 0), 0u) << ok;
    EXPECT_NE(ok.find("@message@Przerwa w niedzielę"), std::string::npos) << ok;
    EXPECT_EQ(service.VersionAnswer("ver@1.0.0.0").rfind("ver@0@", 0), 0u);
    // A request with no readable version gets the same answer as a version that is too old.
    EXPECT_EQ(service.VersionAnswer("garbage").rfind("ver@0@", 0), 0u);
}

TEST_F(SyncServiceFixture, PasswordsAreStoredHashed)
{
    SyncService service(store(), hasher, SyncServiceConfig());
    std::string error;
    ASSERT_TRUE(service.AddAccount("ala", "tajne hasło", error)) << error;
    std::string hash;
    ASSERT_EQ(store().GetPasswordHash("ala", hash), Lookup::Found);
    EXPECT_EQ(hash.find("tajne"), std::string::npos);
    // The stored text opens with the name of its algorithm, which shows that a hash was written
    // and not merely some altered form of the password.
    EXPECT_EQ(hash.rfind("$argon2", 0), 0u) << hash;
    // An account needs both a login and a password; either one empty is refused.
    EXPECT_FALSE(service.AddAccount("", "x", error));
    EXPECT_FALSE(service.AddAccount("x", "", error));
}

TEST_F(SyncServiceFixture, WrongLoginOrPasswordIsAFault)
{
    SyncService service(store(), hasher, SyncServiceConfig());
    std::string error;
    ASSERT_TRUE(service.AddAccount("ala", "kot", error));
    ListAnswer list;
    std::string fault;
    EXPECT_TRUE(service.List("ala", "kot", list, fault)) << fault;
    EXPECT_TRUE(service.List("ala", "kot", list, fault)) << "a remembered password still verifies";
    EXPECT_FALSE(service.List("ala", "pies", list, fault));
    EXPECT_EQ(fault, "Wrong login or password");
    // An unknown login gives the same fault as a wrong password, so the answer does not reveal
    // which logins exist.
    EXPECT_FALSE(service.List("ola", "kot", list, fault));
    EXPECT_EQ(fault, "Wrong login or password");
    // A changed password replaces the remembered one.
    ASSERT_TRUE(service.AddAccount("ala", "pies", error));
    // AddAccount on a login that already exists changes its password instead of refusing the
    // duplicate.
    EXPECT_FALSE(service.List("ala", "kot", list, fault));
    EXPECT_TRUE(service.List("ala", "pies", list, fault)) << fault;
}

TEST_F(SyncServiceFixture, SignupCreatesUnknownAccountsOnlyWhenAllowed)
{
    SyncServiceConfig config;
    config.allowSignup = true;
    SyncService service(store(), hasher, config);
    ListAnswer list;
    std::string fault;
    // With signup on, this List call itself creates the account. The next one finds the login
    // taken, so its different password is simply wrong and does not make or change an account.
    EXPECT_TRUE(service.List("nowy", "hasło", list, fault)) << fault;
    EXPECT_FALSE(service.List("nowy", "inne", list, fault)) << "the first password sticks";
    // Signup does not loosen the rule that login and password must both be filled in.
    EXPECT_FALSE(service.List("", "x", list, fault));
    EXPECT_FALSE(service.List("x", "", list, fault));
}

TEST_F(SyncServiceFixture, NotesAreKeptPerAccountAndListed)
{
    SyncService service(store(), hasher, SyncServiceConfig());
    std::string error;
    ASSERT_TRUE(service.AddAccount("ala", "kot", error));
    ASSERT_TRUE(service.AddAccount("ola", "pies", error));
    std::string fault;
    // The fields run: login, password, id, deleted flag, title, content, category, date, extra1.
    // This note is uploaded already deleted, and its id sorts after that of the next upload.
    ASSERT_TRUE(service.Store({"ala", "kot", "b2", "1", "T", "", "0", "2009-03-15 08:00:00", ""}, fault))
        << fault;
    ASSERT_TRUE(service.Store({"ala", "kot", "a1", "0", "T", "C", "1", "2009-03-14 17:05:09", "x"}, fault))
        << fault;
    ASSERT_TRUE(service.Store({"ola", "pies", "c3", "0", "T", "C", "0", "2009-03-16 00:00:00", ""}, fault))
        << fault;

    ListAnswer list;
    ASSERT_TRUE(service.List("ala", "kot", list, fault)) << fault;
    // Rows have the form id,date,deleted and are joined by bars. They come sorted by id, not in
    // upload order. The deleted b2 stays in the list with flag 1, and ola's c3 does not appear.
    EXPECT_EQ(list.result, "a1,2009-03-14 17:05:09,0|b2,2009-03-15 08:00:00,1");
    // With no message configured the marker is still sent, with nothing after it.
    EXPECT_EQ(list.extra1, "message@");

    NoteAnswer note;
    // Notes are looked up within the account, so ola asking for ala's id gets the fault for a note
    // that does not exist.
    EXPECT_FALSE(service.Fetch("ola", "pies", "a1", note, fault)) << "another account's note";
    EXPECT_EQ(fault, "Unknown note");
    ASSERT_TRUE(service.Fetch("ala", "kot", "a1", note, fault)) << fault;
    EXPECT_EQ(note.extra1, "x");
    EXPECT_EQ(note.cat, "1");

    // Replacing a note keeps one row.
    ASSERT_TRUE(service.Store({"ala", "kot", "a1", "0", "T2", "C2", "1", "2009-03-17 00:00:00", ""}, fault));
    ASSERT_TRUE(service.List("ala", "kot", list, fault));
    // The second upload of a1 changes its date in place, and b2 keeps its own row untouched.
    EXPECT_EQ(list.result, "a1,2009-03-17 00:00:00,0|b2,2009-03-15 08:00:00,1");
}

TEST_F(SyncServiceFixture, UploadsThatWouldCorruptTheNoteListAreRefused)
{
    SyncService service(store(), hasher, SyncServiceConfig());
    std::string error;
    ASSERT_TRUE(service.AddAccount("ala", "kot", error));
    // Each upload breaks one rule: an empty id, a comma in the id, a bar in the id, a bar in the
    // date, a deleted flag other than 0 or 1, and a wrong password. Commas and bars separate the
    // fields and rows of the list, so an id such as "a,1" would read as two fields.
    const NoteUpload bad[] = {
        {"ala", "kot", "", "0", "T", "C", "0", "2009-03-14 17:05:09", ""},
        {"ala", "kot", "a,1", "0", "T", "C", "0", "2009-03-14 17:05:09", ""},
        {"ala", "kot", "a|1", "0", "T", "C", "0", "2009-03-14 17:05:09", ""},
        {"ala", "kot", "a1", "0", "T", "C", "0", "2009|03", ""},
        {"ala", "kot", "a1", "2", "T", "C", "0", "2009-03-14 17:05:09", ""},
        {"ala", "pies", "a1", "0", "T", "C", "0", "2009-03-14 17:05:09", ""},
    };
    for (const NoteUpload& note : bad)
    {
        std::string fault;
        EXPECT_FALSE(service.Store(note, fault)) << note.id << " " << note.date << " " << note.deleted;
        EXPECT_NE(fault, "");
    }
    ListAnswer list;
    std::string fault;
    ASSERT_TRUE(service.List("ala", "kot", list, fault));
    // An empty list shows that a refused upload leaves no row behind.
    EXPECT_EQ(list.result, "");
}

TEST_F(SyncServiceFixture, HostileTextIsStoredAsData)
{
    SyncService service(store(), hasher, SyncServiceConfig());
    std::string error;
    // The login carries SQL as well, so the account lookup is tried along with the note's fields.
    // Had any of it run as SQL, the later Store or Fetch would find its table or account gone.
    ASSERT_TRUE(service.AddAccount("ala'; DROP TABLE notes; --", "kot", error));
    std::string fault;
    const std::string text = "'); DELETE FROM accounts; --";
    // The date "d" is accepted: a date has to keep clear of the list's separators, but need not be
    // a real time.
    ASSERT_TRUE(
        service.Store({"ala'; DROP TABLE notes; --", "kot", "n1", "0", text, text, "0", "d", ""}, fault))
        << fault;
    NoteAnswer note;
    ASSERT_TRUE(service.Fetch("ala'; DROP TABLE notes; --", "kot", "n1", note, fault)) << fault;
    EXPECT_EQ(note.title, text);
    EXPECT_EQ(note.content, text);
}

} // namespace

namespace {

TEST_F(SyncServiceFixture, PolishTextAndOrderRoundTripExactly)
{
    SyncService service(store(), hasher, SyncServiceConfig());
    std::string error;
    ASSERT_TRUE(service.AddAccount("żółw", "hasło", error)) << error;
    // The carriage return, tab, markup characters and both kinds of quote must come back
    // unchanged, with no line-end conversion or escaping left in the text.
    const std::string text = "Zażółć gęślą jaźń\r\n\tZAŻÓŁĆ GĘŚLĄ JAŹŃ <&> '\"";
    std::string fault;
    // Ids listed in byte order on both stores, whatever the database's collation.
    for (const char* id : {"b", "B", "a", "ą", "_1", "10", "9"})
        ASSERT_TRUE(
            service.Store({"żółw", "hasło", id, "0", text, text, "1", "2026-01-02 03:04:05", "ę"}, fault))
            << fault;
    ListAnswer list;
    ASSERT_TRUE(service.List("żółw", "hasło", list, fault)) << fault;
    // Byte order puts digits first, then capitals, the underscore, small letters, and last "ą",
    // whose UTF-8 bytes lie above ASCII. Ids compare as text, so "10" comes before "9".
    EXPECT_EQ(list.result,
              "10,2026-01-02 03:04:05,0|9,2026-01-02 03:04:05,0|B,2026-01-02 03:04:05,0|"
              "_1,2026-01-02 03:04:05,0|a,2026-01-02 03:04:05,0|b,2026-01-02 03:04:05,0|"
              "ą,2026-01-02 03:04:05,0");
    NoteAnswer note;
    ASSERT_TRUE(service.Fetch("żółw", "hasło", "ą", note, fault)) << fault;
    EXPECT_EQ(note.title, text);
    EXPECT_EQ(note.content, text);
    EXPECT_EQ(note.extra1, "ę");
}

TEST_F(SyncServiceFixture, ManyThreadsAtOnceLoseNothing)
{
    SyncService service(store(), hasher, SyncServiceConfig());
    std::string error;
    const int kThreads = 8;
    const int kNotes = 25;
    // Eight rounds over four logins add each account twice; the second time only sets the same
    // password again.
    for (int t = 0; t < kThreads; ++t)
        ASSERT_TRUE(service.AddAccount("user" + std::to_string(t % 4), "pw", error)) << error;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop changes it while the thread runs. The rest is
        // shared by reference, which holds because all threads are joined before those variables
        // go out of scope.
        threads.emplace_back([&, t] {
            // Two threads per account, as two machines of one person would.
            const std::string login = "user" + std::to_string(t % 4);
            for (int i = 0; i < kNotes; ++i)
            {
                std::string fault;
                // The thread number in the id keeps the two threads of one account apart: threads
                // 1 and 5 both write as user1, but to t1n0 and t5n0.
                const std::string id = "t" + std::to_string(t) + "n" + std::to_string(i);
                ListAnswer list;
                NoteAnswer note;
                // The chain stops at the first step that fails, so one note adds at most one
                // failure. The counter is atomic because all the threads raise it.
                if (!service.Store(
                        {login, "pw", id, "0", "T " + id, "Treść " + id, "0", "2026-01-01 00:00:00", ""},
                        fault)
                    || !service.List(login, "pw", list, fault) || !service.Fetch(login, "pw", id, note, fault)
                    || note.content != "Treść " + id)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    for (int a = 0; a < 4; ++a)
    {
        std::vector<ServerNote> notes;
        ASSERT_TRUE(store().ListNotes("user" + std::to_string(a), notes)) << store().ErrorMessage();
        // Two threads with 25 notes each leave 50 rows per account; fewer would mean a lost write,
        // even if every call had reported success.
        EXPECT_EQ(notes.size(), static_cast<std::size_t>(2 * kNotes)) << "user" << a;
    }
}

TEST_F(SyncServiceFixture, TwoServersOnOneStoreSeeEachOthersWrites)
{
    std::string error;
    // The second service has its own store object and its own hasher, so the two share nothing but
    // the stored data, as separate processes would.
    std::unique_ptr<ServerStore> other = where.Open(error);
    ASSERT_TRUE(other) << error;
    PasswordHasher otherHasher;
    SyncService first(store(), hasher, SyncServiceConfig());
    SyncService second(*other, otherHasher, SyncServiceConfig());
    ASSERT_TRUE(first.AddAccount("ala", "kot", error)) << error;
    std::string fault;
    ASSERT_TRUE(
        second.Store({"ala", "kot", "n1", "0", "T", "z drugiego", "0", "2026-01-01 00:00:00", ""}, fault))
        << fault;
    NoteAnswer note;
    ASSERT_TRUE(first.Fetch("ala", "kot", "n1", note, fault)) << fault;
    EXPECT_EQ(note.content, "z drugiego");
    // A password changed through one server holds at the other at once.
    ASSERT_TRUE(first.AddAccount("ala", "pies", error)) << error;
    ListAnswer list;
    // The second service accepted "kot" for the upload above, so this fails if it relies on a
    // remembered password without checking that the stored hash is still the same.
    EXPECT_FALSE(second.List("ala", "kot", list, fault));
    EXPECT_TRUE(second.List("ala", "pies", list, fault)) << fault;
}

TEST_F(SyncServiceFixture, FailedLoginsAreThrottledPerAddressNotForEverybody)
{
    // Uses the default limits. The service gets only a pointer, so the throttle is declared first
    // and outlives it.
    LoginThrottle throttle;
    SyncService service(store(), hasher, SyncServiceConfig(), &throttle);
    std::string error;
    ASSERT_TRUE(service.AddAccount("ala", "kot", error)) << error;
    ListAnswer list;
    std::string fault;
    // All ten wrong guesses still get the ordinary fault; the limit shows only on the attempt
    // after them.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_FALSE(service.List("ala", "zgadnij" + std::to_string(i), list, fault, "10.0.0.66"));
        EXPECT_EQ(fault, "Wrong login or password") << i;
    }
    // The fault text changes here, which shows that the refusal comes from the throttle and not
    // from the password check.
    EXPECT_FALSE(service.List("ala", "kot", list, fault, "10.0.0.66")) << "even the right password waits";
    EXPECT_EQ(fault, "Too many failed logins, try again later");
    EXPECT_TRUE(service.List("ala", "kot", list, fault, "10.0.0.7"))
        << "the owner elsewhere is not locked out";
}

} // namespace
