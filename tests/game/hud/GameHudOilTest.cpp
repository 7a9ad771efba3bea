/*
 * Checks that a newly created HUD reports oil as used, and shows its oil label, according to the
 * deck and the skill levels held by the shared CardManager. The fixture swaps in its own card
 * settings and afterwards puts back what was there. Each case fills the manager first and creates
 * its HUD last, with no frame run in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/Value.h"
#include "engine/text/Label.h"
#include "game/hud/GVGameHud.h"
#include "game/meta/CardManager.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The HUD shows oil when a tower card of the equipped deck has a bought
// skill, whose power-ups in the stage cost oil.
class GameHudOilTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        CardManager* cards = CardManager::getInstance();
        // Taken before the settings are replaced, because the singleton outlives the test.
        savedSettings = cards->getSettings();
        savedSection = cards->save();
        const ValueVector skills{Value(ValueMap{{"key", Value("volley")}}),
                                 Value(ValueMap{{"key", Value("fire")}})};
        // Both cards offer the same skills and differ in type, 5 against 2, so a different answer
        // for them comes from the type.
        cards->setSettings(ValueMap{
            {"cards",
             Value(ValueMap{
                 {"tower_card", Value(ValueMap{{"type", Value(5)}, {"unlockable_skills", Value(skills)}})},
                 {"tactic_card", Value(ValueMap{{"type", Value(2)}, {"unlockable_skills", Value(skills)}})},
             })}});
    }
    void TearDown() override {
        CardManager::getInstance()->setSettings(savedSettings);
        CardManager::getInstance()->load(savedSection);
        GameplayTest::TearDown();
    }

    ValueMap savedSettings;
    ValueMap savedSection;
};

TEST_F(GameHudOilTest, OnlyATowerCardWithABoughtSkillMakesTheDeckSpendOil) {
    struct Case {
        const char* name;
        std::vector<const char*> deck;
        const char* upgraded;  // the card whose second skill is bought
        bool oil;
    };
    // In the third deck the tower card comes last, behind an id the settings above don't list and
    // a tactic card.
    for (const Case& c : {Case{"no skill bought", {"tower_card", "tactic_card"}, nullptr, false},
                          Case{"a tactic's skill", {"tower_card", "tactic_card"}, "tactic_card", false},
                          Case{"a tower's skill", {"card_tower_locked", "tactic_card", "tower_card"},
                               "tower_card", true},
                          Case{"an empty deck", {}, nullptr, false}}) {
        SCOPED_TRACE(c.name);
        ValueVector deck;
        for (const char* id : c.deck) deck.emplace_back(id);
        ValueMap states;
        if (c.upgraded) states[c.upgraded] = ValueMap{{"level", Value(1)}, {"skill_2_level", Value(1)}};
        // The cases share one manager, so the collection is reset before this case's deck and
        // levels go in.
        CardManager::getInstance()->resetCollection();
        CardManager::getInstance()->setDeck(deck);
        CardManager::getInstance()->load(ValueMap{{"cards", Value(states)}});
        GVGameHud* hud = GVGameHud::create();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->isOilUsed(), c.oil);
        EXPECT_EQ(hud->getOilLabel()->isVisible(), c.oil);
    }
}

}  // namespace
