// Which addresses the web-service field takes, and which get the warning.
#include "sync/ServiceAddress.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase
{
    const char* address;
    bool valid;
    bool clear;
};

TEST(ServiceAddress, ValidityAndTheClearTextWarning)
{
    const AddressCase cases[] = {
        {"http://sync.brindlet.example", true, true},
        {"HTTP://sync.brindlet.example:8080/api", true, true},
        {"https://sync.brindlet.example", true, false},
        {"http://localhost:8080", true, false},
        {"http://127.0.0.1:5000", true, false},
        {"http://[::1]:5000", true, false},
        {"http://[2001:db8::1]:80", true, true},
        {"ftp://sync.brindlet.example", false, false},
        {"sync.brindlet.example", false, false},
        {"http://", false, true},
        {"http://:80", false, true},
        {"http://host:0", false, true},
        {"http://host:65536", false, true},
        {"http://host:8x", false, true},
        {"http://ala:kot@host", false, true},
        {"http://ho st", false, true},
        {"", false, false},
    };
    for (const AddressCase& c : cases)
    {
        EXPECT_EQ(IsServiceAddress(c.address), c.valid) << c.address;
        if (c.valid)
            EXPECT_EQ(SendsPasswordsInClear(c.address), c.clear) << c.address;
    }
}

TEST(ServiceAddress, StoredWithoutSpacesAroundOrATrailingSlash)
{
    EXPECT_EQ(NormalizedServiceAddress("  https://sync.example/api//  "), "https://sync.example/api");
    EXPECT_EQ(NormalizedServiceAddress("   "), "");
}

} // namespace
