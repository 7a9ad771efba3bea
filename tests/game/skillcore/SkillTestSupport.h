#pragma once

#include <string>
#include <utility>
#include <vector>

#include "GameplayTestSupport.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillServices.h"

namespace skill_test {

// A skill that exposes the fields the tests read and counts its actions.
class TestSkill : public GVSkill {
public:
    static TestSkill* make(GVGameObject* owner, const engine::ValueMap& record) {
        auto* skill = new TestSkill();
        skill->init(owner, record);
        skill->autorelease();
        return skill;
    }
    void execAction() override { ++actions; }

    using GVSkill::canBeCanceled;
    using GVSkill::castOnMoving;
    using GVSkill::findTargetsWithPriority;
    using GVSkill::range;
    using GVSkill::retargeting;
    using GVSkill::runOnInactive;
    using GVSkill::scheduleOn;
    using GVSkill::targetsFlyingUnits;
    int actions = 0;
};

// Records what skills ask of the sound engine; ids count up from 1.
class RecordingSoundPlayer : public GVSkillSoundPlayer {
public:
    RecordingSoundPlayer() { GVSkillServices::setSoundPlayer(this); }
    ~RecordingSoundPlayer() override { GVSkillServices::setSoundPlayer(nullptr); }
    int playSound(const std::string& name) override {
        played.push_back(name);
        return nextId++;
    }
    void stopSound(int audioId) override { stopped.push_back(audioId); }
    void stopMusic() override { ++musicStops; }

    std::vector<std::string> played;
    std::vector<int> stopped;
    int musicStops = 0;
    int nextId = 1;
};

// The gameplay fixture with a recording sound engine and an owner object in
// the running scene.
class SkillTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        owner = gameplay_test::ProbeObject::make({}, false);
        scene->addChild(owner);
    }
    TestSkill* skill(engine::ValueMap record = {}) {
        return TestSkill::make(owner, record);
    }
    // Runs the Director's frame (actions included) for `seconds`.
    void runFor(float seconds) {
        const float step = 1.0f / 60.0f;
        for (float t = 0.0f; t < seconds; t += step) director->mainLoop(step);
    }

    RecordingSoundPlayer sounds;
    gameplay_test::ProbeObject* owner = nullptr;
};

}  // namespace skill_test
