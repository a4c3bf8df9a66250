// The hero: her loading on top of a character's, the level's once-only ends
// (death, win, ending), the skill switches of the running level and the flip
// permission. The opening, closing and death scenes are in HeroScenes.cpp.
#include "characters/Hero.h"

#include "characters/HeroController.h"
#include "characters/ItemEventData.h"
#include "characters/ShareComp.h"
#include "characters/ShareController.h"
#include "characters/StatusComp.h"
#include "data/ChapterLevelManager.h"
#include "data/SkillRules.h"
#include "engine/actions/Actions.h"
#include "framework/MessageId.h"
#include "persistence/UserDataManager.h"
#include "physics/AABBComp.h"
#include "physics/RigidbodyComp.h"
#include "world/Universe.h"

namespace pw {

namespace {

// The hero's own filter: she is category 8 and meets blocks, triggers and
// characters (1 | 2 | 4).
constexpr std::uint16_t kHeroMask = 7;
constexpr std::uint16_t kHeroCategory = 8;
const Size kOverlapExtend{-5.0f, -1.0f};

} // namespace

bool Hero::s_isEnd = false;
bool Hero::s_skillFlip = true;
bool Hero::s_skillFlipGravity = true;
bool Hero::s_skillCloned = false;
bool Hero::s_skillBlurTerrain = false;

Hero* Hero::create()
{
    auto* hero = new Hero();
    if (!hero->initUnit(EntityType::Character)) {
        delete hero;
        return nullptr;
    }
    hero->registerStates();
    hero->registerHeroStates();
    hero->initHeroState();
    hero->autorelease();
    return hero;
}

Hero::Hero()
{
    setCharacterType(CharacterType::Hero);
}

Hero::~Hero()
{
    // A layer being cleared drops its units without onEntityDestroy.
    Universe::getInstance()->unsubscribeAllMessages(this);
    clearAllComps();
    clearAllHandlers();
}

void Hero::registerHeroStates()
{
    auto add = [this](CharacterState state, void (Hero::*enter)(), void (Hero::*step)(float), void (Hero::*exit)()) {
        _fsm->addState(
            static_cast<int>(state), [this, enter] { (this->*enter)(); },
            [this, step](float dt) { (this->*step)(dt); }, [this, exit] { (this->*exit)(); });
    };
    add(CharacterState::Win, &Hero::onWinEnter, &Hero::onWinUpdate, &Hero::onWinExit);
    add(CharacterState::Beginning, &Hero::onBeginningEnter, &Hero::onBeginningUpdate, &Hero::onBeginningExit);
    add(CharacterState::Ending, &Hero::onEndingEnter, &Hero::onEndingUpdate, &Hero::onEndingExit);
}

void Hero::initHeroState()
{
    initSkillControl();
    s_isEnd = false;
}

void Hero::initSkillControl()
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    const int chapter = levels.getCurrentChapter();
    const int level = levels.getCurrentLevel();
    const int section = levels.getCurrentSection();
    s_skillFlip = skillrules::isFlipOpen(chapter, level, section);
    s_skillFlipGravity = skillrules::isFlipGravityOpen(chapter, level, section);
    s_skillCloned = skillrules::isCloneOpen(chapter, level, section);
    s_skillBlurTerrain = skillrules::isBlurOpen(chapter, level, section);
}

// ---- loading ----

bool Hero::loadWithData(const GameDataPtr& data)
{
    if (!Character::loadWithData(data)) return false;
    // Whatever the record says, this class is the hero.
    setCharacterType(CharacterType::Hero);
    _heroController = HeroController::create();
    if (_heroController) addComp(_heroController);
    // Without a model (a missing armature) there is nothing to measure.
    if (Node* model = getModel()) {
        if (AABBComp* box = AABBComp::create(model, kOverlapExtend)) addComp(box);
    }
    if (RigidbodyComp* body = getRigidbody()) body->setMaskAndCategoryBitsForAll(kHeroMask, kHeroCategory);
    if (!getCanControl()) {
        // A hero that starts without control walks in on her own.
        Node* runner = getModel() ? getModel() : this;
        runner->runAction(CallFunc::create([this] { move(getFacing()); }));
    }
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    const int chapter = levels.getCurrentChapter();
    if ((chapter == 2 || chapter == 4) && levels.getCurrentLevel() == 1 && levels.getCurrentSection() == 1) {
        Universe::getInstance()->zoomIn(data->getInt("zoom_in", 0));
    }
    return true;
}

// ---- life cycle ----

void Hero::onEntityCreate()
{
    Character::onEntityCreate();
    // By id: a delivery already under way may still reach a hero being freed.
    const int id = getEntityID();
    Universe::getInstance()->subscribeMessage(this, MessageId::ItemEvent, [id](GameMessage* message) {
        if (auto* hero = dynamic_cast<Hero*>(GameEntity::getEntityByID(id))) hero->onItemEvent(message);
    });
}

void Hero::onEntityDestroy()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
    Character::onEntityDestroy();
}

void Hero::onEntityUpdate(float dt)
{
    if (_isEnding || _isDizzy) return;
    if (!Universe::getInstance()->isEnable()) return;
    Character::onEntityUpdate(dt);
}

void Hero::onIdleExit()
{
    Character::onIdleExit();
    Universe::getInstance()->dragCameraStop();
}

// ---- the level's ends, once each level ----

void Hero::suckTo(const Vec2& point)
{
    if (s_isEnd) return;
    s_isEnd = true;
    Character::suckTo(point);
}

void Hero::dead()
{
    if (s_isEnd) return;
    s_isEnd = true;
    UserDataManager::getInstance().addCurrentDeadTimes(1);
    Character::dead();
}

void Hero::ending()
{
    if (s_isEnd) return;
    s_isEnd = true;
    translateTo(CharacterState::Ending);
}

// ---- items ----

void Hero::onItemEvent(GameMessage* message)
{
    const auto* record = message->getData<ItemEventData>();
    if (!record || record->itemEvent != 0) return;
    const bool mine = record->owner == this;
    switch (record->itemType) {
    case static_cast<int>(HeroItemType::Ending):
        if (mine) ending();
        break;
    case static_cast<int>(HeroItemType::Beginning):
        // Someone else's opening hands the control back to this hero.
        if (mine) {
            beginWithData(record->itemData);
        } else if (record->owner) {
            setCanControl(true);
        }
        break;
    case static_cast<int>(HeroItemType::Pieces):
        if (mine) Universe::getInstance()->pickPieces(record->itemData ? record->itemData->getInt("pieces", 0) : 0);
        break;
    default:
        break;
    }
}

// ---- flipping and skills ----

ShareController* Hero::getShareController() const
{
    const ShareComp* share = getComp<ShareComp>();
    return share ? share->getController() : nullptr;
}

int Hero::getFlipPermission() const
{
    if (!s_skillFlip || !getCanControl() || getCurrentState() == static_cast<int>(CharacterState::Beginning)) {
        return -1;
    }
    // The hidden twin never stands in the way: the shown one decides.
    const ShareController* pair = getShareController();
    if (pair && pair->getCurrentCharacter() != this) return 1;
    const StatusComp* status = getUnitStatus();
    return status ? status->canFlip() : 0;
}

bool Hero::getSkillFlag(const std::string& name) const
{
    if (name == "canFlip") return s_skillFlip;
    if (name == "canFlipGravity") return s_skillFlipGravity;
    if (name == "canClone") return s_skillCloned;
    if (name == "canBlur") return s_skillBlurTerrain;
    return false;
}

void Hero::setSkillFlag(const std::string& name, bool value)
{
    if (name == "canFlip") {
        s_skillFlip = value;
    } else if (name == "canFlipGravity") {
        s_skillFlipGravity = value;
    } else if (name == "canClone") {
        s_skillCloned = value;
    } else if (name == "canBlur") {
        s_skillBlurTerrain = value;
    }
}

void Hero::controlJump()
{
    if (HeroController* controller = getHeroController()) controller->jump();
}

} // namespace pw
