// Pause and resume, leaving a level through a fade, and the level's save hooks:
// the universe's own state a level save keeps, and the pieces collected.
#include "world/Universe.h"

#include "audio/AudioManager.h"
#include "data/SkillRules.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "framework/MessageId.h"
#include "input/MobileLayer.h"
#include "persistence/SaveLoadSystem.h"
#include "persistence/UserDataManager.h"
#include "skills/SkillSystem.h"
#include "ui/UIManager.h"
#include "ui/PiecesProgress.h"
#include "ui/SceneFade.h"
#include "world/GameTerrain.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

constexpr float kFadeOutDuration = 1.0f;
// These names serve twice, as keys in the saved map and as the flag names asked of a hero. A key
// missing from a save reads as false, so a skill renamed here would come back closed from an older
// save.
const char* const kSkillFlags[] = {"canFlip", "canFlipGravity", "canClone", "canBlur"};

// The stage field carries the phase here: 0 before the capture, 1 after it. The payload lives in
// this stack frame, so a receiver must read it during delivery and keep no pointer to it.
void postSavePhase(MessageCenter* center, int phase)
{
    LoadStageData data{phase};
    center->postMessage(MessageId::SaveLoadPhase, &data);
}

void postPause(MessageCenter* center, int previous, int current)
{
    PauseChangedData data{previous, current};
    center->postMessage(MessageId::PauseChanged, &data);
}

} // namespace

void Universe::setMobileControlsShown(bool shown)
{
    if (!_mobileLayer) return;
    _mobileLayer->setVisible(shown);
    _mobileLayer->setAllButtonsEnable(shown);
}

void Universe::pauseGame()
{
    // isEnable() turns away a second pause, which would overwrite _pausedTargets and lose the list
    // the resume needs. It also turns away a pause during a flip, which would halt the root's
    // delayed onFlipTurned() and leave _flipping set.
    if (!_isInit || !isEnable() || !_isLoaded || _transforming) return;
    _paused = true;
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    AudioManager::getInstance().stopAllEffects();
    _pausedTargets = director->getActionManager()->pauseAllRunningActions();
    for (Node* node : {_root, _frontLayer}) {
        // resumeGame() makes the matching onEnter() call; the isRunning() test keeps a node that
        // has already left from exiting twice.
        if (node && node->isRunning()) node->onExit();
    }
    setMobileControlsShown(false);
    // Made after the actions were paused, so that the menu's own actions run.
    if (_uiLayer) UIManager::getInstance().showPause(_uiLayer);
    postPause(this, 0, 1);
}

void Universe::resumeGame()
{
    if (!_isInit) return;
    // Read before the flag is cleared, because the nodes are entered again only after a real
    // pause. The other steps need no pause: a bare call still resumes the scheduler, shows the
    // controls and posts (1, 0).
    const bool wasPaused = _paused;
    _paused = false;
    dragCameraStop();
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTargets(_pausedTargets);
    _pausedTargets.clear();
    if (wasPaused) {
        for (Node* node : {_root, _frontLayer}) {
            Node* parent = node ? node->getParent() : nullptr;
            // A node whose parent is not running stays out, or it would run under a stopped
            // parent.
            if (node && !node->isRunning() && parent && parent->isRunning()) node->onEnter();
        }
    }
    setMobileControlsShown(true);
    postPause(this, 1, 0);
}

void Universe::transitionOut(std::function<void()> callback)
{
    if (_transforming) {
        // Kept, not lost: a replay after death or a paid skip must still happen.
        _waitingTransitions.push_back(std::move(callback));
        return;
    }
    _transforming = true;
    SceneFade::fadeOut(_scene, kFadeOutDuration, [this, callback] {
        // Runs before the callback, so a waiting transition starts first. With B queued behind A,
        // the end of A's fade starts B's fade and then runs A's callback; a transitionOut() made
        // by that callback queues while B is fading.
        finishTransition();
        if (callback) callback();
    });
}

void Universe::finishTransition()
{
    _transforming = false;
    if (_waitingTransitions.empty()) return;
    // Taken out of the queue before transitionOut() runs, and with _transforming already false;
    // were the flag still set, the entry would go to the back of the queue and no fade would
    // start.
    std::function<void()> next = std::move(_waitingTransitions.front());
    _waitingTransitions.erase(_waitingTransitions.begin());
    transitionOut(std::move(next));
}

void Universe::saveGame()
{
    if (!_saveLoadSystem) return;
    // Phase 0 lets components write their recovery keys into their units'
    // data before the capture reads it.
    postSavePhase(this, 0);
    _saveLoadSystem->saveData(*this);
    if (Unit* hero = getCurrentHero()) hero->showSavedLabel();
    postSavePhase(this, 1);
}

bool Universe::isRecovering() const
{
    return _recoverPending && _saveLoadSystem != nullptr && _saveLoadSystem->canRecover();
}

void Universe::cleanSaveData(bool removeFile)
{
    // Cleared ahead of the null check, so isRecovering() turns false whether or not there is a
    // save system.
    _recoverPending = false;
    if (!_saveLoadSystem) return;
    // Leaving unfinished writes the capture (nothing when no check point was
    // reached, so an older file of the section stays); finishing removes it.
    if (removeFile) _saveLoadSystem->removeCurrentSaveFile();
    else _saveLoadSystem->writeCurrentSaveFile();
    _saveLoadSystem->cleanDatas();
}

VariantMap Universe::getUniverseData() const
{
    VariantMap data;
    // Two flips bring the first world back, so the parity is enough: 3 flips store 1 and the load
    // makes one turn, 4 store 0 and it makes none.
    data["isFlip"] = VariantValue(_flipCount % 2);
    // A default, set before the skill system writes its own values; set afterwards, it would wipe
    // out a saved clone swap.
    data["isCloned"] = VariantValue(false);
    // The clone swap and the blur.
    if (_skillSystem) _skillSystem->writeSaveData(data);
    Unit* hero = getCurrentHero();
    for (const char* flag : kSkillFlags) data[flag] = VariantValue(hero ? hero->getSkillFlag(flag) : false);
    const UserDataManager& user = UserDataManager::getInstance();
    // A bit mask: the first piece is 1, the second 2, both together 3. loadUniverseData() hands
    // the same mask to pickPieces().
    data["pieces"] = VariantValue((user.getFirstPiecePicked() ? 1 : 0) | (user.getSecondPiecePicked() ? 2 : 0));
    return data;
}

void Universe::loadUniverseData(const VariantMap& data)
{
    auto boolOf = [&data](const char* key) {
        auto found = data.find(key);
        return found != data.end() && found->second.asBool();
    };
    if (boolOf("isFlip")) {
        // forcedFlip() skips both canFlip() and the flip tally kept by flip(), so a restored turn
        // is neither refused nor counted as the player's. It still ends in onFlipTurned(), which
        // raises _flipCount.
        Director::getInstance()->getScheduler()->performNextFrame([this] { forcedFlip(0.01f); });
    }
    if (boolOf("isCloned")) {
        for (World* world : _worlds) {
            if (world && world->getUnitLayer()) world->getUnitLayer()->changeHero();
        }
    }
    if (_skillSystem) _skillSystem->setCloned(boolOf("isCloned"));
    auto pieces = data.find("pieces");
    if (pieces != data.end()) pickPieces(pieces->second.asInt());
    for (World* world : _worlds) {
        UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
        if (!layer) continue;
        for (Unit* hero : layer->getHeroes()) {
            // Set on all the heroes of both worlds, not just the current one, so a later flip or
            // clone swap meets the same open skills. A missing key closes its skill.
            for (const char* flag : kSkillFlags) hero->setSkillFlag(flag, boolOf(flag));
        }
    }
    // The level that teaches a skill shows its button once the skill is open.
    if (_mobileLayer && getCurrentLevel() == 1) {
        if (skillrules::hasClone(getCurrentChapter())) MobileLayer::setButtonShown(_mobileLayer->getButtonY(), boolOf("canClone"));
        if (skillrules::hasBlur(getCurrentChapter())) MobileLayer::setButtonShown(_mobileLayer->getButtonX(), boolOf("canBlur"));
    }
}

VariantMap Universe::serialize() const
{
    VariantMap state;
    VariantVector worlds;
    for (World* world : _worlds) {
        GameTerrain* terrain = world ? world->getGameTerrain() : nullptr;
        // An empty value holds the place of a world without terrain, so an index in this list
        // matches the index in _worlds.
        worlds.push_back(terrain ? VariantValue(terrain->serialize()) : VariantValue());
    }
    state["worlds"] = VariantValue(worlds);
    state["flipCount"] = VariantValue(_flipCount);
    return state;
}

void Universe::pickPieces(int mask)
{
    UserDataManager::getInstance().pickPieces(mask);
    if (_piecesProgress) _piecesProgress->pickPieces(mask);
}

} // namespace pw
