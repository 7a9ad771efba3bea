/*
 * Connects the skill, bullet and modifier systems to the running level by handing each of them
 * callbacks or interface objects that call into units, towers, the scene and its entities layer.
 * The callbacks share one scene pointer and read it when they are called, so the tables themselves
 * hold no scene or layer. `install` sets that pointer before it fills the tables, and `uninstall`
 * clears both for the same scene. Callbacks that need the layer return an empty result, zero or
 * null, or do nothing, while there is none; those that act on a given unit go straight to it.
 */
#include "game/gameplay/GVStageServices.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/base/Vector.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/movement/passive/GVTowerTargetingSkills.h"
#include "game/skills/unit/GVSkillUnitExtraGold.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The connected scene; cleared by `uninstall` before the scene is destroyed.
GVGameplayScene* gScene = nullptr;

// Asked for again on every call, so nothing here holds a layer pointer beyond its scene. The
// result can be null, and callers test it before use.
GVLayerEntities* entities() { return gScene != nullptr ? gScene->getLayerEntities() : nullptr; }

using engine::valueAt;

// The fallback stands in only for an entry of type NONE. A stored 0 counts as present: with
// "range" set to 0 and a fallback of 5 the result is 0.
int intEntry(const ValueMap& map, const char* key, int fallback) {
    const Value& value = valueAt(map, key);
    return value.getType() == Value::Type::NONE ? fallback : value.asInt();
}

// The point under a unit's feet: its position plus its "foot_position".
Vec2 footOf(GVUnit* unit) {
    // Without a map under "foot_position" the offset is zero and the unit's own position is used.
    // A unit at (100, 50) with an offset of (0, -12) gives (100, 38).
    const Value& foot = valueAt(unit->getData(), "foot_position");
    const Vec2 offset =
        foot.getType() == Value::Type::MAP ? GVUtils::vec2FromValueMap(foot.asValueMap()) : Vec2();
    return unit->getPosition() + offset;
}

// A common object made from `definition` at `point`, in the stage layer its
// "layer" names (the entities layer when it names none).
void placeCommonObject(const ValueMap& definition, const Vec2& point) {
    // An empty definition means there is nothing to place. `explodeUnit` relies on this, since it
    // passes on the unit's death config without looking at it.
    if (definition.empty()) return;
    GVStage::createCommonObject(definition, point);
}

// --- Skills ---

GVRetainedList<GVTarget> retainedList(const engine::Vector<GVTarget*>& found) {
    // Keeps the order in which the layer returned the records, so any ranking done by the search
    // carries over to the skill.
    GVRetainedList<GVTarget> list;
    list.reserve(found.size());
    for (GVTarget* record : found) list.push_back(record);
    return list;
}

// The lambdas capture nothing and fetch the layer at call time. `getTargetArmy` is a static call
// and works without a scene.
GVSkillTargetQueries makeTargetQueries() {
    GVSkillTargetQueries queries;
    queries.getTargetArmy = [](int army, int mode) {
        return GVLayerEntities::getTargetArmy(army, mode);
    };
    // The search type reaches the layer as a plain int, so the values of `GVSkillSearchType` must
    // stay in step with the numbers the layer understands.
    queries.getUnitsInRange = [](int army, int mostResults, GVSkillSearchType searchType,
                                 const GVSkillTargetQueries::UnitFilter& filter, bool byPriority,
                                 bool includeUntargetable) {
        GVLayerEntities* layer = entities();
        if (layer == nullptr) return GVRetainedList<GVTarget>();
        return retainedList(layer->getUnitsInRange(army, mostResults,
                                                   static_cast<int>(searchType), filter,
                                                   byPriority, includeUntargetable));
    };
    queries.getUnitsNear = [](int army, int mostResults, GVSkillSearchType searchType,
                              const GVSkillTargetQueries::UnitFilter& filter, bool byPriority,
                              bool includeUntargetable, const engine::Vec2& centre, float range) {
        GVLayerEntities* layer = entities();
        if (layer == nullptr) return GVRetainedList<GVTarget>();
        // The layer receives the address of this local, which is gone once the lambda returns, so
        // the search must be finished with it within the call.
        const GVLayerEntities::SearchArea area{centre, range};
        return retainedList(layer->getUnitsInRange(army, mostResults,
                                                   static_cast<int>(searchType), filter,
                                                   byPriority, includeUntargetable, &area));
    };
    // The level's crowd search always looks for the largest crowd, which is
    // what every caller asks for.
    queries.findTarget = [](int army, int crowdSize, bool /*countAll*/,
                            const GVSkillTargetQueries::UnitFilter& filter,
                            const GVSkillTargetQueries::CrowdFilter& inCrowd,
                            bool random) {
        // Holds one record at most. An empty list stands both for no matching crowd and for no
        // layer, and the caller can't tell the two apart.
        GVRetainedList<GVTarget> found;
        GVLayerEntities* layer = entities();
        if (layer == nullptr) return found;
        if (GVTarget* record = layer->findTarget(army, crowdSize, filter, inCrowd, random)) {
            found.push_back(record);
        }
        return found;
    };
    // The holder cache keeps, for each path, the first and last node near
    // the build spot; the tower stands by the middle one.
    queries.getTowerPathNodes = [](GVGameObject* object) {
        // Maps a path to one node on it. The halving is integer division, so a range of 10 to 15
        // gives node 12. The map stays empty for an object that is not a tower, without a layer,
        // or when no cache is found at the spot.
        std::map<int, int> nodes;
        auto* tower = dynamic_cast<GVTower*>(object);
        GVLayerEntities* layer = entities();
        if (tower == nullptr || layer == nullptr) return nodes;
        // The cache is looked up by the centre of the tower's range, not by its position, so the
        // two must not be swapped where they differ.
        const Vec2 spot = tower->getRangeCenter();
        const GVHolderCache* cache = layer->findHolderCacheAt(spot.x, spot.y);
        if (cache == nullptr) return nodes;
        for (const auto& [path, range] : cache->getNodeRanges()) {
            nodes[path] = (range.first + range.second) / 2;
        }
        return nodes;
    };
    return queries;
}

// Plays only through a sound engine that already exists, so a request from a skill never creates
// one. Without an engine `playSound` answers -1 and `stopSound` does nothing. Music is stopped
// through the scene instead.
class SoundPlayer : public GVSkillSoundPlayer {
public:
    int playSound(const std::string& name) override {
        GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated();
        return sound != nullptr ? sound->playSound(name) : -1;
    }
    void stopSound(int audioId) override {
        if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
            sound->stopSound(audioId);
        }
    }
    void stopMusic() override {
        if (gScene != nullptr) gScene->stopMusic();
    }
};

// Gives null for a null object as well as for one that is not a unit, so `isUnit` can be asked of
// either.
const GVUnit* asUnit(const GVGameObject* object) { return dynamic_cast<const GVUnit*>(object); }
// The unit questions below are asked only of units (the skill's owner once
// `isUnit` said so), every tick of every unit's skills: no cast to check.
const GVUnit* ownerUnitOf(const GVGameObject* unit) { return static_cast<const GVUnit*>(unit); }

// Answers questions about a skill's owner without keeping state. `isUnit`, `isTower` and
// `getTowerUnits` check the type and take any object; the others cast unchecked, so passing them a
// tower or null is undefined behaviour. Ask `isUnit` first.
class OwnerQueries : public GVSkillOwnerQueries {
public:
    bool isUnit(const GVGameObject* object) const override { return asUnit(object) != nullptr; }
    bool isTower(const GVGameObject* object) const override {
        return dynamic_cast<const GVTower*>(object) != nullptr;
    }
    bool isActive(const GVGameObject* unit) const override { return ownerUnitOf(unit)->isActive(); }
    bool isInPathMargin(const GVGameObject* unit) const override {
        return ownerUnitOf(unit)->isInPathMargin();
    }
    int getWalkType(const GVGameObject* unit) const override {
        return ownerUnitOf(unit)->getWalkType();
    }
    bool isMoving(const GVGameObject* unit) const override { return ownerUnitOf(unit)->isMoving(); }
    // In a block where one side has started fighting.
    bool isInMelee(const GVGameObject* unit) const override {
        // Being engaged is required, and then either side's fighting is enough: an engaged unit
        // that is not yet fighting counts as soon as its partner fights. An engaged pair where
        // neither fights does not count.
        const GVUnit* u = ownerUnitOf(unit);
        if (!u->isEngaged()) return false;
        const GVUnit* partner = u->getPartner();
        return u->isFighting() || (partner != nullptr && partner->isFighting());
    }
    int getHealth(const GVGameObject* unit) const override {
        return ownerUnitOf(unit)->getHealth();
    }
    int getMaxHealth(const GVGameObject* unit) const override {
        return ownerUnitOf(unit)->getMaxHealth();
    }
    int getPathNodeIndex(const GVGameObject* unit) const override {
        return ownerUnitOf(unit)->getNodeIndex();
    }
    int getPathNodeCount(const GVGameObject* unit) const override {
        const GVUnit* u = ownerUnitOf(unit);
        GVLayerEntities* layer = entities();
        if (layer == nullptr) return 0;
        // The local shared pointer keeps the path alive while its lane is read.
        const std::shared_ptr<GVPath> path = layer->getPath(u->getPathIndex());
        // The sign is tested before the cast, because -1 turned into `size_t` becomes the largest
        // value of that type and no longer shows as negative.
        if (path == nullptr || u->getLane() < 0 ||
            static_cast<size_t>(u->getLane()) >= path->getLaneCount()) {
            return 0;
        }
        const GVLanePtr lane = path->getLane(static_cast<size_t>(u->getLane()));
        // This is a count, not an index: a lane of 40 nodes gives 40, and its last node has index
        // 39. Zero means that no lane could be found.
        return lane != nullptr ? static_cast<int>(lane->size()) : 0;
    }
    void runLevitate(GVGameObject* unit) override {
        auto* u = static_cast<GVUnit*>(unit);
        // A unit without this animation is left as it is. The created action is tested as well,
        // since `runAction` should only get a real one.
        if (!u->hasAnimationNamed("levitate")) return;
        if (engine::Action* levitate = u->createAnimateAction("levitate")) u->runAction(levitate);
    }
    void gainExperience(GVGameObject* unit, const std::string& source, float amount) override {
        static_cast<GVUnit*>(unit)->addExperience(source, amount);
    }
    GVGameObject* getTower(const GVGameObject* unit) const override {
        return ownerUnitOf(unit)->getOwnerTower();
    }
    GVRetainedList<GVGameObject> getTowerUnits(GVGameObject* tower) const override {
        GVRetainedList<GVGameObject> crew;
        const auto* crewed = dynamic_cast<const GVTower*>(tower);
        // An object that is not a tower, null included, has an empty crew, so callers can loop
        // over the result without checking the type first.
        if (crewed == nullptr) return crew;
        for (GVUnit* unit : crewed->getUnits()) crew.push_back(unit);
        return crew;
    }
};

// `install` hands out the addresses of these two objects. They live at file scope so that the
// pointers stay valid for as long as they are registered, and they can serve one scene after
// another because they hold no data.
SoundPlayer gSoundPlayer;
OwnerQueries gOwnerQueries;

// --- Bullets ---

GVBulletServices makeBulletServices() {
    // The callbacks that take a unit or a skill use it without a null test, so the bullet code
    // must pass a live one.
    GVBulletServices services;
    services.receiveDamage = [](GVUnit* unit, int amount, int type, int armourPiercing,
                                const GVBulletServices::DamageCallback& callback,
                                GVGameObject* source, float penetration) {
        return unit->receiveDamage(amount, type, armourPiercing, callback, source, penetration);
    };
    services.dieWithDeathConfig = [](GVUnit* unit, const std::string& death,
                                     const GVBulletServices::DamageCallback& callback) {
        unit->dieWithDeathConfig(death, callback);
    };
    services.modifyArmor = [](GVUnit* unit, int delta, int kind, bool raiseOnly) {
        return unit->modifyArmor(delta, kind, raiseOnly);
    };
    services.damageUnitsInArea = [](const GVBulletServices::Area& a) {
        if (GVLayerEntities* layer = entities()) {
            // Unpacks the area into a long positional list. Many neighbours are numbers that
            // convert into each other, so a swapped pair would still compile; keep the order in
            // line with the layer's signature and with the call in `damageAround`.
            layer->damageUnitsInArea(a.radius, a.damageMin, a.damageMax, a.damageType, a.army,
                                     a.explodeUnits, a.modifier, a.centre.x, a.centre.y,
                                     a.penetration, a.maxCount, a.armorPiercing, a.excluded,
                                     a.includeFlying, a.callback, a.level, a.source, false);
        }
    };
    services.findUnit = [](int army, const std::function<bool(GVUnit*)>& filter) -> GVTarget* {
        GVLayerEntities* layer = entities();
        if (layer == nullptr) return nullptr;
        // Asks for one result at most, without priority order and without untargetable units, so
        // this finds some unit that passes the filter rather than the best one.
        const engine::Vector<GVTarget*> found =
            layer->getUnitsInRange(army, 1, static_cast<int>(GVSkillSearchType::NORMAL), filter,
                                   false, false);
        return found.empty() ? nullptr : found.front();
    };
    services.spawnUnit = [](const std::string& type, int army, const std::string& spawnSkill,
                            const Vec2& point) -> GVUnit* {
        GVLayerEntities* layer = entities();
        return layer ? layer->spawnFreeUnit(type, army, true, 0, spawnSkill, 1, point.x, point.y)
                     : nullptr;
    };
    services.receiveProyectil = [](GVSkill* skill, GVTarget* target) {
        skill->receiveProyectil(target);
    };
    services.holderDamageMultiplier = [](GVGameObject* holder) {
        auto* tower = dynamic_cast<GVTower*>(holder);
        // A factor of 1 leaves the damage unchanged, which is the answer for a null holder or one
        // that is not a tower.
        return tower ? tower->getDamageMultiplier() : 1.0f;
    };
    services.shooterRange = [](GVGameObject* shooter, int& range, Vec2& centre) {
        // A holding tower takes precedence over the shooter's own attack skill, and the centre is
        // then the tower's. A shooter at (110, 60) held by a tower at (100, 50) with range 150
        // reports 150 around (100, 50).
        if (auto* tower = dynamic_cast<GVTower*>(shooter->getHolder())) {
            range = tower->getAttackRange();
            centre = tower->getPosition();
            return true;
        }
        GVSkill* attack = shooter->getAttackSkill();
        // On false both output parameters keep what the caller put in them, so they must not be
        // read as a result.
        if (attack == nullptr) return false;
        range = attack->getRange();
        centre = shooter->getPosition();
        return true;
    };
    services.payKillReward = [](GVGameObject* shooter) {
        if (GVSkillUnitExtraGold* extraGold = GVSkillUnitExtraGold::of(shooter)) {
            extraGold->payReward();
        }
    };
    return services;
}

// --- Modifiers ---

// The blow of a modifier's "area_damage" around a unit that died under it,
// then its effect.
void damageAround(GVUnit* unit, const ValueMap& area, int level) {
    GVLayerEntities* layer = entities();
    if (layer == nullptr) return;
    const Vec2 at = unit->getPosition();
    // Missing entries count as 0. The blow carries no modifier, callback or source, and it
    // includes flying units. `level` does not affect it: the layer gets a fixed 1, and only the
    // effect below is resolved for the level.
    layer->damageUnitsInArea(intEntry(area, "range", 0), intEntry(area, "damage_min", 0),
                             intEntry(area, "damage_max", 0), intEntry(area, "damage_type", 0),
                             intEntry(area, "army_type", 0), false, Value(), at.x, at.y, 0.0f,
                             intEntry(area, "max_units", 0), 0, nullptr, true, {}, 1, nullptr,
                             false);
    const Value& fx = valueAt(area, "fx");
    // The damage is already dealt here, so an area without an "fx" map loses only its effect.
    if (fx.getType() != Value::Type::MAP) return;
    ValueMap definition = fx.asValueMap();
    placeCommonObject(GameSettings::getInstance()->resolveDefinition(definition, level),
                      footOf(unit));
}

// What a modifier's "spawn" leaves on the place of its dead unit: a unit of
// the unit's army, or a common object on the node's point of lane 0.
void spawnOnPlace(GVUnit* unit, const ValueMap& spawn, int level) {
    GVLayerEntities* layer = entities();
    if (layer == nullptr) return;
    const gvDataPath place = unit->getPathPosition(true, 0);
    // A negative path or node means the unit has no place on a path, and then nothing is spawned.
    if (place.path < 0 || place.node < 0) return;
    if (valueAt(spawn, "is_unit").asBool()) {
        // The new unit takes over the dead one's path, node, army and walk direction, so it
        // carries on from the same place for the same side.
        layer->spawnUnit(valueAt(spawn, "type").asString(), place.path, place.node,
                         unit->getArmyType(), unit->getWalkDirection(), true, 0, 0.0f, 0.0f, false,
                         "spawn");
        return;
    }
    const std::shared_ptr<GVPath> path = layer->getPath(place.path);
    // The lane count is checked before lane 0 is asked for, so a path without lanes ends in a null
    // lane.
    const GVLanePtr lane = path != nullptr && path->getLaneCount() > 0 ? path->getLane(0) : nullptr;
    // The node was found not to be negative above, so the cast keeps its value. A lane of 20 nodes
    // accepts 0 to 19.
    if (lane == nullptr || static_cast<size_t>(place.node) >= lane->size()) return;
    // The whole "spawn" map doubles as the object's definition. Resolving works on a copy, which
    // leaves the modifier's own data untouched.
    ValueMap definition = spawn;
    placeCommonObject(GameSettings::getInstance()->resolveDefinition(definition, level),
                      (*lane)[static_cast<size_t>(place.node)]);
}

GVModifierHooks makeModifierHooks() {
    GVModifierHooks hooks;
    hooks.receiveDamage = [](GVUnit* unit, int amount, int type, int armourPiercing,
                             GVGameObject* source, int shieldPenetration) {
        // Modifier damage reports to no callback, and its whole-number penetration is converted to
        // the float that units take.
        return unit->receiveDamage(amount, type, armourPiercing, {}, source,
                                   static_cast<float>(shieldPenetration));
    };
    hooks.killUnit = [](GVUnit* unit) { unit->die(true, true, true, true); };
    hooks.releaseBlock = [](GVUnit* unit) { unit->releaseBlock(); };
    // A unit that takes lives at its path's end is one that leaves there.
    hooks.setCostsLives = [](GVUnit* unit, bool costsLives) {
        unit->setExitsAtPathEnd(costsLives);
    };
    hooks.setWalkState = [](GVUnit* unit, int walkKind, int walkDirection, int blockType) {
        unit->setWalkType(walkKind);
        unit->setWalkDirection(walkDirection);
        unit->setBlockType(blockType);
    };
    hooks.updateUnitArmy = [](GVUnit* unit) {
        // Changing sides goes through the scene rather than the unit alone; with no scene
        // connected the unit stays as it is.
        if (gScene != nullptr) gScene->moveUnitToOtherSide(unit);
    };
    hooks.getTargetArmy = [](int army, int mode) {
        return GVLayerEntities::getTargetArmy(army, mode);
    };
    hooks.damageArea = damageAround;
    hooks.spawnOnDeath = spawnOnPlace;
    hooks.explodeUnit = [](GVUnit* unit) {
        // The definition is used as it stands, without the resolving by level that `damageAround`
        // does for its effect.
        placeCommonObject(unit->getDeathConfig("fx_unit_explode"), footOf(unit));
    };
    hooks.wakeSkill = [](GVUnit* unit, const std::string& skillId) {
        // An id the unit has no skill for is ignored.
        if (GVSkill* skill = unit->getSkill(skillId)) skill->setDummy(false);
    };
    hooks.auraAffectedCount = [](GVGameObject* source, bool towers) {
        auto* aura = dynamic_cast<GVSkillTargetTowerPasiveAura*>(
            source->getSkillByKey("aura_with_towers"));
        // Zero covers both a source without a skill under this key and one whose skill is of
        // another type. For an aura reaching 2 towers and 5 units, `towers` picks 2 when true and
        // 5 when false.
        if (aura == nullptr) return 0;
        return towers ? aura->getAffectedTowers() : aura->getAffectedUnits();
    };
    // Uses the same player as the skills, so a modifier also gets -1 when there is no sound
    // engine.
    hooks.playSound = [](const std::string& name) { return gSoundPlayer.playSound(name); };
    hooks.stopSound = [](int audioId) { gSoundPlayer.stopSound(audioId); };
    return hooks;
}

}  // namespace

namespace GVStageServices {

// A null scene is ignored and leaves the present connection in place. Installing a second scene
// without uninstalling the first simply takes over.
void install(GVGameplayScene* scene) {
    if (scene == nullptr) return;
    // Set before the tables are filled, so a callback already finds its scene the moment it
    // becomes reachable.
    gScene = scene;
    GVSkillFactory::install();
    GVSkillTargetQueries::install(makeTargetQueries());
    GVSkillServices::setSoundPlayer(&gSoundPlayer);
    GVSkillServices::setOwnerQueries(&gOwnerQueries);
    GVBulletServices::get() = makeBulletServices();
    GVModifierHooks::install(makeModifierHooks());
}

void uninstall(GVGameplayScene* scene) {
    // Only the connected scene may disconnect. If scene B is installed before scene A is torn
    // down, the late call for A must not cut B off.
    if (scene == nullptr || scene != gScene) return;
    gScene = nullptr;
    GVSkillTargetQueries::install({});
    // The registered pointers are reset to null, so code that runs between two scenes must be
    // ready to find no player and no owner queries.
    GVSkillServices::setSoundPlayer(nullptr);
    GVSkillServices::setOwnerQueries(nullptr);
    GVBulletServices::get() = GVBulletServices{};
    GVModifierHooks::install({});
}

// Null before the first `install` and after a matching `uninstall`. The pointer is borrowed;
// nothing here owns or deletes the scene.
GVGameplayScene* getInstalledScene() { return gScene; }

}  // namespace GVStageServices
