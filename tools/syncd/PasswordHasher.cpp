/*
 * Hashes passwords through libsodium and checks them, with a cache that lets a repeated login skip
 * the slow check. Verify derives a keyed hash from the stored hash and the password, waits while
 * the same pair is being checked by another thread, then answers from the cache or runs the slow
 * check and remembers a success. One mutex guards the cache and the set of running checks, another
 * the count of free slots.
 */
#include "tools/syncd/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <thread>

// A cache size of 0 becomes 1, because eviction in Remember reads the back of m_order and needs it
// non-empty. hardware_concurrency may return 0 when the count is unknown, which gives 2 slots; a
// result of 8 gives 8.
PasswordHasher::PasswordHasher(std::size_t cacheSize)
    : m_cacheSize(std::max<std::size_t>(cacheSize, 1)),
      m_freeSlots(std::max(2u, std::thread::hardware_concurrency()))
{
    // sodium_init returns 1 when the library was already initialised, so only a negative value
    // means failure.
    m_ready = sodium_init() >= 0;
    if (m_ready)
    {
        m_key.resize(crypto_generichash_KEYBYTES);
        randombytes_buf(&m_key[0], m_key.size());
    }
}

// Each hash or check takes tens of megabytes for a moment: a few at a time.
void PasswordHasher::TakeSlot() const
{
    std::unique_lock<std::mutex> lock(m_slotMutex);
    m_slotFreed.wait(lock, [this] { return m_freeSlots > 0; });
    --m_freeSlots;
}

void PasswordHasher::GiveSlot() const
{
    {
        std::lock_guard<std::mutex> lock(m_slotMutex);
        ++m_freeSlots;
    }
    m_slotFreed.notify_one();
}

std::string PasswordHasher::Hash(const std::string& password) const
{
    if (!m_ready)
        return std::string();
    char out[crypto_pwhash_STRBYTES];
    TakeSlot();
    const int rc = crypto_pwhash_str(out, password.data(), password.size(),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    GiveSlot();
    return rc == 0 ? std::string(out) : std::string();
}

std::string PasswordHasher::Mac(const std::string& storedHash, const std::string& password) const
{
    // Bind the remembered password to the exact stored hash, so a changed
    // password in the database invalidates it.
    unsigned char mac[crypto_generichash_BYTES];
    crypto_generichash_state state;
    crypto_generichash_init(&state, reinterpret_cast<const unsigned char*>(m_key.data()), m_key.size(),
                            sizeof mac);
    // The length prefix marks where the stored hash ends: "ab" with "c" is fed as "2:abc", but "a"
    // with "bc" as "1:abc", so the two cannot share a result.
    const std::string hashLength = std::to_string(storedHash.size()) + ":";
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(hashLength.data()),
                              hashLength.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(storedHash.data()),
                              storedHash.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                              password.size());
    crypto_generichash_final(&state, mac, sizeof mac);
    return std::string(reinterpret_cast<const char*>(mac), sizeof mac);
}

// The caller must hold m_cacheMutex. A hit moves the entry to the front of m_order; splice relinks
// the node, so the stored position stays valid.
bool PasswordHasher::RememberedLocked(const std::string& storedHash, const std::string& mac)
{
    const auto known = m_verified.find(storedHash);
    if (known == m_verified.end() || sodium_memcmp(mac.data(), known->second.mac.data(), mac.size()) != 0)
        return false;
    m_order.splice(m_order.begin(), m_order, known->second.position);
    return true;
}

void PasswordHasher::Remember(const std::string& storedHash, const std::string& mac)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto known = m_verified.find(storedHash);
    if (known != m_verified.end())
    {
        known->second.mac = mac;
        m_order.splice(m_order.begin(), m_order, known->second.position);
        return;
    }
    if (m_verified.size() >= m_cacheSize)
    {
        // The map entry goes first, while the list node still holds the key needed to find it.
        m_verified.erase(m_order.back());
        m_order.pop_back();
    }
    m_order.push_front(storedHash);
    m_verified[storedHash] = Remembrance{mac, m_order.begin()};
}

bool PasswordHasher::SlowVerify(const std::string& storedHash, const std::string& password)
{
    TakeSlot();
    const bool ok = crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
    GiveSlot();
    return ok;
}

bool PasswordHasher::Verify(const std::string& storedHash, const std::string& password)
{
    if (!m_ready || storedHash.empty())
        return false;
    // crypto_pwhash_str_verify wants a NUL-terminated string of bounded size.
    if (storedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const std::string mac = Mac(storedHash, password);
    {
        std::unique_lock<std::mutex> lock(m_cacheMutex);
        // A waiter that wakes after a failed check finds nothing remembered and runs a check of
        // its own.
        m_checked.wait(lock, [&] { return m_checking.count(mac) == 0; });
        if (RememberedLocked(storedHash, mac))
            return true;
        m_checking.insert(mac);
    }
    const bool ok = SlowVerify(storedHash, password);
    // Remembering comes before the erase from m_checking, so a waiter released by that erase
    // already finds the success in the cache.
    if (ok)
        Remember(storedHash, mac);
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        m_checking.erase(mac);
    }
    m_checked.notify_all();
    return ok;
}
