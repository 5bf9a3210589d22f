/*
 * Turns a password into printable text encrypted under a key file in the user's configuration
 * folder, and back again. Protect and Unprotect both get the key through LoadKey, but only Protect
 * may create it. The stored form is the prefix followed by the base64 of nonce, authentication tag
 * and ciphertext, in that order. Text without the prefix comes back from Unprotect unchanged,
 * while protected text that cannot be decoded or decrypted gives an empty string.
 */
#include "store/PasswordProtector.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

const char* const PasswordProtector::kPrefix = "$brindlet-sb1$";

namespace {

/// The key in locked-down memory, wiped on destruction.
class SecretKey
{
public:
    SecretKey() { sodium_mlock(m_bytes, sizeof m_bytes); }
    ~SecretKey() { sodium_munlock(m_bytes, sizeof m_bytes); }
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    unsigned char* Data() { return m_bytes; }
    static constexpr size_t Size() { return crypto_secretbox_KEYBYTES; }

private:
    unsigned char m_bytes[crypto_secretbox_KEYBYTES];
};

bool InitSodium()
{
    // sodium_init returns 0 the first time and 1 when the library is already set up, so only a
    // negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// An empty result means that neither variable is usable; KeyPath passes it on and LoadKey reports
// it.
std::string ConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') // relative values are to be ignored
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0])
        return std::string(home) + "/.config";
    return "";
}

bool MakeFolders(const std::string& path)
{
    // mkdir -p, with private permissions for what we create.
    for (size_t pos = 1; pos <= path.size(); ++pos)
    {
        // For /home/u/.config this makes /home, /home/u and then the whole path; starting at 1
        // skips the leading slash.
        if (pos == path.size() || path[pos] == '/')
        {
            const std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the end result is checked
    // to be a folder.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadKey(const std::string& path, SecretKey& key)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t got = 0;
    while (got < key.Size())
    {
        const ssize_t n = read(fd, key.Data() + got, key.Size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        // An error or an early end of file leaves got short, which makes exact false below.
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    // Asking for one byte more refuses a file longer than the key as well as a shorter one.
    unsigned char extra;
    const bool exact = got == key.Size() && read(fd, &extra, 1) == 0;
    close(fd);
    return exact;
}

// write may take only part of the data, so this goes on from where the last call stopped.
bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

/// Creates the key file atomically: written in full to a private temporary file,
/// then linked to its name, so a second instance never reads half a key and two
/// instances never end up with different keys.
bool CreateKey(const std::string& path, SecretKey& key)
{
    randombytes_buf(key.Data(), key.Size());
    std::string temp = path + ".XXXXXX";
    const mode_t oldMask = umask(077);
    const int fd = mkstemp(temp.data());
    umask(oldMask);
    if (fd < 0)
        return false;
    // The data is flushed to disk before link gives it the final name, so that name is not given
    // to a key that failed to reach the disk.
    const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, key.Data(), key.Size()) && fsync(fd) == 0;
    close(fd);
    // Unlike rename, link fails with EEXIST when the name is taken, so a key already there is not
    // overwritten.
    const bool linked = written && link(temp.c_str(), path.c_str()) == 0;
    // Saved at once, because unlink and ReadKey below can change errno.
    const int linkError = errno;
    unlink(temp.c_str());
    if (linked)
        return true;
    // Another instance made it first: use theirs.
    if (written && linkError == EEXIST && ReadKey(path, key))
        return true;
    errno = linkError;
    return false;
}

// The order matters: an existing key is read first, one that exists but cannot be read is an
// error, and only a missing one may be created.
bool LoadKey(bool create, SecretKey& key, std::string& error)
{
    if (!InitSodium())
    {
        error = "the cryptography library could not start";
        return false;
    }
    const std::string path = PasswordProtector::KeyPath();
    if (path.empty())
    {
        error = "no configuration folder for the password key";
        return false;
    }
    if (ReadKey(path, key))
        return true;
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
    {
        // Never replace a key that exists: passwords stored under it would be lost.
        error = "the password key " + path + " is unreadable or damaged";
        return false;
    }
    if (!create)
    {
        error = "no password key";
        return false;
    }
    // KeyPath ends in /brindlet/notepad.key, so a slash is found and the folder is everything
    // before it.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!MakeFolders(folder) || !CreateKey(path, key))
    {
        error = "cannot create the password key " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

std::string PasswordProtector::KeyPath()
{
    const std::string folder = ConfigFolder();
    return folder.empty() ? "" : folder + "/brindlet/notepad.key";
}

bool PasswordProtector::IsProtected(const std::string& stored)
{
    // Text shorter than the prefix compares as unequal, so no length check is needed.
    return stored.compare(0, std::strlen(kPrefix), kPrefix) == 0;
}

bool PasswordProtector::Protect(const std::string& password, std::string& stored, std::string& error)
{
    if (password.empty())
    {
        stored.clear();
        return true;
    }
    SecretKey key;
    if (!LoadKey(true, key, error))
        return false;

    // An 8-byte password needs 24 + 16 + 8 = 48 bytes: nonce, tag and ciphertext.
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not be used twice with one key, so each call draws a new one. It is not secret
    // and is stored in front, where Unprotect finds it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(password.data()), password.size(), nonce,
                          key.Data());

    // The length includes the terminating zero: 48 bytes give 64 characters, so 65. The resize
    // below cuts the zero off again.
    const size_t size = sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string encoded(size, '\0');
    sodium_bin2base64(encoded.data(), size, nonce, box.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(std::strlen(encoded.c_str()));
    stored = kPrefix + encoded;
    return true;
}

std::string PasswordProtector::Unprotect(const std::string& stored)
{
    if (!IsProtected(stored))
        return stored;

    const std::string encoded = stored.substr(std::strlen(kPrefix));
    std::string box(encoded.size(), '\0'); // base64 never decodes to more bytes
    size_t boxSize = 0;
    // Characters outside base64 are refused. The minimum size keeps the two subtractions below
    // from wrapping around.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(box.data()), box.size(), encoded.data(),
                          encoded.size(), nullptr, &boxSize, nullptr, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || boxSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return "";

    SecretKey key;
    std::string error;
    // No key is created here, since a new one could not open text encrypted under another.
    if (!LoadKey(false, key, error))
        return "";
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.data());
    const size_t cipherSize = boxSize - crypto_secretbox_NONCEBYTES;
    std::string password(cipherSize - crypto_secretbox_MACBYTES, '\0');
    // The tag is checked as part of opening, so a different key or altered text fails here instead
    // of yielding a wrong password.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, cipherSize, nonce, key.Data())
        != 0)
        return "";
    return password;
}
