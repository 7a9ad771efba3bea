#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "UnitTestSupport.h"
#include "engine/base/Director.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/uikit/GVUtils.h"

namespace objects_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Attached by the "probe" modifier key; every application is recorded.
class ProbeModifier : public GVModifier {};

// A running stage with an entities layer, enemies placed by hand off the
// paths, and the "probe" modifier that records whom it was applied to.
class AreaObjectTest : public units_test::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        GVModifierFactory::getInstance()->registerModifier(
            "probe", [this](GVGameObject* t, ValueMap d, GVGameObject* s) {
                applied.push_back(t);
                return createBasicInstance<ProbeModifier>(t, std::move(d), s);
            });
        GVUtils::seedRandom(5);
    }
    void TearDown() override {
        for (GVCommonObject* object : kept) object->release();
        GVModifierFactory::getInstance()->unregisterModifier("probe");
        UnitTest::TearDown();
    }

    static Value probe() {
        return Value(ValueMap{{"key", Value("probe")},
                              {"duration", Value(100.0f)},
                              {"allow_duplicates", Value(true)}});
    }
    // An enemy standing at `at`, in its army's lists.
    GVUnit* enemyAt(const Vec2& at, ValueMap record = {}) {
        if (!record.count("health")) record["health"] = 100;
        record["walk_type"] = 0;
        GVUnit* unit = make(std::move(record), 0, 0, 1, at);
        layer->addUnitToLayer(unit);
        return unit;
    }
    // Made through the factory at `at` with `target` and added to the
    // entities layer; kept alive until the test ends.
    GVCommonObject* place(const ValueMap& record, const Vec2& at, GVTarget* target = nullptr) {
        GVCommonObject* object =
            GVCommonObjectFactory::getInstance()->createObject(record, at, target, nullptr);
        if (object == nullptr) return nullptr;
        object->retain();
        kept.push_back(object);
        layer->addChild(object);
        return object;
    }
    int timesApplied(const GVGameObject* unit) const {
        return static_cast<int>(std::count(applied.begin(), applied.end(), unit));
    }
    // Runs frames for `seconds`, each the Director's (actions) and one
    // fixed step of the scene; `clock` counts the frames run.
    void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            ++clock;
            director->mainLoop(1.0f / 60.0f);
            scene->fixedUpdate(GVGameplayScene::FIXED_STEP * 1.001f);
        }
    }
    static bool removed(const engine::Node* node) { return node->getParent() == nullptr; }

    std::vector<GVGameObject*> applied;
    std::vector<GVCommonObject*> kept;
    int clock = 0;
};

}  // namespace objects_test

namespace objects_test {

// A common-object key whose creations are recorded (where, and at which
// frame of the test's clock), registered for as long as it lives.
class DropRecorder {
public:
    struct Drop {
        engine::Vec2 at;
        int frame;
        engine::ValueMap record;
    };
    DropRecorder(std::string key, const int& clock) : key_(std::move(key)) {
        GVCommonObjectFactory::getInstance()->registerObject(
            key_, [this, &clock](engine::ValueMap record, engine::Vec2 at, GVTarget* target,
                                 GVGameObject* source) {
                drops.push_back({at, clock, record});
                return GVCommonObject::create(record, at, target, source);
            });
    }
    ~DropRecorder() { GVCommonObjectFactory::getInstance()->registerObject(key_, nullptr); }
    DropRecorder(const DropRecorder&) = delete;
    DropRecorder& operator=(const DropRecorder&) = delete;

    engine::ValueMap record() const { return engine::ValueMap{{"key", engine::Value(key_)}}; }

    std::vector<Drop> drops;

private:
    std::string key_;
};

}  // namespace objects_test
