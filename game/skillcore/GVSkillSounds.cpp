// Sound descriptions, sounds that last while a cast is active, and the
// cooldown resets a skill performs when it starts.

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_record::get;
using skill_record::has;

namespace {

// Gives -1 when no sound player is set, the same negative range that playSoundWhileActive treats
// as "no handle to keep".
int play(const std::string& name) {
    GVSkillSoundPlayer* player = GVSkillServices::getSoundPlayer();
    return player ? player->playSound(name) : -1;
}

// The sound name of an entry; an entry without one is broken data.
bool entryName(const ValueMap& entry, std::string& name) {
    if (!has(entry, "id")) {
        engine::log("GVSkill: sound entry without \"id\" skipped");
        return false;
    }
    name = get(entry, "id").asString();
    return true;
}

// Restarts the cooldown of `unit`'s skill of each id.
void resetSkillsOf(GVGameObject* unit, const ValueVector& ids) {
    // An id the unit has no skill for is passed over, so one list can serve units with different
    // skills.
    for (const Value& id : ids) {
        if (GVSkill* skill = unit->getSkill(id.asString())) skill->resetCooldown();
    }
}

}  // namespace

// The chance is rolled once for the whole description, before any entry is looked at: with a
// chance of 0.25, a roll of 0.25 or more silences all of its sounds. Without a "sounds" key the
// description is itself the single entry.
void GVSkill::playSound(const ValueMap& description) {
    if (description.empty()) return;
    if (has(description, "chance") &&
        GVUtils::randomUnit() >= get(description, "chance").asFloat()) {
        return;
    }
    if (!has(description, "sounds")) {
        playSoundEntry(description);
        return;
    }
    const Value& sounds = get(description, "sounds");
    if (!skill_record::isList(sounds)) return;
    const ValueVector& entries = sounds.asValueVector();
    if (skill_record::boolOr(description, "random", false)) {
        if (entries.empty()) return;
        // The empty check above must come first, since an empty list would give an upper bound of
        // -1 and an index into nothing. A picked entry that is not a map plays nothing, and no
        // second pick is made.
        const Value& picked = entries[GVUtils::randomInt(0, static_cast<int>(entries.size()) - 1)];
        if (skill_record::isMap(picked)) playSoundEntry(picked.asValueMap());
        return;
    }
    for (const Value& entry : entries) {
        if (skill_record::isMap(entry)) playSoundEntry(entry.asValueMap());
    }
}

void GVSkill::playSoundEntry(const ValueMap& entry) {
    std::string name;
    if (!entryName(entry, name)) return;
    if (!has(entry, "delay")) {
        play(name);
        return;
    }
    GVGameObject* ownerObject = owner.get();
    engine::Node* linked = ownerObject != nullptr ? ownerObject->getLinkedNode() : nullptr;
    // The linked node runs the delay, so without one a delayed sound is dropped, while an entry
    // without "delay" needs no owner at all.
    if (linked == nullptr) return;
    // The call holds only the name: it lives with the linked node, also
    // when the skill goes first.
    linked->runAction(engine::Sequence::create(
        engine::DelayTime::create(get(entry, "delay").asFloat()),
        engine::CallFunc::create([name] { play(name); }), nullptr));
}

// Plays an entry only while this skill is its owner's active one and keeps the handle, so that
// stopLoopSound can end the sound later.
void GVSkill::playSoundWhileActive(const ValueMap& entry) {
    if (entry.empty()) return;
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr || ownerObject->getActiveSkill() != this) return;
    std::string name;
    if (!entryName(entry, name)) return;
    if (has(entry, "delay")) {
        // The delayed call enters this method again, which repeats the active check: a cast that
        // ended during the delay starts no sound. The copy carries the id alone, because keeping
        // "delay" would schedule it again without end.
        const ValueMap later{{"id", Value(name)}};
        scheduleOn(ownerObject->getLinkedNode(), get(entry, "delay").asFloat(),
                   [this, later] { playSoundWhileActive(later); });
        return;
    }
    const int handle = play(name);
    if (handle >= 0) activeSoundHandles.push_back(handle);
}

void GVSkill::stopLoopSound() {
    if (activeSoundHandles.empty()) return;
    std::vector<int> handles;
    // The member list is emptied before the player is called, so a repeated call finds nothing to
    // stop. The handles are forgotten even when there is no player.
    handles.swap(activeSoundHandles);
    if (GVSkillSoundPlayer* player = GVSkillServices::getSoundPlayer()) {
        for (int handle : handles) player->stopSound(handle);
    }
}

void GVSkill::resetSkillsOnStart() {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    const Value& own = get(data, "reset_skills_on_start");
    if (skill_record::isList(own)) resetSkillsOf(ownerObject, own.asValueVector());

    const Value& siblings = get(data, "reset_parent_skills_on_start");
    if (skill_record::isList(siblings)) {
        if (GVGameObject* holder = ownerObject->getHolder()) {
            const GVRetainedList<GVGameObject> units = holder->getAttachedUnits();
            for (GVGameObject* unit : units) {
                // The owner is left out here because its own resets come from
                // "reset_skills_on_start".
                if (unit != ownerObject) resetSkillsOf(unit, siblings.asValueVector());
            }
        }
    }

    const Value& soldiers = get(data, "reset_tower_soldiers_skills_on_start");
    GVSkillOwnerQueries* queries = GVSkillServices::getOwnerQueries();
    GVGameObject* unit = ownerUnit.get();
    // This list needs a unit as owner and a tower found for it; the two lists above need only the
    // owner object.
    if (skill_record::isList(soldiers) && queries && unit) {
        if (GVGameObject* tower = queries->getTower(unit)) {
            const GVRetainedList<GVGameObject> units = queries->getTowerUnits(tower);
            for (GVGameObject* soldier : units) {
                if (soldier != unit) resetSkillsOf(soldier, soldiers.asValueVector());
            }
        }
    }
}
