#pragma once

#include <vector>

#include "game/objects/GVCOTouch.h"

// A prop that walks through its "touch_stages", one per tap: each stage
// plays its animation (looped, repeated a random number of times, or once),
// waits its cooldown, may fire a custom event and a sound, and then takes
// the next tap. The first stage plays at creation. After the last stage an
// "endless" prop (the default) starts again from the first by itself;
// otherwise it stays on its last stage. A stage with "auto_finish" chains to
// the next one without a tap.
class GVCOTouchWithStages : public GVCOTouch {
public:
    static GVCOTouchWithStages* create(engine::ValueMap record, const engine::Vec2& position,
                                       GVTarget* target, GVGameObject* source);

    // Creation goes through `initFromData`, which sets the touch base up
    // itself.
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    virtual bool initFromData(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                              GVGameObject* source);
    void onTouch() override { playEvent(); }
    // Plays the next stage, if there is one.
    void playEvent() override;
    void checkStagesEnd();

    int getStageIndex() const { return stageIndex; }
    bool isEndless() const { return endless; }

protected:
    GVCOTouchWithStages() = default;
    friend class GVCommonObject;

private:
    // The stage's animation steps, or null when it loops for ever (then
    // already running).
    std::vector<engine::FiniteTimeAction*> animationSteps(const engine::ValueMap& stage);

    bool endless = true;
    int stageIndex = 0;
    engine::ValueVector stages;
    bool firstShiftedPending = true;
};

// A chest of gold on the stage: a tap (or, left alone, its own timer after
// the card settings' "gold_chest_time") pays its "gold" once, shows the
// gold feedback number above it and fades the chest out.
class GVCOTouchGoldChest : public GVCOTouch {
public:
    static GVCOTouchGoldChest* create(engine::ValueMap record, const engine::Vec2& position,
                                      GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    // Collects the chest.
    void onTouch() override;

    int getGold() const { return gold; }

protected:
    GVCOTouchGoldChest() = default;
    friend class GVCommonObject;

private:
    int gold = 0;
};
