/*
 * Checks a single encyclopedia card without the menu around it. Each test builds cards through
 * card(), which puts them on the running scene, then reads back their labels, icons and polaroid.
 * The stat tests hand setStatText() labels and icons of their own, so a text can be checked for
 * any key and value, whatever stats the sample's cards list. Expected texts depend on the
 * difficulty's modifiers, which are therefore set before the text is written.
 */
#include <gtest/gtest.h>

#include "engine/2d/Sprite.h"
#include "engine/text/Label.h"
#include "game/screens/GVMenuObject.h"
#include "game/uikit/StatText.h"
#include "tests/game/screens/encyclopedia/EncyclopediaTestSupport.h"

namespace test {
namespace {

using engine::Value;
using engine::ValueMap;

// The shape of a damage stat: a map with both ends of the range, even when they are equal.
Value damage(int low, int high) { return Value(ValueMap{{"min", Value(low)}, {"max", Value(high)}}); }

class UIMapEncyclopediaMenuItemTest : public EncyclopediaTest {
protected:
    // Returns null when no card could be made, and then leaves the scene alone; callers assert on
    // it.
    UIMapEncyclopediaMenuItem* card(const std::string& enemy, const std::string& world = "wasteland") {
        UIMapEncyclopediaMenuItem* item = UIMapEncyclopediaMenuItem::create(enemy, world, nullptr);
        if (item != nullptr) scene->addChild(item);
        return item;
    }
    // Pips sit two levels down, inside holders that are children of the icon. A hidden pip still
    // exists, so visibility is counted, not the number of children.
    static int shownPips(engine::Node* icon) {
        int shown = 0;
        for (engine::Node* holder : icon->getChildren()) {
            for (engine::Node* pip : holder->getChildren()) shown += pip->isVisible() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(UIMapEncyclopediaMenuItemTest, StatTextsFollowTheirKeyAndTheDifficulty) {
    // Looked up at run time, so the expectation holds for whatever wording the bundle has.
    const std::string none = GVUtils::getLocalizedString("NONE");
    struct Case {
        const char* name;
        std::string key;
        Value value;
        float modifier;  // health and damage
        std::string text;
    };
    // Damage rounds while health truncates: 10 to 15 at 1.5 is 15 to 22.5, shown as "15-23", but
    // 100 health at 0.999 is 99.9, shown as "99". Equal ends collapse to one number, and a range
    // of zeros or a value that is no map reads as none.
    const Case cases[] = {
        {"equal damage", "damage", damage(10, 10), 1.0f, "10"},
        {"damage range, halves away from zero", "damage", damage(10, 15), 1.5f, "15-23"},
        {"no damage", "damage", damage(0, 0), 1.0f, none},
        {"damage of no map", "damage", Value(), 1.0f, none},
        {"health up", "health", Value(100), 1.25f, "125"},
        {"health truncated", "health", Value(100), 0.999f, "99"},
        {"respawn rounds", "respawn", Value(12.6f), 1.0f, "13s"},
        {"other float", "skulls", Value(2.4f), 1.0f, "2"},
        {"other integer", "skulls", Value(7), 1.0f, "7"},
        {"cooldown", "cooldown", Value(1.5f), 1.0f, "1.5"},
        {"range", "range", Value(0), 1.0f, GVUtils::getLocalizedString("RANGE_0")},
    };
    UIMapEncyclopediaMenuItem* item = card("grunt");
    ASSERT_NE(item, nullptr);
    for (const Case& c : cases) {
        // Both modifiers get the same factor, as a case looks at one stat at a time. The table
        // must be in place before setStatText() computes the text.
        setModifiers(c.modifier, c.modifier);
        engine::Label* label = engine::Label::create();
        item->setStatText(label, c.key, c.value, nullptr);
        EXPECT_EQ(label->getString(), c.text) << c.name;
    }
}

TEST_F(UIMapEncyclopediaMenuItemTest, ArmourShowsItsTierAsPips) {
    UIMapEncyclopediaMenuItem* item = card("grunt");
    ASSERT_NE(item, nullptr);
    // The pairs sit on both sides of each border: 0 shows nothing, 1 to 30 one pip, 31 to 60 two,
    // and 61 the third.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}};
    for (const auto& [armour, pips] : cases) {
        // A fresh icon for each case, so no pip shown by the case before is counted.
        engine::Sprite* icon = engine::Sprite::create();
        stat_text::addArmourPips(icon, "gui_bottom_info_armor_0001.png");
        engine::Label* label = engine::Label::create();
        item->setStatText(label, "armor_0", Value(armour), icon);
        EXPECT_EQ(shownPips(icon), pips) << "armour " << armour;
        // Armour is told by the pips alone; its label stays blank.
        EXPECT_EQ(label->getString(), "");
    }
}

TEST_F(UIMapEncyclopediaMenuItemTest, AnUnknownCardShowsTheUnknownPageInGrey) {
    UIMapEncyclopediaMenuItem* item = card(UIMapEncyclopediaMenuItem::kUnknown, "unknown");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isUnknown());
    ASSERT_NE(item->getNameLabel(), nullptr);
    EXPECT_EQ(item->getNameLabel()->getString(),
              GVUtils::toUpperCase(GVUtils::getLocalizedString("ENEMY_UNKNOWN_ENCYCLOPEDIA")));
    EXPECT_EQ(item->getDescriptionLabel(), nullptr);
    EXPECT_EQ(item->getBottomLabel(), nullptr);
    EXPECT_EQ(item->getPolaroid()->getSkeletonKey(), "encyclopedia_polaroids_unknown");
    EXPECT_EQ(item->getBottomImage()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("unknown.png"));
    // A normal card is made for comparison: the unknown one must draw with another program state,
    // which is what greys it.
    EXPECT_NE(item->getProgramState(), card("grunt")->getProgramState());
    // The sample's stats are damage and armour: an empty value reads as none.
    ASSERT_EQ(item->getStatLabels().size(), 2u);
    EXPECT_EQ(item->getStatLabels()[0]->getString(), GVUtils::getLocalizedString("NONE"));
    EXPECT_EQ(item->getStatLabels()[1]->getString(), "");
    // Index 1 is the armour icon; without a value no pip may show.
    EXPECT_EQ(shownPips(item->getStatIcons()[1]), 0);
}

TEST_F(UIMapEncyclopediaMenuItemTest, AMetEnemyShowsItsOwnPage) {
    UIMapEncyclopediaMenuItem* item = card("grunt_brute");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isUnknown());
    EXPECT_EQ(item->getNameLabel()->getString(), "BRUTE");
    ASSERT_NE(item->getDescriptionLabel(), nullptr);
    EXPECT_EQ(item->getDescriptionLabel()->getString(),
              GVUtils::getLocalizedString("ENEMY_GRUNT_BRUTE_ENCYCLOPEDIA"));
    // The polaroid set follows the world passed to card(), not the enemy.
    EXPECT_EQ(item->getPolaroid()->getSkeletonKey(), "encyclopedia_polaroids_wasteland");
    // The brute's armour of 20 comes from its own record: the first tier.
    ASSERT_EQ(item->getStatIcons().size(), 2u);
    EXPECT_EQ(shownPips(item->getStatIcons()[1]), 1);
}

// Calls create() directly, because only the null result matters and nothing has to reach the
// scene.
TEST_F(UIMapEncyclopediaMenuItemTest, AnEmptyEnemyKeyMakesNoCard) {
    EXPECT_EQ(UIMapEncyclopediaMenuItem::create("", "wasteland", nullptr), nullptr);
}

TEST_F(UIMapEncyclopediaMenuItemTest, ADifficultyChangeRewritesHealthAndDamageOnly) {
    // Spelled out although they equal the defaults, since the expected texts below follow from
    // them.
    setModifiers(1.0f, 1.0f, 2.0f, 0.5f);
    // Two cards, to show that every card on the scene hears of the change and not just one of
    // them.
    std::vector<UIMapEncyclopediaMenuItem*> items = {card("grunt"), card("stalker")};
    std::vector<std::vector<engine::Label*>> labels;
    for (UIMapEncyclopediaMenuItem* item : items) {
        ASSERT_NE(item, nullptr);
        engine::Label* health = engine::Label::create();
        engine::Label* damageLabel = engine::Label::create();
        engine::Label* respawn = engine::Label::create();
        item->setStatText(health, "health", Value(40), nullptr);
        item->setStatText(damageLabel, "damage", damage(10, 20), nullptr);
        item->setStatText(respawn, "respawn", Value(5.0f), nullptr);
        labels.push_back({health, damageLabel, respawn});
    }
    // setStatText() is not called again after this, so the card must have kept each label with its
    // raw value to rewrite it.
    difficulty->setDifficulty(GameDifficulty::HARD);
    // On HARD, health 40 times 2.0 gives "80" and damage 10 to 20 times 0.5 gives "5-10". Respawn
    // has no modifier and keeps its "5s".
    for (const auto& stat : labels) {
        EXPECT_EQ(stat[0]->getString(), "80");
        EXPECT_EQ(stat[1]->getString(), "5-10");
        EXPECT_EQ(stat[2]->getString(), "5s");
    }
}

}  // namespace
}  // namespace test
