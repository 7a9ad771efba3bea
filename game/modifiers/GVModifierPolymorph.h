#pragma once

#include <string>

#include "game/modifiers/GVModifier.h"

// Turns a unit into a unit of another type ("new_unit"): the new unit takes
// the old one's place, some of its health and its rewards, and the old one
// is killed without paying out. The change happens at once without a
// duration, else when the duration runs out. A nested "polymorph_modifier"
// with "revert_polymorph" makes it temporary: the new unit is turned back,
// with the health it had, when that modifier's duration ends.
class GVModifierPolymorph : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void customRemove() override;
    void setupFromData() override;

    virtual std::string getNewUnit() const { return newUnit; }
    virtual void setNewUnit(const std::string& type) { newUnit = type; }

    // Makes the change and marks the modifier done. When the new unit cannot
    // be made, the old unit is kept and nothing changes.
    void transform();
    // The "fx_on_polymorph" effect, at the old unit's place plus the
    // definition's "position", in the layer the definition names.
    void spawnPolymorphFx(engine::ValueMap definition);

private:
    std::string newUnit;
};
