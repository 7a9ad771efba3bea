#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RangedTestSupport.h"
#include "game/level/GVHolderCache.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/towers/GVTowerUnit.h"

namespace tower_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A point record {"x", "y"}.
inline Value point(int x, int y) { return Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}}); }

// Attached by the "probe" modifier key, a fresh one per application.
class TowerProbe : public GVModifier {};

// The ranged fixture's stage with a tower at (300, 300) whose one shooter
// stands on its roof, and the "probe" modifier, whose applications are
// recorded; each test makes the tower's skills.
class TowerTest : public ranged_test::RangedTest {
protected:
    void SetUp() override {
        RangedTest::SetUp();
        GVModifierFactory::getInstance()->registerModifier(
            "probe", [this](GVGameObject* t, ValueMap d, GVGameObject* s) {
                probed.push_back(t);
                return createBasicInstance<TowerProbe>(t, std::move(d), s);
            });
        const ValueMap shooterRecord{{"position", point(0, 40)},
                                     {"shoot_position", point(6, 50)},
                                     {"shoot_position_up", point(6, 50)},
                                     {"shoot_position_flipped", point(6, 50)},
                                     {"shoot_position_up_flipped", point(6, 50)}};
        const ValueMap definition{{"shooters", Value(ValueVector{Value(shooterRecord)})}};
        tower = GVTowerFactory::getInstance()->createTower("archer", definition, 0, 1,
                                                           Vec2(300, 300), Vec2(300, 200));
        ASSERT_NE(tower, nullptr);
        layer->addTowerUncounted(tower);
        ASSERT_TRUE(tower->hasShooters());
    }

    void TearDown() override {
        GVModifierFactory::getInstance()->unregisterModifier("probe");
        RangedTest::TearDown();
    }

    // A description of the probe modifier under `id`.
    static ValueMap probe(const std::string& id) {
        return ValueMap{{"key", Value("probe")},
                        {"id", Value(id)},
                        {"duration", Value(100.0f)},
                        {"allow_duplicates", Value(true)}};
    }

    // How many times the probe modifier went to `unit`.
    int probesOn(GVGameObject* unit) const {
        return static_cast<int>(std::count(probed.begin(), probed.end(), unit));
    }

    // The common objects of `type` on the stage layer `where`.
    static std::vector<GVCommonObject*> objectsOf(engine::Node* where, const std::string& type) {
        std::vector<GVCommonObject*> found;
        for (engine::Node* child : where->getChildren()) {
            auto* object = dynamic_cast<GVCommonObject*>(child);
            if (object && object->getData().count("type") &&
                object->getData().at("type").asString() == type) {
                found.push_back(object);
            }
        }
        return found;
    }

    // A skill of kind `Skill` on the tower, made from `base` with `extra`
    // laid over it, kept for the whole test.
    template <typename Skill>
    ranged_test::Open<Skill>* makeSkill(ValueMap base, const ValueMap& extra) {
        for (const auto& [key, value] : extra) base[key] = value;
        return keep(ranged_test::Open<Skill>::make(tower, base));
    }

    // The tower keeps the path points near its range, as a placed tower does.
    void givePathPointsToTower() {
        GVHolderCache* cache = GVHolderCache::create(tower->getRangeCenter());
        layer->fillHolderCache(cache);
        layer->addHolderCache(cache);
        tower->refreshHolderCache();
        ASSERT_EQ(tower->getHolderCache(), cache);
    }

    // Ticks `skill` and the Director as the tower's step does, for `seconds`.
    void tick(GVSkill* skill, float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
            skill->update(1.0f / 60.0f);
            frame();
        }
    }

    GVTower* tower = nullptr;
    std::vector<GVGameObject*> probed;
};

}  // namespace tower_test
