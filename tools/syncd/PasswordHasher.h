#pragma once

#include <map>
#include <string>

/// Server-side password hashes (Argon2id through libsodium's crypto_pwhash_str).
/// A password that verified once is remembered in memory only as a keyed
/// hash, so every call of a synchronisation run does not pay the full cost.
class PasswordHasher
{
public:
    PasswordHasher();

    /// True when libsodium could be initialised.
    bool IsReady() const { return m_ready; }
    /// The storable hash, "" on failure.
    std::string Hash(const std::string& password) const;
    /// True when the password matches the stored hash.
    bool Verify(const std::string& storedHash, const std::string& password);

private:
    std::string Mac(const std::string& storedHash, const std::string& password) const;

    bool m_ready = false;
    std::string m_key;
    /// Stored hash -> keyed hash of the password that last matched it.
    std::map<std::string, std::string> m_verified;
};
