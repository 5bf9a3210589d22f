#pragma once

#include <wx/string.h>

#include <string_view>

/// A stored note text (or title) as the program shows it.
struct NoteTextDecoding
{
    wxString text;
    /// The shown text says everything the stored bytes say, so editing it
    /// loses nothing; false when a byte had no character of its own.
    bool exact = true;
};

/// Texts are UTF-8; older notepads hold Windows-1250 bytes, which are shown
/// decoded (exactly: editing stores them as UTF-8). Anything else is shown
/// as far as it decodes: UTF-8 where it is well formed, U+FFFD for each byte
/// that is not, U+2400 for a NUL; such a text is not exact.
NoteTextDecoding DecodeNoteText(std::string_view stored);
/// The shown text alone.
wxString NoteTextForDisplay(std::string_view stored);
/// Whether the stored bytes decode exactly, without building the text.
bool DecodesExactly(std::string_view stored);
