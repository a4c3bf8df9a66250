/*
 * Builds, runs and tears down one level. initialize() makes the node tree, the systems and both
 * worlds, then calls load(), which reads the maps, places the units from a save or from the maps,
 * and registers update() with the scheduler. From then on update() drives the worlds, camera and
 * skills until finalize() calls unload() and lets go of what initialize() made. A recovery has to
 * be requested through willRecover() before load(), which uses the request up.
 */
#include "world/Universe.h"

#include "app/AppController.h"
#include "audio/AudioManager.h"
#include "components/switch/SwitchSystem.h"
#include "data/ChapterLevelManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "framework/MessageId.h"
#include "input/ControlLayer.h"
#include "input/MobileLayer.h"
#include "persistence/SaveLoadSystemEx.h"
#include "persistence/UserDataManager.h"
#include "ui/PiecesProgress.h"
#include "skills/SkillSystem.h"
#include "ui/SceneFade.h"
#include "world/MapParser.h"
#include "world/NodeAnchor.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

constexpr float kRootScale = 0.5f;
constexpr int kFrontLayerZOrder = 50;
// Compared only among the scene's children, while kFrontLayerZOrder counts among the root's, so
// the two numbers do not rank against each other.
constexpr int kUILayerZOrder = 10;
constexpr float kFadeInDuration = 0.5f;
constexpr const char* kMudFrames = "art/mud.plist";

void postStage(MessageCenter* center, int id, int stage)
{
    // Lives on this stack frame, so a handler must copy the stage rather than keep the pointer.
    LoadStageData data{stage};
    center->postMessage(id, &data);
}

} // namespace

Universe* Universe::getInstance()
{
    // Leaked on purpose: it outlives every scene and entity.
    static auto* instance = new Universe();
    return instance;
}

Universe::Universe()
{
    // One slot per WorldType, indexed by the enum's value; a null slot means that world is not
    // installed.
    _worlds.assign(2, nullptr);
    // Lives as long as the universe: a capture outlasts the level it was taken in
    // until the application writes or removes it.
    _saveLoadSystem = SaveLoadSystemEx::create();
    _saveLoadSystem->retain();
}

Universe::~Universe()
{
    for (World*& world : _worlds) {
        if (world) world->release();
        world = nullptr;
    }
    if (_saveLoadSystem) _saveLoadSystem->release();
    _saveLoadSystem = nullptr;
}

World* Universe::getWorld(WorldType type) const
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(_worlds.size())) return nullptr;
    return _worlds[static_cast<std::size_t>(index)];
}

World* Universe::getCurrentWorld() const
{
    return getWorld(getCurrentWorldType());
}

Unit* Universe::getHeroOf(const World* world)
{
    UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
    return layer ? layer->getHero() : nullptr;
}

World* Universe::getReverseWorld(const World* world) const
{
    if (!world) return nullptr;
    return getWorld(getOtherWorldType(world->getWorldType()));
}

void Universe::setWorld(WorldType type, World* world)
{
    // A negative value wraps to a huge unsigned one, so the single upper bound check below rejects
    // it too.
    const auto index = static_cast<std::size_t>(type);
    if (index >= _worlds.size()) return;
    // Retained before the old one is released, so installing the world already in the slot cannot
    // destroy it in between.
    if (world) world->retain();
    if (_worlds[index]) _worlds[index]->release();
    _worlds[index] = world;
}

void Universe::initialize(Scene* scene, GameMode mode)
{
    // A second call during a level is ignored; finalize() must run before another level can start.
    if (_isInit || !scene) return;
    AppController* app = AppController::getInstance();
    if (app->isFreshEntry()) AppController::removeUnusedResources();

    _isInit = true;
    // Everything the level makes from here on is numbered the same way each time.
    GameEntity::beginLevelNumbering();
    _isLoaded = _transforming = _flipping = _paused = _zoomed = _dragging = false;
    // _flipCount decides which world is current, so each level starts from the same one.
    // _recoverPending is not reset here, because load() still has to see it.
    _flipCount = 0;
    _flipRefs.clear();
    _pausedTargets.clear();
    _waitingTransitions.clear();
    // A level may have ended while zoomed in, with the zoom's own easing still set.
    _cameraEase = Vec2{kCameraEaseX, kCameraEaseY};
    _scene = scene;
    _gameMode = mode;

    _root = Node::create();
    // The universe's own reference, given back in finalize(). The layers below get none: their
    // parents keep them, and finalize() just forgets the pointers.
    _root->retain();
    _root->setScale(kRootScale);
    scene->addChild(_root);
    _frontLayer = Node::create();
    _root->addChild(_frontLayer, kFrontLayerZOrder);
    // A child of the scene and not of the root, so it stays still while the camera moves, scales
    // or turns the root.
    _uiLayer = Node::create();
    scene->addChild(_uiLayer, kUILayerZOrder);
    _mobileLayer = MobileLayer::create();
    if (_mobileLayer) {
        _mobileLayer->setCameraDragHandler([this](const Vec2& delta) { dragCamera(delta); });
        _uiLayer->addChild(_mobileLayer);
    }
    // Hangs down from the top-left corner of the screen.
    _piecesProgress = PiecesProgress::create();
    if (_piecesProgress) {
        _piecesProgress->setPositionY(Director::getInstance()->getVisibleSize().height);
        _uiLayer->addChild(_piecesProgress);
    }

    // The ending level shows no controls.
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    if (levels.getCurrentChapter() == levels.getMaxChapter() && levels.getCurrentLevel() == levels.getMaxLevel() &&
        !levels.hasNextSection()) {
        // Hides the pad and the pieces display, which are this layer's children. The control layer
        // hangs on the scene itself and is not affected.
        _uiLayer->setVisible(false);
    }

    // Raised before the fade starts and left to finishTransition(), so the level counts as
    // transforming while it is built and faded in.
    _transforming = true;
    SceneFade::fadeIn(scene, kFadeInDuration, [this] { finishTransition(); });

    // Made before the worlds load, so units placed from the maps or a save already find both
    // systems.
    _switchSystem = SwitchSystem::create();
    _skillSystem = SkillSystem::create();

    for (WorldType type : {WorldType::Black, WorldType::White}) {
        World* world = World::create(type);
        setWorld(type, world);
        if (world) _root->addChild(world);
    }

    // The control layer is created only after this returns, so its play actions cannot reach a
    // half-built level.
    load();

    ControlLayer::PlayActions actions;
    actions.flip = [this] { onFlipKey(); };
    actions.blur = [this] { onBlurKey(); };
    actions.clone = [this] { onCloneKey(); };
    // The current world's hero jumps; a twin in the other world does not.
    actions.jump = [this] {
        if (Unit* hero = getCurrentHero()) hero->controlJump();
    };
    // The key only pauses: while the pause menu is open it takes the key, and
    // closing the menu is what resumes.
    actions.pause = [this] { pauseGame(); };
    _controlLayer = ControlLayer::create(nullptr, this);
    if (_controlLayer) {
        _controlLayer->setPlayActions(std::move(actions));
        scene->addChild(_controlLayer);
    }
}

void Universe::load()
{
    if (FileUtils::getInstance().isFileExist(kMudFrames)) {
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(kMudFrames);
    } else {
        logWarning(std::string(kMudFrames) + " is missing: mud pieces from sprite frames are left out");
    }
    postStage(this, MessageId::MapLoadStatusChanged, 0);

    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    const std::string whiteMap = levels.getCurrentStoryMapFileName(1);
    const std::string blackMap = levels.getCurrentStoryMapFileName(0);
    if (World* white = getWhiteWorld()) white->load(whiteMap);
    if (World* black = getBlackWorld()) black->load(blackMap);
    World* black = getBlackWorld();
    World* white = getWhiteWorld();
    // The sizes are compared in tiles, and a mismatch is only logged: with maps of 40x20 and 38x20
    // the level still loads.
    if (black && white && black->getParser() && white->getParser()) {
        const Size a = black->getParser()->getMapSize();
        const Size b = white->getParser()->getMapSize();
        if (a.width != b.width || a.height != b.height) {
            auto size = [](const Size& s) {
                return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height));
            };
            logWarning(blackMap + " is " + size(a) + " tiles but " + whiteMap + " is " + size(b) +
                       ": the two worlds will not line up");
        }
    }

    bool restored = false;
    // Both maps are loaded by now, so recovered data is applied to worlds that already have their
    // terrain. Unless recoverData() succeeds, `restored` stays false and the units come from the
    // maps below.
    if (isRecovering()) {
        postStage(this, MessageId::SaveLoadPhase, 2);
        restored = _saveLoadSystem->recoverData(*this);
        postStage(this, MessageId::SaveLoadPhase, 3);
        // A refused save was logged and set aside; the maps' objects must then
        // be placed as a fresh start places them.
        if (!restored) _recoverPending = false;
    } else if (_recoverPending && _saveLoadSystem) {
        logWarning("level save: '" + _saveLoadSystem->getFullFileName(levels.getCurrentChapter(), levels.getCurrentLevel(),
                                                                      levels.getCurrentSection()) +
                   "' is missing; the level starts from its maps");
    }
    if (!restored) {
        for (World* world : {black, white}) {
            if (world && world->getParser()) world->getParser()->loadUnits();
        }
    }

    // Used up whatever the outcome, so the next level does not try to recover as well.
    _recoverPending = false;
    updateWorldsZOrder(getNormalWorld());
    // Set before the message goes out, so its handlers already see getIsLoaded() as true.
    _isLoaded = true;
    postStage(this, MessageId::MapLoadStatusChanged, 1);

    if (_root) {
        // The camera's edge checks use the root's bounding box, which needs this size. It comes
        // from the black world alone, and the anchor at its middle makes scaling work about the
        // map's centre.
        _root->setContentSize(black ? black->getContentSize() : Size{});
        setAnchorKeepingPlace(_root, Vec2{0.5f, 0.5f});
    }
    // An ease of 1 closes the whole gap at once, even for a hero still in the air. At the usual
    // 0.06667 a gap of 300 across would still be about 280 after one frame.
    updateCameraWithEase(1.0f, 1.0f);
    _playTime = 0.0f;
    _loadFrame = Director::getInstance()->getTotalFrames();
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
}

void Universe::update(float dt)
{
    // A pause stops the play time too, whereas a flip stops the worlds and camera but still
    // counts: a one second flip adds a second, a ten second pause adds nothing.
    if (_paused) return;
    if (!_flipping) {
        for (World* world : _worlds) {
            if (world) world->update(dt);
        }
        if (!_dragging) updateCameraWithEase(_cameraEase.x, _cameraEase.y);
        if (_skillSystem) _skillSystem->update(dt);
        if (_mobileLayer) {
            const int r = canFlip();
            // On -1 the button keeps its last state, so a passing hold on the flip does not make
            // it flicker.
            if (r == 1 || r == 0) _mobileLayer->setFlipButtonEnable(r == 1);
        }
    }
    _playTime += dt;
}

void Universe::unload()
{
    // The cast drops the fraction: 59.9 seconds of play are added as 59.
    UserDataManager::getInstance().addCurrentGameTime(static_cast<int>(_playTime));
    // Stopped before the worlds are emptied, so no later frame updates them.
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    postStage(this, MessageId::MapLoadStatusChanged, 2);
    for (World* world : _worlds) {
        if (world) world->unload();
    }
    postStage(this, MessageId::MapLoadStatusChanged, 3);
}

void Universe::finalize()
{
    if (!_isInit) return;
    // Cleared first, so a nested finalize() returns at once and code that checks getIsInit()
    // during the teardown sees the level as over.
    _isInit = false;
    if (_skillSystem) _skillSystem->release();
    _skillSystem = nullptr;
    // Switches leaving with their worlds below find no registry and skip it.
    delete _switchSystem;
    _switchSystem = nullptr;
    unload();
    _isLoaded = false;
    for (WorldType type : {WorldType::Black, WorldType::White}) {
        // The slot's reference keeps the world alive while it leaves the tree; setWorld() then
        // drops it.
        if (World* world = getWorld(type)) world->Node::removeFromParent();
        setWorld(type, nullptr);
    }
    if (_root) {
        _root->removeFromParent();
        _root->release();
    }
    _root = nullptr;
    _scene = nullptr;
    _frontLayer = nullptr;
    _uiLayer = nullptr;
    _mobileLayer = nullptr;
    _piecesProgress = nullptr;
    if (_controlLayer) _controlLayer->removeFromParent();
    _controlLayer = nullptr;
    _flipRefs.clear();
    _pausedTargets.clear();
    _waitingTransitions.clear();
    _paused = _flipping = _transforming = _zoomed = _dragging = false;
    AudioManager::getInstance().stopAllEffects();
    GameEntity::endLevelNumbering();
    // Comes last, so the stage messages posted by unload() still have their handlers. Listeners
    // must register again for the next level.
    clearAllHandlers();
}

std::uint64_t Universe::getLevelFrame() const
{
    // _loadFrame may still belong to an earlier level until loading ends. After that, a level
    // loaded at frame 500 reports 12 at frame 512.
    if (!_isLoaded) return 0;
    return Director::getInstance()->getTotalFrames() - _loadFrame;
}

int Universe::getCurrentChapter() const
{
    return ChapterLevelManager::getInstance().getCurrentChapter();
}

int Universe::getCurrentLevel() const
{
    return ChapterLevelManager::getInstance().getCurrentLevel();
}

void Universe::updateHerosSkinView()
{
    // A skin changed outside a level needs nothing here. In a level the heroes of both worlds are
    // refreshed, so the one out of play matches after a flip.
    if (!_isInit || !_isLoaded) return;
    for (World* world : _worlds) {
        UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
        if (!layer) continue;
        for (Unit* hero : layer->getHeroes()) hero->refreshSkinView();
    }
}

void Universe::resetForTesting()
{
    if (_isInit) finalize();
    // Worlds installed by hand through setWorld() without initialize() are not reached by
    // finalize(), so the slots are emptied here as well.
    for (WorldType type : {WorldType::Black, WorldType::White}) setWorld(type, nullptr);
    _flipCount = 0;
    _recoverPending = false;
    _normalWorldType = WorldType::Black;
    _cameraEase = Vec2{kCameraEaseX, kCameraEaseY};
    _flipStyleOverride.reset();
    _reducedMotionPreset = false;
    if (_saveLoadSystem) _saveLoadSystem->cleanDatas();
    clearAllHandlers();
}

} // namespace pw
