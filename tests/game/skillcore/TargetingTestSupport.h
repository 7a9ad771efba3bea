#pragma once

#include <map>
#include <string>
#include <vector>

#include "UnitTestSupport.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace targeting_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A unit whose health the test sets directly.
class TargetUnit : public GVUnit {
public:
    static TargetUnit* make(ValueMap config, const Vec2& position = Vec2::ZERO) {
        auto* unit = new TargetUnit();
        if (!config.count("type")) config["type"] = "grunt";
        if (!config.count("health")) config["health"] = 100;
        unit->init(config, 1, position);
        unit->autorelease();
        return unit;
    }
    // A config with "bare_states" gives a unit without the named states
    // every unit starts with.
    void initCustomFills() override {
        if (!data["bare_states"].asBool()) GVUnit::initCustomFills();
    }
    void setHealthValues(int current, int maximum) {
        health = current;
        maxHealth = maximum;
    }
};

// A skill that opens the targeting fields to the tests.
class TargetSkill : public GVSkill {
public:
    static TargetSkill* make(GVGameObject* owner, const ValueMap& record) {
        auto* skill = new TargetSkill();
        skill->init(owner, record);
        skill->autorelease();
        return skill;
    }
    bool shouldRetarget() override { return forceRetarget; }

    using GVSkill::cooldownRemaining;
    using GVSkill::maxTargets;
    using GVSkill::ownerTower;
    using GVSkill::retargeting;
    using GVSkill::targetFilter;
    bool forceRetarget = false;
};

// The stage's queries over a plain unit list, in list order. Records every
// search it is asked for; uninstalls itself.
class FakeStage {
public:
    struct ListCall {
        int army, mostResults;
        GVSkillSearchType searchType;
        bool byPriority, includeUntargetable;
    };
    struct CrowdCall {
        int army, crowdSize;
        bool countAll, random;
    };

    FakeStage() {
        GVSkillTargetQueries queries;
        queries.getUnitsInRange = [this](int army, int most, GVSkillSearchType type,
                                         const GVSkillTargetQueries::UnitFilter& filter,
                                         bool byPriority, bool untargetable) {
            listCalls.push_back({army, most, type, byPriority, untargetable});
            GVRetainedList<GVTarget> found;
            for (GVUnit* unit : units) {
                if (most > 0 && static_cast<int>(found.size()) >= most) break;
                if (!filter(unit)) continue;
                found.push_back(GVTarget::createWithObject(unit));
            }
            return found;
        };
        // The first accepted unit whose crowd (itself and the units in its
        // crowd range) reaches the size.
        queries.findTarget = [this](int army, int size, bool countAll,
                                    const GVSkillTargetQueries::UnitFilter& filter,
                                    const GVSkillTargetQueries::CrowdFilter& inCrowd,
                                    bool random) {
            crowdCalls.push_back({army, size, countAll, random});
            GVRetainedList<GVTarget> found;
            for (GVUnit* unit : units) {
                if (!filter(unit)) continue;
                int crowd = 1;
                for (GVUnit* other : units) {
                    if (other != unit && inCrowd(other, unit->getPosition())) ++crowd;
                }
                if (crowd < size) continue;
                found.push_back(GVTarget::createWithObject(unit));
                break;
            }
            return found;
        };
        queries.getTowerPathNodes = [this](GVGameObject*) { return towerNodes; };
        GVSkillTargetQueries::install(queries);
    }
    ~FakeStage() { GVSkillTargetQueries::install({}); }

    std::vector<GVUnit*> units;
    std::map<int, int> towerNodes;
    std::vector<ListCall> listCalls;
    std::vector<CrowdCall> crowdCalls;
};

// Units in a running scene, an owner object and the fake stage.
class TargetingTest : public units_test::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths(
            {level_test::pathRecord(40), level_test::pathRecord(40), level_test::pathRecord(40)});
        owner = gameplay_test::ProbeObject::make({}, false);
        scene->addChild(owner);
    }
    TargetSkill* skill(ValueMap record = {}) { return TargetSkill::make(owner, record); }
    // A unit in the layer at `position` (so it can leave play like others).
    TargetUnit* unit(ValueMap config = {}, const Vec2& position = Vec2::ZERO) {
        TargetUnit* created = TargetUnit::make(std::move(config), position);
        layer->addChild(created);
        return created;
    }
    TargetUnit* enemy(const Vec2& position = Vec2::ZERO) {
        TargetUnit* created = unit({}, position);
        stage.units.push_back(created);
        return created;
    }
    static GVTarget* recordOf(GVUnit* u) { return GVTarget::createWithObject(u); }

    FakeStage stage;
    gameplay_test::ProbeObject* owner = nullptr;
};

}  // namespace targeting_test
