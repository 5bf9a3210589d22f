#pragma once

#include <string>

/// The web-service account of a notepad, as the login dialog and the wizard pass it around.
struct Account
{
    std::string login;
    std::string password; ///< in clear in memory; protected only in the file
    bool autologin = false;
};
