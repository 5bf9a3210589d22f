// A seeded walk of three notepads on one account, each with a clock of its
// own up to a day fast or slow: notes are added, edited, retitled and
// deleted, and runs are interleaved, some with a note the service refuses,
// a Cancel or a connection that drops (its last request served or not).
// After every step each text a notepad saved, and nobody replaced or
// deleted since, is still somewhere: in a notepad or on the server, as the
// note or a conflict copy. After quiet rounds all notepads and the server
// hold the same live notes, and one more round moves nothing. The walk runs
// through brindlet-syncd and through the service double in memory.
// BRINDLET_TEST_SEED replays a walk; BRINDLET_WALK_STEPS sets its length.
#include "store/SqliteStatement.h"
#include "store/StorageDate.h"
#include "tests/support/MemoryNoteService.h"
#include "tests/support/RobustnessSupport.h"
#include "tests/support/SyncProcSupport.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <sstream>

namespace {

wxInitializer g_wx;

const char* const kLogin = "ala";
const char* const kPassword = "kot123";

/// What goes wrong in a device's next run.
struct Faults
{
    /// getNote and setNote of these ids get a fault.
    std::set<std::string> refused;
    /// Calls from this one on fail as on a broken connection; -1 never.
    int cutFrom = -1;
    /// The first failing call reached the server; only its answer was lost.
    bool cutServed = false;
    /// The cut is the user's Cancel.
    bool cancel = false;

    int calls = 0;
    std::atomic<bool> cancelled{false};

    void Clear()
    {
        refused.clear();
        cutFrom = -1;
        cutServed = false;
        cancel = false;
        calls = 0;
        cancelled = false;
    }
};

/// Passes calls to the real service unless the faults say otherwise.
class FaultyService : public WebService
{
public:
    FaultyService(std::unique_ptr<WebService> inner, Faults& faults)
        : m_inner(std::move(inner)), m_faults(faults)
    {}

    int GetVerApi(const std::string& version, std::string& result) override
    {
        return Pass("", [&] { return m_inner->GetVerApi(version, result); });
    }
    int GetList(const std::string& login, const std::string& password, const std::string& extra,
                ListAnswer& answer) override
    {
        return Pass("", [&] { return m_inner->GetList(login, password, extra, answer); });
    }
    int GetNote(const std::string& login, const std::string& password, const std::string& id,
                const std::string& extra, NoteAnswer& answer) override
    {
        return Pass(id, [&] { return m_inner->GetNote(login, password, id, extra, answer); });
    }
    int SetNote(const NoteUpload& note, std::string& extra) override
    {
        return Pass(note.id, [&] { return m_inner->SetNote(note, extra); });
    }
    std::string GetLastError() const override { return m_own ? m_fault : m_inner->GetLastError(); }
    std::string GetLastFault() const override { return m_own ? m_fault : m_inner->GetLastFault(); }

private:
    template <class Call>
    int Pass(const std::string& id, Call call)
    {
        const int index = m_faults.calls++;
        m_own = true;
        if (m_faults.cutFrom >= 0 && index >= m_faults.cutFrom)
        {
            if (m_faults.cancel)
                m_faults.cancelled = true;
            if (index == m_faults.cutFrom && m_faults.cutServed)
                call();
            m_fault = "";
            return 28; // the connection is gone
        }
        if (!id.empty() && m_faults.refused.count(id))
        {
            m_fault = "Note refused";
            return MemoryNoteService::kFault;
        }
        m_own = false;
        return call();
    }

    std::unique_ptr<WebService> m_inner;
    Faults& m_faults;
    bool m_own = false;
    std::string m_fault;
};

/// Says Cancel once the faults cancelled the run.
class WalkUi : public RecordingUi
{
public:
    explicit WalkUi(const Faults& faults) : m_faults(faults) {}
    bool Progress(const wxString& text, int done, int total) override
    {
        RecordingUi::Progress(text, done, total);
        return !m_faults.cancelled;
    }

private:
    const Faults& m_faults;
};

/// Where the notes go: brindlet-syncd or the double in memory.
class Backend
{
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<WebService> Connect() = 0;
    /// Every note the server holds, deleted ones included.
    virtual std::map<std::string, RemoteNote> Notes() = 0;
};

class SyncdBackend : public Backend
{
public:
    SyncdBackend() : m_server(Options()), m_view(m_server.BaseUrl(), kLogin, kPassword) {}
    bool Ready() const { return m_server.IsRunning(); }
    std::unique_ptr<WebService> Connect() override { return MakeTestClient(m_server.BaseUrl()); }
    std::map<std::string, RemoteNote> Notes() override { return m_view.Notes(); }

private:
    static LocalSyncServer::Options Options()
    {
        LocalSyncServer::Options options;
        options.accounts = {{kLogin, kPassword}};
        return options;
    }
    LocalSyncServer m_server;
    ServerView m_view;
};

class MemoryBackend : public Backend
{
public:
    std::unique_ptr<WebService> Connect() override { return std::make_unique<MemoryNoteService>(m_notes); }
    std::map<std::string, RemoteNote> Notes() override { return m_notes->Notes(); }

private:
    std::shared_ptr<MemoryNotes> m_notes = std::make_shared<MemoryNotes>(kLogin, kPassword);
};

struct Device
{
    std::string name;
    std::chrono::seconds offset{0};
    NotepadDb db;
    Faults faults;
    WalkUi ui{faults};
    FixedSyncSettings settings;
    std::unique_ptr<Synchronizer> sync;
    int copies = 0;
};

class MultiDeviceWalk : public testing::Test
{
protected:
    void SetUp() override
    {
        StorageTime base;
        ParseStorageDate("2021-06-01 12:00:00", base);
        m_now = *base;
        SetStorageClock([this] { return m_now + m_offset; });
    }
    void TearDown() override { SetStorageClock({}); }

    void Walk(Backend& backend)
    {
        const unsigned seed = TestSeed();
        const int steps = EnvInt("BRINDLET_WALK_STEPS", 300);
        SCOPED_TRACE("seed " + std::to_string(seed) + " (BRINDLET_TEST_SEED replays it)");
        std::printf("multi-device walk: seed %u, %d steps\n", seed, steps);
        m_rng.seed(seed);
        m_backend = &backend;
        for (int i = 0; i < 3; ++i)
            AddDevice(std::string(1, static_cast<char>('A' + i)), i);

        for (int step = 0; step < steps; ++step)
        {
            Step(step);
            if (HasFailure() || !NothingLost("step " + std::to_string(step)))
                return;
        }

        // Quiet rounds: every run completes, then all agree and stay put.
        for (int round = 0; round < 4; ++round)
            for (auto& device : m_devices)
            {
                Tick(*device);
                EXPECT_TRUE(device->sync->Synchronize(true)) << device->name << " in quiet round " << round;
                const SyncReport& report = device->sync->LastReport();
                if (round == 3)
                {
                    EXPECT_EQ(report.downloaded + report.uploaded + report.deletedHere + report.conflicts, 0)
                        << device->name << " still moves notes after the quiet rounds";
                }
            }
        const auto server = ServerLive();
        for (auto& device : m_devices)
            EXPECT_EQ(Live(*device), server) << device->name << " differs from the server\n" << m_log.str();
        NothingLost("the end");
        std::printf("multi-device walk: %zu texts kept, %zu live notes at the end\n", m_kept.size(),
                    server.size());
    }

private:
    void AddDevice(const std::string& name, int index)
    {
        auto device = std::make_unique<Device>();
        Device& d = *device;
        d.name = name;
        // Each device's clock reads a different second modulo 3, so no two
        // devices ever write the same date text.
        const int skew = static_cast<int>(m_rng() % 57601) - 28800;
        d.offset = std::chrono::seconds(3 * skew + index);
        ASSERT_TRUE(d.db.Open(m_dir.File(name + ".dry"))) << d.db.GetErrorMessage();
        ASSERT_TRUE(d.db.CreateTables());
        // The walk is about decisions, not durability: no waiting for the disk.
        ASSERT_TRUE(d.db.Execute("PRAGMA synchronous = OFF"));
        ASSERT_TRUE(d.db.SetAccount(kLogin, kPassword, true));
        d.sync = std::make_unique<Synchronizer>(
            &d.db, &d.ui, &d.settings, std::make_unique<FaultyService>(m_backend->Connect(), d.faults), "");
        d.sync->SetIdMaker([&d](NotepadDb&) { return d.name + "-copy" + std::to_string(++d.copies); });
        m_log << name << " runs " << d.offset.count() << " s off\n";
        m_devices.push_back(std::move(device));
    }

    /// Time passes; the device acting next reads its own clock.
    void Tick(const Device& device)
    {
        m_now += std::chrono::seconds(3 * (1 + static_cast<int>(m_rng() % 3)));
        m_offset = device.offset;
    }

    std::string NewText(const Device& device, int step)
    {
        static const char* const words[] = {"zakupy", "Kraków", "żółw", "plan", "idea", "meeting"};
        return device.name + " at " + std::to_string(step) + ": " + words[m_rng() % 6] + " "
               + words[m_rng() % 6];
    }

    /// Live rows of a device by id.
    std::map<std::string, Entry> LiveRows(Device& device)
    {
        std::map<std::string, Entry> live;
        std::vector<Entry> rows;
        EXPECT_GE(device.db.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, rows, NotepadDb::NO_LIMIT), 0);
        for (const Entry& row : rows)
        {
            if (row.deleted)
                continue;
            Entry whole;
            whole.id = row.id;
            EXPECT_TRUE(device.db.GetEntry(whole));
            live[row.id] = whole;
        }
        return live;
    }

    std::map<std::string, std::string> Live(Device& device)
    {
        std::map<std::string, std::string> live;
        for (const auto& [id, row] : LiveRows(device))
            live[id] = row.subject + "\n" + row.text;
        return live;
    }

    std::map<std::string, std::string> ServerLive()
    {
        std::map<std::string, std::string> live;
        for (const auto& [id, note] : m_backend->Notes())
            if (note.deleted == "0")
                live[id] = note.title + "\n" + note.content;
        return live;
    }

    /// Every kept text is the text of a live note somewhere.
    bool NothingLost(const std::string& when)
    {
        std::set<std::string> present;
        for (auto& device : m_devices)
        {
            SqliteStatement texts(device->db.Connection(), "SELECT text FROM entries WHERE deleted = '0'");
            while (texts.Step())
                present.insert(texts.ColumnText(0));
        }
        std::vector<std::string> missing;
        for (const std::string& text : m_kept)
            if (!present.count(text))
                missing.push_back(text);
        if (missing.empty())
            return true;
        std::set<std::string> onServer;
        for (const auto& [id, note] : m_backend->Notes())
            if (note.deleted == "0")
                onServer.insert(note.content);
        std::string lost;
        for (const std::string& text : missing)
            if (!onServer.count(text))
                lost += "  \"" + text + "\"\n";
        if (lost.empty())
            return true;
        ADD_FAILURE() << "after " << when << " these texts exist nowhere:\n" << lost << m_log.str();
        return false;
    }

    void Step(int step)
    {
        Device& d = *m_devices[m_rng() % m_devices.size()];
        Tick(d);
        std::map<std::string, Entry> live = LiveRows(d);
        auto pick = [&]() -> Entry& {
            auto it = live.begin();
            std::advance(it, m_rng() % live.size());
            return it->second;
        };
        const unsigned roll = m_rng() % 100;
        if (roll < 14 || live.empty())
        {
            Entry note;
            note.id = d.name + "-" + std::to_string(step);
            note.subject = "Note " + std::to_string(step);
            note.text = NewText(d, step);
            note.category = m_rng() % 2 ? "1" : "0";
            note.date = StorageNow();
            note.updated = note.date;
            ASSERT_TRUE(d.db.SetEntry(note));
            m_kept.insert(note.text);
            m_log << step << ": " << d.name << " adds " << note.id << " \"" << note.text << "\"\n";
        }
        else if (roll < 36)
        {
            Entry note = pick();
            m_kept.erase(note.text);
            note.text = NewText(d, step);
            note.updated = StorageNow();
            ASSERT_TRUE(d.db.SetEntry(note));
            m_kept.insert(note.text);
            m_log << step << ": " << d.name << " edits " << note.id << " to \"" << note.text << "\"\n";
        }
        else if (roll < 42)
        {
            Entry note = pick();
            note.subject = "Title " + std::to_string(step);
            note.category = note.category == "1" ? "0" : "1";
            note.updated = StorageNow();
            ASSERT_TRUE(d.db.SetEntry(note));
            m_log << step << ": " << d.name << " retitles " << note.id << "\n";
        }
        else if (roll < 52)
        {
            const Entry note = pick();
            m_kept.erase(note.text);
            ASSERT_TRUE(d.db.DeleteEntry(note));
            m_log << step << ": " << d.name << " deletes " << note.id << "\n";
        }
        else if (roll < 76)
        {
            EXPECT_TRUE(d.sync->Synchronize(true)) << d.name << " at step " << step << "\n" << m_log.str();
            m_log << step << ": " << d.name << " runs\n";
        }
        else
        {
            FaultyRun(d, step);
        }
    }

    void FaultyRun(Device& d, int step)
    {
        std::ostringstream what;
        if (m_rng() % 2)
        {
            // Any id some notepad holds, live or deleted.
            std::vector<std::string> ids;
            for (auto& device : m_devices)
            {
                std::vector<Entry> rows;
                device->db.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, rows, NotepadDb::NO_LIMIT);
                for (const Entry& row : rows)
                    ids.push_back(row.id);
            }
            for (int i = 0; i < 2 && !ids.empty(); ++i)
                d.faults.refused.insert(ids[m_rng() % ids.size()]);
            for (const std::string& id : d.faults.refused)
                what << " refused " << id;
        }
        if (d.faults.refused.empty() || m_rng() % 2)
        {
            d.faults.cutFrom = static_cast<int>(m_rng() % 8);
            d.faults.cutServed = m_rng() % 2;
            d.faults.cancel = m_rng() % 2;
            what << (d.faults.cancel ? " cancelled" : " cut") << " at call " << d.faults.cutFrom
                 << (d.faults.cutServed ? " (served)" : "");
        }
        d.sync->Synchronize(true);
        m_log << step << ": " << d.name << " runs," << what.str() << "\n";
        d.faults.Clear();
    }

    TempDir m_dir;
    std::chrono::system_clock::time_point m_now;
    std::chrono::seconds m_offset{0};
    std::mt19937 m_rng;
    Backend* m_backend = nullptr;
    std::vector<std::unique_ptr<Device>> m_devices;
    /// Texts saved by some device and not replaced or deleted by anybody since.
    std::set<std::string> m_kept;
    std::ostringstream m_log;
};

TEST_F(MultiDeviceWalk, ThroughTheSyncServerNothingIsLostAndAllAgree)
{
    SyncdBackend backend;
    ASSERT_TRUE(backend.Ready());
    Walk(backend);
}

TEST_F(MultiDeviceWalk, ThroughTheServiceInMemoryNothingIsLostAndAllAgree)
{
    MemoryBackend backend;
    Walk(backend);
}

} // namespace
