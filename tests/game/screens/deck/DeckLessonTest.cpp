/*
 * Plays the two deck lessons of the DeckTutorial singleton by touch, through the real deck screen
 * and card pop-up, and checks the lesson's step, target and saved flag after each move. A test
 * seeds the cards with setCatalogue, calls startLesson to show the map and bring the lesson to its
 * deck button, then openScreen, which needs that map. From there taps drive the screen, the screen
 * reports to the lesson, and run() lets the pauses between steps pass. Cards, tooltip settings,
 * focus and the lesson itself live in singletons that outlast a test, so TearDown and the looping
 * tests put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/save/GameSave.h"
#include "game/screens/deck/PowerUpDescriptionPopUp.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderItem.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/CaseSounds.h"
#include "tests/game/LabelFit.h"
#include "tests/game/LessonBubbleFit.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using Item = VLUIMapDeckBuilderItem;
using Popup = VLUIMapDeckBuilderPopup;

// Wraps plain strings as Values, the form in which the deck and the starting collection are given
// to the card settings.
ValueVector names(const std::vector<std::string>& list) {
    ValueVector out;
    for (const std::string& name : list) out.emplace_back(name);
    return out;
}

// The map's deck lessons followed through the real deck screen, its cards
// and the card pop-up, on the campaign map. The archer (in the deck) has a
// base skill, two skills to learn and points to spend; the garrison is an
// unlocked tower of the collection; the soldier a tactic of the deck.
class DeckLessonTest : public test::MapTest {
protected:
    // The base fixture comes up first and goes down last in TearDown; the frames and tooltip
    // settings are in place before any screen is made.
    void SetUp() override {
        MapTest::SetUp();
        addFrames({{"card_face.png", 0, 0, 80, 104},
                   {"card_small_face.png", 0, 0, 72, 96},
                   {"deck_slot_tower.png", 0, 0, 72, 96},
                   {"deck_slot_tactic.png", 0, 0, 72, 96},
                   {"menues_back_button.png", 0, 0, 64, 56},
                   {"card_info_equip_button_0001.png", 0, 0, 100, 40},
                   {"card_info_container_big.png", 0, 0, 120, 120},
                   {"card_info_skill_container_0002.png", 0, 0, 470, 128},
                   {"card_info_skill_select0001.png", 0, 0, 96, 96},
                   {"card_info_skill_icon_currencie.png", 0, 0, 20, 20},
                   {"card_info_skill_button_reload.png", 0, 0, 30, 30},
                   {"skill_info_tooltip_0001.png", 0, 60, 60, 60},
                   {"skill_info_tooltip_0001_arrow.png", 60, 60, 20, 20},
                   {"carta_shine.png", 0, 0, 100, 130},
                   {"boton_shine.png", 0, 0, 110, 44}});
        // Copied before the entry below is written and before the ASSERT on the sound device:
        // googletest runs TearDown even after a fatal failure here, and TearDown writes this copy
        // back.
        savedTooltips = GameSettings::getInstance()->tooltipSettings;
        const ValueMap text{{"font", Value(ValueMap{{"name", Value("DejaVuSans-Bold.ttf")},
                                                    {"size", Value(13)}})}};
        GameSettings::getInstance()->tooltipSettings["tooltip_deck_power_up_description"] =
            ValueMap{{"title_text", Value(text)}, {"main_text", Value(text)}};
        ASSERT_TRUE(sounds.start()) << "no sound device";
        // Eight slots, towers at 0 to 3 and tactics at 4 to 7. Only 0 and 4 are filled, so slot 1
        // is the first empty tower slot, the one the deck lesson must choose.
        setCatalogue({"archer", "card_tower_locked", "card_tower_locked", "card_tower_locked",
                      "soldier", "card_tactic_locked", "card_tactic_locked", "card_tactic_locked"},
                     true);
    }
    // Undoes SetUp in reverse. The settings, the cards and the focus context belong to singletons,
    // so whatever is left in them would reach the next test.
    void TearDown() override {
        test::stopCaseSounds();
        GameSettings::getInstance()->tooltipSettings = savedTooltips;
        CardManager::getInstance()->setSettings({});
        GVFocusController::getInstance()->reset();
        MapTest::TearDown();
    }

    static DeckTutorial* lesson() { return DeckTutorial::getInstance(); }

    // Fills the card manager in two parts: the settings say which cards exist and what the deck
    // holds, then load gives the player's own state of each card. With garrisonWon false the
    // collection has no unlocked tower for the deck lesson.
    void setCatalogue(const std::vector<std::string>& deck, bool garrisonWon) {
        // One skill of three levels, with one entry in points and one id for each: skill("fire",
        // 0) gives the sprite fire.png and the ids fire_1, fire_2 and fire_3.
        const auto skill = [](const char* key, int type) {
            return Value(ValueMap{{"key", Value(key)},
                                  {"type", Value(type)},
                                  {"points", Value(ValueVector{Value(1), Value(2), Value(3)})},
                                  {"sprite", Value(std::string(key) + ".png")},
                                  {"id", Value(ValueVector{Value(std::string(key) + "_1"),
                                                           Value(std::string(key) + "_2"),
                                                           Value(std::string(key) + "_3")})}});
        };
        // Starts from defaults common to the cards and lets extra add to them or replace them, key
        // by key. The archer alone passes extras, so the other three have no skills.
        const auto card = [](int type, ValueMap extra = {}) {
            ValueMap record{{"type", Value(type)},
                            {"rarity", Value("common")},
                            {"icon_new", Value("card_face.png")},
                            {"small_icon_new", Value("card_small_face.png")},
                            {"can_be_winned", Value(true)}};
            for (const auto& [key, value] : extra) record[key] = value;
            return Value(record);
        };
        // Fire stands before long in unlockable_skills, and the skill lesson is expected to pick
        // fire.
        const Value archer = card(
            5, {{"level_points", Value(2)},
                {"skills_upgrades_limit", Value(2)},
                {"base_skill", Value(ValueMap{{"key", Value("steady")},
                                              {"points", Value(ValueVector{Value(2)})},
                                              {"sprite", Value("steady.png")},
                                              {"id", Value("steady_1")}})},
                {"unlockable_skills", Value(ValueVector{skill("fire", 0), skill("long", 1)})}});
        // One table for the three rarities: level 2 asks for 10 xp and no coins. The archer's 25
        // xp meets that and the other cards' 0 does not, so no test has to provide coins.
        const Value level(ValueMap{{"2", Value(ValueMap{{"xp", Value(10)}, {"coins", Value(0)}})}});
        CardManager* cards = CardManager::getInstance();
        cards->setSettings(
            {{"cards", Value(ValueMap{{"archer", archer},
                                      {"garrison", card(6)},
                                      {"wall", card(5)},
                                      {"soldier", card(0)}})},
             {"deck", Value(names(deck))},
             {"cards_init_collection", Value(names({"archer", "garrison", "wall", "soldier"}))},
             {"cards_rarity_progression",
              Value(ValueMap{{"common", level}, {"tower", level}, {"tactic", level}})}});
        // The archer holds copies enough for its next level.
        const auto state = [](bool won, int copies) {
            return Value(ValueMap{{"level", Value(1)}, {"xp", Value(copies)}, {"winned", Value(won)}});
        };
        cards->load({{"cards", Value(ValueMap{{"archer", state(true, 25)},
                                              {"garrison", state(garrisonWon, 0)},
                                              {"wall", state(false, 0)},
                                              {"soldier", state(true, 0)}})}});
    }
    // The deck lesson (or the skill lesson) started by the map, its hand on
    // the deck button.
    void startLesson(bool skills) {
        // One star record for each of stages 1 and 2, three stars each, which opens the flag of
        // stage 3 that the deck lesson ends on.
        setStages({{1, 3}, {2, 3}});
        // Every lesson counts as seen while the map arrives, so none starts by itself. Clearing a
        // single flag afterwards makes just that lesson due for the check called by hand below.
        markMapLessonsSeen(true);
        map = showMap();
        // A failed ASSERT returns from this helper, not from the test that called it; a caller
        // that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE, as the bubble test
        // does.
        ASSERT_NE(map, nullptr);
        if (skills) {
            GameSave::getInstance()->setTutorialDeckSkillViewed(false);
        } else {
            GameSave::getInstance()->setTutorialDeckViewed(false);
        }
        lesson()->checkMapTutorials(0);
        // Even with a delay of 0 the lesson waits out an arrival pause of 1.6 s; the other 0.05 s
        // is margin.
        run(1.65f);
        ASSERT_EQ(lesson()->getStep(), 2);
    }
    // Needs the map from startLesson, since the screen is added to its UI layer. The half second
    // lets the screen open and the lesson take its next step.
    void openScreen() {
        screen = keep(VLUIMapDeckBuilder::create());
        map->getMapLayerUI()->addChild(screen);
        run(0.5f);
    }
    // The middle of the node's own box, whatever its anchor: an 80 x 104 icon is touched at (40,
    // 52) in its own space. Touches use this point, while the lesson's targets are compared with
    // worldOf.
    static Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // The node's position as its parent places it, turned into world space, so the node must have
    // a parent.
    static Vec2 worldOf(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Each tap's sounds heard and ended, as a device ends them: left
    // playing, the buttons' clicks would fill their profile.
    void tap(engine::Node* node) {
        // Worked out once, so that the finger goes down and up at the same point even if the node
        // moves or scales under the touch.
        const Vec2 at = centreOf(node);
        touch(Finger::Down, at);
        touch(Finger::Up, at);
        frame();
        sounds.poll();
    }
    void tap(Item* item) { tap(item->getIcon()); }
    // Looks through the deck first and the collection second, so a card found in both gives its
    // deck item. A missing key records a failure and returns null.
    Item* item(const std::string& key) const {
        for (const auto* items : {&screen->getDeckItems(), &screen->getCollectionItems()}) {
            for (Item* each : *items) {
                if (each->getCardKey() == key) return each;
            }
        }
        ADD_FAILURE() << "no card " << key;
        return nullptr;
    }
    // Finds the pop-up by its type among the screen's children; null is how the tests see that it
    // is closed.
    Popup* openPopup() const {
        for (engine::Node* child : screen->getChildren()) {
            if (auto* popup = dynamic_cast<Popup*>(child)) return popup;
        }
        return nullptr;
    }
    // Finds a skill's page by its base key, such as "fire", not by a levelled id such as "fire_1".
    // A missing page records a failure and returns null.
    static VLUIMapDeckBuilderPowerUp* page(Popup* popup, const std::string& key) {
        for (VLUIMapDeckBuilderPowerUp* each : popup->getSkillPages()) {
            if (each->getBaseKey() == key) return each;
        }
        ADD_FAILURE() << "no page " << key;
        return nullptr;
    }

    // Set by startLesson and replaced each time a looping test starts the lesson again.
    MapScene* map = nullptr;
    VLUIMapDeckBuilder* screen = nullptr;
    // The game's sound engine heard on the loopback device.
    test::HeardSounds sounds;
    ValueMap savedTooltips;
};

TEST_F(DeckLessonTest, TheDeckLessonIsFollowedThroughTheScreenAsAPlayerDoes) {
    startLesson(false);
    openScreen();
    // The garrison is not in the deck, so this is its item in the collection.
    Item* garrison = item("garrison");
    ASSERT_NE(garrison, nullptr);
    EXPECT_EQ(lesson()->getTarget(), screen->getItemScreenPosition(garrison))
        << "the hand goes from the deck button to the lesson's card";
    EXPECT_TRUE(lesson()->isActive());
    EXPECT_EQ(lesson()->getStep(), 3);
    EXPECT_EQ(GVFocusController::getInstance()->getCurrentContext(), "tutorial");
    // The target is a point on the screen, so a list that scrolled would carry the card out from
    // under the hand.
    EXPECT_FALSE(screen->getListView()->isTouchEnabled());

    // Cards the lesson does not point at, and the back button, refuse.
    tap(item("archer"));
    tap(item("soldier"));
    EXPECT_EQ(openPopup(), nullptr);
    screen->hide();
    EXPECT_FALSE(screen->isHiding());

    tap(garrison);
    Popup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // Step 1 is the lesson's pause between steps. It lasts until the run below is over, and the
    // equip button must be dead meanwhile.
    EXPECT_EQ(lesson()->getStep(), 1);
    // The handler is called directly with a finished touch, so the refusal comes from the lesson's
    // state and cannot be a touch that missed the button.
    popup->onEquipButtonTouch(int(engine::ui::Widget::TouchEventType::ENDED));
    EXPECT_FALSE(screen->isEquipping()) << "the equip button waits for the lesson's pointer";
    run(0.55f);
    ASSERT_TRUE(lesson()->isWaitingEquipButton());
    EXPECT_EQ(lesson()->getTarget(), worldOf(popup->getEquipButton()));
    popup->hide();
    EXPECT_FALSE(popup->isHidden()) << "the lesson keeps the pop-up open at its equip step";

    tap(popup->getEquipButton());
    ASSERT_TRUE(screen->isEquipping());
    EXPECT_EQ(openPopup(), nullptr);
    ASSERT_TRUE(lesson()->isWaitingCardEquipped());
    const std::vector<Item*> deck = screen->getDeckItems();
    // The hand's point is shifted from the slot, by 25 on a notched screen and 33 on others, and
    // 43 down: a slot at (300, 200) gives (333, 157) without a notch.
    EXPECT_EQ(lesson()->getTarget(),
              worldOf(deck[1]) + Vec2(GVUtils::isNotchedScreen() ? 25.0f : 33.0f, -43));
    run(0.2f);
    // Slot 0 holds the archer. Slot 2 is empty as well, so its stillness shows that the lesson
    // marks one slot and not every free one.
    EXPECT_TRUE(deck[1]->isWobbling()) << "the first empty tower slot takes the card";
    EXPECT_FALSE(deck[2]->isWobbling()) << "only the slot the lesson points at";
    EXPECT_NE(deck[1]->getIcon()->getChildByName("lesson_shine"), nullptr);
    screen->onCoverTouch(nullptr);
    EXPECT_TRUE(screen->isEquipping()) << "a touch beside the deck does not end a lesson's equip";

    // The deck and the saved flag are read before any time passes, so neither may depend on the
    // pause that follows.
    tap(deck[1]);
    EXPECT_EQ(CardManager::getInstance()->getDeck()[1].asString(), "garrison");
    EXPECT_TRUE(GameSave::getInstance()->getTutorialDeckViewed()) << "saved on the equip itself";
    run(0.45f);
    ASSERT_TRUE(lesson()->isWaitingDeckClose());
    EXPECT_EQ(lesson()->getTarget(), worldOf(screen->getBackButton()));
    run(0.4f);
    EXPECT_FALSE(screen->getListView()->isTouchEnabled()) << "the list stays still to the end";

    // Counting has to begin before hide() so that the event is not missed; the tally is read
    // through the pointer once the screen has had time to close.
    int* closed = count(VLUIMapDeckBuilder::kMenuClosedEvent);
    screen->hide();
    EXPECT_TRUE(screen->isHiding());
    // The step changes as soon as hide() is accepted, but the hand is checked on the flag only
    // after the closing time has run.
    EXPECT_TRUE(lesson()->isWaitingStageThree());
    EXPECT_EQ(GVFocusController::getInstance()->getCurrentContext(), "tutorial");
    run(0.5f);
    EXPECT_EQ(*closed, 1);
    ASSERT_NE(map->getFlag(3), nullptr);
    EXPECT_EQ(lesson()->getTarget(), onScreen(map->getFlag(3))) << "the lesson goes on to the next stage's flag";
}

TEST_F(DeckLessonTest, ADeckWithNothingToPointAtEndsTheLesson) {
    // Each case takes away one of the two things the lesson needs. In the first, slot 1 is free
    // but the garrison is not won; in the second the garrison is won, but the archer and the wall
    // fill both tower slots of this four-slot deck.
    struct Case {
        const char* name;
        std::vector<std::string> deck;
        bool garrisonWon;
    } cases[] = {
        {"no unlocked tower in the collection",
         {"archer", "card_tower_locked", "soldier", "card_tactic_locked"},
         false},
        // Else the lesson would wait for ever at its equip step.
        {"no empty tower slot", {"archer", "wall", "soldier", "card_tactic_locked"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lesson is a singleton, so the step and kind left by the case before would otherwise
        // carry into this one.
        DeckTutorial::resetInstanceForTesting();
        setCatalogue(c.deck, c.garrisonWon);
        startLesson(false);
        openScreen();
        // The lesson ends as the screen opens and is saved as seen, so it does not become due
        // again on the next visit.
        EXPECT_FALSE(lesson()->isActive());
        EXPECT_TRUE(GameSave::getInstance()->getTutorialDeckViewed());
        // item() runs in both cases, so a garrison missing from the screen fails the test even
        // where it is not tapped.
        if (Item* garrison = item("garrison"); c.garrisonWon && garrison != nullptr) {
            tap(garrison);
            EXPECT_NE(openPopup(), nullptr) << "the screen works as without a lesson";
        }
        // Each round opens a screen of its own on a new map, so the old one is taken off first.
        screen->removeFromParent();
    }
}

// The steps run from 3 at the card, through the page with the skill points, to 19 at the skill and
// 20 at its description. Buying the skill ends the lesson.
TEST_F(DeckLessonTest, TheSkillLessonLeadsFromTheCardToItsFirstSkill) {
    startLesson(true);
    ASSERT_EQ(lesson()->getSkillCardName(), "archer");
    CardManager* cards = CardManager::getInstance();
    // Its two points already spent on the long shots; the lesson's first
    // page lets the refund give them back.
    cards->setSkillLevel("archer", 1, "long");
    openScreen();
    ASSERT_EQ(lesson()->getStep(), 3);
    Item* archer = item("archer");
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(lesson()->getTarget(), screen->getItemScreenPosition(archer));

    tap(archer);
    Popup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The archer's 25 xp is beyond the 10 that level 2 asks for, so without the lesson this
    // opening would level it up, as the end of the test shows.
    EXPECT_EQ(cards->getCardLevel("archer"), 1) << "no level-up while the lesson runs";
    EXPECT_EQ(sounds.count("vl_sfx_upgradecard"), 0);
    EXPECT_EQ(lesson()->getSkillKey(), "fire");
    run(0.55f);
    ASSERT_TRUE(lesson()->isWaitingCardEquipAndUpgrade());

    // The refund takes long back to level 0 and frees both points, yet leaves the lesson on the
    // same page. Without those points fire could not be bought later.
    tap(popup->getResetSkillsButton());
    EXPECT_EQ(cards->getSkillLevel("archer", "long"), 0) << "the refund works on this page";
    EXPECT_EQ(cards->getAvailableSkillPoints("archer"), 2);
    EXPECT_TRUE(lesson()->isWaitingCardEquipAndUpgrade());
    popup->hide();
    frame();
    EXPECT_FALSE(popup->isHidden()) << "closing only turns the lesson's page";
    ASSERT_EQ(lesson()->getStep(), 19);

    tap(page(popup, "long"));
    EXPECT_FALSE(page(popup, "long")->isSelected()) << "not the skill the lesson points at";
    EXPECT_EQ(lesson()->getStep(), 19);
    // The first tap selects the page and shows its description without learning the skill. The
    // second tap, made once step 20 is reached, spends the points.
    tap(page(popup, "fire"));
    EXPECT_TRUE(page(popup, "fire")->isSelected());
    PowerUpDescriptionPopUp* description = popup->getPowerUpDescription();
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->isShown());
    run(0.55f);
    ASSERT_EQ(lesson()->getStep(), 20);
    tap(popup->getPanel());
    EXPECT_TRUE(description->isShown()) << "the lesson points at the description: it stays";

    tap(page(popup, "fire"));
    EXPECT_EQ(cards->getSkillLevel("archer", "fire"), 1);
    EXPECT_FALSE(lesson()->isActive());
    EXPECT_TRUE(GameSave::getInstance()->getTutorialDeckSkillViewed());
    popup->hide();
    EXPECT_TRUE(popup->isHidden()) << "the pop-up closes once the lesson is over";

    // With the lesson over, the same card's pop-up levels it up as it opens.
    run(0.5f);
    // The item is looked up anew instead of reusing the earlier pointer. The sound was counted 0
    // times before, so a count of 1 belongs to this opening.
    tap(item("archer"));
    ASSERT_NE(openPopup(), nullptr);
    EXPECT_EQ(cards->getCardLevel("archer"), 2);
    EXPECT_EQ(sounds.count("vl_sfx_upgradecard"), 1);
}

// The skill lesson's first bubble stands above the skill points it tells
// of, on the bundle's art, and leaves them in sight. The box grows upward
// from a fixed bottom, so a longer text cannot lower it: English and the
// right-to-left Arabic stand for the other languages.
TEST_F(DeckLessonTest, TheSkillPointsBubbleLeavesTheSkillPointsInSight) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The sheets' frames in place of the fixture's plain ones of the same names.
    const char* sheets[] = {"GV4/Sprites/HD/deck-builder.plist", "GV4/Sprites/HD/end-stage.plist"};
    for (const char* sheet : sheets) {
        // The plain frames leave the cache first, so that their names are free when the sheet's
        // frames go in.
        frames->removeSpriteFramesFromFile(sheet);
        frames->addSpriteFramesWithFile(sheet);
    }
    test::forEachLanguage([&](const std::string& table) {
        // The callback is called for each language table; returning early skips those that are not
        // measured.
        if (table != "Localized_en" && table != "Localized_ar") return;
        SCOPED_TRACE(table);
        DeckTutorial::resetInstanceForTesting();
        ASSERT_NO_FATAL_FAILURE(startLesson(true));
        openScreen();
        tap(item("archer"));
        Popup* popup = openPopup();
        ASSERT_NE(popup, nullptr);
        run(1.5f);  // the bubble's pop-in and the points' call-out over
        ASSERT_TRUE(lesson()->isWaitingCardEquipAndUpgrade());
        GVUITooltip* bubble = lesson()->getTooltip();
        ASSERT_NE(bubble, nullptr);
        ASSERT_TRUE(bubble->isVisible());
        engine::Node* points = popup->getSkillPointsLabel()->getParent();
        const engine::Rect box = test::worldRect(bubble->getBox());
        const engine::Rect icon = test::worldRect(points);
        EXPECT_FALSE(test::overlap(box, icon))
            << "box " << box.getMinX() << "," << box.getMinY() << " " << box.size.width << "x"
            << box.size.height << " over the points at " << icon.getMinX() << "," << icon.getMinY() << " "
            << icon.size.width << "x" << icon.size.height;
        // The next language opens its own screen on a new map.
        screen->removeFromParent();
    });
    // An ASSERT inside the lambda returns from the lambda alone, so the sheets' frames are removed
    // here even after a failed check.
    for (const char* sheet : sheets) frames->removeSpriteFramesFromFile(sheet);
}

}  // namespace
