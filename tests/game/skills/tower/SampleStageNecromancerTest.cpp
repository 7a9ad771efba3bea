#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "engine/base/Vector.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skills/tower/SkillTowerNecromancerMiasma.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerMercenaries.h"
#include "game/towers/RecruitButton.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

constexpr int kRaiseCap = 3;
constexpr int kPikemenCap = 4;
constexpr int kNecromancerRange = 360;
// The road's first straight, where both towers stand.
constexpr float kRoadY = 420.0f;
constexpr float kRoadHalfWidth = 56.0f;

// The campaign's third stage: a pike post (the mercenaries' bar) and a
// necromancer beside the road's first straight, its first wave launched at
// once.
class SampleStageNecromancer : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        sample_stage::loadStageArt();
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("wasteland", 3, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(1);
        layer = stage->getLayerEntities();
        for (GVTower* tower : layer->getTowers()) {
            if (tower->getName() == "necromancer_tower") necromancer = tower;
            if (tower->getName() == "junk_bar") pikePost = dynamic_cast<GVTowerMercenaries*>(tower);
        }
        ASSERT_NE(necromancer, nullptr);
        ASSERT_NE(pikePost, nullptr);
        stage->launchNextWave();
    }

    std::vector<GVUnit*> living(const char* name) const {
        std::vector<GVUnit*> found;
        for (GVUnit* unit : layer->getUnitsOfArmy(pikePost->getArmyType())) {
            if (unit->getName() == name && !unit->isDead()) found.push_back(unit);
        }
        return found;
    }

    GVLayerEntities* layer = nullptr;
    GVTower* necromancer = nullptr;
    GVTowerMercenaries* pikePost = nullptr;
};

// Pikemen hold the grunts on the road; the grunts they kill in the
// necromancer's range rise again as its skeletons where they fell, three
// at most. A grunt that falls while three stand stays down.
TEST_F(SampleStageNecromancer, PikemenHoldGruntsAndTheFallenRiseUpToTheCap) {
    engine::Vector<GVUnit*> fallen;   // grunts seen dead, in the necromancer's range
    engine::Vector<GVUnit*> raised;   // skeletons seen in the necromancer's list
    engine::Vector<GVUnit*> blocked;  // grunts seen held by a pikeman
    int fallenAtCap = 0;
    int framesSinceFallAtCap = -1;
    const auto inNecromancerRange = [&](const engine::Vec2& point) {
        return GVUtils::isInsideRange(necromancer->getRangeCenter(), point, 0.0f,
                                      static_cast<float>(kNecromancerRange), engine::Vec2());
    };

    // The player keeps the bar's pikemen on the road, hiring two whenever
    // two or fewer stand, at most once every four seconds.
    stage->addGold(5000, false);
    int sinceHire = 240;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        if (++sinceHire >= 240 && living("pikeman").size() <= 2) {
            pikePost->buyMercenary("pikeman", 40);
            sinceHire = 0;
        }
        frames(1);
        const bool atCap = raised.size() == static_cast<size_t>(kRaiseCap);
        for (GVUnit* grunt : layer->getUnitsOfArmy(0)) {
            if (grunt->getName() != "grunt") continue;
            if (grunt->isDead()) {
                if (fallen.contains(grunt) || !inNecromancerRange(grunt->getDeathPosition())) continue;
                fallen.pushBack(grunt);
                if (atCap && necromancer->getUnitCount() == kRaiseCap) {
                    ++fallenAtCap;
                    framesSinceFallAtCap = 0;
                }
                continue;
            }
            GVUnit* partner = grunt->getPartner();
            if (grunt->isEngaged() && partner != nullptr && partner->getName() == "pikeman" &&
                !blocked.contains(grunt)) {
                blocked.pushBack(grunt);
                EXPECT_LE(std::abs(grunt->getPosition().y - kRoadY), kRoadHalfWidth) << "held off the road";
            }
        }

        GVRetainedList<GVUnit> list = necromancer->getUnits();
        for (GVUnit* skeleton : list) {
            if (!raised.contains(skeleton)) {
                raised.pushBack(skeleton);
                EXPECT_EQ(skeleton->getName(), "skeleton_soldier");
                EXPECT_EQ(skeleton->getArmyType(), necromancer->getArmyType());
                bool atABody = false;
                for (GVUnit* body : fallen) {
                    atABody |= skeleton->getPosition().distance(body->getDeathPosition()) < 4.0f;
                }
                EXPECT_TRUE(atABody) << "a skeleton rose where no grunt fell";
            }  // the tower keeps it
        }
        ASSERT_LE(necromancer->getUnitCount(), kRaiseCap);
        ASSERT_LE(living("skeleton_soldier").size(), static_cast<size_t>(kRaiseCap));
        ASSERT_LE(living("pikeman").size(), static_cast<size_t>(kPikemenCap));

        // A second past a fall at the cap, well after its raise would have come.
        if (framesSinceFallAtCap >= 0 && ++framesSinceFallAtCap > 60) break;
    }

    EXPECT_GE(blocked.size(), 2u) << "the pikemen held no grunts";
    EXPECT_EQ(raised.size(), static_cast<size_t>(kRaiseCap));
    EXPECT_GT(fallen.size(), raised.size());
    EXPECT_GE(fallenAtCap, 1) << "no grunt fell while three skeletons stood";
}

// The upgrade, built in the necromancer's place, lays its mist and bubbles
// where its rings cross the road and slows the grunts that walk into its
// range.
TEST_F(SampleStageNecromancer, TheUpgradeLaysItsMiasmaAndSlowsGruntsInRange) {
    GVTower* upgraded = sample_stage::buildOn(layer, necromancer, "necromancer_tower_2");
    ASSERT_NE(upgraded, nullptr);
    necromancer = nullptr;
    auto* miasma = dynamic_cast<SkillTowerNecromancerMiasma*>(upgraded->getSkill("raise_dead"));
    ASSERT_NE(miasma, nullptr);
    const size_t ringPoints = miasma->getInnerMiasmaPoints().size() + miasma->getOuterMiasmaPoints().size();
    ASSERT_GT(ringPoints, 0u) << "the rings meet no road";

    GVUnit* slowed = nullptr;
    for (int frame = 0; frame < 60 * 15 && slowed == nullptr; ++frame) {
        frames(1);
        for (GVUnit* grunt : layer->getUnitsOfArmy(0)) {
            if (grunt->getModifierById("necromancer_miasma", false) != nullptr) slowed = grunt;
        }
    }
    ASSERT_NE(slowed, nullptr) << "no grunt was slowed";
    EXPECT_FALSE(slowed->isDead());
    EXPECT_TRUE(GVUtils::isInsideRange(upgraded->getRangeCenter(), slowed->getPosition(), 0.0f,
                                       static_cast<float>(kNecromancerRange), engine::Vec2()));
    EXPECT_EQ(miasma->getMiasmaObjects().size(), 2 * ringPoints) << "both decals at every ring point";
}

}  // namespace

namespace {

// Taps as a finger gives them, at a world point.
void tapAt(engine::Director* director, const engine::Vec2& world) {
    auto* finger = new engine::Touch();
    gameplay_test::sendTouch(director, *finger, engine::EventTouch::EventCode::BEGAN, world);
    gameplay_test::sendTouch(director, *finger, engine::EventTouch::EventCode::ENDED, world);
    finger->release();
}

// A tap on the pike post, the mercenaries' bar, selects it and fades in its
// two offers, pikemen and soldiers, over it. A first tap on an offer only
// arms it; a second hires two of its units onto the road for its price, or,
// without the gold, hires no one and costs nothing.
TEST_F(SampleStageNecromancer, ATapOnTheBarOffersItsMercenariesAndTwoTapsOnAnOfferHireThem) {
    struct Case {
        const char* name;
        int gold;
        size_t hired;
    };
    const Case cases[] = {{"enough gold", 100, 2}, {"too little gold", 10, 0}};
    // A window, so that taps find the widgets they land on.
    useScreen();
    const engine::Vec2 bar =
        pikePost->getParent()->convertToWorldSpace(pikePost->getPosition() + engine::Vec2(0, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->addGold(c.gold - stage->getGold(), false);
        tapAt(director, bar);
        frames(20);
        EXPECT_EQ(stage->getSelectedObject(), pikePost);
        RecruitButton* pikemen = pikePost->getRecruitButtonA();
        RecruitButton* soldiers = pikePost->getRecruitButtonB();
        ASSERT_NE(pikemen, nullptr) << "the tap offered no mercenaries";
        ASSERT_NE(soldiers, nullptr);
        for (RecruitButton* offer : {pikemen, soldiers}) {
            EXPECT_TRUE(offer->isVisible() && offer->getOpacity() == 255 && offer->isEnabled());
        }
        EXPECT_EQ(pikemen->getUnit(), "pikeman");
        EXPECT_EQ(soldiers->getUnit(), "soldier");

        const size_t before = living("pikeman").size();
        const engine::Vec2 onOffer = pikemen->convertToWorldSpace(
            engine::Vec2(pikemen->getContentSize().width / 2, pikemen->getContentSize().height / 2));
        tapAt(director, onOffer);
        frames(2);
        EXPECT_TRUE(pikemen->isArmed()) << "the first tap did not arm the offer";
        EXPECT_EQ(stage->getGold(), c.gold) << "the first tap on an offer hired";
        // The armed offer shows the confirm icon, where the second tap goes.
        const engine::Vec2 onConfirm = pikemen->convertToWorldSpace(
            engine::Vec2(pikemen->getContentSize().width / 2, pikemen->getContentSize().height / 2));
        tapAt(director, onConfirm);
        frames(60);
        EXPECT_EQ(living("pikeman").size(), before + c.hired);
        EXPECT_EQ(stage->getGold(), c.hired > 0 ? c.gold - pikemen->getPrice() : c.gold);
        // Leaving the bar takes its offers away.
        stage->setSelectedObject(nullptr);
        frames(30);
        EXPECT_EQ(pikemen->getOpacity(), 0);
    }
}

}  // namespace
