/*
 * Reacts to the announced start of a fight by putting modifiers on the owner's opponent and, if
 * the record asks for it, on units of the opponent's army in an area near the owner. The listener
 * set up in init leads to onStartFight, which filters out other units' fights and stores the
 * partner, and execAction works from that stored partner. Before use, the owner's custom "items"
 * are written into the modifier entries, so the merge must come before the entries are read.
 */
#include "game/skills/unit/GVSkillUnitOnStartFight.h"

#include "engine/base/EventCustom.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

GVSkillUnitOnStartFight* GVSkillUnitOnStartFight::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitOnStartFight>(owner, std::move(record));
}

bool GVSkillUnitOnStartFight::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    type = GVSkillTypeManual;
    // The cast is unchecked: whoever sends "on_start_fight" has to pass a GVUnit pointer, or null,
    // as the user data.
    fightListener.attach(ownerObject, "on_start_fight", [this](engine::EventCustom* event) {
        onStartFight(static_cast<GVUnit*>(event->getUserData()));
    });
    return true;
}

void GVSkillUnitOnStartFight::onStartFight(GVUnit* fightPartner) {
    if (fightPartner == nullptr || dummy) return;
    // Every fight of the stage is announced under the one name: only the
    // owner's own fight, whose partner it has just taken, is this skill's.
    const auto* unit = dynamic_cast<const GVUnit*>(getOwner());
    if (unit == nullptr || unit->getPartner() != fightPartner || !unit->isFighting()) return;
    partner = fightPartner;
    execAction();
}

// Writes the items into a single map entry or into each map of a list. The key is overwritten, so
// repeated fights do not pile up data. Indexing the record would create a missing key, which is
// why callers check for it first.
void GVSkillUnitOnStartFight::mergeItems(const char* key) {
    const ValueMap stats = getCustomData();
    if (stats.empty() || !has(stats, "items")) return;
    Value& value = data[key];
    if (skill_record::isMap(value)) {
        value.asValueMap()["stats_data"] = get(stats, "items");
    } else if (skill_record::isList(value)) {
        for (Value& entry : value.asValueVector()) {
            if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = get(stats, "items");
        }
    }
}

void GVSkillUnitOnStartFight::execAction() {
    GVUnit* fightPartner = partner.get();
    if (has(data, "modifiers") && fightPartner != nullptr) {
        mergeItems("modifiers");
        // The copy is taken after the merge, so it contains "stats_data".
        const Value modifiers = get(data, "modifiers");
        GVModifierFactory::getInstance()->applyModifiers(fightPartner, modifiers, 1, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
    }
    // The area pass needs the partner too, because the partner's army decides which units are
    // affected.
    if (!has(data, "modifiers_on_area") || fightPartner == nullptr) return;
    mergeItems("modifiers_on_area");
    const Value entries = get(data, "modifiers_on_area");
    // "modifiers_on_area" may hold one area or a list of them, each with its own centre, range and
    // unit limit.
    if (skill_record::isList(entries)) {
        for (const Value& entry : entries.asValueVector()) applyAreaModifiers(entry);
    } else {
        applyAreaModifiers(entries);
    }
}

void GVSkillUnitOnStartFight::applyAreaModifiers(const Value& entry) {
    const auto* unit = dynamic_cast<const GVUnit*>(getOwner());
    GVUnit* fightPartner = partner.get();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (!skill_record::isMap(entry) || unit == nullptr || fightPartner == nullptr ||
        layer == nullptr) {
        return;
    }
    const ValueMap& area = entry.asValueMap();
    Vec2 offset = melee_effects::pointOf(get(area, "centerOffset"));
    // The offset is written for an unflipped owner: with x 30 and the owner at x 200 the centre
    // lies at 230, or at 170 when the owner is flipped.
    if (unit->isFlippedX()) offset.x = -offset.x;
    const Vec2 centre = unit->getPosition() + offset;
    // The range loses its fraction, so 85.9 is passed as 85, and a value too large for an int is
    // held at the limit. The whole entry goes along, which carries the merged items with it.
    layer->damageUnitsInArea(engine::truncateSaturating<int>(skill_record::floatOr(area, "range", 0.0f)), 0, 0, 0,
                             fightPartner->getArmyType(), false, entry, centre.x, centre.y, 0.0f,
                             skill_record::intOr(area, "max_units", 0), 0, nullptr, true, {},
                             unit->getLevel(), getOwner(), false);
}
