/*
 * Gathers the quads of many particle systems into one buffer and submits them as a single draw.
 * Children are checked when they are added, because that one draw has just one texture and one
 * blend. Each visit empties the buffer, lets the children fill it and then hands it to the queue.
 */
#include "engine/particles/ParticleBatchNode.h"

#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"

namespace pw {

ParticleBatchNode::~ParticleBatchNode() = default;

ParticleBatchNode* ParticleBatchNode::create(Texture2D* texture, std::size_t capacity)
{
    auto* batch = new ParticleBatchNode();
    if (batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    // Not yet autoreleased at this point, so the failed object is deleted directly.
    delete batch;
    return nullptr;
}

ParticleBatchNode* ParticleBatchNode::create(const std::string& file, std::size_t capacity)
{
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    return create(texture, capacity);
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity)
{
    // A null texture must fail here: addChild dereferences the texture when it logs a refusal.
    if (!texture || !Node::init()) return false;
    _texture = texture;
    _capacity = capacity;
    _quads.reserve(capacity);
    return true;
}

void ParticleBatchNode::addChild(Node* child, int localZOrder)
{
    if (!child) return;
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        logWarning("particle batch node: '" + child->getName() + "' refused, only particle systems can be batched");
        return;
    }
    if (system->getTexture() != _texture.get()) {
        logWarning("particle batch node: system '" + child->getName() + "' refused, its texture is not '" +
                   _texture->getPath() + "'");
        return;
    }
    // Only the first accepted child gets here with the flag unset; after that, or after
    // setBlendFunc, a child's own blend no longer changes the batch.
    if (!_blendChosen) {
        _blend = ParticleSystem::toDrawBlend(system->getBlendFunc());
        _blendChosen = true;
    }
    Node::addChild(child, localZOrder);
}

void ParticleBatchNode::setBlendFunc(const BlendFunc& blend)
{
    _blend = blend;
    _blendChosen = true;
}

void ParticleBatchNode::visit(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    if (!isVisible()) return;
    _quads.clear();
    Node::visit(queue, parentToWorld);
    if (queue.isDrawing() && !_quads.empty()) {
        queue.addQuads(_texture.get(), nullptr, ParticleSystem::toDrawBlend(_blend), _quads.data(), _quads.size());
    }
    // Clearing keeps the vector's storage, so the next visit can refill it without allocating.
    _quads.clear();
}

} // namespace pw
