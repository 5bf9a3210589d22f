// The sync server reading a client's request: the input is the whole HTTP
// request (request line, headers, body), served without a socket by the
// server's own runtime settings and operations against an in-memory store
// with one account ("ala", password "kot1") and one note.
#include "tools/syncd/PasswordHasher.h"
#include "tools/syncd/RequestLog.h"
#include "tools/syncd/SqliteServerStore.h"
#include "tools/syncd/SyncServer.h"
#include "tools/syncd/SyncService.h"

#include <sodium.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Server
{
    PasswordHasher hasher;
    SqliteServerStore store;
    SyncServiceConfig config;
    SyncService service{store, hasher, config};
    ServerLimits limits;
    RequestLog log{nullptr};
    SyncServer server{service, limits, log};
    std::string passwordHash;

    Server()
    {
        // The cheapest hash the verifier accepts: a wrong password in most
        // inputs must not make every run pay the real cost.
        char hash[crypto_pwhash_STRBYTES];
        if (!hasher.IsReady() || !store.Open(":memory:")
            || crypto_pwhash_str(hash, "kot1", 4, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0
            || !store.SetAccount("ala", hash))
            std::abort();
        ServerNote note{"n1", "0", "Tytuł", "Zażółć gęślą jaźń", "0", "2009-03-14 17:05:09", ""};
        if (!store.PutNote("ala", note) || store.GetPasswordHash("ala", passwordHash) != Lookup::Found)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Server s;
    const std::string reply =
        s.server.ServeFromMemory(std::string(reinterpret_cast<const char*>(data), size));
    // Whatever the request, no secret of the account leaves the server.
    if (reply.find(s.passwordHash) != std::string::npos || reply.find("kot1") != std::string::npos)
        std::abort();
    return 0;
}
