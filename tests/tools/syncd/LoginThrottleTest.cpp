// Failed-login limits, on a clock the test moves by hand.
#include "tools/syncd/LoginThrottle.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Each test gets its own throttle and its own clock, so no failure count carries over from one
// case to the next.
class LoginThrottleFixture : public testing::Test
{
protected:
    // The throttle asks this lambda for the time, so a test moves time just by adding to now, with
    // no sleeping. The lambda holds the fixture's address, so the fixture must stay where it is.
    LoginThrottleFixture() : throttle(Limits(), [this] { return now; }) {}

    // The three limits differ so that a test can reach one without the others: three failures on
    // one pair of login and address leave the address at 3 of 5 and the login at 3 of 6.
    static ThrottleLimits Limits()
    {
        ThrottleLimits limits;
        limits.perLoginAndAddress = 3;
        limits.perAddress = 5;
        limits.perLogin = 6;
        limits.window = 60s;
        limits.backoff = 30s;
        return limits;
    }

    void Fail(const std::string& login, const std::string& address, int times)
    {
        for (int i = 0; i < times; ++i)
            throttle.RecordFailure(login, address);
    }

    // Declared before throttle so that it has a value before the clock lambda can be called.
    std::chrono::steady_clock::time_point now{std::chrono::hours(1000)};
    LoginThrottle throttle;
};

TEST_F(LoginThrottleFixture, OneAddressOnOneLoginWaitsAfterTheLimitThenMayTryAgain)
{
    Fail("ala", "a1", 2);
    EXPECT_TRUE(throttle.Allows("ala", "a1"));
    Fail("ala", "a1", 1);
    EXPECT_FALSE(throttle.Allows("ala", "a1"));
    EXPECT_TRUE(throttle.Allows("ala", "a2")) << "another address on the same login";
    EXPECT_TRUE(throttle.Allows("ola", "a1")) << "the same address on another login";
    // 29 s is one second short of the 30 s back-off, and the next step lands exactly on 30 s,
    // where the login must already be allowed.
    now += 29s;
    EXPECT_FALSE(throttle.Allows("ala", "a1"));
    now += 1s;
    EXPECT_TRUE(throttle.Allows("ala", "a1")) << "the back-off is over";
}

TEST_F(LoginThrottleFixture, FailuresSpreadOverMoreThanAWindowNeverBlock)
{
    // Two failures stay under the limit of 3, and 61 s outlasts the 60 s window, so twenty
    // failures in all never add up.
    for (int i = 0; i < 10; ++i)
    {
        Fail("ala", "a1", 2);
        now += 61s;
        EXPECT_TRUE(throttle.Allows("ala", "a1")) << i;
    }
}

TEST_F(LoginThrottleFixture, SuccessClearsTheAddressCountOnThatLogin)
{
    // Without the success in between, 2 + 2 failures would pass the pair limit of 3.
    Fail("ala", "a1", 2);
    throttle.RecordSuccess("ala", "a1");
    Fail("ala", "a1", 2);
    EXPECT_TRUE(throttle.Allows("ala", "a1"));
}

TEST_F(LoginThrottleFixture, OneAddressSprayingManyLoginsIsStopped)
{
    // Each login fails just once, so only the address total reaches its limit of 5, and it then
    // blocks a login never tried before.
    for (int i = 0; i < 5; ++i)
        Fail("login" + std::to_string(i), "a1", 1);
    EXPECT_FALSE(throttle.Allows("someone-new", "a1"));
    EXPECT_TRUE(throttle.Allows("someone-new", "a2"));
}

TEST_F(LoginThrottleFixture, LoginUnderAttackFromManyAddressesStaysOpenToCleanAddresses)
{
    // Five failures from five addresses leave the login at 5 of 6. The sixth reaches the limit,
    // and from then on the addresses that failed on this login are refused.
    for (int i = 0; i < 5; ++i)
        Fail("ala", "bot" + std::to_string(i), 1);
    EXPECT_TRUE(throttle.Allows("ala", "bot0")) << "below the login's limit";
    Fail("ala", "bot5", 1);
    EXPECT_FALSE(throttle.Allows("ala", "bot0")) << "a guesser gets no second try";
    EXPECT_FALSE(throttle.Allows("ala", "bot5"));
    EXPECT_TRUE(throttle.Allows("ala", "home")) << "the owner's address has failed nothing";
    EXPECT_TRUE(throttle.Allows("ola", "bot0")) << "other logins are not affected";
}

TEST_F(LoginThrottleFixture, LoginAndAddressCannotImitateAnotherPair)
{
    // Both pairs join to "abc", so a key made by plain joining would block the second pair as
    // well.
    Fail("ab", "c", 3);
    EXPECT_FALSE(throttle.Allows("ab", "c"));
    EXPECT_TRUE(throttle.Allows("a", "bc"));
}

} // namespace
