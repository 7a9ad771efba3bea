#pragma once

#include <string>

#include "game/skillcore/GVSkill.h"

namespace engine {
class Label;
}

// The base of a tower's player-triggered ability. The first ability skill a
// tower gets becomes the tower's live ability; any later one stays dummy
// (neither ticks nor fires) until an unlock switches the tower over to it.
// An ability that finds nothing to act on shows the "out of range" feedback:
// a red range ellipse around the tower, a floating text and a sound.
class GVSkillTowerBaseAbility : public GVSkill {
public:
    ~GVSkillTowerBaseAbility() override;

    // The common skill record, then the ability offers itself to its tower
    // when the tower has none yet.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // Fires the ability; true when it started. The base answers whether this
    // is the tower's live ability.
    virtual bool startAbility();
    // Merges `map` shallowly into the data's entry `key` and reads
    // "target_skill" again.
    virtual void mergeAbilityData(const std::string& key, const engine::ValueMap& map);
    // The tower's power cooldown has run out (each time the ready marker
    // goes from hidden to shown).
    virtual void onAbilityReady() {}

    // The red ellipse of `range` around the tower and the floating text,
    // both fading over `fadeSeconds`, and the out-of-reach sound.
    void showOutOfRange(int range, float fadeSeconds);
    // "range_fadeout", 2 s when absent.
    float getRangeFadeout() const;

    const std::string& getTargetSkill() const { return targetSkill; }
    GVGameObject* getOutOfRangeNode() const { return outOfRangeNode; }
    void setOutOfRangeNode(GVGameObject* node);
    engine::Label* getOutOfRangeLabel() const { return outOfRangeLabel; }

    // Art and texts of the feedback.
    static constexpr const char* kRingFrame = "range_circle_red.png";
    static constexpr const char* kTextKey = "INGAME_OUT_OF_RANGE";
    static constexpr const char* kFont = "Freeroad Bold Italic.ttf";
    static constexpr const char* kSound = "vl_sfx_outofreach_op-004_v1";
    // The ring art is 276 points wide; a range of 275 draws it unscaled.
    static constexpr float kRingScaleBase = 275.0f;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerBaseAbility() = default;

    void createOutOfRangeFeedback();
    // The first unit attached to the tower (its shooter), or null.
    GVGameObject* firstAttachedUnit() const;

    // Fields in declaration order.
    std::string targetSkill;
    GVGameObject* outOfRangeNode = nullptr;  // retained; lives in the decal layer
    engine::Label* outOfRangeLabel = nullptr;  // owned by the GUI layer
};
