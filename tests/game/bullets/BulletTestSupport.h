#pragma once

#include <string>
#include <vector>

#include "UnitTestSupport.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/bullets/GVBulletServices.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"

namespace bullets_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// What a hit asked of the units and the stage.
struct Blow {
    GVUnit* unit;
    int amount;
    int damageType;
    GVGameObject* source;
};

// A stage with units, whose bullet services record every call, and a
// common-object kind "probe" that records the "name" of each object made.
class BulletTest : public units_test::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        GVUtils::seedRandom(7);
        GVBulletServices& services = GVBulletServices::get();
        saved = services;
        services = GVBulletServices{};
        services.receiveDamage = [this](GVUnit* unit, int amount, int type, int, const auto& callback,
                                        GVGameObject* source, float) {
            blows.push_back({unit, amount, type, source});
            if (callback) callback(unit, amount);
            return true;
        };
        services.dieWithDeathConfig = [this](GVUnit* unit, const std::string& death, const auto&) {
            deaths.push_back(death);
            (void)unit;
        };
        services.damageUnitsInArea = [this](const GVBulletServices::Area& area) {
            areas.push_back(area);
        };
        GVCommonObjectFactory::getInstance()->registerObject(
            "probe", [this](const ValueMap& definition, const Vec2& at, GVTarget* target,
                            GVGameObject* source) {
                made.push_back(definition.at("name").asString());
                return GVCommonObject::create(definition, at, target, source);
            });
    }
    void TearDown() override {
        GVBulletServices::get() = saved;
        GVCommonObjectFactory::getInstance()->registerObject("probe", nullptr);
        UnitTest::TearDown();
    }

    // An active enemy with 100 health, its hit point 10 above its feet.
    GVUnit* enemy(Vec2 at, ValueMap extra = {}) {
        extra["health"] = 100;
        extra["hit_position"] = ValueMap{{"x", Value(0)}, {"y", Value(10)}};
        GVUnit* unit = make(extra, 0, 0, 1, at);
        unit->setActive(true);
        layer->addChild(unit);
        return unit;
    }

    GVBullet* create(ValueMap record, Vec2 start, GVTarget* target, GVGameObject* shooter = nullptr,
                     int level = 1) {
        return GVBulletFactory::getInstance()->createBullet(record, start, target, shooter, level);
    }

    // Steps the bullet alone until it is removed or `limit` steps ran;
    // answers the number of steps taken.
    static int flyUntilRemoved(GVBullet* bullet, int limit = 1000) {
        bullet->retain();
        int count = 0;
        while (bullet->isInitialised() && count < limit) {
            bullet->update(GVGameplayScene::FIXED_STEP);
            ++count;
        }
        bullet->release();
        return count;
    }

    static ValueMap probe(const std::string& name) {
        return ValueMap{{"key", Value("probe")}, {"name", Value(name)}};
    }

    GVBulletServices saved;
    std::vector<Blow> blows;
    std::vector<std::string> deaths;
    std::vector<GVBulletServices::Area> areas;
    std::vector<std::string> made;
};

}  // namespace bullets_test
