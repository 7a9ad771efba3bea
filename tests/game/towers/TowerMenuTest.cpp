/*
 * Drives the tower menu's actions and checks what they leave behind. A test builds a tower, calls
 * performMenuAction with an action name, a key and a price, and reads the results from gold, oil,
 * the layer, the scene's range circles or the waiting action; fillTooltip and getMenuData give
 * what the menu shows beforehand. Scene, settings and the action singleton are shared by the rows
 * of a table, so rows compare differences in gold and oil and clear up what they leave standing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TowerMenuTestSupport.h"
#include "game/core/GVGameplayActions.h"
#include "game/meta/GameTutorial.h"
#include "game/modifiers/GVModifier.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"

namespace towers_test {
namespace {

// A tower whose ability "power" can be bought, so that it has paid oil.
ValueMap buyableTower() {
    return ValueMap{{"skills", Value(ValueVector{unlockSkill("power")})}};
}

// A blocking effect that counts how often it is paid off.
class BlockModifier : public GVModifier {
public:
    // Both effects of a test share the key "block" and differ only in their id, which is what an
    // unblock has to go by.
    static BlockModifier* putOn(GVGameObject* target, const std::string& id) {
        auto* modifier = new BlockModifier();
        modifier->init(target, ValueMap{{"key", Value("block")}, {"id", Value(id)}}, nullptr);
        modifier->autorelease();
        target->addModifier(modifier);
        return modifier;
    }
    void customRemove() override { ++removals; }
    int removals = 0;
};

bool inLayer(GVLayerEntities* layer, GVTower* tower) {
    for (GVTower* standing : layer->getTowers()) {
        if (standing == tower) return true;
    }
    return false;
}

TEST_F(TowerMenuTest, ASaleRefundsGoldAndOilByWaveAndPrice) {
    struct Case {
        const char* name;
        const char* type;
        bool laterWave;
        int price;
        bool dontUpdateGold;
        int gold;  // paid back for 100 gold spent, cost multiplier 1.5
        int oil;   // paid back for 50 oil spent
        bool removed;
    };
    // For 100 gold at multiplier 1.5 the refund is 150 in the building wave, where sell_return
    // plays no part, and 150 * 0.6 = 90 a wave later; oil is 50 * 0.5 = 25 in either wave. A price
    // of 40 with the action suppresses both refunds unless the definition sets
    // dont_update_gold_on_quickmenu, and then 90 is paid, not 40.
    const Case cases[] = {
        {"sold in the building wave: all the gold", "sell_tower", false, 0, false, 150, 25, true},
        {"sold a wave later: the sell_return share", "sell_tower", true, 0, false, 90, 25, true},
        {"priced quick-menu sale: no refund here", "sell_tower", true, 40, false, 0, 0, true},
        {"priced sale of a tower that settles itself", "sell_tower", true, 40, true, 90, 25, true},
        {"replaced by an upgrade: no refund", "upgrade_tower", false, 0, false, 0, 0, true},
        {"unknown action: nothing", "explode_tower", false, 0, false, 0, 0, false},
    };
    setDefaultConfig(ValueMap{{"sell_return", Value(0.6f)}, {"sell_oil_return", Value(0.5f)}});
    scene->setCostTowersMultiplier(1.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the build, because the refund depends on whether the wave has moved on since
        // then; it also takes back the 4 that an earlier row may have left.
        scene->setCurrentWaveNumber(3);
        ValueMap definition = buyableTower();
        if (c.dontUpdateGold) definition["dont_update_gold_on_quickmenu"] = true;
        GVTower* tower = build("gun_tower", definition);
        ASSERT_NE(tower, nullptr);
        // A sale takes the tower out of the layer, so the test holds its own reference to read
        // isRemoved afterwards; the release at the end of the row balances it.
        tower->retain();
        tower->setGoldSpent(100);
        // Just the 50 oil that the purchase costs is added, so that the tower has paid oil to get
        // back.
        scene->addOil(50);
        ASSERT_TRUE(tower->buySkillLevel("power", 1, 1, 50));
        if (c.laterWave) scene->setCurrentWaveNumber(4);
        const int gold = scene->getGold();
        const int oil = scene->getOil();

        tower->performMenuAction(c.type, "holder", c.price);

        EXPECT_EQ(scene->getGold() - gold, c.gold);
        EXPECT_EQ(scene->getOil() - oil, c.oil);
        EXPECT_EQ(tower->isRemoved(), c.removed);
        EXPECT_EQ(inLayer(layer, tower), !c.removed);
        // The unknown action leaves the tower standing, and the next row would start with it still
        // in the layer.
        if (!c.removed) layer->removeTower(tower);
        tower->release();
        drain();
    }
}

TEST_F(TowerMenuTest, TheSellTooltipQuotesSeventyPercentWhateverTheSalePays) {
    struct Case {
        const char* name;
        bool laterWave;
        const char* text;
        const char* shown;
    };
    // The text is a template: 100 gold gives 70 in either wave although sell_return is 0.6. Only
    // the first %i is filled in, and a text without one stays as it is.
    const Case cases[] = {
        {"a wave later", true, "Sell for %i", "Sell for 70"},
        {"the building wave", false, "Sell for %i", "Sell for 70"},
        {"only the first %i", true, "%i and %i", "70 and %i"},
        {"no %i", true, "Sell it", "Sell it"},
    };
    setDefaultConfig(ValueMap{{"sell_return", Value(0.6f)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->setCurrentWaveNumber(2);
        GVTower* tower = build("gun_tower", ValueMap{});
        ASSERT_NE(tower, nullptr);
        tower->setGoldSpent(100);
        if (c.laterWave) scene->setCurrentWaveNumber(3);
        ValueMap record{{"main_text", Value(ValueMap{{"text", Value(c.text)}})}};

        const ValueVector stats = tower->fillTooltip("sell_tower", "holder", record);

        EXPECT_EQ(record["main_text"].asValueMap()["text"].asString(), c.shown);
        EXPECT_EQ(stats.size(), 4u);
        const int gold = scene->getGold();
        tower->sellTower();
        // 100 * 0.6 = 60 a wave later and the full 100 in the building wave, next to the 70 of the
        // tooltip.
        EXPECT_EQ(scene->getGold() - gold, c.laterWave ? 60 : 100);
        drain();
    }
}

TEST_F(TowerMenuTest, TheReplacementEffectStandsTenPointsBelowTheRangeCentre) {
    Vec2 placed(-1.0f, -1.0f);
    GVCommonObjectFactory::getInstance()->registerObject(
        "fx_probe", [&placed](const ValueMap& definition, const Vec2& at, GVTarget* target,
                              GVGameObject* source) {
            placed = at;
            return GVCommonObject::create(definition, at, target, source);
        });
    GameSettings::getInstance()->commonsSettings["fx_sell_tower"] =
        Value(ValueMap{{"key", Value("fx_probe")}});
    // The offset lifts the tower's body above its range centre.
    GVTower* tower =
        build("gun_tower",
              ValueMap{{"position_offset", Value(ValueMap{{"x", Value(0)}, {"y", Value(20)}})}},
              Vec2(300, 300));
    ASSERT_NE(tower, nullptr);
    // Range centre 300 plus offset 20 gives a body at 320. The expected 290 is therefore 10 below
    // the centre; measured from the body it would be 310.
    ASSERT_EQ(tower->getPosition(), Vec2(300, 320));

    tower->performMenuAction("sell_tower", "holder", 0);

    EXPECT_EQ(placed, Vec2(300, 290));
    // The registered function holds a reference to the local "placed", so it has to be replaced
    // before the test returns.
    GVCommonObjectFactory::getInstance()->registerObject("fx_probe", nullptr);
}

TEST_F(TowerMenuTest, MoveActionsShowTheirRangeAndWaitForATap) {
    ValueMap definition{{"skills", Value(ValueVector{Value(ValueMap{{"key", Value("probe")},
                                                                    {"id", Value("attack")},
                                                                    {"main", Value(true)},
                                                                    {"range", Value(180)}}),
                                                     Value(ValueMap{{"key", Value("probe")},
                                                                    {"id", Value("rally")},
                                                                    {"range", Value(240)}})})}};
    struct Case {
        const char* name;
        const char* type;
        const char* key;
        int actionType;
        int range;  // -1: no rally circle
    };
    // The first row takes the main attack's 180, the second the 240 of the named skill. An unknown
    // skill still starts the rally action, with a range of 0 and a circle of that radius.
    const Case cases[] = {
        {"rally of the main attack", "move_rally", "", GVGameplayActions::Rally, 180},
        {"rally of a named skill", "move_rally", "rally", GVGameplayActions::Rally, 240},
        {"rally of a skill the tower lacks", "move_rally", "none", GVGameplayActions::Rally, 0},
        {"relocation", "move_tower", "", GVGameplayActions::TowerMove, -1},
    };
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVTower* tower = build("gun_tower", definition);
        ASSERT_NE(tower, nullptr);
        // A stale circle to tell the actions apart: a rally has to take it away and draw its own
        // under "rally", a relocation has to replace radius 99 at (1, 1) with the attack's 180 at
        // the tower's range centre.
        scene->showRangeCircle(99, "range", 0, Vec2(1, 1));

        tower->performMenuAction(c.type, c.key, 0);

        EXPECT_EQ(actions->getType(), c.actionType);
        EXPECT_EQ(actions->getOwner(), tower);
        if (c.range >= 0) {
            EXPECT_EQ(scene->getRangeCircles().count("range"), 0u);
            ASSERT_EQ(scene->getRangeCircles().count("rally"), 1u);
            EXPECT_EQ(scene->getRangeCircles().at("rally").radius, c.range);
            EXPECT_EQ(scene->getRangeCircles().at("rally").centre, tower->getRangeCenter());
            EXPECT_EQ(actions->getParams().at("range").asInt(), c.range);
        } else {
            EXPECT_TRUE(tower->isMoving());
            // The ghost shows the main attack's range where the tower stood.
            ASSERT_EQ(scene->getRangeCircles().count("range"), 1u);
            EXPECT_EQ(scene->getRangeCircles().at("range").radius, 180);
            EXPECT_EQ(scene->getRangeCircles().at("range").centre, tower->getRangeCenter());
            actions->cancelAction(true);
        }
        // The singleton and the scene's circles outlive the row; leftovers would count as results
        // of the next one.
        actions->clear();
        scene->hideRangeCircles();
    }
}

TEST_F(TowerMenuTest, UpgradeSkillRaisesTheFirstSkillWithTheId) {
    GVTower* tower =
        build("gun_tower",
              ValueMap{{"skills",
                        Value(ValueVector{
                            Value(ValueMap{{"key", Value("probe")}, {"id", Value("power")}}),
                            Value(ValueMap{{"key", Value("probe")}, {"id", Value("power")}})})}});
    ASSERT_NE(tower, nullptr);
    // Two skills share the id, so the levels are compared by position in the list; a lookup by id
    // could reach just one of them.
    GVRetainedList<GVSkill> skills = tower->getSkills();
    ASSERT_EQ(skills.size(), 2u);
    const int first = skills[0]->getLevel();
    const int second = skills[1]->getLevel();

    tower->performMenuAction("upgrade_skill", "power", 0);

    EXPECT_EQ(skills[0]->getLevel(), first + 1);
    EXPECT_EQ(skills[1]->getLevel(), second);
    EXPECT_EQ(tower->getSkillLevelsGained("power"), 1);
}

// The menu's upgrade entry reads the skill's upgrade information: the price
// of the next level, truncated, its top level and its sound.
TEST_F(TowerMenuTest, TheSkillUpgradeEntryReadsTheSkillsUpgradeInformation) {
    // The current level indexes the cost list, counted from zero: at level 1 the second entry,
    // 150.9, is the next price and is cut to 150.
    GVTower* tower = build(
        "gun_tower",
        ValueMap{{"skills",
                  Value(ValueVector{Value(ValueMap{
                      {"key", Value("probe")}, {"id", Value("power")}, {"level", Value(1)},
                      {"cost", Value(ValueVector{Value(100.5f), Value(150.9f)})},
                      {"max_level", Value(3)}, {"upgrade_sound", Value("vl_sfx_up")}})})}});
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->getMenuData("upgrade_skill", "power"),
              (ValueMap{{"cost", Value(150)}, {"max_level", Value(3)}, {"current_level", Value(1)},
                        {"init_level", Value(1)}, {"sound", Value("vl_sfx_up")}}));
    EXPECT_TRUE(tower->getMenuData("upgrade_skill", "none").empty());
}

TEST_F(TowerMenuTest, TheSceneTowerMenuOpensOnATapAndCarriesOutItsAction) {
    setDefaultConfig(ValueMap{{"sell_return", Value(0.5f)}});
    GVTower* tower = build(
        "gun_tower",
        ValueMap{{"quickmenu",
                  Value(ValueMap{{"offset", Value(ValueMap{{"x", Value(4)}, {"y", Value(6)}})}})}});
    ASSERT_NE(tower, nullptr);
    tower->setGoldSpent(80);
    // The tap has to come in the build phase for the menu to open.
    scene->setPreWave(true);
    tower->retain();

    tower->click();
    ASSERT_EQ(scene->getMenuObject(), tower);
    EXPECT_EQ(scene->getTowerMenuPosition(), tower->getPosition() + Vec2(4, 6));
    const int gold = scene->getGold();
    // The call names no tower: the scene passes the action on to its menu object and closes the
    // menu. As the wave has not changed, all 80 gold come back in spite of sell_return 0.5.
    scene->performTowerMenuAction("sell_tower", "holder", 0);

    EXPECT_EQ(scene->getMenuObject(), nullptr);
    EXPECT_TRUE(tower->isRemoved());
    EXPECT_FALSE(inLayer(layer, tower));
    EXPECT_EQ(scene->getGold() - gold, 80);
    tower->release();
}

TEST_F(TowerMenuTest, UnblockPayEndsTheNamedEffectOnly) {
    GVTower* tower = build("gun_tower", ValueMap{});
    ASSERT_NE(tower, nullptr);
    BlockModifier* web = BlockModifier::putOn(tower, "web");
    BlockModifier* ice = BlockModifier::putOn(tower, "ice");

    tower->performMenuAction("unblock_pay", "web", 25);
    // No effect has this id, so the call must neither fail nor end another effect.
    tower->performMenuAction("unblock_pay", "chains", 25);

    EXPECT_EQ(web->removals, 1);
    EXPECT_EQ(ice->removals, 0);
    EXPECT_FALSE(tower->isRemoved());
}

TEST_F(TowerMenuTest, TheTowersUnitsFollowItsSkillsAndForgetOnlyRemovedObjects) {
    GVTower* tower = build("gun_tower", ValueMap{});
    ASSERT_NE(tower, nullptr);
    // Only the unit has the skill "aim", so the tower has to pass the upgrade on to it.
    GVUnit* unit = make(ValueMap{
        {"health", Value(10)},
        {"skills",
         Value(ValueVector{Value(ValueMap{{"key", Value("probe")}, {"id", Value("aim")}})})}});
    ASSERT_NE(unit, nullptr);
    tower->addUnit(unit);
    const int level = unit->getSkill("aim")->getLevel();

    tower->performMenuAction("upgrade_skill", "aim", 0);
    EXPECT_EQ(unit->getSkill("aim")->getLevel(), level + 1);

    // An object that isn't marked removed stays in the tower's list, so the flag has to be set
    // before forgetObject has an effect.
    tower->forgetObject(unit);
    EXPECT_EQ(tower->getUnitCount(), 1);
    unit->setRemoved(true);
    tower->forgetObject(unit);
    EXPECT_EQ(tower->getUnitCount(), 0);
}

TEST_F(TowerMenuTest, SelectionFollowsSelectAndDeselect) {
    GVTower* tower = build("gun_tower", ValueMap{});
    ASSERT_NE(tower, nullptr);
    tower->select();
    EXPECT_TRUE(tower->isSelected());
    tower->deselect();
    EXPECT_FALSE(tower->isSelected());
}

}  // namespace
}  // namespace towers_test
