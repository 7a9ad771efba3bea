/*
 * Puts a squad of soldiers on the map through an object that removes itself soon after. The base
 * init makes the squad and hands it to the entity layer; a subclass init may then add soldiers
 * with spawnUnit, and closes with deploySquad, which spreads the group and starts its skill. That
 * order matters, because both helpers work on the squad the base init made.
 */
#include "game/powers/GVPowerControllerReinforcement.h"

#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::valueAt;
using engine::vectorOf;

namespace {

constexpr float kLifetime = 0.1f;
constexpr int kSpreadAngle = 120;

// Order and duplicates are kept, so a kind listed twice counts as two entries in a draw.
std::vector<std::string> namesOf(const ValueMap& data, const char* key) {
    std::vector<std::string> names;
    for (const Value& entry : vectorOf(valueAt(data, key))) names.push_back(entry.asString());
    return names;
}

}  // namespace

// Gives up this object's own reference only; a squad that was added to the entity layer lives on
// there.
GVPowerControllerReinforcement::~GVPowerControllerReinforcement() {
    if (squad) squad->release();
}

// Null clears the field. The new squad is retained before the old one is released, so it survives
// even if the old one held its last other reference.
void GVPowerControllerReinforcement::setSquad(GVSquad* value) {
    if (value == squad) return;
    if (value) value->retain();
    if (squad) squad->release();
    squad = value;
}

bool GVPowerControllerReinforcement::init(ValueMap record, Vec2 position, GVTarget* target,
                                          GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    // A null result passes through setSquad unharmed and is caught by the test below.
    setSquad(GVSquad::create(getData(), getPosition()));
    if (squad == nullptr) {
        engine::log("Reinforcement: no squad could be made");
        return false;
    }
    // The squad belongs to the map, not to this object that leaves at once.
    GVStage* scene = GVStage::current();
    // Without a running stage init still succeeds, but the squad gets no parent and spawnUnit
    // returns null.
    if (GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr) {
        entities->addChild(squad);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kLifetime),
                                       engine::RemoveSelf::create(), nullptr));
    return true;
}

// Every soldier starts at the same point and is spread out later by deploySquad. The callers here
// ignore a null result, so a kind that fails just leaves the squad smaller.
GVUnit* GVPowerControllerReinforcement::spawnUnit(const std::string& unitKind) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (entities == nullptr || squad == nullptr) return nullptr;
    const Vec2 at = getPosition();
    GVUnit* unit = entities->spawnFreeUnit(unitKind, getArmyType(), true, 0, "spawn", 1, at.x, at.y);
    if (unit == nullptr) {
        engine::log("Reinforcement: no soldier \"%s\"", unitKind.c_str());
        return nullptr;
    }
    squad->addUnit(unit);
    return unit;
}

// Needs a squad, so call it only after the base init has returned true, and after the last
// spawnUnit, since it acts on the group as it stands.
void GVPowerControllerReinforcement::deploySquad() {
    squad->distributeUnits(getPosition(), kSpreadAngle, Vec2::ZERO, false, true, true);
    squad->startSkillOnUnits("spawn");
}

GVPowerControllerReinforcementMelee* GVPowerControllerReinforcementMelee::create(
    ValueMap record, const Vec2& position, GVTarget* target, GVGameObject* source) {
    return createInstance<GVPowerControllerReinforcementMelee>(record, position, target, source);
}

bool GVPowerControllerReinforcementMelee::init(ValueMap record, Vec2 position, GVTarget* target,
                                               GVGameObject* sourceObject) {
    if (!GVPowerControllerReinforcement::init(record, position, target, sourceObject)) return false;
    std::vector<std::string> candidates = namesOf(getData(), "units");
    if (candidates.size() == 1) {
        spawnUnit(candidates.front());
    } else if (candidates.size() > 1) {
        // Two different entries, each drawn evenly from those still left.
        for (int draw = 0; draw < 2; ++draw) {
            // With three candidates the index is drawn from 0 to 2, then from 0 to 1. At least two
            // entries are there on entry, so it never falls below 0.
            const int last = static_cast<int>(candidates.size()) - 1;
            const auto picked = candidates.begin() + GVUtils::randomInt(0, last);
            spawnUnit(*picked);
            // Erasing invalidates the iterator, so the soldier is spawned first. The list is a
            // local copy; the record keeps its entries.
            candidates.erase(picked);
        }
    }
    // Not checked against the draw: a kind named in both lists can come twice.
    for (const std::string& kind : namesOf(getData(), "fixed_units")) spawnUnit(kind);
    deploySquad();
    return true;
}

GVPowerControllerReinforcementSupport* GVPowerControllerReinforcementSupport::create(
    ValueMap record, const Vec2& position, GVTarget* target, GVGameObject* source) {
    return createInstance<GVPowerControllerReinforcementSupport>(record, position, target, source);
}

bool GVPowerControllerReinforcementSupport::init(ValueMap record, Vec2 position, GVTarget* target,
                                                 GVGameObject* sourceObject) {
    if (!GVPowerControllerReinforcement::init(record, position, target, sourceObject)) return false;
    const std::string taunt = valueAt(getData(), "taunt_qorvath_disciples").asString();
    if (!taunt.empty()) {
        // Uses the sound engine only if it already exists; the taunt never causes it to be
        // created.
        if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
            sound->playSound(taunt);
        }
    }
    deploySquad();
    return true;
}
