#pragma once

#include "sync/ServiceMessages.h"
#include "tools/syncd/LoginThrottle.h"
#include "tools/syncd/PasswordHasher.h"
#include "tools/syncd/ServerStore.h"

#include <string>

/// How the server answers, chosen on its command line.
struct SyncServiceConfig
{
    /// Oldest client API version still accepted.
    std::string minVersion = "1.1.0.0";
    /// Shown by clients after the version check when not empty.
    std::string message;
    /// Unknown logins become accounts with the password they bring.
    bool allowSignup = false;
};

/// Fault texts the operations send.
extern const char* const kWrongLoginFault;
extern const char* const kThrottledFault;

/// The four operations on the server's store, free of SOAP. Operations that
/// need an account return false with a fault text for the caller to send.
/// Safe to call from several threads at once. address is the caller's, for
/// counting failed logins (without a throttle it is not used).
class SyncService
{
public:
    SyncService(ServerStore& store, PasswordHasher& hasher, const SyncServiceConfig& config,
                LoginThrottle* throttle = nullptr);

    std::string VersionAnswer(const std::string& version) const;
    bool List(const std::string& login, const std::string& password, ListAnswer& answer, std::string& fault,
              const std::string& address = std::string());
    bool Fetch(const std::string& login, const std::string& password, const std::string& id,
               NoteAnswer& answer, std::string& fault, const std::string& address = std::string());
    bool Store(const NoteUpload& note, std::string& fault, const std::string& address = std::string());

    /// Adds an account or replaces its password.
    bool AddAccount(const std::string& login, const std::string& password, std::string& error);

private:
    bool Authenticate(const std::string& login, const std::string& password, const std::string& address,
                      std::string& fault);
    bool CheckPassword(const std::string& login, const std::string& password, std::string& fault);

    ServerStore& m_store;
    PasswordHasher& m_hasher;
    const SyncServiceConfig m_config;
    LoginThrottle* m_throttle;
};

/// True when the dotted version is at least the minimum, compared number by number.
bool VersionAtLeast(const std::string& version, const std::string& minimum);
