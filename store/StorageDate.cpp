#include "store/StorageDate.h"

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
    for (size_t i = pos; i < pos + count; ++i) {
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
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' '
        || text[13] != ':' || text[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month)
        || !ReadDigits(text, 8, 2, day) || !ReadDigits(text, 11, 2, hour)
        || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23
        || minute > 59 || second > 59)
        return false;

    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1; // let the time zone rules decide
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1) && (local.tm_year != 69 || local.tm_sec != 59))
        return false;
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
