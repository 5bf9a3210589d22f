#include "store/StorageDate.h"

#include <array>
#include <cstdlib>
#include <ctime>

namespace {

std::function<std::chrono::system_clock::time_point()>& Clock()
{
    static std::function<std::chrono::system_clock::time_point()> clock;
    return clock;
}

bool ReadDigits(const std::string& text, size_t pos, size_t count, int& value)
{
    value = 0;
    for (size_t i = pos; i < pos + count; ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = static_cast<int>(year - era * 400);
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::time_t FieldsAsUtc(const std::tm& local)
{
    return static_cast<std::time_t>(DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
                                        * 86400
                                    + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

bool SameLocalTime(std::time_t t, const std::tm& wanted)
{
    std::tm local{};
    return localtime_r(&t, &local) && local.tm_year == wanted.tm_year && local.tm_mon == wanted.tm_mon
           && local.tm_mday == wanted.tm_mday && local.tm_hour == wanted.tm_hour
           && local.tm_min == wanted.tm_min && local.tm_sec == wanted.tm_sec;
}

// The local time's UTC offset at t.
long UtcOffset(std::time_t t)
{
    std::tm local{};
    return localtime_r(&t, &local) ? local.tm_gmtoff : 0;
}

// Local fields to a time. mktime re-reads the zone file on every call (a stat
// per note when a list of 100,000 is read), so the offset is looked up with
// localtime_r instead and the answer checked; mktime handles what fails the
// check (a time inside a daylight-saving gap).
bool LocalToTime(std::tm local, std::time_t& result)
{
    const std::time_t asUtc = FieldsAsUtc(local);
    std::time_t guess = asUtc - UtcOffset(asUtc);
    guess = asUtc - UtcOffset(guess);
    if (SameLocalTime(guess, local))
    {
        result = guess;
        return true;
    }
    local.tm_isdst = -1; // let the time zone rules decide
    const std::tm wanted = local;
    result = std::mktime(&local);
    return result != static_cast<std::time_t>(-1) || SameLocalTime(result, wanted);
}

// The UTC offset of recently read local days. A list of 100,000 notes turns
// every `updated` text into a time, and three localtime_r calls a row cost
// more than the query itself; on a day the clocks did not change, the answer
// is plain arithmetic.
struct DayOffset
{
    // A day is probed when it is read a second time: a list whose notes each
    // fall on a different day should not pay for probes it never uses.
    enum State
    {
        Empty,
        SeenOnce,
        Regular,
        Irregular
    };
    long long day = 0;
    long offset = 0;
    State state = Empty;
};

struct DayOffsets
{
    bool hadTz = false;
    std::string tz;
    std::array<DayOffset, 4096> slots{};
};

// Probes this far either side of a day: no zone changes its offset and back
// within that.
constexpr std::time_t kDayMargin = 6 * 3600;

// The offsets for the zone in force; forgotten when TZ changes.
DayOffsets& Offsets()
{
    thread_local DayOffsets offsets;
    const char* tz = std::getenv("TZ");
    if (offsets.hadTz != (tz != nullptr) || (tz && offsets.tz != tz))
    {
        offsets.hadTz = tz != nullptr;
        offsets.tz = tz ? tz : "";
        offsets.slots.fill(DayOffset{});
    }
    return offsets;
}

DayOffset& SlotFor(DayOffsets& offsets, long long day)
{
    return offsets.slots[static_cast<std::size_t>(day) % offsets.slots.size()];
}

// Notes that a day was read at t, the second time finding out whether the
// offset at t held all through that local day.
void RememberDay(DayOffsets& offsets, long long day, std::time_t t)
{
    DayOffset& slot = SlotFor(offsets, day);
    if (slot.state == DayOffset::Empty || slot.day != day)
    {
        slot.day = day;
        slot.state = DayOffset::SeenOnce;
        return;
    }
    if (slot.state != DayOffset::SeenOnce)
        return;
    const long offset = UtcOffset(t);
    const std::time_t dayStart = static_cast<std::time_t>(day * 86400 - offset);
    const bool regular =
        UtcOffset(dayStart - kDayMargin) == offset && UtcOffset(dayStart + 86400 + kDayMargin) == offset;
    slot.offset = offset;
    slot.state = regular ? DayOffset::Regular : DayOffset::Irregular;
}

} // namespace

std::string FormatStorageDate(const StorageTime& time)
{
    if (!time)
        return "";
    // Floor to whole seconds, also for times before the epoch.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time->time_since_epoch());
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    if (!localtime_r(&t, &local))
        return "";
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buffer, n);
}

bool ParseStorageDate(const std::string& text, StorageTime& time)
{
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':'
        || text[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day)
        || !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute)
        || !ReadDigits(text, 17, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59
        || second > 59)
        return false;

    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    DayOffsets& offsets = Offsets();
    const long long dayNumber = DaysFromCivil(year, month, day);
    const DayOffset& slot = SlotFor(offsets, dayNumber);
    const bool known = slot.state == DayOffset::Regular && slot.day == dayNumber;
    std::time_t t = static_cast<std::time_t>(dayNumber * 86400 + hour * 3600 + minute * 60 + second)
                    - (known ? slot.offset : 0);
    if (!known && !LocalToTime(local, t))
        return false;
    // The clock counts nanoseconds: about 292 years either side of 1970. A year
    // outside that (9999 is valid text) would overflow in the conversion.
    using Seconds = std::chrono::seconds;
    constexpr auto kMax =
        std::chrono::duration_cast<Seconds>(std::chrono::system_clock::duration::max()).count();
    constexpr auto kMin =
        std::chrono::duration_cast<Seconds>(std::chrono::system_clock::duration::min()).count();
    if (t >= kMax || t <= kMin)
        return false;
    if (!known)
        RememberDay(offsets, dayNumber, t);
    time = std::chrono::system_clock::from_time_t(t);
    return true;
}

std::chrono::system_clock::time_point StorageNow()
{
    const auto& clock = Clock();
    return clock ? clock() : std::chrono::system_clock::now();
}

std::string StorageNowText()
{
    return FormatStorageDate(StorageNow());
}

void SetStorageClock(std::function<std::chrono::system_clock::time_point()> clock)
{
    Clock() = std::move(clock);
}
