#pragma once

#include <string>
#include <utility>
#include <vector>

#include "RangedTestSupport.h"
#include "SkillTestSupport.h"

namespace ranged_test {

// A skill kind that notes every projectile it fires (record, target unit,
// side, damage surplus and the frame it left on) before firing it.
template <typename Base>
class Spy : public Base {
public:
    struct Shot {
        ValueMap record;
        GVUnit* unit;
        std::string side;
        float bonus;
        int frame;
    };

    static Spy* make(GVGameObject* owner, ValueMap record) {
        return createSkillObject<Spy>(owner, std::move(record));
    }
    void ready() { this->cooldownRemaining = -1.0f; }
    void setLoopCount(int count) { this->loopCount = count; }
    void finish() override {
        ++finishes;
        Base::finish();
    }
    void shootProjectile(ValueMap& record, GVTarget* shotTarget, std::string side,
                         float bonus) override {
        shots.push_back({record, shotTarget ? shotTarget->getObject() : nullptr, side, bonus,
                         clock ? *clock : 0});
        Base::shootProjectile(record, shotTarget, std::move(side), bonus);
    }

    std::vector<Shot> shots;
    int finishes = 0;
    const int* clock = nullptr;
};

// The ranged stage with a frame counter the spies read and a recording
// sound engine.
class SpecialRangedTest : public RangedTest {
protected:
    // `extra` over the ranged record; `withProjectile` false drops its
    // "proyectile".
    template <typename Base>
    Spy<Base>* spy(ValueMap extra, bool withProjectile = true) {
        ValueMap record = rangedRecord(std::move(extra));
        if (!withProjectile) record.erase("proyectile");
        Spy<Base>* made = keep(Spy<Base>::make(shooter, std::move(record)));
        EXPECT_NE(made, nullptr);
        if (made) made->clock = &frames;
        return made;
    }
    void step() {
        ++frames;
        frame();
    }
    void stepFor(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) step();
    }

    int frames = 0;
    skill_test::RecordingSoundPlayer sounds;
};

}  // namespace ranged_test
