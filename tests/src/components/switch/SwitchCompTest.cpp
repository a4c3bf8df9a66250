// The switch state from arrivals and departures: toggle, hold and the other
// types, the enable flag, the one announcement per change, and what each kind
// of switch does with its picture.
#include "components/switch/SwitchComp.h"

#include <gtest/gtest.h>

#include <utility>

#include "components/deformer/DeformerComp.h"
#include "components/switch/CommonSwitchComp.h"
#include "components/switch/DeformerSwitchComp.h"
#include "components/switch/KeySwitchComp.h"
#include "components/switch/LightEffectData.h"
#include "components/switch/SwitchSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "src/components/deformer/ShapeMapText.h"
#include "src/components/switch/SwitchTestSupport.h"
#include "world/BlockTagManager.h"
#include "world/GameTerrain.h"
#include "world/UnitLayer.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw::test {
namespace {

using State = SwitchComp::State;
constexpr State On = State::On;
constexpr State Off = State::Off;

// The fixture's change log and its units live for a whole test, so raw component pointers stay
// usable until TearDown, but entries also pile up from one case to the next.
class SwitchCompTest : public SwitchFixture {};

// One step: who arrives (true) or leaves, and the state after it.
struct Step {
    char who; // 'h' hero, 'c' clone, 'b' box
    bool arrives;
    State after;
};

// A script of steps for one switch type. The announcement count covers the whole script, so it is
// smaller than the number of steps wherever a step leaves the state alone.
struct Visit {
    const char* name;
    int switchType;
    std::vector<Step> steps;
    std::size_t announcements;
};

// In the toggle script the hero's arrival on an empty switch turns it On, and the clone joining
// her changes nothing. Once both have left, the clone's second arrival turns it Off, which makes
// two announcements for six steps. The hold script also gives two: the first arrival, and the last
// departure after the box and the clone have overlapped.
TEST_F(SwitchCompTest, ArrivalsAndDeparturesDriveTheStateOncePerChange)
{
    const std::vector<Visit> cases = {
        // Once per visit however many stand on it; the next visit turns it back.
        {"toggle",
         SwitchComp::kTypeToggle,
         {{'h', true, On}, {'c', true, On}, {'h', false, On}, {'c', false, On}, {'c', true, Off}, {'c', false, Off}},
         2},
        // On while anyone (hero, clone or box) stands on it.
        {"hold",
         SwitchComp::kTypeHold,
         {{'h', true, On}, {'b', true, On}, {'h', false, On}, {'c', true, On}, {'b', false, On}, {'c', false, Off}},
         2},
        // Any other type switches on and stays.
        {"other", 0, {{'b', true, On}, {'b', false, On}, {'h', true, On}, {'h', false, On}}, 1},
    };
    for (const Visit& visit : cases) {
        SCOPED_TRACE(visit.name);
        // Without this the second case would also count the two changes logged by the first.
        changes.clear();
        Unit* unit = makeUnit(EntityType::Trigger);
        auto* comp = SwitchComp::create(record(4, visit.switchType));
        unit->addComp(comp);
        Unit* hero = makeHero();
        Unit* clone = makeHero();
        Unit* box = makeUnit(EntityType::Trigger);
        for (const Step& step : visit.steps) {
            // The clone is simply a second hero-typed unit, and the box is a unit of another type,
            // so the scripts show that occupants are told apart by entity and that the hold type
            // accepts both kinds.
            Unit* who = step.who == 'h' ? hero : step.who == 'c' ? clone : box;
            step.arrives ? arrive(unit, who) : leave(unit, who);
            EXPECT_EQ(comp->getSwitchState(), step.after) << step.who << (step.arrives ? " arrives" : " leaves");
        }
        // Asserted after the whole script, so an extra announcement of an unchanged state fails
        // even when each step ended in the right state.
        ASSERT_EQ(changes.size(), visit.announcements);
        for (const Change& change : changes) {
            EXPECT_EQ(change.source, comp);
            EXPECT_EQ(change.switchID, 4);
        }
        // Each script pairs its arrivals with departures, so a count other than zero means one was
        // lost or counted twice.
        EXPECT_EQ(comp->getOccupantCount(), 0);
    }
}

// The hold type is used because its state shows the occupancy directly. If the hero's two arrivals
// counted as two, her single departure would leave one occupant and the plate would stay On.
TEST_F(SwitchCompTest, RepeatedReportsOfOneEntityCountOnce)
{
    Unit* unit = makeUnit(EntityType::Trigger);
    auto* comp = SwitchComp::create(record(1, SwitchComp::kTypeHold));
    unit->addComp(comp);
    Unit* hero = makeHero();
    arrive(unit, hero);
    arrive(unit, hero);
    // A departure of an entity that never arrived must not use up the hero's place, or the plate
    // would go Off while she still stands on it.
    leave(unit, makeHero()); // never inside
    EXPECT_EQ(comp->getSwitchState(), On);
    leave(unit, hero);
    EXPECT_EQ(comp->getSwitchState(), Off);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SwitchCompTest, DisabledSwitchIgnoresArrivalsButAPlateStillLetsGo)
{
    Unit* lever = makeUnit(EntityType::Trigger);
    auto* toggle = SwitchComp::create(record(2, SwitchComp::kTypeToggle));
    lever->addComp(toggle);
    // Disabled before the arrival, so the lever never leaves Off and adds nothing to the change
    // log.
    toggle->setSwitchEnable(false);
    Unit* hero = makeHero();
    arrive(lever, hero);
    EXPECT_EQ(toggle->getSwitchState(), Off);

    Unit* plate = makeUnit(EntityType::Trigger);
    auto* hold = SwitchComp::create(record(3, SwitchComp::kTypeHold));
    plate->addComp(hold);
    arrive(plate, hero);
    ASSERT_EQ(hold->getSwitchState(), On);
    // Disabling does not release the plate by itself. The hero's departure does, so a plate
    // disabled while pressed cannot stay stuck On.
    hold->setSwitchEnable(false);
    leave(plate, hero);
    EXPECT_EQ(hold->getSwitchState(), Off);
    arrive(plate, hero);
    EXPECT_EQ(hold->getSwitchState(), Off);
    // Both changes are the plate's: On at the first arrival, Off at the departure. The two ignored
    // arrivals, one on the lever and one on the disabled plate, announce nothing.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SwitchCompTest, MissingKeysReadAsDefaultsAndSameStateIsNotAnnounced)
{
    Unit* unit = makeUnit(EntityType::Trigger);
    auto* comp = SwitchComp::create(GameData::create());
    unit->addComp(comp);
    EXPECT_EQ(comp->getSwitchID(), -1);
    EXPECT_EQ(comp->getSwitchType(), SwitchComp::kTypeToggle);
    EXPECT_TRUE(comp->getSwitchEnable());
    // The switch starts Off, so this asks for the state it already has and must stay silent, while
    // the toggle that follows is a real change.
    comp->changeState(Off);
    EXPECT_TRUE(changes.empty());
    comp->toggleState();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].state, On);
}

TEST_F(SwitchCompTest, LeverTurnsToItsAngleAndBack)
{
    scene = Scene::create();
    // The scene is made current, and one pass of the main loop run, before the unit joins it, so
    // that the turn has a running scene to play in.
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    // Told apart by width: the black world shows the first.
    for (const auto& [name, width] : {std::pair{"lever_black.png", 8}, std::pair{"lever_white.png", 12}}) {
        // Four bytes a pixel, all 200: the 8 x 16 picture takes 512 bytes and the 12 x 16 one 768.
        Image image(width, 16, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 16 * 4, 200), false);
        scratch.write(name, "");
        image.saveToPNG(scratch.path() + name);
    }
    VariantMap map;
    map["buttonTextures"] =
        VariantValue(VariantVector{VariantValue("lever_black.png"), VariantValue("lever_white.png")});
    map["buttonPos"] = VariantValue("{0.5,1}");
    map["buttonRotateAngle"] = VariantValue(90.0f);
    Unit* unit = makeUnit(EntityType::Trigger, GameData::create(map));
    Node* model = Node::create();
    model->setContentSize(Size{64.0f, 32.0f});
    unit->addChild(model);
    // The model must be set before the component is added, because the button becomes the model's
    // child and is placed by the model's size.
    unit->setModel(model);
    scene->addChild(unit);
    auto* lever = CommonSwitchComp::create(unit->getData());
    unit->addComp(lever);
    Sprite* button = lever->getButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent(), model);
    // The position is a fraction of the model's size: {0.5,1} of 64 x 32 gives (32, 32), the
    // middle of the top edge.
    EXPECT_EQ(button->getPosition(), (Vec2{32.0f, 32.0f}));
    // A width of 8 shows that the first picture was taken; the second would give 12.
    EXPECT_EQ(button->getContentSize(), (Size{8.0f, 16.0f}));

    lever->changeState(On);
    step(30);
    // An angle of 90 in the record ends as a rotation of -90, so the sign is turned over. Thirty
    // steps are enough for the turn to finish.
    EXPECT_NEAR(button->getRotation(), -90.0f, 0.01f);
    // A change during a turn replaces the running turn.
    lever->changeState(Off);
    step(10);
    lever->changeState(On);
    // If the turn back were left running beside the new one there would be two actions here, both
    // working on the same rotation.
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    step(30);
    EXPECT_NEAR(button->getRotation(), -90.0f, 0.01f);
}

TEST_F(SwitchCompTest, KeyTakenOnFirstTouchFlashesAndLeaves)
{
    Unit* unit = makeUnit(EntityType::Trigger, record(6, SwitchComp::kTypeToggle));
    int flashes = 0;
    // Subscribed before the key is added and touched, so the flash cannot be missed. Effects with
    // another target or number are not counted.
    unit->subscribeMessage(this, MessageId::LightEffect, [&](GameMessage* message) {
        const auto* light = message->getData<LightEffectData>();
        if (light && light->target == 0 && light->effect == 1) ++flashes;
    });
    unit->addComp(KeySwitchComp::create(unit->getData()));
    arrive(unit, makeHero());
    EXPECT_EQ(flashes, 1);
    // Checked straight after the touch with no step between, so the key is already barred from
    // being recovered when the arrival has been handled.
    EXPECT_FALSE(unit->isRecoverable());
    // The handler holds a reference to the local counter, while the fixture keeps the unit alive
    // beyond this test body, so the subscription has to end here.
    unit->unsubscribeAllMessages(this);
}

TEST_F(SwitchCompTest, TurntableTurnsOnlyWhenItsDeformerWouldChangeShapeAndSavesItsTurns)
{
    // The two shapes differ in cells, one against two, so going from one to the other is a real
    // change. Each file name is the fixed prefix plus a name from the states list, where dot is
    // state 0 and pair is state 1.
    scratch.write("data/deformer_state_dot.tmx", shapeMapText({"#"}));
    scratch.write("data/deformer_state_pair.tmx", shapeMapText({"...", ".##", "..."}));
    Universe* universe = startLevel();
    World* black = universe->getBlackWorld();
    // A deformer in the open sky of the black world, watching switch 7.
    VariantMap shapes;
    shapes["switchID"] = VariantValue(7);
    shapes["states"] = VariantValue(std::string("dot,pair"));
    Unit* deformerUnit = makeUnit(EntityType::Trigger, GameData::create(shapes));
    deformerUnit->initWithContext(black);
    deformerUnit->setPosition(black->getGameTerrain()->convertCoordToPos(Vec2{10, 15}));
    black->getUnitLayer()->addUnit(deformerUnit);
    deformerUnit->addComp(BlockTagManager::create());
    auto* deformer = DeformerComp::create(deformerUnit->getData());
    deformerUnit->addComp(deformer);

    // The shared id 7 is the whole link between the disk and the deformer; neither is handed the
    // other.
    Unit* unit = makeUnit(EntityType::Trigger, record(7, SwitchComp::kTypeToggle));
    auto* disk = DeformerSwitchComp::create(unit->getData());
    unit->addComp(disk);
    // The first update comes before any arrival so that the disk has its deformer by the time the
    // hero steps on it.
    unit->updateAllComps(0.0f);
    EXPECT_EQ(disk->getDeformer(), deformer) << "found among the observers of its switch id";

    Unit* hero = makeHero();
    arrive(unit, hero);
    EXPECT_EQ(disk->getSwitchState(), On);
    EXPECT_EQ(disk->getRotationCount(), 1);
    EXPECT_EQ(deformer->getCurrentState(), 1);
    leave(unit, hero);
    // The pair is still arriving: the disk stays as it is.
    arrive(unit, hero);
    // This is a fresh visit that a plain toggle would answer by going Off. The refused turn
    // changes neither the state nor the count.
    EXPECT_EQ(disk->getSwitchState(), On);
    EXPECT_EQ(disk->getRotationCount(), 1);
    leave(unit, hero);
    // Gives the pair time to finish arriving, after which the next visit is accepted and takes the
    // deformer from state 1 back to 0.
    step(40);
    arrive(unit, hero);
    EXPECT_EQ(disk->getSwitchState(), Off);
    EXPECT_EQ(disk->getRotationCount(), 2);
    EXPECT_EQ(deformer->getCurrentState(), 0);

    LoadStageData beforeSave{0};
    universe->postMessage(MessageId::SaveLoadPhase, &beforeSave);
    // The saved number is the count of accepted turns, 2, and not the three arrivals.
    EXPECT_EQ(unit->getData()->getInt("recover_count", 0), 2);
    // Clearing the components must take the disk out of the switches and, below, the deformer out
    // of the observers, or the registry would keep pointers to units that no longer answer.
    unit->clearAllComps();
    EXPECT_EQ(universe->getSwitchSystem()->getSwitchesWithSwitchID(7).size(), 0u);
    deformerUnit->clearAllComps();
    EXPECT_TRUE(universe->getSwitchSystem()->getObserversWithSwitchID(7).empty());
}

TEST_F(SwitchCompTest, ASavedStateComesBackQuietlyAndAPlateNobodyHoldsAnyMoreLetsGo)
{
    startLevel();
    // Saved On: a lever, a plate still pressed by a box, a plate let go.
    struct Case {
        const char* what;
        int switchType;
        bool occupied;
        State afterFirstUpdate;
        std::size_t announcements;
    };
    const std::vector<Case> cases = {
        {"lever", SwitchComp::kTypeToggle, false, On, 0},
        {"plate, the box back on it", SwitchComp::kTypeHold, true, On, 0},
        {"plate, nobody on it", SwitchComp::kTypeHold, false, Off, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit* unit = makeUnit(EntityType::Trigger, record(3, c.switchType));
        auto* comp = SwitchComp::create(unit->getData());
        unit->addComp(comp);
        comp->changeState(On);
        LoadStageData beforeSave{0};
        Universe::getInstance()->postMessage(MessageId::SaveLoadPhase, &beforeSave);
        // On is stored as 0, so the fallback of -1 is what tells a missing key from a saved On.
        EXPECT_EQ(unit->getData()->getInt(SwitchComp::kRecoverState, -1), 0);

        // Drops the announcement made by the change to On above, so the count below covers just
        // the restored switch, from being added through its first update.
        changes.clear();
        // A second unit built from a copy of the saved data stands in for the reload, and the
        // first one is left alone.
        Unit* again = makeUnit(EntityType::Trigger, GameData::create(unit->getData()->getDynamicDataCopy()));
        auto* restored = SwitchComp::create(again->getData());
        again->addComp(restored);
        EXPECT_EQ(restored->getSwitchState(), On);
        // The box has to report before the first update, since that is when a restored plate with
        // nobody on it lets go.
        if (c.occupied) arrive(again, makeUnit(EntityType::Trigger));
        again->updateAllComps(1.0f / 60.0f);
        EXPECT_EQ(restored->getSwitchState(), c.afterFirstUpdate);
        EXPECT_EQ(changes.size(), c.announcements) << "taken back without a word";
    }
}

TEST_F(SwitchCompTest, ASwitchThatNothingAnswersToIsLoggedAndStaysStill)
{
    Universe* universe = startLevel();
    UnitLayer* layer = universe->getBlackWorld()->getUnitLayer();
    // What the switches of ids 8 and 9 drive: a unit naming id 8, a tip shown by 9.
    VariantMap gate;
    gate["name"] = VariantValue("gate");
    gate["switchID"] = VariantValue(8);
    layer->createTrigger(gate);
    VariantMap tip;
    tip["name"] = VariantValue("note");
    tip["showKey"] = VariantValue(9);
    layer->createTrigger(tip);
    struct Case {
        int switchID;
        bool drivesSomething;
    };
    // Id -1 is what a record without the key reads as. Nothing answers to it either, yet it is
    // expected to give no warning and to stay enabled, hence its true.
    for (const Case c : {Case{7, false}, Case{8, true}, Case{9, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.switchID);
        Unit* unit = makeUnit(EntityType::Trigger, record(c.switchID, SwitchComp::kTypeToggle));
        auto* comp = SwitchComp::create(unit->getData());
        unit->addComp(comp);
        const LogLevel level = getLogLevel();
        // The level is set so that warnings get through, and put back once the output is captured
        // so that later tests keep their own.
        setLogLevel(LogLevel::Warning);
        testing::internal::CaptureStderr();
        unit->updateAllComps(1.0f / 60.0f);
        const std::string err = testing::internal::GetCapturedStderr();
        setLogLevel(level);
        EXPECT_EQ(err.find("nothing in the level answers to its switch id") == std::string::npos, c.drivesSomething)
            << err;
        // The unanswered switch is disabled by its first update, which is why the arrival below
        // leaves it Off.
        EXPECT_EQ(comp->getSwitchEnable(), c.drivesSomething);
        arrive(unit, makeHero());
        EXPECT_EQ(comp->getSwitchState(), c.drivesSomething ? On : Off);
    }
}

} // namespace
} // namespace pw::test
