/*
 * Keeps each record in one file, named from a hash of the notepad, a hash of the note id and a
 * random part drawn per journal object. Write serializes a record into length-prefixed fields,
 * fills a temporary file and renames it onto the name FileFor gives. Find goes the other way: it
 * picks files by the notepad's name prefix, parses them and returns records carrying their path,
 * which IsOwn and Remove then use. The object's state is just the folder and the random part, both
 * set at construction, so no call depends on an earlier one.
 */
#include "store/RecoveryJournal.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <utility>

namespace {

// Parse compares this line in full, newline included, so files written under another header are no
// longer recognised.
const char kHeader[] = "Brindlet recovery file 1\n";
const char kExtension[] = ".recovery";

/// A short BLAKE2b of text in hex: file names and base texts.
std::string Hash(const std::string& text, std::size_t bytes)
{
    // TextHash is static and can run before a journal exists, so the library is initialised here
    // too; the static local makes it happen once.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, bytes, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    // One byte more than the digits, because sodium_bin2hex also writes a terminating zero, which
    // pop_back drops: 8 bytes give 16 characters.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest, bytes);
    hex.pop_back();
    return hex;
}

std::string NotepadPrefix(const std::string& notepad)
{
    return Hash(notepad, 8) + "-";
}

/// Makes the folder and its missing parents, private to the user as the
/// XDG rules ask of a state folder.
bool MakeFolder(const std::string& folder)
{
    // Creates one level per slash: for "/a/b" the first pass yields an empty path and is skipped,
    // then "/a" and "/a/b" are made.
    std::string path;
    std::size_t start = 0;
    while (start <= folder.size())
    {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        path = folder.substr(0, end);
        if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        start = end + 1;
    }
    // EEXIST also comes back when a plain file has the name, so the end result must prove to be a
    // folder. An empty folder name fails here.
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size())
    {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. A
        // signal causes a retry; a result of 0 counts as failure, which keeps the loop from
        // spinning.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The length goes before the value, so a value may hold newlines or text that looks like a field
// without any escaping.
void AddField(std::string& out, const char* name, const std::string& value)
{
    out += name;
    out += ' ';
    out += std::to_string(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

/// Reads "name length\n" then length bytes and "\n" from bytes at pos.
bool ReadField(const std::string& bytes, std::size_t& pos, std::string& name, std::string& value)
{
    // With "note 3\nabc\n" at pos 0 the space is at 4 and the line ends at 6, so the value starts
    // at 7, its closing newline is at 10 and pos becomes 11. On failure pos, name and value stay
    // unchanged.
    const std::size_t lineEnd = bytes.find('\n', pos);
    if (lineEnd == std::string::npos)
        return false;
    const std::size_t space = bytes.find(' ', pos);
    if (space == std::string::npos || space >= lineEnd || space == pos)
        return false;
    const std::string digits = bytes.substr(space + 1, lineEnd - space - 1);
    // At most 12 digits, and digits only, so stoull can neither throw nor overflow.
    if (digits.empty() || digits.size() > 12
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::size_t length = std::stoull(digits);
    const std::size_t start = lineEnd + 1;
    // Compares against the bytes left instead of adding length to start, so a huge length cannot
    // wrap around. One byte must remain for the closing newline.
    if (length > bytes.size() - start || bytes.size() - start - length < 1 || bytes[start + length] != '\n')
        return false;
    name = bytes.substr(pos, space - pos);
    value = bytes.substr(start, length);
    pos = start + length + 1;
    return true;
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

RecoveryJournal::RecoveryJournal(std::string folder) : m_folder(std::move(folder))
{
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    // Six random bytes become 12 hex digits in the file names, which keeps this journal's files
    // apart from those of other runs.
    unsigned char run[6];
    randombytes_buf(run, sizeof run);
    char hex[sizeof run * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, run, sizeof run);
    m_run = hex;
}

std::string RecoveryJournal::DefaultFolder(const std::string& program)
{
    // An unset, empty or relative value falls through to the home folder.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/" + program;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return std::string();
    return std::string(home) + "/.local/state/" + program;
}

std::string RecoveryJournal::FileFor(const std::string& notepad, const std::string& noteId) const
{
    return m_folder + "/" + NotepadPrefix(notepad) + Hash(noteId, 8) + "-" + m_run + kExtension;
}

bool RecoveryJournal::IsOwn(const RecoveredText& found) const
{
    // Rebuilds the name from the record and compares the paths as text; a file of another run
    // differs in its random part.
    return !found.file.empty() && found.file == FileFor(found.notepad, found.noteId);
}

std::string RecoveryJournal::TextHash(const std::string& text)
{
    return Hash(text, 32);
}

std::string RecoveryJournal::Serialize(const RecoveredText& record)
{
    // Parse takes the fields in whatever order they come, but it matches these names exactly, so
    // both sides must change together.
    std::string out = kHeader;
    out.reserve(out.size() + record.text.size() + record.title.size() + record.notepad.size() + 256);
    AddField(out, "notepad", record.notepad);
    AddField(out, "note", record.noteId);
    AddField(out, "title", record.title);
    AddField(out, "private", record.category);
    AddField(out, "base-updated", record.baseUpdated);
    AddField(out, "base-hash", record.baseHash);
    AddField(out, "saved", record.saved);
    AddField(out, "text", record.text);
    return out;
}

bool RecoveryJournal::Parse(const std::string& bytes, RecoveredText& record)
{
    const std::string header = kHeader;
    if (bytes.compare(0, header.size(), header) != 0)
        return false;
    // Fields are gathered in a local record, so a failure halfway leaves the caller's untouched.
    // If a field occurs twice, the last one counts.
    RecoveredText read;
    bool hasNotepad = false, hasNote = false, hasText = false, hasBase = false;
    std::size_t pos = header.size();
    std::string name, value;
    while (pos < bytes.size())
    {
        if (!ReadField(bytes, pos, name, value))
            return false;
        // Fields a later version adds are passed over.
        if (name == "notepad")
            read.notepad = std::move(value), hasNotepad = true;
        else if (name == "note")
            read.noteId = std::move(value), hasNote = true;
        else if (name == "title")
            read.title = std::move(value);
        else if (name == "private")
            read.category = std::move(value);
        else if (name == "base-updated")
            read.baseUpdated = std::move(value);
        else if (name == "base-hash")
            read.baseHash = std::move(value), hasBase = true;
        else if (name == "saved")
            read.saved = std::move(value);
        else if (name == "text")
            read.text = std::move(value), hasText = true;
    }
    // The notepad, note, text and base hash must be present; the text may be empty. Other fields
    // may be missing and then stay empty.
    if (!hasNotepad || !hasNote || !hasText || !hasBase || read.notepad.empty() || read.noteId.empty())
        return false;
    record = std::move(read);
    return true;
}

bool RecoveryJournal::Write(const RecoveredText& record) const
{
    if (m_folder.empty() || !MakeFolder(m_folder))
        return false;
    const std::string target = FileFor(record.notepad, record.noteId);
    // Being in the same folder, the temporary file can be renamed within one file system. Its
    // ending also differs from kExtension, so Find passes over one left by a crash.
    std::string temporary = target + ".XXXXXX";
    // mkstemp makes the file readable by its owner only.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // No fsync: the file guards against the program ending, not the machine;
    // the rename alone never leaves a half-written file under the real name.
    const bool written = WriteAll(fd, Serialize(record));
    // Closed even after a failed write, so the descriptor is not leaked; an error that shows up
    // only at close also counts as failure.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool RecoveryJournal::Remove(const std::string& notepad, const std::string& noteId) const
{
    const std::string file = FileFor(notepad, noteId);
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

bool RecoveryJournal::Remove(const RecoveredText& found) const
{
    // A record that Find did not fill has no path, so this journal's own file for the note is
    // meant.
    if (found.file.empty())
        return Remove(found.notepad, found.noteId);
    return ::unlink(found.file.c_str()) == 0 || errno == ENOENT;
}

std::vector<RecoveredText> RecoveryJournal::Find(const std::string& notepad) const
{
    namespace fs = std::filesystem;
    std::vector<RecoveredText> found;
    if (m_folder.empty())
        return found;
    const std::string prefix = NotepadPrefix(notepad);
    const std::string extension = kExtension;
    std::error_code error;
    // A missing folder sets error and gives an empty list; an error partway ends the loop and
    // keeps what was found so far.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // The size test comes before the subtraction below, which would wrap around for a name
        // shorter than the extension.
        if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + extension.size()
            || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        std::string bytes;
        RecoveredText record;
        // The name is a hash: the notepad inside must be this one.
        if (!ReadFile(it->path().string(), bytes) || !Parse(bytes, record) || record.notepad != notepad)
            continue;
        record.file = it->path().string();
        found.push_back(std::move(record));
    }
    // Compares the saved times as text, with the path breaking ties so that the order is the same
    // on every call.
    std::sort(found.begin(), found.end(), [](const RecoveredText& a, const RecoveredText& b) {
        return std::tie(a.saved, a.file) < std::tie(b.saved, b.file);
    });
    return found;
}
