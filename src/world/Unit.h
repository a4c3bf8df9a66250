// A thing placed in a world that is also a scene node and is built from a
// game-data record: its renderer, rigid body and status are attached from that
// record. Units live in their world's unit layer (characters under the world's
// front layer), which owns them.
#pragma once

#include <string>

#include "data/Direction.h"
#include "data/GameData.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"
#include "world/GameEntity.h"

class b2Fixture;

namespace pw {

class RenderComp;
class RigidbodyComp;
class CompBase;
class IndieAnimationCache;
class DetectorComp;

class Unit : public GameEntity, public Node {
public:
    // A plain unit of that entity type, not yet bound to a world or loaded.
    static Unit* create(EntityType type);

    ~Unit() override;

    virtual RenderComp* getRenderer() const { return _renderer; }
    virtual RigidbodyComp* getRigidbody() const { return _rigidbody; }
    virtual CompBase* getStatus() const { return _status; }
    virtual Node* getModel() const { return _model; }
    virtual void setModel(Node* model) { _model = model; }
    virtual const GameDataPtr& getData() const { return _data; }
    virtual const Size& getCollideSize() const { return _collideSize; }
    virtual void setCollideSize(const Size& size) { _collideSize = size; }
    virtual IndieAnimationCache* getAnimationCache() const { return _animationCache; }
    // The node's, then the rigid body's (rotation as negated radians).
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    virtual void setPosition3D(const Vec2& position, float z);
    void setRotation(float degrees) override;
    void setScale(float scale) override;
    using Node::setScale;
    // Leaves through the unit layer, which owns the unit.
    void removeFromParent() override;
    virtual bool isRecoverable() const;
    virtual void setUnrecoverable();
    // A copy of the record's dynamic part: the map object's properties as
    // updated during play.
    virtual VariantValue getSaveData() const;

    // Builds the unit from its record; kinds override it (characters,
    // triggers). The plain unit takes a picture from the record's tile gid or
    // "textureFile" (characters: their "render" record), then
    // configRenderAndRigidbody; it has no body.
    virtual bool loadWithData(const GameDataPtr& data);
    // The hero (and its twin): made as one by the unit layer, or a record whose
    // "characterType" is "hero".
    virtual bool isHero() const;
    void markAsHero() { _markedHero = true; }

    // What the universe asks of a world's hero. The hero answers for itself;
    // a plain unit never stands in the way.
    virtual bool canFlip() const { return true; }
    virtual bool getLevelEnded() const { return false; }
    virtual bool canBeControlled() const { return true; }
    // The character state number (0 idle); other units report 0.
    virtual int getCharacterState() const { return 0; }
    // In a jump or a fall: the camera holds its height until she lands.
    virtual bool isAirborne() const { return false; }
    virtual float getHeroCollideHeight() const { return _collideSize.height; }
    virtual void refreshSkinView() {}
    // The jump key: the hero's controller jumps her.
    virtual void controlJump() {}
    virtual void showSavedLabel() {}
    // The four skill flags the level save keeps ("canFlip", "canFlipGravity",
    // "canClone", "canBlur"); plain units have none.
    virtual bool getSkillFlag(const std::string& /*name*/) const { return false; }
    virtual void setSkillFlag(const std::string& /*name*/, bool /*value*/) {}

    void setData(const GameDataPtr& data) { _data = data; }
    void setRenderer(RenderComp* renderer) { _renderer = renderer; }
    void setRigidbody(RigidbodyComp* rigidbody) { _rigidbody = rigidbody; }
    void setStatus(CompBase* status) { _status = status; }
    void setAnimationCache(IndieAnimationCache* cache);

    void configRenderAndRigidbody(const GameDataPtr& data);
    // A sprite renderer of a texture (file or sprite frame) placed and scaled by
    // the record's model keys; false when the picture cannot be found.
    bool loadSpriteRender(const std::string& textureName);
    // From the record's render keys ("animationFile" or "textureFile").
    bool loadSpriteRenderFromData();
    // The picture of the record's gid in the map's tilesets.
    bool loadSpriteRenderFromTiledMap();
    // Entry `index` of the record's string array `name`; none when out of range.
    bool loadSpriteRenderWithIndex(const std::string& name, int index);
    RigidbodyComp* loadRigidbody(int bodyType);
    // One edge fixture on the existing body along the side `direction` of the
    // record's rectangle, its length scaled by `sizeFactor` (x for the top and
    // bottom, y for the sides); the node's origin lies on that side. Null
    // without a body or for a direction that is not right, up, left or down.
    b2Fixture* loadEdgeBody(Direction direction, const Vec2& sizeFactor);
    // With a model: an auto-hide component (`hide` non-zero) or an auto-show
    // one (zero) for it. Both are later components: nothing until they exist.
    void loadAutoDisplay(int hide);
    // With 1 first a box-contact component on the model (reaching 10 points
    // past its sides), a terrain query component and a dusk generator; then
    // the pushable component.
    void loadPushable(int withContact);
    // A detector whose one filter accepts heroes (only the current one with
    // `exactHero`).
    DetectorComp* loadDetectorWithDefaultFilter(bool exactHero);

    // Makes the unit's node a child of its world's unit layer / front layer.
    void raise();
    void concave();

    Rect getCollideBox() const;
    Size getBoxSizeInCoord() const;
    Vec2 getOriginInCoord() const;
    // The cell of the point `inset` points inside the lower-left corner of the
    // model's bounding box, in the parent's space: where a footprint (terrain
    // tags, a terrain box) starts.
    Vec2 getModelCornerCoord(float inset) const;

    // Marks the unit unrecoverable and removes it at the next unit-layer update.
    void removeFromParentDelay();

protected:
    Unit();
    bool initUnit(EntityType type);

private:
    void moveToLayer(Node* layer);

    RenderComp* _renderer = nullptr;
    RigidbodyComp* _rigidbody = nullptr;
    CompBase* _status = nullptr;
    Node* _model = nullptr;
    GameDataPtr _data;
    Size _collideSize;
    IndieAnimationCache* _animationCache = nullptr;
    bool _markedHero = false;
};

} // namespace pw
