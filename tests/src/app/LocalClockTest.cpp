// The clock helpers' text forms, and a day number that daylight saving cannot move.
#include <gtest/gtest.h>

#include "app/LocalClock.h"

using pw::LocalClock;

TEST(LocalClock, TextFormsAndDayNumbers)
{
    std::tm t{};
    t.tm_year = 126; // 2026
    t.tm_mon = 2;    // March
    t.tm_mday = 29;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    t.tm_yday = 87;
    EXPECT_EQ(LocalClock::getLocalTimeString(t), "20260329030405");
    EXPECT_EQ(LocalClock::getLocalDateString(t), "20260329");
    int day = LocalClock::getLocalDate(t);
    EXPECT_EQ(day, 126 * 366 + 87);
    // The same day on either side of a change of clocks is the same day.
    std::tm summer = t;
    summer.tm_isdst = 1;
    EXPECT_EQ(LocalClock::getLocalDate(summer), day);
    std::tm next = t;
    next.tm_yday = 88;
    EXPECT_EQ(LocalClock::getLocalDate(next), day + 1);
    EXPECT_EQ(LocalClock::getLocalTimeString().size(), 14u);
}
