/*
 * Gives a unit companion units and keeps the two sides linked. The owner's skill holds its pets in
 * a list, and the follow skill of each pet points back to it as its parent. Pets enter through
 * createPets or addPets, which both use adoptSkills to set the level and the link, and they leave
 * through dropPet, which undoes the link first. The created flag is shared by the ways of
 * starting, so that a set of pets is made once. The follow skill takes its positions from the
 * parent's owner and falls back on its own unit when the link is gone.
 */
#include "game/skills/unit/GVSkillUnitPet.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/level/GVLayerEntities.h"
#include "game/core/GVMovement.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitRespawn.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

namespace {

// The unit's follow skill registers itself with the unit, which keeps the
// reference after its skill list has been emptied by a removal.
GVSkillUnitFollowParent* followSkillOf(GVUnit* unit) {
    return dynamic_cast<GVSkillUnitFollowParent*>(unit->getFollowParentSkill());
}

void unlinkFollower(GVUnit* unit, const GVSkillUnitPet* parent) {
    GVSkillUnitFollowParent* follow = followSkillOf(unit);
    // A pet handed to another owner already points to its new parent, and that link must survive
    // when the old skill lets go.
    if (follow != nullptr && follow->getParent() == parent) follow->setParent(nullptr);
}

}  // namespace

// --- Pets ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPet)

GVSkillUnitPet::~GVSkillUnitPet() {
    // The pets may live on after this skill, so their follow skills must stop referring to it.
    // Nothing is killed here.
    for (GVUnit* pet : pets) unlinkFollower(pet, this);
}

bool GVSkillUnitPet::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Has to come before createPets, which sets the flag to true.
    created = false;
    if (boolOr(data, "create_on_init", false)) createPets();
    // Lets others find this skill through the unit, as the limited life does when it ends the pets
    // along with their owner.
    if (auto* unit = dynamic_cast<GVUnit*>(ownerObject)) unit->addPetSkill(this);
    destroyPetOnDeath = boolOr(data, "destroy_pet_on_death", false);
    return true;
}

bool GVSkillUnitPet::canStart() {
    // Once pets exist the skill cannot start again. A record with neither key below gets its pets
    // by other ways, such as "create_on_init" or the first levelUp.
    if (!GVSkill::canStart() || created) return false;
    return has(data, "animation_start") || boolOr(data, "crate_on_passive", false);
}

void GVSkillUnitPet::start() {
    // The passive way makes the pets at once, without the base start and without an animation.
    if (boolOr(data, "crate_on_passive", false)) {
        createPets();
        return;
    }
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    ownerObject->runAction(GVUtils::createAnimateWithCallbacks(
        skill_animation::timedAnimation(
            ownerObject->createAnimateAction(get(data, "animation_start").asString())),
        guardCall([this] { finish(); }), guardCall([this] { createPets(); }),
        floatOr(data, "action_time", 0.0f)));
}

bool GVSkillUnitPet::isRunning() const {
    const GVGameObject* ownerObject = getOwner();
    // Counts as running from the start animation on, and for good once the pets have been created.
    return created || (ownerObject != nullptr && ownerObject->getActiveSkill() == this);
}

void GVSkillUnitPet::createPets() {
    GVGameObject* ownerObject = getOwner();
    GVLayerEntities* layer = GVLayerEntities::current();
    const Value& list = get(data, "pets");
    if (ownerObject != nullptr && layer != nullptr && skill_record::isList(list)) {
        for (const Value& entry : list.asValueVector()) {
            // An entry that is not a map is treated as an empty one, so it fails the position
            // check and is skipped like any incomplete entry.
            const ValueMap& pet =
                skill_record::isMap(entry) ? entry.asValueMap() : engine::emptyValueMap;
            const Value& position = get(pet, "position");
            if (!skill_record::isMap(position) || !has(position.asValueMap(), "x") ||
                !has(position.asValueMap(), "y")) {
                engine::log("pet: an entry of \"pets\" has no \"position\" with x and y; skipped");
                continue;
            }
            // The position is relative to the owner: an owner at (200, 100) and an entry with x
            // -30 and y 10 put the pet at (170, 110).
            const Vec2 at =
                ownerObject->getPosition() + Vec2(get(position.asValueMap(), "x").asFloat(),
                                                  get(position.asValueMap(), "y").asFloat());
            GVUnit* unit =
                layer->spawnFreeUnit(get(pet, "key").asString(), ownerObject->getArmyType(), true,
                                     0, "spawn", level, at.x, at.y);
            if (unit == nullptr) continue;
            adoptSkills(unit, level);
            pets.push_back(unit);
        }
    }
    // Set even if no pet could be made, so the attempt is not repeated by canStart or levelUp.
    created = true;
}

void GVSkillUnitPet::setSkillsLevel(GVUnit* unit, int skillLevel) {
    // The list comes retained.
    for (GVSkill* skill : unit->getSkills()) {
        skill->setLevel(skillLevel);
    }
}

void GVSkillUnitPet::adoptSkills(GVUnit* unit, int skillLevel) {
    setSkillsLevel(unit, skillLevel);
    if (GVSkillUnitFollowParent* follow = followSkillOf(unit)) follow->setParent(this);
}

void GVSkillUnitPet::levelUp() {
    // The base goes first, so that new pets and the skills of existing ones get the level it
    // leaves behind.
    GVSkill::levelUp();
    if (!created) {
        createPets();
        return;
    }
    for (GVUnit* pet : pets) setSkillsLevel(pet, level);
}

void GVSkillUnitPet::setLevel(int newLevel) {
    GVSkill::setLevel(newLevel);
    if (!created) return;
    // Sets the level of the pets themselves, while levelUp touches only their skills. It never
    // creates pets.
    for (GVUnit* pet : pets) pet->setLevel(newLevel, newLevel);
}

namespace {

// A skill of the owner that leaves an heir with "keep_pet" hands the pets
// on at this death, whether it comes before or after this skill in the
// owner's list.
bool heirTakesPets(const GVGameObject* owner) {
    if (owner == nullptr) return false;
    for (const char* key : {"spawn_unit_on_death", "spawn_on_death_with_effect"}) {
        for (const GVSkill* skill : owner->getSkillsByKey(key)) {
            if (!skill->isDummy() && boolOr(skill->getData(), "keep_pet", false)) return true;
        }
    }
    return false;
}

}  // namespace

bool GVSkillUnitPet::onDeath(bool) {
    // The pets outlive their owner unless the record says otherwise, and even then an heir that
    // keeps them takes priority. The true below means this skill never vetoes the death.
    if (destroyPetOnDeath && !heirTakesPets(getOwner())) killPets();
    return true;
}

void GVSkillUnitPet::removeTarget(GVGameObject* object) {
    GVSkill::removeTarget(object);
    // Every object that leaves passes by here: only one of the pets needs
    // its type, and the pets are units.
    const auto found = std::find_if(pets.begin(), pets.end(), [object](const GVUnit* pet) {
        return static_cast<const GVGameObject*>(pet) == object;
    });
    if (found == pets.end()) return;
    GVUnit* unit = *found;
    // A living pet may also cease to be a target for other reasons; it stays on the list.
    if (unit->isDead() || unit->isRemoved()) dropPet(unit);
}

void GVSkillUnitPet::dropPet(GVUnit* unit) {
    if (!pets.contains(unit)) return;
    unlinkFollower(unit, this);
    // Last: the list's reference may be the unit's last.
    pets.erase(unit);
}

// The copy holds its own references, so a caller can loop over it while pets are dropped from the
// real list.
GVRetainedList<GVUnit> GVSkillUnitPet::getPets() const { return GVRetainedList<GVUnit>(pets.items()); }

void GVSkillUnitPet::addPets(const std::vector<GVUnit*>& units) {
    for (GVUnit* unit : units) {
        if (unit == nullptr) continue;
        adoptSkills(unit, level);
        pets.push_back(unit);
    }
    // The adopted pets take the place of the skill's own, which will then not be created as well.
    created = true;
}

void GVSkillUnitPet::setPetsData(const Value& value) {
    // Stored also when the record had no "pets": a unit that adopts pets may
    // have been made without any of its own.
    data["pets"] = value;
}

bool GVSkillUnitPet::waitsForRespawn(GVUnit* unit) {
    auto* respawn = dynamic_cast<GVSkillUnitRespawn*>(unit->getSkillByKey("respawn"));
    // Either sign is enough: the unit's own flag or a respawn skill that is still pending.
    return unit->isWaitingForRespawn() || (respawn != nullptr && respawn->isPending());
}

void GVSkillUnitPet::cancelRespawn(GVUnit* unit) {
    unit->setWaitingForRespawn(false);
    // Marking the skill as a dummy, together with the cleared flag, is meant to keep the coming
    // death final.
    if (GVSkill* respawn = unit->getSkillByKey("respawn")) respawn->setDummy(true);
}

void GVSkillUnitPet::killPets() {
    // A death or removal may come back through removeTarget and erase from the list, which would
    // break a loop over the list itself.
    const GVRetainedList<GVUnit> copy = getPets();
    for (GVUnit* pet : copy) {
        if (!pet->isDead()) {
            if (waitsForRespawn(pet)) cancelRespawn(pet);
            // A pet in this state is taken away without a death, so no death animation or event is
            // asked for.
            if (pet->hasStateValue("onTwister", 1)) {
                pet->remove(false);
            } else {
                pet->die(true, true, true, true);
            }
        } else if (waitsForRespawn(pet)) {
            // A dead pet that would have come back is removed if its animation is over. Otherwise
            // only its return is cancelled and the animation plays out. Dead pets that are not
            // waiting need nothing.
            if (pet->isDeathAnimationFinished()) {
                pet->remove(false);
            } else {
                cancelRespawn(pet);
            }
        }
    }
}

void GVSkillUnitPet::arrangePets(float x, float y) {
    const int n = static_cast<int>(pets.size());
    if (n == 0) return;
    // Handles: a rally order may take a pet out of play.
    const GVRetainedList<GVUnit> copy = getPets();
    if (n == 1) {
        // A single pet stands 15 to 30 points off on both axes: around x 100 it gets 70 to 85 or
        // 115 to 130, never the point itself.
        const int dx = GVUtils::randomInt(15, 30) * GVUtils::randomSign();
        const int dy = GVUtils::randomInt(15, 30) * GVUtils::randomSign();
        copy[0]->moveToRally(false, false,
                             Vec2(x + static_cast<float>(dx), y + static_cast<float>(dy)));
    } else {
        // One sector of the circle per pet, each kept a tenth of its width
        // off its edges so that no two pets stand on one border.
        const double sector = 2.0 / n;
        const double margin = 0.1 * sector;
        for (int i = 0; i < n; ++i) {
            const int radius = GVUtils::randomInt(21, 42);
            const double from = (sector * i + margin) * M_PI;
            const double to = (sector * (i + 1) - margin) * M_PI;
            // A random fraction that picks the angle between the two borders of the sector.
            const double unit = static_cast<double>(GVUtils::drawRandom()) / GVUtils::kRandomMax;
            const double angle = from + (to - from) * unit;
            copy[static_cast<size_t>(i)]->moveToRally(
                false, false,
                Vec2(x + static_cast<float>(radius * std::cos(angle)),
                     y + static_cast<float>(radius * std::sin(angle))));
        }
    }
}

// --- The follow companion ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitFollowParent)

bool GVSkillUnitFollowParent::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    returning = false;
    // The owner's reference retains the skill.
    ownerObject->setFollowParentSkill(this);
    return true;
}

void GVSkillUnitFollowParent::startReturning() {
    const Value& movement = get(data, "move_type_returning");
    GVGameObject* ownerObject = getOwner();
    // Without a movement for the way back the current one stays in use and returning remains
    // false.
    if (!skill_record::isMap(movement) || ownerObject == nullptr) return;
    ownerObject->setMovement(
        GVMovementFactory::getInstance()->createMovement(ownerObject, movement.asValueMap()));
    returning = true;
}

GVGameObject* GVSkillUnitFollowParent::getParentOwner() const {
    // The parent is null before adoption and after the keeper has let go, and both position
    // methods then use the pet's own place.
    return parent != nullptr ? parent->getOwner() : nullptr;
}

Vec2 GVSkillUnitFollowParent::getFloorPosition() const {
    GVGameObject* parentOwner = getParentOwner();
    GVGameObject* self = getOwner();
    // On unless the record turns it off. With neither a parent nor an owner the result is the zero
    // vector.
    if (boolOr(data, "use_parent_floor_position", true) && parentOwner != nullptr) {
        return parentOwner->getTargetPosition();
    }
    return self != nullptr ? self->getPosition() : Vec2();
}

Vec2 GVSkillUnitFollowParent::getAnchorPosition() const {
    GVGameObject* parentOwner = getParentOwner();
    GVGameObject* self = getOwner();
    // Has a key of its own, so the anchor can follow the parent while the floor position stays
    // with the pet, or the other way round.
    if (boolOr(data, "use_parent_real_position", true) && parentOwner != nullptr) {
        return parentOwner->getAnchorWorldPosition();
    }
    return self != nullptr ? self->getPosition() : Vec2();
}
