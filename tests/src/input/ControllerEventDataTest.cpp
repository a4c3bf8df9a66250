// The key table and the key-to-direction mapping that replays and listeners rely on.
#include "input/ControllerEventData.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// A fixed table ties each key's number, name and direction together, and lookups are checked from
// number to name and back. The numbers are written out instead of taken from ControllerKey, so
// renumbering a key fails here. Further tests show that unknown numbers and names give None or an
// empty name rather than an error.
TEST(ControllerEventDataTest, KeyTableNamesAndDirections)
{
    struct Row {
        int key;
        const char* name;
        Direction direction;
    };
    const Row rows[] = {
        {0, "left", Direction::Left},       {1, "right", Direction::Right},  {2, "up", Direction::Up},
        {3, "down", Direction::Down},       {4, "a", Direction::None},       {5, "b", Direction::None},
        {6, "x", Direction::None},          {7, "y", Direction::None},       {8, "pageup", Direction::None},
        {9, "pagedown", Direction::None},   {10, "enter", Direction::None},  {12, "pause", Direction::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(isControllerKey(row.key));
        EXPECT_EQ(getControllerKeyName(row.key), row.name);
        EXPECT_EQ(getControllerKeyByName(row.name), row.key);
        EXPECT_EQ(convertKeyToDirection(row.key), row.direction);
    }
    EXPECT_EQ(ControllerKey::Pause, 12);
    EXPECT_EQ(ControllerKey::None, 13);
}

TEST(ControllerEventDataTest, GapNoneAndStrangersAreNoKeys)
{
    // 11 is the gap between enter and pause, 13 is None itself, and -1 and 14 lie just outside the
    // range.
    for (int key : {-1, 11, 13, 14, 1000}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(isControllerKey(key));
        EXPECT_EQ(getControllerKeyName(key), "");
        EXPECT_EQ(convertKeyToDirection(key), Direction::None);
    }
    // Names must match exactly, case included: "left" and "pageup" are keys, "Left" and "page_up"
    // are not.
    for (const char* name : {"", "Left", "A", "none", "page_up", "jump"}) {
        EXPECT_EQ(getControllerKeyByName(name), ControllerKey::None) << name;
    }
}

TEST(ControllerEventDataTest, RecordKeepsTypeAndKey)
{
    const ControllerEventData data(ControllerEventType::Released, ControllerKey::B);
    EXPECT_EQ(data.getType(), 1);
    EXPECT_EQ(data.getKey(), 5);
}

} // namespace
} // namespace pw
