#include "store/NoteIdGenerator.h"

#include "store/Entry.h"
#include "store/NotepadDb.h"

#include <sodium.h>

#include <cstring>

const char* const NoteIdGenerator::kAlphabet =
    "1234567890qwertyuiopasdfghjklzxcvbnmMNBVCXZLKJHGFDSAPOIUYTREWQ";

namespace {
// 62^7 ids: a clash is already rare, so this many clashes in a row means
// the source is broken rather than the notepad full.
constexpr int kMaxDraws = 100;
} // namespace

NoteIdGenerator::NoteIdGenerator()
    : NoteIdGenerator([](std::uint32_t bound) { return randombytes_uniform(bound); })
{}

NoteIdGenerator::NoteIdGenerator(Source source) : m_source(std::move(source)) {}

std::string NoteIdGenerator::Draw() const
{
    const auto size = static_cast<std::uint32_t>(std::strlen(kAlphabet));
    std::string id;
    id.reserve(kLength);
    for (std::size_t i = 0; i < kLength; ++i)
        id += kAlphabet[m_source(size) % size];
    return id;
}

std::string NoteIdGenerator::MakeUniqueId(NotepadDb& db) const
{
    for (int i = 0; i < kMaxDraws; ++i)
    {
        Entry probe;
        probe.id = Draw();
        const std::string wanted = probe.id;
        // GetEntry empties the id when no row has it.
        if (!db.GetEntry(probe))
            return std::string();
        if (probe.id.empty())
            return wanted;
    }
    return std::string();
}
