#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"

// Applies "modifier" to up to "max_units" valid units of its target army in
// range, once per cooldown, and may put "modifier_on_self" on its owner.
// With "control_affected_units" it remembers whom it affected and takes the
// modifier off each as soon as a scan finds that unit no longer valid.
class GVSkillUnitPassiveAura : public GVSkill {
public:
    static GVSkillUnitPassiveAura* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    // One pulse; the aura never becomes the owner's active skill.
    void start() override;
    bool isValidTarget(GVUnit* unit) override;
    void cancelActiveCustom() override;
    bool onDeath(bool flag) override;
    void refreshLevelValues() override;

    bool applyAuraTo(GVUnit* unit);
    bool isAuraActive() const { return active; }
    size_t getAffectedCount() const { return affected.size(); }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveAura() = default;

    int targetArmyOfOwner() const;
    bool isInRange(const GVUnit* unit) const;
    bool isAffected(const GVUnit* unit) const;
    // Ends the aura's modifier on `unit` and forgets it.
    void forget(GVUnit* unit);
    void removeModifierFrom(GVUnit* unit);
    void removeFromAllAffected();
    void applyOnSelf(int atLevel);
    engine::Value withItems(const engine::Value& description);
    // Shows or hides the owner's "visible_parts" (its own skeletal body only).
    void setVisiblePartsShown(bool shown);
    void playStartEffects();
    void createStartEffect(const engine::ValueMap& record);

    int maxUnits = 2147483647;
    // Units may leave play while listed: the list follows them weakly.
    std::vector<GVWeak<GVGameObject>> affected;
    bool controlAffectedUnits = false;
    bool customRemove = false;
    bool inverted = false;
    bool active = false;
    int framesOutsideCombat = 0;
};
