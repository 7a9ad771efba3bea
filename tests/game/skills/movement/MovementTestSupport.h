#pragma once

#include <map>
#include <string>
#include <vector>

#include "MeleeSkillTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"

namespace movement_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The unit-stage fixture with a common-object probe ("fx_probe" records
// where each object was asked for) and a recorder of custom events.
class MovementTest : public melee_test::MeleeSkillTest {
protected:
    void SetUp() override {
        MeleeSkillTest::SetUp();
        GVCommonObjectFactory::getInstance()->registerObject(
            "fx_probe", [this](const ValueMap&, const Vec2& at, GVTarget*, GVGameObject*) {
                effects.push_back(at);
                return static_cast<GVCommonObject*>(nullptr);
            });
    }
    void TearDown() override {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        for (engine::EventListenerCustom* listener : listeners) events->removeEventListener(listener);
        GVCommonObjectFactory::getInstance()->registerObject("fx_probe", nullptr);
        MeleeSkillTest::TearDown();
    }
    static ValueMap fxProbe() { return ValueMap{{"key", Value("fx_probe")}}; }
    // What may happen to a skill's owner while work the skill left for later
    // waits, and whether that work then goes.
    struct OwnerEvent {
        const char* name;
        void (*happen)(GVUnit*);
        bool stops;
    };
    static std::vector<OwnerEvent> ownerEvents() {
        return {
            {"nothing", [](GVUnit*) {}, false},
            {"its idle animation", [](GVUnit* unit) { unit->runIdleAnimation(); }, false},
            {"its skills cancelled", [](GVUnit* unit) { unit->cancelAllSkills(true); }, true},
            {"stunned", [](GVUnit* unit) { stunUnit(unit, 2.0f); }, true},
            {"killed",
             [](GVUnit* unit) { unit->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f); }, true},
            {"taken out of play", [](GVUnit* unit) { unit->remove(false); }, true},
        };
    }
    // Records the user data of every `name` event from now on.
    std::vector<void*>& record(const std::string& name) {
        std::vector<void*>& seen = events[name];
        listeners.push_back(engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [&seen](engine::EventCustom* event) { seen.push_back(event->getUserData()); }));
        return seen;
    }
    static void dispatch(const std::string& name, void* data) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
    }

    std::vector<Vec2> effects;
    std::map<std::string, std::vector<void*>> events;
    std::vector<engine::EventListenerCustom*> listeners;
};

}  // namespace movement_test
