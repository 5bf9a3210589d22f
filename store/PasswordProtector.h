#pragma once

#include <string>

/// Turns the account password into the form kept in the notepad file and back.
/// The protected form is a version prefix plus base64 of a random nonce and the
/// secret-box ciphertext, under a per-user random key kept in
/// $XDG_CONFIG_HOME/brindlet/notepad.key (or ~/.config/...), created with mode 0600.
class PasswordProtector
{
public:
    /// The prefix that marks a protected value.
    static const char* const kPrefix;

    /// The protected form of password ("" for ""). Creates the key on first use.
    /// Returns false (and a reason in error) when the key cannot be read or made.
    static bool Protect(const std::string& password, std::string& stored, std::string& error);

    /// The password from its stored form. A value without the prefix is a plain
    /// password from an earlier notepad and is returned as it is; a protected
    /// value that cannot be decrypted (another user's key, damaged text) gives "".
    static std::string Unprotect(const std::string& stored);

    /// Whether a stored value is in the protected form.
    static bool IsProtected(const std::string& stored);

    /// Path of the key file for the current user ("" when there is no home folder).
    static std::string KeyPath();
};
