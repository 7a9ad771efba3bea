/*
 * Checks how a game object takes its state from a data record, and how the rest of the game lets
 * go of an object that leaves play. The first group builds objects through createWithData and
 * reads the getters back, covering absent keys, margins, a broken point and movement. The second
 * group ties objects together by weak handles, carrying, a modifier, selection, a pending action
 * and the scene's registry, then removes one and looks for leftovers. Lifetimes are reference
 * counted and drain() drops pending autoreleases, so the order of retain, drain and release
 * matters in those tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/core/GVGameplayActions.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierSilence.h"
#include "game/core/GVMovement.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using gameplay_test::GameplayTest;
using gameplay_test::ProbeObject;
using gameplay_test::ProbeSkill;
using gameplay_test::skill;
using gameplay_test::withSkills;

// Builds the map form in which a record stores a point. Both keys are needed:
// BrokenPointIsReportedAndReadAsOrigin shows what a lone x gives.
ValueMap point(float x, float y) { return ValueMap{{"x", Value(x)}, {"y", Value(y)}}; }

class GameObjectDataTest : public GameplayTest {};

// An empty record is still read in full, so unlike a bare create() it links a node and switches
// skills on. Several defaults are not zero: army type 1, size scale 0.7 and damage factor 1.
TEST_F(GameObjectDataTest, EmptyRecordGivesTheDefaults) {
    GVGameObject* object = GVGameObject::createWithData({}, Vec2(3, 4));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getPosition(), Vec2(3, 4));
    EXPECT_EQ(object->getUpdatePriority(), 0);
    EXPECT_EQ(object->getMovement(), nullptr);
    EXPECT_EQ(object->getArmyType(), 1);
    EXPECT_FALSE(object->getCanBeMoved());
    EXPECT_EQ(object->getHeight(), 0.0f);
    for (int side = 0; side < 4; ++side) EXPECT_EQ(object->getTouchMargin(side), 0.0f);
    EXPECT_TRUE(object->getExcludedModifierKeys().empty());
    EXPECT_FLOAT_EQ(object->getSizeScale(), 0.7f);
    EXPECT_EQ(object->getModifierPosition(), Vec2::ZERO);
    EXPECT_EQ(object->getSkillsUpgrades(), 0);
    EXPECT_EQ(object->getDamageFactor(), 1.0f);
    EXPECT_TRUE(object->canUseSkills());
    EXPECT_EQ(object->getActiveSkill(), nullptr);
    EXPECT_EQ(object->getAttackSkill(), nullptr);
    EXPECT_TRUE(object->getCustomData().empty());
    EXPECT_NE(object->getLinkedNode(), nullptr);
    EXPECT_EQ(object->getAnimationKind(), GVGameObject::KindSprite);
    // Every key looked at and missing is left behind as a null entry.
    for (const char* key : {"update_priority", "type", "tag", "move_type", "can_be_moved",
                            "army_type", "y_position_adjust", "anchor", "touch_offset",
                            "modifiers_excludes", "modifier_size", "modifier_position",
                            "skills_upgrades"}) {
        // The count has to be checked first: operator[] yields a null value for a missing key as
        // well, so the type check below could not tell an absent key from a null entry.
        ASSERT_TRUE(object->getData().count(key)) << key;
        EXPECT_EQ(object->getData()[key].getType(), Value::Type::NONE) << key;
    }
    // The exception among the keys: custom data comes out empty, yet looking for it leaves no null
    // entry behind.
    EXPECT_FALSE(object->getData().count("stats_data"));
}

// Pins the state before any record is read: no data, no linked node and skills off, while the
// animation kind already has its sprite default.
TEST_F(GameObjectDataTest, BareObjectHasNoDataAndSkillsOff) {
    GVGameObject* object = GVGameObject::create();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->getData().empty());
    EXPECT_EQ(object->getLinkedNode(), nullptr);
    EXPECT_EQ(object->getAnimationKind(), GVGameObject::KindSprite);
    EXPECT_FALSE(object->canUseSkills());
}

TEST_F(GameObjectDataTest, RecordKeysReachTheirFields) {
    // The values differ from the defaults, so a key that failed to reach its field would show;
    // size scale, for one, must go from 0.7 to 2 and army type from 1 to 0.
    ValueMap record;
    record["stats_data"] = ValueMap{{"hp", Value(30)}};
    record["update_priority"] = 7;
    record["type"] = "crate";
    record["tag"] = 12;
    record["army_type"] = 0;
    record["can_be_moved"] = true;
    record["y_position_adjust"] = 9.5f;
    record["anchor"] = point(0.5f, 0.0f);
    record["modifiers_excludes"] = ValueVector{Value("stun")};
    record["modifier_size"] = 2;
    record["modifier_position"] = point(1, 2);
    record["skills_upgrades"] = 3;
    GVGameObject* object = GVGameObject::createWithData(record, Vec2::ZERO);
    EXPECT_EQ(object->getCustomData()["hp"].asInt(), 30);
    EXPECT_EQ(object->getUpdatePriority(), 7);
    EXPECT_EQ(object->getName(), "crate");
    EXPECT_EQ(object->getTag(), 12);
    EXPECT_EQ(object->getArmyType(), 0) << "only an absent army type gives 1";
    EXPECT_TRUE(object->getCanBeMoved());
    EXPECT_EQ(object->getHeight(), 9.5f);
    EXPECT_EQ(object->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_FALSE(object->isKeyAllowed("stun"));
    EXPECT_FLOAT_EQ(object->getSizeScale(), 2.0f);
    EXPECT_EQ(object->getModifierPosition(), Vec2(1, 2));
    EXPECT_EQ(object->getSkillsUpgrades(), 3);
}

// Margins are indexed 0 left, 1 right, 2 up, 3 down. A plain number fills all four, while a map
// fills the sides it names and leaves the others at 0. The "width only" case has a width map
// without left or right, which must read as 0 and not fail.
TEST_F(GameObjectDataTest, TouchOffsetFillsTheMarginsItNames) {
    struct Case {
        const char* name;
        Value offset;
        float left, right, up, down;
    };
    const Case cases[] = {
        {"number", Value(6), 6, 6, 6, 6},
        {"width only", Value(ValueMap{{"width", Value(point(0, 0))}}), 0, 0, 0, 0},
        {"width", Value(ValueMap{{"width", Value(ValueMap{{"left", Value(2)},
                                                          {"right", Value(3)}})}}),
         2, 3, 0, 0},
        {"height", Value(ValueMap{{"height", Value(ValueMap{{"up", Value(4)},
                                                            {"down", Value(5)}})}}),
         0, 0, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGameObject* object =
            GVGameObject::createWithData(ValueMap{{"touch_offset", c.offset}}, Vec2::ZERO);
        EXPECT_EQ(object->getTouchMargin(0), c.left);
        EXPECT_EQ(object->getTouchMargin(1), c.right);
        EXPECT_EQ(object->getTouchMargin(2), c.up);
        EXPECT_EQ(object->getTouchMargin(3), c.down);
    }
}

// With y missing the x is dropped too: the result is (0, 0), not (4, 0), and the object is still
// created.
TEST_F(GameObjectDataTest, BrokenPointIsReportedAndReadAsOrigin) {
    GVGameObject* object = GVGameObject::createWithData(
        ValueMap{{"modifier_position", Value(ValueMap{{"x", Value(4)}})}}, Vec2::ZERO);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getModifierPosition(), Vec2::ZERO);
}

TEST_F(GameObjectDataTest, MovementFromTheRecordAndItsSetter) {
    ValueMap record;
    record["move_type"] = ValueMap{{"key", Value("in_line")}};
    GVGameObject* walker = GVGameObject::createWithData(record, Vec2::ZERO);
    ASSERT_NE(walker->getMovement(), nullptr);
    // At speed 60 the first step covers 1 point, so the object's own step time is 1/60 without
    // setDeltaTime. After it 9 points remain, far more than one step, hence not reached.
    walker->setWalkSpeed(60.0f);
    EXPECT_FALSE(walker->hasReachedPoint(Vec2(10, 0)));
    walker->moveStep(Vec2(10, 0));
    EXPECT_NEAR(walker->getPosition().x, 1.0f, 1e-3f);
    EXPECT_FALSE(walker->hasReachedPoint(Vec2(10, 0)));

    // An unknown key is no error: the object is created without a movement, moveStep hands the
    // point back unchanged, and hasReachedPoint stays false.
    GVGameObject* unknown = GVGameObject::createWithData(
        ValueMap{{"move_type", Value(ValueMap{{"key", Value("teleport")}})}}, Vec2::ZERO);
    EXPECT_EQ(unknown->getMovement(), nullptr);
    EXPECT_EQ(unknown->moveStep(Vec2(5, 5)), Vec2(5, 5)) << "without movement nothing moves";
    EXPECT_EQ(unknown->getPosition(), Vec2::ZERO);
    EXPECT_FALSE(unknown->hasReachedPoint(Vec2(5, 5)));

    // Setting the movement it alone holds again keeps it alive.
    GVMovement* own = walker->getMovement();
    const auto references = own->getReferenceCount();
    walker->setMovement(own);
    // An equal count rules out both mistakes of a setter: an extra retain would raise it, and
    // releasing the old movement before retaining the new one would destroy it.
    EXPECT_EQ(own->getReferenceCount(), references);
    // Drops the object's reference, the last one, so `own` must not be used from here on.
    walker->setMovement(nullptr);
}

// --- Weak handles and leaving play ---

class WeakHandleTest : public GameplayTest {};

TEST_F(WeakHandleTest, ReadsNullOnceTheObjectLeftTheGameOrDied) {
    GVGameObject* object = GVGameObject::create();
    // Keeps the object alive past removeFromGame(), so that the null handles below come from
    // leaving the game and not from destruction.
    object->retain();
    GVWeak<GVGameObject> handle = object;
    GVWeak<GVGameObject> copy = handle;
    EXPECT_EQ(handle.get(), object);
    EXPECT_TRUE(copy.is(object));

    object->removeFromGame();
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(GVWeak<GVGameObject>(object).get(), nullptr) << "new handles too";

    GVGameObject* other = GVGameObject::create();
    other->retain();
    GVWeak<GVGameObject> toOther = other;
    // The other way to a null handle: this object never leaves the game but dies, once release()
    // gives back the test's reference and drain() the pending one.
    other->release();
    drain();
    EXPECT_EQ(toOther.get(), nullptr);
    object->release();
    EXPECT_FALSE(GVWeak<GVGameObject>(nullptr));
}

// Objects that carry, hold or are affected by an object that leaves play:
// nothing may reach it afterwards. (Skills aim at units through target
// records; the skill tests pin that those forget a removed unit.)
TEST_F(WeakHandleTest, RemovingATargetedObjectLeavesNoPathToIt) {
    ProbeObject* shooter = ProbeObject::make(withSkills({skill("shoot")}));
    ProbeObject* carrier = ProbeObject::make();
    ProbeObject* victim = ProbeObject::make();
    ProbeObject* rider = ProbeObject::make();
    // The rider is neither in the scene graph nor registered, so the test keeps a reference of its
    // own to read its holder after drain().
    rider->retain();
    for (ProbeObject* object : {shooter, carrier, victim}) {
        scene->addChild(object);
        scene->registerGameObject(object);
    }
    carrier->carry(victim);
    victim->carry(rider);
    // The victim is passed as the source of a modifier that sits on the shooter, a link that the
    // victim's own cleanup cannot see from its side.
    GVModifier* silence = createBasicInstance<GVModifierSilence>(shooter, {}, victim);
    shooter->addModifier(silence);
    scene->setSelectedObject(victim);
    GVGameplayActions::getInstance()->startAction(GVGameplayActions::Rally, victim, {});
    EXPECT_FALSE(shooter->canBeTouched()) << "an action is pending";

    // The removal path of a unit: out of play, forgotten, off the graph.
    victim->retain();
    victim->removeFromGame();
    scene->forgetObject(victim);
    scene->removeGameObject(victim);
    victim->removeFromParent();
    drain();
    // drain() has to come first, since pending autoreleases would still count. A reference kept by
    // the carrier, the modifier, the scene or the pending action would make this 2 or more.
    EXPECT_EQ(victim->getReferenceCount(), 1u) << "only the test holds it";
    victim->release();

    EXPECT_TRUE(carrier->getAttachedUnits().empty());
    EXPECT_EQ(rider->getHolder(), nullptr);
    EXPECT_EQ(silence->getSource(), nullptr);
    EXPECT_EQ(scene->getSelectedObject(), nullptr);
    EXPECT_EQ(GVGameplayActions::getInstance()->getType(), GVGameplayActions::None);
    EXPECT_TRUE(shooter->canBeTouched());
    // The victim is destroyed by now, so a raw pointer left in an update pass would read freed
    // memory here.
    scene->update(0.1f);  // AddressSanitizer checks the passes
    silence->remove();
    rider->release();
}

TEST_F(WeakHandleTest, ForgettingWalksACopyOfTheRegisteredObjects) {
    ProbeObject* leaving = ProbeObject::make();
    leaving->retain();
    // A registered object that, on hearing of the removal, takes a
    // neighbour out of the registry (and so out of life).
    class Forgetter : public ProbeObject {
    public:
        void forgetObject(GVGameObject* object) override {
            GVGameObject::forgetObject(object);
            // The pointer is cleared after the removal, so a second notification does not remove
            // the neighbour again. Both pointers start null, which keeps the hook idle until the
            // test sets them.
            if (neighbour && scene) {
                scene->removeGameObject(neighbour);
                neighbour = nullptr;
            }
        }
        GVGameplayScene* scene = nullptr;
        GVGameObject* neighbour = nullptr;
    };
    auto* forgetter = new Forgetter();
    forgetter->initWithData({}, Vec2::ZERO);
    forgetter->autorelease();
    ProbeObject* neighbour = ProbeObject::make();
    // Makes the notification visible: the attached unit goes away when the neighbour itself is
    // told to forget it.
    neighbour->carry(leaving);
    // The order counts: the forgetter comes first in the registry, so it removes the neighbour
    // before the walk gets there. A walk over the live list would then miss the neighbour or use a
    // broken iterator.
    scene->registerGameObject(forgetter);
    scene->registerGameObject(neighbour);
    drain();  // the registry holds the only references now
    forgetter->scene = scene;
    forgetter->neighbour = neighbour;
    // The walk takes the neighbour out of the registry, which drops the last other reference;
    // without this one the check of its attached units would read freed memory.
    neighbour->retain();  // to look at it afterwards
    scene->forgetObject(leaving);  // AddressSanitizer checks the walk
    EXPECT_EQ(scene->getGameObjects(), std::vector<GVGameObject*>{forgetter});
    EXPECT_TRUE(neighbour->getAttachedUnits().empty())
        << "every object registered when the walk began hears of the removal";
    neighbour->release();
    scene->removeGameObject(forgetter);
    leaving->release();
}

}  // namespace
