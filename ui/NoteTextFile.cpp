#include "ui/NoteTextFile.h"

#include <wx/strconv.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
    // A new file is the owner's alone, as the notepad is; one written over
    // keeps the mode it had.
    const int fd = ::open(static_cast<const char*>(path.fn_str()), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string bytes = text.utf8_string();
    std::size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    return written == bytes.size() && closed;
}
