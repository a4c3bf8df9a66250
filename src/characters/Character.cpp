// Building a character from its record, its commands and queries, the
// per-frame update and the choice of animation names. The state handlers are
// in CharacterStates.cpp.
#include "characters/Character.h"

#include <algorithm>
#include <cmath>

#include "ai/GoalThink.h"
#include "ai/MonsterBrain.h"
#include "characters/MonitorComp.h"
#include "characters/MovementComp.h"
#include "characters/ShareComp.h"
#include "characters/ShareController.h"
#include "characters/StatusComp.h"
#include "components/hazard/DangerousComp.h"
#include "data/DataManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "persistence/UserDataManager.h"
#include "physics/RigidbodyComp.h"
#include "render/AnimationStateData.h"
#include "render/ArmatureRenderComp.h"
#include "render/DuskGenerator.h"
#include "render/RenderComp.h"
#include "render/SpriteRenderComp.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"

namespace pw {

namespace {

constexpr float kBoxCentreFactor = 0.4999f;
constexpr float kBodyFriction = 0.01f;
// How far under the feet the stand cells are probed, in points.
constexpr float kStandProbe = 20.0f;
constexpr int kChapterWithAltAnimations = 3;

// A sub-record as its own layered record, without writing an empty entry into
// the unit's record (which would then be saved with it).
GameDataPtr subRecord(const GameDataPtr& data, const std::string& key)
{
    Json::Value staticPart;
    if (const Json::Value* layer = data->getStaticData(); layer && layer->isObject() && layer->isMember(key)) {
        staticPart = (*layer)[key];
    }
    VariantMap dynamicPart;
    if (const VariantMap* layer = data->getDynamicData()) {
        auto found = layer->find(key);
        if (found != layer->end() && found->second.getType() == VariantValue::Type::MAP) {
            dynamicPart = found->second.asValueMap();
        }
    }
    return GameData::create(staticPart, dynamicPart);
}

std::string currentSkinSuffix()
{
    return DataManager::getInstance()->getSkinName(UserDataManager::getInstance().getSkinIndex());
}

} // namespace

Character* Character::create()
{
    auto* character = new Character();
    if (!character->initUnit(EntityType::Character)) {
        delete character;
        return nullptr;
    }
    character->registerStates();
    character->autorelease();
    return character;
}

Character::Character() = default;

Character::~Character()
{
    // Components reach back into the character while they leave.
    clearAllComps();
    clearAllHandlers();
    if (_brain) _brain->release();
}

void Character::registerStates()
{
    auto add = [this](CharacterState state, void (Character::*enter)(), void (Character::*step)(float),
                      void (Character::*exit)()) {
        // Bound through the virtual handlers, so a subclass's override runs.
        _fsm->addState(
            static_cast<int>(state), [this, enter] { (this->*enter)(); },
            [this, step](float dt) { (this->*step)(dt); }, [this, exit] { (this->*exit)(); });
    };
    add(CharacterState::Idle, &Character::onIdleEnter, &Character::onIdleUpdate, &Character::onIdleExit);
    add(CharacterState::Move, &Character::onMoveEnter, &Character::onMoveUpdate, &Character::onMoveExit);
    add(CharacterState::Jump, &Character::onJumpEnter, &Character::onJumpUpdate, &Character::onJumpExit);
    add(CharacterState::ForcedJump, &Character::onForcedJumpEnter, &Character::onForcedJumpUpdate,
        &Character::onForcedJumpExit);
    add(CharacterState::Fall, &Character::onFallEnter, &Character::onFallUpdate, &Character::onFallExit);
    add(CharacterState::Push, &Character::onPushEnter, &Character::onPushUpdate, &Character::onPushExit);
    add(CharacterState::Attack, &Character::onAttackEnter, &Character::onAttackUpdate, &Character::onAttackExit);
    add(CharacterState::Dead, &Character::onDeadEnter, &Character::onDeadUpdate, &Character::onDeadExit);
}

void Character::setBrain(Brain* brain)
{
    if (brain == _brain) return;
    if (brain) brain->retain();
    if (_brain) _brain->release();
    _brain = brain;
    if (_brain) _brain->onGoalAttach(this);
}

StatusComp* Character::getUnitStatus() const
{
    CompBase* status = getStatus();
    if (!status || !StatusComp::s_RTTI.isKindOf(status->getRTTI())) return nullptr;
    return static_cast<StatusComp*>(status);
}

// ---- loading ----

bool Character::loadWithData(const std::string& name)
{
    GameDataPtr data = GameData::create(DataManager::getInstance()->getCharacterData(name));
    return loadWithData(data);
}

bool Character::loadWithData(const std::string& name, const VariantMap& properties)
{
    GameDataPtr data = GameData::create(DataManager::getInstance()->getCharacterData(name), properties);
    return loadWithData(data);
}

bool Character::loadWithData(const GameDataPtr& data)
{
    if (!data) {
        logWarning("character " + std::to_string(getEntityID()) + ": no record to load from");
        return false;
    }
    setData(data);
    _characterType = convertStringToCharacterType(data->getString("characterType", ""));
    _canControl = data->getBool("cancontrol", true);

    // The render record is worked on in place: the size goes into the unit's
    // record, as the renderer reads it from there.
    const float width = data->getFloat("width", 0.0f);
    const float height = data->getFloat("height", 0.0f);
    GameDataPtr render = data->getData("render");
    render->putSize("size", Size{width, height});
    render->putInt("sizeStrategy", 2);
    if (render->getString("renderType", "") == "armature") {
        // A missing armature is logged by the renderer; the character then
        // plays without a model.
        if (ArmatureRenderComp* armature = ArmatureRenderComp::create(render)) {
            addComp(armature);
            setRenderer(armature);
            setModel(armature);
            armature->runAnimationByName("idle");
        }
    } else if (SpriteRenderComp* sprite = SpriteRenderComp::createWithData(render)) {
        addComp(sprite);
        setRenderer(sprite);
        setModel(sprite);
    }

    RigidbodyComp* body = RigidbodyComp::create(subRecord(data, "rigidbody"));
    Size box;
    if (body) {
        addComp(body);
        setRigidbody(body);
        const Size factor = body->getSizeFactor();
        const Size picture = getModel() ? getModel()->getBoundingBox().size : Size{width, height};
        box = Size{picture.width * factor.width, picture.height * factor.height};
        // A box of no size is refused by the body: the character then has no
        // fixture rather than a degenerate one.
        body->createBox(box, Vec2{0.0f, kBoxCentreFactor * box.height}, 0.0f, 1.0f);
        if (b2Body* physics = body->getBody()) physics->SetFixedRotation(true);
        body->setFrictionForAll(kBodyFriction);
    }

    StatusComp* status = StatusComp::create(subRecord(data, "status"));
    if (status) {
        addComp(status);
        setStatus(status);
    }
    _movement = MovementComp::create(subRecord(data, "movement"));
    if (_movement) addComp(_movement);
    _monitor = MonitorComp::create();
    if (_monitor) addComp(_monitor);
    _duskGenerator = DuskGenerator::create();
    if (_duskGenerator) addComp(_duskGenerator);

    if (_characterType == CharacterType::Monster) {
        // "isDangerous" (default true): touching the monster kills the hero.
        // "AILevel" is read and changes nothing.
        if (data->getBool("isDangerous", true)) addComp(DangerousComp::create());
        (void)data->getInt("AILevel", 0);
        // A goal-think arbitrating every 0.1 s with a wander goal first. The
        // wander goal turns on what the monitor sees ahead, so a monster
        // watches the way ahead; without it a monster walks into the first
        // wall and stays there.
        setBrain(ai::createMonsterBrain(this));
        if (_monitor) _monitor->setEnableEnvironmentDetect(true);
    }

    configRenderAndRigidbody(data);
    // After the unit's own sizing: the collision size is that of the body.
    if (body) setCollideSize(box);

    if (status && data->getBool("isUpSideDown", false)) status->changeGravityDirection(Direction::Up);
    if (data->getString("facing", "") == "left") setFacing(Direction::Left);
    setPosition(data->getVec2("recover_pos", getPosition()));
    return true;
}

// ---- save ----

VariantValue Character::getSaveData() const
{
    const GameDataPtr& data = getData();
    if (!data) return VariantValue();
    data->putBool("cancontrol", _canControl);
    data->putString("facing", getFacing() == Direction::Left ? "left" : "right");
    const StatusComp* status = getUnitStatus();
    data->putBool("isUpSideDown", status && status->isUpsidedown());
    const ShareComp* share = getComp<ShareComp>();
    if (const ShareController* pair = share ? share->getController() : nullptr) {
        data->putVec2("recover_pos", pair->getBlackPosition());
        data->putVec2("recover_pos_other", pair->getWhitePosition());
        data->putBool("isShowBlack", pair->getIsShowBlack());
    } else {
        data->putVec2("recover_pos", getPosition());
    }
    return Unit::getSaveData();
}

// ---- commands ----

void Character::idle()
{
    translateTo(CharacterState::Idle);
}

void Character::move(Direction direction)
{
    setFacing(direction);
    if (_movement) _movement->move(direction);
}

void Character::stopMove()
{
    if (_movement) _movement->stop();
}

void Character::jump()
{
    if (getCurrentState() == static_cast<int>(CharacterState::Jump) || isOnSky()) return;
    if (_movement) _movement->jump();
    _pushOff = true;
    translateTo(CharacterState::Jump);
    _pushOff = false;
    UserDataManager::getInstance().addCurrentJumpTimes(1);
}

void Character::forcedJump(const Vec2& velocity)
{
    const StatusComp* status = getUnitStatus();
    const Vec2 relative = status ? status->convertVec2ToRelative(velocity) : velocity;
    if (_movement) _movement->forcedJump(relative);
    translateTo(CharacterState::ForcedJump);
    if (relative.x < -1.0f || relative.x > 1.0f) {
        // Pushed sideways: no steering until she lands (ForcedJump's exit).
        _canControl = false;
        setFacing(relative.x < 0.0f ? Direction::Left : Direction::Right);
    }
}

void Character::enterPush()
{
    if (getCurrentState() == static_cast<int>(CharacterState::Move)) translateToNoRepeat(CharacterState::Push);
}

void Character::exitPush()
{
    if (getCurrentState() == static_cast<int>(CharacterState::Push)) translateToNoRepeat(CharacterState::Idle);
}

void Character::attack()
{
    translateToNoRepeat(CharacterState::Attack);
}

void Character::dead()
{
    translateToNoRepeat(CharacterState::Dead);
}

void Character::suckTo(const Vec2& point)
{
    const StatusComp* status = getUnitStatus();
    const float lift = 0.49f * getCollideSize().height;
    const Vec2 target = status && status->isUpsidedown() ? point + Vec2{0.0f, lift} : point - Vec2{0.0f, lift};
    runAction(MoveTo::create(1.0f, target));
    translateToNoRepeat(CharacterState::Win);
}

void Character::translateTo(CharacterState state)
{
    CharacterStateChangedData record;
    record.previous = getCurrentState();
    _stateTime = 0.0f;
    _fsm->translateToState(static_cast<int>(state));
    record.current = getCurrentState();
    postMessage(MessageId::CharacterStateChanged, &record);
}

int Character::getCurrentState() const
{
    return _fsm->getCurrentStateName();
}

// ---- queries ----

bool Character::isOnGround() const
{
    return _monitor && _monitor->getState() == MonitorState::Ground;
}

bool Character::isOnSky() const
{
    return _monitor && _monitor->getState() == MonitorState::Sky;
}

Direction Character::getFacing() const
{
    const StatusComp* status = getUnitStatus();
    return status ? status->getFacingDirection() : Direction::Right;
}

void Character::setFacing(Direction direction)
{
    if (StatusComp* status = getUnitStatus()) status->setFacing(direction);
}

Vec2 Character::getBottomLeft() const
{
    return getPosition() - Vec2{getCollideSize().width / 2.0f, 0.0f};
}

Vec2 Character::getBottomRight() const
{
    return getPosition() + Vec2{getCollideSize().width / 2.0f, 0.0f};
}

Vec2 Character::getStandCoordLB() const
{
    const GameTerrain* terrain = getTerrain();
    if (!terrain) return Vec2{-1.0f, -1.0f};
    const Vec2 foot{-getCollideSize().width / 2.0f, -kStandProbe};
    const StatusComp* status = getUnitStatus();
    return terrain->convertPosToCoord(getPosition() + (status ? status->convertVec2ToAbsolute(foot) : foot));
}

Vec2 Character::getStandCoordRB() const
{
    const GameTerrain* terrain = getTerrain();
    if (!terrain) return Vec2{-1.0f, -1.0f};
    const Vec2 foot{getCollideSize().width / 2.0f, -kStandProbe};
    const StatusComp* status = getUnitStatus();
    return terrain->convertPosToCoord(getPosition() + (status ? status->convertVec2ToAbsolute(foot) : foot));
}

bool Character::isStandOnBareGround() const
{
    const GameTerrain* terrain = getTerrain();
    if (!terrain) return false;
    const Vec2 left = getStandCoordLB();
    const Vec2 right = getStandCoordRB();
    if (!terrain->hasTerrain(left) && !terrain->hasTerrain(right)) return false;
    // A box, raft or stone is tagged on its cells; only hazards count as bare.
    // Asked every frame, so the cells are read in place rather than copied.
    const float top = std::max(left.y, right.y);
    const float last = std::max(left.x, right.x);
    for (float y = std::min(left.y, right.y); y <= top; y += 1.0f) {
        for (float x = std::min(left.x, right.x); x <= last; x += 1.0f) {
            for (const BlockTag* tag : terrain->getBlockTagSpan(Vec2{x, y})) {
                if (!tag->getIsDangerous()) return false;
            }
        }
    }
    return true;
}

bool Character::isAirborne() const
{
    const int state = getCurrentState();
    return state == static_cast<int>(CharacterState::Jump) || state == static_cast<int>(CharacterState::ForcedJump) ||
           state == static_cast<int>(CharacterState::Fall);
}

bool Character::isHero() const
{
    return _characterType == CharacterType::Hero || Unit::isHero();
}

// ---- life cycle ----

void Character::onEntityCreate()
{
    // Only the first hero of a world wears the player's skin; a clone does not.
    // The unit layer lists a hero only after this hook.
    const UnitLayer* layer = getUnitLayer();
    _useSkin = _characterType == CharacterType::Hero && layer && layer->getHero() == nullptr;
}

void Character::onEntityUpdate(float dt)
{
    _stateTime += dt;
    _fsm->update(dt);
    updateAllComps(dt);
    if (_brain) _brain->update(dt);
    updateDust();
}

void Character::updateDust()
{
    if (!_duskGenerator) return;
    const int state = getCurrentState();
    const bool walking = state == static_cast<int>(CharacterState::Move) ||
                         state == static_cast<int>(CharacterState::Push);
    const bool dusty = walking && isStandOnBareGround();
    _duskGenerator->setAutoMoveDuskEnable(dusty);
    if (dusty) {
        const StatusComp* status = getUnitStatus();
        _duskGenerator->setAutoMoveDirection(status ? status->getFacingDirectionAbsolutely() : Direction::Right);
    }
}

// ---- animations ----

const std::string& Character::getIdleAnimationName()
{
    static const std::string name = "idle";
    return name;
}

const std::string& Character::getMoveAnimationName()
{
    static const std::string name = "move";
    return name;
}

std::string Character::getAnimationName(const std::string& name) const
{
    std::string full = name;
    if (_useSkin) full += currentSkinSuffix();
    // Chapter 3 draws the world's hero in its own set ("_1"); dying and winning
    // are shared by every chapter.
    const UnitLayer* layer = getUnitLayer();
    const bool worldHero = layer && layer->getHero() == this;
    if (worldHero && Universe::getInstance()->getCurrentChapter() == kChapterWithAltAnimations && name != "die" &&
        name != "win") {
        full += "_1";
    }
    return full;
}

bool Character::runAnimationByName(const std::string& name, std::function<void()> callback)
{
    RenderComp* renderer = getRenderer();
    if (!renderer) return false;
    const std::string full = getAnimationName(name);
    if (callback) {
        subscribeMessage(this, MessageId::AnimationStateChanged,
                         [full, callback = std::move(callback)](GameMessage* message) {
                             const auto* record = message->getData<AnimationStateData>();
                             if (record && record->state == RenderComp::Finished && record->name == full) callback();
                         });
    }
    return renderer->runAnimationByName(full);
}

void Character::runLooped(const std::string& name, int loop, int tween, std::function<void()> callback)
{
    RenderComp* renderer = getRenderer();
    if (!renderer) return;
    renderer->setLoopCount(loop);
    renderer->setTweenDuration(tween);
    if (!runAnimationByName(name, std::move(callback))) return;
    // A sprite applies a loop count given while it plays to that animation,
    // so the one set above went to the animation just replaced.
    if (auto* sprite = dynamic_cast<SpriteRenderComp*>(renderer)) sprite->setLoopCount(loop);
}

void Character::dropAnimationListener()
{
    unsubscribeMessage(this, MessageId::AnimationStateChanged);
}

void Character::updateSkinView()
{
    if (_useSkin) runLooped("idle", 0, 0);
}

} // namespace pw
