/*
 * Plays one campaign stage through its real scene and sends it simulated touches, to see what a
 * tap does to a gold chest and to a unit. The fixture changes the shared card settings and the
 * director's projection, loads art and animations, and then builds the stage, since spawning
 * relies on what was loaded. Once a frame has run it keeps the entity layer, which the tests
 * search by type and use to turn local positions into the world points that tapAt expects.
 * Whatever is changed in shared settings is copied first and put back at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/settings/GameSettings.h"
#include "game/objects/GVCOTouchEvents.h"
#include "game/objects/GVCOTouchStages.h"
#include "game/objects/GVCOTouchWarmUp.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

// The campaign's fourth stage, with its props and the art of the stage and
// of the props the player taps.
class SampleStageTouchProps : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        useScreen();
        savedProjection = director->getProjection();
        director->setProjection(engine::Director::Projection::DEFAULT);
        // The chests' time as the card settings give it; an earlier test may
        // have left other settings.
        savedCards = CardManager::getInstance()->getSettings();
        // The change goes into a copy, so the other card settings keep their values and savedCards
        // stays as it was for TearDown.
        ValueMap cards = savedCards;
        cards["gold_chest_time"] = 12.0f;
        CardManager::getInstance()->setSettings(cards);
        for (const char* sheet : {"GV4/Sprites/HD/testland-units.plist", "GV4/Sprites/HD/touch-props.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        for (const char* file :
             {"grunt_animations.plist", "gold_chest_animations.plist", "tap_crate_animations.plist",
              "popup_mole_animations.plist", "stage_lamp_animations.plist",
              "warm_barrel_animations.plist"}) {
            GVUtils::loadAnimationFile(file);
        }
        // Seeding just before the stage is built makes its random draws start from the same state
        // in each run.
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("wasteland", 4, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        // The director gets one frame to bring the new scene on before the test looks inside it.
        frames(1);
        layer = stage->getLayerEntities();
    }
    // The card settings and the director outlive the test, so both are restored here for whichever
    // test comes next.
    void TearDown() override {
        CardManager::getInstance()->setSettings(savedCards);
        director->setProjection(savedProjection);
        SampleStageTest::TearDown();
    }

    // Looks at direct children of the layer, not deeper ones. The cast also accepts derived
    // classes, so an object is counted under its base type too. The pointers are borrowed and hold
    // no reference.
    template <typename T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* object = dynamic_cast<T*>(child)) found.push_back(object);
        }
        return found;
    }
    // Begin and end go out back to back with the same finger and no frame between them, so a tap
    // is over before any update runs.
    void tapAt(const Vec2& world) {
        for (const auto code : {engine::EventTouch::EventCode::BEGAN,
                                engine::EventTouch::EventCode::ENDED}) {
            gameplay_test::sendTouch(director, finger, code, world);
        }
    }

    GVLayerEntities* layer = nullptr;
    engine::Touch finger;
    ValueMap savedCards;
    engine::Director::Projection savedProjection = engine::Director::Projection::DEFAULT;
};

// The stage shows one of each prop; a grunt carrying a chest leaves it
// where it falls, and a tap on the chest pays its gold once.
TEST_F(SampleStageTouchProps, AFallenGruntsChestPaysOnceWhenTapped) {
    EXPECT_EQ(all<GVCOTouchEvents>().size(), 1u);
    EXPECT_EQ(all<GVCOTouchOnEvents>().size(), 1u);
    EXPECT_EQ(all<GVCOMultiObjectTouchOnEvents>().size(), 1u);
    EXPECT_EQ(all<GVCOTouchWithStages>().size(), 1u);

    GVUnit* grunt = stage->spawnUnit("grunt", 0, 50, 0, 0, false, 30, 0.0f, 0.0f, true, "spawn");
    ASSERT_NE(grunt, nullptr);
    frames(2);
    // Taken while the grunt is alive, because the unit may be gone once the two frames after its
    // death have run.
    const Vec2 fell = grunt->getPosition();
    grunt->die(false, false, false, true);
    frames(2);
    const std::vector<GVCOTouchGoldChest*> chests = all<GVCOTouchGoldChest>();
    ASSERT_EQ(chests.size(), 1u);
    GVCOTouchGoldChest* chest = chests.front();
    EXPECT_EQ(chest->getPosition(), fell);
    EXPECT_EQ(chest->getGold(), 30);

    const int before = stage->getGold();
    // Chest positions are in the layer's space and touches in world space, hence the conversion;
    // the tap lands 10 points above the chest's own position.
    const Vec2 onChest = layer->convertToWorldSpace(chest->getPosition() + Vec2(0, 10));
    tapAt(onChest);
    // No frame separates the two taps, so the chest must refuse the second one by itself. Paying
    // twice would give before + 60.
    tapAt(onChest);
    frames(1);
    EXPECT_EQ(stage->getGold(), before + 30);
}

// A unit that dies on its second touch lives through the first tap: the
// tap's beginning and its end are one touch, not two.
TEST_F(SampleStageTouchProps, OneTapIsOneTouchToAUnitThatDiesOnTouches) {
    ValueMap& units = GameSettings::getInstance()->unitsSettings;
    const ValueMap savedUnits = units;
    ValueMap squashable = units.at("grunt").asValueMap();
    engine::ValueVector skills;
    if (squashable.count("skills")) skills = squashable.at("skills").asValueVector();
    // Equal minimum and maximum leave no room for chance: the unit dies on touch 2.
    skills.push_back(Value(ValueMap{{"key", Value("destroy_on_touch")},
                                    {"touches_min", Value(2)},
                                    {"touches_max", Value(2)}}));
    squashable["skills"] = Value(skills);
    units["squashable_grunt"] = Value(squashable);

    GVUnit* grunt =
        stage->spawnUnit("squashable_grunt", 0, 50, 0, 0, false, 0, 0.0f, 0.0f, true, "spawn");
    ASSERT_NE(grunt, nullptr);
    // The test still asks the unit about its death after it has died, so it holds its own
    // reference until then.
    grunt->retain();
    frames(2);
    const Vec2 onGrunt = grunt->getParent()->convertToWorldSpace(grunt->getPosition() + Vec2(0, 10));
    tapAt(onGrunt);
    EXPECT_FALSE(grunt->isDead());
    tapAt(onGrunt);
    EXPECT_TRUE(grunt->isDead());
    grunt->release();
    // Assigning the whole saved map also drops the added squashable_grunt entry.
    units = savedUnits;
}

}  // namespace
