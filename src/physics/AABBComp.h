// The box an entity shows to the world's box-overlap detector: the bounding box
// of one scene node (carried up to the node's parent's parent unless told
// otherwise), optionally grown on every side.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "framework/Comp.h"
#include "world/GameEntity.h"

namespace pw {

class AABBSystem;
class Node;

class AABBComp : public Comp<GameEntity> {
    PW_COMP_RTTI(Comp<GameEntity>)

public:
    // `model` is not owned: it must outlive the component (it is usually the
    // entity's own node or one of its children).
    static AABBComp* create(Node* model, const Size& extendSize = Size(), bool ignoreParent = false);
    bool init(Node* model, const Size& extendSize, bool ignoreParent);

    // Registers with the owner's world's box-overlap system; leaving removes
    // the box, which ends its overlaps.
    void onCompEnter() override;
    void onCompExit() override;

    Node* getModel() const { return _model; }
    void setModel(Node* model) { _model = model; }
    const Size& getExtendSize() const { return _extendSize; }
    void setExtendSize(const Size& size) { _extendSize = size; }
    bool getIgnoreParent() const { return _ignoreParent; }
    void setIgnoreParent(bool ignore) { _ignoreParent = ignore; }

    // The model's bounding box in its parent's space, then (unless ignoreParent)
    // through the parent's own transform, then grown by extendSize on every
    // side. Empty at the origin without a model.
    Rect getAABB() const;
    AABBSystem* getSystem() const { return _system; }

private:
    friend class AABBSystem;

    Node* _model = nullptr;
    Size _extendSize;
    bool _ignoreParent = false;
    AABBSystem* _system = nullptr;
};

} // namespace pw
