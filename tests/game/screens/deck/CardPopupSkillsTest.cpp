/*
 * These tests drive the deck builder's card pop-up, its skill pages and its skill description,
 * checking what they show and what they change in the card manager. Two tests call text formatters
 * directly; the rest share a fixture that loads three made-up cards, a clean save, plain art and a
 * sound recorder, then puts the shared settings and hooks back. A test usually sets card levels,
 * skill levels or stats first, opens the pop-up or builds a page, sends it taps, then compares
 * labels, positions and sounds with the manager's state. That order matters, because pages take
 * their level when built and opening a pop-up can itself level the card up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/Touch.h"
#include "engine/platform/Image.h"
#include "engine/text/Label.h"
#include "engine/text/LabelLetter.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/core/GVGameObject.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/MetaClock.h"
#include "game/save/GameSave.h"
#include "game/screens/deck/PowerUpDescriptionPopUp.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/LabelFit.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using Popup = VLUIMapDeckBuilderPopup;
using Page = VLUIMapDeckBuilderPowerUp;

ValueVector list(std::initializer_list<Value> values) { return ValueVector(values); }

// The two bounds are kept even when equal, since a record with 10 and 10 is shown as "10" and one
// with 10 and 14 as "10-14".
ValueMap damage(int low, int high) { return {{"min", Value(low)}, {"max", Value(high)}}; }

std::string loc(const char* key) { return GVUtils::localize(key); }

// Expected texts round up: 2.3 shows as "3", and a rise of 1.7 as "+2". The same rule on a
// shortened cooldown turns -1.5 into -1 and -0.5 into 0, and a zero change is left empty. A factor
// is shown as its distance from 1, so 1.25 reads "25%" and 0.9 reads "-10%". A duration keeps its
// fraction in the value, "1.5", but not in the change.
TEST(CardStatText, ValuesAndNextLevelChanges) {
    const std::string seconds = loc("SECONDS_ABBREVIATION");
    struct Case {
        const char* name;
        // The key picks the format, but the value's type counts as well: a plain 8 under "damage"
        // is shown as a number, not as a range.
        const char* key;
        Value current;
        Value next;  // none: only the value's text is checked
        std::string value;
        // For a damage record this holds the rise of both bounds: from 10-10 to 12-13 gives
        // "+2-3". It shrinks to a single "+2" only when both levels have one damage; 10-14 to
        // 12-16 stays "+2-2". For a range it is the next level's word, not a difference, and is
        // empty when 330 and 340 share a word.
        std::string change;
    } cases[] = {
        {"a damage range", "damage", Value(damage(10, 14)), Value(), "10-14", ""},
        {"one damage", "damage", Value(damage(10, 10)), Value(), "10", ""},
        {"one damage rising evenly", "damage", Value(damage(10, 10)), Value(damage(12, 12)), "10",
         "+2"},
        {"one damage becoming a range", "damage", Value(damage(10, 10)), Value(damage(12, 13)),
         "10", "+2-3"},
        {"a range rising", "damage", Value(damage(10, 14)), Value(damage(12, 16)), "10-14",
         "+2-2"},
        {"a damage that does not rise", "damage", Value(damage(10, 14)), Value(damage(10, 14)),
         "10-14", ""},
        {"a plain number under a damage key", "damage", Value(8), Value(9), "8", "+1"},
        {"a factor", "factor", Value(1.25f), Value(1.5f), "25%", "+25%"},
        {"a factor below one", "factor", Value(0.9f), Value(0.8f), "-10%", "-10%"},
        {"a multiplier", "multiplier", Value(1.5f), Value(3.0f), "x 2", "+ x2"},
        {"a float", "speed", Value(2.3f), Value(4.0f), "3", "+2"},
        {"an integer", "bounces", Value(7), Value(5), "7", "-2"},
        {"an integer the next level leaves out", "bounces", Value(7), Value(), "7", ""},
        {"a cooldown shortened by less than a second", "cooldown", Value(2.0f), Value(1.5f),
         "2" + seconds, ""},
        {"a cooldown shortened", "cooldown", Value(2.0f), Value(0.5f), "2" + seconds,
         "-1" + loc("SECONDS_ABBREVIATION.")},
        {"a cooldown lengthened", "cooldown", Value(2.0f), Value(2.5f), "2" + seconds,
         "+1" + seconds},
        {"a duration lengthened", "duration", Value(1.5f), Value(3.0f), "1.5" + seconds,
         "+2" + seconds},
        {"a range", "range", Value(330), Value(370), loc("RANGE_1"), loc("RANGE_2")},
        {"a range within its band", "range", Value(330), Value(340), loc("RANGE_1"), ""},
        {"more targets", "max_targets", Value(3), Value(5), "3", "+ 2"},
        {"the ability's cooldown", "cooldown_ability", Value(12.0f), Value(10.0f),
         "12" + seconds, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Popup::formatStatValue(c.key, c.current), c.value) << c.name;
        // A row with no next value still makes the call when its expected change is empty, so the
        // formatter has to accept a none value and return empty text. The row for an integer the
        // next level leaves out depends on this.
        if (c.next.getType() != Value::Type::NONE || c.change.empty()) {
            EXPECT_EQ(Popup::formatNextLevelChange(c.key, c.current, c.next), c.change) << c.name;
        }
    }
}

TEST(CardStatText, OnlyTheFirstPercentSIsFilled) {
    // The result is plain text substitution, not printf formatting: the second %s and the %d have
    // no arguments here and must come through untouched.
    EXPECT_EQ(Popup::fillString("in %s, then %s %d", "the swamp"), "in the swamp, then %s %d");
    EXPECT_EQ(Popup::fillString("no place", "x"), "no place");
}

// A tower card with a base skill and two unlockable skills, a tactic card
// with only unlockable skills, and a tower earned with stars; the pop-up's
// art as plain frames of distinct sizes, and the sounds recorded.
class CardSkillsTest : public test::ScreensTest {
protected:
    // Shared state is replaced here in steps that TearDown undoes: the save, two tooltip styles,
    // the sound hooks and the card settings. The card settings go in before the saved cards are
    // loaded, so the load finds the cards it names already defined.
    void SetUp() override {
        ScreensTest::SetUp();
        GameSave::getInstance()->resetForTesting();
        addFrames({{"card_face.png", 0, 0, 80, 104},
                   {"card_info_container_big.png", 0, 0, 120, 120},
                   {"card_info_equip_button_0001.png", 0, 0, 100, 40},
                   {"card_info_equip_button_0003.png", 0, 0, 100, 40},
                   {"card_info_stats_button0001.png", 0, 0, 90, 36},
                   {"card_info_stats_button0002.png", 0, 0, 90, 36},
                   {"card_info_skill_container_0001.png", 0, 0, 470, 128},
                   {"card_info_skill_container_0002.png", 0, 0, 470, 128},
                   {"card_info_skill_select0001.png", 0, 0, 96, 96},
                   {"card_info_skill_select0003.png", 0, 0, 98, 98},
                   {"card_info_SpecialSkill_select_0001.png", 0, 0, 94, 94},
                   {"card_info_skill_bar0002.png", 0, 0, 12, 6},
                   {"card_info_skill_icon_currencie.png", 0, 0, 20, 20},
                   {"card_info_skill_button_reload.png", 0, 0, 30, 30},
                   {"skill_info_tooltip_0001.png", 0, 60, 60, 60},
                   {"skill_info_tooltip_0001_arrow.png", 60, 60, 20, 20}});
        // The copy is taken before the two styles below are overwritten; taken later, it would
        // carry the test styles into whatever runs next.
        savedTooltips = GameSettings::getInstance()->tooltipSettings;
        // One small style serves as title and main text for both tooltip kinds, because these
        // tests compare the wording of tooltips and not their fonts.
        const ValueMap text{{"font", Value(ValueMap{{"name", Value("DejaVuSans-Bold.ttf")},
                                                    {"size", Value(13)}})}};
        for (const char* style : {"tooltip_deck_stats", "tooltip_deck_power_up_description"}) {
            GameSettings::getInstance()->tooltipSettings[style] =
                ValueMap{{"title_text", Value(text)}, {"main_text", Value(text)}};
        }
        // Installing returns the calls that were in place, which TearDown needs. The recorder
        // holds a pointer to this fixture, so it must be uninstalled before the fixture is
        // destroyed.
        soundsBefore = GVSoundHooks::install({[this](const std::string& name) { sounds.push_back(name); }, {}, {}});
        // A skill has three levels: the points list holds the price of each, and the ids are the
        // key with _1, _2 and _3 added. The price of the next level is found at the index of the
        // current one, so "fire" with 1, 2, 4 costs 1 at level 0 and 4 at level 2.
        const auto skill = [](const char* key, int type, ValueVector points) {
            return Value(ValueMap{{"key", Value(key)},
                                  {"type", Value(type)},
                                  {"points", Value(points)},
                                  {"sprite", Value(std::string(key) + ".png")},
                                  {"id", Value(list({Value(std::string(key) + "_1"),
                                                     Value(std::string(key) + "_2"),
                                                     Value(std::string(key) + "_3")}))}});
        };
        // Cards differ only by type and by what the extra map adds. Two level points make a level
        // 1 card worth 2 skill points and a level 3 card worth 6, figures the purchase and refund
        // tests count on.
        const auto card = [&](int type, ValueMap extra) {
            ValueMap record{{"type", Value(type)},
                            {"rarity", Value("common")},
                            {"icon_new", Value("card_face.png")},
                            {"level_points", Value(2)},
                            {"can_be_winned", Value(true)},
                            {"skills_upgrades_limit", Value(2)},
                            {"unlockable_skills",
                             Value(list({skill("fire", 0, list({Value(1), Value(2), Value(4)})),
                                         skill("long", 1, list({Value(2), Value(3), Value(5)}))}))}};
            // Extra entries are written last, so one with the same key as a default replaces it.
            for (const auto& [key, value] : extra) record[key] = value;
            return Value(record);
        };
        // Unlike the unlockable skills, the base skill has a single price and one id as a plain
        // string, not a list.
        const Value base(ValueMap{{"key", Value("steady")},
                                  {"points", Value(list({Value(2)}))},
                                  {"sprite", Value("steady.png")},
                                  {"id", Value("steady_1")}});
        // Levels are counted by rarity and priced by kind.
        const Value levels(ValueMap{{"2", level(10)}, {"3", level(20)}, {"4", level(40)}});
        // The same level table stands under the rarity and under both kinds, so a lookup by either
        // gives the same 10, 20 and 40 copies for levels 2, 3 and 4.
        CardManager::getInstance()->setSettings(
            {{"cards", Value(ValueMap{{"archer", card(5, {{"base_skill", base}})},
                                      {"bombs", card(2, {})},
                                      {"quake", card(7, {{"stars_needed", Value(30)}})}})},
             {"deck", Value(list({Value("archer"), Value("bombs")}))},
             {"cards_init_collection", Value(list({Value("archer"), Value("bombs")}))},
             {"cards_rarity_progression",
              Value(ValueMap{{"common", levels}, {"tower", levels}, {"tactic", levels}})}});
        // The archer and the bombs start owned at level 1 with no copies, so opening them does not
        // level them up. The quake gets an empty record, neither won nor levelled, and so opens as
        // a locked card.
        const Value fresh(ValueMap{{"level", Value(1)}, {"xp", Value(0)}, {"winned", Value(true)}});
        CardManager::getInstance()->load({{"cards", Value(ValueMap{{"archer", fresh},
                                                                   {"bombs", fresh},
                                                                   {"quake", Value(ValueMap{})}})}});
    }
    // The hooks go back first, while the fixture they point to is still whole, and the base class
    // is torn down last, in the reverse of SetUp. Empty card settings keep the made-up cards out
    // of later tests.
    void TearDown() override {
        GVSoundHooks::install(std::move(soundsBefore));
        GameSettings::getInstance()->tooltipSettings = savedTooltips;
        CardManager::getInstance()->setSettings({});
        GameSave::getInstance()->resetForTesting();
        ScreensTest::TearDown();
    }
    // Copies are stored under "xp". The coin price is zero, so a level-up in these tests depends
    // on copies alone.
    static Value level(int copies) {
        return Value(ValueMap{{"xp", Value(copies)}, {"coins", Value(0)}});
    }
    // Works on a copy of the card's settings, to which it adds the card's name as "key", since the
    // settings hold the name only as the map key. Extra entries override the record for this one
    // pop-up. A failed create gives null, which the caller has to check; otherwise the scene holds
    // the pop-up.
    Popup* open(const std::string& name, ValueMap extra = {}) {
        ValueMap record = CardManager::getInstance()->getCardData(name);
        record["key"] = name;
        for (const auto& [key, value] : extra) record[key] = value;
        Popup* popup = Popup::create(nullptr, record, false);
        if (popup != nullptr) scene->addChild(popup);
        return popup;
    }
    // Looks a page up by its base key, which stays the same while the skill's level changes. An
    // absent page is recorded as a test failure and null is returned.
    Page* page(Popup* popup, const std::string& key) const {
        for (Page* each : popup->getSkillPages()) {
            if (each->getBaseKey() == key) return each;
        }
        ADD_FAILURE() << "no page " << key;
        return nullptr;
    }
    // Counts exact names among the sounds recorded since SetUp, or since a test last cleared the
    // list.
    int count(const std::string& sound) const {
        return int(std::count(sounds.begin(), sounds.end(), sound));
    }
    // Compares frame objects, not names or sizes, so it holds as long as the cache still has the
    // very frame the sprite was given.
    static bool shows(engine::Sprite* sprite, const char* frame) {
        return sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    // Filled by the hook in the order the sounds are played; a test that loops over cases clears
    // it to count per case.
    std::vector<std::string> sounds;
    // The game's own calls, put back at the end.
    GVSoundHooks::Calls soundsBefore;
    // The complete tooltip settings, not just the two styles, so restoring them also removes a
    // style that was absent before.
    ValueMap savedTooltips;
};

// ---- Statistics grid ----

TEST_F(CardSkillsTest, StatsTakeTheGridInTheirOrder) {
    // The grid follows a fixed order of keys, not the order in the record: health, damage, range,
    // then the factor, unless the card asks for the factor first. It has four places, so with
    // health, damage, range, duration and max_targets the last is dropped. A key that merely
    // contains a known name, such as "max_health", is shown under its own full name.
    struct Case {
        const char* name;
        ValueMap stats;
        bool factorBeforeRange;
        std::vector<std::string> shown;
    } cases[] = {
        {"damage, range and cooldown",
         {{"damage", Value(damage(10, 14))}, {"range", Value(330)}, {"cooldown", Value(1.5f)}},
         false,
         {"damage", "range", "cooldown"}},
        {"the reload cooldown before the cooldown",
         {{"cooldown", Value(2.0f)}, {"reload_cooldown", Value(3.0f)}},
         false,
         {"reload_cooldown", "cooldown"}},
        {"a factor after the range",
         {{"health", Value(100)}, {"damage", Value(5)}, {"multiplier", Value(1.5f)},
          {"range", Value(200)}},
         false,
         {"health", "damage", "range", "multiplier"}},
        {"a factor before the range",
         {{"health", Value(100)}, {"damage", Value(5)}, {"multiplier", Value(1.5f)},
          {"range", Value(200)}},
         true,
         {"health", "damage", "multiplier", "range"}},
        {"a fifth stat left out",
         {{"health", Value(100)}, {"damage", Value(5)}, {"range", Value(200)},
          {"duration", Value(3.0f)}, {"max_targets", Value(3)}},
         false,
         {"health", "damage", "range", "duration"}},
        {"a key containing a named one",
         {{"max_health", Value(100)}, {"stun_duration", Value(2.0f)}},
         false,
         {"max_health", "stun_duration"}},
        {"a stat shown early is not shown again",
         {{"health", Value(100)}, {"duration", Value(3.0f)}},
         true,
         {"health", "duration"}},
    };
    for (const Case& c : cases) {
        // The flag travels in the card's "info" record and is read from there, while the stats are
        // handed over separately below.
        Popup* popup = open("bombs", {{"info", Value(ValueMap{{"display_factor_before_range",
                                                               Value(c.factorBeforeRange)}})}});
        ASSERT_NE(popup, nullptr) << c.name;
        // The stats only take effect on the grid when createStats runs, so this call has to come
        // first.
        popup->setCardStats(c.stats);
        popup->createStats();
        EXPECT_EQ(popup->getStatKeys(), c.shown) << c.name;
        const auto& buttons = popup->getStatButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Order and place are checked apart: getStatKeys gives the order, and this ties the
            // button at index i to slot i.
            EXPECT_EQ(buttons[i]->getPosition(), Popup::kStatSlots[i]) << c.name << " " << i;
        }
        // Slots without a stat get a marker, so two stats leave two markers. The subtraction is
        // unsigned, which means a row may list at most four expected keys.
        EXPECT_EQ(popup->getEmptySlotMarkers().size(), 4 - c.shown.size()) << c.name;
        popup->hide();
    }
}

// A range's word, in every language, stays on the bundle's stat button
// between its icon and its right rim: "Medium" ran past the pill.
TEST_F(CardSkillsTest, EveryRangeWordStaysOnItsStatButtonInEveryLanguage) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const char* sheet = "GV4/Sprites/HD/deck-builder.plist";
    // The sheet's frames in place of the fixture's plain ones of the same names.
    frames->removeSpriteFramesFromFile(sheet);
    frames->addSpriteFramesWithFile(sheet);
    // Ranges of each word: short, medium, long, very long and melee.
    const int ranges[] = {200, 330, 400, 1000, -1};
    test::forEachLanguage([&](const std::string& table) {
        // One popup a language: its stats are built again for each range.
        Popup* popup = open("bombs");
        // A failed ASSERT returns from the lambda only, not from the test, so the clean-up of the
        // sheet's frames after the loop is still reached.
        ASSERT_NE(popup, nullptr);
        for (const int range : ranges) {
            popup->setCardStats({{"range", Value(range)}});
            popup->createStats();
            // Calling createStats again replaces the earlier button instead of adding to it;
            // otherwise the second range would leave two.
            ASSERT_EQ(popup->getStatButtons().size(), 1u);
            GVButton* button = popup->getStatButtons().front();
            auto* value = dynamic_cast<engine::Label*>(button->getChildByName("stat_value"));
            ASSERT_NE(value, nullptr);
            // The icon stands at (4, 4) and the rim is 2 points wide.
            engine::Node* icon = nullptr;
            // The icon has no name to look up, so it is recognised as the visible sprite child
            // standing at x 4. Moving the icon in the pop-up means changing this test too.
            for (engine::Node* child : button->getChildren()) {
                if (dynamic_cast<engine::Sprite*>(child) != nullptr && child->isVisible() &&
                    child->getPositionX() == 4) {
                    icon = child;
                }
            }
            ASSERT_NE(icon, nullptr);
            const float left = icon->getPositionX() + icon->getContentSize().width;
            const engine::Size size = button->getContentSize();
            // The allowed area runs from the icon's right edge to the rim and leaves out 2 points
            // at top and bottom. With a 24 point icon on a 90 by 36 button that is x from 28 to 88
            // and y from 2 to 34. An empty result means no letter sticks out.
            EXPECT_EQ(test::lettersOutside(value, button, engine::Rect(left, 2, size.width - 2 - left, size.height - 4)),
                      "")
                << table << ": " << value->getString();
        }
        popup->removeFromParent();
    });
    // Later tests must not meet the real art by accident; their own SetUp adds the plain frames
    // again.
    frames->removeSpriteFramesFromFile(sheet);
}

// At most one tooltip is open at a time. Pressing another stat swaps it, pressing the same stat
// closes it, and a touch elsewhere closes it as well.
TEST_F(CardSkillsTest, AStatPressedTwiceClosesItsTooltip) {
    Popup* popup = open("bombs");
    ASSERT_NE(popup, nullptr);
    popup->setCardStats({{"health", Value(100)}, {"damage", Value(5)}});
    popup->createStats();
    ASSERT_EQ(popup->getStatButtons().size(), 2u);
    GVButton* first = popup->getStatButtons()[0];
    GVButton* second = popup->getStatButtons()[1];
    ASSERT_NE(popup->getStatTooltip(first), nullptr);
    constexpr int kEnded = 2;

    // The role badge's tooltip gives way to the stat's at once.
    ASSERT_NE(popup->getRoleButton(), nullptr);
    popup->getRoleButton()->click();
    ASSERT_TRUE(popup->getRoleTooltip()->isVisible());
    first->click();
    EXPECT_FALSE(popup->getRoleTooltip()->isVisible()) << "the role tooltip stays over the stat's";
    EXPECT_EQ(popup->getOpenStatTooltip(), popup->getStatTooltip(first));
    EXPECT_TRUE(popup->getStatTooltip(first)->isVisible());
    // The handler is called directly with the end phase of a press, the same path the click above
    // is expected to take.
    popup->onStatTouched(second, kEnded);
    EXPECT_EQ(popup->getOpenStatTooltip(), popup->getStatTooltip(second));
    EXPECT_FALSE(popup->getStatTooltip(first)->isVisible()) << "switching closes at once";
    popup->onStatTouched(second, kEnded);
    EXPECT_EQ(popup->getOpenStatTooltip(), nullptr) << "a second press closes";
    // One press on the role badge and three on stats have been made by now. The three sounds match
    // the stat presses, so the press that closes a tooltip is heard too.
    EXPECT_EQ(count("vl_sfx_confirmaction"), 3);

    // A tooltip has to be open again here, because the last press closed it; without this the null
    // check below would pass even if the outside touch did nothing.
    popup->onStatTouched(first, kEnded);
    engine::Touch beside;
    beside.setTouchInfo(0, 5, 5);
    // The handler returns false although it closes the tooltip, so closing does not claim the
    // touch.
    EXPECT_FALSE(popup->onStatTooltipOutsideTouch(&beside, nullptr));
    EXPECT_EQ(popup->getOpenStatTooltip(), nullptr) << "a touch beside every stat closes";
}

TEST_F(CardSkillsTest, AStatIconNamedByAPictureFileTakesTheDefaultNumber) {
    // A tower's record names its stage picture ("icon_damage.png") where the
    // pop-up wants an icon number; a number given there is kept.
    addFrames({{"card_info_stats_icons_0004.png", 0, 0, 24, 24}, {"card_info_stats_icons_0017.png", 0, 0, 24, 24}});
    Popup* popup = open("bombs");
    ASSERT_NE(popup, nullptr);
    // The "damage" entry is not an icon number, so the default 0004 is used, while "0017" is taken
    // as given and ends up in the frame name.
    popup->setCardStats({{"damage", Value(damage(8, 14))},
                         {"range", Value(300)},
                         {"icons", Value(ValueMap{{"damage", Value("icon_damage.png")}, {"range", Value("0017")}})}});
    popup->createStats();
    // The "icons" record lies among the stats but must not take a slot of its own. The check also
    // guards the indexing of the first two buttons below.
    ASSERT_EQ(popup->getStatKeys(), (std::vector<std::string>{"damage", "range"}));
    const char* const expected[] = {"card_info_stats_icons_0004.png", "card_info_stats_icons_0017.png"};
    for (size_t i = 0; i < 2; ++i) {
        engine::Sprite* icon = nullptr;
        for (engine::Node* child : popup->getStatButtons()[i]->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->getPosition() == engine::Vec2(4, 4)) icon = sprite;
        }
        ASSERT_NE(icon, nullptr) << expected[i];
        EXPECT_TRUE(shows(icon, expected[i])) << expected[i];
    }
    popup->hide();
}

// The booster's multiplier of 1.25 turns a health of 120 into 150 in green. "max_hp_target" starts
// from the same 120 and must stay white and unchanged, which shows that the booster goes by the
// exact stat.
TEST_F(CardSkillsTest, AHealthBoosterRaisesTheHealthShownInGreen) {
    int64_t now = 1000000;
    // A clock that stands still keeps the booster from running out during the test. It is set
    // before the time is added, so the booster's time is measured on this clock from the start.
    MetaClock::setSource([&now] { return now; });
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings({{"types", Value(ValueMap{{"units_hp",
                                                     Value(ValueMap{{"allies_hp_multiplier", Value(1.25f)},
                                                                    {"max_time", Value(36000)}})}})}});
    // The time added is well under the "max_time" of the booster, so that limit plays no part.
    boosters->addBoosterTime("units_hp", 120, "");
    addFrames({{"card_info_stats_icons_0007.png", 0, 0, 24, 24}});
    Popup* popup = open("bombs");
    ASSERT_NE(popup, nullptr);
    popup->setCardStats({{"health", Value(120)}, {"max_hp_target", Value(120)}});
    popup->createStats();
    ASSERT_EQ(popup->getStatKeys(), (std::vector<std::string>{"health", "max_hp_target"}));
    struct Case {
        const char* text;
        engine::Color4B colour;
    } cases[] = {{"150", engine::Color4B(100, 255, 100, 255)}, {"120", engine::Color4B::WHITE}};
    for (size_t i = 0; i < 2; ++i) {
        auto* value =
            dynamic_cast<engine::Label*>(popup->getStatButtons()[i]->getChildByName("stat_value"));
        ASSERT_NE(value, nullptr) << popup->getStatKeys()[i];
        EXPECT_EQ(value->getString(), cases[i].text) << popup->getStatKeys()[i];
        const engine::Color4B colour = value->getTextColor();
        // Only red, green and blue are compared. Turning them into int lists makes a failure print
        // readable numbers.
        EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b}),
                  (std::vector<int>{cases[i].colour.r, cases[i].colour.g, cases[i].colour.b}))
            << popup->getStatKeys()[i];
    }
    boosters->clearActiveBoosters(true);
    boosters->setSettings({});
    // The clock source refers to a local variable, so it has to be removed before the test
    // returns, and after the boosters that may still ask for the time.
    MetaClock::setSource(nullptr);
}

// ---- Skill pages ----

TEST_F(CardSkillsTest, APageDrawsItsLevel) {
    // Below the top level a page shows one bar per level and the price of the next: level 2 gives
    // two bars and "4". At level 3 the bars and the price vanish and the body changes to the other
    // frame instead.
    struct Case {
        int level;
        size_t bars;
        bool maxFrame;
        bool price;
        std::string priceText;
    } cases[] = {{0, 0, false, true, "1"}, {2, 2, false, true, "4"}, {3, 0, true, false, ""}};
    CardManager* cards = CardManager::getInstance();
    for (const Case& c : cases) {
        // The level is stored before the page is created, since a page picks up its level at
        // creation and each case needs a fresh one.
        cards->setSkillLevel("bombs", c.level, "fire");
        Page* page = Page::create("fire.png", "fire", 0, {}, nullptr, "bombs", 2, 1.0f);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getLevel(), c.level);
        EXPECT_EQ(page->getLevelBars().size(), c.bars) << c.level;
        EXPECT_EQ(shows(page->getBody(), "card_info_skill_select0003.png"), c.maxFrame) << c.level;
        EXPECT_EQ(page->getCostIcon()->isVisible(), c.price) << c.level;
        if (c.price) { EXPECT_EQ(page->getCostLabel()->getString(), c.priceText) << c.level; }
        EXPECT_EQ(page->isMaxLevel(), c.level == 3);
    }
}

TEST_F(CardSkillsTest, TheSelectionLookLeavesThePriceInSight) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The bundle's frames in place of the fixture's plain ones of the same names.
    const char* sheets[] = {"GV4/Sprites/HD/deck-builder.plist", "GV4/Sprites/HD/map-arrival.plist"};
    for (const char* sheet : sheets) {
        frames->removeSpriteFramesFromFile(sheet);
        frames->addSpriteFramesWithFile(sheet);
    }
    engine::Image art;
    ASSERT_TRUE(art.initWithImageFile("GV4/Sprites/HD/map-arrival.png"));
    // The length must be exactly four bytes a pixel, or the alpha lookup below would read the
    // wrong bytes.
    ASSERT_EQ(art.getDataLen(), int64_t(art.getWidth()) * art.getHeight() * 4);
    // Level 2 is chosen for its price of 4, the last one in the list, which is asserted before any
    // pixel is looked at.
    CardManager::getInstance()->setSkillLevel("bombs", 2, "fire");
    Page* page = Page::create("fire.png", "fire", 0, {}, nullptr, "bombs", 2, 1.0f);
    ASSERT_NE(page, nullptr);
    engine::Sprite* selection = page->getSelectionFrame();
    // The pixel mapping below copies x and y straight across, which would be wrong for a frame
    // stored turned in the sheet.
    ASSERT_FALSE(selection->getSpriteFrame()->isRotated());
    const engine::Rect sheetRect = selection->getSpriteFrame()->getRectInPixels();
    // Pixels of the sheet for one point of the node: a frame 192 pixels wide drawn 96 points wide
    // gives 2.
    const float scale = sheetRect.size.width / selection->getContentSize().width;
    engine::Label* price = page->getCostLabel();
    ASSERT_EQ(price->getString(), "4");
    // Every pixel of the selection look that a letter of the price covers
    // must be see-through: the look is drawn over the price.
    int covered = 0;
    for (int32_t i = 0; i < price->countLetters(); ++i) {
        engine::LabelLetter* letter = price->getLetterSprite(i);
        // Letters without a sprite or not visible draw nothing, so they cannot be covered.
        if (letter == nullptr || !letter->isVisible()) continue;
        const engine::Size size = letter->getContentSize();
        // The letter and the selection look have different parents and scales, so the letter's
        // corners go through world space to reach the look's own coordinates.
        const Vec2 low = selection->convertToNodeSpace(letter->convertToWorldSpace(Vec2::ZERO));
        const Vec2 high = selection->convertToNodeSpace(letter->convertToWorldSpace(Vec2(size.width, size.height)));
        // The sheet holds its frames at `scale` pixels a point, rows top first.
        for (int y = int(low.y * scale); y < int(high.y * scale); ++y) {
            for (int x = int(low.x * scale); x < int(high.x * scale); ++x) {
                // Parts of a letter beyond the frame's edge have no art over them and do not
                // count.
                if (x < 0 || y < 0 || x >= sheetRect.size.width || y >= sheetRect.size.height) continue;
                const int px = int(sheetRect.origin.x) + x;
                // Node y grows upwards while image rows grow downwards, so y is flipped within the
                // frame. For a frame starting at row 10 with height 100, y 0 is row 109 and y 99
                // is row 10.
                const int py = int(sheetRect.origin.y + sheetRect.size.height) - 1 - y;
                // Counts a pixel if its fourth byte, the alpha, is not zero, so even a faint pixel
                // over the price fails the test. The wide type keeps the offset of a large sheet
                // from overflowing.
                if (art.getData()[(int64_t(py) * art.getWidth() + px) * 4 + 3] != 0) ++covered;
            }
        }
    }
    EXPECT_EQ(covered, 0) << "pixels of the price under the selection look";
    for (const char* sheet : sheets) frames->removeSpriteFramesFromFile(sheet);
}

// The first argument of claim tells the page whether the points can pay. A payable tap selects,
// and a second one buys and clears the selection; an unpayable one lights the highlight without
// ever selecting, so repeating it cannot buy.
TEST_F(CardSkillsTest, ASelectingTapThenABuyingTap) {
    CardManager* cards = CardManager::getInstance();
    Page* page = keep(Page::create("fire.png", "fire", 0, {}, nullptr, "bombs", 2, 1.0f));
    scene->addChild(page);
    page->claim(false, true);
    page->claim(false, true);
    EXPECT_FALSE(page->isSelected()) << "a tap the points cannot pay never selects";
    EXPECT_EQ(page->getLevel(), 0);
    EXPECT_TRUE(page->getHighlightFrame()->isVisible());
    EXPECT_EQ(count("vl_sfx_cardSkillPoint-Buy"), 0);

    // Clears the highlight left by the unpayable taps, so the next tap counts as a first one.
    page->deselect();
    page->claim(true, true);
    EXPECT_TRUE(page->isSelected());
    // Three in all: the two unpayable taps play the selecting sound as well, and this is the
    // third.
    EXPECT_EQ(count("vl_sfx_cardSkillPoint-Select"), 3);
    page->claim(true, true);
    EXPECT_FALSE(page->isSelected());
    EXPECT_EQ(count("vl_sfx_cardSkillPoint-Buy"), 1);
    EXPECT_EQ(page->getLevel(), 1);
    // The purchase must reach the card manager, not just the page, or the level would be gone when
    // the card is next opened.
    EXPECT_EQ(cards->getSkillLevel("bombs", "fire"), 1);
    EXPECT_EQ(page->getLevelBars().size(), 1u);
    // At level 1 the price moves on to the second entry of the list 1, 2, 4.
    EXPECT_EQ(page->getCostLabel()->getString(), "2");
    EXPECT_EQ(page->getSkillKey(), "fire");
    EXPECT_EQ(page->getNextKey(), "fire_upgraded");
}

TEST_F(CardSkillsTest, CompletingACardsSkillsIsAnnounced) {
    CardManager* cards = CardManager::getInstance();
    std::vector<std::string> events;
    auto* dispatcher = director->getEventDispatcher();
    auto* maxed = dispatcher->addCustomEventListener("max_level_skills", [&](engine::EventCustom* e) {
        // The event's user data points to a string with the card's name, which is copied here
        // because the pointer is only used during the call.
        events.push_back("max_level_skills " + *static_cast<std::string*>(e->getUserData()));
    });
    auto* all = dispatcher->addCustomEventListener(
        "all_max_level_skills", [&](engine::EventCustom*) { events.push_back("all"); });
    // Puts the card one purchase short of complete, with "fire" at its top level 3 and "long" at
    // 2. The two claims then select and buy the last level.
    const auto buyLast = [&](const std::string& card) {
        cards->setSkillLevel(card, 3, "fire");
        cards->setSkillLevel(card, 2, "long");
        Page* page = Page::create("long.png", "long", 0, {}, nullptr, card, 2, 1.0f);
        page->claim(true, true);
        page->claim(true, true);
        EXPECT_TRUE(page->isMaxLevel());
        EXPECT_TRUE(page->getLevelBars().empty());
        EXPECT_FALSE(page->getCostIcon()->isVisible());
    };
    buyLast("bombs");
    EXPECT_EQ(events, std::vector<std::string>{"max_level_skills bombs"})
        << "the starred card still has skills to learn";
    // Emptied so that the next comparison sees what completing the second card announces and
    // nothing earlier.
    events.clear();
    buyLast("quake");
    // The card's own event comes before the general one. The archer's skills are not raised in
    // this test, so the general event is expected without them.
    EXPECT_EQ(events, (std::vector<std::string>{"max_level_skills quake", "all"}));
    // Both listeners write to a local list, so they must be gone before it is.
    dispatcher->removeEventListener(maxed);
    dispatcher->removeEventListener(all);
}

// Being shown and being visible are separate here: setShown moves the flag along with the scale,
// while the fade inherited as a tooltip hides the box and leaves the flag alone. An owner that
// asks isShown therefore gets its own last request, not what is on the screen.
TEST_F(CardSkillsTest, TheDescriptionKeepsItsOwnShownFlag) {
    PowerUpDescriptionPopUp* description = PowerUpDescriptionPopUp::create(
        "skill_info_tooltip_0001",
        engine::Size(200, 0),
        GameSettings::getInstance()->tooltipSettings["tooltip_deck_power_up_description"].asValueMap(),
        0, nullptr, true, Vec2(100, 100), 25, 8, Vec2(0.5f, 0), 0, Vec2::ZERO, 8);
    ASSERT_NE(description, nullptr);
    scene->addChild(description);
    EXPECT_FALSE(description->isShown());
    EXPECT_EQ(description->getScale(), 0) << "never shown: nothing to see";
    EXPECT_EQ(description->getArrow(), nullptr) << "no arrow for the point (0, 0)";

    description->setShown(true, true);
    // Showing is animated when the second argument is true, so the clock has to run before the
    // full scale can be checked. With false, as below, the change is immediate.
    run(0.4f);
    EXPECT_FLOAT_EQ(description->getScale(), 1.0f);
    EXPECT_EQ(description->getOpacity(), 255);
    description->setShown(false, false);
    EXPECT_EQ(description->getScale(), 0);
    // Hiding works by scale alone; the opacity stays full.
    EXPECT_EQ(description->getOpacity(), 255);

    description->setShown(true, true);
    run(0.4f);
    engine::Touch anywhere;
    anywhere.setTouchInfo(0, 100, 110);
    description->onTouchEnded(&anywhere, nullptr);
    run(0.3f);
    EXPECT_TRUE(description->isShown()) << "the tooltip's own fade leaves the flag";
    EXPECT_FALSE(description->isVisible());

    int calls = 0;
    // The callback is set only now, so the earlier touch above exercised the tooltip without an
    // owner.
    description->setTouchCallback([&](engine::Touch*, engine::Event*) {
        ++calls;
        return true;
    });
    description->onTouchEnded(&anywhere, nullptr);
    EXPECT_EQ(calls, 1) << "every ending touch reaches the owner, inside the box too";
}

// ---- The pop-up's skills area ----

TEST_F(CardSkillsTest, PagesStandInTheirPlaces) {
    // A card with a base skill has three fixed places, while one without it has two pages set
    // around the middle of the panel. They stand 163 apart, so in a panel 470 wide they would be
    // near 153.5 and 316.5.
    Popup* tower = open("archer");
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->getSkillPages().size(), 3u);
    EXPECT_EQ(page(tower, "steady")->getPositionX(), 60);
    EXPECT_EQ(page(tower, "fire")->getPositionX(), 198) << "type 0";
    EXPECT_EQ(page(tower, "long")->getPositionX(), 338);
    EXPECT_TRUE(page(tower, "steady")->isBaseSkill());
    EXPECT_EQ(page(tower, "steady")->getUpgradeLimit(), 3) << "one more than the others";
    EXPECT_EQ(page(tower, "fire")->getUpgradeLimit(), 2);

    Popup* tactic = open("bombs");
    ASSERT_EQ(tactic->getSkillPages().size(), 2u);
    const float left = page(tactic, "fire")->getPositionX();
    const float right = page(tactic, "long")->getPositionX();
    EXPECT_EQ(right - left, 163);
    // One point of tolerance allows for positions rounded to whole points.
    EXPECT_NEAR((left + right) / 2, tactic->getSkillsPanel()->getContentSize().width / 2, 1);
}

// Level 3 earns 6 points. Two levels of "fire" cost 1 + 2 and one of "long" costs 2, so 5 are
// spent and 1 is free before the refund, and all 6 are free after it.
TEST_F(CardSkillsTest, ARefundGivesEveryPointBack) {
    CardManager* cards = CardManager::getInstance();
    cards->setCardLevel("bombs", 3);
    cards->setSkillLevel("bombs", 2, "fire");
    cards->setSkillLevel("bombs", 1, "long");
    Popup* popup = open("bombs");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(page(popup, "fire")->getLevelBars().size(), 2u);
    constexpr int kEnded = 2;
    // The reset has to update three things together: the manager's levels, the pages already on
    // the screen and the points label.
    popup->onResetSkillsTouch(kEnded);
    for (const char* key : {"fire", "long"}) {
        EXPECT_EQ(cards->getSkillLevel("bombs", key), 0) << key;
        EXPECT_EQ(page(popup, key)->getLevel(), 0) << key;
        EXPECT_TRUE(page(popup, key)->getLevelBars().empty()) << key;
    }
    EXPECT_EQ(popup->getSkillPointsLabel()->getString(),
              std::to_string(cards->getAvailableSkillPoints("bombs")));
    EXPECT_EQ(cards->getAvailableSkillPoints("bombs"), 6);
    EXPECT_EQ(count("vl_sfx_reset_op1_v1"), 1);
}

TEST_F(CardSkillsTest, WhatATapOnAPageDoes) {
    CardManager* cards = CardManager::getInstance();
    struct Case {
        const char* name;
        const char* skill;
        bool selectedAfterFirst;
        int gained;
        bool shownAfterSecond;
    } cases[] = {
        {"an affordable skill: selected, then bought", "fire", true, 1, false},
        {"a skill the points cannot pay: only described", "long", false, 0, true},
        {"the base skill: only described", "steady", false, 0, true},
    };
    // Level 1 earns 2 points: the fire arrows' first level costs 1, the
    // long shots' 2 once the fire arrows took one.
    for (const Case& c : cases) {
        // The levels are put back for each case, because the first case buys one and the price of
        // "fire" depends on it.
        cards->setSkillLevel("archer", 0, "fire");
        cards->setSkillLevel("archer", 0, "long");
        if (c.skill == std::string("long")) cards->setSkillLevel("archer", 1, "fire");
        Popup* popup = open("archer");
        ASSERT_NE(popup, nullptr);
        Page* tapped = page(popup, c.skill);
        const int before = tapped->getLevel();
        PowerUpDescriptionPopUp* description = popup->getPowerUpDescription();
        ASSERT_NE(description, nullptr);
        tapped->click();
        EXPECT_EQ(tapped->isSelected(), c.selectedAfterFirst) << c.name;
        EXPECT_TRUE(description->isShown()) << c.name;
        EXPECT_EQ(description->getTitleText(), loc((std::string(c.skill) + "_1").c_str()))
            << c.name;
        // Kept to show that a second tap on a page that is only described does not move the
        // description.
        const Vec2 placed = description->getPosition();
        // Points spent change what the map's badges offer.
        int refreshes = 0;
        engine::EventListenerCustom* alerts = director->getEventDispatcher()->addCustomEventListener(
            "ui_refresh_alerts", [&refreshes](engine::EventCustom*) { ++refreshes; });
        // The listener is in place only for this second tap, so refreshes sent by opening, by the
        // first tap or by closing are not counted.
        tapped->click();
        director->getEventDispatcher()->removeEventListener(alerts);
        EXPECT_EQ(refreshes > 0, c.gained > 0) << c.name;
        EXPECT_EQ(tapped->getLevel(), before + c.gained) << c.name;
        EXPECT_EQ(cards->getSkillLevel("archer", tapped->getBaseKey()), before + c.gained)
            << c.name;
        // Buying closes the description, whereas a repeated tap on a page that cannot be bought
        // leaves it open.
        EXPECT_EQ(description->isShown(), c.shownAfterSecond) << c.name;
        if (c.shownAfterSecond) {
            EXPECT_EQ(description->getPosition(), placed) << c.name << ": a repeat stays put";
        }
        popup->hide();
    }
}

// ---- Level-up on opening and the unlock tooltip ----

TEST_F(CardSkillsTest, OpeningLevelsTheCardUpAsFarAsItsCopiesPay) {
    // Levels 2, 3 and 4 take 10, 20 and 40 copies. With 9 nothing happens; 25 pays for level 2 and
    // leaves 15, short of 20; 30 pays exactly for level 3; 75 reaches level 4 with 5 left.
    CardManager* cards = CardManager::getInstance();
    struct Case {
        int copies;
        int level;
        int left;
    } cases[] = {{9, 1, 9}, {25, 2, 15}, {30, 3, 0}, {75, 4, 5}};
    for (const Case& c : cases) {
        // A saved card with copies its level never spent.
        cards->load({{"cards", Value(ValueMap{{"bombs", Value(ValueMap{{"level", Value(1)},
                                                                        {"xp", Value(c.copies)}})}})}});
        sounds.clear();
        Popup* popup = open("bombs");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(cards->getCardLevel("bombs"), c.level) << c.copies;
        EXPECT_EQ(cards->getCardXp("bombs"), c.left) << c.copies;
        // One sound covers the whole climb, however many levels it spans, and there is none when
        // the card stays at level 1.
        EXPECT_EQ(count("vl_sfx_upgradecard"), c.level > 1 ? 1 : 0) << c.copies;
        EXPECT_EQ(popup->getLevelLabel()->getString(), std::to_string(c.level)) << c.copies;
        popup->hide();
    }

    // Copies arriving while the pop-up is open: the refresh the new level
    // announces, before its copies are taken, must not level up again.
    cards->load({{"cards", Value(ValueMap{{"bombs", Value(ValueMap{{"level", Value(1)},
                                                                    {"xp", Value(0)}})}})}});
    Popup* popup = open("bombs");
    ASSERT_NE(popup, nullptr);
    cards->addCardAmount("bombs", 25);
    // At level 2 with the 25 copies not yet taken, a second pass would find enough for the 20 of
    // level 3. Stopping at level 2 shows that the pop-up ignores the refresh it causes itself.
    EXPECT_EQ(cards->getCardLevel("bombs"), 2);
    EXPECT_EQ(cards->getCardXp("bombs"), 15) << "the copies taken are the 10 of level 2";
    EXPECT_EQ(popup->getLevelLabel()->getString(), "2");
}

// The card-upgrade lesson, set at its level-up step: the level-up points
// its hand beside the pop-up's close button and moves it on; another
// lesson's card-info step ends when the pop-up closes.
TEST_F(CardSkillsTest, TheLessonsFollowTheLevelUpAndTheClose) {
    CardManager* cards = CardManager::getInstance();
    DeckTutorial* lesson = DeckTutorial::getInstance();
    // Exactly the 10 copies of level 2, so opening the pop-up performs the level-up the lesson is
    // waiting for.
    cards->load({{"cards", Value(ValueMap{{"bombs", Value(ValueMap{{"level", Value(1)},
                                                                    {"xp", Value(10)}})}})}});
    lesson->setLessonForTesting(DeckTutorial::KindTwo, 7);
    Popup* popup = open("bombs");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cards->getCardLevel("bombs"), 2);
    EXPECT_EQ(lesson->getStep(), 9);
    GVButton* close = popup->getCloseButton();
    ASSERT_NE(close, nullptr);
    // The button's position is relative to its parent, so the parent converts it to the world
    // coordinates in which the lesson keeps its target.
    EXPECT_EQ(lesson->getTarget(), close->getParent()->convertToWorldSpace(close->getPosition()));
    popup->hide();
    EXPECT_EQ(lesson->getStep(), 9) << "the card-upgrade lesson's close is its own";

    lesson->setLessonForTesting(DeckTutorial::Deck, 11);
    popup = open("bombs");
    ASSERT_NE(popup, nullptr);
    popup->hide();
    EXPECT_EQ(lesson->getStep(), 0);
    // The lesson is shared by the whole program; a fresh one keeps this progress from reaching
    // other tests.
    DeckTutorial::resetInstanceForTesting();
}

// The back key closes the pop-up itself and goes no further: a listener
// behind it never hears the key.
TEST_F(CardSkillsTest, TheBackKeyClosesThePopupAndGoesNoFurther) {
    Popup* popup = open("bombs");
    ASSERT_NE(popup, nullptr);
    // Closing takes the pop-up off the scene, which may be its last owner, so it is held here to
    // be able to ask for its parent afterwards.
    popup->retain();
    int heardBehind = 0;
    auto* behind = engine::EventListenerKeyboard::create();
    behind->onKeyReleased = [&heardBehind](engine::EventKeyboard::KeyCode, engine::Event*) { ++heardBehind; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    // The false marks a key being released, which is what the listener behind waits for; a press
    // would not reach its handler in any case.
    engine::EventKeyboard back(static_cast<engine::EventKeyboard::KeyCode>(6), false);
    director->getEventDispatcher()->dispatchEvent(&back);
    // Removed before the test ends because its handler refers to the local counter.
    director->getEventDispatcher()->removeEventListener(behind);
    EXPECT_EQ(heardBehind, 0);
    // Closing takes some time, so the pop-up is only checked for having left the scene after the
    // clock has run.
    run(1.0f);
    EXPECT_EQ(popup->getParent(), nullptr) << "closed";
    popup->release();
}

// The card's 30 stars come from its settings and stand between two translated texts with a space
// on each side.
TEST_F(CardSkillsTest, AStarredCardTellsHowManyStarsItNeeds) {
    Popup* popup = open("quake");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getUnlockState(), 4);
    GVUITooltip* tooltip = popup->getUnlockTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->getMainLabel()->getString(),
              loc("UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TEXT_1_TOWER") + " 30 " +
                  loc("UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TEXT_2"));
    EXPECT_FALSE(tooltip->isVisible());
    GVButton* equip = popup->getEquipButton();
    ASSERT_NE(equip, nullptr);
    const engine::Vec2 onButton = equip->getParent()->convertToWorldSpace(equip->getPosition());
    // A real touch at the button's place on the screen is sent instead of click(), so the test
    // covers the way a finger reaches a locked button.
    touch(onButton.x, onButton.y);
    EXPECT_TRUE(tooltip->isVisible()) << "a finger on the locked card's equip button";
    // The pop-up staying in the scene is taken as the sign that nothing was equipped.
    EXPECT_EQ(popup->getParent(), scene) << "a locked card's equip button does not equip";
}

}  // namespace
