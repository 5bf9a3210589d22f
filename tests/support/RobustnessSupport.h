#pragma once

#include "store/Entry.h"

#include <string>

/// "note-<i>".
std::string NoteId(int i);
/// A public note of about 2 KB whose text starts with the given words.
Entry MakeNote(int i, const std::string& text);
/// A new notepad with n notes made by MakeNote.
bool MakeNotepad(const std::string& path, int n);
/// The seed of a randomised test: BRINDLET_TEST_SEED when set, else a fresh one.
unsigned TestSeed();
/// A whole-number setting from the environment, or the fallback.
int EnvInt(const char* name, int fallback);
