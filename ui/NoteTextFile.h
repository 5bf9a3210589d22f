#pragma once

#include <wx/string.h>

#include <string>

/// Plain text files for importing and exporting a note. Files are written as
/// UTF-8 exactly; on reading, UTF-8 is tried first and older Polish files in
/// Windows-1250 are converted, so foreign bytes never turn into an empty or
/// silently mangled note.
class NoteTextFile
{
public:
    enum class Result
    {
        Ok,
        CannotOpen,
        NotText ///< neither UTF-8 nor Windows-1250, or holding a NUL
    };

    /// Decodes file contents: UTF-8 (a leading byte-order mark dropped), else
    /// Windows-1250. NotText when neither fits or a NUL is among the bytes;
    /// text is then left alone.
    static Result Decode(const std::string& bytes, wxString& text);
    /// Reads and decodes the file at path.
    static Result Read(const wxString& path, wxString& text);
    /// Writes text as UTF-8 without a byte-order mark; false when the file
    /// cannot be written completely.
    static bool Write(const wxString& path, const wxString& text);
};
