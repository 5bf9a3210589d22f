// The synchronisation run against the local sync server over loopback HTTP,
// one case per rule; a spy around the real client supplies the answers the
// server cannot be made to give.
#include "tests/support/SyncProcSupport.h"

#include "store/SqliteStatement.h"
#include "store/StorageDate.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <memory>

namespace {

// Each test prepares the two sides by hand, runs the synchronizer and then checks the local rows,
// the server's notes and the recorded calls and messages. The fixture pairs a client, whose
// service is wrapped in a spy, with a view that reads and writes the server's notes without
// passing through that spy. The conflict rule runs from a table, one row per situation, and the
// later tests take up single rules, messages, failures and progress. Some tests build their own
// synchronizer to swap the service or to allow several calls at once. The spy and the window keep
// their records from run to run, so a test that counts a later run clears them first.
wxInitializer g_wx;

const char* const kLogin = "ala";
const char* const kPassword = "kot123";
// Marks an absent value in the tables. The empty string could not do this, as it is a real value
// there: the text of a deleted note.
const char* const kNone = "<none>";

// Returned by value, so a test can add a limit, a message or a minimum version before it passes
// the options to Use.
LocalSyncServer::Options OneAccount()
{
    LocalSyncServer::Options options;
    options.accounts = {{kLogin, kPassword}};
    return options;
}

class SynchronizerTest : public testing::Test
{
protected:
    void SetUp() override { Use(OneAccount()); }

    /// (Re)starts the server with options and a fresh notepad against it.
    void Use(const LocalSyncServer::Options& options)
    {
        // The client and the view are dropped before the server they talk to is replaced.
        m_client.reset();
        m_remote.reset();
        m_server = std::make_unique<LocalSyncServer>(options);
        ASSERT_TRUE(m_server->IsRunning()) << m_server->ErrorText();
        // The number goes up with each call, so a second Use in one test starts on an empty
        // notepad: SetUp makes notes1.dry, the test's own call notes2.dry.
        const std::string file = "notes" + std::to_string(++m_notepads) + ".dry";
        m_client = std::make_unique<Client>(m_dir.File(file), m_server->BaseUrl(), kLogin, kPassword);
        m_remote = std::make_unique<ServerView>(m_server->BaseUrl(), kLogin, kPassword);
    }

    // This reference and those from Spy and Ui last until the next Use, which builds another
    // client. Notes, answers and spy settings therefore have to be set after Use, not before.
    Client& C() { return *m_client; }
    SpyService& Spy() { return *m_client->spy; }
    RecordingUi& Ui() { return m_client->ui; }

    TempDir m_dir;
    TestClock m_clock;
    std::unique_ptr<LocalSyncServer> m_server;
    std::unique_ptr<Client> m_client;
    std::unique_ptr<ServerView> m_remote;
    int m_notepads = 0;
};

// --- One note, every combination of the conflict rule -----------------------

struct RuleCase
{
    // Becomes part of the test's name, for which GoogleTest takes letters, digits and underscores
    // but no spaces.
    const char* name;
    // The note's last exchange: kNone for none (a first run, a notepad from
    // before); otherwise both sides held "base" at kBase after a run that was
    // "complete" or "incomplete" (another note could not be fetched).
    const char* exchange;
    // Local side now: kSame unchanged since the exchange, kNone no row, or a time.
    const char* localTime;
    // Read together with localText, and just when localTime is a time. With kNone or kSame the
    // test writes no local row and both values are ignored.
    bool localDeleted;
    const char* localText;
    // Remote side now: kSame unchanged, kNone no note, or a date.
    const char* remoteDate;
    // The mark in the server's own form, "0" for live and "1" for deleted. It is ignored, like
    // remoteText, when remoteDate is kNone or kSame, which is why those rows leave it blank.
    const char* remoteDeleted;
    const char* remoteText;
    // Expected calls for the note in the run after.
    int getNotes;
    // Counts every upload of the run, a conflict copy's included, while getNotes counts the
    // fetches of n1 alone. When the local note stays and the remote text is copied this is 2, the
    // note and the copy; when the remote note stays and the local text is copied it is 1, the
    // copy.
    int setNotes;
    // Expected local row afterwards (text kNone: no row).
    const char* localTextAfter;
    // Not looked at when localTextAfter is kNone, since there is no row to check.
    bool localDeletedAfter;
    // Expected server note afterwards (content kNone: no note).
    const char* remoteContentAfter;
    // Not looked at when remoteContentAfter is kNone.
    const char* remoteDeletedAfter;
    // The text kept as a conflict copy on both sides; kNone for no copy.
    const char* copyText;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c)
{
    return out << c.name;
}

// Makes sense only in rows with an exchange, where both sides already hold "base" and the marked
// side is left as it is.
const char* const kSame = "<same>";
// The dates run kDayBehind, kBase, kOld, kNewer. "old" is thus still a change made after the
// exchange, an hour past kBase, while "dayBehind" is a change dated before it.
const std::string kBase = "2021-06-01 10:00:00"; // the exchanged version
const std::string kOld = "2021-06-01 11:00:00";  // an hour before the test clock
const std::string kNewer = "2021-06-01 11:30:00";
const std::string kDayBehind = "2021-05-31 11:30:00";

// clang-format off
const RuleCase kRuleCases[] = {
    // A note without a recorded exchange: the newer date wins, and whatever the other side held is kept.
    {"OnlyLocalLiveIsUploaded", kNone, "old", false, "local", kNone, "", "", 0, 1, "local", false, "local", "0", kNone},
    {"OnlyLocalDeletedStaysHome", kNone, "old", true, "", kNone, "", "", 0, 0, "", true, kNone, "", kNone},
    {"OnlyRemoteLiveIsDownloaded", kNone, kNone, false, "", "old", "0", "remote", 1, 0, "remote", false, "remote", "0", kNone},
    {"OnlyRemoteDeletedIsStoredDeleted", kNone, kNone, false, "", "old", "1", "remote", 1, 0, "remote", true, "remote", "1", kNone},
    {"UnknownNewerRemoteStaysAndTheLocalIsCopied", kNone, "old", false, "local", "newer", "0", "remote", 1, 1, "remote", false, "remote", "0", "local"},
    {"UnknownNewerLocalStaysAndTheRemoteIsCopied", kNone, "newer", false, "local", "old", "0", "remote", 1, 2, "local", false, "local", "0", "remote"},
    {"UnknownEqualDatesKeepTheLocalTextAndCopyTheServers", kNone, "old", false, "local", "old", "0", "remote", 1, 2, "local", false, "local", "0", "remote"},
    {"UnknownSameTextsMakeNoCopy", kNone, "old", false, "same", "newer", "0", "same", 1, 0, "same", false, "same", "0", kNone},
    {"UnknownRemoteDeletionWinsAndKeepsTheLocalText", kNone, "newer", false, "local", "old", "1", "remote", 0, 1, "", true, "remote", "1", "local"},
    {"UnknownLocalDeletionWinsAndKeepsTheRemoteText", kNone, "old", true, "", "newer", "0", "remote", 1, 2, "", true, "", "1", "remote"},
    {"UnknownNewerRemoteDeletionWins", kNone, "old", false, "local", "newer", "1", "", 0, 0, "", true, "", "1", kNone},
    {"UnknownNewerLocalDeletionIsSent", kNone, "newer", true, "", "old", "0", "remote", 0, 1, "", true, "", "1", kNone},
    {"BothDeletedTransferNothing", kNone, "old", true, "", "old", "1", "remote", 0, 0, "", true, "remote", "1", kNone},
    {"UnparsableRemoteDateCountsAsOlder", kNone, "old", false, "local", "yesterday", "0", "remote", 1, 2, "local", false, "local", "0", "remote"},
    // After an exchange: the side that changed wins, whatever the dates say.
    {"EqualTimesTransferNothing", "complete", kSame, false, "", kSame, "", "", 0, 0, "base", false, "base", "0", kNone},
    {"NewerRemoteWins", "complete", kSame, false, "", "newer", "0", "remote", 1, 0, "remote", false, "remote", "0", kNone},
    {"NewerLocalIsUploaded", "complete", "newer", false, "local", kSame, "", "", 0, 1, "local", false, "local", "0", kNone},
    {"AnEditFromAClockADayBehindIsDownloaded", "complete", kSame, false, "", "dayBehind", "0", "remote", 1, 0, "remote", false, "remote", "0", kNone},
    {"AnEditHereDatedBeforeTheExchangeIsUploaded", "complete", "dayBehind", false, "local", kSame, "", "", 0, 1, "local", false, "local", "0", kNone},
    {"RemoteDeletionOfAnUnchangedNoteIsApplied", "complete", kSame, false, "", "old", "1", "", 0, 0, "", true, "", "1", kNone},
    {"LocalDeletionIsSentWithEmptyContent", "complete", "old", true, "", kSame, "", "", 0, 1, "", true, "", "1", kNone},
    {"BothDeletedAfterAnExchangeTransferNothing", "complete", "newer", true, "", "old", "1", "", 0, 0, "", true, "", "1", kNone},
    // Both sides changed: the newer stays the note, the other is kept as a copy on both sides.
    {"BothChangedNewerLocalStaysAndTheRemoteIsCopied", "complete", "newer", false, "local", "old", "0", "remote", 1, 2, "local", false, "local", "0", "remote"},
    {"BothChangedNewerRemoteStaysAndTheLocalIsCopied", "complete", "old", false, "local", "newer", "0", "remote", 1, 1, "remote", false, "remote", "0", "local"},
    {"BothChangedToTheSameTextMakeNoCopy", "complete", "newer", false, "same", "old", "0", "same", 1, 1, "same", false, "same", "0", kNone},
    {"BothChangedAfterAnIncompleteRunKeepBoth", "incomplete", "newer", false, "local", "old", "0", "remote", 1, 2, "local", false, "local", "0", "remote"},
    {"ChangedHereDeletedThereKeepsTheLocalTextAsACopy", "complete", "newer", false, "local", "old", "1", "", 0, 1, "", true, "", "1", "local"},
    {"ChangedHereDeletedThereAfterAnIncompleteRunKeepsTheLocalText", "incomplete", "old", false, "local", "newer", "1", "", 0, 1, "", true, "", "1", "local"},
    {"DeletedHereChangedThereKeepsTheRemoteTextAsACopy", "complete", "newer", true, "", "old", "0", "remote", 1, 2, "", true, "", "1", "remote"},
};
// clang-format on

std::string Resolve(const char* time)
{
    // Copied into a string so that the comparisons below look at the characters and not at the
    // pointers. A text that is no keyword passes through unchanged, which is how "yesterday"
    // reaches the server as a date that cannot be parsed.
    const std::string text = time;
    if (text == "old")
        return kOld;
    if (text == "newer")
        return kNewer;
    if (text == "dayBehind")
        return kDayBehind;
    return text;
}

class ConflictRule : public SynchronizerTest, public testing::WithParamInterface<RuleCase>
{
protected:
    /// Both sides hold "base" after a first run, which another note makes
    /// incomplete when asked.
    void Exchange(bool complete)
    {
        // Only the local side gets the note; the run itself takes it to the server, so the
        // exchange on record is one the synchronizer made.
        C().Put("n1", "Subject", "base", kBase, false, "1");
        if (!complete)
        {
            m_remote->Put("other", kBase, "0", "Other", "other");
            // The failed fetch of "other" makes the run return false, while n1 still goes up. This
            // gives a note with a completed exchange inside a run that was not complete.
            Spy().failingNotes = {"other"};
        }
        EXPECT_EQ(C().Run(), complete);
        // The rows that follow rely on the server holding "base", so the helper stops here when it
        // does not.
        ASSERT_EQ(m_remote->Notes().at("n1").content, "base");
        // From here the run under test can fetch "other" normally. The records are emptied too, or
        // the upload of "base" would count among that run's calls.
        Spy().failingNotes.clear();
        Spy().calls.clear();
        Spy().fetchedIds.clear();
        Spy().uploads.clear();
    }
};

// The same steps serve each row: an exchange if asked, a change on either side, one run, the
// checks, then a second run. For BothChangedNewerLocalStaysAndTheRemoteIsCopied both sides hold
// "base" from 10:00, the local text changes at 11:30 and the server's at 11:00. The run fetches n1
// once and uploads twice, n1 with "local" and a new note with "remote".
TEST_P(ConflictRule, OneNote)
{
    const RuleCase& c = GetParam();
    if (std::string(c.exchange) != kNone)
        Exchange(std::string(c.exchange) == "complete");
    // A real time means a change on this side, written over the exchanged row if there is one. The
    // title and the category stay the same as on the other side, so the texts and the deleted
    // marks are what differs.
    if (std::string(c.localTime) != kNone && std::string(c.localTime) != kSame)
        C().Put("n1", "Subject", c.localText, Resolve(c.localTime), c.localDeleted, "1");
    // Written straight to the server as another device's change would arrive; the spy does not see
    // it and the counts below stay those of the run.
    if (std::string(c.remoteDate) != kNone && std::string(c.remoteDate) != kSame)
        m_remote->Put("n1", Resolve(c.remoteDate), c.remoteDeleted, "Subject", c.remoteText, "1");

    EXPECT_TRUE(C().Run());

    // Restricted to n1, because after an incomplete exchange this run fetches "other" as well.
    EXPECT_EQ(std::count(Spy().fetchedIds.begin(), Spy().fetchedIds.end(), "n1"), c.getNotes);
    EXPECT_EQ(Spy().Count("setNote"), c.setNotes);

    const std::optional<Entry> local = C().Get("n1");
    if (std::string(c.localTextAfter) == kNone)
    {
        EXPECT_FALSE(local.has_value());
    }
    else
    {
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->text, c.localTextAfter);
        EXPECT_EQ(local->deleted, c.localDeletedAfter);
        // Title and category were equal on both sides, so they have to survive whichever side won,
        // and a deletion too.
        EXPECT_EQ(local->subject, "Subject");
        EXPECT_EQ(local->category, "1");
    }

    const auto remote = m_remote->Notes();
    const auto found = remote.find("n1");
    if (std::string(c.remoteContentAfter) == kNone)
    {
        EXPECT_EQ(found, remote.end());
    }
    else
    {
        ASSERT_NE(found, remote.end());
        EXPECT_EQ(found->second.content, c.remoteContentAfter);
        EXPECT_EQ(found->second.deleted, c.remoteDeletedAfter);
    }

    // A copy is a new note of its own on both sides, titled as such.
    std::map<std::string, std::string> copies;
    // A copy's id is not known in advance, so any live note other than the two the test made is
    // taken for one.
    for (const auto& [id, note] : C().LiveNotes())
        if (id != "n1" && id != "other")
            copies[id] = note;
    if (std::string(c.copyText) == kNone)
    {
        EXPECT_TRUE(copies.empty());
    }
    else
    {
        ASSERT_EQ(copies.size(), 1u);
        const auto& [id, note] = *copies.begin();
        // Searching backwards from position 0 can match just at the start, so this tests the
        // beginning of the title without scanning the rest.
        EXPECT_EQ(note.rfind("Subject (conflict ", 0), 0u) << note;
        // LiveNotes joins title and text with a line break; what follows the first break is the
        // text.
        EXPECT_EQ(note.substr(note.find('\n') + 1), c.copyText);
        ASSERT_EQ(remote.count(id), 1u);
        EXPECT_EQ(remote.at(id).title + "\n" + remote.at(id).content, note);
        EXPECT_EQ(remote.at(id).deleted, "0");
        // A copy has to show in the report too, so the run does not make one silently.
        EXPECT_EQ(C().synchronizer->LastReport().conflicts, 1);
    }
    // The run was a silent one, and a settled conflict is no reason for a message box.
    EXPECT_TRUE(Ui().messages.empty());
    EXPECT_EQ(Ui().busyDepth, 0);

    // Both sides now agree on the note: the next run moves nothing.
    Spy().calls.clear();
    EXPECT_TRUE(C().Run());
    // The whole list of calls is compared, so a stray fetch or upload fails here. It would mean
    // that the first run did not record what the two sides hold, and that each later run would
    // repeat the transfer.
    EXPECT_EQ(Spy().calls, (std::vector<std::string>{"getVerApi", "getList"}));
}

// The row's name ends the test's name, so a single rule can be picked out with a filter.
INSTANTIATE_TEST_SUITE_P(Rules, ConflictRule, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// --- Details of single rules -------------------------------------------------

TEST_F(SynchronizerTest, EmptyServerListUploadsEveryLiveNoteAndSetsSynch)
{
    C().Put("a", "Alpha", "Zażółć gęślą jaźń", kOld, false, "1");
    C().Put("b", "Beta", "second", kNewer);
    // Deleted here and unknown to the server, so there is nothing to tell it: two uploads are
    // expected for three rows.
    C().Put("c", "Gamma", "", kOld, true);
    ASSERT_EQ(C().db.GetSynch(), "");

    EXPECT_TRUE(C().Run());

    EXPECT_EQ(Spy().calls, (std::vector<std::string>{"getVerApi", "getList", "setNote", "setNote"}));
    ASSERT_EQ(Spy().uploads.size(), 2u);
    // In subject order, every part from the stored row.
    const NoteUpload& alpha = Spy().uploads[0];
    EXPECT_EQ(alpha.login, kLogin);
    EXPECT_EQ(alpha.password, kPassword);
    EXPECT_EQ(alpha.id, "a");
    EXPECT_EQ(alpha.deleted, "0");
    EXPECT_EQ(alpha.title, "Alpha");
    EXPECT_EQ(alpha.content, "Zażółć gęślą jaźń");
    EXPECT_EQ(alpha.cat, "1");
    EXPECT_EQ(alpha.date, kOld);
    EXPECT_EQ(alpha.extra1, "");
    EXPECT_EQ(Spy().uploads[1].id, "b");

    const auto remote = m_remote->Notes();
    ASSERT_EQ(remote.size(), 2u);
    EXPECT_EQ(remote.at("a").content, "Zażółć gęślą jaźń");
    EXPECT_EQ(remote.at("b").date, kNewer);
    // The clock is not moved in this test, so the time read now equals the one the run stored.
    EXPECT_EQ(C().db.GetSynch(), m_clock.NowText());
}

TEST_F(SynchronizerTest, VersionAndClientReportAreSentAsAgreed)
{
    C().settings = FixedSyncSettings(false, 0);
    // Set before the run, because the report has to carry the date of the previous synchronisation
    // and not the one this run stores at its end.
    C().db.SetSynch("2020-02-02 02:02:02");

    EXPECT_TRUE(C().Run());

    EXPECT_EQ(Spy().versionsSent, (std::vector<std::string>{"ver@1.1.0.0"}));
    EXPECT_EQ(Spy().reportsSent,
              (std::vector<std::string>{"today@" + m_clock.NowText() + "@synch@2020-02-02 02:02:02@lang@0"}));
}

TEST_F(SynchronizerTest, DownloadedNoteTakesTheListDateAndEveryField)
{
    m_remote->Put("r1", kNewer, "0", "Tytuł zdalny", "treść", "1");

    EXPECT_TRUE(C().Run());

    const std::optional<Entry> local = C().Get("r1");
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->subject, "Tytuł zdalny");
    EXPECT_EQ(local->text, "treść");
    EXPECT_EQ(local->category, "1");
    // Both dates are the server's 11:30 and not the 12:00 of the test clock at which the note
    // arrived.
    EXPECT_EQ(local->GetDateText(), kNewer);
    EXPECT_EQ(local->GetUpdatedText(), kNewer);
    EXPECT_FALSE(local->deleted);
    // The note now agrees: a second run moves nothing.
    Spy().calls.clear();
    EXPECT_TRUE(C().Run());
    EXPECT_EQ(Spy().calls, (std::vector<std::string>{"getVerApi", "getList"}));
}

TEST_F(SynchronizerTest, RemoteDeletionTouchesTheLocalNote)
{
    C().Put("n1", "S", "text", kOld);
    m_remote->Put("n1", kOld, "1", "S", "");

    EXPECT_TRUE(C().Run());

    const std::optional<Entry> local = C().Get("n1");
    ASSERT_TRUE(local.has_value());
    EXPECT_TRUE(local->deleted);
    EXPECT_EQ(local->text, "");
    // A deletion taken over from the server is dated by this notepad's clock, 12:00 here, and not
    // by the server's 11:00. A downloaded note, by contrast, keeps the server's date.
    EXPECT_EQ(local->GetUpdatedText(), m_clock.NowText());
}

TEST_F(SynchronizerTest, LocalDeletionIsSentOnceAndLeavesTheRowAlone)
{
    C().Put("n1", "Title", "still here", kBase, false, "1");
    // Gives the note a recorded exchange, so the change below is a deletion of something the
    // server knows and has to be sent.
    ASSERT_TRUE(C().Run());
    Spy().uploads.clear();
    C().Put("n1", "Title", "", kOld, true, "1");

    EXPECT_TRUE(C().Run());

    ASSERT_EQ(Spy().uploads.size(), 1u);
    const NoteUpload& sent = Spy().uploads[0];
    EXPECT_EQ(sent.deleted, "1");
    EXPECT_EQ(sent.content, "");
    EXPECT_EQ(sent.title, "Title");
    EXPECT_EQ(sent.cat, "1");
    EXPECT_EQ(sent.date, kOld);
    const std::optional<Entry> local = C().Get("n1");
    ASSERT_TRUE(local.has_value());
    EXPECT_TRUE(local->deleted);
    // Sending the deletion leaves the row's date at 11:00; a date moved to the time of the run
    // would make the row look changed again.
    EXPECT_EQ(local->GetUpdatedText(), kOld);
}

TEST_F(SynchronizerTest, EveryNoteOfALargeNotepadTakesPart)
{
    // More notes than one listing page: unchanged server copies must never
    // be fetched over changed local rows, and every changed note must go up.
    const int count = 250;
    // Padded with zeros to three digits, so the ids sort as text in the order of their numbers,
    // n009 before n010.
    auto id = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "n%03d", i);
        return std::string(text);
    };
    for (int i = 0; i < count; ++i)
        C().Put(id(i), "S" + id(i), "server", kOld);
    // Uploads all 250 notes and records the exchange of each; the second run then has a local
    // change to find in every one of them.
    ASSERT_TRUE(C().Run());
    Spy().calls.clear();
    for (int i = 0; i < count; ++i)
        C().Put(id(i), "S" + id(i), "local " + id(i), kNewer);

    EXPECT_TRUE(C().Run());

    EXPECT_EQ(Spy().Count("getNote"), 0);
    EXPECT_EQ(Spy().Count("setNote"), count);
    const auto remote = m_remote->Notes();
    ASSERT_EQ(remote.size(), static_cast<std::size_t>(count));
    // The last note is the telling one: a run that read just the first page of the listing would
    // not have known its local row.
    EXPECT_EQ(remote.at("n249").content, "local n249");
    EXPECT_EQ(C().Get("n249")->text, "local n249");
}

TEST_F(SynchronizerTest, FailedGetNoteWritesNothingAndTheRunGoesOn)
{
    // Of the two notes that fail, b has an older local row and d has none, so the test covers both
    // an overwrite and an insertion that must not happen.
    C().Put("b", "B", "local b", kOld);
    m_remote->Put("a", kNewer, "0", "A", "remote a");
    m_remote->Put("b", kNewer, "0", "B", "remote b");
    m_remote->Put("c", kNewer, "0", "C", "remote c");
    m_remote->Put("d", kNewer, "0", "D", "remote d");
    Spy().failingNotes = {"b", "d"};

    // The run goes to its end but does not call that success.
    EXPECT_FALSE(C().Run());
    EXPECT_TRUE(C().synchronizer->LastReport().reachedEnd);
    EXPECT_EQ(C().synchronizer->LastReport().failed, 2);

    // All four are asked for in order: the failure of b does not keep c from being fetched.
    EXPECT_EQ(Spy().fetchedIds, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(C().Get("a")->text, "remote a");
    EXPECT_EQ(C().Get("b")->text, "local b");
    EXPECT_EQ(C().Get("b")->GetUpdatedText(), kOld);
    EXPECT_EQ(C().Get("c")->text, "remote c");
    EXPECT_FALSE(C().Get("d").has_value());
    // Nothing was sent for the note that could not be fetched either.
    EXPECT_EQ(Spy().Count("setNote"), 0);
    // A silent run says so in the status line, not in a box.
    EXPECT_TRUE(Ui().messages.empty());
    ASSERT_FALSE(Ui().statuses.empty());
    EXPECT_EQ(Ui().statuses.back(),
              "2 notes could not be transferred; they will be tried again at the next synchronisation.");

    // The next run tries them again.
    Spy().failingNotes.clear();
    Spy().fetchedIds.clear();
    EXPECT_TRUE(C().Run());
    // The notes a and c were stored by the first run and are not fetched again. The local text of
    // b has no recorded exchange, so by the conflict rule it is kept as a copy, which this test
    // does not look at.
    EXPECT_EQ(Spy().fetchedIds, (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(C().Get("d")->text, "remote d");
}

TEST_F(SynchronizerTest, InteractiveRunsCountFailedTransfersAndShowTheServersText)
{
    C().Put("up", "Up", "local", kNewer);
    m_remote->Put("a", kNewer, "0", "A", "remote a");
    m_remote->Put("b", kNewer, "0", "B", "remote b");
    // One download and one upload fail for different reasons, so the message has to add up both
    // directions and still give each reason.
    Spy().failingNotes = {"a"};
    Spy().refuseUploads = "Note refused: too long";

    EXPECT_FALSE(C().Run(true));

    // Each reason once, after the count: the lost download, the server's refusal.
    ASSERT_EQ(Ui().messages.size(), 1u);
    EXPECT_EQ(Ui().messages[0].caption, "Synchronization");
    EXPECT_EQ(Ui().messages[0].text,
              "2 notes could not be transferred; they will be tried again at the next synchronisation.\n\n"
              "The server at "
                  + m_server->BaseUrl()
                  + " closed the connection without answering.\nTry again later. If it keeps happening, check "
                    "the web service address in Notepad > Preferences or ask the server's administrator."
                    "\n\nNote refused: too long");
    // The two are the download of a and the upload of up; b went through between them.
    EXPECT_EQ(C().synchronizer->LastReport().failed, 2);
    EXPECT_EQ(C().Get("b")->text, "remote b");
}

TEST_F(SynchronizerTest, ANoteOverTheServersLimitIsNamedWithTheLimitWhileTheOthersTransfer)
{
    LocalSyncServer::Options options = OneAccount();
    // The limit is 64 KB for a request, and the text of "big" alone has 102400 bytes, while the
    // other notes stay far below it.
    options.extraArgs = {"--max-request", "65536"};
    Use(options);
    C().Put("big", "Holiday plans", std::string(100 * 1024, 'x'), kOld);
    C().Put("s1", "Shopping", "milk", kOld);
    C().Put("s2", "Phone numbers", "123", kOld);
    m_remote->Put("r1", kOld, "0", "From elsewhere", "remote text");

    EXPECT_FALSE(C().Run(true));

    // Everything else went both ways.
    auto remote = m_remote->Notes();
    EXPECT_EQ(remote.count("big"), 0u);
    EXPECT_EQ(remote.at("s1").content, "milk");
    EXPECT_EQ(remote.at("s2").content, "123");
    EXPECT_EQ(C().Get("r1")->text, "remote text");

    const SyncReport& report = C().synchronizer->LastReport();
    ASSERT_EQ(report.failedNotes.size(), 1u);
    const ServiceFailure& failure = report.failedNotes[0].failure;
    EXPECT_EQ(failure.kind, ServiceFailure::Kind::RequestTooLarge);
    EXPECT_EQ(failure.limitBytes, 65536u);
    // The whole request is measured, so the figure is higher than the note's own 102400 bytes by
    // the login, the title and the wrapping.
    EXPECT_GT(failure.requestBytes, 100u * 1024);
    ASSERT_EQ(Ui().messages.size(), 1u);
    EXPECT_EQ(Ui().messages[0].caption, "Synchronization");
    // The size in the expected text is taken from the report, as the exact length depends on how
    // the request is wrapped.
    EXPECT_EQ(Ui().messages[0].text,
              "1 note could not be transferred; it will be tried again at the next synchronisation.\n\n"
              "The server refused this note as too large; it accepts at most 64 KB:\n\"Holiday plans\" ("
                  + ReadableSize(failure.requestBytes)
                  + " to send)\nSplit it into smaller notes, or ask the server's administrator to raise the "
                    "limit.");

    // The next run sends that one again, and only that one; a silent run
    // says the first line.
    Spy().uploads.clear();
    EXPECT_FALSE(C().Run(false));
    ASSERT_EQ(Spy().uploads.size(), 1u);
    EXPECT_EQ(Spy().uploads[0].id, "big");
    EXPECT_EQ(Ui().statuses.back(),
              "1 note could not be transferred; it will be tried again at the next synchronisation.");

    // Shortened, it goes up.
    C().Put("big", "Holiday plans", std::string(10 * 1024, 'x'), kNewer);
    EXPECT_TRUE(C().Run(true));
    EXPECT_EQ(m_remote->Notes().at("big").content.size(), 10u * 1024);
}

TEST_F(SynchronizerTest, AFailedUploadIsSentAgainByTheNextRunAndOnlyThat)
{
    C().Put("a", "A", "first", kBase);
    C().Put("b", "B", "first", kBase);
    // Records an exchange of both notes, so the edits below are changes to known notes and not new
    // ones.
    ASSERT_TRUE(C().Run());
    C().Put("a", "A", "second", kOld);
    C().Put("b", "B", "second", kOld);
    Spy().refuseUploads = "Note refused";

    EXPECT_FALSE(C().Run());
    EXPECT_EQ(C().synchronizer->LastReport().failed, 2);
    EXPECT_EQ(m_remote->Notes().at("a").content, "first");

    Spy().refuseUploads.reset();
    Spy().uploads.clear();
    EXPECT_TRUE(C().Run());
    // Both go up again because a refused upload must not be recorded as an exchange. Had it been,
    // this run would take "second" for the version the server holds and send nothing.
    ASSERT_EQ(Spy().uploads.size(), 2u);
    EXPECT_EQ(m_remote->Notes().at("a").content, "second");
    EXPECT_EQ(m_remote->Notes().at("b").content, "second");
    EXPECT_EQ(C().LiveNotes().size(), 2u) << "no conflict with the server's unchanged copy";
}

TEST_F(SynchronizerTest, AnEditAfterADeletionElsewhereSurvivesAnUploadWhoseAnswerWasLost)
{
    // The server took the new note, but this notepad never heard so: the
    // note has no recorded exchange when another device deletes it.
    C().Put("n1", "S", "first", kBase);
    Spy().loseUploadAnswers = true;
    // The run counts the upload as failed although the server stored the note, as the next line
    // shows.
    EXPECT_FALSE(C().Run());
    ASSERT_EQ(m_remote->Notes().at("n1").content, "first");
    m_remote->Put("n1", kOld, "1", "S", "");
    // At 11:30 the edit is later than the deletion at 11:00, and still the deletion holds for n1;
    // the edited text lives on in a copy under another id.
    C().Put("n1", "S", "second", kNewer);

    Spy().loseUploadAnswers = false;
    EXPECT_TRUE(C().Run());

    EXPECT_TRUE(C().Get("n1")->deleted);
    const auto live = C().LiveNotes();
    // The one live note is the copy, n1 being deleted.
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.begin()->second.substr(live.begin()->second.find('\n') + 1), "second");
    EXPECT_EQ(m_remote->Notes().at(live.begin()->first).content, "second");
}

TEST_F(SynchronizerTest, AnEditInTheSecondOfItsDownloadStillGoesUpAsAChange)
{
    // The edit keeps the downloaded date text; only the note's contents tell
    // it changed, and the upload must not repeat the listed date, or other
    // notepads would take the note for unchanged.
    m_remote->Put("n1", kOld, "0", "S", "remote");
    ASSERT_TRUE(C().Run());
    C().Put("n1", "S", "edited", kOld);

    EXPECT_TRUE(C().Run());

    ASSERT_EQ(Spy().uploads.size(), 1u);
    EXPECT_EQ(Spy().uploads[0].content, "edited");
    // One second past the listed 11:00:00, the smallest step the date text can show.
    EXPECT_EQ(Spy().uploads[0].date, "2021-06-01 11:00:01");
    EXPECT_EQ(m_remote->Notes().at("n1").date, "2021-06-01 11:00:01");
    EXPECT_EQ(m_remote->Notes().at("n1").content, "edited");
}

TEST_F(SynchronizerTest, AWrongPasswordShowsTheServersFaultText)
{
    ASSERT_TRUE(C().db.SetAccount(kLogin, "wrong", true));
    EXPECT_FALSE(C().Run(true));
    ASSERT_EQ(Ui().messages.size(), 1u);
    EXPECT_EQ(Ui().messages[0].caption, "Error");
    EXPECT_TRUE(Ui().messages[0].text.StartsWith("An error occurred during synchronization.\n\n"))
        << Ui().messages[0].text;
    // The server's wording is not fixed here, so the check looks for the one word the user needs,
    // in any case.
    EXPECT_NE(Ui().messages[0].text.Lower().Find("password"), wxNOT_FOUND) << Ui().messages[0].text;
}

// --- Version check, messages, off-line, reachability --------------------------

struct VersionCase
{
    const char* name;
    bool interactive;
    // What the user replies when asked whether to download the new version.
    bool answer;
};

std::ostream& operator<<(std::ostream& out, const VersionCase& c)
{
    return out << c.name;
}

class OldVersion : public SynchronizerTest, public testing::WithParamInterface<VersionCase>
{};

TEST_P(OldVersion, StopsBeforeAnyNoteIsRead)
{
    LocalSyncServer::Options options = OneAccount();
    options.minVersion = "9.0.0.0";
    Use(options);
    C().Put("n1", "S", "text", kOld);
    Ui().answer = GetParam().answer;

    // The run fails after either answer: a yes opens the download page and does not let the old
    // version go on.
    EXPECT_FALSE(C().Run(GetParam().interactive));

    EXPECT_EQ(Spy().calls, (std::vector<std::string>{"getVerApi"}));
    ASSERT_EQ(Ui().questions.size(), 1u);
    EXPECT_EQ(Ui().questions[0].caption, "Update");
    EXPECT_EQ(Ui().questions[0].text, "You are using old version.\nDo you want to download new version?");
    EXPECT_TRUE(Ui().questions[0].whileBusy);
    if (GetParam().answer)
        EXPECT_EQ(Ui().addresses, (std::vector<wxString>{"http://www.brindlet.example/help/download"}));
    else
        EXPECT_TRUE(Ui().addresses.empty());
    EXPECT_EQ(Ui().busyDepth, 0);
    // The server did answer, so an old version must not make later silent runs hold back as they
    // do for a server that is down.
    EXPECT_TRUE(C().synchronizer->IsServerReachable());
    EXPECT_EQ(C().db.GetSynch(), "");
    EXPECT_TRUE(m_remote->Notes().empty());
}

// Silent and interactive runs are paired with both answers, because the question has to appear in
// silent runs too.
INSTANTIATE_TEST_SUITE_P(Answers, OldVersion,
                         testing::Values(VersionCase{"SilentYes", false, true},
                                         VersionCase{"SilentNo", false, false},
                                         VersionCase{"InteractiveYes", true, true},
                                         VersionCase{"InteractiveNo", true, false}),
                         [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

TEST_F(SynchronizerTest, PairsAfterAnOldVersionAreNotRead)
{
    // The answer is a row of names and values read from left to right. The first message is shown,
    // ver with 0 stops the run, and the message after it is not reached.
    Spy().versionAnswer = "message@first@ver@0@message@never shown";

    EXPECT_FALSE(C().Run(false));

    ASSERT_EQ(Ui().messages.size(), 1u);
    EXPECT_EQ(Ui().messages[0].text, "first");
    EXPECT_EQ(Ui().questions.size(), 1u);
}

TEST_F(SynchronizerTest, OtherVersionValuesLetTheRunGoOn)
{
    // A ver of 2 is not the 0 that stops a run, and the names date and unknown are passed over
    // without a word to the user.
    Spy().versionAnswer = "ver@2@date@2021-01-01 00:00:00@unknown@x";
    EXPECT_TRUE(C().Run(false));
    EXPECT_TRUE(Ui().questions.empty());
    EXPECT_TRUE(Ui().messages.empty());
}

TEST_F(SynchronizerTest, ServerMessagesShowInSilentRunsAndTheRunGoesOn)
{
    LocalSyncServer::Options options = OneAccount();
    options.message = "Przerwa techniczna o 22:00";
    Use(options);
    // Three pairs: a message to show, an unknown name to skip and a message with empty text, which
    // opens no box. With the server's own message that makes two boxes.
    Spy().listExtra1 = "message@Lista gotowa@other@x@message@";
    C().Put("n1", "S", "text", kOld);

    EXPECT_TRUE(C().Run(false));

    ASSERT_EQ(Ui().messages.size(), 2u);
    EXPECT_EQ(Ui().messages[0].text, "Przerwa techniczna o 22:00");
    EXPECT_EQ(Ui().messages[0].caption, "Message");
    EXPECT_TRUE(Ui().messages[0].whileBusy);
    EXPECT_EQ(Ui().messages[1].text, "Lista gotowa");
    EXPECT_EQ(Ui().messages[1].caption, "Message");
    EXPECT_TRUE(Ui().messages[1].whileBusy);
    EXPECT_EQ(Spy().Count("setNote"), 1);
}

TEST_F(SynchronizerTest, OfflineSilentRunDoesNothing)
{
    C().settings.SetWorkingOffline(true);
    C().Put("n1", "S", "text", kOld);

    EXPECT_FALSE(C().Run(false));

    EXPECT_TRUE(Spy().calls.empty());
    EXPECT_TRUE(Ui().questions.empty());
    // A silent run may not ask, so it also leaves the off-line setting as it found it.
    EXPECT_TRUE(C().settings.WorkingOffline());
}

TEST_F(SynchronizerTest, OfflineInteractiveRunAsksAndGoesOnAfterYes)
{
    C().settings.SetWorkingOffline(true);
    C().Put("n1", "S", "text", kOld);

    EXPECT_TRUE(C().Run(true));

    ASSERT_EQ(Ui().questions.size(), 1u);
    EXPECT_EQ(Ui().questions[0].text,
              "You are working in off-line mode.\nDo you want to turn to on-line mode?");
    EXPECT_EQ(Ui().questions[0].caption, "Message");
    // The yes changes the setting itself, so later runs are on-line without asking again.
    EXPECT_FALSE(C().settings.WorkingOffline());
    EXPECT_EQ(Spy().Count("setNote"), 1);
}

TEST_F(SynchronizerTest, OfflineInteractiveRunStopsAfterNo)
{
    C().settings.SetWorkingOffline(true);
    Ui().answer = false;

    EXPECT_FALSE(C().Run(true));

    EXPECT_EQ(Ui().questions.size(), 1u);
    EXPECT_TRUE(Spy().calls.empty());
    EXPECT_TRUE(C().settings.WorkingOffline());
}

TEST_F(SynchronizerTest, MissingLoginOrPasswordEndsTheRunQuietly)
{
    // make_pair turns the literals into plain pointers, so both pairs have the same type although
    // the texts differ in length.
    for (const auto& [login, password] : {std::make_pair("", "kot123"), std::make_pair("ala", "")})
    {
        ASSERT_TRUE(C().db.SetAccount(login, password, true));
        EXPECT_FALSE(C().Run(true)) << login << "/" << password;
        // The account is checked before the first call, so the server is not asked even for its
        // version.
        EXPECT_TRUE(Spy().calls.empty());
        EXPECT_TRUE(Ui().messages.empty());
    }
}

TEST_F(SynchronizerTest, InteractiveRunsAlwaysTryAnUnreachableServerAgain)
{
    // Copied first, because the server object that knows the address is destroyed on the next
    // line.
    const std::string address = m_server->BaseUrl();
    m_server.reset(); // nothing listens there any more
    Client client(m_dir.File("other.dry"), address, kLogin, kPassword);

    EXPECT_FALSE(client.Run(true));
    EXPECT_FALSE(client.synchronizer->IsServerReachable());
    ASSERT_EQ(client.ui.messages.size(), 1u);
    // Just the start is compared: the address and the reason. The advice that follows it is left
    // open.
    EXPECT_TRUE(client.ui.messages[0].text.StartsWith("Cannot reach the server at " + address
                                                      + ": the connection was refused.\n"))
        << client.ui.messages[0].text;
    EXPECT_EQ(client.ui.messages[0].caption, "Synchronization");

    client.spy->calls.clear();
    EXPECT_FALSE(client.Run(true));
    // One call shows that the second run did try the server again and gave up at the version
    // check.
    EXPECT_EQ(client.spy->calls, (std::vector<std::string>{"getVerApi"}));
    EXPECT_EQ(client.ui.messages.size(), 2u);

    // Silent runs leave a server just found down alone for a while, and
    // say so only in the status line.
    client.spy->calls.clear();
    EXPECT_FALSE(client.Run(false));
    EXPECT_TRUE(client.spy->calls.empty());
    EXPECT_EQ(client.ui.messages.size(), 2u);
}

/// A service whose server can be taken away and brought back.
class SwitchableService : public WebService
{
public:
    // Takes over both services; the one standing for the missing server is a real client as well,
    // so its failures are genuine ones.
    SwitchableService(std::unique_ptr<WebService> up, std::unique_ptr<WebService> down)
        : m_up(std::move(up)), m_down(std::move(down))
    {}
    // Starts with the server down, and the test flips it between runs. Each call looks at it
    // afresh, so the change counts from the next call on.
    bool serverDown = true;
    // Counts calls to either service, so zero proves that a run did not even try.
    int calls = 0;

    int GetVerApi(const std::string& version, std::string& result) override
    {
        ++calls;
        return Current().GetVerApi(version, result);
    }
    int GetList(const std::string& l, const std::string& p, const std::string& e, ListAnswer& a) override
    {
        ++calls;
        return Current().GetList(l, p, e, a);
    }
    int GetNote(const std::string& l, const std::string& p, const std::string& i, const std::string& e,
                NoteAnswer& a) override
    {
        ++calls;
        return Current().GetNote(l, p, i, e, a);
    }
    int SetNote(const NoteUpload& n, std::string& e) override
    {
        ++calls;
        return Current().SetNote(n, e);
    }
    // Left empty: the reason a test finds in the status line comes from GetLastFailure below.
    std::string GetLastError() const override { return ""; }
    // Chooses the service itself, as Current is not const. It asks the one selected now, so the
    // failure has to be read before the test flips the switch.
    ServiceFailure GetLastFailure() const override { return (serverDown ? *m_down : *m_up).GetLastFailure(); }

private:
    WebService& Current() { return serverDown ? *m_down : *m_up; }
    std::unique_ptr<WebService> m_up;
    std::unique_ptr<WebService> m_down;
};

TEST_F(SynchronizerTest, AnInteractiveRunReachesTheServerAgainAfterAFailure)
{
    // Nothing is expected to listen on port 1 of this machine, so the connection is refused at
    // once and the test need not wait for a timeout.
    auto service = std::make_unique<SwitchableService>(MakeTestClient(m_server->BaseUrl()),
                                                       MakeTestClient("http://127.0.0.1:1"));
    // Taken before the service is moved into the synchronizer. The move hands over the pointer and
    // leaves the object where it is, so the reference holds for as long as sync lives.
    SwitchableService& switchable = *service;
    Synchronizer sync(&C().db, &Ui(), &C().settings, std::move(service), "");

    EXPECT_FALSE(sync.Synchronize(false));
    EXPECT_FALSE(sync.IsServerReachable());
    EXPECT_TRUE(Ui().messages.empty());
    ASSERT_FALSE(Ui().statuses.empty());
    // One line, for the status line.
    EXPECT_EQ(Ui().statuses.back(),
              "Cannot reach the server at http://127.0.0.1:1: the connection was refused.");

    switchable.serverDown = false;
    switchable.calls = 0;
    EXPECT_FALSE(sync.Synchronize(false));
    // The server is back, but the failure is recent and a silent run leaves it alone; no call was
    // made to find out.
    EXPECT_EQ(switchable.calls, 0);

    EXPECT_TRUE(sync.Synchronize(true));
    EXPECT_TRUE(sync.IsServerReachable());
    // The interactive run before it has cleared the failure, so silent runs go through again at
    // once.
    EXPECT_TRUE(sync.Synchronize(false));
    EXPECT_TRUE(Ui().messages.empty());
}

TEST_F(SynchronizerTest, FailedListIsReportedOnlyInInteractiveRuns)
{
    ASSERT_TRUE(C().db.SetAccount(kLogin, "wrong", true));
    for (bool interactive : {false, true})
    {
        // Both runs use the same window, so what one showed must not count for the other.
        Ui().messages.clear();
        EXPECT_FALSE(C().Run(interactive));
        if (interactive)
        {
            ASSERT_EQ(Ui().messages.size(), 1u);
            EXPECT_TRUE(Ui().messages[0].text.StartsWith("An error occurred during synchronization."));
            EXPECT_EQ(Ui().messages[0].caption, "Error");
            EXPECT_TRUE(Ui().messages[0].whileBusy);
        }
        else
        {
            EXPECT_TRUE(Ui().messages.empty());
        }
        // A run that got no list must not store a synchronisation date.
        EXPECT_EQ(C().db.GetSynch(), "");
        EXPECT_EQ(Ui().busyDepth, 0);
    }
    // One end for each of the two runs: the busy window is closed once even when the run fails.
    EXPECT_EQ(Ui().busyEnds, 2);
}

TEST_F(SynchronizerTest, UnreadableNotepadIsReportedInSilentRunsToo)
{
    // Takes away the table the notes are read from, while the account stays readable, so the run
    // gets past the login before it fails.
    ASSERT_TRUE(C().db.Execute("DROP TABLE entries"));

    EXPECT_FALSE(C().Run(false));

    // Worded by the window, which knows the notepad; the run hands over the reason.
    EXPECT_TRUE(Ui().messages.empty());
    ASSERT_EQ(Ui().unreadable.size(), 1u);
    EXPECT_NE(Ui().unreadable[0].Find("entries"), wxNOT_FOUND) << Ui().unreadable[0];
    // The list is missing from the calls: the notepad is read before the server is asked for its
    // notes, so an unreadable one costs no further request.
    EXPECT_EQ(Spy().calls, (std::vector<std::string>{"getVerApi"}));
    EXPECT_EQ(Ui().busyDepth, 0);
    EXPECT_EQ(Ui().busyEnds, 1);
}

TEST_F(SynchronizerTest, BusyWindowSpansTheRunFromTheListOn)
{
    C().Put("n1", "S", "text", kOld);
    EXPECT_TRUE(C().Run(true));
    EXPECT_EQ(Ui().busyTexts, (std::vector<wxString>{"Synchronization, please wait..."}));
    EXPECT_EQ(Ui().busyDepth, 0);
    EXPECT_EQ(Ui().busyEnds, 1);
}

} // namespace

namespace {

class SynchronizerTransfers : public SynchronizerTest
{
protected:
    /// notes notes on the server only, newer than anything local.
    void ServerHolds(int notes)
    {
        // Counting from 100 keeps the ids at three digits, so they sort as text in number order;
        // the cancel test compares them that way.
        for (int i = 0; i < notes; ++i)
            m_remote->Put("s" + std::to_string(100 + i), kNewer, "0", "T" + std::to_string(i),
                          "zdalna " + std::to_string(i));
    }
};

TEST_F(SynchronizerTransfers, SeveralInFlightGiveTheSameNotepadAsOneAtATime)
{
    ServerHolds(60);
    C().Put("mine", "Moja", "lokalna", kNewer);
    // Shares the notepad, the window and the settings with the fixture's client. Its services come
    // from a function that makes a new client at each call, so the spy takes no part here, and up
    // to four calls may be under way together.
    Synchronizer parallel(
        &C().db, &Ui(), &C().settings, [this] { return MakeTestClient(m_server->BaseUrl()); }, 4, "");

    EXPECT_TRUE(parallel.Synchronize(true));

    EXPECT_EQ(parallel.LastReport().downloaded, 60);
    EXPECT_EQ(parallel.LastReport().uploaded, 1);
    const auto live = C().LiveNotes();
    // The 60 notes from the server and the one made here; a note lost or stored twice among
    // parallel downloads would change the number.
    ASSERT_EQ(live.size(), 61u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(live.at("s" + std::to_string(100 + i)),
                  "T" + std::to_string(i) + "\nzdalna " + std::to_string(i));
    EXPECT_EQ(m_remote->Notes().at("mine").content, "lokalna");
}

TEST_F(SynchronizerTransfers, CancelKeepsWhatWasStoredAndTheNextRunFinishesTheRest)
{
    ServerHolds(40);
    // Cancel during the downloads, at their first report; the network is
    // slow after the first notes, so most are still to come then.
    std::promise<void> cancelled;
    // A shared future can be copied into the hook and waited on more than once, which a plain
    // future does not allow.
    std::shared_future<void> cancelSeen = cancelled.get_future().share();
    Spy().beforeGetNote = [cancelSeen](const std::string& id) {
        // Compared as text: s100 and s101 pass at once, s102 and later wait for the cancel. The
        // wait ends after 20 seconds, so a run that does not cancel fails the test instead of
        // hanging it.
        if (id >= "s102")
            cancelSeen.wait_for(std::chrono::seconds(20));
    };
    Ui().cancelWhen = [&cancelled](const wxString& text) {
        // Earlier texts, such as the one about connecting, let the run go on, so the cancel falls
        // into the downloads.
        if (!text.StartsWith("Downloading"))
            return false;
        // Releases the waiting downloads. A promise can be set just once, so this hook must not be
        // asked about a download again after it has answered yes.
        cancelled.set_value();
        return true;
    };

    EXPECT_FALSE(C().Run(true));

    // Copied, because the second run makes a report of its own and the number downloaded here is
    // needed to check it.
    const SyncReport report = C().synchronizer->LastReport();
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(report.reachedEnd);
    EXPECT_LT(report.downloaded, 40);
    // Whatever was stored is committed: another connection sees it whole.
    NotepadDb other;
    // The first notepad SetUp made; this test does not call Use, so the number is still 1.
    ASSERT_TRUE(other.Open(m_dir.File("notes1.dry")));
    std::vector<Entry> rows;
    // The rows on disk have to equal the number reported: none half stored, none stored without
    // being counted.
    ASSERT_EQ(other.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, rows, NotepadDb::NO_LIMIT),
              report.downloaded);
    EXPECT_TRUE(Ui().messages.empty());
    ASSERT_FALSE(Ui().statuses.empty());
    EXPECT_EQ(Ui().statuses.back(), "Synchronization cancelled; the next synchronisation finishes the rest.");
    EXPECT_EQ(Ui().busyDepth, 0);

    // Both hooks are taken out before the next run, as the first one would cancel it again and
    // would set the same promise twice.
    Ui().cancelWhen = nullptr;
    Ui().cancelAtProgress = -1;
    Spy().beforeGetNote = nullptr;
    EXPECT_TRUE(C().Run(true));
    // The notes stored before the cancel are not fetched again; if 3 had arrived, this run would
    // bring the other 37.
    EXPECT_EQ(C().synchronizer->LastReport().downloaded, 40 - report.downloaded);
    EXPECT_EQ(C().LiveNotes().size(), 40u);
}

TEST_F(SynchronizerTransfers, ProgressCountsTheNotesOfEachStage)
{
    ServerHolds(3);
    C().Put("up1", "U1", "a", kNewer);
    C().Put("up2", "U2", "b", kNewer);

    EXPECT_TRUE(C().Run(true));

    std::vector<wxString> seen;
    // The window also gets texts about connecting and other stages, which have no count to check.
    for (const wxString& text : Ui().progressTexts)
        if (text.StartsWith("Downloading") || text.StartsWith("Uploading"))
            seen.push_back(text);
    auto sawMatching = [&seen](const char* pattern) {
        return std::any_of(seen.begin(), seen.end(),
                           [pattern](const wxString& t) { return t.Matches(pattern); });
    };
    // The question mark stands for any one character, since which counts are reported depends on
    // how the transfers fall; the total of each stage is fixed.
    EXPECT_TRUE(sawMatching("Downloading ? of 3 notes"));
    EXPECT_TRUE(sawMatching("Uploading ? of 2 notes"));
    EXPECT_EQ(Ui().progressTexts.front(), "Connecting to the server...");
}

TEST_F(SynchronizerTransfers, ASingleNoteInAStageIsCountedToo)
{
    ServerHolds(1);
    C().Put("up1", "U1", "a", kNewer);

    EXPECT_TRUE(C().Run(true));

    for (const wxString& text : Ui().progressTexts)
        EXPECT_FALSE(text.Contains("%s")) << text;
    const auto& texts = Ui().progressTexts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Downloading 1 of 1 notes"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Uploading 1 of 1 notes"), texts.end());
}

TEST_F(SynchronizerTransfers, EachNotesLastExchangeIsKeptPerLoginInATableOfItsOwn)
{
    LocalSyncServer::Options options = OneAccount();
    // The second account is there from the start, because another Use would replace both the
    // server and the notepad.
    options.accounts.push_back({"ola", "pies456"});
    Use(options);
    C().Put("n1", "Wspólna", "tu", TimeText(10));
    m_remote->Put("r1", TimeText(20), "0", "Zdalna", "tam");

    EXPECT_TRUE(C().Run());

    // What each side held at the exchange: the server's date and this
    // notepad's own `updated`, per login and note.
    SqliteStatement rows(C().db.Connection(),
                         "SELECT login, id, server_date, server_deleted, local_updated, "
                         "length(local_hash) FROM sync_notes ORDER BY id");
    std::vector<std::vector<std::string>> read;
    while (rows.Step())
    {
        read.emplace_back();
        for (int column = 0; column < 6; ++column)
            read.back().push_back(rows.ColumnText(column));
    }
    // Asked after the loop, so that a query that broke off is not taken for a short table.
    EXPECT_FALSE(rows.Failed()) << C().db.GetErrorMessage();
    // The downloaded r1 has the server's date as its local one as well, and n1 was sent with its
    // own date, so the two dates agree in both rows.
    EXPECT_EQ(read,
              (std::vector<std::vector<std::string>>{{"ala", "n1", TimeText(10), "0", TimeText(10), "64"},
                                                     {"ala", "r1", TimeText(20), "0", TimeText(20), "64"}}));
    // A notepad the other programs know still reads: only an extra table.
    EXPECT_TRUE(C().db.Execute("SELECT id, subject, text FROM entries"));

    // Another login's notes are new to this notepad: where its server holds
    // another text under the same id, both texts stay.
    ServerView other(m_server->BaseUrl(), "ola", "pies456");
    other.Put("n1", TimeText(5), "0", "Wspólna", "u Oli");
    // The same notepad now works for another login, for which no exchange is recorded, so the
    // conflict rule for unknown notes applies to n1.
    ASSERT_TRUE(C().db.SetAccount("ola", "pies456", true));
    EXPECT_TRUE(C().Run());
    EXPECT_EQ(C().synchronizer->LastReport().conflicts, 1);
    const auto live = C().LiveNotes();
    EXPECT_EQ(live.at("n1"), "Wspólna\ntu");
    // Compares the texts without their ids, as the copy's id is not known. Three are expected:
    // "tu" under n1, "u Oli" in the copy, and "tam", which this login's server did not have and
    // now receives.
    std::multiset<std::string> texts;
    for (const auto& [id, note] : other.Notes())
        texts.insert(note.content);
    EXPECT_EQ(texts, (std::multiset<std::string>{"tu", "u Oli", "tam"}));
}

} // namespace
