/*
 * Carries a skill through its life on its owner: init copies the record into fields, update runs
 * the cooldown down and starts the skill, and finish or cancel gives up the owner's active slot.
 * That slot is the state shared by these steps: start fills it, update calls customUpdate only
 * while it names this skill, and finish empties it before handing over to the next queued skill.
 * The owner handle can go empty, so the life-cycle methods fetch it anew and stop on null.
 */
#include "game/skills/GVSkill.h"

#include <algorithm>

#include "game/gameplay/GVGameObject.h"

using engine::Value;
using engine::ValueMap;

namespace {

// A key stored with a NONE value counts as absent, so init uses its default for it.
bool holdsValue(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != Value::Type::NONE;
}

const Value& valueOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? engine::emptyValue : found->second;
}

// Drops the entries that point at `object` or at nothing any more.
void dropFrom(std::vector<GVWeak<GVGameObject>>& list, const GVGameObject* object) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [object](const GVWeak<GVGameObject>& entry) {
                                  return !entry || entry.is(object);
                              }),
               list.end());
}

std::vector<GVGameObject*> liveEntries(const std::vector<GVWeak<GVGameObject>>& list) {
    std::vector<GVGameObject*> live;
    for (const auto& entry : list) {
        if (GVGameObject* object = entry.get()) live.push_back(object);
    }
    return live;
}

}  // namespace

GVSkill::~GVSkill() = default;

bool GVSkill::init(GVGameObject* owner, const ValueMap& description) {
    owner_ = owner;
    data_ = description;
    id_ = valueOf(data_, "id").asString();
    key_ = valueOf(data_, "key").asString();
    // A missing level means 1; an explicit 0 is kept, and update then skips the skill until its
    // level changes.
    level_ = holdsValue(data_, "level") ? valueOf(data_, "level").asInt() : 1;
    initialLevel_ = level_;
    type_ = holdsValue(data_, "type") ? valueOf(data_, "type").asInt() : TypeActive;
    canBeCancelled_ = valueOf(data_, "can_be_canceled").asBool();
    canBeSilenced_ =
        holdsValue(data_, "can_be_silenced") ? valueOf(data_, "can_be_silenced").asBool() : true;
    canLevelUp_ = holdsValue(data_, "can_level_up") ? valueOf(data_, "can_level_up").asBool() : true;
    cooldown_ = valueOf(data_, "cooldown").asFloat();
    if (owner == nullptr) return true;
    if (valueOf(data_, "main").asBool()) owner->setAttackSkill(this);
    const Value& events = valueOf(data_, "run_on_events");
    if (events.getType() == Value::Type::VECTOR) {
        for (const Value& event : events.asValueVector()) {
            owner->addSkillToEvent(this, event.asString());
        }
    }
    return true;
}

void GVSkill::update(float dt) {
    if (dummy_ || level_ == 0) return;
    GVGameObject* owner = owner_.get();
    if (owner == nullptr) return;
    if (!owner->canUseSkills() && !ignoresSkillsDisabled_) return;
    // Silence freezes the cooldown: with 3 s left, a silence of 2 s still leaves 3 s to wait
    // afterwards.
    if (!silenced_ && cooldownLeft_ > 0.0f) cooldownLeft_ -= dt;
    if (owner->getActiveSkill() == this) customUpdate(dt);
    // The active skill is asked for again because customUpdate may have ended the cast; the skill
    // can then restart within the same tick if canStart agrees.
    if (type_ != TypeWaiting && !silenced_ && owner->getActiveSkill() != this && canStart()) {
        start();
    }
}

void GVSkill::start() {
    GVGameObject* owner = owner_.get();
    if (owner == nullptr) return;
    owner->onSkillStarted();
    owner->stopAllActions();
    // Set before onStart, so that a finish called from inside it finds this skill active and
    // empties the slot.
    owner->setActiveSkill(this);
    restartCooldown();
    onStart();
}

void GVSkill::finish() {
    GVGameObject* owner = owner_.get();
    if (owner == nullptr) return;
    // The hooks below may take the owner out of play; keep it whole until
    // this cast has handed the turn on.
    owner->retain();
    // data_ and key_ are still read after the calls on the owner, so the skill has to outlive them
    // as well.
    retain();
    if (owner->getActiveSkill() == this) owner->setActiveSkill(nullptr);

    const Value& follow = valueOf(data_, "enqueue_skills");
    if (follow.getType() == Value::Type::VECTOR) {
        for (const Value& entry : follow.asValueVector()) {
            if (entry.getType() != Value::Type::MAP) continue;
            GVSkill* next = owner->getSkill(valueOf(entry.asValueMap(), "skillId").asString());
            if (next && next->getLevel() > 0) owner->enqueueSkill(next);
        }
    }
    if (valueOf(data_, "upgrade_on_finish").asBool()) levelUp();
    if (valueOf(data_, "disable_skills_on_end").asBool()) owner->setCanUseSkills(false);

    if (!owner->startNextQueuedSkill()) owner->onSkillsFinished();
    if (GVGameObject* holder = owner->getHolder()) holder->rotateAlternatingSkill(key_);
    // No member is touched after this release, which may destroy the skill; the owner is reached
    // through the local pointer.
    release();
    owner->release();
}

bool GVSkill::cancel(bool force) {
    if (type_ == TypePassive) return customCancel(force);
    GVGameObject* owner = owner_.get();
    // Having nothing to cancel counts as success; the refusal below is for a running cast that is
    // neither cancellable nor forced.
    if (owner == nullptr || owner->getActiveSkill() != this) return true;
    if (!canBeCancelled_ && !force) return false;
    owner->stopAllActions();
    owner->setActiveSkill(nullptr);
    restartCooldown();
    return true;
}

void GVSkill::levelUp() {
    if (!canLevelUp_) return;
    setLevel(level_ + 1);
    GVGameObject* owner = owner_.get();
    if (owner && owner->getAttackSkill() == this) owner->postInfoChanged();
}

void GVSkill::setLevel(int level) {
    level_ = level;
    // levelUp passes through here too, so with this key set an upgrade also ends the current wait.
    if (valueOf(data_, "clean_cooldown_on_upgrade").asBool()) cooldownLeft_ = 0.0f;
}

void GVSkill::silence() {
    if (canBeSilenced_) silenced_ = true;
}

void GVSkill::unsilence() { silenced_ = false; }

// Entries whose object is already gone are dropped along with `object`, so positions in both lists
// can shift.
void GVSkill::removeTarget(GVGameObject* object) {
    if (target_.is(object) || !target_) target_.reset();
    dropFrom(targets_, object);
    dropFrom(hits_, object);
}

void GVSkill::addDecoration(float /*x*/, float /*y*/) {
    // The "add_deco" object is built by the common-object factory, which the
    // skill kinds that use it reach.
}

std::vector<GVGameObject*> GVSkill::getTargets() const { return liveEntries(targets_); }

std::vector<GVGameObject*> GVSkill::getHits() const { return liveEntries(hits_); }
