// A picture a level designer painted on a map's "decoration" layer: a sprite
// placed by grid cell, a still cut of the tileset image or a looping frame
// animation. Decorations live in one of their world's decoration layers.
#pragma once

#include "data/GameData.h"
#include "engine/assets/Animation.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/Sprite.h"
#include "world/GameEntity.h"

namespace pw {

class Texture2D;

class Decoration : public GameEntity, public Sprite {
public:
    // Tag of the looping frame animation, so that fades never stop it.
    static constexpr int kAnimationActionTag = 0x0DEC;

    // A still picture: that rectangle (pixels, origin at the image's top-left)
    // of the texture. Null for a null texture or an empty rectangle.
    static Decoration* create(Texture2D* texture, const Rect& rect);
    // An animated picture from its record: "animationPath", "frameCount"
    // (default 1), "frameInterval" (seconds, default 0.1). Frame i, for i from 0
    // to frameCount - 1, is named "<animationPath>/<i>.png": a sprite frame of
    // that name when a loaded sheet has one, else a picture file of that name.
    // The frames loop for ever, frameInterval apart. Null (logged) when the path
    // is not a plain relative asset name or no frame can be found.
    static Decoration* create(const GameDataPtr& data);

    ~Decoration() override;

    // Places the picture on the grid: its lower-left corner on the lower-left
    // corner of `coord` (y counted from the bottom row), stretched to
    // sizeInCells blocks (a block is one tile of the world's map). In a world
    // without a map the picture keeps its own size.
    virtual void initDecoration(const Vec2& coord, const Size& sizeInCells);

    const Vec2& getOriginCoord() const { return _originCoord; }
    const Size& getDecorationSize() const { return _decorationSize; }
    // Whether the grid cell lies under the picture.
    bool coversCoord(const Vec2& coord) const;

    // Null for a still picture.
    Animation* getAnimation() const { return _animation.get(); }
    const GameDataPtr& getData() const { return _data; }

protected:
    Decoration();
    bool initWithTextureRect(Texture2D* texture, const Rect& rect);
    bool initWithData(const GameDataPtr& data);

private:
    Vec2 _originCoord;
    Size _decorationSize{1.0f, 1.0f};
    RefPtr<Animation> _animation;
    GameDataPtr _data;
};

} // namespace pw
