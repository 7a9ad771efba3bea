#pragma once

#include <string>

#include "TowerTestSupport.h"
#include "game/meta/CardManager.h"
#include "game/skillcore/GVSkill.h"

namespace towers_test {

// A skill that keeps the card-unlock switch the base class lacks, and can
// report a fixed statistics record.
class UnlockSkill : public GVSkill {
public:
    void applyUnlock() override {
        applied = true;
        ++applies;
    }
    bool isUnlockApplied() override { return applied; }
    void removeUnlock() override {
        applied = false;
        ++removals;
    }
    engine::ValueMap getStatsInfo() override { return stats; }

    bool applied = false;
    int applies = 0;
    int removals = 0;
    engine::ValueMap stats;
};

// A skill record of the unlock probe.
inline Value unlockSkill(const std::string& id, ValueMap extra = {}) {
    extra["key"] = "unlock_probe";
    extra["id"] = id;
    return Value(std::move(extra));
}

// The tower fixture with the unlock probe registered, an empty
// "default_config" and the card collection's settings and state put back
// after each test.
class TowerMenuTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        GVSkillFactory::getInstance()->registerSkill("unlock_probe",
                                                     [] { return new UnlockSkill(); });
        savedCards = CardManager::getInstance()->save();
        savedCommons = GameSettings::getInstance()->commonsSettings;
    }
    void TearDown() override {
        GVSkillFactory::getInstance()->unregisterSkill("unlock_probe");
        CardManager::getInstance()->load(savedCards);
        GameSettings::getInstance()->commonsSettings = savedCommons;
        TowerTest::TearDown();
    }

    void setDefaultConfig(ValueMap config) {
        GameSettings::getInstance()->towersSettings["default_config"] = Value(std::move(config));
    }

    UnlockSkill* unlockOf(GVTower* tower, const std::string& id) {
        return dynamic_cast<UnlockSkill*>(tower->getSkill(id));
    }

    ValueMap savedCards;
    ValueMap savedCommons;
};

}  // namespace towers_test
