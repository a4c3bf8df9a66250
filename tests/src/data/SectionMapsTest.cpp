// The sections a folder holds: only names the game can load, only with both
// maps, each once and in play order.
#include "data/SectionMaps.h"

#include <gtest/gtest.h>

#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

TEST(SectionMapsTest, FindsPairedWellNamedMapsInPlayOrder)
{
    test::ScratchDir scratch;
    for (const char* file : {"map/1_10_2_black.tmx", "map/1_10_2_white.tmx", "map/1_2_1_black.tmx",
                             "map/1_2_1_white.tmx", "map/1_3_1_black.tmx", // no white twin
                             "map/01_4_1_black.tmx", "map/01_4_1_white.tmx", "map/1_5_1b_black.tmx",
                             "map/1_5_1b_white.tmx", "map/1_6_black.tmx", "map/1_6_white.tmx"}) {
        scratch.write(file, "x");
    }
    const std::vector<SectionNumber> found = findSectionsWithBothMaps(scratch.path());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ((std::vector<int>{found[0].chapter, found[0].level, found[0].section}), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ((std::vector<int>{found[1].chapter, found[1].level, found[1].section}), (std::vector<int>{1, 10, 2}));
    EXPECT_TRUE(findSectionsWithBothMaps(scratch.path() + "nowhere").empty());
}

} // namespace
} // namespace pw
