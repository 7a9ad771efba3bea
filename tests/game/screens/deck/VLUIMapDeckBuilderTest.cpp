/*
 * Drives the deck screen, its cards and its card pop-up with simulated touches, clicks, focus
 * changes and clock steps, and checks what they show and what they write back. The state lives in
 * shared managers for the save, the campaign, the worlds, the cards and the settings, which the
 * base fixture resets and fills before a test and empties after it. Progress and the catalogue are
 * written first and the screen is opened afterwards. The derived fixtures prepare one catalogue
 * for a group of tests: sorting, taps and equipping, or the pop-up. Card items belong to the lists
 * as last built, so after a change that rebuilds them the tests fetch the items again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameWorlds.h"
#include "game/meta/MetaClock.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderItem.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/LabelFit.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Wraps plain strings in the list form that the card settings take for the deck and the
// collection. Order and repeats are kept, which matters for a deck with several empty slots of the
// same name.
ValueVector names(const std::vector<std::string>& list) {
    ValueVector out;
    for (const std::string& name : list) out.emplace_back(name);
    return out;
}

// A card record of the fixture's catalogue.
ValueMap card(int type, ValueMap extra = {}) {
    // No unlock condition is among the defaults: a card has stars_needed, world_needed,
    // stage_needed or can_be_winned only when the test adds it.
    ValueMap record{{"type", Value(type)},
                    {"rarity", Value("common")},
                    {"icon_new", Value("card_face.png")},
                    {"small_icon_new", Value("card_small_face.png")},
                    {"cost", Value(40)},
                    {"qty_limit", Value(2)}};
    // An extra entry overwrites the default of the same key, so card(6, {{"cost", Value(80)}})
    // costs 80 instead of 40 and keeps the rest.
    for (const auto& [key, value] : extra) record[key] = value;
    return record;
}

// The deck screen over a plain scene, on a catalogue written by each test:
// two worlds of six stages, white frames for the pictures and buttons, and
// the sounds the screen plays recorded.
class DeckBuilderTest : public test::ScreensTest {
protected:
    void SetUp() override {
        // The base fixture supplies addFrames(), the scene and the director used here, so its
        // set-up runs first and its tear-down last.
        ScreensTest::SetUp();
        // These managers are singletons that outlive a test, so what an earlier test left is
        // dropped before the new worlds are written.
        GameSave::getInstance()->resetForTesting();
        GameCampaign::getInstance()->reset();
        GameWorlds::getInstance()->reset();
        ValueVector worlds;
        // The order of this list numbers the worlds: the wasteland counts as world 1 and the swamp
        // as world 2, both in the collection's order and in the unlock text.
        for (const char* world : {"wasteland", "swamp"}) {
            ValueVector flags;
            // Stages count from 1, so a card that needs stage 5 of a world names one of these
            // flags.
            for (int stage = 1; stage <= 6; ++stage) {
                flags.emplace_back(ValueMap{{"stage_number", Value(stage)}});
            }
            worlds.emplace_back(
                ValueMap{{"key", Value(world)}, {"map", Value(ValueMap{{"flags", Value(flags)}})}});
        }
        GameWorlds::getInstance()->setWorldsConfig(worlds);
        // The sizes take part in the tests: taps aim at the middle of a card's picture, and the
        // equip button's 100 points are the width that the header test sees grow to fit a title.
        addFrames({{"card_face.png", 0, 0, 80, 104},
                   {"card_small_face.png", 0, 0, 72, 96},
                   {"deck_slot_tower.png", 0, 0, 72, 96},
                   {"deck_slot_tactic.png", 0, 0, 72, 96},
                   {"menues_back_button.png", 0, 0, 64, 56},
                   {"menues_back_button_hover.png", 0, 0, 64, 56},
                   {"asst_close_btn.png", 0, 0, 40, 40},
                   {"asst_close_btn_hover.png", 0, 0, 40, 40},
                   {"card_info_equip_button_0001.png", 0, 0, 100, 40},
                   {"card_info_equip_button_0002.png", 0, 0, 100, 40},
                   {"card_info_equip_button_0003.png", 0, 0, 100, 40},
                   {"card_info_equip_button_hover.png", 0, 0, 100, 40},
                   {"deck_container.png", 0, 0, 120, 110},
                   {"card_info_container_big.png", 0, 0, 120, 120}});
        // install() hands back the calls it replaces, and they are kept for TearDown(). Only the
        // hook that receives a sound's name is filled in; the other two stay empty.
        soundsBefore = GVSoundHooks::install(
            {[this](const std::string& name) { sounds.push_back(name); }, {}, {}});
        // Counts the closing announcements, so that a test can tell a screen that closed once from
        // one that announced it twice.
        closedListener = director->getEventDispatcher()->addCustomEventListener(
            VLUIMapDeckBuilder::kMenuClosedEvent, [this](engine::EventCustom*) { ++closed; });
    }
    void TearDown() override {
        // The listener and the sound hook both captured this fixture's address, so they are taken
        // off before the fixture goes away.
        director->getEventDispatcher()->removeEventListener(closedListener);
        GVSoundHooks::install(std::move(soundsBefore));
        // Empties the catalogue and the settings that a test may have written, so that the next
        // test starts without them.
        CardManager::getInstance()->setSettings({});
        GameSettings::getInstance()->towersSettings.clear();
        GameSettings::getInstance()->unitsSettings.clear();
        GameWorlds::getInstance()->setWorldsConfig({});
        GameWorlds::getInstance()->reset();
        GameCampaign::getInstance()->reset();
        GameSave::getInstance()->resetForTesting();
        ScreensTest::TearDown();
    }

    // Writes the card records, the deck's slots in order and the starting collection in one call.
    // The deck names card_tower_locked and card_tactic_locked stand for an empty slot of their
    // kind. Call it before open(), so that the screen is built from this catalogue.
    void setCatalogue(const ValueMap& cards, const std::vector<std::string>& deck,
                      const std::vector<std::string>& collection) {
        // Levels are counted by rarity and priced by kind.
        const Value levels(
            ValueMap{{"2", Value(ValueMap{{"xp", Value(4)}, {"coins", Value(20)}})},
                     {"3", Value(ValueMap{{"xp", Value(8)}, {"coins", Value(40)}})}});
        // The table has entries for levels 2 and 3, so a card starts at level 1 and ends at level
        // 3. Level 2 asks for 4 copies, which is why a single copy fills a quarter of a card's bar
        // in the tests below. One table serves the rarity and both kinds.
        CardManager::getInstance()->setSettings(
            {{"cards", Value(cards)},
             {"deck", Value(names(deck))},
             {"cards_init_collection", Value(names(collection))},
             {"cards_rarity_progression",
              Value(ValueMap{{"common", levels}, {"tower", levels}, {"tactic", levels}})}});
    }
    // The campaign's records {world, stage, stars}.
    void setStages(const std::vector<std::tuple<std::string, int, int>>& stages) {
        // The stars of the records add up: two stages with 3 stars each give a campaign of 6
        // stars, which is what stars_needed is measured against.
        ValueVector levels;
        for (const auto& [world, stage, stars] : stages) {
            levels.emplace_back(ValueMap{{"level_world", Value(world)},
                                         {"level_index", Value(stage)},
                                         {"stars", Value(stars)}});
        }
        GameCampaign::getInstance()->load({{"levels", Value(levels)}});
    }
    // Half a second passes before the screen is handed over, so touches and measurements come
    // after its first frames. Tests go on using the pointer once the screen has left the scene,
    // which needs an owner besides the scene; keep() is there for that.
    VLUIMapDeckBuilder* open() {
        VLUIMapDeckBuilder* screen = keep(VLUIMapDeckBuilder::create());
        scene->addChild(screen);
        run(0.5f);
        return screen;
    }
    // Takes the middle in the node's own space and converts it afterwards, so the scroll of the
    // list and the scale of the parents are included. For a picture of 80 by 104 the local point
    // is (40, 52).
    static Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    void tap(VLUIMapDeckBuilderItem* item) {
        // The position is read once, before the press, so the finger travels no distance even if
        // the press moves the card.
        const Vec2 at = centreOf(item->getIcon());
        touch(Finger::Down, at);
        touch(Finger::Up, at);
    }
    // Looks through the screen's direct children and returns the first pop-up, or null without
    // one. This is the node tree's answer; hasOpenPopup() is the screen's own, and the tests let a
    // frame pass before they expect the two to agree after a closing.
    VLUIMapDeckBuilderPopup* openPopup(VLUIMapDeckBuilder* screen) const {
        for (engine::Node* child : screen->getChildren()) {
            if (auto* popup = dynamic_cast<VLUIMapDeckBuilderPopup*>(child)) return popup;
        }
        return nullptr;
    }
    // Counts exact names, repeats included, since the last sounds.clear() or the start of the
    // test.
    int count(const std::string& sound) const {
        return int(std::count(sounds.begin(), sounds.end(), sound));
    }

    std::vector<std::string> sounds;
    // The game's own calls, put back at the end.
    GVSoundHooks::Calls soundsBefore;
    // Closing announcements heard since SetUp().
    int closed = 0;
    engine::EventListenerCustom* closedListener = nullptr;
};

// ---- The collection order ----

class CollectionOrderTest : public DeckBuilderTest {
protected:
    void SetUp() override {
        DeckBuilderTest::SetUp();
        // Six stars in the campaign, the wasteland's first stage won.
        setStages({{"wasteland", 1, 3}, {"wasteland", 2, 3}});
        // With 6 stars and the first two wasteland stages won, three cards are unlocked: stars_5,
        // since 6 covers 5, waste_met, whose stage 1 is won, and won_free, which is marked as won
        // below. The other seven are locked, waste_3 among them because its stage 3 has not been
        // won.
        setCatalogue(
            {{"won_free", Value(card(0, {{"can_be_winned", Value(true)}}))},
             {"stars_5", Value(card(0, {{"stars_needed", Value(5)}}))},
             {"stars_20", Value(card(0, {{"stars_needed", Value(20)}}))},
             {"stars_30", Value(card(0, {{"stars_needed", Value(30)}}))},
             {"bought_only", Value(card(0))},
             {"waste_3",
              Value(card(0, {{"world_needed", Value("wasteland")}, {"stage_needed", Value(3)}}))},
             {"waste_5",
              Value(card(0, {{"world_needed", Value("wasteland")}, {"stage_needed", Value(5)}}))},
             {"swamp_2",
              Value(card(0, {{"world_needed", Value("swamp")}, {"stage_needed", Value(2)}}))},
             {"swamp_1",
              Value(card(0, {{"world_needed", Value("swamp")}, {"stage_needed", Value(1)}}))},
             {"waste_met",
              Value(card(0, {{"world_needed", Value("wasteland")}, {"stage_needed", Value(1)}}))}},
            {}, all);
        // can_be_winned in the record only makes the card one that is won; this call records that
        // the player has won it.
        CardManager::getInstance()->setCardWon("won_free", true);
        // A starting card without a condition is owned from the start; this
        // one waits to be bought.
        CardManager::getInstance()->load(
            {{"cards", Value(ValueMap{{"bought_only", Value(ValueMap{{"purchased", Value(0)}})}})}});
    }
    // Serves both as the starting collection and as the input of the shuffles. It is initialised
    // with the fixture object, before SetUp() reads it. A card added to the catalogue above needs
    // its name here and a place in the expected order below.
    const std::vector<std::string> all = {"won_free",    "stars_5",  "stars_20", "stars_30",
                                          "bought_only", "waste_3",  "waste_5",  "swamp_2",
                                          "swamp_1",     "waste_met"};
};

TEST_F(CollectionOrderTest, PairsFollowTheRules) {
    // Each pair isolates one rule. The lock state comes first, then the kind of condition (stars,
    // then a world, then none), then the number of stars, or the world and its stage. The first
    // pair shows the rank of the lock state: won_free has no stars condition, yet it precedes
    // stars_20 because it is unlocked.
    struct Case {
        const char* name;
        const char* first;
        const char* second;
    } cases[] = {
        {"an unlocked card before a locked one with fewer stars", "won_free", "stars_20"},
        {"an unlocked stars card before a locked world card", "stars_5", "waste_3"},
        {"locked cards of one world by stage", "waste_3", "waste_5"},
        {"world 1 before world 2", "waste_5", "swamp_1"},
        {"a stars-locked card before one with no requirement", "stars_20", "bought_only"},
        {"fewer stars first", "stars_20", "stars_30"},
        {"a stars card before a world card", "stars_30", "swamp_2"},
        {"a world card before one with no requirement", "swamp_2", "bought_only"},
        {"among unlocked cards, stars before a met world requirement", "stars_5", "waste_met"},
        {"a met world requirement before a card free from the start", "waste_met", "won_free"},
    };
    // The pairs are asked both ways round. A comparison that said true in both directions would
    // not be a strict order, and std::sort has undefined behaviour with such a comparison.
    for (const Case& c : cases) {
        EXPECT_TRUE(VLUIMapDeckBuilder::compareCollectionCards(c.first, c.second)) << c.name;
        EXPECT_FALSE(VLUIMapDeckBuilder::compareCollectionCards(c.second, c.first)) << c.name;
    }
    // Sorting also requires that an element does not come before itself; a comparison built on
    // "less or equal" would fail here.
    EXPECT_FALSE(VLUIMapDeckBuilder::compareCollectionCards("stars_5", "stars_5")) << "irreflexive";
}

// Checks that the pairwise rules join into one total order. If two cards tied, or the rules ran in
// a circle, the result would depend on the order of the input and some round would differ.
TEST_F(CollectionOrderTest, EveryShuffledInputSortsTheSame) {
    // The first three are the unlocked cards. The locked ones follow: 20 and 30 stars, wasteland
    // stages 3 and 5, swamp stages 1 and 2, and last the card that can only be bought.
    const std::vector<std::string> expected = {"stars_5",  "waste_met",  "won_free", "stars_20",
                                               "stars_30", "waste_3",    "waste_5",  "swamp_1",
                                               "swamp_2",  "bought_only"};
    std::vector<std::string> input = all;
    // The fixed seed repeats the same shuffles on each run with the same standard library, so a
    // failing round can be reproduced. Each round shuffles the order left by the round before.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(input.begin(), input.end(), random);
        EXPECT_EQ(VLUIMapDeckBuilder::sortCollection(input), expected) << "round " << round;
    }
}

// ---- Layout ----

TEST_F(DeckBuilderTest, RowsOfSixAndSectionBackgrounds) {
    // Thirteen cards make two full rows of six and a rest of one, which covers the row break and
    // the partly filled row. All are of type 5, a tower, so the tactics section stays empty.
    ValueMap cards;
    std::vector<std::string> collection;
    for (int i = 0; i < 13; ++i) {
        const std::string name = "tower_" + std::to_string(i);
        cards[name] = card(5, {{"can_be_winned", Value(true)}});
        collection.push_back(name);
    }
    // With eight empty slots the deck takes no card out of the collection, so all thirteen remain
    // to be laid out.
    setCatalogue(
        cards,
        {"card_tower_locked", "card_tower_locked", "card_tower_locked", "card_tower_locked",
         "card_tactic_locked", "card_tactic_locked", "card_tactic_locked", "card_tactic_locked"},
        collection);
    VLUIMapDeckBuilder* screen = open();

    std::vector<size_t> rows;
    // Entries without cards, and entries of another height, are passed over. What remains are the
    // collection's rows, in the order of the list.
    for (engine::ui::Widget* entry : screen->getListView()->getItems()) {
        size_t items = 0;
        for (engine::Node* child : entry->getChildren())
            items += dynamic_cast<VLUIMapDeckBuilderItem*>(child) != nullptr;
        if (items > 0 && entry->getContentSize().height == VLUIMapDeckBuilder::kRowHeight)
            rows.push_back(items);
    }
    EXPECT_EQ(rows, (std::vector<size_t>{6, 6, 1}));
    EXPECT_EQ(screen->getCollectionItems().size(), 13u);
    // Section 0 holds the towers and section 1 the tactics. Three rows give a height of 624 and
    // the empty section's single row gives 218, so a further row adds 203 points: (624 - 218) / 2.
    EXPECT_TRUE(screen->getSectionBackground(0)->getContentSize().equals(engine::Size(920, 624)));
    ASSERT_NE(screen->getSectionBackground(1), nullptr) << "an empty tactics section keeps its row";
    EXPECT_TRUE(screen->getSectionBackground(1)->getContentSize().equals(engine::Size(920, 218)));

    const float margin = screen->getMargin();
    ASSERT_EQ(screen->getDeckItems().size(), 8u);
    // Slots stand 109 points apart within a half. The fourth tower is at margin + 20 + 327 =
    // margin + 347 and the first tactic at margin + 487, so the step between the halves is 140
    // points.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(screen->getDeckItems()[i]->getPositionX(), margin + 20 + float(i) * 109)
            << "tower slot " << i;
        EXPECT_FLOAT_EQ(screen->getDeckItems()[4 + i]->getPositionX(),
                        margin + 487 + float(i) * 109)
            << "tactic slot " << i;
    }
}

// A deck holding more cards of a kind than its half of the row has slots
// (three towers and six tactics) shows every card inside that half, side by
// side, and equip mode lets the keys reach every slot of the card's kind.
TEST_F(DeckBuilderTest, AnOverfullDeckRowKeepsEveryCardInsideItsHalf) {
    ValueMap cards;
    // Towers go in first and tactics after them: indices 0 to 2 are the tower half and 3 to 8 the
    // tactic half, each ending with an empty slot.
    std::vector<std::string> deck;
    for (const char* tower : {"archer", "barracks"}) {
        cards[tower] = card(5);
        deck.push_back(tower);
    }
    deck.push_back("card_tower_locked");
    for (const char* tactic : {"soldier", "guards", "melee", "rain", "strike"}) {
        cards[tactic] = card(0);
        deck.push_back(tactic);
    }
    deck.push_back("card_tactic_locked");
    setCatalogue(cards, deck, {"archer", "barracks", "soldier", "guards", "melee", "rain", "strike"});
    VLUIMapDeckBuilder* screen = open();
    const std::vector<VLUIMapDeckBuilderItem*> items = screen->getDeckItems();
    ASSERT_EQ(items.size(), 9u);

    // Converts two opposite corners and puts them in order, so the box has a positive width and
    // height even if a parent mirrors the node.
    const auto worldBox = [](engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2::ZERO);
        const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                            std::abs(b.y - a.y));
    };
    std::vector<engine::Rect> halves;
    // The frames of the two halves are found as the nine-part sprites beside the slots, which ties
    // the limits to what is drawn and not to numbers repeated here.
    for (engine::Node* child : items[0]->getParent()->getChildren()) {
        if (auto* frame = dynamic_cast<engine::ui::Scale9Sprite*>(child)) halves.push_back(worldBox(frame));
    }
    ASSERT_EQ(halves.size(), 2u);
    // The order of the children says nothing about left and right, so the frames are sorted: index
    // 0 becomes the towers' half and index 1 the tactics'.
    std::sort(halves.begin(), halves.end(),
              [](const engine::Rect& a, const engine::Rect& b) { return a.getMinX() < b.getMinX(); });
    // Starts far to the left, so the first card of each half passes. After that it holds the right
    // edge of the previous card in the same half.
    float lastRight[2] = {-1e9f, -1e9f};
    for (size_t i = 0; i < items.size(); ++i) {
        // The half follows from the kind of the slot and not from its index, and an empty slot has
        // a kind as well.
        const int half = items[i]->isTowerCard() ? 0 : 1;
        const engine::Rect face = worldBox(items[i]->getIcon());
        EXPECT_GE(face.getMinX(), halves[half].getMinX()) << "slot " << i;
        EXPECT_LE(face.getMaxX(), halves[half].getMaxX()) << "slot " << i;
        // Touching edges are allowed; a card that begins even a little before its neighbour ends
        // is an overlap.
        EXPECT_GE(face.getMinX(), lastRight[half]) << "slot " << i << " covers the one before";
        lastRight[half] = face.getMaxX();
    }

    ValueMap soldier = CardManager::getInstance()->getCardData("soldier");
    // The name is put into the record under "key", as popupFor() does below, because the screen is
    // given nothing but the record.
    soldier["key"] = "soldier";
    screen->startEquipMode(soldier);
    GVFocusController* focus = GVFocusController::getInstance();
    // The soldier is a tactic, so the six tactic slots must be candidates, filled or empty, and
    // the three tower slots must not.
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(focus->isCandidate(items[i]), !items[i]->isTowerCard()) << "slot " << i;
    }
    // Slot 3 is the first one of the tactic kind.
    EXPECT_EQ(GVFocus::getFocused(), items[3]);
}

// A card focused by keys brings the entry above its row to the list's top;
// a card that takes the focus under a finger leaves the list where it is.
TEST_F(DeckBuilderTest, AKeyFocusScrollsTheCardsRowToTheTop) {
    ValueMap cards;
    // Thirteen cards fill three rows, and the last card stands alone in the third, so bringing its
    // row to the top has to move the list.
    std::vector<std::string> collection;
    for (int i = 0; i < 13; ++i) {
        const std::string name = "tower_" + std::to_string(i);
        cards[name] = card(5, {{"can_be_winned", Value(true)}});
        collection.push_back(name);
    }
    setCatalogue(cards, {"card_tower_locked", "card_tower_locked", "card_tower_locked",
                         "card_tower_locked", "card_tactic_locked", "card_tactic_locked",
                         "card_tactic_locked", "card_tactic_locked"},
                 collection);
    VLUIMapDeckBuilder* screen = open();
    engine::ui::ListView* list = screen->getListView();
    VLUIMapDeckBuilderItem* last = screen->getCollectionItems().back();
    const Vec2 start = list->getInnerContainer()->getPosition();
    // A tap in the corner, away from the cards, makes touch the latest kind of input without
    // opening anything.
    const auto tapBeside = [&] {
        touch(Finger::Down, Vec2(5, 5));
        touch(Finger::Up, Vec2(5, 5));
    };

    tapBeside();
    // The focus is given from code in both halves of the test; the kind of input used last is the
    // only difference that decides whether the list scrolls.
    last->focus();
    // A full second leaves time for a scroll to show itself, so an unmoved list means that none
    // was started.
    run(1.0f);
    EXPECT_EQ(list->getInnerContainer()->getPosition(), start) << "a finger's focus";

    // A key press makes the keyboard the latest kind of input.
    engine::EventKeyboard period(engine::EventKeyboard::KEY_PERIOD, true);
    director->getEventDispatcher()->dispatchEvent(&period);
    // The last card still has the focus from the first half, so the focus goes to the deck first;
    // only then is focusing the last card a change again.
    screen->getDeckItems().front()->focus();
    last->focus();
    run(1.0f);
    // The card's config names under "rowIdx" the list entry that should end at the top, which is
    // the one above the card's own row.
    engine::ui::Widget* above = list->getItems().at(size_t(last->getConfig().at("rowIdx").asInt()));
    // Heights are compared in world space. Local y grows upwards, so the top edge of a node lies
    // at its content height.
    const float aboveTop =
        above->convertToWorldSpace(Vec2(0, above->getContentSize().height)).y;
    const float listTop = list->convertToWorldSpace(Vec2(0, list->getContentSize().height)).y;
    EXPECT_NEAR(aboveTop, listTop, 1.0f);
    tapBeside();  // back to touch input for the tests that follow
}

// The scripts' digits sit at different heights: the level number moves
// within its badge by the game's language, in both looks of a card.
TEST_F(DeckBuilderTest, TheLevelNumberSitsInItsBadgeByTheLanguage) {
    // tower_a is in the deck and tower_b only in the collection, so one screen shows both looks of
    // a card.
    setCatalogue({{"tower_a", Value(card(5))}, {"tower_b", Value(card(5))}},
                 {"tower_a", "card_tower_locked", "card_tower_locked", "card_tower_locked",
                  "card_tactic_locked", "card_tactic_locked", "card_tactic_locked",
                  "card_tactic_locked"},
                 {"tower_a", "tower_b"});
    // Searches the siblings of the level bar's fill and returns the first label found directly
    // inside one of them, or null if none holds a label.
    const auto levelNumber = [](VLUIMapDeckBuilderItem* item) -> engine::Label* {
        for (engine::Node* part : item->getLevelBarFill()->getParent()->getChildren()) {
            for (engine::Node* child : part->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
            }
        }
        return nullptr;
    };
    // lift is the label's distance from the middle of its badge in points, positive upwards.
    struct Case {
        int language;
        float lift;
    };
    // The language is set before open(), so the cards are built under it. Both lowered and raised
    // numbers are in the list, so a fixed offset could not pass.
    for (const Case& c : {Case{0, -1}, Case{14, 1}, Case{13, 2}, Case{11, 2}, Case{7, 2}, Case{15, -1}}) {
        GameSave::getInstance()->setLanguage(c.language);
        VLUIMapDeckBuilder* screen = open();
        std::vector<VLUIMapDeckBuilderItem*> items = {screen->getDeckItems().front()};
        // The collection's card is picked by name, because a position in the list would depend on
        // the sorting.
        for (VLUIMapDeckBuilderItem* item : screen->getCollectionItems()) {
            if (item->getCardKey() == "tower_b") items.push_back(item);
        }
        ASSERT_EQ(items.size(), 2u);
        for (VLUIMapDeckBuilderItem* item : items) {
            engine::Label* label = levelNumber(item);
            ASSERT_NE(label, nullptr) << item->getCardKey();
            // The middle is taken from the label's own parent, so the check holds for badges of
            // different heights in the two looks.
            const float middle = label->getParent()->getContentSize().height / 2;
            EXPECT_FLOAT_EQ(label->getPositionY() - middle, c.lift)
                << "language " << c.language << ", " << item->getCardKey();
        }
        // The screen goes before the next one opens, so two screens do not stand in the scene at
        // once.
        screen->removeFromParent();
    }
    // The language is kept in the shared save, so it is set back once the loop is done.
    GameSave::getInstance()->setLanguage(0);
}

TEST_F(DeckBuilderTest, AStarLockedCardCountsItsStarsBesideTheBadgesStar) {
    // The number is measured against the cap of the badge, whose width belongs to the sheet's own
    // picture; a plain white frame would have no such cap to keep clear of.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const char* sheet = "GV4/Sprites/HD/deck-builder.plist";
    // The sheet's frames in place of the fixture's plain ones of the same names.
    frames->removeSpriteFramesFromFile(sheet);
    frames->addSpriteFramesWithFile(sheet);
    // No stages are loaded, so the campaign has no stars and a card that needs 30 is locked.
    // tower_a goes into the deck and leaves the outpost in the collection.
    setCatalogue({{"tower_a", Value(card(5))}, {"outpost", Value(card(5, {{"stars_needed", Value(30)}}))}},
                 {"tower_a", "card_tower_locked", "card_tower_locked", "card_tower_locked",
                  "card_tactic_locked", "card_tactic_locked", "card_tactic_locked",
                  "card_tactic_locked"},
                 {"tower_a", "outpost"});
    VLUIMapDeckBuilder* screen = open();
    VLUIMapDeckBuilderItem* outpost = nullptr;
    for (VLUIMapDeckBuilderItem* item : screen->getCollectionItems()) {
        if (item->getCardKey() == "outpost") outpost = item;
    }
    ASSERT_NE(outpost, nullptr);
    // The badge must exist before its children are searched, hence the assertion that follows.
    engine::ui::Scale9Sprite* badge = outpost->getLockBadge();
    ASSERT_NE(badge, nullptr);
    engine::Label* count = nullptr;
    for (engine::Node* child : badge->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) count = label;
    }
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "30");
    // The star the number counts is drawn in the badge's left cap, 50 points.
    const engine::Size size = badge->getContentSize();
    // The permitted area is the badge without its left 50 points: in a badge 120 points wide the
    // letters must lie between x 50 and 120. An empty result means that no letter falls outside
    // it.
    EXPECT_EQ(test::lettersOutside(count, badge, engine::Rect(50, 0, size.width - 50, size.height)), "");
    // The screen leaves the scene before the sheet's frames leave the cache.
    screen->removeFromParent();
    frames->removeSpriteFramesFromFile(sheet);
}

TEST_F(DeckBuilderTest, NamesWithoutARecordAreLeftOut) {
    // Eight deck names, one of them without a record, leave seven slots. In the collection the
    // archer is already shown by the deck and ghost_card has no record, so nothing remains to
    // show.
    setCatalogue(
        {{"archer", Value(card(5))}},
        {"archer", "ghost_tower", "card_tower_locked", "card_tower_locked", "card_tactic_locked",
         "card_tactic_locked", "card_tactic_locked", "card_tactic_locked"},
        {"archer", "ghost_card"});
    VLUIMapDeckBuilder* screen = open();
    EXPECT_EQ(screen->getDeckItems().size(), 7u) << "the unknown deck name has no slot";
    EXPECT_TRUE(screen->getCollectionItems().empty()) << "the unknown collection name has no card";
}

// ---- Taps, equip mode and closing ----

class DeckTapTest : public DeckBuilderTest {
protected:
    void SetUp() override {
        DeckBuilderTest::SetUp();
        // The tests below rely on these places: slots 0 and 1 hold towers, 2 and 3 are empty tower
        // slots, 4 holds the soldier and 5 to 7 are empty tactic slots. Cards in the deck are left
        // out of the collection, so the garrison is the only one there.
        setCatalogue({{"archer", Value(card(5))},
                      {"barracks", Value(card(6))},
                      {"garrison", Value(card(6, {{"can_be_winned", Value(true)}}))},
                      {"soldier", Value(card(0))}},
                     {"archer", "barracks", "card_tower_locked", "card_tower_locked", "soldier",
                      "card_tactic_locked", "card_tactic_locked", "card_tactic_locked"},
                     {"archer", "barracks", "garrison", "soldier"});
        // can_be_winned alone would leave the garrison locked. It is won before the screen opens,
        // so the item fetched below belongs to lists built after that change.
        CardManager::getInstance()->setCardWon("garrison", true);
        screen = open();
        ASSERT_EQ(screen->getCollectionItems().size(), 1u);
        garrison = screen->getCollectionItems()[0];
    }
    // Touches the card, moves the finger `move` points up in the list's
    // space and lets go there.
    void tapWithMove(VLUIMapDeckBuilderItem* item, float move) {
        // Whole points, so that the distance is exact once the touch is
        // taken back into the list's space.
        engine::ui::ListView* list = screen->getListView();
        const Vec2 centre = centreOf(item->getIcon());
        const Vec2 at(std::round(centre.x), std::round(centre.y));
        touch(Finger::Down, at);
        // The length of one list point on the screen. At a scale of 0.5, a move of 10 list points
        // becomes 5 screen points, so the distance under test is the one in the list's space.
        const float scale =
            list->convertToWorldSpace(Vec2(0, 1)).y - list->convertToWorldSpace(Vec2::ZERO).y;
        const Vec2 moved = at + Vec2(0, move * scale);
        // The finger moves first and lifts at the same spot, so the lift adds no distance of its
        // own.
        touch(Finger::Move, moved);
        touch(Finger::Up, moved);
    }
    // Shifts the list's content by hand between press and release and lifts at the card's new
    // middle. The finger thus stays on the same point of the card, and only the list's own
    // movement can spoil the tap.
    void tapWhileScrolling(VLUIMapDeckBuilderItem* item, float scroll) {
        engine::ui::Widget* inner = screen->getListView()->getInnerContainer();
        const Vec2 at = centreOf(item->getIcon());
        touch(Finger::Down, at);
        inner->setPosition(inner->getPosition() + Vec2(0, scroll));
        touch(Finger::Up, centreOf(item->getIcon()));
    }
    // Without a pop-up this only lets a frame pass, so it can follow cases that open one and cases
    // that do not. The frame lets the closing take effect before the next tap.
    void closePopup() {
        if (VLUIMapDeckBuilderPopup* popup = openPopup(screen)) popup->hide();
        frame();
    }

    VLUIMapDeckBuilder* screen = nullptr;
    // Belongs to the lists as built in SetUp(). A rebuild puts new items in their place, so tests
    // that cause one fetch the card again.
    VLUIMapDeckBuilderItem* garrison = nullptr;
};

// Each case starts from a list at rest: a lift may leave the list gliding,
// by how fast the finger seemed to go by the clock. Where the list rests
// scrolled part way, the finger's way into the list's space rounds
// otherwise (10 points came out 9.9997 there), and 10 points still are 10.
TEST_F(DeckTapTest, AFingerThatTravelsIsNotATap) {
    // The limit itself is already too far: 9 points are a tap and 10 are not. Both distances are
    // tried with the list at its start and with the list shifted by 27.575 points.
    struct Case {
        const char* name;
        float move;
        float listOffset;
        bool opens;
    } cases[] = {{"9 points", 9, 0, true},
                 {"10 points", 10, 0, false},
                 {"9 points, the list scrolled part way", 9, 27.575f, true},
                 {"10 points, the list scrolled part way", 10, 27.575f, false}};
    engine::ui::ListView* list = screen->getListView();
    const Vec2 start = list->getInnerContainerPosition();
    for (const Case& c : cases) {
        list->stopAllScrolling();
        // The offset is counted from the saved start and not from the present place, so the cases
        // do not add up.
        list->setInnerContainerPosition(start + Vec2(0, c.listOffset));
        tapWithMove(garrison, c.move);
        EXPECT_EQ(openPopup(screen) != nullptr, c.opens) << c.name;
        closePopup();
    }
}

TEST_F(DeckTapTest, AListThatScrolledUnderTheFingerIsNotATap) {
    // Here the limit itself still counts as a tap: 30 points open the card and 31 do not, unlike
    // the finger's own travel, where exactly 10 is refused.
    struct Case {
        const char* name;
        float scroll;
        bool opens;
    } cases[] = {{"30 points", 30, true}, {"31 points", 31, false}};
    for (const Case& c : cases) {
        const Vec2 start = screen->getListView()->getInnerContainer()->getPosition();
        tapWhileScrolling(garrison, c.scroll);
        EXPECT_EQ(openPopup(screen) != nullptr, c.opens) << c.name;
        closePopup();
        // Puts the list back, so the second case scrolls 31 points from the start and not from
        // where the first ended.
        screen->getListView()->getInnerContainer()->setPosition(start);
    }
}

// The copies bar follows the card's announcements, and a booster's clock
// leaves the card when the booster's time runs out.
TEST_F(DeckBuilderTest, TheCardFollowsItsCopiesAndItsBoosterClock) {
    // The time the boosters see is this variable. It changes only when the test adds to it, while
    // run() passes frames, so the two kinds of time are moved separately.
    int64_t now = 1000000;
    MetaClock::setSource([&now] { return now; });
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings(
        {{"types", Value(ValueMap{{"tower_extra_spawn", Value(ValueMap{{"max_time", Value(7200)}})}})}});
    // Two seconds are granted at 1000000, so the booster runs until 1000002. The checks below look
    // at 1000001, with the clock shown, and at 1000003, with it gone.
    boosters->addBoosterTime("tower_extra_spawn", 2, "garrison");
    // The clock's picture is not among the fixture's frames, so it is added before the screen
    // builds the card.
    addFrames({{"reloj_gif_map.png", 0, 0, 40, 40}});
    setCatalogue({{"garrison", Value(card(6, {{"can_be_winned", Value(true)}}))}},
                 {"card_tower_locked", "card_tactic_locked"}, {"garrison"});
    CardManager* cards = CardManager::getInstance();
    cards->setCardWon("garrison", true);
    VLUIMapDeckBuilder* screen = open();
    ASSERT_EQ(screen->getCollectionItems().size(), 1u);
    // The screen may rebuild its lists on the card's announcements: the
    // card is looked up afresh after each.
    const auto fill = [screen] {
        return screen->getCollectionItems().at(0)->getLevelBarFill()->getScaleX();
    };

    // Level 1 of 3, 4 copies to the next level.
    cards->addCardAmount("garrison", 3);
    EXPECT_FLOAT_EQ(fill(), 0.75f) << "3 copies of 4";
    // The level table has no entry after 3, so there is no next price to count copies toward and
    // the bar shows full.
    cards->setCardLevel("garrison", 3);
    EXPECT_FLOAT_EQ(fill(), 1.0f) << "the last level fills the bar";
    // Taken after the last change to the card, so the pointer can be held through the clock checks
    // and compared with the shown item at the end.
    VLUIMapDeckBuilderItem* item = screen->getCollectionItems().at(0);

    ASSERT_NE(item->getBoosterClockAnimation(), nullptr) << "a running booster shows its clock";
    engine::Node* clock = item->getBoosterClockAnimation()->getParent();
    // The test's own reference keeps the clock node readable after it has left the card; the
    // release() below gives it back.
    clock->retain();
    // Counted while the clock is still a child, so one child fewer is expected once it has gone.
    const size_t children = item->getChildrenCount();
    now += 1;
    // Slightly more than a second of frames, so a check made once a second has time to happen.
    run(1.05f);
    EXPECT_NE(item->getBoosterClockAnimation(), nullptr) << "a second left";
    now += 2;
    run(1.05f);
    EXPECT_EQ(item->getBoosterClockAnimation(), nullptr) << "the time ran out";
    // The accessor is already null while the clock is still fading; the extra half second lets the
    // node leave its parent.
    run(0.5f);
    EXPECT_EQ(clock->getParent(), nullptr) << "the clock faded and left";
    clock->release();
    EXPECT_EQ(item->getChildrenCount(), children - 1) << "the rest of the card stays";
    EXPECT_EQ(screen->getCollectionItems().at(0), item);
    EXPECT_FLOAT_EQ(fill(), 1.0f);

    // Boosters and their settings are shared and not reset by the fixture, so the test clears them
    // itself.
    boosters->clearActiveBoosters(true);
    boosters->setSettings({});
    // The source refers to the local variable above, so it has to be taken off before the test
    // returns.
    MetaClock::setSource(nullptr);
}

// The screen and its cards hear the collection's announcements only while
// they are in the running scene: one taken off it and kept neither rebuilds
// its lists nor refreshes a card, and hears them again once back.
TEST_F(DeckTapTest, OnlyAScreenInTheRunningSceneFollowsTheCollection) {
    CardManager* cards = CardManager::getInstance();
    const auto fill = [](VLUIMapDeckBuilderItem* item) {
        return item->getLevelBarFill()->getScaleX();
    };
    // Held, so that a rebuilt card cannot come at an old one's address.
    garrison->retain();
    // The first copy gives 1 / 4 = 0.25 on the rebuilt card.
    cards->addCardAmount("garrison", 1);
    ASSERT_EQ(screen->getCollectionItems().size(), 1u);
    VLUIMapDeckBuilderItem* shown = screen->getCollectionItems()[0];
    // This item is held as well, so the later comparisons are between live objects with different
    // addresses.
    shown->retain();
    EXPECT_NE(shown, garrison) << "in the scene the lists are rebuilt";
    EXPECT_FLOAT_EQ(fill(shown), 0.25f);

    // Only the scene lets go of the screen here; it can still be asked for its items.
    screen->removeFromParent();
    // The amount in the card manager grows to 2 although the screen takes no notice, which
    // explains the value after its return.
    cards->addCardAmount("garrison", 1);
    ASSERT_EQ(screen->getCollectionItems().size(), 1u);
    EXPECT_EQ(screen->getCollectionItems()[0], shown) << "off the scene nothing is rebuilt";
    EXPECT_FLOAT_EQ(fill(shown), 0.25f) << "nor the card refreshed";

    scene->addChild(screen);
    // The third copy triggers the rebuild, and the new card shows 3 / 4 = 0.75. The copy that came
    // while the screen was away is counted too, because the card reads the present amount.
    cards->addCardAmount("garrison", 1);
    ASSERT_EQ(screen->getCollectionItems().size(), 1u);
    EXPECT_NE(screen->getCollectionItems()[0], shown) << "back in the scene it follows again";
    EXPECT_FLOAT_EQ(fill(screen->getCollectionItems()[0]), 0.75f);
    shown->release();
    garrison->release();
}

TEST_F(DeckTapTest, ACoverTouchBesideThePanelClosesThePopup) {
    tap(garrison);
    VLUIMapDeckBuilderPopup* popup = openPopup(screen);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(screen->hasOpenPopup());
    engine::Node* panel = popup->getPanel();
    // The area is x, y, width, height in the panel's own space, so it spans x -250 to 500 and y
    // -15 to 450. This point lies one point inside the left edge; converting it from the panel's
    // space includes the panel's scale.
    const Vec2 inside = panel->convertToWorldSpace(Vec2(-249, 400));
    touch(Finger::Down, inside);
    touch(Finger::Up, inside);
    EXPECT_EQ(openPopup(screen), popup) << "a touch inside (-250, -15, 750, 465) keeps it";
    // One point beyond the left edge at the same height, so the side edge alone decides.
    const Vec2 outside = panel->convertToWorldSpace(Vec2(-251, 400));
    touch(Finger::Down, outside);
    touch(Finger::Up, outside);
    EXPECT_EQ(openPopup(screen), nullptr) << "a touch outside closes it";
    // The pop-up has left the children at once; the screen's own answer is asked for a frame
    // later.
    frame();
    EXPECT_FALSE(screen->hasOpenPopup()) << "gone with the pop-up";
}

// The pop-up's own buttons bounce as they close it; the bounce still running
// must not keep the button (and what it holds) alive once the pop-up is gone.
TEST_F(DeckTapTest, APopupClosedByItsButtonsLeavesNothingBehind) {
    // The close button is tried first and the equip button second, because equipping leaves the
    // screen in another mode.
    for (const bool equip : {false, true}) {
        tap(garrison);
        VLUIMapDeckBuilderPopup* popup = openPopup(screen);
        ASSERT_NE(popup, nullptr);
        GVButton* button = equip ? popup->getEquipButton() : popup->getCloseButton();
        ASSERT_NE(button, nullptr);
        // With the test's own reference the button outlives the pop-up and its count can be read.
        // Once everything else has let go the count must be 1, so a running action that still
        // holds the button would show up as 2 or more.
        button->retain();
        const Vec2 at = centreOf(button);
        touch(Finger::Down, at);
        touch(Finger::Up, at);
        EXPECT_EQ(openPopup(screen), nullptr) << (equip ? "equip" : "close");
        // Gives the bounce and the closing time to finish before the references are counted.
        run(0.5f);
        EXPECT_FALSE(screen->hasOpenPopup()) << (equip ? "equip" : "close");
        EXPECT_EQ(button->getReferenceCount(), 1u)
            << (equip ? "equip" : "close") << ": only this test holds the button";
        button->release();
        // The equip button put the screen into equip mode; a touch in the corner gives it up
        // again.
        if (equip) {
            touch(Finger::Down, Vec2(5, 5));
            touch(Finger::Up, Vec2(5, 5));
            run(0.1f);
        }
        // The item is fetched anew, because the lists may have been rebuilt since the last tap.
        garrison = screen->getCollectionItems()[0];
    }
}

TEST_F(DeckTapTest, EquipModeFillsOnlyAnEmptySlot) {
    CardManager* cards = CardManager::getInstance();
    // Leads from the card's tap through its pop-up into equip mode. A failed ASSERT leaves only
    // this lambda and not the test, and it compiles here because the lambda returns nothing.
    const auto equipGarrison = [&] {
        tap(screen->getCollectionItems()[0]);
        VLUIMapDeckBuilderPopup* popup = openPopup(screen);
        ASSERT_NE(popup, nullptr);
        // Calls the button's handler with the release event directly, so the result does not
        // depend on where the button stands.
        popup->onEquipButtonTouch(int(engine::ui::Widget::TouchEventType::ENDED));
        frame();
        ASSERT_TRUE(screen->isEquipping());
    };
    equipGarrison();
    EXPECT_TRUE(screen->isEmptySlotOnly());
    const std::vector<VLUIMapDeckBuilderItem*>& deck = screen->getDeckItems();
    ASSERT_EQ(deck.size(), 8u);
    // The garrison is a tower, so the empty tower slots 2 and 3 invite it. Slots 0 and 1 hold
    // cards, and 4 to 7 belong to tactics.
    for (size_t i = 0; i < deck.size(); ++i) {
        EXPECT_EQ(deck[i]->isWobbling(), i == 2 || i == 3)
            << "slot " << i << " (" << deck[i]->getCardKey() << ")";
    }

    // A slot holding a card: the tap sounds and takes nothing, and like any
    // touch on the cover it gives equip mode up.
    const ValueVector before = cards->getDeck();
    // The taps that led here have sounded already, so the list is emptied to count the sound of
    // the next tap alone.
    sounds.clear();
    tap(deck[0]);
    EXPECT_EQ(cards->getDeck(), before);
    EXPECT_EQ(count("vl_sfx_togglebutton"), 1);
    EXPECT_FALSE(screen->isEquipping());
    // A short pause lets the end of equip mode settle before the card is tapped again.
    run(0.1f);

    equipGarrison();
    touch(Finger::Down, Vec2(5, 5));
    touch(Finger::Up, Vec2(5, 5));
    EXPECT_FALSE(screen->isEquipping()) << "a touch beside the slots";
    run(0.1f);

    equipGarrison();
    // Slot 2 is the first of the two empty tower slots.
    VLUIMapDeckBuilderItem* emptySlot = screen->getDeckItems()[2];
    tap(emptySlot);
    // Both empty slots carry the same name, so a replacement that went by name could fill slot 3
    // too. Only the tapped slot may change.
    const ValueVector after = cards->getDeck();
    EXPECT_EQ(after[2].asString(), "garrison");
    EXPECT_EQ(after[3].asString(), "card_tower_locked") << "replaced once";
    EXPECT_FALSE(screen->isEquipping());
    EXPECT_EQ(screen->getDeckItems()[2]->getCardKey(), "garrison") << "the screen was rebuilt";
    // The garrison was the collection's only card and now lies in the deck.
    EXPECT_TRUE(screen->getCollectionItems().empty());
    // Equipping only marks the save as changed; the writing waits until the screen closes.
    EXPECT_TRUE(GameSave::getInstance()->isSavePending());

    run(1.0f);
    screen->hide();
    EXPECT_FALSE(GameSave::getInstance()->isSavePending()) << "closing writes the slot";
}

TEST_F(DeckTapTest, BackClosesThePopupFirstAndTheScreenOnce) {
    tap(garrison);
    ASSERT_NE(openPopup(screen), nullptr);
    // With a pop-up open, the first hide() is spent on it. The second closes the screen, and the
    // third comes while the screen is already closing and must not announce it again.
    screen->hide();
    frame();
    EXPECT_EQ(openPopup(screen), nullptr) << "the pop-up went";
    EXPECT_FALSE(screen->isHiding()) << "the screen stays";
    screen->hide();
    screen->hide();
    run(1.0f);
    EXPECT_EQ(closed, 1);
    // The screen is gone from the scene, but the pointer may still be read because the fixture
    // keeps it.
    EXPECT_EQ(screen->getParent(), nullptr);
}

// Keys and controllers: the deck's first slot has the focus; a click opens a
// card as a tap does; a pop-up stops the cards reacting to the mouse; equip
// mode keeps the focus on the four slots of the card's kind.
TEST_F(DeckTapTest, TheFocusStartsOnTheDeckAndEquipModeHoldsItOnTheSlotsOfTheKind) {
    GVFocusController* focus = GVFocusController::getInstance();
    // A copy of the list, so the pointers stay in place for the checks up to the click that
    // rebuilds the deck.
    std::vector<VLUIMapDeckBuilderItem*> deck = screen->getDeckItems();
    ASSERT_EQ(deck.size(), 8u);
    EXPECT_EQ(GVFocus::getFocused(), deck[0]);
    EXPECT_FALSE(deck[2]->isSelectable()) << "an empty slot takes nothing outside equip mode";

    garrison->click();
    VLUIMapDeckBuilderPopup* popup = openPopup(screen);
    ASSERT_NE(popup, nullptr) << "a click opens the card's pop-up";
    // Checked on a collection card and on a deck slot, since both kinds stop reacting to the mouse
    // behind a pop-up.
    EXPECT_FALSE(garrison->isHoverEnabled());
    EXPECT_FALSE(deck[5]->isHoverEnabled());

    popup->onEquipButtonTouch(int(engine::ui::Widget::TouchEventType::ENDED));
    frame();
    ASSERT_TRUE(screen->isEquipping());
    EXPECT_FALSE(screen->hasOpenPopup());
    EXPECT_TRUE(deck[5]->isHoverEnabled()) << "the pop-up has gone";
    // The focus goes to the first slot of the kind, although that slot already holds a card.
    EXPECT_EQ(GVFocus::getFocused(), deck[0]);
    // Filled slots stay candidates, so the keys can pass over them; whether a slot takes the card
    // is a separate question, answered by isSelectable() below.
    for (size_t i = 0; i < deck.size(); ++i) {
        EXPECT_EQ(focus->isCandidate(deck[i]), i < 4) << "slot " << i;
    }
    EXPECT_FALSE(focus->isCandidate(garrison));
    EXPECT_TRUE(deck[2]->isSelectable());
    EXPECT_FALSE(deck[5]->isSelectable()) << "a tactic's slot takes no tower";

    // This click puts the garrison into slot 2 and rebuilds the lists. The items in the copied
    // list are out of date from here on, so the checks below ask the screen again.
    deck[2]->click();
    EXPECT_FALSE(screen->isEquipping());
    ASSERT_EQ(screen->getDeckItems()[2]->getCardKey(), "garrison");
    EXPECT_TRUE(focus->isCandidate(screen->getDeckItems()[5])) << "the restriction is lifted";
    EXPECT_EQ(GVFocus::getFocused(), screen->getDeckItems()[0]) << "the rebuilt deck has it";
}

// A card levelled up in its pop-up rebuilds the lists behind it; the focus
// stays in the pop-up.
TEST_F(DeckTapTest, ARebuildBehindAPopupLeavesItTheFocus) {
    tap(garrison);
    ASSERT_NE(openPopup(screen), nullptr);
    // The pop-up took the focus when it opened; whichever of its controls has it now must still
    // have it afterwards.
    GVFocus* inPopup = GVFocus::getFocused();
    ASSERT_NE(inPopup, nullptr);
    // Called directly, so the rebuild happens without a level-up and its costs.
    screen->buildCardLists();
    EXPECT_EQ(GVFocus::getFocused(), inPopup);
}

// The deck lesson's pointer aims at a card as the list shows it scrolled to
// its top: the deck row's middle lies 100 + 70 points below the list's top.
TEST_F(DeckTapTest, TheLessonAimsAtACardThroughTheListsRows) {
    // The positions returned are on the screen and not in the list, so distances between slots
    // carry this scale: 109 points at a scale of 0.5 would be 54.5.
    const float s = GVUtils::getWideScreenScale();
    const std::vector<VLUIMapDeckBuilderItem*>& deck = screen->getDeckItems();
    const Vec2 first = screen->getItemScreenPosition(deck[0]);
    const Vec2 second = screen->getItemScreenPosition(deck[1]);
    const Vec2 card = screen->getItemScreenPosition(garrison);
    EXPECT_NEAR(second.x - first.x, 109 * s, 0.01f);
    EXPECT_FLOAT_EQ(first.y, second.y);
    EXPECT_NEAR(first.y, (screen->getListView()->getPositionY() - 170 - 20) * s, 1 * s);
    // Screen y grows upwards, so lower on the screen means a smaller value.
    EXPECT_LT(card.y, first.y) << "the collection lies below the deck";
    // Without an item there is no place to aim at, and the result is the origin.
    EXPECT_EQ(screen->getItemScreenPosition(nullptr), Vec2::ZERO);
}

// ---- The pop-up's statistics and header ----

class CardPopupTest : public DeckBuilderTest {
protected:
    void SetUp() override {
        DeckBuilderTest::SetUp();
        GameSettings* settings = GameSettings::getInstance();
        // Number lists in these settings hold three values, one for each level a card can have.
        const ValueMap hit{
            {"key", Value("melee")},
            {"id", Value("hit")},
            {"main", Value(true)},
            {"stats_data",
             Value(ValueMap{{"damage", Value(ValueVector{Value(5), Value(6), Value(7)})}})}};
        // The unit and the towers both have a skill with the id "drill", but the unit's carries
        // damage and the towers' a range. The statistics therefore show which of the two the
        // power's lines were taken from.
        const ValueMap drill{
            {"key", Value("rally")},
            {"id", Value("drill")},
            {"stats_data",
             Value(ValueMap{{"damage", Value(ValueVector{Value(1), Value(2), Value(3)})}})}};
        const ValueMap towerDrill{
            {"key", Value("rally")},
            {"id", Value("drill")},
            {"stats_data",
             Value(ValueMap{{"range", Value(ValueVector{Value(150), Value(170), Value(190)})}})}};
        settings->unitsSettings = {
            {"guard",
             Value(ValueMap{{"health", Value(ValueVector{Value(100), Value(120), Value(140)})},
                            {"skills", Value(ValueVector{Value(hit), Value(drill)})}})}};
        // Both towers merge the same unit and have the same power with a cooldown of 12. They
        // differ only in ability_on_tower, which decides where "drill" is looked up.
        auto tower = [&](bool onTower) {
            return Value(ValueMap{{"info", Value(ValueMap{{"merge_unit_info", Value("guard")}})},
                                  {"power", Value(ValueMap{{"cooldown", Value(12.0f)},
                                                           {"ability_id", Value("drill")},
                                                           {"ability_on_tower", Value(onTower)}})},
                                  {"skills", Value(ValueVector{Value(towerDrill)})}});
        };
        settings->towersSettings = {{"post_on_tower", tower(true)}, {"post_on_unit", tower(false)}};
        // One won stage with 3 stars leaves three cards locked for three different reasons: quake
        // needs 9 stars, spear needs the wasteland's stage 3 and vets needs the swamp.
        setStages({{"wasteland", 1, 3}});
        // part_key leads from a card's name to the tower's settings. The two towers cost 80
        // instead of the default 40, so a cost read from the card's record can be recognised.
        setCatalogue(
            {{"post_tower",
              Value(card(6, {{"part_key", Value("post_on_tower")}, {"cost", Value(80)}}))},
             {"post_unit",
              Value(card(6, {{"part_key", Value("post_on_unit")}, {"cost", Value(80)}}))},
             {"guard_card",
              Value(card(0, {{"info", Value(ValueMap{{"merge_unit_info", Value("guard")}})}}))},
             {"bombs",
              Value(card(2, {{"info", Value(ValueMap{{"merge_object_info", Value(true)}})},
                             {"stats_data",
                              Value(ValueMap{{"range", Value(ValueVector{Value(60), Value(70),
                                                                         Value(80)})}})}}))},
             {"spear",
              Value(card(0, {{"world_needed", Value("wasteland")}, {"stage_needed", Value(3)}}))},
             {"quake", Value(card(7, {{"stars_needed", Value(9)}}))},
             {"vets",
              Value(card(1, {{"world_needed", Value("swamp")}, {"stage_needed", Value(1)}}))},
             {"won", Value(card(0, {{"can_be_winned", Value(true)}}))}},
            {"post_tower", "card_tower_locked", "card_tower_locked", "card_tower_locked",
             "guard_card", "card_tactic_locked", "card_tactic_locked", "card_tactic_locked"},
            {"post_tower", "post_unit", "guard_card", "bombs", "spear", "quake", "vets", "won"});
        // Won before the screen opens; this is the unlocked card outside the deck that the header
        // and booster tests need.
        CardManager::getInstance()->setCardWon("won", true);
        screen = open();
    }
    // Puts a pop-up for the named card straight onto the screen, so locked cards and cards in the
    // deck can be tried without a tap. A null from create() is passed on for the caller to check.
    // It does not close an earlier pop-up; that is left to the tests.
    VLUIMapDeckBuilderPopup* popupFor(const std::string& name) {
        ValueMap record = CardManager::getInstance()->getCardData(name);
        record["key"] = name;
        VLUIMapDeckBuilderPopup* popup = VLUIMapDeckBuilderPopup::create(screen, record, false);
        if (popup != nullptr) screen->addChild(popup);
        return popup;
    }
    // Sorted, so that a comparison with an expected list does not depend on the order inside the
    // map.
    static std::vector<std::string> keysOf(const ValueMap& map) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : map) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    static bool has(const ValueMap& map, const char* key) { return map.count(key) != 0; }

    VLUIMapDeckBuilder* screen = nullptr;
};

TEST_F(CardPopupTest, StatisticsOfEachKindOfCard) {
    const GameSettings* settings = GameSettings::getInstance();
    struct Case {
        const char* name;
        const char* card;
        // Left empty for a card without a power; the loop below reads that as "no ability lines
        // expected".
        ValueMap expectedAbility;
        std::vector<const char*> ownKeys;
        // A key that comes from the merged unit or object and not from the card's own record:
        // health from the guard, range from the bombs.
        const char* mergedKey;
    } cases[] = {
        {"a tower whose power acts on the tower",
         "post_tower",
         settings->getCardInfo("post_on_tower", 1, false, true, "drill"),
         {"ability", "ability_data", "ability_data_next_level", "basic_info", "cost", "next_level"},
         "health"},
        {"a tower whose power acts on its unit",
         "post_unit",
         settings->getCardInfo("guard", 1, true, true, "drill"),
         {"ability", "ability_data", "ability_data_next_level", "basic_info", "cost", "next_level"},
         "health"},
        {"a unit card", "guard_card", {}, {"basic_info", "next_level"}, "health"},
        {"an object card", "bombs", {}, {"basic_info", "next_level"}, "range"},
    };
    for (const Case& c : cases) {
        VLUIMapDeckBuilderPopup* popup = popupFor(c.card);
        ASSERT_NE(popup, nullptr) << c.name;
        // Asks the pop-up for the data itself, so the check does not depend on how the lines are
        // drawn.
        const ValueMap stats = popup->buildCardStats();
        for (const char* key : c.ownKeys) EXPECT_TRUE(has(stats, key)) << c.name << ": " << key;
        EXPECT_TRUE(has(stats, c.mergedKey)) << c.name << ": the merged lines";
        EXPECT_EQ(has(stats, "ability"), !c.expectedAbility.empty()) << c.name;
        // The cooldown of 12 comes from the tower's power and the cost of 80 from the card's
        // record, so both sources are covered.
        if (!c.expectedAbility.empty()) {
            EXPECT_FLOAT_EQ(stats.at("ability").asFloat(), 12.0f) << c.name;
            EXPECT_EQ(stats.at("cost").asInt(), 80) << c.name;
            const ValueMap& ability = stats.at("ability_data").asValueMap();
            // Each expected line must be present with the same value, while further lines are
            // allowed. The titles are passed over here, because one of them is checked by name
            // below.
            for (const auto& [key, value] : c.expectedAbility) {
                if (key != "titles") { EXPECT_EQ(ability.at(key), value) << c.name << ": " << key; }
            }
            EXPECT_EQ(ability.at("titles").asValueMap().at("cooldown_ability").asString(),
                      "UI_INFO_COOLDOWN");
        }
        popup->hide();
    }

    // The bombs bring a range of their own; the guard's card has none that could call for a
    // warning.
    struct Warning {
        const char* card;
        bool shown;
    } warnings[] = {{"bombs", true}, {"guard_card", false}};
    for (const Warning& w : warnings) {
        VLUIMapDeckBuilderPopup* popup = popupFor(w.card);
        EXPECT_EQ(popup->getFlyingWarning() != nullptr, w.shown)
            << w.card << ": a range that misses flying enemies";
        popup->hide();
    }

    // Level 3 is the last one in the table. The full list of keys is compared here, so a
    // next_level entry, or any other extra one, would fail.
    CardManager::getInstance()->setCardLevel("bombs", 3);
    VLUIMapDeckBuilderPopup* top = popupFor("bombs");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(keysOf(top->buildCardStats()),
              (std::vector<std::string>{"basic_info", "icons", "range", "titles"}))
        << "no next level at the maximum";
}

TEST_F(CardPopupTest, HeaderFollowsTheUnlockState) {
    struct Case {
        const char* name;
        const char* card;
        // The state as the pop-up numbers it. In this table 0 and 1 are cards the player has, and
        // 3, 4 and 5 are locked by a stage, by stars or by a world.
        int state;
        const char* image;
        bool enabled;
        // label and starsLock say which unlock hint is built: a text for a stage or a world, a
        // node of its own for stars, and neither for a card that is not locked.
        bool label;
        bool starsLock;
    } cases[] = {
        {"in the deck", "post_tower", 0, VLUIMapDeckBuilderPopup::kEquipImageEquipped, false, false,
         false},
        {"available", "won", 1, VLUIMapDeckBuilderPopup::kEquipImageAvailable, true, false, false},
        // A locked card's equip button stays touchable: its tap explains the unlock.
        {"a stage of a world", "spear", 3, VLUIMapDeckBuilderPopup::kEquipImageLocked, true, true,
         false},
        {"stars", "quake", 4, VLUIMapDeckBuilderPopup::kEquipImageLocked, true, false, true},
        {"a world", "vets", 5, VLUIMapDeckBuilderPopup::kEquipImageLocked, true, true, false},
    };
    for (const Case& c : cases) {
        VLUIMapDeckBuilderPopup* popup = popupFor(c.card);
        ASSERT_NE(popup, nullptr) << c.name;
        GVButton* equip = popup->getEquipButton();
        ASSERT_NE(equip, nullptr) << c.name;
        EXPECT_EQ(popup->getUnlockState(), c.state) << c.name;
        EXPECT_EQ(popup->getEquipImage(), c.image) << c.name;
        EXPECT_EQ(equip->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(popup->getUnlockLabel() != nullptr, c.label) << c.name;
        EXPECT_EQ(popup->getStarsLockNode() != nullptr, c.starsLock) << c.name;
        // A locked card's refund button is off and grey; the others' plain.
        GVButton* refund = popup->getResetSkillsButton();
        ASSERT_NE(refund, nullptr) << c.name;
        // The three locked states are the ones from 3 upwards in the table above.
        const bool locked = c.state >= 3;
        EXPECT_EQ(refund->isEnabled(), !locked) << c.name;
        // The grey look is not a different picture but a different shader, so the program of the
        // button's normal picture is compared with the built-in grey-scale one.
        const auto* look = refund->getRendererNormal();
        ASSERT_NE(look, nullptr);
        ASSERT_NE(look->getProgramState(), nullptr) << c.name;
        EXPECT_EQ(look->getProgramState()->getProgram() ==
                      engine::backend::ProgramCache::getBuiltinProgram(engine::backend::ProgramType::GRAY_SCALE),
                  locked)
            << c.name;
        // A second refreshHeader() must leave the number of children as it was; otherwise each
        // refresh would lay another hint over the last.
        const size_t children = equip->getChildrenCount();
        popup->refreshHeader();
        EXPECT_EQ(equip->getChildrenCount(), children)
            << c.name << ": the unlock texts are made once";
        popup->hide();
    }

    VLUIMapDeckBuilderPopup* equipped = popupFor("post_tower");
    ASSERT_NE(equipped, nullptr);
    const engine::Label* title = equipped->getEquipButton()->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(equipped->getEquipButton()->getTitleText(),
              GVUtils::getLocalizedString("BUTTON_EQUIPPED"));
    // The width follows the title with 60 points to spare: a title of 90 points makes a button of
    // 150.
    EXPECT_FLOAT_EQ(equipped->getEquipButton()->getContentSize().width,
                    title->getContentSize().width + 60)
        << "the 100-point button widens to its title";

    // The number at the end is the card's stage_needed.
    VLUIMapDeckBuilderPopup* stage = popupFor("spear");
    EXPECT_EQ(stage->getUnlockLabel()->getString(),
              GVUtils::getLocalizedString("UI_DECK_UNLOCK_AT_STAGE") + " 3");
    // The text ends with the world's place in the configured list and not its name: the swamp is
    // the second world.
    VLUIMapDeckBuilderPopup* world = popupFor("vets");
    EXPECT_EQ(world->getUnlockLabel()->getString(),
              GVUtils::getLocalizedString("UI_DECK_UNLOCK_AT_WORLD") + " 2");
}

TEST_F(CardPopupTest, TheBoosterClockGoesWhenItsTimeRunsOutOrThePopupCloses) {
    // Time moves only through this variable, as in the test of the card's own clock; here it is
    // the pop-up that has to notice.
    int64_t now = 1000000;
    MetaClock::setSource([&now] { return now; });
    GameBoosters* boosters = GameBoosters::getInstance();
    // The multiplier of 0.75 leaves three quarters of the recharge time, which the text states as
    // 1 - 0.75 = 25% faster.
    boosters->setSettings(
        {{"types", Value(ValueMap{{"tactics_cooldown",
                                   Value(ValueMap{{"tactics_cooldown_multiplier", Value(0.75f)},
                                                  {"max_time", Value(36000)}})}})}});
    // The 120 seconds run from 1000000 to 1000120. The checks look at 119 seconds, with one left,
    // and at 121, one past the end.
    boosters->addBoosterTime("tactics_cooldown", 120, "won");
    // The English texts are loaded because the label is compared with a written sentence and not
    // with a looked-up one. resetLocalization() at the end takes them out again.
    GVUtils::loadLocalizationFile("localization/Localized_en");

    VLUIMapDeckBuilderPopup* popup = popupFor("won");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getBoosterTextLabel(), nullptr) << "a running booster shows its clock";
    EXPECT_EQ(popup->getBoosterTextLabel()->getString(), "Tactics recharge 25% faster");
    // The ticking hand and its flame stand on the clock.
    GVMenuObject* hand = popup->getBoosterClock();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getSkeletonKey(), "daily_gift_reloj");
    EXPECT_EQ(hand->getParent(), popup->getBoosterClockHolder());
    // Counts the flames among the hand's children instead of looking for one, so a flame added
    // twice would be noticed.
    const auto flames = std::count_if(hand->getChildren().begin(), hand->getChildren().end(), [](engine::Node* child) {
        auto* flame = dynamic_cast<GVMenuObject*>(child);
        return flame != nullptr && flame->getSkeletonKey() == "daily_gift_relojfire";
    });
    EXPECT_EQ(flames, 1);
    now += 119;
    run(1.1f);
    EXPECT_NE(popup->getBoosterClockHolder(), nullptr) << "a second left";
    now += 2;
    run(1.1f);
    // All three accessors must turn null together, so that later code does not reach for a clock
    // that has left.
    EXPECT_EQ(popup->getBoosterClockHolder(), nullptr) << "the time ran out";
    EXPECT_EQ(popup->getBoosterClock(), nullptr);
    EXPECT_EQ(popup->getBoosterClockFire(), nullptr);

    // Fresh time for the second way a clock can end: the pop-up closes while the booster is still
    // running.
    boosters->addBoosterTime("tactics_cooldown", 120, "won");
    VLUIMapDeckBuilderPopup* second = popupFor("won");
    ASSERT_NE(second->getBoosterClockHolder(), nullptr);
    second->hide();
    // Checked without passing a frame, so hide() itself has to drop the clock and not a later
    // update.
    EXPECT_EQ(second->getBoosterClockHolder(), nullptr) << "closing takes the clock";

    boosters->clearActiveBoosters(true);
    boosters->setSettings({});
    MetaClock::setSource(nullptr);
    GVUtils::resetLocalization();
}

// Needs no fixture, because the function works on plain text. A percent sign that does not begin
// "%d" and a "%s" stay as they are, which a printf-style formatter would not promise. Text without
// a placeholder, the empty one included, comes back unchanged.
TEST(CardPopupText, OnlyTheFirstPercentDIsFilled) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Tactics recharge %d% faster", "Tactics recharge 25% faster"},
        {"%d and %d", "25 and %d"},
        {"100% sure, %s", "100% sure, %s"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VLUIMapDeckBuilderPopup::fillPercent(c.text, 25), c.expected) << c.text;
}

// The role badge explains the card's role, the tower or tactic sentence
// first; a release of the badge or a focus click shows the tooltip, the
// badge's focus leaving hides it. Without the tooltip style the badge stays
// silent.
TEST_F(CardPopupTest, TheRoleBadgeExplainsTheRoleForTheCardsKind) {
    // One font description serves both the title and the main text of the tooltip.
    const ValueMap font{{"name", Value("DejaVuSans-Bold.ttf")},
                        {"size", Value(13)},
                        {"color", Value(ValueMap{{"r", Value(0)}, {"g", Value(0)}, {"b", Value(0)}})}};
    // The style has to be there before a pop-up is created, since the tooltip is made with it. The
    // fixture's TearDown() does not clear these settings, so the test erases the entry itself.
    GameSettings::getInstance()->tooltipSettings["tooltip_deck_stats"] =
        Value(ValueMap{{"title_text", Value(ValueMap{{"font", Value(font)}})},
                       {"main_text", Value(ValueMap{{"font", Value(font)}})}});
    addFrames({{"skill_info_tooltip_0001.png", 0, 0, 96, 76},
               {"skill_info_tooltip_0001_arrow.png", 0, 0, 24, 14}});
    struct Case {
        const char* card;
        // A null role leaves the record without card_role_type, and the texts of the star role are
        // then expected.
        const char* role;  // none: the default role
        const char* titleKey;
        const char* kindKey;
        const char* roleKey;
    };
    const Case cases[] = {
        {"post_tower", nullptr, "UI_ROLE_STAR_TITLE", "UI_ROLE_TOWER_DESC", "UI_ROLE_STAR_DESC"},
        {"guard_card", "SUPPORT", "UI_ROLE_SUPPORT_TITLE", "UI_ROLE_TACTIC_DESC",
         "UI_ROLE_SUPPORT_DESC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // The record is a copy, so the role added below applies to this pop-up alone. That extra
        // entry is also why popupFor() is not used in this loop.
        ValueMap record = CardManager::getInstance()->getCardData(c.card);
        record["key"] = c.card;
        if (c.role != nullptr) record["card_role_type"] = c.role;
        VLUIMapDeckBuilderPopup* popup = VLUIMapDeckBuilderPopup::create(screen, record, false);
        ASSERT_NE(popup, nullptr);
        screen->addChild(popup);
        GVUITooltip* tooltip = popup->getRoleTooltip();
        ASSERT_NE(tooltip, nullptr);
        EXPECT_FALSE(tooltip->isVisible());
        EXPECT_EQ(tooltip->getTitleLabel()->getString(), GVUtils::getLocalizedString(c.titleKey));
        EXPECT_EQ(tooltip->getMainLabel()->getString(),
                  GVUtils::getLocalizedString(c.kindKey) + " " +
                      GVUtils::getLocalizedString(c.roleKey));

        popup->onRoleButtonTouch(int(engine::ui::Widget::TouchEventType::BEGAN));
        EXPECT_FALSE(tooltip->isVisible()) << "only a release shows it";
        popup->onRoleButtonTouch(int(engine::ui::Widget::TouchEventType::ENDED));
        EXPECT_TRUE(tooltip->isVisible());
        // The badge has to receive the focus before it can lose it: the first call moves the focus
        // from nothing to the badge and the second takes it away.
        GVFocus::changeFocus(nullptr, popup->getRoleButton());
        GVFocus::changeFocus(popup->getRoleButton(), nullptr);
        EXPECT_FALSE(tooltip->isVisible()) << "the badge lost the focus";
        // The tooltip was hidden just before, so its being visible afterwards is due to the click.
        popup->getRoleButton()->click();
        EXPECT_TRUE(tooltip->isVisible());
        popup->hide();
        // Lets the closing finish before the next card's pop-up is added.
        run(0.5f);
    }

    // From here on no style exists, so the next pop-up is built without a tooltip.
    GameSettings::getInstance()->tooltipSettings.erase("tooltip_deck_stats");
    VLUIMapDeckBuilderPopup* plain = popupFor("post_tower");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRoleTooltip(), nullptr);
    // The release must simply do nothing when there is no tooltip to show; returning from the call
    // is the check.
    plain->onRoleButtonTouch(int(engine::ui::Widget::TouchEventType::ENDED));
}

}  // namespace
