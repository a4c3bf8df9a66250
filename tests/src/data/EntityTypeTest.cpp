// Entity and character kinds as records spell them, and the collision bits a
// body gets when its record names none.
#include "data/EntityType.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(EntityTypeTest, TextsConvertExactlyAndCaseSensitively)
{
    const std::pair<EntityType, const char*> entities[] = {
        {EntityType::None, ""},           {EntityType::Block, "block"},           {EntityType::Trigger, "trigger"},
        {EntityType::Character, "character"}, {EntityType::Decoration, "decoration"},
    };
    // Each pair is checked both ways. None is paired with the empty text, so a record without a
    // type and one with an unknown type both read as None.
    for (const auto& [type, text] : entities) {
        EXPECT_EQ(convertEntityTypeToString(type), text);
        EXPECT_EQ(convertStringToEntityType(text), type) << text;
    }
    EXPECT_EQ(convertStringToEntityType("Block"), EntityType::None);
    EXPECT_EQ(convertEntityTypeToString(static_cast<EntityType>(9)), "");

    EXPECT_EQ(convertStringToCharacterType("hero"), CharacterType::Hero);
    EXPECT_EQ(convertStringToCharacterType("monster"), CharacterType::Monster);
    EXPECT_EQ(convertStringToCharacterType("Hero"), CharacterType::None);
    EXPECT_EQ(convertCharacterTypeToString(CharacterType::Monster), "monster");
    EXPECT_EQ(convertCharacterTypeToString(CharacterType::None), "");

    // "b" stands twice, and the first place, 1, is the answer. A name that is not there gives -1,
    // and so does a null array even though its count says 3.
    const char* names[] = {"a", "b", "b"};
    EXPECT_EQ(findIndexInArray(names, 3, "b"), 1);
    EXPECT_EQ(findIndexInArray(names, 3, "c"), -1);
    EXPECT_EQ(findIndexInArray(nullptr, 3, "a"), -1);
}

TEST(EntityTypeTest, DefaultCollisionBitsKeepBlocksFromCollidingWithBlocks)
{
    EXPECT_EQ(generateDefaultCategoryBits(EntityType::Block), 1);
    // Blocks, triggers and characters own the bits 1, 2 and 4. A block's mask is 14, which is 8 +
    // 4 + 2: each of the low four bits except its own. Triggers and characters take all four, 15.
    EXPECT_EQ(generateDefaultMaskBits(EntityType::Block), 14);
    EXPECT_EQ(generateDefaultCategoryBits(EntityType::Trigger), 2);
    EXPECT_EQ(generateDefaultMaskBits(EntityType::Trigger), 15);
    EXPECT_EQ(generateDefaultCategoryBits(EntityType::Character), 4);
    EXPECT_EQ(generateDefaultMaskBits(EntityType::Character), 15);
    // With no category bit a decoration can't match any mask, so by default nothing collides with
    // it.
    EXPECT_EQ(generateDefaultCategoryBits(EntityType::Decoration), 0);
    EXPECT_EQ(generateDefaultMaskBits(EntityType::None), 0);
    // Box2D's rule: two fixtures touch when each one's mask has the other's category.
    auto collide = [](EntityType a, EntityType b) {
        return (generateDefaultMaskBits(a) & generateDefaultCategoryBits(b)) != 0
            && (generateDefaultMaskBits(b) & generateDefaultCategoryBits(a)) != 0;
    };
    // 14 & 1 is 0, so two blocks pass through each other. For a block and a character 14 & 4 and
    // 15 & 1 are both non-zero, so they touch.
    EXPECT_FALSE(collide(EntityType::Block, EntityType::Block));
    EXPECT_TRUE(collide(EntityType::Block, EntityType::Character));
    EXPECT_TRUE(collide(EntityType::Trigger, EntityType::Character));
    EXPECT_TRUE(collide(EntityType::Character, EntityType::Character));
}

} // namespace
} // namespace pw
