// Components on a container: lookup by class or base class, the life-cycle order,
// and removal while the container is updating. The owners here are small stand-ins
// for the game's entities and worlds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "framework/CompContainer.h"

using pw::Comp;
using pw::CompContainer;

namespace {

// A unit is also an entity, while a world is related to neither. The tests need both relations:
// one owner that matches through its base class and one that does not match at all.
struct TestEntity : CompContainer {};
struct TestUnit : TestEntity {};
struct TestWorld : CompContainer {};

using Log = std::vector<std::string>;

// Records every hook under its label; a test gives it extra work per hook.
class LoggedComp : public Comp<TestEntity> {
    PW_COMP_RTTI(Comp<TestEntity>)

    LoggedComp(Log& log, std::string label) : _log(log), _label(std::move(label)) {}
    // Logging from the destructor makes the moment of deletion visible and shows whether it comes
    // after detach.
    ~LoggedComp() override { _log.push_back(_label + " deleted"); }

    void onCompAttach(TestEntity* owner) override
    {
        // The base class call has to stay, since it records the owner that getOwner returns later.
        // The owner is null when the container is not a TestEntity.
        Comp<TestEntity>::onCompAttach(owner);
        _log.push_back(_label + (owner ? " attach" : " attach null"));
    }
    void onCompEnter() override
    {
        _log.push_back(_label + " enter");
        if (onEnterDo) onEnterDo();
    }
    void onCompUpdate(float) override
    {
        _log.push_back(_label + " update");
        // The work is moved out of the member before it runs, so the second pass of a test does
        // not remove or add anything again.
        if (onUpdateDo) std::exchange(onUpdateDo, nullptr)(); // once
    }
    void onCompExit() override
    {
        _log.push_back(_label + " exit");
        // Unlike the update work, this is not emptied after use: if the container ran the exit
        // hook twice, both the log and the extra work would show it.
        if (onExitDo) onExitDo();
    }
    void onCompDetach() override { _log.push_back(_label + " detach"); }

    std::function<void()> onEnterDo, onUpdateDo, onExitDo;

private:
    // Only a reference, used even in the destructor, so a test must declare its log before the
    // container that deletes the component.
    Log& _log;
    std::string _label;
};

// A renderer family: lookups by the base must find either derived class.
class RenderComp : public Comp<TestEntity> {
    PW_COMP_RTTI(Comp<TestEntity>)
};
class SpriteRenderComp : public RenderComp {
    PW_COMP_RTTI(RenderComp)
};
class ArmatureRenderComp : public RenderComp {
    PW_COMP_RTTI(RenderComp)
};
// Comp<TestUnit> and Comp<TestEntity> are unrelated classes although TestUnit derives from
// TestEntity, so this component is not found by a lookup for Comp<TestEntity>.
class UnitComp : public Comp<TestUnit> {
    PW_COMP_RTTI(Comp<TestUnit>)
};

// A scene-graph-like component: the container holds one counted reference.
class CountedComp : public pw::Ref, public Comp<TestEntity> {
    PW_COMP_RTTI(Comp<TestEntity>)
};

} // namespace

TEST(CompContainer, GetCompFindsTheClassOrASubclassFirstAdded)
{
    TestUnit unit;
    auto* armature = new ArmatureRenderComp;
    auto* sprite = new SpriteRenderComp;
    auto* secondSprite = new SpriteRenderComp;
    auto* unitComp = new UnitComp;
    // The order of adding decides the answers below: armature stands before both sprites, so it
    // wins every lookup that accepts either kind, and the second sprite is never returned.
    unit.addComp(armature);
    unit.addComp(sprite);
    unit.addComp(secondSprite);
    unit.addComp(unitComp);

    EXPECT_EQ(unit.getComp<RenderComp>(), armature);
    EXPECT_EQ(unit.getComp<SpriteRenderComp>(), sprite);
    EXPECT_EQ(unit.getComp<ArmatureRenderComp>(), armature);
    EXPECT_EQ(unit.getComp<UnitComp>(), unitComp);
    EXPECT_EQ(unit.getComp<Comp<TestEntity>>(), armature);
    // The three components added earlier are passed over because their owner type is TestEntity;
    // the match is on the exact template instance or a class derived from it.
    EXPECT_EQ(unit.getComp<Comp<TestUnit>>(), unitComp);
    EXPECT_EQ(unit.getComp<pw::CompBase>(), armature);
    EXPECT_EQ(unit.getComp<Comp<TestWorld>>(), nullptr);

    TestEntity withArmatureOnly;
    withArmatureOnly.addComp(new ArmatureRenderComp);
    // A lookup accepts subclasses but not siblings: an armature is a RenderComp, not a
    // SpriteRenderComp.
    EXPECT_EQ(withArmatureOnly.getComp<SpriteRenderComp>(), nullptr);
    EXPECT_NE(withArmatureOnly.getComp<RenderComp>(), nullptr);

    TestEntity empty;
    EXPECT_EQ(empty.getComp<RenderComp>(), nullptr);
}

TEST(CompContainer, AttachHandsTheOwnerOnlyWhenTheContainerIsOfThatType)
{
    Log log;
    TestUnit unit; // a unit is an entity
    TestWorld world;
    auto* onUnit = new LoggedComp(log, "a");
    auto* onWorld = new LoggedComp(log, "b");
    unit.addComp(onUnit);
    world.addComp(onWorld);
    EXPECT_EQ(onUnit->getOwner(), &unit);
    // A mismatched owner does not stop the component from being added: attach is called with null
    // and enter still follows. Hooks that use the owner must allow for that.
    EXPECT_EQ(onWorld->getOwner(), nullptr);
    EXPECT_EQ(log, (Log{"a attach", "a enter", "b attach null", "b enter"}));
}

TEST(CompContainer, ClearRemovesLastAddedFirstAndNullsAreIgnored)
{
    Log log;
    {
        // The inner scope ends the entity's life, and its destructor does the clearing that is
        // logged. Each component finishes exit, detach and deletion before the next one starts.
        TestEntity entity;
        entity.addComp(static_cast<Comp<TestEntity>*>(nullptr));
        entity.removeComp(nullptr);
        entity.addComp(new LoggedComp(log, "a"));
        entity.addComp(new LoggedComp(log, "b"));
        log.clear();
    }
    EXPECT_EQ(log, (Log{"b exit", "b detach", "b deleted", "a exit", "a detach", "a deleted"}));
}

TEST(CompContainer, AddingTheSameComponentTwiceKeepsOneEntry)
{
    Log log;
    TestEntity entity;
    auto* comp = new LoggedComp(log, "a");
    entity.addComp(comp);
    // The second call must not run attach and enter again, nor leave a second entry that would
    // later delete the component twice.
    entity.addComp(comp);
    EXPECT_EQ(entity.getCompCount(), 1u);
    entity.clearAllComps();
    EXPECT_EQ(log, (Log{"a attach", "a enter", "a exit", "a detach", "a deleted"}));
}

TEST(CompContainer, RemoveOutsideAnUpdateIsImmediateAndNotInListOnlyDisables)
{
    Log log;
    TestEntity entity;
    TestEntity other;
    auto* a = new LoggedComp(log, "a");
    auto* stranger = new LoggedComp(log, "s");
    entity.addComp(a);
    other.addComp(stranger);
    log.clear();

    // The stranger belongs to another container, so it is switched off but keeps its place there.
    // None of its hooks run: the log below holds entries of a alone.
    entity.removeComp(stranger);
    EXPECT_FALSE(stranger->getEnabled());
    EXPECT_EQ(other.getCompCount(), 1u);
    entity.removeComp(a);
    EXPECT_EQ(log, (Log{"a exit", "a detach", "a deleted"}));
    EXPECT_EQ(entity.getCompCount(), 0u);
}

// Three components a, b, c; during the first pass `remover` removes `removed` (or
// adds d). What happens in that pass and the next.
struct DuringUpdateCase {
    const char* name;
    int remover;
    int removed; // -1: add a new component d instead
    Log firstPass;
    Log secondPass;
};

class CompContainerDuringUpdate : public ::testing::TestWithParam<DuringUpdateCase> {};

TEST_P(CompContainerDuringUpdate, RemovalAndAddingFollowThePass)
{
    const DuringUpdateCase& c = GetParam();
    Log log;
    TestEntity entity;
    LoggedComp* comps[3] = {new LoggedComp(log, "a"), new LoggedComp(log, "b"), new LoggedComp(log, "c")};
    for (LoggedComp* comp : comps) entity.addComp(comp);
    if (c.removed < 0) {
        // The new component is created inside the hook, so the list grows while the container is
        // walking through it.
        comps[c.remover]->onUpdateDo = [&] { entity.addComp(new LoggedComp(log, "d")); };
    } else {
        comps[c.remover]->onUpdateDo = [&] { entity.removeComp(comps[c.removed]); };
    }
    log.clear();

    entity.updateAllComps(0.1f);
    EXPECT_EQ(log, c.firstPass);
    log.clear();
    entity.updateAllComps(0.1f);
    EXPECT_EQ(log, c.secondPass);
}

// Removal during a pass takes effect when the walk next reaches the component's place. For c
// removed by a, that is later in the same pass, so "c exit" stands where "c update" would. For b
// removing itself, or a removed by c, the place is already passed, and exit, detach and deletion
// wait for the next pass. An added component enters at once and goes to the end, so d is still
// updated in the pass that adds it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompContainerDuringUpdate,
    ::testing::Values(
        DuringUpdateCase{"itself", 1, 1, {"a update", "b update", "c update"},
                         {"a update", "b exit", "b detach", "b deleted", "c update"}},
        DuringUpdateCase{"a later one", 0, 2, {"a update", "b update", "c exit", "c detach", "c deleted"},
                         {"a update", "b update"}},
        DuringUpdateCase{"an earlier one", 2, 0, {"a update", "b update", "c update"},
                         {"a exit", "a detach", "a deleted", "b update", "c update"}},
        DuringUpdateCase{"adds one", 1, -1, {"a update", "b update", "d attach", "d enter", "c update", "d update"},
                         {"a update", "b update", "c update", "d update"}}),
    [](const ::testing::TestParamInfo<DuringUpdateCase>& caseInfo) {
        std::string name = caseInfo.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "a later one"
        // becomes "a_later_one".
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST(CompContainer, ComponentAddedInEnterGoesBehindAndExitMayRemoveItselfAgain)
{
    Log log;
    TestEntity entity;
    auto* parent = new LoggedComp(log, "parent");
    // Stays null until the parent enters. Both hooks capture it by reference, so the exit hook
    // sees the child that the enter hook created.
    LoggedComp* child = nullptr;
    parent->onEnterDo = [&] {
        child = new LoggedComp(log, "child");
        entity.addComp(child);
    };
    // Tearing down its helper and, carelessly, itself: each leaves exactly once.
    parent->onExitDo = [&] {
        entity.removeComp(child);
        entity.removeComp(parent);
    };
    entity.addComp(new LoggedComp(log, "first"));
    // The parent is already in the list when its enter hook adds the child, which gives the order
    // first, parent, child.
    entity.addComp(parent);
    log.clear();
    entity.updateAllComps(0.1f);
    EXPECT_EQ(log, (Log{"first update", "parent update", "child update"}));

    log.clear();
    // The exit hook runs inside this call. It takes the child through its whole removal, then asks
    // for the parent again; that request has no effect because the parent is already leaving. The
    // outer call then finishes with detach and deletion.
    entity.removeComp(parent);
    EXPECT_EQ(log, (Log{"parent exit", "child exit", "child detach", "child deleted", "parent detach",
                        "parent deleted"}));
    EXPECT_EQ(entity.getCompCount(), 1u);
}

TEST(CompContainer, ClearFromAnExitHookLeavesEveryComponentOnce)
{
    Log log;
    TestEntity entity;
    auto* a = new LoggedComp(log, "a");
    auto* b = new LoggedComp(log, "b");
    entity.addComp(a);
    entity.addComp(b);
    // The clear starts while b is halfway out. It removes a completely but must skip b, whose
    // detach and deletion still belong to the outer removeComp.
    b->onExitDo = [&] { entity.clearAllComps(); };
    log.clear();
    entity.removeComp(b);
    EXPECT_EQ(log, (Log{"b exit", "a exit", "a detach", "a deleted", "b detach", "b deleted"}));
    EXPECT_EQ(entity.getCompCount(), 0u);
}

TEST(CompContainer, HoldsOneReferenceToACountedComponent)
{
    TestEntity entity;
    auto* counted = new CountedComp; // one reference, ours
    entity.addComp(counted);
    EXPECT_EQ(counted->getReferenceCount(), 2u);
    // Removal gives back the container's reference instead of deleting, so the count goes from 2
    // to 1 and the component can still be read below.
    entity.removeComp(counted);
    EXPECT_EQ(counted->getReferenceCount(), 1u);
    EXPECT_FALSE(counted->getEnabled());
    // Gives up the test's own reference, the last one; without it the component would leak.
    counted->release();
}
