// What the trigger recipes and spawners share: the body types as records
// number them, and where a record's rectangle lies from the unit's pivot.
#pragma once

#include "data/GameData.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pw::trigger {

constexpr int kBodyStatic = 0;
constexpr int kBodyKinematic = 1;
constexpr int kBodyDynamic = 2;

// The centre of the record's rectangle seen from the unit's pivot (its anchor,
// middle-bottom by default).
inline Vec2 rectCentreFromPivot(const GameDataPtr& data, const Size& size)
{
    const Vec2 anchor = data->getVec2("anchor", Vec2{0.5f, 0.0f});
    return Vec2{size.width * (0.5f - anchor.x), size.height * (0.5f - anchor.y)};
}

} // namespace pw::trigger
