#pragma once

#include "store/Entry.h"

#include <string>
#include <unordered_map>

class NotepadDb;

/// A note as this notepad stores it, enough to tell later whether it
/// changed: its `updated` text as stored and a BLAKE2b-256 (hex) of its
/// title, text, private flag and deleted flag. The hash catches an edit
/// stored in the same second, or by a program that leaves `updated` alone.
struct NoteVersion
{
    std::string updated;
    std::string hash;

    bool operator==(const NoteVersion& other) const { return updated == other.updated && hash == other.hash; }
    bool operator!=(const NoteVersion& other) const { return !(*this == other); }
};

/// The version of the row SetEntry stores for the entry.
NoteVersion VersionOf(const Entry& entry);

/// The version of every note of the notepad by id (the first row of an id);
/// false when the notes cannot be read.
bool ReadNoteVersions(NotepadDb& db, std::unordered_map<std::string, NoteVersion>& versions);
/// The version of one note; false when it is missing or cannot be read.
bool ReadNoteVersion(NotepadDb& db, const std::string& id, NoteVersion& version);
