#pragma once

#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

/// Server-side password hashes (Argon2id through libsodium's crypto_pwhash_str).
/// A password that verified once is remembered in memory only as a keyed
/// hash, so every call of a synchronisation run does not pay the full cost.
/// Safe to share between threads; the memory-hard checks run a few at a time
/// so a burst of logins cannot take the machine's memory.
class PasswordHasher
{
public:
    /// cacheSize: remembered passwords, least recently used dropped first.
    explicit PasswordHasher(std::size_t cacheSize = 1024);

    /// True when libsodium could be initialised.
    bool IsReady() const { return m_ready; }
    /// The storable hash, "" on failure.
    std::string Hash(const std::string& password) const;
    /// True when the password matches the stored hash.
    bool Verify(const std::string& storedHash, const std::string& password);

private:
    std::string Mac(const std::string& storedHash, const std::string& password) const;
    bool RememberedLocked(const std::string& storedHash, const std::string& mac);
    void Remember(const std::string& storedHash, const std::string& mac);
    bool SlowVerify(const std::string& storedHash, const std::string& password);

    bool m_ready = false;
    std::string m_key;
    std::size_t m_cacheSize;

    std::mutex m_cacheMutex;
    /// Stored hashes, most recently used first.
    std::list<std::string> m_order;
    struct Remembrance
    {
        /// Keyed hash of the password that last matched the stored hash.
        std::string mac;
        std::list<std::string>::iterator position;
    };
    std::unordered_map<std::string, Remembrance> m_verified;
    /// Keyed hashes being checked right now: the same login from several
    /// devices at once costs one check, the others wait for its outcome.
    std::unordered_set<std::string> m_checking;
    std::condition_variable m_checked;

    void TakeSlot() const;
    void GiveSlot() const;
    mutable std::mutex m_slotMutex;
    mutable std::condition_variable m_slotFreed;
    mutable unsigned m_freeSlots;
};
