// The web-service client reading a server's reply: the first byte picks the
// operation, the rest is the whole HTTP reply (status line, headers, body).
// No socket is involved, so the runtime's HTTP and XML readers and our
// response checks run at full speed.
#include "sync/ServiceClient.h"
#include "sync/WireText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char* const kUntouched = "\x01untouched";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

/// Outputs are written only on success, and then hold UTF-8 text.
void CheckOutputs(int rc, std::initializer_list<const std::string*> outputs)
{
    for (const std::string* out : outputs)
        Check(rc != 0 ? *out == kUntouched : IsUtf8(*out));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One client for the whole run, as the program keeps one per notepad:
    // every call must leave the runtime context clean for the next.
    static ServiceClient client("http://127.0.0.1:9");
    client.ReadRepliesFromMemory(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    switch (data[0] % 4)
    {
    case 0:
    {
        std::string result = kUntouched;
        const int rc = client.GetVerApi("ver@1.1.0.0", result);
        CheckOutputs(rc, {&result});
        break;
    }
    case 1:
    {
        ListAnswer answer{kUntouched, kUntouched};
        const int rc = client.GetList("login", "password", "today@@synch@@lang@1", answer);
        CheckOutputs(rc, {&answer.result, &answer.extra1});
        break;
    }
    case 2:
    {
        NoteAnswer answer{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
        const int rc = client.GetNote("login", "password", "id1", "", answer);
        CheckOutputs(rc, {&answer.title, &answer.content, &answer.cat, &answer.date, &answer.extra1});
        break;
    }
    default:
    {
        NoteUpload note{
            "login", "password", "id1", "0", "Tytuł", "Zażółć gęślą jaźń", "0", "2009-03-14 17:05:09", ""};
        std::string extra = kUntouched;
        const int rc = client.SetNote(note, extra);
        CheckOutputs(rc, {&extra});
        break;
    }
    }
    return 0;
}
