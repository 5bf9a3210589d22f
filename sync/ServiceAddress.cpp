/*
 * Checks, classifies and tidies a service address purely as text, with no name look-up. Both
 * checks take the host through Authority and Host, so they agree on what it is. They do not trim,
 * so an address with spaces around it must be normalised before IsServiceAddress accepts it.
 */
#include "sync/ServiceAddress.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text)
{
    // tolower is undefined for negative values, so the characters go in as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The part after the scheme up to the path; "" when the scheme is not ours.
std::string Authority(const std::string& address, bool& secure)
{
    const std::string lower = Lower(address);
    std::size_t start = 0;
    if (lower.rfind("http://", 0) == 0)
    {
        start = 7;
        secure = false;
    }
    else if (lower.rfind("https://", 0) == 0)
    {
        start = 8;
        secure = true;
    }
    else
    {
        return std::string();
    }
    const std::size_t end = lower.find_first_of("/?#", start);
    return lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Host(const std::string& authority)
{
    // An IPv6 host has colons of its own, so the brackets mark its end: "[::1]:8080" gives "::1".
    // Without a closing bracket the host is "", which IsServiceAddress refuses.
    if (!authority.empty() && authority[0] == '[')
    {
        const std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

} // namespace

bool IsServiceAddress(const std::string& address)
{
    for (unsigned char c : address)
    {
        if (c <= ' ' || c == 0x7f)
            return false;
    }
    bool secure = false;
    const std::string authority = Authority(address, secure);
    if (authority.empty() || authority.find('@') != std::string::npos)
        return false;
    const std::string host = Host(authority);
    if (host.empty())
        return false;
    const std::size_t colon = authority[0] == '[' ? authority.find("]:") : authority.find(':');
    if (colon != std::string::npos)
    {
        const std::string port = authority.substr(colon + (authority[0] == '[' ? 2 : 1));
        // The length and digit tests must come before stoi: with one to five digits it can neither
        // throw nor overflow.
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)
            || std::stoi(port) < 1 || std::stoi(port) > 65535)
            return false;
    }
    return true;
}

bool SendsPasswordsInClear(const std::string& address)
{
    bool secure = true;
    const std::string authority = Authority(address, secure);
    // An address with another scheme also ends here, so false does not mean that the connection is
    // encrypted.
    if (authority.empty() || secure)
        return false;
    const std::string host = Host(authority);
    // Authority has already lower-cased the host, so "LOCALHOST" matches too.
    return !(host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0);
}

std::string NormalizedServiceAddress(const std::string& address)
{
    const auto first = address.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    std::string text = address.substr(first, address.find_last_not_of(" \t\r\n") - first + 1);
    // ServiceClient appends paths that begin with "/", so a slash left here would be doubled. Text
    // of slashes alone becomes "".
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}
