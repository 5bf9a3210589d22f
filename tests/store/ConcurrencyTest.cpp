/*
 * Checks that NotepadDb calls wait out a lock held by a second SQLite connection instead of
 * failing. LockHolder runs that connection on its own thread, and its constructor returns once the
 * lock is taken or the attempt has failed, so each test asserts Locked() before making the call
 * that has to wait. The holder lets go by itself after the hold time, while the test thread is
 * inside NotepadDb.
 */
#include "tests/support/StoreTestSupport.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Another program instance holds the notepad's write lock for a moment, as a
// second window saving a note would.
class LockHolder
{
public:
    LockHolder(const std::string& path, const char* begin, std::chrono::milliseconds hold)
        : m_thread([this, path, begin, hold] { Run(path, begin, hold); })
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_locked || m_failed; });
    }
    ~LockHolder() { m_thread.join(); }
    // Read without the mutex: the flag is written once, before the constructor's wait can end.
    bool Locked() const { return m_locked; }

private:
    void Run(const std::string& path, const char* begin, std::chrono::milliseconds hold)
    {
        sqlite3* db = nullptr;
        const bool ok =
            sqlite3_open(path.c_str(), &db) == SQLITE_OK
            && sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_exec(db, "UPDATE entries SET sort = 'held'", nullptr, nullptr, nullptr) == SQLITE_OK;
        {
            // One of the two flags becomes true on either outcome, so the constructor's wait ends
            // even when opening or BEGIN fails.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_locked = ok;
            m_failed = !ok;
        }
        m_cv.notify_all();
        if (ok)
        {
            std::this_thread::sleep_for(hold);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        // Closing also rolls back a transaction left open when the UPDATE fails.
        sqlite3_close(db);
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_locked = false;
    bool m_failed = false;
    // Declared last so that the mutex, the condition variable and both flags exist before Run
    // starts using them.
    std::thread m_thread;
};

class ConcurrencyTest : public NotepadTest
{};

TEST_F(ConcurrencyTest, WriteWaitsForAnotherInstancesLock)
{
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("first", "First")));
    LockHolder holder(m_path, "BEGIN IMMEDIATE", std::chrono::milliseconds(400));
    ASSERT_TRUE(holder.Locked());
    EXPECT_TRUE(m_db.SetEntry(MakeEntry("second", "Second"))) << m_db.GetErrorMessage();
    EXPECT_TRUE(m_db.SetAccount("u", "p", true)) << m_db.GetErrorMessage();
    std::vector<Entry> list;
    EXPECT_EQ(m_db.GetEntries(Entry(), 0, list, NotepadDb::NO_LIMIT), 2);
}

TEST_F(ConcurrencyTest, ReadWaitsForAnExclusiveLock)
{
    ASSERT_TRUE(m_db.SetEntry(MakeEntry("first", "First")));
    // Outside WAL mode an exclusive transaction shuts out readers too, while an immediate one
    // stops only other writers.
    LockHolder holder(m_path, "BEGIN EXCLUSIVE", std::chrono::milliseconds(400));
    ASSERT_TRUE(holder.Locked());
    std::vector<Entry> list;
    EXPECT_EQ(m_db.GetEntries(Entry(), 0, list, NotepadDb::NO_LIMIT), 1) << m_db.GetErrorMessage();
    Entry e;
    e.id = "first";
    ASSERT_TRUE(m_db.GetEntry(e));
    EXPECT_EQ(e.sort, "held"); // read after the other instance committed
}

TEST_F(ConcurrencyTest, OpenWaitsForAnExclusiveLock)
{
    LockHolder holder(m_path, "BEGIN EXCLUSIVE", std::chrono::milliseconds(400));
    ASSERT_TRUE(holder.Locked());
    NotepadDb second;
    EXPECT_TRUE(second.Open(m_path)) << second.GetErrorMessage();
}

} // namespace
