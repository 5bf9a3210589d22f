#pragma once

#include <cstdint>
#include <functional>
#include <string>

class NotepadDb;

/// Makes the ids of new notes: 7 characters of a 62-character alphabet (the
/// web service relies on that form), drawn from the system's random source,
/// never an id the notepad already holds (a stored row, deleted or not,
/// would be replaced by the new note).
class NoteIdGenerator
{
public:
    static const char* const kAlphabet;
    static constexpr std::size_t kLength = 7;

    /// Returns a number in [0, bound); the default is libsodium's uniform draw.
    using Source = std::function<std::uint32_t(std::uint32_t bound)>;

    NoteIdGenerator();
    /// For tests: a fixed source.
    explicit NoteIdGenerator(Source source);

    /// One id, not checked against any notepad.
    std::string Draw() const;
    /// An id no row of db has; "" when the notepad cannot be read or no
    /// free id turned up after many draws.
    std::string MakeUniqueId(NotepadDb& db) const;

private:
    Source m_source;
};
