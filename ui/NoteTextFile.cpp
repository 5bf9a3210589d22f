#include "ui/NoteTextFile.h"

#include <wx/strconv.h>

#include <fstream>
#include <iterator>

namespace {
const char kByteOrderMark[] = "\xEF\xBB\xBF";
}

NoteTextFile::Result NoteTextFile::Decode(const std::string& bytes, wxString& text)
{
    if (bytes.empty())
    {
        text.clear();
        return Result::Ok;
    }
    std::string body = bytes;
    if (body.compare(0, 3, kByteOrderMark) == 0)
        body.erase(0, 3);
    if (body.empty())
    {
        text.clear();
        return Result::Ok;
    }
    // FromUTF8 is strict: anything but well-formed UTF-8 gives "".
    wxString decoded = wxString::FromUTF8(body.data(), body.size());
    if (decoded.empty())
    {
        wxCSConv windows1250(wxFONTENCODING_CP1250);
        decoded = wxString(body.data(), windows1250, body.size());
    }
    if (decoded.empty())
        return Result::NotText;
    text = decoded;
    return Result::Ok;
}

NoteTextFile::Result NoteTextFile::Read(const wxString& path, wxString& text)
{
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    if (!in)
        return Result::CannotOpen;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Result::CannotOpen;
    return Decode(bytes, text);
}

bool NoteTextFile::Write(const wxString& path, const wxString& text)
{
    std::ofstream out(static_cast<const char*>(path.fn_str()), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::string bytes = text.utf8_string();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}
