/*
 * Puts a known world around the encyclopedia menu: SetUp swaps the shared settings, enemy lists
 * and difficulty for sample data after copying the old ones, and TearDown writes those copies back
 * so that other tests are not affected. In between, a test describes its case through the helpers
 * for worlds, enemy lists, met enemies and modifiers, which write to the same singletons the game
 * code reads. Then open() builds the menu from that state, so the helpers belong before it.
 * cardsOf() reads the finished list back as enemy keys for comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ListView.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameWorlds.h"
#include "game/meta/NotificationRecord.h"
#include "game/save/GameSave.h"
#include "game/screens/encyclopedia/UIMapEncyclopediaMenu.h"
#include "game/screens/encyclopedia/UIMapEncyclopediaMenuItem.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "system/foundation/SourceTree.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace test {

// The encyclopedia over the sample bundle's units, texts and art, with the
// worlds, their enemy lists, the met enemies and the difficulty's modifiers
// set by each test.
class EncyclopediaTest : public ScreensTest {
protected:
    using Value = engine::Value;
    using ValueMap = engine::ValueMap;
    using ValueVector = engine::ValueVector;

    // The base fixture goes first here and last in TearDown, so its scene outlasts everything set
    // up on top of it.
    void SetUp() override {
        ScreensTest::SetUp();
        GameSave::getInstance()->resetForTesting();
        GVUtils::resetLocalization();
        const std::string bundle = fnd::sourceTreePath() + "/bundle/";
        engine::FileUtils::getInstance()->setSearchPaths(
            {bundle + "GV4/Sprites/HD/", bundle, bundle + "localization/", bundle + "animations/"});
        // The map's common sheet (the top shade) before the encyclopedia's own.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map-popups.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("encyclopedia.plist");
        // These sets match the worlds the item tests ask for; "unknown" is the set used by cards
        // of enemies not met.
        for (const char* world : {"wasteland", "swamp", "unknown"}) {
            GVUtils::loadAnimationFile(std::string("encyclopedia_polaroids_") + world +
                                        "_animations.plist");
        }
        // The sample units as the bundle defines them, whatever another
        // test left in the store.
        GameSettings* settings = GameSettings::getInstance();
        // Full copies, taken before the assignments below overwrite the shared settings.
        savedUnits = settings->unitsSettings;
        savedGui = settings->guiIngameSettings;
        const GameSettings bundled;
        settings->unitsSettings = bundled.unitsSettings;
        settings->guiIngameSettings = bundled.guiIngameSettings;
        record = NotificationRecord::getInstance();
        // Copied before any test calls setEnemies(), which replaces the whole list.
        savedLists = record->getEnemiesByWorld();
        record->reset();
        GameCampaign::getInstance()->reset();
        GameWorlds::getInstance()->reset();
        difficulty = GameDifficulty::getInstance();
        savedDifficulty = difficulty->getSettings();
        difficulty->reset();
        // Factors of 1 leave health and damage as the units define them, so a test that sets no
        // modifiers sees the raw numbers.
        setModifiers(1.0f, 1.0f);
    }
    // Undoes SetUp. The worlds are emptied instead of restored, because SetUp keeps no copy of
    // their configuration.
    void TearDown() override {
        GameSettings* settings = GameSettings::getInstance();
        settings->unitsSettings = savedUnits;
        settings->guiIngameSettings = savedGui;
        record->setEnemiesByWorld(savedLists);
        record->reset();
        difficulty->setSettings(savedDifficulty);
        difficulty->reset();
        GameWorlds::getInstance()->setWorldsConfig({});
        GameWorlds::getInstance()->reset();
        GameCampaign::getInstance()->reset();
        GameSave::getInstance()->resetForTesting();
        GVUtils::resetLocalization();
        ScreensTest::TearDown();
    }

    // The modifiers of the NORMAL level (the one a reset selects) and of
    // HARD, for every unit and world.
    void setModifiers(float health, float damage, float hardHealth = 2.0f, float hardDamage = 0.5f) {
        // Builds one modifier table with a "defaults" row keyed by level. setModifiers(1.5f, 1.5f)
        // yields NORMAL 1.5 in both tables, with HARD left at 2.0 for health and 0.5 for damage.
        const auto table = [](float normal, float hard) {
            return Value(ValueMap{{"defaults", Value(ValueMap{{"NORMAL", Value(normal)}, {"HARD", Value(hard)}})}});
        };
        difficulty->setSettings(
            {{"health_modifier", table(health, hardHealth)}, {"damage_modifier", table(damage, hardDamage)}});
    }

    // The worlds in this order, each with one stage whose stars unlock the
    // next; the first `unlocked` of them are open.
    void setWorlds(const std::vector<std::string>& keys, int unlocked) {
        ValueVector worlds;
        ValueVector levels;
        for (size_t i = 0; i < keys.size(); ++i) {
            ValueMap flag{{"position", Value(ValueMap{{"x", Value(100)}, {"y", Value(100)}})}};
            // The last world has no successor, so its flag unlocks nothing.
            if (i + 1 < keys.size()) flag["unlock_world"] = keys[i + 1];
            worlds.emplace_back(ValueMap{{"key", Value(keys[i])},
                                         {"map", Value(ValueMap{{"flags", Value(ValueVector{Value(flag)})}})}});
            // World i is given stars only if world i + 1 must be open. With five worlds and
            // unlocked = 5, the first four get a level; with unlocked = 1 the campaign stays empty
            // and only the first world is open.
            if (static_cast<int>(i) + 1 < unlocked) {
                levels.emplace_back(ValueMap{{"level_world", Value(keys[i])}, {"level_index", Value(1)},
                                             {"stars", Value(3)}});
            }
        }
        GameWorlds::getInstance()->setWorldsConfig(worlds);
        GameCampaign::getInstance()->load({{"levels", Value(levels)}});
    }
    // Replaces the lists of all worlds. A vector of pairs keeps the given order, which the order
    // of the cards depends on; a world left out simply has no entry.
    void setEnemies(const std::vector<std::pair<std::string, std::vector<std::string>>>& lists) {
        ValueVector byWorld;
        for (const auto& [world, enemies] : lists) {
            ValueVector keys;
            for (const std::string& enemy : enemies) keys.emplace_back(enemy);
            byWorld.emplace_back(ValueMap{{"key", Value(world)}, {"enemies", Value(keys)}});
        }
        record->setEnemiesByWorld(byWorld);
    }
    void meet(const std::string& enemy, const std::string& world) {
        // A reference into the record itself, so the assignments below change what the menu will
        // read.
        Value& enemies = record->getRecord()["enemies"];
        // After a reset the entry may not be a map yet; asValueMap() needs one.
        if (enemies.getType() != Value::Type::MAP) enemies = Value(ValueMap{});
        // Meeting the same enemy again overwrites the world stored for it.
        enemies.asValueMap()[enemy] = world;
    }

    // The menu built and shown on the running scene.
    UIMapEncyclopediaMenu* open() {
        UIMapEncyclopediaMenu* menu = UIMapEncyclopediaMenu::create();
        if (menu != nullptr) scene->addChild(menu);
        // The frame runs even when creation failed, and null is passed on, so callers assert on
        // the result before using it.
        frame();
        return menu;
    }
    // The enemy keys of the cards of section `world`, in list order.
    static std::vector<std::string> cardsOf(const UIMapEncyclopediaMenu* menu, size_t section) {
        // `section` must be a valid index into the section starts; it is not checked here.
        std::vector<std::string> keys;
        const auto& starts = menu->getSectionStarts();
        // The item just before the next section's start belongs to neither section's cards. With
        // starts 1 and 6, section 0 covers items 1 to 4; the last section runs to the end of the
        // list.
        const int64_t end = section + 1 < starts.size() ? starts[section + 1] - 1
                                                        : int64_t(menu->getListView()->getItems().size());
        for (int64_t i = starts[section]; i < end; ++i) {
            for (engine::Node* child : menu->getListView()->getItem(i)->getChildren()) {
                // A card is a child of its list row, next to whatever else the row holds, so other
                // children are passed over.
                if (auto* card = dynamic_cast<UIMapEncyclopediaMenuItem*>(child)) keys.push_back(card->getEnemyKey());
            }
        }
        return keys;
    }

    // Both pointers refer to singletons and are not owned; they are valid from SetUp on.
    NotificationRecord* record = nullptr;
    GameDifficulty* difficulty = nullptr;
    ValueMap savedUnits;
    ValueMap savedGui;
    ValueVector savedLists;
    ValueMap savedDifficulty;
};

}  // namespace test
