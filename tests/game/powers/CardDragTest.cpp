// Dragging, aiming and dropping cards of the hand with touches sent through
// the event dispatcher, as the window sends them.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "PowersTestSupport.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventMouse.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/core/GVGameplayActions.h"
#include "game/powers/DragCardAction.h"
#include "game/level/GVLayerEntities.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/towers/TowerGhost.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/ShadowLayer.h"
#include "game/uikit/focus/GVFocusController.h"

namespace powers_test {
namespace {

// The hand's strip along the bottom of the screen.
const engine::Rect kZone(0.0f, 0.0f, 1068.0f, 140.0f);
// An open point of the map, well above the hand.
const Vec2 kOpenWorldPoint(534.0f, 380.0f);

// Each test works in the same order. SetUp only registers the card settings and the event
// counters, and no stage stands until deal() enters one, so a test may still edit the CardManager
// settings before it deals. After that, touches go in through down, move and up in world
// coordinates, and the results are read from the stage's money, the `posted` counts and the
// objects on the top layer.
class CardDragTest : public HandStageTest {
protected:
    void SetUp() override {
        HandStageTest::SetUp();
        ValueMap settings = testCards();
        // The zone is kept 140 points high, so a release at (700, 60) falls in the hand and one at
        // (534, 380) on the map. The tests of refused and accepted drops rest on that difference.
        settings["exclusion_zone"] = ValueMap{{"x", Value(kZone.origin.x)},
                                              {"y", Value(kZone.origin.y)},
                                              {"width", Value(kZone.size.width)},
                                              {"height", Value(kZone.size.height)}};
        ValueMap& cards = settings["cards"].asValueMap();
        // A card that may only land on a path. The refused-drop test gives it enough oil and a
        // point off the paths, which leaves the place as the reason for refusal.
        cards["path_card"] = card(2, 5, {{"on_path", Value(true)},
                                         {"object", Value(ValueMap{{"type", Value("blood_decal")}})}});
        // It builds the same archer_tower as tower_a, but its tower does not count towards the
        // limit. At a price of 50, the 49 gold of the refused-drop test is one short.
        cards["tower_free"] = card(5, 50, {{"part_key", Value("archer_tower")},
                                           {"on_tower", Value(true)}});
        CardManager::getInstance()->setSettings(settings);
        for (const char* name : {"consumed_card", "play_card", "play_tactic",
                                 "vl_event_build_tower"}) {
            // The lambda captures `name` by value because the loop variable is gone when the event
            // arrives. It also captures the fixture, so the listener must not stay registered
            // longer than the fixture lives.
            auto* listener = engine::EventListenerCustom::create(
                name, [this, name](engine::EventCustom*) { ++posted[name]; });
            director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
            listeners.push_back(listener);
        }
    }
    void TearDown() override {
        // These listeners write to `posted` through the fixture's pointer, so they are taken off
        // the dispatcher here, before the base class takes its own part down.
        for (auto* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
        HandStageTest::TearDown();
    }

    // Deals the deck and slides the hand in, with the tactics raised when
    // `fight` is set.
    void deal(const ValueVector& deck, bool fight) {
        // A fatal assertion only leaves the function it stands in. The check here keeps the rest
        // of deal() from running without a hand, and callers wrap deal() in the same macro so that
        // they stop too.
        ASSERT_NO_FATAL_FAILURE(enter(deck));
        hand->showReinforcementPower();
        if (fight) hand->startFightPhase();
        run(1.5f);
        // The sums in the tests start from these 500 gold and 500 oil. A test that needs a poorer
        // player has to call setMoney again after deal(), or its amounts are overwritten here.
        setMoney(500, 500);
        // A touch on the open map: the input mode is touch from here on.
        down(kOpenWorldPoint, 9);
        // Finger 9 is lifted again before the test begins, so it holds nothing, and its number
        // keeps it apart from fingers 1 and 2 that the tests use.
        up(kOpenWorldPoint, 9);
    }

    // Sends one touch event to the dispatcher. The Touch object is made on the first event of an
    // id and reused until ENDED, so the listener that took the finger sees the same object through
    // the whole gesture. Touches carry view coordinates, hence the conversion from the world
    // point.
    void touch(int id, engine::EventTouch::EventCode code, const Vec2& world) {
        std::unique_ptr<engine::Touch>& finger = fingers[id];
        if (!finger) finger = std::make_unique<engine::Touch>();
        const Vec2 view = director->convertToUI(world);
        finger->setTouchInfo(id, view.x, view.y);
        engine::EventTouch event;
        event.setEventCode(code);
        event.setTouches({finger.get()});
        director->getEventDispatcher()->dispatchEvent(&event);
        // The finger is dropped only after the dispatch, because the event holds a bare pointer to
        // it. The next down() with this id then starts with a new Touch.
        if (code == engine::EventTouch::EventCode::ENDED) fingers.erase(id);
    }
    void down(const Vec2& world, int id = 1) { touch(id, engine::EventTouch::EventCode::BEGAN, world); }
    void move(const Vec2& world, int id = 1) { touch(id, engine::EventTouch::EventCode::MOVED, world); }
    void up(const Vec2& world, int id = 1) { touch(id, engine::EventTouch::EventCode::ENDED, world); }

    // A whole drag of the card from its place to the point, ending there.
    void dragTo(GVPowerCard* dragged, const Vec2& world) {
        // The start is read before the touch, since the card moves with the finger. From (134, 80)
        // to (534, 380) the first move lands at (334, 230), 250 points away and far past the ten
        // that start a drag; the second brings the card to the target before the release.
        const Vec2 from = worldOf(dragged);
        down(from);
        move(from + (world - from) * 0.5f);
        move(world);
        up(world);
    }

    // The node must have a parent, because its position is in the parent's space. For a card that
    // is about to leave the hand, take the point beforehand.
    static Vec2 worldOf(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The stage's questions about build spots and paths take points in the background layer's
    // space, so world points used for touches go through here first.
    Vec2 mapOf(const Vec2& world) const {
        return stage->getStageLayer("background")->convertToNodeSpace(world);
    }
    // Counts direct children of the top layer only. Marks of earlier drops can still be there, so
    // a test that has already caused one compares the count before and after.
    int countTopObjects(const std::string& name) const {
        int count = 0;
        for (engine::Node* child : stage->getStageLayer("top")->getChildren()) {
            if (child->getName() == name) ++count;
        }
        return count;
    }
    // A world point where a tower fits and, `step` away in some direction,
    // points 10 and 15 points further that have no build spot.
    bool findSpotBesideBlocked(Vec2& spot, Vec2& direction) const {
        // Cell centres: the grid's cells are 10 points wide.
        for (float x = 205.0f; x < 900.0f; x += 10.0f) {
            for (float y = 185.0f; y < 560.0f; y += 10.0f) {
                const Vec2 p(x, y);
                // Vec2::ZERO is the answer for "no build spot", so a point that gives it cannot be
                // the start of the search.
                if (stage->findTowerPosition(mapOf(p)) == Vec2::ZERO) continue;
                for (const Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
                    // Both distances have to be blocked in the same direction. For p = (305, 255)
                    // and d = (1, 0) the points asked are (315, 255) and (320, 255). With either
                    // one free, a tower could snap to a new spot there and the test of the ghost's
                    // hold on its old spot would prove nothing.
                    if (stage->findTowerPosition(mapOf(p + d * 10.0f)) == Vec2::ZERO &&
                        stage->findTowerPosition(mapOf(p + d * 15.0f)) == Vec2::ZERO) {
                        spot = p;
                        direction = d;
                        return true;
                    }
                }
            }
        }
        // On failure `spot` and `direction` keep what the caller had in them, so callers assert
        // the result before using either.
        return false;
    }

    // Fingers now on the screen, by touch id. An entry lives from the first event of the id to its
    // ENDED.
    std::map<int, std::unique_ptr<engine::Touch>> fingers;
    // Events seen, by name. Reading a name that was never posted gives 0, so tests can expect zero
    // directly. Tests that deal several times clear the map for each case.
    std::map<std::string, int> posted;
    std::vector<engine::EventListenerCustom*> listeners;
};

// The limit itself does not drag: a move of exactly 10 points leaves the card merely pressed, and
// 10.01 points starts the drag.
TEST_F(CardDragTest, ADragStartsOnlyOnceTheTouchIsMoreThanTenPointsAway) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a"}), false));
    GVPowerCard* tower = cardOf("tower_a");
    EXPECT_EQ(GVFocusController::getInstance()->getInputMode(), GVFocusController::kInputTouch)
        << "touches set the touch input mode";
    struct Case {
        float distance;
        bool drags;
    };
    for (const Case& c : {Case{10.0f, false}, Case{10.01f, true}}) {
        SCOPED_TRACE(c.distance);
        const Vec2 home = worldOf(tower);
        down(home);
        EXPECT_TRUE(tower->isPressed());
        move(home + Vec2(c.distance, 0.0f));
        EXPECT_EQ(tower->isDragging(), c.drags);
        up(home + Vec2(c.distance, 0.0f));
        EXPECT_FALSE(tower->isPressed());
        // Leaves time for a dragged card to fly home, since the next case measures from the card's
        // place. The release of the short move may count as a tap, so the selection is cleared as
        // well.
        run(1.0f);
        tower->deselectPower();
    }
}

// The refusal is checked in two states of the first card, pressed and dragged, because a card
// passes from one to the other while its finger is down. The second finger is lifted in between so
// that its next down is a new touch and not a continued one.
TEST_F(CardDragTest, ASecondFingerOnAnotherCardIsRefusedWhileOneIsPressedOrDragged) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a", "tower_b"}), false));
    GVPowerCard* first = cardOf("tower_a");
    GVPowerCard* second = cardOf("tower_b");
    const Vec2 secondHome = worldOf(second);
    down(worldOf(first), 1);
    down(secondHome, 2);
    EXPECT_FALSE(second->isPressed()) << "while the first card is pressed";
    up(secondHome, 2);
    move(kOpenWorldPoint, 1);
    ASSERT_TRUE(first->isDragging());
    down(secondHome, 2);
    EXPECT_FALSE(second->isPressed()) << "while the first card is dragged";
    up(secondHome, 2);
    up(kOpenWorldPoint, 1);
}

TEST_F(CardDragTest, ATacticDroppedInTheHandIsRefusedAndFliesHome) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"object_card"}), true));
    GVPowerCard* tactic = cardOf("object_card");
    const Vec2 home = tactic->getPosition();
    const Vec2 inZone(700.0f, 60.0f);
    // Guards the premise of the test: if the zone were changed so that this point lay outside it,
    // the release would be a drop on the map.
    ASSERT_TRUE(kZone.containsPoint(inZone));
    down(worldOf(tactic));
    move(kOpenWorldPoint);
    EXPECT_FALSE(tactic->isVisible()) << "over the map the card gives way to its range circle";
    EXPECT_EQ(stage->getRangeCircles().count("range"), 1u);
    move(inZone);
    EXPECT_TRUE(tactic->isVisible());
    EXPECT_EQ(stage->getRangeCircles().count("range"), 0u);
    up(inZone);
    EXPECT_EQ(stage->getOil(), 500);
    EXPECT_EQ(posted["consumed_card"], 0);
    EXPECT_GE(countTopObjects("error_feedback"), 1);
    EXPECT_TRUE(tactic->isReturning());
    // The two runs bracket the length of the flight home: after 0.7 s the card is still on its
    // way, and after 0.8 s it has arrived exactly at its old position.
    run(0.7f);
    EXPECT_TRUE(tactic->isReturning());
    EXPECT_NE(tactic->getPosition(), home);
    run(0.1f);
    EXPECT_FALSE(tactic->isReturning());
    EXPECT_EQ(tactic->getPosition(), home);
}

TEST_F(CardDragTest, AimingATacticSlowsTheGameUntilTheRelease) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"object_card"}), true));
    GVPowerCard* tactic = cardOf("object_card");
    engine::Scheduler* scheduler = director->getScheduler();
    down(worldOf(tactic));
    // Pressing alone leaves the game at full speed; the slowdown comes with the move that starts
    // the aiming.
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    move(kOpenWorldPoint);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), tactic->getTimeScale());
    // Without this check the comparison above would also pass for a card whose own time scale is
    // 1, and so slows nothing.
    EXPECT_LT(tactic->getTimeScale(), 1.0f);
    ASSERT_NE(tactic->getSpotlight(), nullptr);
    EXPECT_TRUE(tactic->getSpotlight()->isVisible());
    // The map outside the light is darkened, never blacked out: the
    // light's program takes a fraction of full darkness.
    run(0.1f);
    EXPECT_GT(tactic->getSpotlight()->getDarkness(), 0.0f);
    EXPECT_LT(tactic->getSpotlight()->getDarkness(), 1.0f);
    up(kOpenWorldPoint);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    EXPECT_FALSE(tactic->getSpotlight()->isVisible());
}

// Tactics are dealt in the fight phase and pay oil, the tower is dealt without it and pays gold.
// Each case checks that the other purse stays at 500 and that each event came exactly once, so a
// play that is counted or charged twice fails here.
TEST_F(CardDragTest, AValidDropCastsPaysByTypeAndLeavesAFreshCardOnCooldown) {
    struct Case {
        const char* id;
        bool paysGold;
        bool tactic;
    };
    for (const Case& c : {Case{"object_card", false, true}, Case{"sky_card", false, true},
                          Case{"tower_a", true, false}}) {
        SCOPED_TRACE(c.id);
        posted.clear();
        ASSERT_NO_FATAL_FAILURE(deal(ids({c.id}), c.tactic));
        GVPowerCard* played = cardOf(c.id);
        // The play puts another card in this one's place, and the test goes on reading the old
        // card, so it holds a reference until the last call on it.
        played->retain();
        const Vec2 home = played->getPosition();
        Vec2 target = kOpenWorldPoint;
        Vec2 direction;
        // Tactics can be cast on the open point, but a tower needs ground where it fits. The
        // blocked direction that comes with the spot is not used here.
        if (!c.tactic) {
            ASSERT_TRUE(findSpotBesideBlocked(target, direction));
        }
        dragTo(played, target);

        EXPECT_EQ(stage->getGold(), c.paysGold ? 500 - played->getCost() : 500);
        EXPECT_EQ(stage->getOil(), c.paysGold ? 500 : 500 - played->getCost());
        EXPECT_EQ(posted["consumed_card"], 1);
        EXPECT_EQ(posted["play_card"], 1);
        EXPECT_EQ(posted["play_tactic"], c.tactic ? 1 : 0);
        EXPECT_EQ(posted["vl_event_build_tower"], c.tactic ? 0 : 1);
        ASSERT_FALSE(CardManager::getInstance()->getPlayedCards().empty());
        EXPECT_EQ(CardManager::getInstance()->getPlayedCards().back(), c.id);
        // The played card is home at once and takes no touch while its
        // flight would last.
        EXPECT_EQ(played->getPosition(), home);
        EXPECT_TRUE(played->isReturning());
        run(0.7f);
        EXPECT_TRUE(played->isReturning());
        // The point comes from the fresh card, which stands on the same home place and is sure to
        // have a parent. The touch is handed straight to the old card's handler, because through
        // the dispatcher the fresh card could answer for it.
        engine::Touch onHome;
        const Vec2 homeInView = director->convertToUI(worldOf(cardOf(c.id)));
        onHome.setTouchInfo(5, homeInView.x, homeInView.y);
        EXPECT_FALSE(played->ontouchBegan(&onHome, nullptr));
        played->release();

        GVPowerCard* fresh = cardOf(c.id);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, played);
        EXPECT_EQ(fresh->getHomePosition(), home);
        EXPECT_FALSE(fresh->isReady()) << "the fresh card starts on cooldown";
        // The next case enters a stage of its own, so this one is dropped first and the fixture's
        // pointer cleared, leaving nothing that refers to a stage already gone.
        gameplay_test::dropStage(director, scene, stage);
        stage = nullptr;
    }
}

// Each case leaves just one obstacle in the way. In the first two both purses are full, so the
// price cannot be the cause and no text may appear; in the others only the purse the card pays
// from is short, and the text has to name it.
TEST_F(CardDragTest, ARefusedDropPaysNothingAndShowsTheErrorFeedback) {
    struct Case {
        const char* id;
        const char* why;
        int gold;
        int oil;
        bool inCooldown;
        const char* says;  // the text key of the reason shown, if any
    };
    for (const Case& c :
         {Case{"object_card", "in cooldown", 500, 500, true, nullptr},
          Case{"path_card", "off the paths", 500, 500, false, nullptr},
          Case{"object_card", "too little oil", 500, 10, false, "INGAME_NOT_ENOUGH_OIL"},
          Case{"sky_card", "too little oil for an unlimited card", 500, 24, false,
               "INGAME_NOT_ENOUGH_OIL"},
          Case{"tower_free", "too little gold", 49, 500, false, "INGAME_NOT_ENOUGH_GOLD"}}) {
        SCOPED_TRACE(c.why);
        posted.clear();
        GVPowerCard* played = nullptr;
        const bool towerCard = std::string(c.id) == "tower_free";
        ASSERT_NO_FATAL_FAILURE(deal(ids({c.id}), !towerCard));
        setMoney(c.gold, c.oil);
        played = cardOf(c.id);
        // The card comes from the deal ready to play, so the cooldown is started by hand.
        if (c.inCooldown) played->startCooldown(30.0f, 100.0f);
        run(0.1f);
        // Steps right by 20 points, 534, 554, 574 and so on, until the point is off the paths.
        // Only path_card is refused for that; the other cards share the point and fail for their
        // own reasons.
        Vec2 offPath = kOpenWorldPoint;
        while (stage->getLayerEntities()->isPointOnPath(mapOf(offPath).x, mapOf(offPath).y)) {
            offPath.x += 20.0f;
        }
        // Taken just before the drag, so that only a mark made by this drop can raise the count.
        const int errorsBefore = countTopObjects("error_feedback");
        dragTo(played, offPath);
        EXPECT_EQ(stage->getOil(), c.oil);
        EXPECT_EQ(stage->getGold(), c.gold);
        EXPECT_EQ(posted["consumed_card"], 0);
        EXPECT_GT(countTopObjects("error_feedback"), errorsBefore);
        EXPECT_EQ(cardOf(c.id), played) << "a refused card stays in the hand";
        // The label is looked up by name among the direct children of the HUD layer. The result is
        // null when no reason is shown, which is what the cases without a text expect.
        auto* reason = dynamic_cast<engine::Label*>(
            stage->getLayerGUI()->getChildByName(GVPowerCard::kRefusalTextName));
        if (c.says == nullptr) {
            EXPECT_EQ(reason, nullptr) << "no price stood in the way";
        } else {
            ASSERT_NE(reason, nullptr) << "the refusal does not say why";
            EXPECT_EQ(reason->getString(), GVUtils::getLocalizedString(c.says));
            // The reason has to leave by itself, with no further touch from the player.
            run(3.0f);
            EXPECT_EQ(stage->getLayerGUI()->getChildByName(GVPowerCard::kRefusalTextName), nullptr)
                << "the reason stays on screen";
        }
        gameplay_test::dropStage(director, scene, stage);
        stage = nullptr;
    }
}

// The mark is tested both ways: it must appear for the add-on card only, on the tower with a free
// slot only, and go with every kind of ending in the table. The object_card case is the control,
// where no tower may change.
TEST_F(CardDragTest, AnAddOnCardTintsTheTowersItFitsWhileItIsDragged) {
    ValueMap settings = CardManager::getInstance()->getSettings();
    settings["cards"].asValueMap()["addon_card"] =
        card(8, 10, {{"part_key", Value("archer_scope")}});
    CardManager::getInstance()->setSettings(settings);
    ASSERT_NO_FATAL_FAILURE(deal(ids({"addon_card", "object_card"}), true));
    engine::Vector<GVTower*> towers = stage->getLayerEntities()->getTowers();
    ASSERT_GE(towers.size(), 2u);
    GVTower* fits = towers.at(0);
    GVTower* other = towers.at(1);
    // The scope is an add-on item; the first tower has a free add-on slot.
    GameSettings::getInstance()->unitsSettings["archer_scope"] = ValueMap{{"add_on", Value(true)}};
    // This slot is what sets the first tower apart from the second, which is left as it was and
    // must stay white throughout.
    fits->getData()["add_ons"] = ValueVector{Value(ValueMap{{"key", Value("slot")}})};
    // The fitting tower's soldier takes the mark with it.
    GVUnit* soldier =
        GVUnitFactory::getInstance()->createUnit("grunt", nullptr, 0, 0, 0, 1, fits->getPosition());
    ASSERT_NE(soldier, nullptr);
    fits->addUnit(soldier);
    const engine::Color3B white = engine::Color3B::WHITE;
    struct Case {
        const char* why;
        const char* card;
        // How the drag is ended. In each case the finger is lifted as well, or it would still be
        // down when the next case touches a card.
        std::function<void(GVPowerCard*)> end;
    };
    // Released over the hand, where nothing is played.
    const Vec2 inZone(700.0f, 60.0f);
    const Case cases[] = {
        {"released", "addon_card", [this, inZone](GVPowerCard*) { up(inZone); }},
        {"taken back by the hand", "addon_card",
         [this, inZone](GVPowerCard* dragged) {
             dragged->cancelDrag(true);
             up(inZone);
         }},
        {"another card", "object_card", [this, inZone](GVPowerCard*) { up(inZone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GVPowerCard* dragged = cardOf(c.card);
        ASSERT_NE(dragged, nullptr);
        run(1.0f);  // home again after the previous case
        down(worldOf(dragged));
        move(kOpenWorldPoint);
        ASSERT_TRUE(dragged->isDragging()) << "no card of the hand is dragged yet";
        const bool addOn = std::string(c.card) == "addon_card";
        // Compares two truths, so the line serves both kinds of card: green for the add-on card,
        // anything but green for the other.
        EXPECT_EQ(fits->getColor() == engine::Color3B(0, 255, 0), addOn);
        EXPECT_EQ(fits->isDisabled(), addOn);
        EXPECT_EQ(soldier->getColor(), addOn ? engine::Color3B(0, 255, 0) : white);
        EXPECT_EQ(other->getColor(), white);
        c.end(dragged);
        EXPECT_EQ(fits->getColor(), white);
        EXPECT_FALSE(fits->isDisabled());
        EXPECT_EQ(soldier->getColor(), white);
    }
    // The settings are shared by the whole test program, so the entry made for this test is taken
    // out again. The soldier was attached by hand and is detached the same way.
    fits->removeUnit(soldier);
    GameSettings::getInstance()->unitsSettings.erase("archer_scope");
}

// Follows the limit through one full round. With a limit of 1, the card starts with 1 remaining;
// after the play 1 squad is alive and 0 remain; once the soldiers are gone the live count is back
// at 0.
TEST_F(CardDragTest, ALimitedReinforcementCountsItsSquadUntilItsSoldiersAreGone) {
    ValueMap settings = CardManager::getInstance()->getSettings();
    settings["cards"].asValueMap()["reinforcement"] = card(
        2, 5, {{"qty_limit", Value(1)},
               {"object", Value(ValueMap{{"key", Value("power_reinforcement_melee")},
                                         {"units", Value(ids({"soldier"}))}})}});
    CardManager::getInstance()->setSettings(settings);
    ASSERT_NO_FATAL_FAILURE(deal(ids({"reinforcement"}), true));
    ASSERT_EQ(cardOf("reinforcement")->getRemaining(), 1);
    dragTo(cardOf("reinforcement"), kOpenWorldPoint);
    ASSERT_EQ(posted["consumed_card"], 1);
    // The card has to be fetched again, because the play replaced it. The count must carry over to
    // the fresh card, or the limit could be passed by playing once more.
    GVPowerCard* fresh = cardOf("reinforcement");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getLiveCount(), 1) << "the squad counts under the card";
    EXPECT_EQ(fresh->getRemaining(), 0);
    // With the cooldown out of the way, the refusal below can only come from the limit.
    fresh->endCooldown();
    Vec2 target = mapOf(kOpenWorldPoint);
    EXPECT_FALSE(fresh->canCastAt(target)) << "no second squad while the first stands";

    // The count is read after 3 s and not at once, which leaves the killed soldiers time to leave
    // the stage.
    stage->getLayerEntities()->killUnitsOfArmy(1, false);
    run(3.0f);
    EXPECT_EQ(fresh->getLiveCount(), 0) << "the fallen squad frees the card";
}

// A card's hint copy (the lesson's or the boosters' second card): a refused
// play hides it, the flight home brings it back over the card, a played
// card removes it.
TEST_F(CardDragTest, TheHintCopyHidesOnARefusalReturnsHomeAndGoesWithThePlay) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"object_card"}), true));
    GVPowerCard* tactic = cardOf("object_card");
    GVPowerCard* copy = GVPowerCard::create("object_card", Vec2::ZERO, false, 0, -1, ValueMap{});
    ASSERT_NE(copy, nullptr);
    // The copy will stand over the real card. Not being allowed, it takes no finger, and the
    // touches below reach the tactic.
    copy->setAllowed(false);
    stage->getLayerGUI()->addChild(copy);
    tactic->setHintCopy(copy);

    const Vec2 inZone(700.0f, 60.0f);
    down(worldOf(tactic));
    move(kOpenWorldPoint);
    move(inZone);
    up(inZone);
    EXPECT_FALSE(copy->isVisible()) << "the refused play hides it";
    run(1.0f);
    ASSERT_FALSE(tactic->isReturning());
    EXPECT_TRUE(copy->isVisible());
    // The copy hangs in the HUD layer and the tactic in the hand, so their positions can be
    // compared only in world space.
    EXPECT_LT(worldOf(copy).distance(worldOf(tactic)), 0.01f) << "back over the card";

    // The play takes the copy out of its parent, which may have held the last reference. This one
    // keeps it alive for the check of its parent.
    copy->retain();
    dragTo(tactic, kOpenWorldPoint);
    ASSERT_EQ(posted["consumed_card"], 1);
    EXPECT_EQ(copy->getParent(), nullptr) << "the play removes it";
    EXPECT_EQ(tactic->getHintCopy(), nullptr);
    copy->release();
}

TEST_F(CardDragTest, ATacticNeitherAimedNorDraggedIsNotPlayedByAMapTap) {
    // An action left to a card that is no longer aimed: the tap must not
    // count as a play, and the card lets the action go.
    ASSERT_NO_FATAL_FAILURE(deal(ids({"object_card"}), true));
    GVPowerCard* card = cardOf("object_card");
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    // Registers the card's action directly, without the tap or drag that would normally select the
    // card, to reach the state where action and card disagree.
    actions->startAction(GVGameplayActions::Power, card, {});
    ASSERT_FALSE(card->isSelected());
    const Vec2 at = mapOf(kOpenWorldPoint);
    EXPECT_FALSE(actions->performActionAt(at.x, at.y));
    EXPECT_EQ(stage->getOil(), 500);
    EXPECT_EQ(posted["consumed_card"], 0);
    // The refused tap also clears the action. If it stayed, later taps on the map would go on
    // being offered to a card that nobody is aiming.
    EXPECT_EQ(actions->getType(), GVGameplayActions::None);
    EXPECT_EQ(cardOf("object_card"), card);
}

TEST_F(CardDragTest, TheDragOffsetShiftsTheGhostBelowTheFingerForTouchesOnly) {
    // No exclusion zone: the finger may go down to the bottom of the screen.
    ValueMap settings = CardManager::getInstance()->getSettings();
    settings.erase("exclusion_zone");
    CardManager::getInstance()->setSettings(settings);
    ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a"}), false));
    // The cards below stand on the hand's own card, which was there first
    // and would take the finger.
    cardOf("tower_a")->setAllowed(false);
    GVFocusController* focus = GVFocusController::getInstance();
    struct Case {
        const char* what;
        int offset;
        int minRange;
        float fingerY;
        bool touchInput;
        float below;
    };
    // The offset shrinks near the bottom when min_range_offset is set: with the finger at 50 and a
    // range of 100, half of the 40 points remain, so the ghost is 20 below. With a range of 0
    // there is no shrinking and the full 40 applies even at height 0. A mouse gets no offset at
    // all.
    for (const Case& c : {Case{"touch", 40, 0, 300.0f, true, 40.0f},
                          Case{"touch near the bottom", 40, 100, 50.0f, true, 20.0f},
                          Case{"touch at the bottom, no ramp", 40, 0, 0.0f, true, 40.0f},
                          Case{"mouse", 40, 0, 300.0f, false, 0.0f}}) {
        SCOPED_TRACE(c.what);
        GVPowerCard* dragged = GVPowerCard::create(
            "tower_a", cardOf("tower_a")->getHomePosition(), true, 0, -1,
            ValueMap{{"offset", Value(c.offset)}, {"min_range_offset", Value(c.minRange)}});
        ASSERT_NE(dragged, nullptr);
        hand->getCardLayer()->addChild(dragged);
        // The finger's first touch sets the input mode; a mouse move then
        // takes it over.
        down(worldOf(dragged));
        // The order matters: the touch that picks up the card sets touch mode, so the mouse event
        // has to follow it and come before the move whose offset is measured.
        if (!c.touchInput) {
            engine::EventMouse mouse(engine::EventMouse::MouseEventType::MOUSE_MOVE);
            director->getEventDispatcher()->dispatchEvent(&mouse);
            ASSERT_EQ(focus->getInputMode(), GVFocusController::kInputMouse);
        }
        const Vec2 finger(300.0f, c.fingerY);
        move(finger);
        ASSERT_TRUE(dragged->isDragging());
        EXPECT_NEAR(dragged->getDragOffset().y, c.touchInput ? c.below : 0.0f, 1e-3f);
        TowerGhost* ghost = dragged->getTowerGhost();
        ASSERT_NE(ghost, nullptr);
        ASSERT_TRUE(dragged->isGhostOnMap());
        // The ghost is drawn with an offset of its own from its data. It is taken out before
        // comparing, so that only the shift from the finger is left: a finger at 300 with 40 below
        // gives 260.
        const ValueMap& offset = engine::mapOf(engine::valueAt(ghost->getData(), "position_offset"));
        const float ghostLift = engine::valueAt(offset, "y").asFloat();
        const Vec2 drawn = ghost->getParent()->convertToWorldSpace(ghost->getPosition());
        EXPECT_NEAR(drawn.y - ghostLift, finger.y - c.below, 0.01f);
        EXPECT_NEAR(drawn.x, finger.x + engine::valueAt(offset, "x").asFloat(), 0.01f);
        // The drag is cancelled before the finger is lifted, so the release builds nothing.
        // Removing the card then clears the place where the next case puts its own.
        dragged->cancelDrag(false);
        up(finger);
        dragged->removeFromParent();
    }
}

// The cards listen after the stage's own listeners (HUD buttons, menus)
// and before what stands on the map: a finger on a card over one of the
// player's units is the card's, while the unit takes it when the card
// refuses it or has left the hand.
TEST_F(CardDragTest, AFingerOnACardOverAUnitIsTheCardsUntilTheCardLeavesTheHand) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a"}), false));
    // The unit is made from this sheet and these animations, so both are loaded before it is
    // created.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GV4/Sprites/HD/testland-units.plist");
    GVUtils::loadAnimationFile("grunt_animations.plist");
    GVPowerCard* card = cardOf("tower_a");
    const Vec2 face = worldOf(card);
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit("grunt", nullptr, 1, 0, 0, 1, mapOf(face));
    ASSERT_NE(unit, nullptr);
    stage->getLayerEntities()->addUnitToLayer(unit);
    run(0.1f);
    // The selection is cleared first, so that what is selected afterwards comes from this tap and
    // not from an earlier one.
    const auto tap = [this, &face] {
        stage->setSelectedObject(nullptr);
        down(face);
        up(face);
    };

    // First the control: with the card refusing, the same tap selects the unit. This proves that
    // the unit really is under the finger, without which the check that the card keeps the touch
    // would mean little.
    card->setAllowed(false);
    tap();
    ASSERT_EQ(stage->getSelectedObject(), unit) << "the unit answers a finger there";
    card->setAllowed(true);
    down(face);
    EXPECT_TRUE(card->isPressed());
    up(face);
    EXPECT_NE(stage->getSelectedObject(), unit);
    card->deselectPower();

    // Off the hand, even standing right under the finger.
    card->retain();
    // Without a parent the card's position is no longer relative to the hand, so setting it to
    // `face` puts it right under the finger. Only its absence from the hand can then keep it from
    // answering.
    card->removeFromParent();
    card->setPosition(face);
    tap();
    EXPECT_FALSE(card->isPressed());
    EXPECT_EQ(stage->getSelectedObject(), unit) << "a card off the hand takes no finger";
    card->release();
}

TEST_F(CardDragTest, ATowerGhostKeepsItsSpotWithinFifteenPointsAndBuildsThere) {
    struct Case {
        const char* why;
        float away;
        bool builds;
    };
    for (const Case& c : {Case{"released 10 points off the spot", 10.0f, true},
                          Case{"released 15 points off with no spot", 15.0f, false}}) {
        SCOPED_TRACE(c.why);
        posted.clear();
        ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a"}), false));
        GVPowerCard* tower = cardOf("tower_a");
        tower->retain();
        Vec2 spot;
        Vec2 direction;
        ASSERT_TRUE(findSpotBesideBlocked(spot, direction));
        // The place where the map would put the tower for this point, in map coordinates. The
        // ghost's range and the finished tower are both compared with it, not with the finger.
        const Vec2 snapped = stage->findTowerPosition(mapOf(spot));
        down(worldOf(tower));
        move(spot + Vec2(0.0f, 40.0f));
        move(spot);
        TowerGhost* ghost = tower->getTowerGhost();
        // The hue tells the two states apart: 0.3 while the ghost has a spot to build on, 0.0 when
        // it has none.
        EXPECT_FLOAT_EQ(ghost->getTargetHue(), 0.3f);
        EXPECT_EQ(ghost->getRangeCenter(), snapped);
        const Vec2 shown = ghost->getPosition();
        // From a spot at (305, 255) with direction (0, 1) the finger goes to (305, 265) or (305,
        // 270). Neither point has a build spot of its own, so a tower built from the first can
        // only come from the spot the ghost kept.
        const Vec2 off = spot + direction * c.away;
        move(off);
        if (c.builds) {
            EXPECT_EQ(ghost->getPosition(), shown) << "the ghost stays on its spot";
            EXPECT_FLOAT_EQ(ghost->getTargetHue(), 0.3f);
        } else {
            EXPECT_NE(ghost->getPosition(), shown) << "the ghost follows the finger";
            EXPECT_FLOAT_EQ(ghost->getTargetHue(), 0.0f);
        }
        up(off);
        EXPECT_FALSE(tower->isGhostOnMap());
        GVLayerEntities* entities = stage->getLayerEntities();
        EXPECT_EQ(entities->getTowerCount("archer_tower"), c.builds ? 1 : 0);
        EXPECT_EQ(posted["vl_event_build_tower"], c.builds ? 1 : 0);
        EXPECT_EQ(stage->getGold(), c.builds ? 500 - tower->getCost() : 500);
        if (c.builds) {
            GVTower* built = nullptr;
            // The stage has towers from the start, so the new one is picked out by name. The count
            // of 1 checked above means there is only one to find.
            for (GVTower* t : entities->getTowers()) {
                if (t->getName() == "archer_tower") built = t;
            }
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built->getCardKey(), "tower_a");
            EXPECT_EQ(built->getGoldSpent(), tower->getCost());
            EXPECT_EQ(built->getRangeCenter(), snapped) << "the tower stands on the snapped spot";
        }
        tower->release();
        gameplay_test::dropStage(director, scene, stage);
        stage = nullptr;
    }
}

TEST_F(CardDragTest, ATowerCardWhoseTowersAllStandSaysSoWhenTapped) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a"}), false));
    GVLayerEntities* entities = stage->getLayerEntities();
    // The towers are made by the factory and added directly, so no card is played and no gold
    // spent. The refusal therefore cannot be put down to the price or to a cooldown.
    const ValueMap& archer = GameSettings::getInstance()->towersSettings.at("archer_tower").asValueMap();
    for (float x : {200.0f, 400.0f}) {
        GVTower* built = GVTowerFactory::getInstance()->createTower(
            "archer_tower", archer, entities->getTerrainType(), 1, Vec2(x, 300.0f), Vec2(x, 250.0f));
        ASSERT_NE(built, nullptr);
        entities->addTower(built);
    }
    ASSERT_EQ(entities->getTowerCount("archer_tower"), 2);
    // Gives the card a few frames to notice that its towers now stand before it is tapped.
    run(0.1f);
    GVPowerCard* limited = cardOf("tower_a");
    down(worldOf(limited));
    up(worldOf(limited));
    auto* reason = dynamic_cast<engine::Label*>(
        stage->getLayerGUI()->getChildByName(GVPowerCard::kRefusalTextName));
    ASSERT_NE(reason, nullptr) << "the card says nothing with 500 gold and its towers all built";
    EXPECT_EQ(reason->getString(), GVUtils::getLocalizedString("INGAME_CARD_TOWERS_ALL_BUILT"));
}

// Both cards build the same archer_tower, so the difference in the count comes from the card and
// not from the tower. The total number of towers and the build event show that the uncounted one
// was built all the same.
TEST_F(CardDragTest, OnlyALimitedTowerCardsTowerCountsAgainstTheLimit) {
    struct Case {
        const char* id;
        int counted;
    };
    for (const Case& c : {Case{"tower_a", 1}, Case{"tower_free", 0}}) {
        SCOPED_TRACE(c.id);
        posted.clear();
        ASSERT_NO_FATAL_FAILURE(deal(ids({c.id}), false));
        Vec2 spot;
        Vec2 direction;
        ASSERT_TRUE(findSpotBesideBlocked(spot, direction));
        const size_t before = stage->getLayerEntities()->getTowers().size();
        dragTo(cardOf(c.id), spot);
        EXPECT_EQ(stage->getLayerEntities()->getTowers().size(), before + 1);
        EXPECT_EQ(stage->getLayerEntities()->getTowerCount("archer_tower"), c.counted);
        EXPECT_EQ(posted["vl_event_build_tower"], 1);
        gameplay_test::dropStage(director, scene, stage);
        stage = nullptr;
    }
}

TEST_F(CardDragTest, CancellingANonTowerDragIgnoresTheFingersRelease) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"object_card", "tower_a"}), true));
    GVPowerCard* tactic = cardOf("object_card");
    down(worldOf(tactic));
    move(kOpenWorldPoint);
    ASSERT_TRUE(tactic->isDragging());
    // The finger is still down here. Cancelling has to restore the normal speed at once, and the
    // release that follows must neither cast the card at the open point nor select it.
    hand->cancelNonTowerDrags();
    EXPECT_FALSE(tactic->isDragging());
    EXPECT_FLOAT_EQ(director->getScheduler()->getTimeScale(), 1.0f);
    up(kOpenWorldPoint);
    EXPECT_EQ(stage->getOil(), 500);
    EXPECT_EQ(posted["consumed_card"], 0);
    EXPECT_FALSE(tactic->isSelected()) << "the release is no tap either";
    // The next touch is the card's again.
    down(worldOf(tactic));
    EXPECT_TRUE(tactic->isPressed());
    up(worldOf(tactic));
}

// The next-wave button's hint hops the tower cards; a card still flying
// home from a refused drop must come out of it free to be touched again.
TEST_F(CardDragTest, TheTowerCardsHopEndsAFlightHomeAndFreesTheCard) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a"}), false));
    GVPowerCard* tower = cardOf("tower_a");
    const Vec2 home = tower->getHomePosition();
    const Vec2 inZone(700.0f, 60.0f);
    down(worldOf(tower));
    move(inZone);
    ASSERT_TRUE(tower->isDragging());
    up(inZone);
    ASSERT_EQ(stage->getGold(), 500) << "a drop in the hand builds nothing";
    ASSERT_TRUE(tower->isReturning());

    hand->bounceTowerCards();
    // The hop does not wait for the flight: the card is put on its home place and freed in the
    // same call. If the hop started from a point along the way, it would end there too and leave
    // the card out of its place.
    EXPECT_FALSE(tower->isReturning());
    EXPECT_EQ(tower->getPosition(), home);
    run(1.0f);
    EXPECT_EQ(tower->getPosition(), home) << "the hop ends where it began";
    down(worldOf(tower));
    EXPECT_TRUE(tower->isPressed());
    up(worldOf(tower));
}

// The ease with rate 2 squares the time, so half the time gives 0.25 of the way. Of the 400 by 200
// points between start and end that is 100 by 50, which is where the card must be.
TEST_F(CardDragTest, ADragActionUnderAnEaseInCoversAQuarterAtHalfTimeAndEndsAtItsEnd) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a"}), false));
    setMoney(0, 500);  // the card cannot pay: it only follows the touch
    GVPowerCard* tower = cardOf("tower_a");
    const Vec2 start = worldOf(tower);
    const Vec2 end = start + Vec2(400.0f, 200.0f);
    DragCardAction* drag = DragCardAction::create(0.8f, start.x, start.y, end.x, end.y);
    ASSERT_NE(drag, nullptr);
    // The action offers neither a copy nor a reverse, and callers have to expect null from both.
    EXPECT_EQ(drag->clone(), nullptr);
    EXPECT_EQ(drag->reverse(), nullptr);
    engine::EaseIn* eased = engine::EaseIn::create(drag, 2.0f);
    // The action is driven by hand and never given to a node to run, so the test must hold the
    // reference itself until it has finished with it.
    eased->retain();
    eased->startWithTarget(tower);
    EXPECT_TRUE(tower->isPressed());
    eased->update(0.5f);
    ASSERT_TRUE(tower->isDragging());
    const Vec2 reached = worldOf(tower);
    EXPECT_NEAR(reached.x, start.x + 100.0f, 0.01f);
    EXPECT_NEAR(reached.y, start.y + 50.0f, 0.01f);
    // Stopped early, the touch ends at the end point, not where it was.
    const int errorsBefore = countTopObjects("error_feedback");
    // Stopping must not leave the finger hanging on the card. The drag action ends its touch, and
    // because the card cannot pay, the drop is refused and leaves a mark that shows where the
    // touch ended.
    eased->stop();
    EXPECT_FALSE(tower->isDragging());
    EXPECT_TRUE(tower->isReturning());
    bool atEnd = false;
    for (engine::Node* child : stage->getStageLayer("top")->getChildren()) {
        // The mark's place is in map coordinates, so the end point is converted before the two are
        // compared.
        if (child->getName() == "error_feedback" && child->getPosition().distance(mapOf(end)) < 0.01f) {
            atEnd = true;
        }
    }
    EXPECT_GT(countTopObjects("error_feedback"), errorsBefore);
    EXPECT_TRUE(atEnd) << "the refused drop is reported at the end point";
    eased->release();
}

TEST_F(CardDragTest, ADragActionGivesATargetThatIsNoCardNothing) {
    ASSERT_NO_FATAL_FAILURE(deal(ids({"tower_a"}), false));
    engine::Node* plain = engine::Node::create();
    stage->addChild(plain);
    DragCardAction* drag = DragCardAction::create(0.5f, 10.0f, 10.0f, 300.0f, 300.0f);
    // The node lets go of the action when it is done, and the test still asks it questions after
    // that.
    drag->retain();
    plain->runAction(drag);
    // Two runs of 0.3 s lie on either side of the 0.5 s duration: the action is unfinished after
    // the first and done after the second, without having moved the node or pressed a card.
    run(0.3f);
    EXPECT_EQ(drag->getCard(), nullptr);
    EXPECT_FALSE(drag->isDone());
    EXPECT_EQ(plain->getPosition(), Vec2::ZERO);
    run(0.3f);
    EXPECT_TRUE(drag->isDone()) << "it just lasts its duration";
    EXPECT_FALSE(hand->isAnyCardPressed());
    drag->release();
    plain->removeFromParent();
}

}  // namespace
}  // namespace powers_test
