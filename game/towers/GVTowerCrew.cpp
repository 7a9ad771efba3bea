// The tower's crew (shooters, soldiers and other units), its add-ons and
// its stats modifiers.

#include <algorithm>
#include <cmath>

#include "engine/base/EventDispatcher.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerDoor.h"
#include "game/towers/GVTowerRecord.h"
#include "game/towers/GVTowerUnit.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitEntrance.h"
#include "game/units/GVUnitFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tower_record::get;
using tower_record::has;
using tower_record::mapAt;
using tower_record::pointAt;

namespace {

// Builds and manages the crew of a tower, then layers add-ons and stat changes on top. The tower's
// `data` drives it: shooters become child figures that are picked by `currentShooter`, while
// soldiers are made one by one, sent through the door or respawned, listed in `units` and given to
// the squad. The squad is made on demand by the first soldier, or anew once the last one has
// ended, so `rallyPoint` must be set before soldiers are created. Loops that may remove or replace
// units run over a retained copy of the list. Add-ons end in `applyStatsModifiers`, which adds to
// running totals, so calling it twice with the same record counts twice.
constexpr float kPi = 3.14159265358979f;

// The point at `angle` degrees on the ellipse of width `width` around
// `centre` (height 0.7 x width): angle 0 straight below, 90 to the right.
Vec2 formationPoint(const Vec2& centre, int angle, int width) {
    // `width` is the full width, hence the halving below. Width 50 gives height 35, so angle 0
    // lands 17.5 under the centre and angle 90 lands 25 to its right.
    const int height = static_cast<int>(0.7f * static_cast<float>(width));
    const float radians = static_cast<float>(angle - 90) * kPi / 180.0f;
    return Vec2(centre.x + std::cos(radians) * static_cast<float>(width) / 2.0f,
                centre.y + std::sin(radians) * static_cast<float>(height) / 2.0f);
}

// Sends the units to points around `centre`, `step` degrees apart, in list
// order. A single unit goes to the centre itself.
void placeAround(const std::vector<GVUnit*>& units, const Vec2& centre, int step, int width,
                 int mode) {
    // On the ellipse a lone unit would stand at angle 0, below the rally point instead of on it.
    if (units.size() == 1) {
        units.front()->moveToRally(mode != 0, false, centre);
        return;
    }
    // Only the first soldier that sets off goes quietly: the others taunt
    // and take their rally delay, as when the squad sends them.
    bool first = true;
    int angle = 0;
    for (GVUnit* unit : units) {
        if (unit->moveToRally(mode != 0, first, formationPoint(centre, angle, width))) {
            first = false;
        }
        // The angle advances even when a unit did not set off, so a unit's place depends only on
        // its position in the list.
        angle += step;
    }
}

}  // namespace

// --- Creation ---

ValueMap GVTower::buildSquadConfig() {
    ValueMap config;
    config["ignore_range"] = data["squad_ignore_range"].asBool();
    config["border_size"] = has(data, "squad_border_size") ? data["squad_border_size"].asInt() : 0;
    config["destroy_if_empty"] = data["squad_destroy_if_empty"].asBool();
    // Under the name the squad reads it by.
    config["squad_speed_variation"] =
        has(data, "squad_speed_variation") ? data["squad_speed_variation"].asFloat() : 0.0f;
    // A definition that leaves this key out gets a delayed squad; it has to say false to turn the
    // delay off.
    config["squad_delayed"] = has(data, "squad_delayed") ? data["squad_delayed"].asBool() : true;
    return config;
}

void GVTower::createSquad() {
    // The options are read from `data` again here, so edits made directly to `squadConfig` do not
    // survive. The new squad starts without the units already in `units`.
    squadConfig = buildSquadConfig();
    setSquad(GVSquad::create(squadConfig, rallyPoint));
}

void GVTower::setSquad(GVSquad* newSquad) {
    // Null lets the current squad go, and the next `createSoldier` then starts a new one.
    if (newSquad != squad.get()) squad.reset(newSquad);
}

void GVTower::createShooters() {
    // The anchor in points. Positions in the data are offsets from it: with a size of 100 x 80 and
    // an anchor of (0.5, 0.25) it is (50, 20), and an entry at (10, 5) stands at (60, 25).
    const Vec2 anchor(getAnchorPoint().x * getContentSize().width,
                      getAnchorPoint().y * getContentSize().height);
    for (const Value& entry : tower_record::listAt(data, "shooters")) {
        // Malformed entries and failed creations are skipped, so shooter indices count the figures
        // made, not the entries in the data.
        if (entry.getType() != Value::Type::MAP) continue;
        GVTowerUnit* shooter = GVTowerUnit::create(entry.asValueMap());
        if (shooter == nullptr) continue;
        shooter->setPosition(anchor + pointAt(entry.asValueMap(), "position"));
        addChild(shooter);
        addShooter(shooter);
    }
    currentShooter = 0;
}

void GVTower::createSoldiers() {
    const ValueMap& soldiers = mapAt(data, "soldiers");
    // With "swap" set no soldiers are made here, and `formationRadius` keeps its earlier value.
    if (!has(data, "soldiers") || get(soldiers, "swap").asBool()) return;
    const int count = get(soldiers, "max").asInt();
    const std::string type = get(soldiers, "type").asString();
    for (int i = 0; i < count; ++i) createSoldier(type);
    // Despite the field's name this is a full width: 50 puts soldiers at most 25 to either side.
    setFormationRadius(has(soldiers, "distribute_width") ? get(soldiers, "distribute_width").asInt()
                                                         : 50);
    // Soldiers made together stand a third of the ellipse apart, placed by
    // the tower itself: the squad's placement clamps its points into the
    // window, which on a panning map pulls the soldiers of a tower near the
    // map's edge away from their rally point, toward the window.
    placeAround(units.items(), rallyPoint, 120, formationRadius, 0);
}

void GVTower::createSoldier(const std::string& type) {
    const Vec2 start =
        getPosition() + pointAt(mapAt(data, "soldiers"), "position", Vec2(0.0f, 1.0f));
    GVUnit* unit =
        GVUnitFactory::getInstance()->createUnit(type, this, getArmyType(), 0, 0, 1, start);
    // A failed creation leaves no trace in the list or squad, so a tower can have fewer soldiers
    // than "max".
    if (unit == nullptr) return;
    if (GVStage* scene = GVStage::current()) scene->addUnitToLayer(unit, nullptr);
    // A soldier waiting for the door waits inside it, and comes out there.
    if (hasSkillWithKey("door")) unit->setPosition(getPosition() + Vec2(0.0f, 1.0f));
    attachUnitToDoor(unit);
    addUnit(unit);
    // A squad that ended with its last soldier has left the stage: soldiers
    // given to it would stand in a squad the stage no longer knows.
    if (!squad || squad->hasEnded()) createSquad();
    if (squad) squad->addUnit(unit);
}

void GVTower::configureSquad() {
    squadConfig = buildSquadConfig();
}

void GVTower::attachUnitToDoor(GVUnit* unit) {
    if (unit == nullptr) return;
    // A "door" skill of another class fails the cast, and the unit then comes out at once.
    if (auto* door = dynamic_cast<GVTowerDoor*>(getSkillByKey("door"))) {
        // Out of play until the door opens.
        unit->setVisible(false);
        unit->setActive(false);
        door->queueUnit(unit);
        return;
    }
    // Respawning comes first, so the entrance starts on a unit that is already back in play.
    unit->respawn();
    if (auto* entrance = dynamic_cast<GVUnitEntrance*>(unit->getSkillByKey("spawn"))) {
        entrance->startEntrance();
    }
}

// --- Shooters ---

void GVTower::addShooter(GVTowerUnit* shooter) {
    if (shooter == nullptr) return;
    shooters.push_back(shooter);
}

GVRetainedList<GVTowerUnit> GVTower::getShooters() const {
    return GVRetainedList<GVTowerUnit>(shooters.items());
}

GVTowerUnit* GVTower::getCurrentShooter() const {
    // Also covers a tower without shooters, where index 0 is already out of range.
    if (currentShooter < 0 || currentShooter >= static_cast<int>(shooters.size())) return nullptr;
    return shooters[static_cast<size_t>(currentShooter)];
}

// --- Units ---

void GVTower::addUnit(GVUnit* unit) {
    if (unit == nullptr) return;
    // Sent before the unit joins the list, so at this moment `getUnitCount` does not yet include
    // it.
    getEventDispatcher()->dispatchCustomEvent("gv_event_unit_added_to_tower", unit);
    units.push_back(unit);
}

void GVTower::removeUnit(GVUnit* unit) {
    units.erase(unit);
}

GVRetainedList<GVUnit> GVTower::getUnits() const { return GVRetainedList<GVUnit>(units.items()); }

GVUnit* GVTower::findUnitByName(const std::string& name) const {
    if (units.empty()) return nullptr;
    // An empty name means no preference and yields the first unit.
    if (name.empty()) return units.front();
    for (GVUnit* unit : units) {
        if (unit->getName() == name) return unit;
    }
    return nullptr;
}

void GVTower::levelUpSkillOnUnits(const std::string& skillId) {
    // The copy retains the units, so one that leaves the tower while levelling up neither breaks
    // the loop nor is freed during it.
    const GVRetainedList<GVUnit> copy = getUnits();
    for (GVUnit* unit : copy) {
        unit->levelUpSkill(skillId);
    }
}

void GVTower::distributeUnits(int mode, float dx, float dy) {
    if (units.empty()) return;
    const int count = static_cast<int>(units.size());
    // Up to three units keep the 120 degree spacing, so two stand at 0 and 120, not opposite each
    // other. Beyond that the circle is divided in whole degrees: 5 units give 72, 7 give 51.
    const int step = count <= 3 ? 120 : 360 / count;
    const GVRetainedList<GVUnit> copy = getUnits();
    // The offset applies to groups only; a lone unit goes to the plain rally point.
    placeAround(copy.items(), count == 1 ? rallyPoint : rallyPoint + Vec2(dx, dy), step, formationRadius,
                mode);
}

void GVTower::removeUnits(const std::string& name) {
    const GVRetainedList<GVUnit> copy = getUnits();
    for (GVUnit* unit : copy) {
        if (name.empty() || unit->getName() == name) unit->remove(false);
    }
    // Only the remove-all case empties the list here.
    if (!name.empty()) return;
    units.clear();
}

void GVTower::transformUnits(const std::string& newType, int count, const ValueVector& skillIds,
                             int option, GVUnit* only) {
    GVStage* scene = GVStage::current();
    const GVRetainedList<GVUnit> copy = getUnits();
    int replaced = 0;
    for (GVUnit* old : copy) {
        // A `count` of 0 or less means no limit. Only successful replacements count: units skipped
        // or failing to transform do not use up the number.
        if (count > 0 && replaced >= count) break;
        if (old->getName() == newType || (only != nullptr && old != only)) continue;
        GVUnit* made = old->transformInto(newType, this, option != 0, false);
        if (made == nullptr) continue;
        if (scene) scene->addUnitToLayer(made, nullptr);
        // The new unit goes to the end of `units`, but the loop walks the copy and so does not
        // meet it again.
        addUnit(made);
        // Upgraded skills carry their level over, level effects included.
        for (const Value& id : skillIds) {
            GVSkill* was = old->getSkill(id.asString());
            GVSkill* now = made->getSkill(id.asString());
            if (was == nullptr || now == nullptr || was->getLevel() <= 0) continue;
            // Set one level short so that `levelUp` makes the last step and runs its effects: a
            // skill at level 3 is set to 2, then raised.
            now->setLevel(was->getLevel() - 1);
            now->levelUp();
        }
        // The copy still holds the old unit, so it stays valid through both removals.
        old->remove(false);
        removeUnit(old);
        ++replaced;
    }
}

// --- Add-ons and stats modifiers ---

bool GVTower::isAddOnTarget(const std::string& key) const {
    // Without the check an empty key would match a tower whose "add_on" is empty.
    return !key.empty() && get(data, "add_on").asString() == key;
}

void GVTower::addAddOn(const std::string& key, const Vec2& position) {
    const ValueMap definition = mapAt(GameSettings::getInstance()->unitsSettings, key.c_str());
    if (get(definition, "add_on_unit").asBool()) {
        // Made with a null tower and kept as an attached unit, so it is not among `units` and
        // takes no part in the formation.
        if (GVUnit* unit = GVUnitFactory::getInstance()->createUnit(key, nullptr, getArmyType(), 0,
                                                                    0, 1, position)) {
            addAttachedUnit(unit);
            addChildToBody(unit, "");
        }
    } else if (GVSkill* skill = GVSkillFactory::getInstance()->create(this, definition)) {
        skills.add(skill);
        skill->addDecoration(position.x, position.y);
        // A skill that already starts at a higher level is left there.
        if (skill->getLevel() == 0) skill->levelUp();
    }
    addOns.push_back(key);
    if (has(definition, "stats_modifiers") &&
        get(definition, "stats_modifiers").getType() == Value::Type::MAP) {
        // Applied after the add-on is attached, so a "cooldown" entry also reaches the attack of
        // the unit just added.
        applyStatsModifiers(get(definition, "stats_modifiers").asValueMap());
    }
}

void GVTower::applyStatsModifiers(ValueMap modifiers) {
    if (has(modifiers, "damage")) {
        // Bonuses add up on the base of 1 and do not compound: 0.1 and then 0.2 give 1.3. The
        // recorded total includes that base, unlike the two chances below, which start at 0.
        damageMultiplier += modifiers["damage"].asFloat();
        statModifierTotals["dmg"] = damageMultiplier;
    }
    if (has(modifiers, "range")) {
        // Range goes through a modifier on the tower, so it leaves no entry in
        // `statModifierTotals`.
        const ValueMap range{{"key", Value("range_multiplier")},
                             {"multiplier", Value(modifiers["range"].asFloat())}};
        GVModifierFactory::getInstance()->applyModifier(this, range, 1, 0,
                                                        GVModifierFactory::kNoArmy, nullptr);
    }
    if (has(modifiers, "cooldown")) {
        const float factor = modifiers["cooldown"].asFloat();
        if (GVSkill* attack = getAttackSkill()) attack->multiplyCooldownFactor(factor);
        // Attached units have attack skills of their own, which the tower's factor would not
        // reach.
        for (GVGameObject* unit : attachedUnits) {
            if (GVSkill* attack = unit->getAttackSkill()) attack->multiplyCooldownFactor(factor);
        }
    }
    if (has(modifiers, "chance_dot_on_targets")) {
        dotChance += modifiers["chance_dot_on_targets"].asFloat();
        statModifierTotals["dot"] = dotChance;
    }
    if (has(modifiers, "chance_gold_on_targets_death")) {
        // Chances are summed without a cap here.
        goldOnDeathChance += modifiers["chance_gold_on_targets_death"].asFloat();
        ValueMap definition =
            GameSettings::getInstance()->getDefinition("common_gold_on_death_setting", 1);
        GVSkill* existing = nullptr;
        const std::string id = get(definition, "id").asString();
        for (GVSkillBase* skill : skills) {
            if (skill->getId() == id) existing = skill->asSkill();
        }
        if (existing != nullptr) {
            // A repeated bonus updates the one skill with the running total instead of adding a
            // second: 0.05 and then 0.1 leave a single skill at 0.15.
            existing->setChance(goldOnDeathChance);
        } else {
            definition["chance"] = goldOnDeathChance;
            if (GVSkill* skill = GVSkillFactory::getInstance()->create(this, definition)) {
                skills.add(skill);
            }
        }
        statModifierTotals["gold"] = goldOnDeathChance;
    }
}
