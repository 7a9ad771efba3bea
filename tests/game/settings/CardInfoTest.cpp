/*
 * Checks the lines that getCardInfo builds for a unit's or tower's card: values, titles and icons.
 * The fixture writes small unit and tower records straight into the store, each made to show one
 * rule, and the tests ask for cards through tower() and unit(). Which keys are hidden depends on
 * the running scene, which the store learns from a probe that reads a variable the tests set.
 * Where a whole map is compared, an unexpected extra line fails the test just as a missing one
 * does.
 */
#include <gtest/gtest.h>

#include "game/settings/GameSettings.h"
#include "game/settings/SettingsSupport.h"
#include "tests/game/settings/SettingsTestSupport.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using settings::SceneKind;

namespace {

// The form of a damage line: a map with both ends, even when they are equal.
ValueMap range(int low, int high) {
    return ValueMap{{"min", low}, {"max", high}};
}

// The probe takes no arguments, so a test picks the scene by setting this variable before it asks
// for a card. SetUp puts it back to Other, so a choice does not leak into the next test.
SceneKind runningKind = SceneKind::Other;
SceneKind probeKind() {
    return runningKind;
}

// The main flag marks the skill that describes the card when no skill id is asked for.
ValueMap skill(const char* id, bool main, ValueMap stats) {
    return ValueMap{{"key", "range"}, {"id", id}, {"main", main}, {"stats_data", std::move(stats)}};
}

ValueMap factorItem(float multiplier) {
    return ValueMap{{"multiplier", multiplier}};
}

// A few definitions, each showing one rule of the card lines.
class CardInfo : public ::testing::Test {
protected:
    void SetUp() override {
        settings::setSceneKindProbe(probeKind);
        runningKind = SceneKind::Other;

        // Without a variation, damage 5 shows as the range 5 to 5. The cooldown of 4 is there to
        // be overridden by the barracks' own.
        const ValueMap soldierStats{
            {"damage", 5}, {"cooldown", 4}, {"damage_title", "T_SOLDIER_DAMAGE"}};
        // Lists hold one value per level, starting at level 1: the soldier has 60, then 80. The
        // brute has both a plain health and health levels, and hides a different key in each of
        // its two lists.
        store.unitsSettings = ValueMap{
            {"soldier", ValueMap{{"health", ValueVector{60, 80}},
                                 {"health_title", "T_SOLDIER_HEALTH"},
                                 {"skills", ValueVector{skill("stab", true, soldierStats)}}}},
            {"brute",
             ValueMap{
                 {"health", 100},
                 {"health_levels", ValueVector{50, 60}},
                 {"healthString", ValueVector{"weak", "strong"}},
                 {"health_title", "T_HEALTH"},
                 {"health_icon", "i_health.png"},
                 {"info",
                  ValueMap{
                      {"deck_info", ValueMap{{"not_show", ValueVector{"health", "health_levels"}}}},
                      {"card_info", ValueMap{{"not_show", ValueVector{"initHealth"}}}}}}}},
            {"sentry",
             ValueMap{{"has_ammo", true},
                      {"show_lifetime", 20},
                      {"lifetime_icon", "i_life.png"},
                      {"skills", ValueVector{ValueMap{{"key", "lifetime"},
                                                      {"shoots_limit", ValueVector{5, 6, 7}}}}}}},
            // Its skill folds the unit itself in.
            {"mirror", ValueMap{{"health", 9},
                                {"skills", ValueVector{skill("self", true,
                                                             ValueMap{{"show_unit", true},
                                                                      {"unit", "mirror"}})}}}},
        };

        // A variation of 0.2 around 10 gives 10 - 2 = 8 up to 10 + 2 = 12.
        const ValueMap arrows{{"damage", 10},
                              {"multiplier_damage_variation", 0.2f},
                              {"cooldown", 1},
                              {"range", 150},
                              {"damage_title", "T_DAMAGE"},
                              {"cooldown_title", "T_COOLDOWN"}};
        // With a duration shown, damage is given per second, here 20 / 4 = 5. Of the two items
        // only fire has a title and icon of its own, so ice shows the defaults.
        const ValueMap fire{
            {"damage", 20},
            {"show_duration", true},
            {"duration", 4},
            {"damage_fire_title", "T_FIRE"},
            {"damage_fire_icon", "i_fire.png"},
            {"items",
             ValueMap{{"fire", ValueMap{{"damage", 5}}},
                      {"ice", ValueMap{{"damage", 2}, {"multiplier_damage_variation", 0.5f}}}}}};
        // Each item carries one multiplier, and the items become factor and factor_2 in the order
        // of their names.
        const ValueMap focus{{"show_multiplier_as_factor", true},
                             {"multiplier_title", "T_F1"},
                             {"multiplier_title_2", "T_F2"},
                             {"items", ValueMap{{"a", factorItem(1.5f)}, {"b", factorItem(2.5f)}}}};
        ValueMap focusOne = focus;
        focusOne["show_only_one_factor"] = true;
        // Has its own cooldown and labels but no health or damage, which must come from the
        // soldier it names.
        const ValueMap calls{{"show_unit", true},
                             {"unit", "soldier"},
                             {"cooldown", 10},
                             {"health_title", "T_CALL_HEALTH"},
                             {"health_icon", "i_call.png"}};
        // The archer carries all the skill cases, with only "arrows" as the main one; the others
        // are reached by id.
        store.towersSettings = ValueMap{
            {"archer", ValueMap{{"show_reload_cooldown", 20},
                                {"skills", ValueVector{skill("arrows", true, arrows),
                                                       skill("fire", false, fire),
                                                       skill("focus", false, focus),
                                                       skill("focus_one", false, focusOne)}}}},
            {"tracker",
             ValueMap{
                 {"info", ValueMap{{"card_info", ValueMap{{"not_show", ValueVector{"cooldown"}}}}}},
                 {"skills",
                  ValueVector{skill("track", true,
                                    ValueMap{{"cooldown", 1}, {"follow_target_cooldown", 2}})}}}},
            {"barracks", ValueMap{{"skills", ValueVector{skill("call", true, calls)}}}},
        };
        // Only the main skill's answer is shown; the main one here is silent.
        store.towersSettings["archer"]
            .asValueMap()["skills"]
            .asValueVector()[1]
            .asValueMap()["targets_flying_units"] = false;
    }

    void TearDown() override { settings::setSceneKindProbe(nullptr); }

    // Without a skill id the main skill describes the tower. With one, the flag before it is set
    // too, so that the id is used.
    ValueMap tower(const char* name, const char* skillId = nullptr) {
        return store.getCardInfo(name, 1, false, skillId != nullptr, skillId ? skillId : "");
    }
    ValueMap unit(const char* name, int level = 1) {
        return store.getCardInfo(name, level, true, false, "");
    }

    GameSettings store;
};

// at() throws when the map is missing, so these helpers also demand that every card they are given
// has its label maps.
const ValueMap& titles(const ValueMap& lines) {
    return lines.at("titles").asValueMap();
}
const ValueMap& icons(const ValueMap& lines) {
    return lines.at("icons").asValueMap();
}

TEST_F(CardInfo, UnitHealthLines) {
    // The levels add up to 50 + 60 = 110 and take the health line, while the plain 100 moves to
    // initHealth. Level 1 picks the first health string, "weak".
    const ValueMap lines = unit("brute");
    EXPECT_EQ(lines.at("health"), Value(110));  // the sum of the health levels
    EXPECT_EQ(lines.at("initHealth"), Value(100));
    EXPECT_EQ(lines.at("healthString"), Value("weak"));
    EXPECT_EQ(titles(lines).at("health"), Value("T_HEALTH"));
    EXPECT_EQ(icons(lines).at("health"), Value("i_health.png"));
    EXPECT_EQ(unit("soldier", 2).at("health"), Value(80));
}

struct HiddenCase {
    const char* name;
    SceneKind scene;
    bool showsHealth;
    bool showsInitHealth;
};

class CardInfoHidden : public CardInfo, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(CardInfoHidden, HidesTheKeysTheScreenLists) {
    // Has to be set before the card is built, since the hidden keys are left out while building
    // it.
    runningKind = GetParam().scene;
    const ValueMap lines = unit("brute");
    EXPECT_EQ(lines.count("health"), GetParam().showsHealth ? 1u : 0u);
    EXPECT_EQ(lines.count("initHealth"), GetParam().showsInitHealth ? 1u : 0u);
}

// The map scene follows the brute's deck_info list, which hides health; the gameplay scene follows
// card_info, which hides initHealth; another scene hides neither.
INSTANTIATE_TEST_SUITE_P(Screens, CardInfoHidden,
                         ::testing::Values(HiddenCase{"DeckBuilder", SceneKind::Map, false, true},
                                           HiddenCase{"Stage", SceneKind::Gameplay, true, false},
                                           HiddenCase{"Elsewhere", SceneKind::Other, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardInfo, MainSkillDescribesTheTower) {
    const ValueMap lines = tower("archer");
    // The main skill says nothing about flying units and the line reads true. The range has a
    // value but no title, because the record names none, and the reload cooldown falls back to a
    // default title.
    EXPECT_TRUE(test::sameMap({{"targets_flying_units", true},
                               {"damage", range(8, 12)},
                               {"cooldown", 1.0f},
                               {"range", 150},
                               {"reload_cooldown", 20.0f},
                               {"titles", ValueMap{{"damage", "T_DAMAGE"},
                                                   {"cooldown", "T_COOLDOWN"},
                                                   {"reload_cooldown", "UI_INFO_RELOAD_COOLDOWN"}}},
                               {"icons", ValueMap{}}},
                              lines));
}

TEST_F(CardInfo, SkillChosenByIdDescribesThatSkill) {
    const ValueMap lines = tower("archer", "fire");
    // Not the main skill: no flying-units line, whatever the skill says.
    EXPECT_EQ(lines.count("targets_flying_units"), 0u);
    // 20 over 4 s: 5 a second.
    EXPECT_EQ(lines.at("damage"), Value(range(5, 5)));
    // Present because the skill sets show_duration.
    EXPECT_EQ(lines.at("duration"), Value(4.0f));
    // Item damage gets its own lines, titled by the record or by default.
    EXPECT_EQ(lines.at("damage_fire"), Value(range(5, 5)));
    EXPECT_EQ(titles(lines).at("damage_fire"), Value("T_FIRE"));
    EXPECT_EQ(icons(lines).at("damage_fire"), Value("i_fire.png"));
    // Damage 2 with a variation of 0.5 spreads by 1 each way, giving 1 to 3.
    EXPECT_EQ(lines.at("damage_ice"), Value(range(1, 3)));
    EXPECT_EQ(titles(lines).at("damage_ice"), Value("UI_INFO_DAMAGE"));
    // An id that names no skill describes none.
    EXPECT_EQ(tower("archer", "nothing").count("damage"), 0u);
}

TEST_F(CardInfo, MultipliersAsFactors) {
    const ValueMap both = tower("archer", "focus");
    EXPECT_EQ(both.at("factor"), Value(1.5f));
    EXPECT_EQ(both.at("factor_2"), Value(2.5f));
    EXPECT_EQ(titles(both).at("factor"), Value("T_F1"));
    EXPECT_EQ(titles(both).at("factor_2"), Value("T_F2"));

    const ValueMap one = tower("archer", "focus_one");
    // The first item's factor is the one that stays.
    EXPECT_EQ(one.at("factor"), Value(1.5f));
    EXPECT_EQ(one.count("factor_2"), 0u);
}

TEST_F(CardInfo, CooldownAddsTheFollowTimeUnlessHidden) {
    // The skill's cooldown of 1 and its follow time of 2 add up to 3. The tower's card_info list
    // hides the line in the gameplay scene only.
    EXPECT_EQ(tower("tracker").at("cooldown"), Value(3.0f));
    runningKind = SceneKind::Gameplay;
    EXPECT_EQ(tower("tracker").count("cooldown"), 0u);
}

TEST_F(CardInfo, AmmunitionAndLifetime) {
    // Level 2 picks the second shot limit, 6 out of 5, 6, 7. The lifetime has an icon of its own
    // but no title, so it gets the default one.
    const ValueMap lines = store.getCardInfo("sentry", 2, true, false, "");
    EXPECT_EQ(lines.at("ammo"), Value(6));
    EXPECT_EQ(lines.at("lifetime"), Value(20.0f));
    EXPECT_EQ(titles(lines).at("lifetime"), Value("UI_INFO_DURATION"));
    EXPECT_EQ(icons(lines).at("lifetime"), Value("i_life.png"));
}

TEST_F(CardInfo, FoldsInTheUnitTheSkillBrings) {
    const ValueMap lines = tower("barracks");
    // The soldier lends its lines; the card's own cooldown wins.
    EXPECT_EQ(lines.at("health"), Value(60));
    // Comes from the soldier's own main skill, so folding in a unit brings its skill lines as well
    // as its health.
    EXPECT_EQ(lines.at("damage"), Value(range(5, 5)));
    EXPECT_EQ(lines.at("cooldown"), Value(10.0f));
    // Not its titles: those come from the card's skill.
    EXPECT_TRUE(test::sameMap({{"health", "T_CALL_HEALTH"}}, titles(lines)));
    EXPECT_TRUE(test::sameMap({{"health", "i_call.png"}}, icons(lines)));
}

TEST_F(CardInfo, UnitFoldingItselfInStops) {
    // The capture has to exist before the card is built to catch the message.
    test::LogCapture log;
    const ValueMap lines = unit("mirror");
    // The unit names itself, so folding without a stop would never end. The card keeps its own
    // health and the log names the unit.
    EXPECT_EQ(lines.at("health"), Value(9));
    EXPECT_TRUE(log.hasLineWith({"\"mirror\""}));
}

TEST_F(CardInfo, UnknownNameGivesOnlyEmptyLabels) {
    EXPECT_TRUE(test::sameMap({{"titles", ValueMap{}}, {"icons", ValueMap{}}}, unit("nobody")));
    // Asking for an unknown name must not add an empty record to the table.
    EXPECT_EQ(store.unitsSettings.count("nobody"), 0u);
}

}  // namespace
