#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// While its owner fights in melee it is transformed: "transform_in" plays,
// health and maximum health are multiplied by "life_factor", it gains
// "gain_armor" and its walk keeps the transformed look. 0.2 s after the
// melee ends it changes back ("transform_out"); a new melee within those
// 0.2 s keeps it transformed. The phase lives in the skill's type: 1 while
// changing back, 0 while watching.
class GVSkillUnitTransformOnMelee : public GVSkill {
public:
    static constexpr float kRevertDelay = 0.2f;

    static GVSkillUnitTransformOnMelee* create(GVGameObject* owner, engine::ValueMap record);

    // Refuses a "life_factor" of 0 or less (1 when absent).
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The change-back countdown.
    void updateCustom() override;
    // Watches the melee; true only to begin a change back.
    bool canStart() override;
    // Changes back at once.
    bool cancelCustom(bool force) override;

    void transformIn();

    bool isTransformed() const { return transformed; }
    float getLifeFactor() const { return lifeFactor; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitTransformOnMelee() = default;

    void changeBack();
    void startOwnerSkill(const char* id);
    // Ends the change-back cast when it is the owner's running one.
    void finishIfActive();

    bool transformed = false;
    int armorGained = 0;
    float revertTimer = 0.0f;
    float lifeFactor = 1.0f;
};
