#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AreaObjectTestSupport.h"
#include "PathFixtures.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/level/GVStageLayers.h"

namespace weather_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A stage fighting wave 1 on a straight path of 120 nodes (lane 0 along
// y = 300, nodes 8 points apart), with a top layer.
class WeatherTest : public objects_test::AreaObjectTest {
protected:
    void SetUp() override {
        AreaObjectTest::SetUp();
        loadPaths({level_test::pathRecord(120)});
        top = GVLayerTop::create();
        scene->addChild(top);
        scene->setLayerTop(top);
        fight(1);
    }
    void TearDown() override {
        for (auto* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
        scene->setLayerTop(nullptr);
        AreaObjectTest::TearDown();
    }

    void fight(int wave) {
        scene->setPreWave(false);
        scene->setCurrentWaveNumber(wave);
    }
    void buildPhase() { scene->setPreWave(true); }

    // An enemy on lane 0 of path 0 at `node`, in its army's lists.
    GVUnit* enemyOnNode(int node, ValueMap record = {}) {
        if (!record.count("health")) record["health"] = 100;
        GVUnit* unit = make(std::move(record), 0, 0, 1, level_test::nodePoint(0, node));
        unit->setPathPosition(gvDataPath{0, 0, node});
        layer->addUnitToLayer(unit);
        return unit;
    }

    // Counts the custom events of `name`, with the user data of each.
    std::vector<void*>& listen(const std::string& name) {
        std::vector<void*>& seen = events[name];
        listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
            name, [&seen](engine::EventCustom* event) { seen.push_back(event->getUserData()); }));
        return seen;
    }

    GVLayerTop* top = nullptr;
    std::map<std::string, std::vector<void*>> events;
    std::vector<engine::EventListenerCustom*> listeners;
};

}  // namespace weather_test
