#include "PasswordHasher.h"

#include <sodium.h>

PasswordHasher::PasswordHasher()
{
    m_ready = sodium_init() >= 0;
    if (m_ready)
    {
        m_key.resize(crypto_generichash_KEYBYTES);
        randombytes_buf(&m_key[0], m_key.size());
    }
}

std::string PasswordHasher::Hash(const std::string& password) const
{
    if (!m_ready)
        return std::string();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::string();
    return out;
}

std::string PasswordHasher::Mac(const std::string& storedHash, const std::string& password) const
{
    // Bind the remembered password to the exact stored hash, so a changed
    // password in the database invalidates it.
    unsigned char mac[crypto_generichash_BYTES];
    crypto_generichash_state state;
    crypto_generichash_init(&state, reinterpret_cast<const unsigned char*>(m_key.data()), m_key.size(),
                            sizeof mac);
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

bool PasswordHasher::Verify(const std::string& storedHash, const std::string& password)
{
    if (!m_ready || storedHash.empty())
        return false;
    const std::string mac = Mac(storedHash, password);
    const auto known = m_verified.find(storedHash);
    if (known != m_verified.end() && sodium_memcmp(mac.data(), known->second.data(), mac.size()) == 0)
        return true;
    // crypto_pwhash_str_verify wants a NUL-terminated string of bounded size.
    if (storedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    if (crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) != 0)
        return false;
    if (m_verified.size() >= 256)
        m_verified.clear();
    m_verified[storedHash] = mac;
    return true;
}
