// Local wall-clock helpers: the user data store stamps its saves with them and
// tells a new day from the last one.
#pragma once

#include <ctime>
#include <string>

namespace pw {

class LocalClock {
public:
    // The broken-down local time of now.
    static std::tm getLocalTime();
    // Year, month, day, hour, minute, second: fourteen digits for years 1000 to 9999.
    static std::string getLocalTimeString();
    static std::string getLocalTimeString(const std::tm& time);
    // Year, month, day: eight digits.
    static std::string getLocalDateString();
    static std::string getLocalDateString(const std::tm& time);
    // A day number, only for telling whether the day has changed: (years since
    // 1900) x 366 + day of the year. Daylight saving takes no part, so the change
    // of clocks neither skips a day nor counts one twice.
    static int getLocalDate();
    static int getLocalDate(const std::tm& time);
};

} // namespace pw
