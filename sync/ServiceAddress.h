#pragma once

#include <string>

/// An address the web service can be reached at: "http://" or "https://"
/// (any case), then a host, an optional port and path; no spaces, no user
/// name or password in it.
bool IsServiceAddress(const std::string& address);

/// True for a plain "http://" address whose host is not this machine
/// (localhost, 127.x.x.x, ::1): the login and password would cross the
/// network readable by anyone on the way.
bool SendsPasswordsInClear(const std::string& address);

/// The address as stored: spaces around and a trailing "/" cut.
std::string NormalizedServiceAddress(const std::string& address);
