// The kinds of entity and character that records and maps name as text, the
// default collision bits each kind of entity gets, and the text lookups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

enum class EntityType : int {
    None = 0,
    Block = 1,
    Trigger = 2,
    Character = 3,
    Decoration = 4,
};

enum class CharacterType : int {
    None = 0,
    Monster = 1,
    Hero = 2,
};

// "", "block", "trigger", "character", "decoration"; "" outside the enumeration.
const std::string& convertEntityTypeToString(EntityType type);
// Exact, case-sensitive: "Block" is None.
EntityType convertStringToEntityType(std::string_view text);
// "", "monster", "hero"; "" outside the enumeration.
const std::string& convertCharacterTypeToString(CharacterType type);
CharacterType convertStringToCharacterType(std::string_view text);

// Index of the first element equal to text, or -1 (also for a null array or a
// count below 1).
int findIndexInArray(const char* const* array, int count, std::string_view text);

// Body filter bits when a record gives none: blocks are category 1 and collide
// with 2, 4 and 8 (mask 14); triggers 2 / 15; characters 4 / 15; others 0 / 0.
std::uint16_t generateDefaultCategoryBits(EntityType type);
std::uint16_t generateDefaultMaskBits(EntityType type);

} // namespace pw
