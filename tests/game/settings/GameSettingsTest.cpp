/*
 * Checks how settings files are resolved, loaded and looked up. The first tests run
 * resolveUnitDefinitions on a hand-made file and compare the flattened result, including what it
 * logs and leaves out. The next ones build a GameSettings over a chosen bundle, either broken on
 * purpose or the sample one, and go through its tables and cards. The last ones fill the tables by
 * hand and test the lookups for commons and armies. The order matters where files are read: the
 * bundle is chosen first, then the log capture starts, and only then is the store built.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/FileUtils.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsSupport.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/Bundle.h"
#include "tests/game/settings/SettingsTestSupport.h"
#include "tests/support/TempDir.h"
#include "system/foundation/SourceTree.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

ValueMap skill(const char* key) {
    return ValueMap{{"key", key}};
}

// Two groups of definitions with the inheritance cases side by side, the
// entries that pass through unchanged and the "examples" that do not.
ValueMap unitsFile() {
    // The base of the main case: it has a value to override, values to inherit, a skill list and
    // an animation map, each of which merges differently.
    const ValueMap soldier{
        {"health", ValueVector{60, 80}},
        {"speed", 40},
        {"armor", 10},
        {"skills", ValueVector{skill("melee")}},
        {"animations", ValueMap{{"walk", "soldier_walk"}, {"idle", "soldier_idle"}}},
    };
    // Overrides the speed, repeats the "melee" skill its base already has, and shares only the
    // "walk" animation with it.
    const ValueMap ranger{
        {"base_unit", "soldier"},
        {"speed", 55},
        {"skills", ValueVector{skill("range"), skill("melee")}},
        {"animations", ValueMap{{"walk", "ranger_walk"}, {"shoot", "ranger_shoot"}}},
    };
    const ValueMap allies{
        {"soldier", soldier},
        {"ranger", ranger},
        // Its base lives in the other group.
        {"guard", ValueMap{{"base_unit", "grunt"}, {"armor", 30}}},
        // A -> B -> C: A sees only what B's own record says.
        {"chain_c", ValueMap{{"gold", 9}, {"skills", ValueVector{skill("c_skill")}}}},
        {"chain_b",
         ValueMap{
             {"base_unit", "chain_c"}, {"speed", 7}, {"skills", ValueVector{skill("b_skill")}}}},
        {"chain_a",
         ValueMap{
             {"base_unit", "chain_b"}, {"armor", 1}, {"skills", ValueVector{skill("a_skill")}}}},
        // Derived from a base without skills or animations, adding both.
        {"plain", ValueMap{{"health", 5}}},
        {"plain_plus", ValueMap{{"base_unit", "plain"},
                                {"skills", ValueVector{skill("x")}},
                                {"animations", ValueMap{{"idle", "i"}}}}},
        // A base_unit that names nothing.
        {"orphan", ValueMap{{"base_unit", "nobody"}}},
        // Not a record: no base to follow, copied as it is.
        {"odd", 42},
    };
    // Sits in a second group, so "guard" in the first one cannot find it as a base.
    const ValueMap enemies{{"grunt", ValueMap{{"health", 20}}}};
    // Looks like a group, a map of maps, but must come through whole and not be flattened.
    const ValueMap holder{{"kinds", ValueMap{{"stone", ValueMap{{"frame", "h.png"}}}}}};
    // Mixes two real groups with entries to keep and entries to drop. "stray" is neither a map nor
    // one of the kept names, so it must vanish.
    return ValueMap{
        {"allies", allies},
        {"enemies", enemies},
        {"holder", holder},
        {"default_config", ValueMap{{"rts_melee_range", 24}}},
        {"xp", ValueVector{0, 100}},
        {"settings", ValueMap{{"fade", 2.5f}}},
        {"holder_types", ValueMap{{"a", ValueMap{{"b", ValueMap{{"c", 1}}}}}}},
        {"examples", ValueMap{{"example_unit", ValueMap{{"health", 1}}}}},
        {"stray", 3},
    };
}

class UnitResolution : public ::testing::Test {
protected:
    void SetUp() override {
        file = unitsFile();
        // The file name is passed for the log only; the messages about bad bases must carry it.
        resolved = GameSettings::resolveUnitDefinitions(file, "units_settings.plist");
    }

    // Throws when the name was not resolved, which fails the test that asked for it.
    const ValueMap& entry(const std::string& name) { return resolved.at(name).asValueMap(); }

    // Built together with the fixture, so it is already listening when SetUp resolves the file.
    test::LogCapture log;
    ValueMap file;
    ValueMap resolved;
};

TEST_F(UnitResolution, DerivedDefinitionMergesOverItsBase) {
    // Plain values are replaced, so speed is 55 and not 40. Skills are appended after the base's,
    // and the repeated "melee" stays. Animations merge by name: "walk" is replaced, "idle"
    // inherited and "shoot" added.
    const ValueMap expected{
        {"base_unit", "soldier"},
        {"health", ValueVector{60, 80}},
        {"speed", 55},
        {"armor", 10},
        {"skills", ValueVector{skill("melee"), skill("range"), skill("melee")}},
        {"animations",
         ValueMap{{"walk", "ranger_walk"}, {"idle", "soldier_idle"}, {"shoot", "ranger_shoot"}}},
    };
    EXPECT_TRUE(test::sameMap(expected, entry("ranger")));
    // The base must come out as it went in; merging a derived record must not change it.
    EXPECT_TRUE(
        test::sameMap(file.at("allies").asValueMap().at("soldier").asValueMap(), entry("soldier")));
}

TEST_F(UnitResolution, BaseWithoutSkillsOrAnimationsCountsAsEmpty) {
    // The base has neither list nor map to merge with, so the derived record's own are taken as
    // they are.
    const ValueMap expected{{"base_unit", "plain"},
                            {"health", 5},
                            {"skills", ValueVector{skill("x")}},
                            {"animations", ValueMap{{"idle", "i"}}}};
    EXPECT_TRUE(test::sameMap(expected, entry("plain_plus")));
}

TEST_F(UnitResolution, ChainResolvesFromTheRawBaseOnly) {
    // The gold of 9 and "c_skill" are missing on purpose. They reach chain_b when it is resolved
    // itself, but chain_a merges with chain_b's unresolved record.
    const ValueMap expected{{"base_unit", "chain_b"},
                            {"speed", 7},
                            {"armor", 1},
                            {"skills", ValueVector{skill("b_skill"), skill("a_skill")}}};
    EXPECT_TRUE(test::sameMap(expected, entry("chain_a")));
}

TEST_F(UnitResolution, UnknownBaseIsLeftOutAndLogged) {
    EXPECT_EQ(resolved.count("guard"), 0u);
    EXPECT_EQ(resolved.count("orphan"), 0u);
    // Each message names the file, the definition and the base that was not found, so the record
    // can be traced in the data.
    EXPECT_TRUE(log.hasLineWith({"units_settings.plist", "\"guard\"", "\"grunt\""}));
    EXPECT_TRUE(log.hasLineWith({"units_settings.plist", "\"orphan\"", "\"nobody\""}));
    // The group holding them still resolves.
    EXPECT_EQ(resolved.count("soldier"), 1u);
    EXPECT_EQ(resolved.at("odd"), Value(42));
}

TEST_F(UnitResolution, PassThroughEntriesStayAndGroupNamesGo) {
    for (const char* key : {"holder", "default_config", "xp", "settings", "holder_types"}) {
        // Compared with the input as a whole, so nothing inside a kept entry may change.
        EXPECT_EQ(resolved.at(key), file.at(key)) << key;
    }
    // The group names go because their members move up to the top level. The examples go together
    // with their members.
    for (const char* key : {"examples", "example_unit", "allies", "enemies", "stray"}) {
        EXPECT_EQ(resolved.count(key), 0u) << key;
    }
    EXPECT_EQ(resolved.count("grunt"), 1u);
}

TEST(UnitResolutionEdges, FileWithoutGroupsKeepsOnlyPassThrough) {
    const ValueMap file{{"xp", 1}, {"settings", ValueMap{{"a", 1}}}, {"examples", ValueMap{}}};
    const ValueMap expected{{"xp", 1}, {"settings", ValueMap{{"a", 1}}}};
    // Called without a file name, which is optional.
    EXPECT_TRUE(test::sameMap(expected, GameSettings::resolveUnitDefinitions(file)));
}

TEST(UnitResolutionEdges, SameNameInTwoGroupsKeepsTheFirstGroupInNameOrder) {
    test::LogCapture log;
    // b_group is written first, yet a_group wins, because the groups are taken in name order. The
    // message names the group whose entry was dropped.
    const ValueMap file{{"b_group", ValueMap{{"twin", ValueMap{{"from", "b"}}}}},
                        {"a_group", ValueMap{{"twin", ValueMap{{"from", "a"}}}}}};
    const ValueMap resolved = GameSettings::resolveUnitDefinitions(file, "towers_settings.plist");
    EXPECT_EQ(resolved.at("twin").asValueMap().at("from"), Value("a"));
    EXPECT_TRUE(log.hasLineWith({"towers_settings.plist", "\"twin\"", "b_group"}));
}

// A store over a bundle of our own choosing; the file utilities are rebuilt
// around it and restored afterwards.
class SettingsStoreFiles : public ::testing::Test {
protected:
    // Destroying the file utilities makes the next user build them anew, so a later test does not
    // keep searching this test's bundle.
    void TearDown() override {
        engine::FileUtils::destroyInstance();
        fnd::Bundle::setMainBundlePath("");
    }

    // Must be called before a store is built, as the store reads its files while it is
    // constructed.
    void useBundle(const std::string& path) {
        fnd::Bundle::setMainBundlePath(path);
        engine::FileUtils::destroyInstance();
    }

    test::TempDir bundle;
};

TEST_F(SettingsStoreFiles, MissingAndMalformedFilesAreLoggedAndLeaveTheStoreUsable) {
    // The file is cut off inside a key and cannot be parsed. The files that are not written here
    // at all serve as the missing ones.
    bundle.write("towers_settings.plist", "<plist><dict><key>broken");
    bundle.write("units_settings.plist",
                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    useBundle(bundle.str());
    test::LogCapture log;
    GameSettings store;

    // A damaged file is reported with both its own name and the table it was meant to fill.
    EXPECT_TRUE(log.hasLineWith({"towers_settings.plist", "towersSettings"}));
    EXPECT_TRUE(log.hasLineWith({"pvp_settings.plist", "missing", "pvpSettings"}));
    EXPECT_TRUE(log.hasLineWith({"commons_settings.plist", "missing", "commonsSettings"}));
    // An empty dictionary is a valid file.
    EXPECT_FALSE(log.hasLineWith({"units_settings.plist"}));
    EXPECT_TRUE(store.towersSettings.empty());
    EXPECT_TRUE(store.unitsSettings.empty());

    // With nothing loaded, the lookups must still answer with zero or nearly empty maps instead of
    // failing.
    EXPECT_EQ(store.getArmyWalkType(true), 0);
    EXPECT_TRUE(test::sameMap({{"level", 2}}, store.getDefinition("gold_chest", 2)));
    const ValueMap card = store.getCardInfo("archer_tower", 1, false, false, "");
    EXPECT_TRUE(test::sameMap({{"titles", ValueMap{}}, {"icons", ValueMap{}}}, card));
}

// The sample bundle shipped with the program: its files load, resolve and
// describe the sample towers and units consistently.
TEST_F(SettingsStoreFiles, SampleBundleLoads) {
    useBundle(fnd::sourceTreePath() + "/bundle");
    test::LogCapture log;
    GameSettings store;
    // The text after the check is evaluated only when the check fails, and then there is at least
    // one line, so front() is valid.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    for (const ValueMap* map :
         {&store.unitsSettings, &store.towersSettings, &store.powerSettings, &store.debugSettings,
          &store.tooltipSettings, &store.pvpSettings, &store.gameModesSettings,
          &store.guiIngameSettings, &store.statsLocSettings, &store.commonsSettings}) {
        EXPECT_FALSE(map->empty());
    }
    // Loading the settings must leave this one empty, unlike the tables above.
    EXPECT_TRUE(store.animationCache.empty());
    EXPECT_EQ(store.unitsSettings.count("examples"), 0u);
    // The player's units ("qorvath") block; the bundle has no "ostmark" side.
    EXPECT_EQ(store.getArmyBlockType(true), 0);
    EXPECT_EQ(store.getArmyWalkType(false), 0);

    // The upgraded tower keeps its base's skills and adds its own two.
    const ValueMap& upgraded = store.towersSettings.at("archer_tower_2").asValueMap();
    const ValueMap& base = store.towersSettings.at("archer_tower").asValueMap();
    EXPECT_EQ(upgraded.at("skills").asValueVector().size(), base.at("skills").asValueVector().size() + 2);
    // The upgrade's own frame replaces the one it would inherit.
    EXPECT_EQ(upgraded.at("single_frame"), Value("archer_tower_2.png"));

    // The barracks' card shows its soldiers' health through its rally skill,
    // which keeps the skills' default cooldown of 1 s.
    const ValueMap barracks = store.getCardInfo("barracks_tower", 1, false, false, "");
    EXPECT_EQ(barracks.at("health"), Value(60));
    EXPECT_EQ(barracks.at("cooldown"), Value(1.0f));
    EXPECT_EQ(barracks.at("titles").asValueMap().at("health"), Value("UI_INFO_SOLDIER_HEALTH"));

    const ValueMap& power = store.powerSettings.at("rain_of_fire").asValueMap();
    // Asks for level 3. The damage has no variation, so both ends of its range are 36.
    const ValueMap lines = GameSettings::getStatLines(power.at("stats_data").asValueMap(), 3);
    EXPECT_EQ(lines.at("damage"), Value(ValueMap{{"min", 36}, {"max", 36}}));
    EXPECT_EQ(lines.at("multiplier"), Value(1.2f));
    EXPECT_EQ(lines.at("titles").asValueMap().at("multiplier"), Value("UI_INFO_BURN"));
}

// A unit's starting health is for the game's own use: the panels have no
// title for it, so the sample towers' cards leave it out, on the deck and in
// a stage alike, including the units they fold in.
settings::SceneKind sceneKindUnderTest = settings::SceneKind::Map;
// The probe takes no arguments, so the test passes the scene through the variable above.
settings::SceneKind sceneKindProbe() {
    return sceneKindUnderTest;
}

TEST_F(SettingsStoreFiles, SampleTowerCardsLeaveOutTheStartingHealth) {
    useBundle(fnd::sourceTreePath() + "/bundle");
    GameSettings store;
    settings::setSceneKindProbe(sceneKindProbe);
    for (const settings::SceneKind kind : {settings::SceneKind::Map, settings::SceneKind::Gameplay}) {
        sceneKindUnderTest = kind;
        for (const auto& [name, definition] : store.towersSettings) {
            // The table also holds entries that are not tower records, and those have no card.
            if (definition.getType() != Value::Type::MAP) continue;
            const ValueMap card = store.getCardInfo(name, 1, false, false, "");
            EXPECT_EQ(card.count("initHealth"), 0u) << name;
        }
    }
    // The probe is shared by all stores and has to be removed. The checks above are EXPECT, so a
    // failed one does not return before this line.
    settings::setSceneKindProbe(nullptr);
}

// Every statistic title the sample data names, and the stat table's own,
// has a text and a description in the English table: the card pop-up shows
// both, and a missing one would show its key.
TEST_F(SettingsStoreFiles, SampleStatTitlesHaveTextsAndDescriptions) {
    useBundle(fnd::sourceTreePath() + "/bundle");
    // The folder is looked up through the bundle chosen just above, so useBundle() must come
    // first.
    engine::FileUtils::getInstance()->addSearchPath(
        engine::FileUtils::getInstance()->fullPathForFilename("localization"));
    // Drops texts loaded earlier, so that the next lookup reads them through the new search path.
    GVUtils::resetLocalization();
    GameSettings store;
    // Many cards share the same titles; a set checks each of them once.
    std::set<std::string> titles;
    for (const auto& [stat, title] :
         store.statsLocSettings.at("stat_loc_key").asValueMap()) {
        titles.insert(title.asString());
    }
    for (const auto& [name, definition] : store.towersSettings) {
        if (definition.getType() != Value::Type::MAP) continue;
        const ValueMap card = store.getCardInfo(name, 1, false, false, "");
        // Collects the title, the value of each pair; the key only says which line it belongs to.
        for (const auto& [line, title] : card.at("titles").asValueMap()) titles.insert(title.asString());
    }
    for (const auto& [name, power] : store.powerSettings) {
        // Asks whether stats_data exists before reading it, because at() throws on a missing key.
        // Powers without it have no titles to check.
        if (power.getType() != Value::Type::MAP || power.asValueMap().count("stats_data") == 0) continue;
        const ValueMap lines =
            GameSettings::getStatLines(power.asValueMap().at("stats_data").asValueMap(), 1);
        for (const auto& [line, title] : lines.at("titles").asValueMap()) titles.insert(title.asString());
    }
    test::LogCapture log;
    for (const std::string& title : titles) {
        EXPECT_NE(GVUtils::localize(title), title);
        // A description is stored under the title's key with "_DESC" added, so UI_INFO_BURN needs
        // UI_INFO_BURN_DESC as well.
        EXPECT_NE(GVUtils::localize(title + "_DESC"), title + "_DESC");
    }
    // Leaves no texts from this bundle behind for later tests.
    GVUtils::resetLocalization();
}

class CommonsLookups : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored type, "chest", differs from the key, "gold_chest", so a result shows which of
        // the two it took.
        store.commonsSettings = ValueMap{
            {"gold_chest", ValueMap{{"scale", 1}, {"hp", 10}, {"type", "chest"}}},
        };
        // All four numbers differ, so an answer tells exactly which side and which field was read.
        store.gameModesSettings =
            ValueMap{{"tower_defense",
                      ValueMap{{"army_settings",
                                ValueMap{{"qorvath", ValueMap{{"walk_type", 2}, {"block_type", 3}}},
                                         {"valdren", ValueMap{{"walk_type", 4}, {"block_type", 5}}},
                                         {"ostmark", "not a map"}}}}}};
    }

    GameSettings store;
};

TEST_F(CommonsLookups, ResolveDefinitionMergesTheRecordOverItsType) {
    // Not const, because resolveDefinition writes the level into the record it is given.
    ValueMap record{{"type", "gold_chest"}, {"scale", 2}};
    const ValueMap resolved = store.resolveDefinition(record, 3);
    // The record's scale of 2 wins over the stored 1, the hp of 10 is filled in from the type, and
    // the type stays the record's own.
    EXPECT_TRUE(
        test::sameMap({{"type", "gold_chest"}, {"scale", 2}, {"hp", 10}, {"level", 3}}, resolved));
    // The caller's record now holds the level too.
    EXPECT_TRUE(test::sameMap({{"type", "gold_chest"}, {"scale", 2}, {"level", 3}}, record));
}

TEST_F(CommonsLookups, ResolveDefinitionWithoutAKnownType) {
    // With no type, or one that names nothing, the result is just the record with its level.
    ValueMap untyped{{"scale", 2}};
    EXPECT_TRUE(test::sameMap({{"scale", 2}, {"level", 1}}, store.resolveDefinition(untyped, 1)));
    ValueMap unknown{{"type", "ghost"}};
    EXPECT_TRUE(
        test::sameMap({{"type", "ghost"}, {"level", 4}}, store.resolveDefinition(unknown, 4)));
    // Looking up an unknown type must not create an entry for it.
    EXPECT_EQ(store.commonsSettings.count("ghost"), 0u);
}

TEST_F(CommonsLookups, GetDefinitionCopiesWithTheLevel) {
    EXPECT_TRUE(test::sameMap({{"scale", 1}, {"hp", 10}, {"type", "chest"}, {"level", 2}},
                              store.getDefinition("gold_chest", 2)));
    // An unknown name is no error: the result holds the level and nothing else.
    EXPECT_TRUE(test::sameMap({{"level", 5}}, store.getDefinition("nothing", 5)));
    EXPECT_EQ(store.commonsSettings.count("nothing"), 0u);
    // The level goes into the copy only. Were it written to the stored record, it would show up in
    // later lookups.
    EXPECT_EQ(store.commonsSettings.at("gold_chest").asValueMap().count("level"), 0u);
}

TEST_F(CommonsLookups, ArmyDefaultsPerSide) {
    // The flag picks "qorvath"; the other side is "ostmark", never "valdren".
    EXPECT_EQ(store.getArmyWalkType(true), 2);
    EXPECT_EQ(store.getArmyBlockType(true), 3);
    // A side whose settings are not a dictionary reads as empty.
    EXPECT_EQ(store.getArmyWalkType(false), 0);
    EXPECT_EQ(store.getArmyBlockType(false), 0);
}

}  // namespace
