#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MeleeSkillTestSupport.h"
#include "TowerShotTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVHolderCache.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/towers/GVSkillTowerBaseAbility.h"

namespace ability_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Remembers the names of the sounds skills play.
class SoundLog : public GVSkillSoundPlayer {
public:
    int playSound(const std::string& name) override {
        played.push_back(name);
        return static_cast<int>(played.size());
    }
    void stopSound(int) override {}
    void stopMusic() override {}
    int count(const std::string& name) const {
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
    std::vector<std::string> played;
};

// The tower fixture in the fight phase, with a tower builder for towers
// that carry their own skills and a sound log.
class AbilityTest : public tower_test::TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        previousSounds = GVSkillServices::getSoundPlayer();
        GVSkillServices::setSoundPlayer(&sounds);
        // Skills of the towers made here know their tower.
        GVSkillServices::setOwnerQueries(&ownerQueries);
        scene->setPreWave(false);
    }
    void TearDown() override {
        GVSkillServices::setSoundPlayer(previousSounds);
        GVSkillServices::setOwnerQueries(nullptr);
        TowerTest::TearDown();
    }

    // A built tower at `at` whose definition holds `skills` and `extra`.
    GVTower* towerWith(const ValueVector& skills, ValueMap extra = {}, Vec2 at = Vec2(300, 300)) {
        extra["skills"] = skills;
        GVTower* built = GVTowerFactory::getInstance()->createTower("archer", extra, 0, 1, at,
                                                                    at + Vec2(0, -100));
        EXPECT_NE(built, nullptr);
        if (built == nullptr) return nullptr;
        layer->addTowerUncounted(built);
        return built;
    }

    // Gives `owner` the path points around it, as a holder spot has.
    void givePathPoints(GVTower* owner) {
        GVHolderCache* cache = GVHolderCache::create(owner->getRangeCenter());
        layer->fillHolderCache(cache);
        layer->addHolderCache(cache);
        owner->refreshHolderCache();
        // The stage answers a tower's paths from its holder cache.
        GVSkillTargetQueries queries = GVSkillTargetQueries::get();
        queries.getTowerPathNodes = [](GVGameObject* object) {
            std::map<int, int> nodes;
            auto* built = dynamic_cast<GVTower*>(object);
            if (built == nullptr || built->getHolderCache() == nullptr) return nodes;
            for (const auto& [path, span] : built->getHolderCache()->getNodeRanges()) {
                nodes[path] = (span.first + span.second) / 2;
            }
            return nodes;
        };
        GVSkillTargetQueries::install(queries);
    }

    // Lets the cooldown of a skill that only starts on request run out.
    static void ready(GVSkill* skill) {
        ASSERT_NE(skill, nullptr);
        ASSERT_EQ(skill->getType(), GVSkillTypeManual);
        skill->setCooldown(0.01f);
        skill->resetCooldown();
        skill->update(0.05f);
    }

    static ValueMap record(const std::string& key, const std::string& id, ValueMap extra = {}) {
        extra["key"] = key;
        extra["id"] = id;
        if (!extra.count("level")) extra["level"] = 1;
        return extra;
    }

    // An area shot of `range` that only the ability fires.
    static ValueMap areaShot(const std::string& id, int range) {
        return record("range_damage", id,
                      {{"type", Value(2)},
                       {"range", Value(range)},
                       {"cooldown", Value(0)},
                       {"action_time", Value(0.1f)},
                       {"stats_data", Value(ValueMap{{"damage", Value(5)}})}});
    }

    // Counts "vl_event_tower_power_used" posts.
    void listenForPowerUse() {
        auto* listener = engine::EventListenerCustom::create(
            "vl_event_tower_power_used", [this](engine::EventCustom*) { ++powerUses; });
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }

    SoundLog sounds;
    melee_test::UnitQueries ownerQueries;
    GVSkillSoundPlayer* previousSounds = nullptr;
    int powerUses = 0;
};

}  // namespace ability_test
