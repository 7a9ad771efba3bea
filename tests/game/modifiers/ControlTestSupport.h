#pragma once

#include <string>
#include <vector>

#include "UnitTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierHooks.h"

namespace control_test {

using namespace units_test;

// Units on a running stage without the stage's modifier hooks; modifiers are
// stepped one fixed step at a time and node actions run on the Director's
// scheduler.
class ControlTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        GVModifierHooks::install({});
    }
    void TearDown() override {
        // A frame renders what shader passes queued, while they still exist.
        director->mainLoop(1.0f / 60.0f);
        GVModifierHooks::install({});
        UnitTest::TearDown();
    }

    // Applies a description (its "key" and "id" given) and answers the
    // modifier now attached under its id, or null.
    GVModifier* apply(GVGameObject* target, ValueMap description) {
        const std::string id =
            description.count("id") ? description["id"].asString() : description["key"].asString();
        GVModifierFactory::getInstance()->applyModifier(target, std::move(description), 1, 0,
                                                        GVModifierFactory::kNoArmy, nullptr);
        return target->getModifierById(id, true);
    }
    // A unit in the entities layer, health 100.
    GVUnit* unitOnStage(ValueMap record = {}, int army = 0) {
        if (record.count("health") == 0) record["health"] = 100;
        GVUnit* unit = make(record, army);
        layer->addChild(unit);
        return unit;
    }
    static void stepModifiers(GVGameObject* target, int count) {
        target->setDeltaTime(GVGameplayScene::FIXED_STEP);
        for (int i = 0; i < count; ++i) target->updateModifiers();
    }
    // Runs node actions for `seconds` in steps of at most 1/60 s.
    void runActions(float seconds) {
        engine::Scheduler* scheduler = director->getScheduler();
        while (seconds > 1e-6f) {
            const float dt = std::min(seconds, 1.0f / 60.0f);
            scheduler->update(dt);
            seconds -= dt;
        }
    }

};

}  // namespace control_test
