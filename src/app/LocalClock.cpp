/*
 * The forms without an argument read the clock and hand the result to the overloads taking a
 * std::tm, which do the formatting and give the same answer for the same time.
 */
#include "app/LocalClock.h"

#include <cstdio>

namespace pw {

std::tm LocalClock::getLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills our own struct, not the static one that localtime shares between callers.
    localtime_r(&now, &local);
    return local;
}

std::string LocalClock::getLocalTimeString()
{
    return getLocalTimeString(getLocalTime());
}

std::string LocalClock::getLocalTimeString(const std::tm& t)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

std::string LocalClock::getLocalDateString()
{
    return getLocalDateString(getLocalTime());
}

std::string LocalClock::getLocalDateString(const std::tm& t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buffer;
}

int LocalClock::getLocalDate()
{
    return getLocalDate(getLocalTime());
}

int LocalClock::getLocalDate(const std::tm& t)
{
    // tm_yday is at most 365, so two days never share a number. The numbers may have gaps: 31
    // December 2023 gives 123 * 366 + 364 = 45382, the next day 45384.
    return t.tm_year * 366 + t.tm_yday;
}

} // namespace pw
