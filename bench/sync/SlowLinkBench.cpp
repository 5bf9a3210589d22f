// First synchronisation runs of a new notepad over a simulated slow link,
// against a server that keeps connections and one that closes each after
// its answer, by today's client and by one that adapts, interleaved run by
// run in one process:
//   sync_link_bench [notes] [delay ms each way] [runs] [floor]
// The link is a loopback front (tests/support/LinkProxy) that holds every
// message that long in each direction and a new connection one round trip;
// it passes bytes through to the local sync server, which keeps
// connections, or answers each request with "Connection: close" and closes.
// "Today's client" is this build with the pool never told how the server
// treats connections, so it keeps the configured number of calls in flight.
// "floor" adds the same runs made one call after another.
#include "app/QuorvelConfig.h"
#include "bench/Median.h"
#include "bench/sync/QuietRun.h"
#include "store/NotepadDb.h"
#include "sync/ServiceClient.h"
#include "sync/Synchronizer.h"
#include "tests/support/LinkProxy.h"
#include "tests/support/LocalSyncServer.h"
#include "tests/support/NotepadBuilder.h"
#include "tests/support/TempDir.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kLogin = "bench";
const std::string kPassword = "benchpassword1";

/// This client as it was: the pool is never told how the server treats
/// connections, and nothing is closed when a run ends.
class TodaysClient : public WebService
{
public:
    explicit TodaysClient(const std::string& url) : m_inner(url) {}
    int GetVerApi(const std::string& version, std::string& result) override
    {
        return m_inner.GetVerApi(version, result);
    }
    int GetList(const std::string& login, const std::string& password, const std::string& extra,
                ListAnswer& answer) override
    {
        return m_inner.GetList(login, password, extra, answer);
    }
    int GetNote(const std::string& login, const std::string& password, const std::string& id,
                const std::string& extra, NoteAnswer& answer) override
    {
        return m_inner.GetNote(login, password, id, extra, answer);
    }
    int SetNote(const NoteUpload& note, std::string& extra) override { return m_inner.SetNote(note, extra); }
    std::string GetLastError() const override { return m_inner.GetLastError(); }
    std::string GetLastFault() const override { return m_inner.GetLastFault(); }
    void Abort() override { m_inner.Abort(); }
    void ClearAbort() override { m_inner.ClearAbort(); }

private:
    ServiceClient m_inner;
};

enum class Policy
{
    Todays,
    Adapting,
    OneAtATime,
};

void NewNotepad(NotepadDb& db, const std::string& path, NotepadBuilder notepad = {},
                const std::string& login = kLogin)
{
    if (!notepad.Account(login, kPassword, true).Write(path) || !db.Open(path))
        std::abort();
}

std::string NoteText(int i)
{
    std::string text = "Notatka " + std::to_string(i) + ": ";
    while (text.size() < 2048)
        text += "Zażółć gęślą jaźń, the quick brown fox jumps over the lazy dog. ";
    return text.substr(0, 2048);
}

/// One first run of a new notepad; seconds, or a negative value on failure.
double FirstRun(const std::string& path, const std::string& url, Policy policy, int inFlight, int notes,
                QuietUi& ui)
{
    NotepadDb db;
    NewNotepad(db, path);
    Synchronizer::ServiceFactory factory = [url]() -> std::unique_ptr<WebService> {
        return std::make_unique<ServiceClient>(url);
    };
    if (policy != Policy::Adapting)
        factory = [url]() -> std::unique_ptr<WebService> { return std::make_unique<TodaysClient>(url); };
    Synchronizer sync(&db, &ui, &online, factory, policy == Policy::OneAtATime ? 1 : inFlight, "");
    const auto t0 = Clock::now();
    const bool ok = sync.Synchronize(false);
    const double seconds = Seconds(Clock::now() - t0);
    std::vector<Entry> got;
    if (!ok || db.GetEntries(Entry(), 0, got, NotepadDb::NO_LIMIT) != notes)
    {
        std::fprintf(stderr, "run: %s, %zu notes\n", ok ? "ok" : "failed", got.size());
        return -1;
    }
    return seconds;
}

std::string Cell(const std::vector<double>& seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s (%.2f-%.2f)", Median(seconds),
                  *std::min_element(seconds.begin(), seconds.end()),
                  *std::max_element(seconds.begin(), seconds.end()));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const int notes = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int delayMs = argc > 2 ? std::atoi(argv[2]) : 25;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const bool withFloor = argc > 4 && std::string(argv[4]) == "floor";
    wxInitializer wx;
    TempDir dir;

    LocalSyncServer::Options options;
    options.accounts = {{kLogin, kPassword}};
    LocalSyncServer server(options);
    if (!server.IsRunning())
    {
        std::fprintf(stderr, "local sync server: %s\n", server.ErrorText().c_str());
        return 1;
    }
    QuietUi ui;
    {
        NotepadDb seed;
        NewNotepad(seed, dir.File("seed.dry"), NotepadBuilder().Notes(notes, [](int i) {
            Entry e;
            e.id = "n" + std::to_string(i);
            e.subject = "Spotkanie nr " + std::to_string(i);
            e.text = NoteText(i);
            e.category = "0";
            e.date = std::chrono::system_clock::now() - std::chrono::hours(1);
            e.updated = e.date;
            return e;
        }));
        const std::string url = server.BaseUrl();
        Synchronizer up(
            &seed, &ui, &online, [url] { return std::make_unique<ServiceClient>(url); }, 4, "");
        if (!up.Synchronize(false))
        {
            std::fprintf(stderr, "seeding the server failed\n");
            return 1;
        }
    }

    LinkProxy keeps(server.Port(), LinkProxy::Mode::Pass, delayMs);
    LinkProxy closes(server.Port(), LinkProxy::Mode::CloseEach, delayMs);
    // As many transfers in flight as the program uses by default.
    const int inFlight =
        QuorvelConfig(dir.File("user.conf"), dir.File("global.conf")).GetInt(INT_SYNC_TRANSFERS);

    struct Kind
    {
        const char* name;
        std::string url;
    };
    // Without a delay the keeping server is met directly.
    const Kind kinds[] = {{"server keeps connections", delayMs > 0 ? keeps.BaseUrl() : server.BaseUrl()},
                          {"server closes every connection", closes.BaseUrl()}};
    std::vector<Policy> policies = {Policy::Todays, Policy::Adapting};
    if (withFloor)
        policies.push_back(Policy::OneAtATime);
    // seconds[kind][policy], and the most calls the closing server saw at once.
    std::vector<std::vector<std::vector<double>>> seconds(2,
                                                          std::vector<std::vector<double>>(policies.size()));
    std::vector<int> mostAtOnce(policies.size(), 0);
    for (int run = 0; run < runs; ++run)
        for (std::size_t k = 0; k < 2; ++k)
            for (std::size_t p = 0; p < policies.size(); ++p)
            {
                closes.ResetMostRequestsAtOnce();
                const double t =
                    FirstRun(dir.File("run.dry"), kinds[k].url, policies[p], inFlight, notes, ui);
                if (t < 0)
                    return 1;
                seconds[k][p].push_back(t);
                if (k == 1)
                    mostAtOnce[p] = std::max(mostAtOnce[p], closes.MostRequestsAtOnce());
            }

    std::printf(
        "| first run, %d notes, %s, medians of %d (range) | today's client (%d in flight) | this client "
        "(adapts)%s |\n",
        notes, delayMs > 0 ? ("link +" + std::to_string(delayMs) + " ms each way").c_str() : "loopback", runs,
        inFlight, withFloor ? " | one after another (floor)" : "");
    std::printf("|---|---:|---:|%s\n", withFloor ? "---:|" : "");
    for (std::size_t k = 0; k < 2; ++k)
    {
        std::printf("| %s |", kinds[k].name);
        for (std::size_t p = 0; p < policies.size(); ++p)
            std::printf(" %s |", Cell(seconds[k][p]).c_str());
        std::printf("\n");
    }
    std::printf("\nMost calls the closing server saw at once: today's client %d, this client %d%s.\n",
                mostAtOnce[0], mostAtOnce[1],
                withFloor ? (", one after another " + std::to_string(mostAtOnce[2])).c_str() : "");
    if (notes == 1000 && delayMs == 25)
        std::printf("Aim, this client against the closing server: <= 15 s: %s.\n",
                    Median(seconds[1][1]) <= 15.0 ? "met" : "MISSED");
    return 0;
}
