// The campaign's stages as they open on the 1068 x 600 screen: every holder
// on the first screen lies clear of the counters and of the hand, or a
// tower built there stands hidden under them; every tower and tower card
// the player picks shows its figures on the info panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <optional>
#include <vector>

#include "GameplayTestSupport.h"
#include "tests/game/powers/BundleCardsInHand.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "engine/text/Label.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVGameInfo.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/meta/CardManager.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/TowerGrid.h"

namespace {

using engine::Rect;
using engine::Vec2;

// The node's box in world points (nodes here are not rotated).
Rect worldBox(engine::Node* node) {
    const Vec2 lower = node->convertToWorldSpace(Vec2::ZERO);
    const Vec2 upper = node->convertToWorldSpace(Vec2(node->getContentSize().width, node->getContentSize().height));
    return Rect(std::min(lower.x, upper.x), std::min(lower.y, upper.y), std::abs(upper.x - lower.x),
                std::abs(upper.y - lower.y));
}

bool overlap(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

class CampaignStageLayoutTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        useScreen();
        bundleCards.emplace();
    }
    void TearDown() override {
        leaveStage();
        bundleCards.reset();
        SampleStageTest::TearDown();
    }

    // Wasteland stage `number`, seeded, with its counters slid in and its
    // hand dealt.
    void openStage(int number) {
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("wasteland", number, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(60);
        ASSERT_NE(stage->getLayerGUI(), nullptr);
    }

    std::optional<BundleCardsInHand> bundleCards;
};

TEST_F(CampaignStageLayoutTest, HoldersOnTheFirstScreenLieClearOfTheCountersAndTheHand) {
    const Rect screen(0, 0, 1068, 600);
    for (int number = 2; number <= 6; ++number) {
        SCOPED_TRACE("wasteland " + std::to_string(number));
        ASSERT_NO_FATAL_FAILURE(openStage(number));
        GVLayerGUI* gui = stage->getLayerGUI();
        std::vector<std::pair<std::string, Rect>> covers;
        GVGameHud* hud = gui->getGameHud();
        ASSERT_NE(hud, nullptr);
        for (engine::Node* counter : {static_cast<engine::Node*>(hud->getLivesContainer()),
                                      static_cast<engine::Node*>(hud->getResourcesContainer()),
                                      static_cast<engine::Node*>(hud->getWaveContainer())}) {
            if (counter != nullptr) covers.emplace_back("a counter", worldBox(counter));
        }
        GVPowerController* hand = gui->getPowerController();
        ASSERT_NE(hand, nullptr);
        for (GVPowerCard* card : hand->getCards()) {
            if (card->isVisible()) covers.emplace_back("the card " + card->getPowerId(), worldBox(card));
        }
        ASSERT_GE(covers.size(), 4u) << "no counters or no hand to compare with";
        int holders = 0;
        for (GVTower* tower : stage->getLayerEntities()->getTowers()) {
            if (tower->getName() != "holder") continue;
            // The holder's footprint on the build grid, which its ring covers.
            const Vec2 half(TowerGrid::kFootprintColumns * TowerGrid::kCellSize / 2.0f,
                            TowerGrid::kFootprintRows * TowerGrid::kCellSize / 2.0f);
            engine::Node* map = tower->getParent();
            const Vec2 lower = map->convertToWorldSpace(tower->getPosition() - half);
            const Vec2 upper = map->convertToWorldSpace(tower->getPosition() + half);
            const Rect box(lower.x, lower.y, upper.x - lower.x, upper.y - lower.y);
            if (!screen.containsPoint(Vec2(box.getMidX(), box.getMidY()))) continue;
            ++holders;
            for (const auto& [what, cover] : covers) {
                EXPECT_FALSE(overlap(box, cover))
                    << "the holder at (" << tower->getPositionX() << ", " << tower->getPositionY() << ") lies under "
                    << what;
            }
        }
        EXPECT_GT(holders, 0) << "no holder on the first screen";
        leaveStage();
    }
}

// The first view shows where the enemies come in and where they leave: each
// road walks onto the screen from off it once, stays on it, and walks off
// once, and not by the right edge, down which the new enemies' buttons
// stand; its ends lie just beyond the edges.
TEST_F(CampaignStageLayoutTest, TheFirstViewShowsEachRoadFromWhereItEntersToWhereItLeaves) {
    const Rect screen(0, 0, 1068, 600);
    for (int number = 2; number <= 6; ++number) {
        SCOPED_TRACE("wasteland " + std::to_string(number));
        ASSERT_NO_FATAL_FAILURE(openStage(number));
        GVLayerEntities* layer = stage->getLayerEntities();
        ASSERT_GT(layer->getPathCount(), 0);
        for (int path = 0; path < layer->getPathCount(); ++path) {
            const GVLanePtr lane = layer->getPath(path)->getLane(0);
            ASSERT_NE(lane, nullptr);
            std::vector<Vec2> shown;
            for (const Vec2& node : *lane) shown.push_back(layer->convertToWorldSpace(node));
            ASSERT_GE(shown.size(), 2u);
            const auto on = [&](size_t n) { return screen.containsPoint(shown[n]); };
            EXPECT_FALSE(on(0)) << "path " << path << " starts on the screen";
            EXPECT_FALSE(on(shown.size() - 1)) << "path " << path << " ends on the screen";
            size_t changes = 0;
            for (size_t n = 1; n < shown.size(); ++n) {
                if (on(n) == on(n - 1)) continue;
                ++changes;
                if (!on(n)) {
                    EXPECT_LE(shown[n].x, screen.getMaxX())
                        << "path " << path << " leaves by the right edge, under the new enemies' buttons";
                }
            }
            EXPECT_EQ(changes, 2u) << "path " << path << " does not cross the screen once";
            // Its ends lie just beyond the edges: no stretch walked unseen.
            for (const Vec2& end : {shown.front(), shown.back()}) {
                const float dx = std::max({screen.getMinX() - end.x, 0.0f, end.x - screen.getMaxX()});
                const float dy = std::max({screen.getMinY() - end.y, 0.0f, end.y - screen.getMaxY()});
                EXPECT_LE(std::hypot(dx, dy), 200.0f)
                    << "path " << path << " runs on off the screen to (" << end.x << ", " << end.y << ")";
            }
        }
        leaveStage();
    }
}

// Each stage's holders (and the towers built on them) fit its own road: none
// stands on the road, and the soldiers of a barracks built there rally on it
// within reach; the hero
// waits on the road in the first screen.
TEST_F(CampaignStageLayoutTest, EveryHolderStandsBesideItsStagesRoadAndRalliesOnIt) {
    for (int number = 2; number <= 6; ++number) {
        SCOPED_TRACE("wasteland " + std::to_string(number));
        ASSERT_NO_FATAL_FAILURE(openStage(number));
        GVLayerEntities* layer = stage->getLayerEntities();
        int holders = 0;
        for (GVTower* tower : layer->getTowers()) {
            ++holders;
            const Vec2 at = tower->getPosition();
            const Vec2 rally = tower->getRallyPoint();
            EXPECT_FALSE(layer->isPointOnPath(at.x, at.y))
                << "the holder at (" << at.x << ", " << at.y << ") stands on the road";
            EXPECT_TRUE(layer->isPointOnPath(rally.x, rally.y))
                << "the holder at (" << at.x << ", " << at.y << ") rallies off the road";
            // A barracks' soldiers reach 150 points across and 0.7 of that
            // up and down.
            const Vec2 off = rally - at;
            EXPECT_LE(off.x * off.x / (150.0f * 150.0f) + off.y * off.y / (105.0f * 105.0f), 1.0f)
                << "the holder at (" << at.x << ", " << at.y << ") rallies out of a barracks' reach";
        }
        EXPECT_GE(holders, 4);
        const Vec2 hero = layer->getDefaultHeroPosition();
        EXPECT_TRUE(layer->isPointOnPath(hero.x, hero.y));
        EXPECT_TRUE(Rect(0, 0, 1068, 600).containsPoint(hero)) << "the hero waits off the first screen";
        leaveStage();
    }
}

// A pre-placed tower (the third stage's necromancer and pike post) and the
// ghost of a dragged tower card are picked as a built archer is: each shows
// a figure in every stat slot, never the empty "None".
TEST_F(CampaignStageLayoutTest, EveryTowerAndTowerCardShowsItsFiguresOnTheInfoPanel) {
    const std::string none = GVUtils::getLocalizedString("NONE");
    bool necromancer = false;
    bool towerCard = false;
    for (int number = 2; number <= 6; ++number) {
        SCOPED_TRACE("wasteland " + std::to_string(number));
        ASSERT_NO_FATAL_FAILURE(openStage(number));
        GVGameInfo* panel = stage->getLayerGUI()->getInfoPanel();
        ASSERT_NE(panel, nullptr);
        std::vector<std::pair<std::string, GVGameObject*>> picked;
        for (GVTower* tower : stage->getLayerEntities()->getTowers()) {
            if (tower->getName() != "holder") picked.emplace_back("the tower " + tower->getName(), tower);
        }
        for (GVPowerCard* card : stage->getLayerGUI()->getPowerController()->getCards()) {
            if (CardManager::isTowerType(card->getType())) picked.emplace_back("the card " + card->getPowerId(), card);
        }
        for (const auto& [what, object] : picked) {
            SCOPED_TRACE(what);
            stage->setSelectedObject(object);
            ASSERT_EQ(panel->getShownObject(), object);
            int slots = 0;
            for (int slot = 0; slot < GVGameInfo::kSlots; ++slot) {
                if (!panel->getStatLabel(slot)->isVisible()) continue;
                ++slots;
                EXPECT_NE(panel->getStatLabel(slot)->getString(), none) << "stat slot " << slot;
            }
            EXPECT_GT(slots, 0) << "no stats shown";
            necromancer = necromancer || object->getName() == "necromancer_tower";
            towerCard = towerCard || dynamic_cast<GVPowerCard*>(object) != nullptr;
        }
        stage->setSelectedObject(nullptr);
        leaveStage();
    }
    EXPECT_TRUE(necromancer) << "no stage holds the necromancer";
    EXPECT_TRUE(towerCard) << "no hand holds a tower card";
}

}  // namespace
