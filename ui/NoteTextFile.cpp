#include "ui/NoteTextFile.h"

#include "ui/NoteTextCodec.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {
const char kByteOrderMark[] = "\xEF\xBB\xBF";
}

NoteTextFile::Result NoteTextFile::Decode(const std::string& bytes, wxString& text)
{
    std::string_view body = bytes;
    if (body.substr(0, 3) == kByteOrderMark)
        body.remove_prefix(3);
    // A NUL marks a binary file or UTF-16 text: dropping it would turn the
    // letters of the latter into wrong ones without a word, so it is refused.
    const NoteTextDecoding decoded = DecodeNoteText(body);
    if (!decoded.exact)
        return Result::NotText;
    text = decoded.text;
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
