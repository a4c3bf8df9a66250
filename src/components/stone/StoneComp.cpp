// The stone wall's life: sealed at entry (its own blocks, and the pictures the
// other world shows), opened by its switch, crumbling one diagonal per step.
// The wall's blocks are its own world's only: the other world keeps its ground
// there, so the wall stands in both worlds until it crumbles.
#include "components/stone/StoneComp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "components/ObjectDescription.h"
#include "components/effects/SoundEffectComp.h"
#include "components/switch/SwitchComp.h"
#include "components/switch/SwitchStateChangedData.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "framework/MessageId.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"
#include "world/NodeAnchor.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// The footprint starts this far inside the rectangle's lower-left corner.
constexpr float kOriginInset = 10.0f;
constexpr float kShrunkScale = 0.001f;
// The two shares add up to 1, so the wait and the fade together fill the flip: for 0.5 seconds,
// 0.005 of waiting and 0.495 of fading.
constexpr float kFlipShowDelayShare = 0.01f;
constexpr float kFlipFadeShare = 0.99f;
constexpr int kFlipActionTag = 4701;

int diagonalOf(const GameBlock* block)
{
    // Blocks at (2, 3) and (3, 2) both give 5 and so crumble together. These are map coordinates,
    // so the value exceeds the wall's own row plus column by the origin's x + y, which leaves the
    // order unchanged.
    return static_cast<int>(block->getCoord().x) + static_cast<int>(block->getCoord().y);
}

// Entry `index` of a picture list, or empty when there is none.
std::string pictureAt(const std::vector<std::string>& list, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)];
}

} // namespace

StoneComp* StoneComp::create()
{
    auto* comp = new StoneComp();
    if (!comp->init()) {
        delete comp;
        return nullptr;
    }
    return comp;
}

// Picks both pictures with the same "color" index and succeeds only if both load. It reads the
// owner and its record unchecked, so onCompEnter must test them first. On failure the wall is
// neither sealed nor subscribed.
bool StoneComp::loadTextures()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit->getData();
    const int color = data->getInt("color", 0);
    const std::string black = pictureAt(data->getStringArray("blackTextures"), color);
    const std::string white = pictureAt(data->getStringArray("whiteTextures"), color);
    Texture2D* blackTexture = nullptr;
    Texture2D* whiteTexture = nullptr;
    // A name that fails this test, such as the empty one pictureAt returns for an index out of
    // range, is not loaded and its pointer stays null.
    if (FileUtils::isPlainRelativeName(black)) blackTexture = TextureCache::getInstance().addImage(black);
    if (FileUtils::isPlainRelativeName(white)) whiteTexture = TextureCache::getInstance().addImage(white);
    if (!blackTexture || !whiteTexture) {
        logWarning("stone wall " + describeObject(unit) + ": no picture " + std::to_string(color) +
                   " in \"blackTextures\" and \"whiteTextures\"; the wall is left out");
        return false;
    }
    // The blocks wear the colour of the wall's own world, and the overlay pictures wear the
    // opposite one.
    _ownTexture = unit->isWhite() ? whiteTexture : blackTexture;
    _overlayTexture = unit->isWhite() ? blackTexture : whiteTexture;
    return true;
}

void StoneComp::onCompEnter()
{
    Unit* unit = getOwner();
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!unit || !unit->getData() || !terrain) return;
    const GameDataPtr& data = unit->getData();
    _switchID = data->getInt("switchID", -1);
    _dismissDuration = data->getFloat("dismissDuration", kDefaultDismissDuration);
    // NaN, infinite and negative durations fall back to the default. Zero is accepted.
    if (!std::isfinite(_dismissDuration) || _dismissDuration < 0.0f) _dismissDuration = kDefaultDismissDuration;
    if (!loadTextures()) return;

    const Size& block = terrain->getBlockSize();
    // Both sizes are divisors below, so an empty block size must stop here.
    if (block.width <= 0.0f || block.height <= 0.0f) return;
    const float width = data->getFloat("width", 0.0f);
    const float height = data->getFloat("height", 0.0f);
    // Partly covered cells count as whole ones: a width of 90 over blocks 40 wide gives 2.25,
    // hence 3 columns.
    _size = Size{std::ceil(width / block.width), std::ceil(height / block.height)};
    _origin = terrain->convertPosToCoord(unit->getPosition() + Vec2{kOriginInset, kOriginInset});
    const Vec2 last{_origin.x + _size.width - 1.0f, _origin.y + _size.height - 1.0f};
    // Checking two opposite corners covers the rectangle: origin (5, 2) with size 3 by 2 ends at
    // (7, 3). The negated size test also rejects NaN, which a plain "less than 1" would let
    // through.
    if (!(_size.width >= 1.0f && _size.height >= 1.0f) || !terrain->isInMap(_origin) || !terrain->isInMap(last)) {
        logWarning("stone wall " + describeObject(unit) + " does not lie inside the map; the wall is left out");
        _size = Size{};
        return;
    }
    // Must be set before seal(), which finds the terrain through this id.
    _terrainID = terrain->getEntityID();
    seal();

    Universe* universe = Universe::getInstance();
    universe->subscribeMessage(this, MessageId::SwitchStateChanged,
                               [this](GameMessage* message) { onSwitchStateChanged(message); });
    universe->subscribeMessage(this, MessageId::FlipWorld, [this](GameMessage* message) { onFlipWorld(message); });
    _subscribed = true;
}

void StoneComp::onCompExit()
{
    if (_subscribed) {
        Universe* universe = Universe::getInstance();
        universe->unsubscribeMessage(this, MessageId::SwitchStateChanged);
        universe->unsubscribeMessage(this, MessageId::FlipWorld);
        _subscribed = false;
    }
    Unit* unit = getOwner();
    // The scheduled step captures this component, so it must not stay on the unit after the
    // component has left.
    if (unit) unit->unschedule(kDismissKey);
    if (GameTerrain* terrain = getSealedTerrain()) {
        // Leaving halfway through the crumbling must clear both the blocks still standing and
        // those shrinking, which are no longer in _blocks. Blocks the map owns are in neither list
        // and remain.
        for (auto* list : {&_removedBlocks, &_blocks}) {
            for (const RefPtr<GameBlock>& block : *list) terrain->removeBlock(block.get(), false);
        }
    }
    _removedBlocks.clear();
    _blocks.clear();
}

GameTerrain* StoneComp::getSealedTerrain() const
{
    // Looking the terrain up by id gives null once it is gone, so callers must test the result
    // before touching any block.
    return dynamic_cast<GameTerrain*>(GameEntity::getEntityByID(_terrainID));
}

void StoneComp::seal()
{
    Unit* unit = getOwner();
    GameTerrain* terrain = getSealedTerrain();
    if (!unit || !terrain || !_overlayTexture) return;
    const Size& block = terrain->getBlockSize();
    const Size picture = _overlayTexture->getContentSize();
    const int rows = static_cast<int>(_size.height);
    const int columns = static_cast<int>(_size.width);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // A picture is made for each cell of the rectangle, even where the map already has a
            // block and the wall adds none of its own.
            if (Sprite* overlay = Sprite::createWithTexture(_overlayTexture.get())) {
                overlay->setAnchorPoint(Vec2::ZERO);
                overlay->setPosition(Vec2{static_cast<float>(j) * block.width, static_cast<float>(i) * block.height});
                if (picture.width > 0.0f && picture.height > 0.0f) {
                    overlay->setScaleX(block.width / picture.width);
                    overlay->setScaleY(block.height / picture.height);
                }
                // Lets the unit's fades during a world flip reach down through the picture.
                overlay->setCascadeOpacityEnabled(true);
                unit->addChild(overlay);
                // Shrinks about its own middle when the wave reaches it.
                setAnchorKeepingPlace(overlay, Vec2::ANCHOR_MIDDLE);
                // Held until the crumbling starts it: a lower-left to upper-right wave.
                overlay->setUserObject(Sequence::create(DelayTime::create(static_cast<float>(i + j) * _dismissDuration),
                                                        ScaleTo::create(_dismissDuration, kShrunkScale),
                                                        RemoveSelf::create()));
            }
            // Columns run along x and rows along y, matching the picture placed for the same i and
            // j.
            const Vec2 coord{_origin.x + static_cast<float>(j), _origin.y + static_cast<float>(i)};
            // A block the map already put there stays the map's.
            if (terrain->hasTerrain(coord)) continue;
            GameBlock* made = terrain->createBlock("block", coord, false);
            if (!made) continue;
            made->setCanGroup(false);
            if (Sprite* sprite = made->getSprite()) {
                sprite->setTexture(_ownTexture.get());
                // The rectangle is set along with the texture so the sprite shows the whole new
                // picture, whatever region it showed before.
                sprite->setTextureRect(Rect{Vec2::ZERO, _ownTexture->getContentSize()});
                const Size own = _ownTexture->getContentSize();
                if (own.width > 0.0f && own.height > 0.0f) {
                    sprite->setScaleX(block.width / own.width);
                    sprite->setScaleY(block.height / own.height);
                }
            }
            // Only blocks made here are listed, and the list holds a reference to each. Crumbling
            // and exit remove what is listed and nothing else.
            _blocks.emplace_back(made);
        }
    }
    // The crumbling takes blocks from the end: the lowest diagonal last here.
    std::stable_sort(_blocks.begin(), _blocks.end(), [](const RefPtr<GameBlock>& a, const RefPtr<GameBlock>& b) {
        // Sorted from high to low: diagonals 5, 6, 6, 7 become 7, 6, 6, 5. Taking from the back is
        // then cheap, and equal diagonals sit next to each other, which dismissStep relies on.
        return diagonalOf(a.get()) > diagonalOf(b.get());
    });
    // Its own world draws the blocks; the pictures show only from the other one.
    const bool current = unit->isCurrent();
    unit->setCascadeOpacityEnabled(true);
    unit->setVisible(!current);
    // Starting at 0 while hidden gives the first FadeIn its full range when the player leaves this
    // world.
    unit->setOpacity(current ? 0 : 255);
}

void StoneComp::onFlipWorld(GameMessage* message)
{
    const auto* flip = message ? message->getData<FlipWorldData>() : nullptr;
    Unit* unit = getOwner();
    // Once dismissed, flips no longer touch the unit's opacity or visibility.
    if (!flip || flip->phase != 0 || _dismissed || !unit) return;
    const float t = flip->duration;
    // A flip that starts before the last one's fade has ended replaces it. Otherwise two fades
    // would drive the same opacity, and a late Hide could undo the Show.
    unit->stopActionByTag(kFlipActionTag);
    Action* action = nullptr;
    // Phase 0 comes before the count changes: the current world is being left.
    if (unit->isCurrent()) {
        action = Sequence::create(DelayTime::create(kFlipShowDelayShare * t), Show::create(),
                                  FadeIn::create(kFlipFadeShare * t));
    } else {
        // Hide comes last, since hiding first would make the fade invisible.
        action = Sequence::create(FadeOut::create(kFlipFadeShare * t), Hide::create());
    }
    action->setTag(kFlipActionTag);
    unit->runAction(action);
}

void StoneComp::onSwitchStateChanged(GameMessage* message)
{
    SwitchComp* changed = getChangedSwitch(message);
    if (!changed || _dismissed) return;
    // Only the On state of the matching switch counts. Turning it off, before or after, has no
    // effect.
    if (changed->getSwitchState() != SwitchComp::State::On || changed->getSwitchID() != _switchID) return;
    // Makes the opening happen once: a second On would otherwise schedule the crumbling again.
    _dismissed = true;
    // Opened for good: a save taken while it crumbles must not bring it back.
    if (Unit* unit = getOwner()) unit->setUnrecoverable();
    dismiss();
    SoundEffectComp::playOn(getOwner());
}

void StoneComp::dismiss()
{
    Unit* unit = getOwner();
    if (!unit) return;
    // A copy: a picture that runs its action may leave the node at once.
    const std::vector<Node*> children = unit->getChildren();
    for (Node* child : children) {
        auto* action = dynamic_cast<Action*>(child->getUserObject());
        if (!action) continue;
        // Started before the user object is cleared, so the action is held throughout. Each
        // picture waits its own turn: row 1, column 2 at 0.1 seconds per step waits 0.3, then
        // shrinks for 0.1 and removes itself.
        child->runAction(action);
        child->setUserObject(nullptr);
    }
    unit->schedule([this](float) { dismissStep(); }, _dismissDuration, kDismissKey);
}

// Each step removes the blocks shrunk by the step before, then starts the next diagonal. A 2 by 2
// wall with all its own blocks has diagonals of 1, 2 and 1 blocks. Steps one to three shrink them
// in turn; step four removes the last block, finds the list empty and takes the unit away. A
// diagonal without blocks of the wall uses no step.
void StoneComp::dismissStep()
{
    Unit* unit = getOwner();
    GameTerrain* terrain = getSealedTerrain();
    if (terrain) {
        for (const RefPtr<GameBlock>& block : _removedBlocks) terrain->removeBlock(block.get(), false);
    }
    // Cleared even when the terrain is gone, so the references are let go and the steps still
    // reach their end.
    _removedBlocks.clear();
    if (_blocks.empty()) {
        if (unit) {
            // The schedule repeats until stopped, and the unit leaves only later, so it is stopped
            // here first.
            unit->unschedule(kDismissKey);
            unit->removeFromParentDelay();
        }
        return;
    }
    // The lowest diagonal left shrinks now and leaves at the next step; until
    // then its cells stay solid.
    const int diagonal = diagonalOf(_blocks.back().get());
    while (!_blocks.empty() && diagonalOf(_blocks.back().get()) == diagonal) {
        // Takes its own reference, so pop_back cannot free the block while it is still being
        // worked on.
        RefPtr<GameBlock> block = _blocks.back();
        _blocks.pop_back();
        if (Node* surface = block->getSurface()) surface->setVisible(false);
        // Shrinking lasts exactly one step interval, so the sprite is down to its smallest about
        // when the next step removes the block.
        if (Sprite* sprite = block->getSprite()) sprite->runAction(ScaleTo::create(_dismissDuration, kShrunkScale));
        _removedBlocks.push_back(std::move(block));
    }
}

} // namespace pw
