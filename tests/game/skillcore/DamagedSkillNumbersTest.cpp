// The sample stage played with a units file whose skill records hold numbers
// no sane file holds (not a number, infinities, magnitudes far past an int):
// every quantity a skill turns into a whole number must come out defined.
// The sanitizers stop the process at the first undefined conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "RecordNumbers.h"
#include "SampleStageSupport.h"
#include "engine/base/ValueLookup.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The skill `id` of unit `unit` in the bundle's units file.
ValueMap bundleSkill(const ValueMap& units, const std::string& unit, const std::string& id) {
    const auto found = units.find(unit);
    if (found == units.end() || found->second.getType() != Value::Type::MAP) return {};
    const Value& skills = engine::valueAt(found->second.asValueMap(), "skills");
    if (skills.getType() != Value::Type::VECTOR) return {};
    for (const Value& skill : skills.asValueVector()) {
        if (skill.getType() == Value::Type::MAP &&
            engine::valueAt(skill.asValueMap(), "id").asString() == id) {
            return skill.asValueMap();
        }
    }
    return {};
}

class DamagedSkillNumbersTest : public gameplay_test::SampleStageTest {
protected:
    void TearDown() override {
        SampleStageTest::TearDown();
        GameSettings::getInstance()->unitsSettings = savedUnits;
    }
    ValueMap savedUnits = GameSettings::getInstance()->unitsSettings;
};

// The first wave's grunts carry a melee, a ranged and an area skill for each
// bad number, every numeric key of each set to it; a barracks and an archer
// tower give them soldiers to fight and arrows to take.
TEST_F(DamagedSkillNumbersTest, TheStageStartsAndPlaysWithBadNumbersInEveryNumericSkillKey) {
    ValueMap& units = GameSettings::getInstance()->unitsSettings;
    ValueMap meleeByRange = bundleSkill(units, "grunt", "grunt_attack");
    meleeByRange.erase("stats_data");
    meleeByRange["extra_hits"] = ValueVector{Value(0.2f)};
    struct Kind {
        const char* name;
        ValueMap record;
        std::vector<const char*> without;
    };
    const Kind kinds[] = {
        {"melee", bundleSkill(units, "grunt", "grunt_attack"), {}},
        // Without "damage" the range of damage is read, shared by extra hits.
        {"melee_range", meleeByRange, {"damage"}},
        {"ranged", bundleSkill(units, "bat", "bat_spit"), {}},
        {"area", bundleSkill(units, "grunt_brute", "brute_stomp"), {}},
    };
    const double bads[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -1e30, 1e30};
    // Every number bad, or only the damage, so that a skill whose range and
    // cooldown stay sane attacks with it.
    struct Spoiling {
        const char* name;
        std::vector<const char*> keys;  // empty: every number
    };
    const Spoiling spoilings[] = {
        {"all", {}},
        {"damage", {"damage", "damage_min", "damage_max", "multiplier_damage_variation",
                    "penetration", "ignore_armor_points", "hp_damage_factor", "area_damage"}},
    };

    ValueVector skills{Value(bundleSkill(units, "grunt", "spawn"))};
    std::vector<std::string> ids;
    for (const Kind& kind : kinds) {
        ASSERT_FALSE(kind.record.empty()) << kind.name;
        for (const Spoiling& spoiling : spoilings) {
            for (size_t b = 0; b < std::size(bads); ++b) {
                Value record(kind.record);
                ValueMap& map = record.asValueMap();
                if (spoiling.keys.empty()) {
                    for (const char* key : record_numbers::kSkillKeys) map[key] = 1;
                    for (const char* key : kind.without) map.erase(key);
                    std::vector<Value*> numbers;
                    std::vector<ValueMap*> nested;
                    record_numbers::collect(record, numbers, nested);
                    for (Value* number : numbers) *number = Value(bads[b]);
                } else {
                    ValueMap* stats = map.count("stats_data") != 0 ? &map["stats_data"].asValueMap()
                                                                   : nullptr;
                    for (const char* key : spoiling.keys) {
                        map[key] = bads[b];
                        if (stats != nullptr) (*stats)[key] = bads[b];
                    }
                    for (const char* key : kind.without) map.erase(key);
                }
                const std::string id =
                    std::string(kind.name) + "_" + spoiling.name + "_" + std::to_string(b);
                map["id"] = id;
                skills.push_back(record);
                ids.push_back(id);
            }
        }
    }
    units["grunt"].asValueMap()["skills"] = skills;

    sample_stage::loadStageArt();
    ASSERT_NO_FATAL_FAILURE(enterStage(1));
    GVLayerEntities* layer = stage->getLayerEntities();
    ASSERT_NE(layer, nullptr);
    ASSERT_GE(layer->getTowers().size(), 2u);
    ASSERT_NE(sample_stage::buildOn(layer, layer->getTowers().at(0), "barracks_tower"), nullptr);
    ASSERT_NE(sample_stage::buildOn(layer, layer->getTowers().at(1), "archer_tower"), nullptr);
    stage->launchNextWave();

    // The grunts meet the soldiers about five seconds in.
    GVUnit* grunt = nullptr;
    bool soldierHit = false;
    for (int frame = 0; frame < 480; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        for (const auto& list : layer->getAllyLists()) {
            for (GVUnit* unit : list) {
                if (unit->getHealth() != unit->getMaxHealth()) soldierHit = true;
            }
        }
        if (grunt != nullptr) continue;
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (unit->getName() == "grunt") grunt = unit;
            }
        }
        if (grunt == nullptr) continue;
        // Every skill was made and took its level's values.
        for (const std::string& id : ids) EXPECT_NE(grunt->getSkill(id), nullptr) << id;
    }
    EXPECT_NE(grunt, nullptr) << "the first wave sends grunts";
    EXPECT_TRUE(soldierHit) << "the grunts' skills reach the soldiers";
}

}  // namespace
