#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "LayerTargetQueries.h"
#include "UnitTestSupport.h"
#include "engine/base/Director.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletServices.h"
#include "game/level/GVStageLayers.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace ranged_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A skill kind with its cooldown opened to the tests: `ready` ends it, so
// the next start test passes the cooldown condition.
template <typename Base>
class Open : public Base {
public:
    static Open* make(GVGameObject* owner, ValueMap record) {
        return createSkillObject<Open>(owner, std::move(record));
    }
    void ready() { this->cooldownRemaining = -1.0f; }
};

// A parabolic arrow of 10 damage that flies one second.
inline ValueMap arrow(ValueMap extra = {}) {
    extra["type"] = "parabole";
    if (!extra.count("t1")) extra["t1"] = 10;
    if (!extra.count("step")) extra["step"] = 10;
    if (!extra.count("damage_min")) extra["damage_min"] = 10;
    if (!extra.count("damage_max")) extra["damage_max"] = 10;
    return extra;
}

// A stage with one long path, a top layer for projectiles, the entities
// layer's army lists behind the skills' target searches, and a shooter of
// the player's army standing at (300, 300) in front of the path.
class RangedTest : public units_test::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        GVUtils::seedRandom(11);
        loadPaths({level_test::pathRecord(120)});
        top = GVLayerTop::create();
        scene->addChild(top);
        scene->setLayerTop(top);

        skill_test::installLayerTargetQueries(layer);

        savedServices = GVBulletServices::get();
        GVBulletServices::get().receiveDamage = [](GVUnit* unit, int amount, int type, int piercing,
                                                   const GVBulletServices::DamageCallback& callback,
                                                   GVGameObject* source, float penetration) {
            return unit->receiveDamage(amount, type, piercing, callback, source, penetration);
        };

        shooter = make({}, 1, 0, 1, Vec2(300, 300));
        shooter->setActive(true);
        // It only shoots: a blocker would walk off to hold the enemies the
        // tests place, and a unit in melee does not shoot.
        shooter->setBlockType(GVUnit::BlockPassive);
        layer->addChild(shooter);
    }
    void TearDown() override {
        for (GVSkill* skill : kept) skill->release();
        kept.clear();
        GVSkillTargetQueries::install({});
        GVBulletServices::get() = savedServices;
        scene->setLayerTop(nullptr);
        UnitTest::TearDown();
    }

    // An active enemy with 100 health in the army lists and the layer,
    // placed on the path node below its x, out of the path's margins.
    // `record` adds to the unit's record.
    GVUnit* enemyAt(const Vec2& at, ValueMap record = {}) {
        if (!record.count("health")) record["health"] = 100;
        GVUnit* unit = make(std::move(record), 0, 0, 1, at);
        unit->setActive(true);
        unit->setPathPosition(gvDataPath{0, 0, std::clamp(static_cast<int>(at.x / 8.0f), 20, 100)});
        unit->setPosition(at);
        unit->updatePathMarginFlag();
        layer->addUnitToLayer(unit);
        return unit;
    }

    // A record with a wide range and no cooldown; `extra` overrides.
    static ValueMap rangedRecord(ValueMap extra = {}) {
        ValueMap record{{"key", Value("range_unit")}, {"id", Value("shoot")},
                        {"level", Value(1)},          {"range", Value(2000)},
                        {"cooldown", Value(0)},       {"proyectile", Value(arrow())}};
        for (auto& [key, value] : extra) record[key] = value;
        return record;
    }

    // The projectiles now in the top layer.
    std::vector<GVBullet*> projectiles() const {
        std::vector<GVBullet*> found;
        for (engine::Node* child : top->getChildren()) {
            if (auto* bullet = dynamic_cast<GVBullet*>(child)) found.push_back(bullet);
        }
        return found;
    }

    // Readies the cooldown, starts a cast when the start conditions hold
    // and runs a frame so that its action runs.
    template <typename Skill>
    bool cast(Skill* skill) {
        // Its place is where it stands: after the cast it does not walk off.
        shooter->setHomePoint(shooter->getPosition());
        skill->ready();
        if (!skill->canStart()) return false;
        skill->start();
        frame();
        return true;
    }

    // Runs one frame of the Director: actions and scheduled calls.
    void frame() { director->mainLoop(1.0f / 60.0f); }
    void framesFor(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) frame();
    }

    // How many projectiles aim at `unit`.
    int shotsAt(GVUnit* unit) const {
        const auto bullets = projectiles();
        return static_cast<int>(std::count_if(bullets.begin(), bullets.end(), [unit](GVBullet* b) {
            return b->getTarget() && b->getTarget()->getObject() == unit;
        }));
    }

    // Keeps a skill (autoreleased when made) alive for the whole test.
    template <typename Skill>
    Skill* keep(Skill* skill) {
        if (skill) {
            skill->retain();
            kept.push_back(skill);
        }
        return skill;
    }

    std::vector<GVSkill*> kept;
    GVLayerTop* top = nullptr;
    GVUnit* shooter = nullptr;
    GVBulletServices savedServices;
};

}  // namespace ranged_test
