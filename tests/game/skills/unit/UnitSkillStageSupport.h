#pragma once

#include <string>

#include "LayerTargetQueries.h"
#include "MeleeSkillTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "game/bullets/GVBullet.h"
#include "game/level/GVStageLayers.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnitFactory.h"

namespace melee_test {

// Counts the custom events of one name for as long as it lives.
class EventCounter {
public:
    explicit EventCounter(const std::string& name) {
        listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this](engine::EventCustom* event) {
                ++count;
                lastData = event->getUserData();
            });
    }
    ~EventCounter() {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int count = 0;
    void* lastData = nullptr;

private:
    engine::EventListenerCustom* listener_ = nullptr;
};

// Records where the common objects of the key "fx_probe" are made, for as
// long as it lives; it makes none.
class FxProbe {
public:
    FxProbe() {
        GVCommonObjectFactory::getInstance()->registerObject(
            "fx_probe", [this](const ValueMap&, const Vec2& at, GVTarget*, GVGameObject*) {
                points.push_back(at);
                return static_cast<GVCommonObject*>(nullptr);
            });
    }
    ~FxProbe() { GVCommonObjectFactory::getInstance()->registerObject("fx_probe", nullptr); }
    FxProbe(const FxProbe&) = delete;
    FxProbe& operator=(const FxProbe&) = delete;

    std::vector<Vec2> points;
};

// The unit-skill fixture with named units: skills that watch other units
// tell them apart by their type name.
class UnitSkillStageTest : public MeleeSkillTest {
protected:
    void SetUp() override {
        MeleeSkillTest::SetUp();
        top = GVLayerTop::create();
        scene->addChild(top);
        scene->setLayerTop(top);
        skill_test::installLayerTargetQueries(layer);
    }
    void TearDown() override {
        GVSkillTargetQueries::install({});
        scene->setLayerTop(nullptr);
        MeleeSkillTest::TearDown();
    }

    // The projectiles now in the top layer.
    int projectileCount() const {
        int count = 0;
        for (engine::Node* child : top->getChildren()) {
            if (dynamic_cast<GVBullet*>(child) != nullptr) ++count;
        }
        return count;
    }

    GVUnit* namedUnit(const std::string& name, int army, Vec2 at, ValueVector skills = {},
                      ValueMap record = {}) {
        if (!record.count("health")) record["health"] = 100;
        record["walk_type"] = 0;
        if (!skills.empty()) record["skills"] = std::move(skills);
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            name, std::move(record), nullptr, army, 0, 0, 1, at);
        unit->setActive(true);
        layer->addUnitToLayer(unit);
        // Kept to the end of the test: many leave play during it.
        unit->retain();
        kept.push_back(unit);
        return unit;
    }
    // A soldier that holds only the units a test makes it fight: it never
    // looks for a unit to block by itself.
    GVUnit* passiveSoldier(Vec2 at) {
        GVUnit* soldier = namedUnit("soldier", 1, at);
        soldier->setBlockType(GVUnit::BlockPassive);
        return soldier;
    }
    static ValueVector one(ValueMap skill) { return ValueVector{Value(std::move(skill))}; }
    // An ordinary death that asks the skills.
    static void kill(GVUnit* unit) { unit->die(false, false, false, true); }

    GVLayerTop* top = nullptr;
    std::vector<GVUnit*> kept;
};

}  // namespace melee_test
