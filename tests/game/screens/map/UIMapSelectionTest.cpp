/*
 * Checks the world selector on the campaign map: which worlds get a card, what a card shows, which
 * touches choose a world, and how the ceremony for a newly opened world ends in a rebuilt map. The
 * first fixture makes a small campaign, opens the map, pushes the selector on its HUD and lets
 * time pass, and the tests then touch the screen and read the selected world, the save, the closed
 * event and the loading layers. A second fixture uses the bundle's worlds to check that texts keep
 * to their places in each language.
 */
#include "game/screens/map/UIMapSelection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameChallenges.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/GVLoadingScene.h"
#include "game/screens/map/UIMapSelectionItem.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/LabelFit.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The selector over the campaign map of a test campaign: "wasteland" (four
// flags, one of them a debug flag, the fourth opening "swamp"), "swamp",
// the locked "order", a hidden world and the coming-soon placeholder.
class UIMapSelectionTest : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The lit picture of "order" is not among these frames. The world is locked and shows its
        // "_off" picture, so it still gets its card.
        addFrames({{"map_selector_maps_container.png", 0, 0, 300, 400},
                   {"map_selector_maps_container_hover.png", 0, 0, 310, 410},
                   {"map_selector_maps_0001.png", 0, 0, 280, 300},
                   {"map_selector_maps_0002.png", 0, 0, 280, 300},
                   {"map_selector_maps_0002_off.png", 0, 0, 280, 300},
                   {"map_selector_maps_0003_off.png", 0, 0, 280, 300},
                   {"map_selector_maps_0004.png", 0, 0, 280, 300},
                   {"map_selector_maps_lock.png", 0, 0, 60, 70},
                   {"map_selector_header.png", 0, 0, 300, 90},
                   {"map_selector_info_container_0002.png", 0, 0, 300, 100},
                   {"menues_back_button.png", 0, 0, 64, 56}});
        // The order matters: the strip follows it, and the test with the missing picture changes
        // "swamp" by its index, 1.
        worlds = {world("wasteland", "map_selector_maps_0001.png", "map_selector_maps_0001.png", wastelandFlags()),
                  world("swamp", "map_selector_maps_0002.png", "map_selector_maps_0002_off.png", {}),
                  world("hidden", "map_selector_maps_0001.png", "map_selector_maps_0001.png", {}, true),
                  world("order", "map_selector_maps_0003.png", "map_selector_maps_0003_off.png", {}),
                  world("coming_soon", "", "", {})};
        GameWorlds::getInstance()->setWorldsConfig(worlds);
        GameWorlds::getInstance()->setSelectedWorld("wasteland");
        // Pairs of stage and stars: 3 + 2 + 1 makes the six stars the card shows. Stage 4 is the
        // flag that opens "swamp", so winning it unlocks that world.
        setStages({{1, 3}, {2, 2}, {4, 1}});
        // The listener is remembered because it holds `this` and has to be taken off the
        // dispatcher before the fixture goes.
        listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
            UIMapSelection::kMenuClosedEvent, [this](engine::EventCustom*) { ++closed; }));
    }
    void TearDown() override {
        // The listeners go first, so nothing that closes during the rest of the teardown can count
        // into this fixture. The challenges and the card collection are singletons and are put
        // back for the tests that follow.
        for (auto* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
        GameChallenges::getInstance()->reset();
        GameChallenges::getInstance()->setSettings({{"missions", Value(ValueMap())}});
        CardManager::getInstance()->resetCollection();
        MapTest::TearDown();
    }

    static ValueVector wastelandFlags() {
        ValueVector flags = chainOfFlags(4);
        ValueMap debug = flags[2].asValueMap();
        // The flag counts as a debug flag because the key is there, even though its value is
        // false: the card's total is 9 stars, three stages, and not 12.
        debug["debug"] = false;
        // The record was taken out as a copy, so it has to be stored back for the change to reach
        // the list.
        flags[2] = debug;
        ValueMap last = flags[3].asValueMap();
        last["unlock_world"] = "swamp";
        flags[3] = last;
        return flags;
    }
    static Value world(const std::string& key, const std::string& image, const std::string& disabled,
                       const ValueVector& flags, bool hidden = false) {
        ValueMap record{{"key", Value(key)},
                        {"name", Value("NAME_" + key)},
                        {"image", Value(image)},
                        {"image_disabled", Value(disabled)},
                        {"unlock_text", Value("UNLOCK_" + key)},
                        {"map", Value(ValueMap{{"flags", Value(flags)}})}};
        // The key is added for hidden worlds only; the other records do not carry it at all.
        if (hidden) record["not_show"] = true;
        return Value(record);
    }

    // The selector pushed on the map's HUD, its entry over.
    UIMapSelection* open(float entry = 0.5f) {
        MapScene* map = showMap();
        if (map == nullptr) return nullptr;
        run(0.6f);
        hud = map->getMapLayerUI();
        auto* selection = UIMapSelection::create();
        if (selection == nullptr) return nullptr;
        hud->pushMenu(selection, 0);
        run(entry);
        return selection;
    }
    // Counts the loading layers on the running scene. The tests compare the number before and
    // after an action, so it does not matter how many were there already.
    int loadingLayers() const {
        int count = 0;
        for (engine::Node* child : director->getRunningScene()->getChildren()) {
            count += dynamic_cast<GVLoadingLayer*>(child) != nullptr;
        }
        return count;
    }
    // Goes through the node's own coordinates, so the result holds wherever its anchor and parents
    // are.
    Vec2 centreOf(engine::Node* node) const {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // Down and up at the same point with no move between, so it cannot be taken for a drag.
    void tap(const Vec2& at) {
        touch(Finger::Down, at);
        touch(Finger::Up, at);
    }

    ValueVector worlds;
    // Set by open(); null until a map has been shown.
    MapLayerUI* hud = nullptr;
    int closed = 0;
    std::vector<engine::EventListenerCustom*> listeners;
};

TEST_F(UIMapSelectionTest, EachShownWorldGetsACardBetweenTwoSpacers) {
    // Four missions exist and three scores are stored, 3, 0 and 1. Two of them are above zero,
    // hence the "2/4" below.
    GameChallenges::getInstance()->setSettings(
        {{"missions", Value(ValueMap{{"wasteland", Value(ValueVector(4, Value(ValueMap())))}})}});
    GameChallenges::getInstance()->load(
        {{"wasteland", Value(ValueVector{Value(ValueMap{{"id", Value(1)}, {"score", Value(3)}}),
                                         Value(ValueMap{{"id", Value(2)}, {"score", Value(0)}}),
                                         Value(ValueMap{{"id", Value(3)}, {"score", Value(1)}})})}});
    UIMapSelection* selection = open();
    ASSERT_NE(selection, nullptr);
    const auto& cells = selection->getListView()->getItems();
    // Five worlds less the hidden one are four cards, and the spacers at both ends make six.
    ASSERT_EQ(cells.size(), 6u) << "two spacers and wasteland, swamp, order, coming soon";
    EXPECT_FLOAT_EQ(cells.front()->getContentSize().width, UIMapSelection::kSpacerWidth);
    EXPECT_FLOAT_EQ(cells.back()->getContentSize().width, UIMapSelection::kSpacerWidth);
    EXPECT_EQ(selection->getCard("hidden"), nullptr);

    UIMapSelectionItem* wasteland = selection->getCard("wasteland");
    ASSERT_NE(wasteland, nullptr);
    ASSERT_NE(wasteland->getStarsLabel(), nullptr);
    EXPECT_EQ(wasteland->getStarsLabel()->getString(), "6/9") << "the debug flag is no stage";
    EXPECT_EQ(wasteland->getMissionsLabel()->getString(), "2/4") << "a stored 0 is no win";
    EXPECT_EQ(wasteland->getLockSprite(), nullptr);
    EXPECT_TRUE(wasteland->isSelectable());

    UIMapSelectionItem* order = selection->getCard("order");
    ASSERT_NE(order, nullptr);
    // No flag in the test campaign opens "order", so it stays locked.
    EXPECT_FALSE(order->isUnlocked());
    EXPECT_NE(order->getLockSprite(), nullptr);
    ASSERT_NE(order->getHintLabel(), nullptr);
    EXPECT_EQ(order->getHintLabel()->getString(), GVUtils::localize("UNLOCK_order"));
    EXPECT_EQ(order->getImage()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("map_selector_maps_0003_off.png"));
    EXPECT_FALSE(order->isSelectable());

    UIMapSelectionItem* soon = selection->getCard("coming_soon");
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(soon->getImage()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("map_selector_maps_0004.png"));
    const std::string comingSoon = GVUtils::localize("UI_MAP_SELECTION_COMING_SOON");
    EXPECT_EQ(soon->getNameLabel()->getString(), comingSoon);
    EXPECT_EQ(soon->getHintLabel()->getString(), comingSoon);
    EXPECT_NE(soon->getLockSprite(), nullptr);
    EXPECT_FALSE(soon->isSelectable());
    // The placeholder is the last card. The strip goes to its right end, and a frame passes, so
    // that the tap lands on the card itself.
    selection->getListView()->jumpToRight();
    frame();
    const int before = loadingLayers();
    tap(centreOf(soon));
    // The focus click is a second way to choose a card and has to be refused just as the tap is.
    soon->click();
    run(0.5f);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(loadingLayers(), before);
}

TEST_F(UIMapSelectionTest, ARecordWithoutItsPictureIsLeftOut) {
    // "swamp" is unlocked and names a picture the sheet lacks; a record
    // that is no map at all is left out too.
    ValueMap swamp = worlds[1].asValueMap();
    // An unlocked world needs its lit picture. Its disabled one is registered, so the card is left
    // out for the missing lit one alone.
    swamp["image"] = "map_selector_missing.png";
    worlds[1] = swamp;
    // This value holds a string where a map is expected, and building the strip has to pass over
    // it.
    worlds.emplace_back("not a record");
    GameWorlds::getInstance()->setWorldsConfig(worlds);
    UIMapSelection* selection = open();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getCard("swamp"), nullptr);
    EXPECT_NE(selection->getCard("wasteland"), nullptr);
    EXPECT_NE(selection->getCard("order"), nullptr);
    // One card fewer than the usual six cells; the string adds none.
    EXPECT_EQ(selection->getListView()->getItems().size(), 5u);
}

TEST_F(UIMapSelectionTest, ChoosingTheCurrentWorldClosesAndAnotherRebuildsTheMap) {
    struct Case {
        const char* world;
        bool closes;
        bool rebuilds;
    };
    // The two outcomes exclude each other: the current world only closes the selector, while
    // another one leaves it unhidden and puts one loading layer over the scene.
    for (const Case& c : {Case{"wasteland", true, false}, Case{"swamp", false, true}}) {
        SCOPED_TRACE(c.world);
        closed = 0;
        // Set again for each case, because choosing "swamp" changes it.
        GameWorlds::getInstance()->setSelectedWorld("wasteland");
        UIMapSelection* selection = open();
        ASSERT_NE(selection, nullptr);
        UIMapSelectionItem* item = selection->getCard(c.world);
        ASSERT_NE(item, nullptr);
        const int before = loadingLayers();
        // The pending mark shows whether a save was written: it is still there after the current
        // world was chosen and gone after a new one.
        GameSave::getInstance()->setSavePending(true);
        tap(centreOf(item));
        EXPECT_EQ(selection->isHiding(), c.closes);
        EXPECT_EQ(loadingLayers() - before, c.rebuilds ? 1 : 0);
        EXPECT_EQ(GameWorlds::getInstance()->getSelectedWorld(), c.rebuilds ? "swamp" : "wasteland");
        EXPECT_EQ(GameSave::getInstance()->isSavePending(), !c.rebuilds) << "saved only for a new world";
        if (c.closes) {
            run(0.5f);
            EXPECT_EQ(closed, 1);
        }
    }
}

TEST_F(UIMapSelectionTest, ADragOrAGlidingStripSelectsNothing) {
    struct Case {
        const char* name;
        float fingerMove;
        float glide;
        bool selects;
    };
    // A finger is still tapping at 9 points and dragging at 10. The strip may glide 29 points but
    // not 31.
    const Case cases[] = {
        {"still", 0, 0, true},
        {"finger moved 9", 9, 0, true},
        {"finger moved 10 and back", 10, 0, false},
        {"strip glided 29", 0, 29, true},
        {"strip glided 31", 0, 31, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIMapSelection* selection = open();
        ASSERT_NE(selection, nullptr);
        UIMapSelectionItem* current = selection->getCard("wasteland");
        ASSERT_NE(current, nullptr);
        const Vec2 at = centreOf(current);
        touch(Finger::Down, at);
        if (c.fingerMove > 0) {
            touch(Finger::Move, at + Vec2(c.fingerMove, 0));
            // The finger is back where it started when it lifts, so the movement on the way has to
            // be what rules the tap out, not the end point.
            touch(Finger::Move, at);
        }
        if (c.glide > 0) {
            engine::ui::ListView* list = selection->getListView();
            // Moves the strip under a resting finger, as when it is still gliding from an earlier
            // throw.
            list->setInnerContainerPosition(list->getInnerContainerPosition() + Vec2(c.glide, 0));
        }
        touch(Finger::Up, at);
        EXPECT_EQ(selection->isHiding(), c.selects);
        // The cases that select nothing leave the selector open; it is closed here so that the
        // next case starts from a new one.
        if (!selection->isHiding()) selection->hide();
        run(0.5f);
    }
}

TEST_F(UIMapSelectionTest, HidingTwiceClosesOnce) {
    UIMapSelection* selection = open();
    ASSERT_NE(selection, nullptr);
    selection->hide();
    // Comes while the first close is still running and must neither send a second event nor take
    // another menu off the stack.
    selection->hide();
    run(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(hud->getMenuStack().empty());
}

// The unlock ceremony of a world the map has still to reveal: the strip is
// inert, a floating copy of the new world's card rises over the HUD, waits,
// and a tap anywhere burns it open; the map is rebuilt for the new world.
TEST_F(UIMapSelectionTest, ThePendingWorldsCeremonyRebuildsTheMapForIt) {
    // Has to be set before the selector is made, since this is what turns the opening into the
    // ceremony.
    GameWorlds::getInstance()->setNewWorld("swamp");
    // The map announced the new world before: the selector's turn now.
    CardManager::getInstance()->addShownCard("swamp");
    // The copy is made 0.01 s after the selector and waits half a second.
    UIMapSelection* selection = open(0.45f);
    ASSERT_NE(selection, nullptr);
    UIMapSelectionItem* copy = selection->getUnlockCopy();
    ASSERT_NE(copy, nullptr);
    const float risingFrom = copy->getPositionY();
    // At 0.45 s the copy is still inside its wait, which ends at about 0.51 s, so this tap must do
    // nothing. The 0.15 s that follow take it to 0.60 s, past the wait.
    tap(Vec2(5, 5));
    EXPECT_TRUE(copy->getLockObject() == nullptr && copy->getTapLabel() != nullptr) << "too early";
    run(0.15f);
    UIMapSelectionItem* strip = selection->getPendingUnlockItem();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getKey(), "swamp");
    EXPECT_EQ(strip->getOpacity(), 0) << "hidden under the copy";
    EXPECT_FALSE(selection->getCard("wasteland")->isSelectable()) << "only the copy reacts";

    // The strip brought the new world's cell to 55 % of its width.
    engine::ui::ListView* list = selection->getListView();
    engine::ui::Layout* cell = selection->getPendingUnlockLayout();
    // The middle of the cell's lower edge is taken through world space into the list's own space,
    // because the cell sits in the scrolled container. In a list 1000 wide it should stand at 550,
    // give or take a point.
    const Vec2 cellFoot = list->convertToNodeSpace(cell->convertToWorldSpace(Vec2(cell->getContentSize().width / 2, 0)));
    EXPECT_NEAR(cellFoot.x, 0.55f * list->getContentSize().width, 1.0f);

    EXPECT_EQ(copy->getParent(), hud);
    EXPECT_EQ(copy->getLocalZOrder(), UIMapSelection::kUnlockCopyZ);
    EXPECT_EQ(copy->getOpacity(), 255);
    // The copy is the HUD's child and the card sits in the strip, so their positions compare only
    // after the card's has been taken into the HUD's space.
    const Vec2 under = hud->convertToNodeSpace(strip->getParent()->convertToWorldSpace(strip->getPosition()));
    EXPECT_NEAR(copy->getPositionX(), under.x, 0.5f);
    EXPECT_NEAR(copy->getPositionY(), under.y, 0.5f) << "over the strip's card, both risen";
    EXPECT_GT(copy->getPositionY() - risingFrom, 10.0f) << "it rose while fading in";

    EXPECT_TRUE(copy->getCanTouch());
    const int before = loadingLayers();
    tap(Vec2(5, 5));  // anywhere on the screen
    EXPECT_FALSE(copy->getCanTouch());
    tap(Vec2(5, 5));  // a second tap does nothing
    run(0.1f);
    EXPECT_EQ(strip->getOpacity(), 255) << "the parchment has burnt";
    // Without art the bodies take no time: the fire's sound, 0.87 s in,
    // ends the ceremony's first step.
    run(0.77f + 1.95f);
    // With the 0.1 s before, 2.82 s have passed since the tap: 0.87 s to the sound and 1.95 s
    // after it. The map is still the old one here, and the 0.1 s below carries the ceremony over
    // its end, so the moment of the change is pinned from both sides.
    EXPECT_EQ(loadingLayers(), before);
    EXPECT_EQ(GameWorlds::getInstance()->getSelectedWorld(), "wasteland");
    GameSave::getInstance()->setSavePending(false);
    run(0.1f);
    EXPECT_EQ(GameWorlds::getInstance()->getSelectedWorld(), "swamp");
    EXPECT_FALSE(GameSave::getInstance()->isSavePending()) << "saved";
    // The change may be at either stage: the loading layer lies over the map's scene, or the
    // loading scene has already taken its place.
    EXPECT_TRUE(loadingLayers() > before || dynamic_cast<GVLoadingScene*>(director->getRunningScene()) != nullptr)
        << "the map is left for the new world";
}

// The bundle's world cards in every language: each name on its ribbon, each
// lock's hint inside its two lines, and the stars' count clear of the
// missions' medal. The French hint ran to three lines, cut at the top and
// the bottom; on cards narrowed to fit the window the count met the medal.
class UIMapSelectionTextsTest : public test::MapTest {
protected:
    // Uses the bundle's sheet and worlds in place of made-up ones, as the sizes of the real
    // pictures and texts are what the checks measure.
    void SetUp() override {
        MapTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GV4/Sprites/HD/map-selector.plist");
        GameWorlds::getInstance()->setWorldsConfig(bundleWorlds);
        // Five wasteland stages won with three stars: a count of two digits
        // each side, and the swamp still locked.
        setStages({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
    }
    void TearDown() override {
        // The sheet leaves the shared frame cache, so that tests which register their own frames
        // under the same names do not meet it.
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("GV4/Sprites/HD/map-selector.plist");
        MapTest::TearDown();
    }
};

TEST_F(UIMapSelectionTextsTest, NamesHintsAndCountsKeepToTheirPlacesInEveryLanguage) {
    ASSERT_TRUE(GameWorlds::getInstance()->isWorldUnlocked("wasteland"));
    // Counts the hints that were really checked, over all languages and worlds. Without it the
    // test would pass even if no card had a hint.
    int locked = 0;
    test::forEachLanguage([&](const std::string& table) {
        for (const Value& record : bundleWorlds) {
            const std::string key = record.asValueMap().at("key").asString();
            SCOPED_TRACE(table + ", " + key);
            // The card is made from the record alone, without a selector, and inside the language
            // loop so that its labels are set in that language.
            UIMapSelectionItem* card = UIMapSelectionItem::create(nullptr, record.asValueMap());
            ASSERT_NE(card, nullptr);
            keep(card);
            const engine::Size size = card->getContentSize();
            ASSERT_NE(card->getNameLabel(), nullptr);
            EXPECT_EQ(test::lettersOutside(card->getNameLabel(), card, engine::Rect(0, 0, size.width, size.height)),
                      "")
                << card->getNameLabel()->getString();
            // A card without a hint label gives null and is passed over, so only cards that show a
            // hint are counted and measured.
            if (engine::Label* hint = card->getHintLabel()) {
                ++locked;
                // The hint is measured against its own text box, in its own coordinates: letters
                // beyond it are those of a line too many.
                const engine::Size box = hint->getDimensions();
                EXPECT_EQ(test::lettersOutside(hint, hint, engine::Rect(0, 0, box.width, box.height)), "")
                    << hint->getString();
            }
            engine::Label* stars = card->getStarsLabel();
            engine::Label* missions = card->getMissionsLabel();
            // A card that lacks either count has no pair to keep apart.
            if (stars == nullptr || missions == nullptr) continue;
            if (key == "wasteland") {
                // Five stages with three stars each make 15, out of six stages' 18.
                EXPECT_EQ(stars->getString(), "15/18");
            }
            // The medal is the missions' label's child.
            ASSERT_FALSE(missions->getChildren().empty());
            engine::Node* medal = missions->getChildren().front();
            const engine::Node* info = card->getInfoContainer();
            // The medal's left edge is taken through world space into the info container's space,
            // where the stars are measured too. The stars' letters may fill the container from 0
            // up to that edge and no further.
            const float medalLeft =
                info->convertToNodeSpace(medal->convertToWorldSpace(engine::Vec2::ZERO)).x;
            EXPECT_EQ(test::lettersOutside(stars, card->getInfoContainer(),
                                           engine::Rect(0, 0, medalLeft, info->getContentSize().height)),
                      "")
                << stars->getString();
        }
    });
    EXPECT_GT(locked, 16) << "the swamp's lock was not read";
}

}  // namespace
