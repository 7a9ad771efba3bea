#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../movement/MovementTestSupport.h"
#include "LayerTargetQueries.h"
#include "game/bullets/GVBullet.h"
#include "game/level/GVStageLayers.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillTargetQueries.h"

namespace boss_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The unit stage with a top layer for projectiles, the layer's target
// searches, and the unit types the boss skills bring in: each a plain
// enemy of 100 health whose "spawn" entrance does nothing visible.
class BossTest : public movement_test::MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        top = GVLayerTop::create();
        scene->addChild(top);
        scene->setLayerTop(top);
        skill_test::installLayerTargetQueries(layer);
        for (const char* type : {"brella_bat", "whiskeleton", "raised", "finalboss_hadron",
                                 "final_boss", "reinforcement", "spawned_wave"}) {
            addUnitType(type, 100);
        }
    }
    void TearDown() override {
        GVSkillTargetQueries::install({});
        scene->setLayerTop(nullptr);
        MovementTest::TearDown();
    }

    static void addUnitType(const std::string& type, int health, ValueMap extra = {}) {
        extra["health"] = health;
        extra["walk_type"] = 1;
        if (!extra.count("skills")) {
            extra["skills"] = ValueVector{Value(ValueMap{
                {"key", Value("spawn")}, {"id", Value("spawn")}, {"type", Value(2)}})};
        }
        GameSettings::getInstance()->unitsSettings[type] = std::move(extra);
    }
    static ValueMap skillRecord(const std::string& key, ValueMap extra = {}) {
        extra["key"] = key;
        if (!extra.count("id")) extra["id"] = key;
        if (!extra.count("level")) extra["level"] = 1;
        if (!extra.count("type")) extra["type"] = 2;
        return extra;
    }
    // An active unit of `army` walking lane `lane` of `path` at `node`, in
    // the army lists; named `name` when given.
    GVUnit* onPath(int army, int path, int lane, int node, ValueVector skills = {},
                   ValueMap record = {}, const std::string& name = "") {
        if (!record.count("health")) record["health"] = 100;
        record["walk_type"] = 1;
        if (!skills.empty()) record["skills"] = std::move(skills);
        const Vec2 at = scene->getPathNodePosition(path, lane, node);
        GVUnit* unit = make(std::move(record), army, 0, 1, at);
        unit->setPathPosition(gvDataPath{path, lane, node});
        unit->setPosition(at);
        unit->setActive(true);
        unit->updatePathMarginFlag();
        if (!name.empty()) unit->setName(name);
        layer->addUnitToLayer(unit);
        return unit;
    }
    // The units of an army now in the lists with the given name.
    std::vector<GVUnit*> unitsNamed(int army, const std::string& name) const {
        std::vector<GVUnit*> found;
        for (GVUnit* unit : layer->getUnitsOfArmy(army)) {
            if (unit->getName() == name) found.push_back(unit);
        }
        return found;
    }
    std::vector<GVBullet*> projectiles() const {
        std::vector<GVBullet*> found;
        for (engine::Node* child : top->getChildren()) {
            if (auto* bullet = dynamic_cast<GVBullet*>(child)) found.push_back(bullet);
        }
        return found;
    }
    static ValueMap arrow(ValueMap extra = {}) {
        extra["type"] = "parabole";
        if (!extra.count("t1")) extra["t1"] = 10;
        if (!extra.count("step")) extra["step"] = 10;
        return extra;
    }

    GVLayerTop* top = nullptr;
};

}  // namespace boss_test
