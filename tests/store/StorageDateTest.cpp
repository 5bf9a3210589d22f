/*
 * Checks the conversion between storage texts such as 2009-03-14 17:05:09 and points in time, read
 * as local time. The result depends on the process-wide TZ setting, so the fixture sets a zone and
 * puts the old one back, and a change of TZ is followed by tzset. Parsing changes its output only
 * on success, and an empty StorageTime stands for no valid time. The clock behind StorageNowText
 * is shared as well and must be reset after use.
 */
#include "store/StorageDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Storage dates are local time: pin a zone with daylight saving so the tests
// mean the same thing everywhere.
class StorageDateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_oldTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_oldTz;
    bool m_hadTz = false;
};

TEST_F(StorageDateTest, RoundTripsValidTexts)
{
    // The last text is the epoch itself in Warsaw, then at UTC+1, so a time of zero seconds must
    // not be mistaken for no time.
    for (const char* text : {"2009-03-14 17:05:09", "2000-02-29 00:00:00", "1999-12-31 23:59:59",
                             "2024-07-01 12:30:00", "1970-01-01 01:00:00"})
    {
        StorageTime t;
        ASSERT_TRUE(ParseStorageDate(text, t)) << text;
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(FormatStorageDate(t), text);
    }
}

TEST_F(StorageDateTest, IsLocalTime)
{
    StorageTime t;
    ASSERT_TRUE(ParseStorageDate("2009-07-14 17:05:09", t)); // CEST, UTC+2
    // The instant is 15:05:09 UTC, two hours behind the text.
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*t), 1247583909);
}

TEST_F(StorageDateTest, RejectsMalformedTextAndKeepsValue)
{
    StorageTime kept;
    ASSERT_TRUE(ParseStorageDate("2001-01-01 01:01:01", kept));
    // Impossible dates must be refused, not carried over: mktime would turn 2009-02-29 into 1
    // March. The sign and the letters catch number parsing that accepts +009 or stops early at
    // 20a9.
    for (const char* text :
         {"", "2009-03-14", "2009-03-14 17:05", "2009-03-14 17:05:09 ", " 2009-03-14 17:05:09",
          "2009/03/14 17:05:09", "2009-03-14T17:05:09", "2009-13-14 17:05:09", "2009-00-14 17:05:09",
          "2009-02-29 17:05:09", "2009-04-31 10:00:00", "2009-03-00 17:05:09", "2009-03-14 24:00:00",
          "2009-03-14 17:60:09", "2009-03-14 17:05:60", "20a9-03-14 17:05:09", "+009-03-14 17:05:09",
          "2009-03-14 17:05:0x", "2009-03-14 17:05:09.123"})
    {
        StorageTime t = kept;
        EXPECT_FALSE(ParseStorageDate(text, t)) << text;
        EXPECT_EQ(t, kept) << text;
    }
}

TEST_F(StorageDateTest, AgreesWithMktimeAcrossDaylightSavingChanges)
{
    // Zones with whole-hour, half-hour offset and half-hour daylight saving changes.
    for (const char* zone : {"Europe/Warsaw", "America/St_Johns", "Australia/Lord_Howe", "UTC"})
    {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        int checked = 0;
        // Covers 366 days from the start of 2021 in UTC; the uneven step of 2231 seconds varies
        // the minutes and seconds.
        for (std::time_t t = 1609459200; t < 1609459200 + 366 * 86400; t += 37 * 60 + 11)
        {
            std::tm local{};
            localtime_r(&t, &local);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
            std::tm again = local;
            again.tm_isdst = -1;
            const std::time_t expected = std::mktime(&again);
            StorageTime parsed;
            ASSERT_TRUE(ParseStorageDate(text, parsed)) << text;
            // In the repeated hour of autumn both readings are right; the text must hold.
            EXPECT_EQ(FormatStorageDate(parsed), text);
            if (std::chrono::system_clock::to_time_t(*parsed) == expected)
                ++checked;
        }
        // The loop makes 14,175 readings for a zone (31,622,400 seconds in steps of 2231), so the
        // bound leaves room for those in the repeated hour.
        EXPECT_GT(checked, 13000);
    }
}

TEST_F(StorageDateTest, FollowsAChangeOfZone)
{
    // Each text is read a few times in a row, so whatever a zone taught about
    // its offsets is in use when the next zone takes over.
    const auto parse = [](const char* zone, const char* text) {
        setenv("TZ", zone, 1);
        tzset();
        std::time_t seconds = 0;
        for (int i = 0; i < 3; ++i)
        {
            StorageTime t;
            EXPECT_TRUE(ParseStorageDate(text, t)) << zone << " " << text;
            seconds = t ? std::chrono::system_clock::to_time_t(*t) : 0;
        }
        return seconds;
    };
    // Noon in June is 10:00 UTC in Warsaw and 14:30 UTC in St. John's, hence 7200 seconds less and
    // 9000 more than the UTC value. The second round returns to zones already used.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(parse("Europe/Warsaw", "2021-06-01 12:00:00"), 1622541600);
        EXPECT_EQ(parse("UTC", "2021-06-01 12:00:00"), 1622548800);
        EXPECT_EQ(parse("America/St_Johns", "2021-06-01 12:00:00"), 1622557800);
        EXPECT_EQ(parse("Europe/Warsaw", "2021-12-01 12:00:00"), 1638356400);
    }
}

TEST_F(StorageDateTest, TimeInSpringGapStillParses)
{
    StorageTime t;
    ASSERT_TRUE(ParseStorageDate("2021-03-28 02:30:00", t)); // skipped by the clocks in Warsaw
    // Only the date is checked: 02:30 does not exist that night, and the reading may move to
    // either side of the gap.
    EXPECT_EQ(FormatStorageDate(t).substr(0, 11), "2021-03-28 ");
}

TEST_F(StorageDateTest, InvalidTimeFormatsEmpty)
{
    EXPECT_EQ(FormatStorageDate(StorageTime{}), "");
}

TEST_F(StorageDateTest, DropsMilliseconds)
{
    StorageTime t;
    ASSERT_TRUE(ParseStorageDate("2009-03-14 17:05:09", t));
    *t += std::chrono::milliseconds(999);
    // The time 17:05:09.999 is cut, not rounded up to 17:05:10.
    EXPECT_EQ(FormatStorageDate(t), "2009-03-14 17:05:09");
}

TEST_F(StorageDateTest, ClockCanBeReplaced)
{
    StorageTime fixed;
    ASSERT_TRUE(ParseStorageDate("2009-03-14 17:05:09", fixed));
    SetStorageClock([fixed] { return *fixed; });
    EXPECT_EQ(StorageNowText(), "2009-03-14 17:05:09");
    // An empty function brings the real clock back; without it later code would go on seeing the
    // fixed time.
    SetStorageClock({});
    EXPECT_NE(StorageNowText(), "2009-03-14 17:05:09");
}

} // namespace
