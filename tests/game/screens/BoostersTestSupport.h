/*
 * Extends the map fixture with a booster store of fixed prices, a recording of the sounds played
 * and stopped, and touches sent straight to the event dispatcher. The hooks and settings are
 * process-wide, so SetUp installs them after the map's own set-up and TearDown clears them before
 * the map's tear-down.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCurrencies.h"
#include "game/screens/MapSounds.h"
#include "game/screens/MapTutorialLink.h"
#include "tests/game/screens/MapTestSupport.h"

namespace test {

// The map with the boosters of a test store: every sound the pop-ups play is
// recorded (with ids from 1), the map tutorial runs while `tutorial` is set,
// and touches go through the dispatcher at world points.
class BoostersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The id handed back is the list's size after the push, so the sound with id n is sounds[n
        // - 1], and stopped holds the same ids.
        map_sounds::setObserver({[this](const std::string& name) {
                                     sounds.push_back(name);
                                     return int(sounds.size());
                                 },
                                 [this](int id) { stopped.push_back(id); }});
        // The lambda reads the member at each call, so a test can switch the tutorial on or off
        // midway.
        MapTutorialLink::install({[this] { return tutorial; }, {}, {}, {}, {}, {}, {}});
        GameBoosters::getInstance()->setSettings(
            {{"types", Value(ValueMap{{"power", booster(50)},
                                      {"resources", booster(30)},
                                      {"xp", booster(60)},
                                      {"lives", booster(40)},
                                      {"pp", booster(0)}})}});
        GameBoosters::getInstance()->clearActiveBoosters(true);
        GameCurrencies::getInstance()->reset();
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they must be gone before it is destroyed.
        map_sounds::setObserver({});
        MapTutorialLink::install({});
        GameBoosters::getInstance()->clearActiveBoosters(true);
        GameBoosters::getInstance()->setSettings({});
        GameCurrencies::getInstance()->reset();
        MapTest::TearDown();
    }

    static Value booster(int price) {
        ValueMap settings{{"price", Value(price)}};
        // A price of 0, as for "pp" above, leaves the record without icon keys.
        if (price > 0) {
            settings["icon"] = "booster_icon.png";
            settings["actived_icon"] = "booster_icon_on.png";
        }
        return Value(settings);
    }
    void own(const std::string& name, int quantity) {
        GameBoosters* boosters = GameBoosters::getInstance();
        // Adds the difference to what is held: asking for 2 with 5 in stock adds -3.
        boosters->addBoosterQuantity(name, quantity - boosters->getBoosterQuantity(name));
    }
    int played(const std::string& name) const {
        int count = 0;
        for (const std::string& sound : sounds) count += sound == name ? 1 : 0;
        return count;
    }
    void touch(engine::EventTouch::EventCode code, const engine::Vec2& world) {
        const engine::Vec2 inView = director->convertToUI(world);
        // The same Touch object serves each call, so an ENDED event carries the finger that BEGAN
        // did.
        finger.setTouchInfo(0, inView.x, inView.y);
        engine::EventTouch event;
        event.setEventCode(code);
        event.setTouches({&finger});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void tapAt(const engine::Vec2& world) {
        touch(engine::EventTouch::EventCode::BEGAN, world);
        touch(engine::EventTouch::EventCode::ENDED, world);
    }

    bool tutorial = false;
    std::vector<std::string> sounds;
    std::vector<int> stopped;
    engine::Touch finger;
};

}  // namespace test
