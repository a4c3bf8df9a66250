/*
 * Forwards UI requests to the singletons that own the work: level queries and commands go to the
 * universe, flow changes to the application controller, and dialogs to the UI manager. The class
 * keeps no state, and each call looks its target up afresh. Three of the level queries first ask
 * whether the universe is initialised and answer null or false when it is not, so callers must be
 * ready for both.
 */
#include "app/UIGameLink.h"

#include "app/AppController.h"
#include "app/SelectScene.h"
#include "characters/Hero.h"
#include "engine/core/Director.h"
#include "persistence/SaveLoadSystem.h"
#include "ui/UIManager.h"
#include "world/Universe.h"

namespace pw {

namespace {

Universe* universe()
{
    return Universe::getInstance();
}

AppController* app()
{
    return AppController::getInstance();
}

} // namespace

Node* UIGameLink::getLevelUILayer() const
{
    return universe()->getIsInit() ? universe()->getUILayer() : nullptr;
}

bool UIGameLink::isLevelEnabled() const
{
    return universe()->getIsInit() && universe()->isEnable();
}

bool UIGameLink::isLevelEnded() const
{
    // A static flag of the hero class, so it is read without a hero or an initialised universe.
    return Hero::s_isEnd;
}

bool UIGameLink::canRecoverLevel() const
{
    SaveLoadSystem* saves = universe()->getSaveLoadSystem();
    // Without a save system there is nothing to recover, hence false.
    return saves && saves->canRecover();
}

PiecesProgress* UIGameLink::getLevelPiecesProgress() const
{
    return universe()->getIsInit() ? universe()->getPiecesProgress() : nullptr;
}

void UIGameLink::updateHerosSkinView()
{
    universe()->updateHerosSkinView();
}

void UIGameLink::resumeLevel()
{
    universe()->resumeGame();
}

bool UIGameLink::isReducedMotionChosen() const
{
    return universe()->isReducedMotionChosen();
}

void UIGameLink::chooseReducedMotion(bool reduced)
{
    universe()->chooseReducedMotion(reduced);
}

void UIGameLink::resetGame()
{
    app()->resetGame(true);
}

void UIGameLink::recoverGame()
{
    app()->recoverGame(true);
}

void UIGameLink::skipGame()
{
    app()->skipGame(true);
}

void UIGameLink::exitGame()
{
    app()->exitGame(true);
}

void UIGameLink::exitApplication()
{
    app()->exit();
}

void UIGameLink::rollSelectionTo(int chapter, int level)
{
    // The cast gives null when another scene, or none, is running; the request is then dropped.
    if (auto* select = dynamic_cast<SelectScene*>(Director::getInstance()->getRunningScene())) {
        select->rollTo(chapter, level);
    }
}

void UIGameLink::checkEnergy(std::function<void()> then)
{
    UIManager::getInstance().checkEnergy(std::move(then));
}

void UIGameLink::showAchievementPan(int chapter, int level, std::function<void()> then)
{
    UIManager::getInstance().showAchievementPan(chapter, level, std::move(then));
}

} // namespace pw
