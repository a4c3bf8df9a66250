/*
 * Builds a particle emitter from the unit's record, hangs it on the unit inside a batch node and
 * follows the game's pause messages. onCompEnter() checks the path and files before it creates or
 * subscribes to anything, so an early return leaves the component idle. Stopping, restarting and
 * pausing all go through getParticleEmitter(), and do nothing once the batch has no parent.
 */
#include "components/effects/ParticleComp.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// Keeps the path relative and free of parent steps: "fx/star" passes, while "/fx/star" and
// "fx/../star" do not.
bool isPlainAssetName(const std::string& name)
{
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}

} // namespace

ParticleComp* ParticleComp::create()
{
    return new ParticleComp();
}

ParticleComp::~ParticleComp()
{
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
}

void ParticleComp::onCompEnter()
{
    Unit* unit = getOwner();
    const GameDataPtr& record = unit ? unit->getData() : GameDataPtr{};
    GameDataPtr d = record ? record->getDataCopy("particle") : GameDataPtr{};
    // An empty record stands in for a missing one, so the reads below give their defaults and the
    // empty path ends the setup without a warning.
    if (!d) d = GameData::create();
    const std::string path = d->getString("path", "");
    const std::string name = record ? record->getString("name", "") : std::string();
    if (!isPlainAssetName(path)) {
        if (!path.empty()) logWarning("unit \"" + name + "\": particle path \"" + path + "\" is not an asset name");
        return;
    }
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(path + ".plist") || !files.isFileExist(path + ".png")) {
        logWarning("unit \"" + name + "\": no particle files " + path + ".plist / .png");
        return;
    }
    ParticleSystem* emitter = ParticleSystem::create(path + ".plist");
    ParticleBatchNode* batch = ParticleBatchNode::create(path + ".png", kCapacity);
    if (!emitter || !batch) return;
    emitter->setPosition(d->getVec2("emitterPosition", Vec2{}));
    // Clamped before the cast so that the enum gets a value from 0 to 2: 7 becomes 2 and -1
    // becomes 0.
    emitter->setPositionType(static_cast<ParticlePositionType>(std::clamp(d->getInt("emitterType", 0), 0, 2)));
    // The emitter is a child of the batch, so its offset is scaled too: {10, 0} at 0.5 lies 5 from
    // the batch's origin.
    batch->setScale(d->getFloat("particleScale", 0.5f));
    batch->addChild(emitter);
    unit->addChild(batch, d->getInt("particleZOrder", 0));
    _particleEmitter = emitter;
    _batch = batch;

    Universe::getInstance()->subscribeMessage(this, MessageId::PauseChanged, [this](GameMessage* message) {
        const auto* pause = message ? message->getData<PauseChangedData>() : nullptr;
        if (!pause || !getParticleEmitter()) return;
        // Values other than 1 and 0 leave the batch as it is.
        if (pause->current == 1) _batch->pause();
        else if (pause->current == 0) _batch->resume();
    });
    _subscribed = true;
}

void ParticleComp::onCompExit()
{
    if (_subscribed) Universe::getInstance()->unsubscribeMessage(this, MessageId::PauseChanged);
    _subscribed = false;
    stopEmitter();
}

ParticleSystem* ParticleComp::getParticleEmitter() const
{
    // The batch leaving the scene takes the emitter with it.
    if (!_batch || !_batch->getParent()) return nullptr;
    return _particleEmitter.get();
}

void ParticleComp::stopEmitter()
{
    if (ParticleSystem* emitter = getParticleEmitter()) emitter->stopSystem();
}

void ParticleComp::restartEmitter()
{
    if (ParticleSystem* emitter = getParticleEmitter()) emitter->resetSystem();
}

} // namespace pw
