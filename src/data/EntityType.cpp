/*
 * Maps entity and character kinds to their record texts and back, and supplies default collision
 * bits by entity kind. The enum value is the index into the text tables. Each text list exists
 * twice, as const char* for parsing and as std::string for printing, so a new kind must be added
 * to both at the same position.
 */
#include "data/EntityType.h"

#include <array>

namespace pw {
namespace {

constexpr std::array<const char*, 5> kEntityTypeTexts = {"", "block", "trigger", "character", "decoration"};
constexpr std::array<const char*, 3> kCharacterTypeTexts = {"", "monster", "hero"};

// The same texts as strings, so that callers can hold the returned reference.
const std::string& entityTypeText(int index)
{
    static const std::array<std::string, 5> texts = {"", "block", "trigger", "character", "decoration"};
    // Entry 0 is None's empty text and doubles as the answer for values out of range.
    return index >= 0 && index < 5 ? texts[static_cast<std::size_t>(index)] : texts[0];
}

const std::string& characterTypeText(int index)
{
    static const std::array<std::string, 3> texts = {"", "monster", "hero"};
    return index >= 0 && index < 3 ? texts[static_cast<std::size_t>(index)] : texts[0];
}

} // namespace

const std::string& convertEntityTypeToString(EntityType type)
{
    return entityTypeText(static_cast<int>(type));
}

EntityType convertStringToEntityType(std::string_view text)
{
    // Index 0 is None's empty text; any unknown text is None as well.
    int i = text.empty() ? -1 : findIndexInArray(kEntityTypeTexts.data(), static_cast<int>(kEntityTypeTexts.size()), text);
    // Both -1 for unknown text and 0 for None fail this test, so just the indices 1 to 4 are cast.
    return i > 0 ? static_cast<EntityType>(i) : EntityType::None;
}

const std::string& convertCharacterTypeToString(CharacterType type)
{
    return characterTypeText(static_cast<int>(type));
}

CharacterType convertStringToCharacterType(std::string_view text)
{
    int i = text.empty() ? -1
                         : findIndexInArray(kCharacterTypeTexts.data(), static_cast<int>(kCharacterTypeTexts.size()), text);
    return i > 0 ? static_cast<CharacterType>(i) : CharacterType::None;
}

int findIndexInArray(const char* const* array, int count, std::string_view text)
{
    if (!array) return -1;
    for (int i = 0; i < count; ++i) {
        // Null elements are skipped, since comparing a string_view with a null char pointer is
        // undefined.
        if (array[i] && text == array[i]) return i;
    }
    return -1;
}

std::uint16_t generateDefaultCategoryBits(EntityType type)
{
    switch (type) {
    case EntityType::Block: return 1;
    case EntityType::Trigger: return 2;
    case EntityType::Character: return 4;
    default: return 0;
    }
}

std::uint16_t generateDefaultMaskBits(EntityType type)
{
    switch (type) {
    // 14 is 2 + 4 + 8, which leaves out 1, the blocks' own category: 14 & 1 is 0, while 14 & 4
    // admits characters.
    case EntityType::Block: return 14; // not other blocks: terrain never collides with itself
    case EntityType::Trigger:
    case EntityType::Character: return 15;
    default: return 0;
    }
}

} // namespace pw
