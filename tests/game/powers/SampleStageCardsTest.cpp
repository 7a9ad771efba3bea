// The sample stage's own cards played by a drag, headless: an archer tower
// built in the build phase fights the first wave, and a reinforcement on the
// road leaves its soldiers there.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "GameplayTestSupport.h"
#include "tests/game/powers/BundleCardsInHand.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/core/PanZoomLayer.h"
#include "game/core/GVGameplayActions.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVWaveList.h"
#include "game/hud/GVGameInfo.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/objects/GVCOWithRainControllerClusterStrike.h"
#include "game/powers/DragCardAction.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVRange.h"
#include "game/towers/TowerGhost.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/ShadowLayer.h"

namespace {

using engine::Vec2;

class SampleStageCardsTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        bundleCards.emplace();
        chooseDeck(CardManager::getInstance());
        useScreen();
        ASSERT_NO_FATAL_FAILURE(enterStage(90));
        GVLayerGUI* gui = stage->getLayerGUI();
        ASSERT_NE(gui, nullptr);
        hand = gui->getPowerController();
        ASSERT_NE(hand, nullptr);
        hand->showReinforcementPower();
        frames(60);
    }

    // The deck the stage deals: the bundle's starting deck unless a suite
    // equips other cards.
    virtual void chooseDeck(CardManager*) {}

    Vec2 worldOfMap(const Vec2& map) const {
        return stage->getStageLayer("background")->convertToWorldSpace(map);
    }
    Vec2 mapOfWorld(const Vec2& world) const {
        return stage->getStageLayer("background")->convertToNodeSpace(world);
    }
    static Vec2 worldOf(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Drags the card to the world point the way the automatic player does:
    // eased in, from another node that targets the card.
    void drag(GVPowerCard* card, const Vec2& to) {
        const Vec2 from = worldOf(card);
        stage->runAction(engine::TargetedAction::create(
            card, engine::EaseIn::create(DragCardAction::create(0.8f, from.x, from.y, to.x, to.y),
                                         2.0f)));
        // An aimed tactic slows the game down, and the drag with it.
        frames(150);
    }
    // The nearest map point to `near` where a tower fits.
    Vec2 buildSpotNear(const Vec2& near) const {
        for (float r = 0.0f; r < 200.0f; r += 5.0f) {
            for (float a = 0.0f; a < 6.283f; a += 0.2f) {
                const Vec2 p = near + Vec2(std::cos(a), std::sin(a)) * r;
                if (stage->findTowerPosition(p) != Vec2::ZERO) return p;
                if (r == 0.0f) break;
            }
        }
        return Vec2::ZERO;
    }
    GVUnit* firstEnemy() const {
        for (GVUnit* unit : stage->getLayerEntities()->getUnitsOfArmy(2)) {
            if (!unit->isDead()) return unit;
        }
        return nullptr;
    }

    void TearDown() override {
        leaveStage();
        bundleCards.reset();
        SampleStageTest::TearDown();
    }

    GVPowerController* hand = nullptr;
    std::optional<BundleCardsInHand> bundleCards;
};

TEST_F(SampleStageCardsTest, AnArcherTowerDraggedOntoAHolderIsBuiltPaidForAndKillsGrunts) {
    ASSERT_TRUE(hand->isBuildPhase());
    GVPowerCard* archer = hand->findCard("card_tower_archer");
    ASSERT_NE(archer, nullptr);
    // The middle holder of the sample map, beside the road.
    const Vec2 spot = buildSpotNear(Vec2(480.0f, 340.0f));
    ASSERT_NE(spot, Vec2::ZERO);
    GVLayerEntities* entities = stage->getLayerEntities();
    const Vec2 snapped = stage->findTowerPosition(spot);
    const int gold = stage->getGold();
    const int cost = archer->getCost();
    drag(archer, worldOfMap(spot));

    GVTower* built = nullptr;
    for (GVTower* tower : entities->getTowers()) {
        if (tower->getName() == "archer_tower") built = tower;
    }
    ASSERT_NE(built, nullptr) << "the archer tower stands";
    EXPECT_EQ(built->getRangeCenter(), snapped);
    EXPECT_EQ(stage->getGold(), gold - cost);

    // Wave 1: its grunts walk past the tower, which shoots them down.
    stage->launchNextWave();
    int kills = 0;
    std::vector<GVUnit*> seen;
    for (int frame = 0; frame < 60 * 60 && kills < 1; ++frame) {
        frames(1);
        for (GVUnit* enemy : entities->getUnitsOfArmy(2)) {
            if (!enemy->isDead() || enemy->getKillerName().empty()) continue;
            if (std::find(seen.begin(), seen.end(), enemy) != seen.end()) continue;
            seen.push_back(enemy);
            if (enemy->getKillerName().find("archer") != std::string::npos) ++kills;
        }
    }
    EXPECT_GE(kills, 1) << "the tower killed wave-1 grunts";
}

// A card dropped right on an empty build spot's ring builds there: the
// tower takes the spot's place, and the spot's ring goes. The spots of a
// started stage are hidden; a sale leaves none, and a tower is built on the
// sold tower's place again.
TEST_F(SampleStageCardsTest, AnArcherTowerDroppedOnAnEmptyBuildSpotTakesItsPlaceAlsoAfterASale) {
    ASSERT_TRUE(hand->isBuildPhase());
    GVPowerCard* archer = hand->findCard("card_tower_archer");
    ASSERT_NE(archer, nullptr);
    GVLayerEntities* entities = stage->getLayerEntities();
    // The empty spot nearest the middle of the map, clear of the hand.
    GVTower* holder = nullptr;
    for (GVTower* tower : entities->getTowers()) {
        if (tower->getName() != "holder") continue;
        const Vec2 middle(480.0f, 340.0f);
        if (holder == nullptr || tower->getRangeCenter().distance(middle) <
                                     holder->getRangeCenter().distance(middle)) {
            holder = tower;
        }
    }
    ASSERT_NE(holder, nullptr) << "the sample map has no empty build spot";
    const Vec2 centre = holder->getRangeCenter();
    const int gold = stage->getGold();
    const int cost = archer->getCost();
    drag(archer, worldOfMap(centre));

    GVTower* built = nullptr;
    int holdersThere = 0;
    for (GVTower* tower : entities->getTowers()) {
        if (tower->getName() == "archer_tower") built = tower;
        if (tower->getName() == "holder" && tower->getRangeCenter() == centre) ++holdersThere;
    }
    ASSERT_NE(built, nullptr) << "a card dropped on the spot builds nothing";
    EXPECT_EQ(built->getRangeCenter(), centre);
    EXPECT_EQ(holdersThere, 0) << "the empty spot stays under the tower";
    EXPECT_EQ(stage->getGold(), gold - cost);

    const auto spotAt = [entities](const Vec2& at) -> GVTower* {
        for (GVTower* tower : entities->getTowers()) {
            if (tower->getName() == "holder" && tower->getRangeCenter() == at) return tower;
        }
        return nullptr;
    };
    for (GVTower* tower : entities->getTowers()) {
        if (tower->getName() != "holder") continue;
        EXPECT_FALSE(tower->isVisible()) << "a loaded spot shows";
    }
    built->sellTower();
    frames(2);
    EXPECT_EQ(spotAt(centre), nullptr) << "a sale leaves a build spot";
    ASSERT_TRUE(hand->isBuildPhase());
    // Another tower card of the hand, ready now.
    GVPowerCard* next = nullptr;
    for (GVPowerCard* card : hand->getCards()) {
        if (!card->getTowerKey().empty() && card->isPlayable() &&
            card->getCost() <= stage->getGold() && next == nullptr)
            next = card;
    }
    ASSERT_NE(next, nullptr) << "no tower card is ready";
    const std::string nextTower = next->getTowerKey();
    drag(next, worldOfMap(centre));
    // Without the spot's ring the tower snaps to the tower grid's cell there.
    GVTower* again = nullptr;
    for (GVTower* tower : entities->getTowers()) {
        if (tower->getName() == nextTower && tower->getRangeCenter().distance(centre) < 10.0f)
            again = tower;
    }
    EXPECT_NE(again, nullptr) << "the sold tower's place takes no new tower";
}

// Fire arrows raised to level 3 on the card: the tower built from it starts
// them at the first tier and sells the tiers in the stage up to the third.
TEST_F(SampleStageCardsTest, ACardSkillBoughtToLevelThreeIsOfferedInTheStageUpToThatLevel) {
    CardManager::getInstance()->setSkillLevel("card_tower_archer", 3, "fire_arrows");
    GVPowerCard* archer = hand->findCard("card_tower_archer");
    ASSERT_NE(archer, nullptr);
    const Vec2 spot = buildSpotNear(Vec2(480.0f, 340.0f));
    ASSERT_NE(spot, Vec2::ZERO);
    drag(archer, worldOfMap(spot));
    GVTower* built = nullptr;
    for (GVTower* tower : stage->getLayerEntities()->getTowers()) {
        if (tower->getName() == "archer_tower") built = tower;
    }
    ASSERT_NE(built, nullptr);

    // The one bought skill is offered; the long shots were never bought.
    auto offer = [built]() -> engine::ValueMap {
        const engine::ValueVector unlocks = built->getCardUnlocks();
        if (unlocks.size() != 1u) return {};
        return unlocks[0].asValueMap();
    };
    struct Step {
        const char* key;
        int skillLevel;
    };
    const Step steps[] = {{"fire_arrows", 1}, {"fire_arrows_upgraded", 2}, {"fire_arrows_upgraded_2", 3}};
    stage->addOil(100);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        const engine::ValueMap entry = offer();
        ASSERT_FALSE(entry.empty()) << "one offer: " << built->getCardUnlocks().size();
        EXPECT_EQ(entry.at("key").asString(), step.key);
        EXPECT_EQ(entry.at("key_base").asString(), "fire_arrows");
        EXPECT_EQ(entry.at("skillLevel").asInt(), step.skillLevel);
        EXPECT_EQ(entry.at("maxLevel").asInt(), 3);
        EXPECT_TRUE(built->buySkillLevel("fire_arrows", step.skillLevel, 3, 10));
    }
    // The third tier stays the last offer, and a fourth is nothing to buy.
    EXPECT_EQ(offer().at("skillLevel").asInt(), 3);
    EXPECT_FALSE(built->buySkillLevel("fire_arrows", 4, 3, 10));
    // The third tier's hotter shot replaced the first one.
    ASSERT_NE(built->getSkill("fire_arrows_shot_3"), nullptr);
    EXPECT_FALSE(built->getSkill("fire_arrows_shot_3")->isDummy());
    EXPECT_TRUE(built->getSkill("fire_arrows_shot_2")->isDummy());
    EXPECT_TRUE(built->getSkill("fire_arrows")->isDummy());
}

// The melee reinforcement joins the collection after the third stage; a
// player who equips it in place of the guards has it dealt.
class SampleStageReinforcementTest : public SampleStageCardsTest {
protected:
    void chooseDeck(CardManager* cards) override {
        cards->replaceDeckCard("card_reinforcement_melee", "card_squad_guards");
    }
};

TEST_F(SampleStageReinforcementTest, AReinforcementDroppedOnTheRoadLeavesSoldiersThatHoldGrunts) {
    // The soldiers' pictures, which the program loads with the stage.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GV4/Sprites/HD/testland-units.plist");
    stage->launchNextWave();
    hand->startFightPhase();
    frames(90);
    stage->addOil(100);
    GVPowerCard* reinforcement = hand->findCard("card_reinforcement_melee");
    ASSERT_NE(reinforcement, nullptr);
    // Wait for the card's first cooldown and for a grunt on the road.
    for (int frame = 0; frame < 60 * 30 && !reinforcement->isReady(); ++frame) frames(1);
    ASSERT_TRUE(reinforcement->isReady());
    ASSERT_NE(firstEnemy(), nullptr);
    // On the road's last stretch, which every grunt walks to leave the map.
    Vec2 road;
    for (float x = 600.0f; x < 780.0f && road == Vec2::ZERO; x += 5.0f) {
        const Vec2 p = mapOfWorld(Vec2(x, 560.0f));
        if (stage->getLayerEntities()->isPointOnPath(p.x, p.y)) road = Vec2(x + 20.0f, 560.0f);
    }
    ASSERT_NE(road, Vec2::ZERO) << "the road leaves the map at the top";
    drag(reinforcement, road);
    std::vector<GVUnit*> soldiers;
    for (GVUnit* unit : stage->getLayerEntities()->getUnitsOfArmy(1)) {
        if (unit->getSquad() == nullptr) continue;
        unit->retain();
        soldiers.push_back(unit);
    }
    EXPECT_EQ(soldiers.size(), 3u) << "two drawn soldiers and the fixed one";
    // The object is gone; its soldiers stay on the road, squad and all, as
    // tall on the map as their pictures (44 points), like the grunts.
    frames(60);
    engine::Node* map = stage->getStageLayer("background");
    const float mapUnit =
        map->convertToWorldSpace(Vec2::ZERO).distance(map->convertToWorldSpace(Vec2(0.0f, 1.0f)));
    for (GVUnit* soldier : soldiers) {
        EXPECT_FALSE(soldier->isDead());
        EXPECT_NE(soldier->getSquad(), nullptr);
        EXPECT_LT(soldier->getPosition().distance(mapOfWorld(road)), 150.0f);
        const Vec2 feet = soldier->convertToWorldSpace(Vec2::ZERO);
        const Vec2 head = soldier->convertToWorldSpace(Vec2(0.0f, soldier->getContentSize().height));
        EXPECT_NEAR(feet.distance(head) / mapUnit, 44.0f, 6.0f) << soldier->getName();
    }
    // The first grunt reaches them about half a minute later and is held.
    GVUnit* held = nullptr;
    for (int frame = 0; frame < 60 * 60 && held == nullptr; ++frame) {
        frames(1);
        for (GVUnit* soldier : soldiers) {
            if (!soldier->isDead() && soldier->getPartner() != nullptr) held = soldier->getPartner();
        }
    }
    ASSERT_NE(held, nullptr) << "no soldier took on a grunt";
    EXPECT_EQ(held->getArmyType(), 0);
    EXPECT_FALSE(held->isMoving()) << "a held grunt stops walking";
    for (GVUnit* soldier : soldiers) soldier->release();
}

TEST_F(SampleStageCardsTest, AClusterStrikeOnTheRoadHurtsAndKillsGruntsAndShortensItsCooldown) {
    stage->launchNextWave();
    hand->startFightPhase();
    frames(90);
    stage->addOil(200);
    GVPowerCard* strike = hand->findCard("card_tactic_cluster_strike");
    ASSERT_NE(strike, nullptr) << "the sample deck deals the cluster strike";
    for (int frame = 0; frame < 60 * 40 && !strike->isReady(); ++frame) frames(1);
    ASSERT_TRUE(strike->isReady());
    // Aim a little ahead of the leading grunt once it is well inside the map.
    GVUnit* leader = nullptr;
    for (int frame = 0; frame < 60 * 60 && leader == nullptr; ++frame) {
        frames(1);
        GVUnit* first = firstEnemy();
        if (first != nullptr && !first->isInPathMargin()) leader = first;
    }
    ASSERT_NE(leader, nullptr) << "no grunt on the road";
    frames(60);
    const Vec2 heading = leader->getWalkVector().getNormalized();
    const Vec2 aim = leader->getPosition() + heading * 25.0f;

    std::vector<GVUnit*> grunts;
    for (GVUnit* enemy : stage->getLayerEntities()->getUnitsOfArmy(0)) {
        if (enemy->isDead()) continue;
        enemy->retain();
        grunts.push_back(enemy);
    }
    drag(strike, worldOfMap(aim));
    // A played card is dealt again as a new face.
    const auto card = [this] { return hand->findCard("card_tactic_cluster_strike"); };
    ASSERT_NE(card(), nullptr);
    ASSERT_FALSE(card()->isReady()) << "the card was played";

    const auto strikeOnStage = [this] {
        for (engine::Node* child : stage->getLayerEntities()->getChildren()) {
            if (dynamic_cast<GVCOWithRainControllerClusterStrike*>(child) != nullptr) return true;
        }
        return false;
    };
    for (int frame = 0; frame < 60 * 20 && strikeOnStage(); ++frame) frames(1);
    EXPECT_FALSE(strikeOnStage()) << "the strike leaves once its clusters landed";

    int hurt = 0;
    int killed = 0;
    for (GVUnit* grunt : grunts) {
        if (grunt->isDead()) {
            ++killed;
        } else if (grunt->getHealth() < grunt->getMaxHealth()) {
            ++hurt;
        }
        grunt->release();
    }
    EXPECT_GE(killed, 1) << "the bombs killed grunts";
    EXPECT_GE(hurt + killed, 2) << "the bombs hurt grunts around the spot";
    ASSERT_NE(card(), nullptr);
    ASSERT_NE(card()->getFlashSprite(), nullptr) << "the card flashed";
    for (int frame = 0; frame < 60 && card()->isCooldownWaiting(); ++frame) frames(1);
    ASSERT_NE(card()->getCooldownAction(), nullptr);
    EXPECT_LT(card()->getCooldownAction()->getDuration(), 30.0f)
        << "the kills in the zone shortened the card's wait";
}

// A card still cooling down is taken by the finger as a ready one is: the
// drag moves the card, not the camera, and the drop is refused.
TEST_F(SampleStageCardsTest, ACoolingCardDraggedMovesTheCardNotTheCamera) {
    stage->launchNextWave();
    hand->startFightPhase();
    frames(90);
    stage->addOil(200);
    GVPowerCard* strike = hand->findCard("card_tactic_cluster_strike");
    ASSERT_NE(strike, nullptr);
    for (int frame = 0; frame < 60 * 40 && !strike->isReady(); ++frame) frames(1);
    drag(strike, worldOfMap(Vec2(600, 400)));
    GVPowerCard* cooling = hand->findCard("card_tactic_cluster_strike");
    ASSERT_NE(cooling, nullptr);
    for (int frame = 0; frame < 120 && cooling->isReturning(); ++frame) frames(1);
    ASSERT_FALSE(cooling->isReady()) << "the card is cooling down";
    PanZoomLayer* camera = stage->getPanZoomLayer();
    ASSERT_NE(camera, nullptr);
    const Vec2 cameraBefore = camera->getPosition();
    const Vec2 from = worldOf(cooling);
    engine::Touch finger;
    gameplay_test::sendTouch(director, finger, engine::EventTouch::EventCode::BEGAN, from);
    for (int step = 1; step <= 10; ++step) {
        gameplay_test::sendTouch(director, finger, engine::EventTouch::EventCode::MOVED, from + Vec2(-20.0f * step, 20.0f * step));
        frames(1);
    }
    EXPECT_TRUE(cooling->isDragging()) << "the finger took the card";
    EXPECT_EQ(camera->getPosition(), cameraBefore) << "the camera panned";
    gameplay_test::sendTouch(director, finger, engine::EventTouch::EventCode::ENDED, from + Vec2(-200, 200));
    frames(60);
    EXPECT_EQ(camera->getPosition(), cameraBefore);
}

// The fire and the keg fall from above the screen onto the spot and burst
// there: the grunts around it are hurt, not merely the oil spent.
TEST_F(SampleStageCardsTest, AFallingProjectileCardHurtsTheGruntsWhereItLands) {
    stage->launchNextWave();
    hand->startFightPhase();
    GVPowerCard* fire = hand->findCard("card_rain_of_fire");
    ASSERT_NE(fire, nullptr) << "the sample deck deals the rain of fire";
    // The lessons' keg is not in the sample deck: it joins the hand beside it.
    ASSERT_NE(hand->addCard("card_tactic_explosivekeg", false, fire->getHomePosition().x,
                            fire->getHomePosition().y, 0.0f),
              nullptr);
    for (const char* id : {"card_rain_of_fire", "card_tactic_explosivekeg"}) {
        SCOPED_TRACE(id);
        GVPowerCard* card = hand->findCard(id);
        ASSERT_NE(card, nullptr);
        stage->addOil(200);
        for (int frame = 0; frame < 60 * 40 && !card->isReady(); ++frame) frames(1);
        ASSERT_TRUE(card->isReady());
        GVUnit* grunt = nullptr;
        for (int frame = 0; frame < 60 * 60 && grunt == nullptr; ++frame) {
            frames(1);
            GVUnit* first = firstEnemy();
            if (first != nullptr && !first->isInPathMargin()) grunt = first;
        }
        ASSERT_NE(grunt, nullptr) << "no grunt on the road";
        grunt->retain();
        const int health = grunt->getHealth();
        const Vec2 aim = grunt->getPosition() + grunt->getWalkVector().getNormalized() * 15.0f;
        drag(card, worldOfMap(aim));
        ASSERT_NE(hand->findCard(id), nullptr);
        EXPECT_FALSE(hand->findCard(id)->isReady()) << "the card was not played";
        frames(120);
        EXPECT_TRUE(grunt->isDead() || grunt->getHealth() < health)
            << "the grunt under the spot took no harm";
        grunt->release();
    }
}

// The lessons' cards are the sample cards under other names: dealt into the
// hand, each must show its own name and, where it is no copy of a tower the
// map shows alike, its own picture; a shared record read as the original's.
TEST_F(SampleStageCardsTest, TheLessonCardsShowTheirOwnNamesAndPictures) {
    const gameplay_test::EnglishTexts texts;
    const struct {
        const char* lesson;
        const char* original;
        bool ownPicture;
    } cases[] = {
        {"card_tactic_explosivekeg", "card_rain_of_fire", true},
        {"tactic_misfits", "card_squad_guards", false},
        {"tower_machinegunner", "card_tower_archer", false},
        {"tower_sniper", "card_tower_quake", false},
    };
    const auto nameOf = [](GVPowerCard* card) {
        const engine::Value& info = card->getData()["info"];
        if (info.getType() != engine::Value::Type::MAP) return std::string();
        const auto name = info.asValueMap().find("display_name");
        return name == info.asValueMap().end() ? std::string() : name->second.asString();
    };
    float x = 100.0f;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.lesson);
        GVPowerCard* lesson = hand->addCard(each.lesson, false, x, 80.0f, 0.0f);
        GVPowerCard* original = hand->findCard(each.original);
        if (original == nullptr) original = hand->addCard(each.original, false, x + 60.0f, 80.0f, 0.0f);
        x += 120.0f;
        ASSERT_NE(lesson, nullptr);
        ASSERT_NE(original, nullptr);
        const std::string name = nameOf(lesson);
        EXPECT_NE(name, nameOf(original)) << "the card reads as the one it is made from";
        EXPECT_NE(GVUtils::getLocalizedString(name), name) << "no text for the card's name";
        ASSERT_NE(lesson->getPortraitSprite(), nullptr);
        if (each.ownPicture) {
            EXPECT_NE(lesson->getPortraitSprite()->getSpriteFrame(), original->getPortraitSprite()->getSpriteFrame());
        }
    }
}

}  // namespace

// The hand played from the keyboard: Tab brings the focus onto the raised
// row, arrows move it along, Return clicks the focused card. The focus
// controller is fresh for each case, so the stage's input listeners attach
// to it.
// Outside the tutorial both the start of play and the first wave make every
// card of the hand playable, whatever held it back before.
TEST_F(SampleStageCardsTest, OutsideTheTutorialTheLevelStartAndTheFirstWaveEnableEveryCard) {
    ASSERT_FALSE(stage->isTutorial());
    GVRetainedList<GVPowerCard> cards = hand->getCards();
    ASSERT_FALSE(cards.empty());
    const struct {
        const char* name;
        void (GVGameplayScene::*run)();
    } cases[] = {
        {"level start", &GVGameplayScene::startLevel},
        {"first wave", &GVGameplayScene::launchNextWave},
    };
    for (const auto& c : cases) {
        for (GVPowerCard* card : cards) card->setUsable(false);
        (stage->*c.run)();
        for (GVPowerCard* card : cards) {
            EXPECT_TRUE(card->isUsable()) << c.name << ": " << card->getPowerId();
        }
    }
}

// In the tutorial the second, third and fourth waves each free one named
// card, and nothing else.
TEST_F(SampleStageCardsTest, TutorialWavesUnlockTheirCardOneAtATime) {
    GVRetainedList<GVPowerCard> cards = hand->getCards();
    ASSERT_GE(cards.size(), 4u);
    // The sample stage's three waves reach the first two of the named cards.
    const int waves = static_cast<int>(stage->getLayerEntities()->getWaveList()->getWaveCount());
    ASSERT_GE(waves, 3);
    const std::vector<std::string> named = {"reinforcement_melee", "power_hero_ultimate",
                                            "power_soul_impact"};
    for (size_t i = 0; i < named.size(); ++i) cards[i]->setPowerId(named[i]);
    for (GVPowerCard* card : cards) card->setUsable(false);
    stage->setTutorial(true);
    // After wave n (1-based) the first n - 1 named cards are free.
    for (int wave = 1; wave <= std::min(waves, 4); ++wave) {
        stage->launchNextWave();
        for (size_t i = 0; i < cards.size(); ++i) {
            const bool freed = i < named.size() && static_cast<int>(i) < wave - 1;
            EXPECT_EQ(cards[i]->isUsable(), freed) << "wave " << wave << ", card " << i;
        }
    }
    stage->setTutorial(false);
}

class CardFocusTest : public SampleStageCardsTest {
protected:
    void SetUp() override {
        focus = GVFocusController::getInstance();
        focus->reset();
        SampleStageCardsTest::SetUp();
        row = hand->getCardsOfKind(1);
    }
    void TearDown() override {
        focus->reset();
        focus->queueDetach();
        focus->update(0.0f);
        SampleStageCardsTest::TearDown();
    }
    void key(engine::EventKeyboard::KeyCode code) {
        engine::EventKeyboard down(code, true);
        director->getEventDispatcher()->dispatchEvent(&down);
        engine::EventKeyboard up(code, false);
        director->getEventDispatcher()->dispatchEvent(&up);
    }
    static bool lit(GVPowerCard* card) { return card->getHighlight()->isVisible(); }
    // The raised row's card `rights` steps along taken with Tab, Right and
    // Return, paid for; null when the keys did not select it.
    GVPowerCard* takeCardWithKeys(int rights) {
        stage->addGold(500, false);
        stage->cSetGuiState("idle");
        frames(2);
        key(engine::EventKeyboard::KeyCode::KEY_TAB);
        for (int i = 0; i < rights; ++i) key(engine::EventKeyboard::KeyCode::KEY_ARROW_RIGHT);
        auto* card = dynamic_cast<GVPowerCard*>(GVFocus::getFocused());
        if (card == nullptr) return nullptr;
        key(engine::EventKeyboard::KeyCode::KEY_RETURN);
        return card->isSelected() ? card : nullptr;
    }
    // The build phase's second card.
    GVPowerCard* takeTowerCardWithKeys() { return takeCardWithKeys(1); }

    GVFocusController* focus = nullptr;
    std::vector<GVPowerCard*> row;
};

using Key = engine::EventKeyboard::KeyCode;

TEST_F(CardFocusTest, TabFocusesTheFirstCardArrowsMoveOnAndReturnSelectsAndDeselects) {
    ASSERT_TRUE(hand->isBuildPhase());
    ASSERT_GE(row.size(), 2u);
    ASSERT_EQ(focus->getCurrentContext(), "idle");

    key(Key::KEY_TAB);
    ASSERT_EQ(focus->getCurrentContext(), "hud");
    EXPECT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(row[0]));
    EXPECT_TRUE(lit(row[0]));

    key(Key::KEY_ARROW_RIGHT);
    EXPECT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(row[1]));
    EXPECT_TRUE(lit(row[1]));
    EXPECT_FALSE(lit(row[0])) << "the card left behind lets its highlight go";

    // A tower card's click starts its placement; a second one drops it.
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    key(Key::KEY_RETURN);
    EXPECT_TRUE(row[1]->isSelected());
    EXPECT_EQ(actions->getType(), GVGameplayActions::Power);
    EXPECT_EQ(actions->getOwner(), static_cast<GVGameObject*>(row[1]));
    EXPECT_EQ(stage->getSelectedObject(), static_cast<GVGameObject*>(row[1]));
    row[1]->click();
    EXPECT_FALSE(row[1]->isSelected());
    EXPECT_EQ(actions->getType(), GVGameplayActions::None);
    EXPECT_NE(stage->getSelectedObject(), static_cast<GVGameObject*>(row[1]));

    // A slot key takes the focus to its card as it selects it.
    key(Key::KEY_1);
    EXPECT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(row[0]));
    EXPECT_TRUE(row[0]->isSelected());
}

// Space chooses the hero as a tap on it would: the stage's selection moves
// to it, its info panel opens and the card chosen before lets go.
TEST_F(CardFocusTest, SpaceChoosesTheHeroAsATapDoes) {
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    key(Key::KEY_1);
    ASSERT_TRUE(row[0]->isSelected());
    key(Key::KEY_SPACE);
    EXPECT_EQ(stage->getSelectedObject(), static_cast<GVGameObject*>(hero));
    EXPECT_EQ(stage->getLayerGUI()->getInfoPanel()->getShownObject(), static_cast<GVGameObject*>(hero));
    EXPECT_TRUE(hero->isSelected());
    EXPECT_FALSE(row[0]->isSelected());
}

// The stage starts in the idle state, which hands the focus to the hero;
// the activate key then chooses it as a tap would.
TEST_F(CardFocusTest, TheIdleStateFocusesTheHeroAndActivatingChoosesIt) {
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(focus->getCurrentContext(), "idle");
    EXPECT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(hero));
    key(Key::KEY_RETURN);
    EXPECT_EQ(stage->getSelectedObject(), static_cast<GVGameObject*>(hero));
    EXPECT_TRUE(hero->isSelected());
}

TEST_F(CardFocusTest, ACardThatCannotActNowIsNotClickedAndAHeldRowIsSkipped) {
    ASSERT_GE(row.size(), 2u);
    GVPowerCard* card = row[0];
    ASSERT_TRUE(card->isSelectable());
    struct Case {
        const char* name;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const int gold = stage->getGold();
    const Case cases[] = {
        {"power not ready", [&] { card->startCooldown(100.0f, 100.0f); },
         [&] { card->endCooldown(); }},
        {"returning", [&] { card->setReturning(true); }, [&] { card->setReturning(false); }},
        {"gold short of the cost", [&] { stage->addGold(card->getCost() - 1 - gold, false); },
         [&] { stage->addGold(gold - stage->getGold(), false); }},
    };
    key(Key::KEY_TAB);
    ASSERT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(card));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        EXPECT_FALSE(card->isSelectable());
        key(Key::KEY_RETURN);
        EXPECT_FALSE(card->isSelected());
        c.undo();
        EXPECT_TRUE(card->isSelectable());
    }

    // A card under the finger is not the focus's to click.
    const Vec2 from = worldOf(card);
    engine::Touch finger;
    Vec2 view = director->convertToUI(from);
    finger.setTouchInfo(1, view.x, view.y);
    ASSERT_TRUE(card->ontouchBegan(&finger, nullptr));
    view = director->convertToUI(from + Vec2(0.0f, 80.0f));
    finger.setTouchInfo(1, view.x, view.y);
    card->ontouchMoved(&finger, nullptr);
    ASSERT_TRUE(card->isDragging());
    EXPECT_FALSE(card->isSelectable());
    card->cancelDrag(true);
    card->ontouchEnded(&finger, nullptr);

    // The fight phase lowers the tower row: its cards are held out of
    // focus, and the arrows run along the raised row only.
    stage->launchNextWave();
    frames(90);
    const std::vector<GVPowerCard*> raised = hand->getCardsOfKind(0);
    ASSERT_GE(raised.size(), 2u);
    stage->cSetGuiState("idle");
    key(Key::KEY_TAB);
    ASSERT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(raised[0]));
    for (size_t i = 0; i < raised.size() + 1; ++i) {
        key(Key::KEY_ARROW_RIGHT);
        auto* focused = dynamic_cast<GVPowerCard*>(GVFocus::getFocused());
        if (focused == nullptr) continue;
        EXPECT_EQ(std::find(row.begin(), row.end(), focused), row.end())
            << "a card of the lowered row took the focus";
    }
}

// A tower card aimed from the keyboard shows its ghost under the cursor; the
// player backing out of the aim leaves no ghost on the map.
TEST_F(CardFocusTest, BackingOutOfAKeyboardAimTakesTheGhostOffTheMap) {
    ASSERT_GE(row.size(), 2u);
    GVPowerCard* tower = row[1];
    key(Key::KEY_TAB);
    key(Key::KEY_ARROW_RIGHT);
    ASSERT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(tower));
    key(Key::KEY_RETURN);
    ASSERT_TRUE(tower->isSelected());
    ASSERT_TRUE(tower->isGhostOnMap()) << "the keyboard aims at the cursor";
    GVGameplayActions::getInstance()->cancelAction(true);
    EXPECT_FALSE(tower->isSelected());
    EXPECT_FALSE(tower->isGhostOnMap());
    EXPECT_EQ(stage->getRangeCircles().count("range"), 0u);
}

// A mouse click as the window sends it: the pointer moves there, then the
// left button goes down and up, each half a finger first and a mouse
// button after.
class CardClickTest : public CardFocusTest {
protected:
    // The mouse leaves the focus controller in its mouse mode, which lasts
    // past the case; a finger put down and taken away gives the next case
    // the touch input it starts from.
    void TearDown() override {
        auto* touch = new engine::Touch();
        touch->setTouchInfo(0, 1.0f, 1.0f);
        finger(touch, engine::EventTouch::EventCode::BEGAN);
        finger(touch, engine::EventTouch::EventCode::CANCELLED);
        touch->release();
        EXPECT_EQ(focus->getInputMode(), GVFocusController::kInputTouch);
        CardFocusTest::TearDown();
    }
    void mouse(engine::EventMouse::MouseEventType type, const Vec2& world) {
        engine::EventMouse event(type);
        event.setCursorPosition(world.x, world.y);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void finger(engine::Touch* touch, engine::EventTouch::EventCode code) {
        engine::EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void click(const Vec2& world) {
        using Mouse = engine::EventMouse::MouseEventType;
        // One finger from press to release, as the window keeps it; the
        // listeners may hold it beyond.
        auto* touch = new engine::Touch();
        const Vec2 view = director->convertToUI(world);
        touch->setTouchInfo(0, view.x, view.y);
        mouse(Mouse::MOUSE_MOVE, world);
        frames(1);
        finger(touch, engine::EventTouch::EventCode::BEGAN);
        mouse(Mouse::MOUSE_DOWN, world);
        frames(1);
        finger(touch, engine::EventTouch::EventCode::ENDED);
        mouse(Mouse::MOUSE_UP, world);
        touch->release();
        frames(1);
    }
};

TEST_F(CardClickTest, ACardSelectedWithTheKeysIsPlayedByAClickOnTheMap) {
    const Vec2 road = [&] {
        for (float x = 600.0f; x < 780.0f; x += 5.0f) {
            const Vec2 p = mapOfWorld(Vec2(x, 560.0f));
            if (stage->getLayerEntities()->isPointOnPath(p.x, p.y)) return Vec2(x + 20.0f, 560.0f);
        }
        return Vec2::ZERO;
    }();
    ASSERT_NE(road, Vec2::ZERO);
    const Vec2 spot = buildSpotNear(mapOfWorld(Vec2(400.0f, 380.0f)));
    ASSERT_NE(spot, Vec2::ZERO);

    // The build phase: Tab, Right and Return take the barracks' card; the
    // fight: Tab, Right three times and Return the fourth tactic.
    struct Case {
        const char* name;
        bool fight;
        int rights;
        Vec2 at;
    };
    const Case cases[] = {
        {"tower card", false, 1, worldOfMap(spot)},
        {"tactic card", true, 3, road},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fight) {
            stage->launchNextWave();
            frames(90);
            stage->addOil(500);
            for (GVPowerCard* card : hand->getCardsOfKind(0)) card->endCooldown();
        }
        GVPowerCard* card = takeCardWithKeys(c.rights);
        ASSERT_NE(card, nullptr) << "the keys took no card";
        ASSERT_EQ(GVGameplayActions::getInstance()->getType(), GVGameplayActions::Power);
        const int gold = stage->getGold();
        const int oil = stage->getOil();
        click(c.at);
        EXPECT_EQ(GVGameplayActions::getInstance()->getType(), GVGameplayActions::None);
        EXPECT_TRUE(stage->getGold() < gold || stage->getOil() < oil)
            << card->getPowerId() << " was not played where the map was clicked";
    }
}

// A tactic taken by a mouse click aims where the mouse then points: its
// light and its circle follow the pointer over the map, wherever the keys
// left the stage's cursor.
TEST_F(CardClickTest, ATacticTakenByAClickAimsWhereTheMousePoints) {
    stage->launchNextWave();
    frames(90);
    stage->addOil(500);
    GVPowerCard* card = hand->findCard("card_tactic_cluster_strike");
    ASSERT_NE(card, nullptr);
    card->endCooldown();
    stage->cSetGuiState("idle");
    frames(2);
    click(worldOf(card));
    ASSERT_TRUE(card->isSelected());
    ASSERT_NE(card->getSpotlight(), nullptr);
    const float height = director->getWinSize().height;
    for (const Vec2& pointer : {Vec2(300.0f, 350.0f), Vec2(620.0f, 420.0f)}) {
        SCOPED_TRACE(testing::Message() << pointer.x << ", " << pointer.y);
        mouse(engine::EventMouse::MouseEventType::MOUSE_MOVE, pointer);
        frames(1);
        const auto circle = stage->getRangeCircles().find("range");
        ASSERT_NE(circle, stage->getRangeCircles().end());
        EXPECT_LT(circle->second.centre.distance(mapOfWorld(pointer)), 1.0f) << "the circle stays behind";
        ASSERT_TRUE(card->getSpotlight()->isVisible());
        const Vec2 light = card->getSpotlight()->getLightPixelPosition();
        EXPECT_NEAR(light.x, pointer.x, 1.0f) << "the light stays behind";
        EXPECT_NEAR(light.y, height - pointer.y, 1.0f) << "the light stays behind";
    }
}

// Without a mouse: a tower card taken with Tab, Right and Return is built
// by Return where the pointer stands on a free spot.
TEST_F(CardClickTest, ATowerCardTakenWithTheKeysIsBuiltByReturn) {
    ASSERT_TRUE(hand->isBuildPhase());
    const Vec2 spot = buildSpotNear(mapOfWorld(Vec2(400.0f, 380.0f)));
    ASSERT_NE(spot, Vec2::ZERO);
    GVPowerCard* card = takeTowerCardWithKeys();
    ASSERT_NE(card, nullptr) << "the keys took no tower card";
    const Vec2 at = worldOfMap(spot);
    GVCursor::getInstance()->setPosition(at.x, at.y);
    frames(2);
    const size_t towers = stage->getLayerEntities()->getTowers().size();
    const int gold = stage->getGold();
    key(Key::KEY_RETURN);
    frames(2);
    EXPECT_LT(stage->getGold(), gold) << card->getPowerId() << " was not paid for (context "
                                      << focus->getCurrentContext() << ")";
    EXPECT_EQ(stage->getLayerEntities()->getTowers().size(), towers + 1) << "Return built nothing";
}

// The game's window is larger than the screen the stage is laid out for,
// so a window pixel is not a point.
class ScaledWindowCardTest : public CardFocusTest {
protected:
    void SetUp() override {
        engine::Director* shared = engine::Director::getInstance();
        // A view an earlier test left behind would leave this one unscaled.
        EXPECT_EQ(shared->getOpenGLView(), nullptr) << "a view was left by an earlier test";
        if (shared->getOpenGLView() == nullptr) {
            auto* view = test::CountingView::create(1280, 800);
            view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::FIXED_WIDTH);
            shared->setOpenGLView(view);
            ownView = true;
        }
        CardFocusTest::SetUp();
    }
};

// Building by keyboard: the arrows walk the ghost of a tower card onto an
// empty holder, and Return builds the tower on that holder, where the ghost
// showed it, not beside it where some other point lies.
TEST_F(ScaledWindowCardTest, ATowerCardAimedWithTheArrowsOntoAHolderIsBuiltOnThatHolder) {
    ASSERT_TRUE(hand->isBuildPhase());
    GVLayerEntities* entities = stage->getLayerEntities();
    GVTower* holder = nullptr;
    const Vec2 middle(480.0f, 340.0f);
    for (GVTower* tower : entities->getTowers()) {
        if (tower->getName() != "holder") continue;
        if (holder == nullptr ||
            tower->getRangeCenter().distance(middle) < holder->getRangeCenter().distance(middle)) {
            holder = tower;
        }
    }
    ASSERT_NE(holder, nullptr) << "the sample map has no empty holder";
    const Vec2 centre = holder->getRangeCenter();
    GVPowerCard* card = takeTowerCardWithKeys();
    ASSERT_NE(card, nullptr) << "the keys took no tower card";
    frames(30);
    // The pointer starts a few steps off the holder; the player presses the
    // arrow that brings the ghost's spot nearer until it shows the holder.
    const Vec2 start = worldOfMap(centre) + Vec2(-60.0f, -40.0f);
    GVCursor::getInstance()->setPosition(start.x, start.y);
    key(Key::KEY_ARROW_RIGHT);
    TowerGhost* ghost = card->getTowerGhost();
    ASSERT_NE(ghost, nullptr);
    for (int press = 0; press < 80 && ghost->getRangeCenter() != centre; ++press) {
        ASSERT_TRUE(card->isGhostOnMap());
        const Vec2 off = worldOfMap(centre) - worldOfMap(ghost->getRangeCenter());
        if (std::fabs(off.x) >= std::fabs(off.y)) {
            key(off.x > 0.0f ? Key::KEY_ARROW_RIGHT : Key::KEY_ARROW_LEFT);
        } else {
            key(off.y > 0.0f ? Key::KEY_ARROW_UP : Key::KEY_ARROW_DOWN);
        }
    }
    ASSERT_EQ(ghost->getRangeCenter(), centre) << "the arrows never brought the ghost onto the holder";

    const auto before = entities->getTowers();
    const int gold = stage->getGold();
    key(Key::KEY_RETURN);
    frames(2);
    EXPECT_EQ(stage->getGold(), gold - card->getCost()) << "Return did not build";
    GVTower* built = nullptr;
    for (GVTower* tower : entities->getTowers()) {
        if (std::find(before.begin(), before.end(), tower) == before.end()) built = tower;
    }
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getRangeCenter(), centre) << "the tower stands beside the holder its ghost showed";
}

// The ring of a tower card aimed with the keys goes where its ghost goes,
// for the archers' range as for the barracks' rally reach: the arrows walk
// the ghost, and the ring shown on the ground stands on the ghost's range
// centre after every step, never where the aim started.
TEST_F(ScaledWindowCardTest, TheRingOfAGhostWalkedByTheArrowsFollowsTheGhost) {
    ASSERT_TRUE(hand->isBuildPhase());
    ASSERT_GE(row.size(), 2u);
    struct Case {
        const char* name;
        int rights;
    };
    for (const Case& c : {Case{"first card", 0}, Case{"second card", 1}}) {
        SCOPED_TRACE(c.name);
        GVPowerCard* card = takeCardWithKeys(c.rights);
        ASSERT_NE(card, nullptr) << "the keys took no card";
        TowerGhost* ghost = card->getTowerGhost();
        ASSERT_NE(ghost, nullptr);
        GVRange* ring = stage->getLayerIngameGUI()->getSelectionRange();
        ASSERT_NE(ring, nullptr);
        const Vec2 start = ghost->getRangeCenter();
        for (Key arrow : {Key::KEY_ARROW_LEFT, Key::KEY_ARROW_LEFT, Key::KEY_ARROW_UP, Key::KEY_ARROW_LEFT,
                          Key::KEY_ARROW_DOWN, Key::KEY_ARROW_DOWN, Key::KEY_ARROW_RIGHT}) {
            key(arrow);
            frames(1);
            ASSERT_TRUE(card->isGhostOnMap());
            ASSERT_NE(ring->getParent(), nullptr) << card->getPowerId() << ": no ring under the ghost";
            EXPECT_LT(ring->getPosition().distance(ghost->getRangeCenter()), 0.5f)
                << card->getPowerId() << ": the ring stands at " << ring->getPosition().x << ", "
                << ring->getPosition().y << ", the ghost's centre at " << ghost->getRangeCenter().x
                << ", " << ghost->getRangeCenter().y;
        }
        EXPECT_GT(ghost->getRangeCenter().distance(start), 20.0f) << "the arrows did not walk the ghost";
        GVGameplayActions::getInstance()->cancelAction(true);
        EXPECT_FALSE(card->isGhostOnMap());
        EXPECT_EQ(ring->getParent(), nullptr) << "a ring is left behind the aim";
    }
}

// Aiming a tactic by keyboard after the mouse was last seen in the window's
// corner: the aim starts in the middle of the view, an arrow moves it ten
// points and Shift with an arrow a hundred.
TEST_F(ScaledWindowCardTest, ATacticTakenWithTheKeysAimsFromTheMiddleOfTheView) {
    stage->launchNextWave();
    frames(90);
    stage->addOil(500);
    for (GVPowerCard* card : hand->getCardsOfKind(0)) card->endCooldown();
    const engine::Size window = director->getWinSize();
    engine::EventMouse corner(engine::EventMouse::MouseEventType::MOUSE_MOVE);
    corner.setCursorPosition(window.width - 2.0f, 2.0f);
    director->getEventDispatcher()->dispatchEvent(&corner);
    frames(1);
    stage->cSetGuiState("idle");
    frames(2);
    key(Key::KEY_TAB);
    for (int i = 0; i < 3; ++i) key(Key::KEY_ARROW_RIGHT);
    auto* card = dynamic_cast<GVPowerCard*>(GVFocus::getFocused());
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->getTowerGhost(), nullptr) << "a tower card";
    key(Key::KEY_RETURN);
    ASSERT_TRUE(card->isSelected()) << card->getPowerId();
    ASSERT_EQ(focus->getCurrentContext(), "power");
    const auto circleAt = [&] {
        // "red_color" where the card may not land, "range" where it may.
        for (const char* name : {"range", "red_color"}) {
            const auto circle = stage->getRangeCircles().find(name);
            if (circle != stage->getRangeCircles().end()) return circle->second.centre;
        }
        return Vec2(-1e6f, -1e6f);
    };
    Vec2 aim(window.width / 2, window.height / 2);
    EXPECT_LT(circleAt().distance(mapOfWorld(aim)), 1.0f) << "the aim starts where the mouse was last";

    struct Step {
        const char* name;
        bool shift;
        Key arrow;
        Vec2 by;
    };
    const Step steps[] = {
        {"Right", false, Key::KEY_ARROW_RIGHT, Vec2(10.0f, 0.0f)},
        {"Down", false, Key::KEY_ARROW_DOWN, Vec2(0.0f, -10.0f)},
        {"Shift and Left", true, Key::KEY_ARROW_LEFT, Vec2(-100.0f, 0.0f)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.shift) {
            engine::EventKeyboard down(Key::KEY_SHIFT, true);
            director->getEventDispatcher()->dispatchEvent(&down);
        }
        key(step.arrow);
        if (step.shift) {
            engine::EventKeyboard up(Key::KEY_SHIFT, false);
            director->getEventDispatcher()->dispatchEvent(&up);
        }
        frames(1);
        aim += step.by;
        EXPECT_LT(circleAt().distance(mapOfWorld(aim)), 1.0f);
    }
}

namespace {

// Taps on a unit card select the units it brought one after the other; a
// squad's soldiers sit in its own list, not among its attached units, so
// the step back over them visits them in reverse.
TEST_F(SampleStageCardsTest, TapsOnAUnitCardCycleThroughItsUnitsOnTheMap) {
    GVPowerCard* card = hand->findCard("card_unit_soldier");
    ASSERT_NE(card, nullptr);
    GVLayerEntities* entities = stage->getLayerEntities();
    EXPECT_EQ(card->findUnitIfAny(), nullptr) << "no soldier on the map yet";

    struct Case {
        const char* name;
        bool squad;
        int order[4];
    };
    const Case cases[] = {
        {"free soldiers", false, {0, 1, 2, 0}},
        // The card's cycle goes on from the first of the last taps.
        {"soldiers of one squad", true, {2, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVSquad* squad = c.squad ? GVSquad::create({}, Vec2(300.0f, 300.0f)) : nullptr;
        if (squad != nullptr) entities->addChild(squad);
        std::vector<GVUnit*> soldiers;
        for (int i = 0; i < 3; ++i) {
            GVUnit* soldier = entities->spawnFreeUnit("soldier", 1, false, 0, "", 1,
                                                      300.0f + 30.0f * i, 300.0f);
            ASSERT_NE(soldier, nullptr);
            if (squad != nullptr) squad->addUnit(soldier);
            soldiers.push_back(soldier);
        }
        // In the entities layer's order, which is not the order they came in.
        std::vector<GVUnit*> listed;
        for (GVUnit* unit : entities->getUnitsOfArmy(1)) {
            if (std::find(soldiers.begin(), soldiers.end(), unit) != soldiers.end()) listed.push_back(unit);
        }
        ASSERT_EQ(listed.size(), 3u);
        for (int expected : c.order) {
            EXPECT_EQ(card->findUnitIfAny(), listed[size_t(expected)]);
        }
        // They leave the map; the next case starts its cycle afresh.
        for (GVUnit* soldier : soldiers) soldier->remove(false);
        frames(2);
        ASSERT_EQ(card->findUnitIfAny(), nullptr);
    }
}

}  // namespace
