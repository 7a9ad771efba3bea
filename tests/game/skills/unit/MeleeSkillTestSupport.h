#pragma once

#include <string>
#include <vector>

#include "PathFixtures.h"
#include "SkillTestSupport.h"
#include "UnitTestSupport.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"

namespace melee_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The owner answers of a stage with units, recording experience.
class UnitQueries : public GVSkillOwnerQueries {
public:
    struct Experience {
        GVGameObject* unit;
        std::string source;
        float amount;
    };
    static GVUnit* asUnit(const GVGameObject* o) {
        return dynamic_cast<GVUnit*>(const_cast<GVGameObject*>(o));
    }
    bool isUnit(const GVGameObject* o) const override { return asUnit(o) != nullptr; }
    bool isTower(const GVGameObject* o) const override {
        return dynamic_cast<const GVTower*>(o) != nullptr;
    }
    bool isActive(const GVGameObject* u) const override { return asUnit(u)->isActive(); }
    bool isInPathMargin(const GVGameObject* u) const override {
        return asUnit(u)->isInPathMargin();
    }
    int getWalkType(const GVGameObject* u) const override { return asUnit(u)->getWalkType(); }
    bool isMoving(const GVGameObject* u) const override { return asUnit(u)->isMoving(); }
    bool isInMelee(const GVGameObject* u) const override { return asUnit(u)->isInMelee(false); }
    int getHealth(const GVGameObject* u) const override { return asUnit(u)->getHealth(); }
    int getMaxHealth(const GVGameObject* u) const override { return asUnit(u)->getMaxHealth(); }
    int getPathNodeIndex(const GVGameObject* u) const override { return asUnit(u)->getNodeIndex(); }
    int getPathNodeCount(const GVGameObject*) const override { return 1000; }
    void runLevitate(GVGameObject*) override {}
    void gainExperience(GVGameObject* unit, const std::string& source, float amount) override {
        experience.push_back({unit, source, amount});
    }
    GVGameObject* getTower(const GVGameObject* u) const override {
        return asUnit(u)->getOwnerTower();
    }
    GVRetainedList<GVGameObject> getTowerUnits(GVGameObject*) const override { return {}; }

    std::vector<Experience> experience;
};

// Attached by the "probe" modifier key; a fresh one per application (the
// descriptions allow duplicates), so the count of creations counts the
// applications.
class ProbeModifier : public GVModifier {};

// A stage with one path, units made from plain records, the owner queries,
// a recording sound engine and the "probe" modifier.
class MeleeSkillTest : public units_test::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({level_test::pathRecord(40)});
        GVSkillServices::setOwnerQueries(&queries);
        GVModifierFactory::getInstance()->registerModifier(
            "probe", [this](GVGameObject* t, ValueMap d, GVGameObject* s) {
                applied.push_back(t);
                return createBasicInstance<ProbeModifier>(t, std::move(d), s);
            });
        GVUtils::seedRandom(7);
    }
    void TearDown() override {
        GVModifierFactory::getInstance()->unregisterModifier("probe");
        GVSkillServices::setOwnerQueries(nullptr);
        UnitTest::TearDown();
    }

    static ValueMap probe(const std::string& id = "p") {
        return ValueMap{{"key", Value("probe")},
                        {"id", Value(id)},
                        {"duration", Value(100.0f)},
                        {"allow_duplicates", Value(true)}};
    }
    // A unit standing at `at` (off the paths) in its army's lists; `skills`
    // become its skills.
    GVUnit* unitAt(int army, Vec2 at, ValueVector skills = {}, ValueMap record = {}) {
        if (!record.count("health")) record["health"] = 100;
        record["walk_type"] = 0;
        if (!skills.empty()) record["skills"] = std::move(skills);
        GVUnit* unit = make(std::move(record), army, 0, 1, at);
        layer->addUnitToLayer(unit);
        return unit;
    }
    template <typename T>
    static T* skillOf(GVGameObject* owner, const std::string& key) {
        return dynamic_cast<T*>(owner->getSkillByKey(key));
    }
    // Runs frames of the Director (actions) and fixed steps of the scene
    // (units and their skills) for `seconds`.
    void runFor(float seconds) {
        const float step = GVGameplayScene::FIXED_STEP;
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) {
            director->mainLoop(step);
            scene->fixedUpdate(step * 1.001f);
        }
    }
    // Makes `a` fight `b`: `a` blocks (type 0) and fights, `b` is held.
    static void fight(GVUnit* a, GVUnit* b) {
        a->setPartner(b);
        b->setPartner(a);
        a->setEngaged(true);
        b->setEngaged(true);
        a->setFighting(true);
    }

    skill_test::RecordingSoundPlayer sounds;
    UnitQueries queries;
    std::vector<GVGameObject*> applied;
};

}  // namespace melee_test
