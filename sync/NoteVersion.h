#pragma once

#include "store/Entry.h"

#include <string>
#include <unordered_map>

class NotepadDb;

/// A note as this notepad holds it, enough to tell later whether it changed:
/// its `updated` text and a SHA-256 (hex) of its title, text, private flag
/// and deleted flag. The hash catches an edit stored in the same second.
struct NoteVersion
{
    std::string updated;
    std::string hash;

    bool operator==(const NoteVersion& other) const { return updated == other.updated && hash == other.hash; }
    bool operator!=(const NoteVersion& other) const { return !(*this == other); }
};

NoteVersion VersionOf(const Entry& entry);

/// The version of every note of the notepad by id (the first row of an id,
/// as GetEntry reads it); false when the notes cannot be read.
bool ReadNoteVersions(NotepadDb& db, std::unordered_map<std::string, NoteVersion>& versions);
