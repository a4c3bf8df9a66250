// Draws many particle systems that share one texture as a single batch: the
// systems added as its children hand their quads to it, and it sends them to
// the renderer in one call. Scaling or moving the batch node moves them all.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"

namespace pw {

class Texture2D;

class ParticleBatchNode : public Node {
public:
    static constexpr std::size_t kDefaultCapacity = 500;

    // Null for a null texture. The capacity is the number of quads kept ready;
    // more still draw, the buffer grows once.
    static ParticleBatchNode* create(Texture2D* texture, std::size_t capacity = kDefaultCapacity);
    // Through the texture cache; null when the picture cannot be loaded (logged there).
    static ParticleBatchNode* create(const std::string& file, std::size_t capacity = kDefaultCapacity);
    ~ParticleBatchNode() override;

    // Only particle systems with the batch's texture are taken; anything else is
    // refused with one logged line and left without a parent.
    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;

    Texture2D* getTexture() const { return _texture.get(); }
    std::size_t getCapacity() const { return _capacity; }
    // The blend of the whole batch: the first child's unless set here.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blend; }

    // Visits the children (they append their quads), then draws them all at once.
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

protected:
    ParticleBatchNode() = default;
    bool initWithTexture(Texture2D* texture, std::size_t capacity);

private:
    friend class ParticleSystem; // appends to _quads while drawing

    RefPtr<Texture2D> _texture;
    std::size_t _capacity = kDefaultCapacity;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendChosen = false;
    std::vector<Quad> _quads; // filled during one visit, kept for the next
};

} // namespace pw
