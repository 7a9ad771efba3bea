/*
 * Implements the shared behaviour of objects on the stage: building one from a data record,
 * updating its skills and modifiers, drawing through one of several body kinds, and leaving play.
 * The record passed to `initWithData` is kept as a working copy that later steps read again for
 * skills, decorations and carried units. Update passes store the frame time, and the skill and
 * modifier walks then use it, working on held lists where a callback may change the originals.
 * Many calls branch on `animationKind` to reach the right body, and several also pass on to the
 * attached units. On leaving play, skills and units are told first and weak handles are cut last,
 * so outside holders then read null.
 */
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetained.h"
#include "game/uikit/GVRetainedList.h"
#include "game/uikit/GVGameObjectHooks.h"

#include <algorithm>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Animation.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/core/GVCarriedUnitMaker.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/core/GVHeldSnapshot.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/core/GVMovement.h"
#include "game/core/ShaderController.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// A key "holds a value" when it is present with a non-null value.
bool holdsValue(const Value& value) { return value.getType() != Value::Type::NONE; }

// A point stored as a map with "x" and "y". A map missing either is a broken
// record: it is reported once and read as the origin.
Vec2 readPoint(const Value& value, const char* what) {
    // The type is tested before the map is opened, so a bare number or a null value ends as a
    // logged (0, 0). A map with only "x" also gives (0, 0), not (x, 0): a half-read point is never
    // returned.
    if (value.getType() != Value::Type::MAP) {
        engine::log("GVGameObject: \"%s\" is not a point map; using (0, 0)", what);
        return Vec2::ZERO;
    }
    const ValueMap& map = value.asValueMap();
    const auto x = map.find("x");
    const auto y = map.find("y");
    if (x == map.end() || y == map.end()) {
        engine::log("GVGameObject: \"%s\" lacks \"x\" or \"y\"; using (0, 0)", what);
        return Vec2::ZERO;
    }
    return Vec2(x->second.asFloat(), y->second.asFloat());
}

// The running scene when it is a gameplay scene.
// Visits a held snapshot of `list` until `visit` answers false; entries the
// visits add or remove do not change the walk. Walks run every step for
// every object: the snapshot allocates nothing.
template <typename T, typename Visit>
void walkHeld(const std::vector<T*>& list, Visit&& visit) {
    // `visit` must return a bool: false ends the walk early, so a visitor that wants the whole
    // list has to answer true each time, as `updateModifiers` does.
    GVHeldSnapshot<T>(list).walkWhile(visit);
}
// The skills a list holds, as the skill class (no reference taken).
std::vector<GVSkill*> skillsOf(const GVRetainedList<GVSkillBase>& list) {
    std::vector<GVSkill*> result;
    result.reserve(list.size());
    for (GVSkillBase* skill : list) result.push_back(skill->asSkill());
    return result;
}

}  // namespace

// --- Weak handles ---

void GVWeakBlock::drop() {
    // The block frees itself when its last holder lets go, so nothing may touch its members after
    // this line.
    if (--count == 0) delete this;
}

// A null object is turned into a null block here, so handles made from an object and handles made
// from a block share one constructor and the null case needs no second path.
GVWeakBase::GVWeakBase(GVGameObject* object)
    : GVWeakBase(object ? object->getWeakBlock() : nullptr) {}

// The flag goes along with the slot because a handle can still be asked for after
// `leaveGameForHandles` has run, while the object itself is alive.
GVWeakBlock* GVGameObject::getWeakBlock() {
    return GVWeakBlock::of(weakBlock_, this, leftGame_);
}

// Runs from `removeFromGame` and again from the destructor, so it has to bear a second call. The
// flag is set before the block is cleared and nothing in these methods sets it back: leaving the
// game is final for handles.
void GVGameObject::leaveGameForHandles() {
    leftGame_ = true;
    GVWeakBlock::clear(weakBlock_);
}

// --- Creation and life cycle ---

namespace {

// The UI kit's actions (fades, flashes) reach game objects' bodies through
// look-ups the stage library hands it; the first object made installs
// them.
void installBodyHooks() {
    // A function-local static is initialised once, however many objects are constructed, so later
    // constructors pay only for the check. The hooks capture nothing and find their object from
    // the node at each call, so they do not depend on the first object staying alive.
    static const bool installed = [] {
        GVGameObjectHooks::install(
            [](engine::Node* node, GVGameObjectBody* body) {
                // `body` may be null: the caller then only learns whether the node is a game
                // object. With a body, the fields are a snapshot of this moment, so a caller that
                // keeps it will not see a later change of body or removal.
                auto* object = dynamic_cast<GVGameObject*>(node);
                if (object == nullptr) return false;
                if (body != nullptr) {
                    body->animationKind = object->getAnimationKind();
                    body->layeredBody = object->getLayeredBody();
                    body->exoSkeleton = object->getExoSkeleton();
                    body->removed = object->isRemoved();
                }
                return true;
            },
            [](engine::Node* node, const std::string& name, float value) {
                if (auto* object = dynamic_cast<GVGameObject*>(node)) {
                    object->setShaderFloat(name, value);
                }
            },
            [](engine::Node* node, GVGameObjectBody* body) {
                auto* object = dynamic_cast<GVGameObject*>(node);
                if (object == nullptr) return;
                const engine::ValueMap info = object->getInfoData();
                // Set before the look-ups below, so an object whose info lacks "basic_info" or
                // "display_name" still counts as having info data; only `displayName` is then left
                // as the caller had it.
                body->hasInfoData = !info.empty();
                auto basic = info.find("basic_info");
                if (basic == info.end() || basic->second.getType() != engine::Value::Type::MAP) {
                    return;
                }
                const engine::ValueMap& basicInfo = basic->second.asValueMap();
                auto name = basicInfo.find("display_name");
                if (name != basicInfo.end()) body->displayName = name->second.asString();
            });
        return true;
    }();
    (void)installed;
}

}  // namespace

GVGameObject::GVGameObject() {
    installBodyHooks();
}

GVGameObject* GVGameObject::create() { return engine::initAndAutorelease(new GVGameObject()); }

GVGameObject* GVGameObject::createWithData(const ValueMap& record, const Vec2& position) {
    return engine::initAndAutorelease(new GVGameObject(), [&](GVGameObject* object) {
        return object->initWithData(record, position);
    });
}

GVGameObject::~GVGameObject() {
    // Handles read null from here on, whatever still holds them.
    leaveGameForHandles();
    // Ends the object's own hold on the block. The block is counted apart from the object, which
    // is what lets a handle outlive the object and still have something to read.
    GVWeakBlock::release(weakBlock_);

    if (movement) movement->release();
    if (followParentSkill) {
        followParentSkill->release();
        followParentSkill = nullptr;
    }
    // Another holder may keep a modifier alive after this list lets go of it, so each one is cut
    // loose from the object first. Clearing the list alone would leave such a modifier pointing at
    // a destroyed object.
    for (GVModifierBase* modifier : modifiers) modifier->detachFromObject();
    modifiers.clear();
    createdObjectsSubset.clear();
    createdObjects.clear();
    attachedUnits.clear();
    queuedSkills.clear();
    eventSkills.clear();
    skills.removeAll();
    frameAnimations.clear();
}

// The way in for an object without a record: it gets the same blending and animation set-up as
// `initWithData`, but no movement, linked node or skills are made here.
bool GVGameObject::init() {
    if (!engine::Sprite::init()) return false;
    // These two settings belong together. The blend function multiplies colour by alpha while
    // drawing, so opacity must not scale the colour as well; with both in force a half-transparent
    // sprite would come out too dark.
    setOpacityModifyRGB(false);
    setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    heightOffset = 0.0f;
    setupAnimations();
    return true;
}

bool GVGameObject::initWithData(const ValueMap& record, const Vec2& position) {
    if (!engine::Sprite::init()) return false;
    setOpacityModifyRGB(false);
    setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);

    // `originalData` keeps the record as it was given, while `data` is the working copy. Reading
    // `data["key"]` adds a null entry for a missing key, so `data` grows as it is read. That is
    // why presence is tested with `holdsValue` and not by looking for the key.
    originalData = record;
    data = record;
    if (const auto stats = record.find("stats_data");
        stats != record.end() && stats->second.getType() == Value::Type::MAP) {
        customData = stats->second.asValueMap();
    }
    setUpdatePriority(data["update_priority"].asInt());

    engine::Node* linked = engine::Node::create();
    setLinkedNode(linked);
    addChild(linked);

    if (holdsValue(data["type"])) setName(data["type"].asString());
    if (holdsValue(data["tag"])) setTag(data["tag"].asInt());
    setPosition(position);
    onInitFinished();

    GVMovement* made = nullptr;
    if (holdsValue(data["move_type"])) {
        // Inside this block `record` is the "move_type" map and hides the parameter of that name.
        // A value that is present but not a map, such as a plain number, still makes a movement,
        // only with an empty description.
        const ValueMap record = data["move_type"].getType() == Value::Type::MAP
                                    ? data["move_type"].asValueMap()
                                    : ValueMap{};
        made = GVMovementFactory::getInstance()->createMovement(this, record);
    }
    // `made` stays null when the record names no "move_type", and the object then has no movement.
    // `moveStep`, `hasReachedPoint` and `isMovementSettled` each have their own answer for that
    // case.
    setMovement(made);
    initCustomFills();

    canBeMoved = data["can_be_moved"].asBool();
    // The default of 1 applies only when the key is missing or null. A stored 0 is a value and is
    // kept as 0.
    armyType = holdsValue(data["army_type"]) ? data["army_type"].asInt() : 1;
    // Indexing creates the list when it is not there yet, so these three events have an entry from
    // the start, and the clear drops skills left from an earlier initialisation.
    for (const char* event : {"on_wave", "on_no_more_enemies", "on_level_start"}) {
        eventSkills[event].clear();
    }
    setHeight(data["y_position_adjust"].asFloat());
    if (holdsValue(data["anchor"])) setAnchorPoint(readPoint(data["anchor"], "anchor"));
    setupAnimations();
    damageFactor = 1.0f;

    // The margins are stored as left, right, up, down. A map may give "width" and "height"
    // separately, and a side that is absent leaves its pair as it was; a single value fills all
    // four. So 10 gives 10, 10, 10, 10, while a map with only "width" of left 5 and right 8 sets
    // the first two and leaves the others.
    const Value& touch = data["touch_offset"];
    if (touch.getType() == Value::Type::MAP) {
        const ValueMap& margins = touch.asValueMap();
        const auto width = margins.find("width");
        if (width != margins.end() && width->second.getType() == Value::Type::MAP) {
            ValueMap sides = width->second.asValueMap();
            touchMargins[0] = sides["left"].asFloat();
            touchMargins[1] = sides["right"].asFloat();
        }
        const auto height = margins.find("height");
        if (height != margins.end() && height->second.getType() == Value::Type::MAP) {
            ValueMap sides = height->second.asValueMap();
            touchMargins[2] = sides["up"].asFloat();
            touchMargins[3] = sides["down"].asFloat();
        }
    } else if (holdsValue(touch)) {
        std::fill(std::begin(touchMargins), std::end(touchMargins), touch.asFloat());
    }

    // Anything other than a list counts as no exclusions, and `isKeyAllowed` then accepts every
    // key.
    excludedModifierKeys = data["modifiers_excludes"].getType() == Value::Type::VECTOR
                               ? data["modifiers_excludes"].asValueVector()
                               : ValueVector{};
    setSizeClass(data["modifier_size"].asInt());
    modifierPosition = holdsValue(data["modifier_position"])
                           ? readPoint(data["modifier_position"], "modifier_position")
                           : Vec2::ZERO;
    skillsUpgrades = holdsValue(data["skills_upgrades"]) ? data["skills_upgrades"].asInt() : 0;
    // The skill pointers are cleared before `createSkills` runs, not after, so a skill that makes
    // itself active or the attack skill while it is being created is not wiped out again.
    activeSkill = nullptr;
    setCanUseSkills(true);
    attackSkill = nullptr;
    if (infoShown) postInfoChanged();
    // Comes last because each skill is made with `this`: by now position, movement, army type,
    // animations and modifier settings are in place for a skill to read.
    createSkills();
    return true;
}

// Each of the three update passes stores its own `dt`. `updateSkills` and `updateModifiers` take
// no argument, so they work with the time of whichever pass ran last.
void GVGameObject::preUpdate(float dt) { deltaTime = dt; }

void GVGameObject::update(float dt) {
    deltaTime = dt;
    updateSkills();
}

void GVGameObject::lateUpdate(float dt) { deltaTime = dt; }

// The new movement is retained before the old one is released, and setting the same one again does
// nothing. The object owns one reference, given back here or in the destructor, and null takes the
// movement away.
void GVGameObject::setMovement(GVMovement* value) {
    if (value == movement) return;
    if (value) value->retain();
    if (movement) movement->release();
    movement = value;
}

bool GVGameObject::getCustomFill(const std::string& name) const {
    const auto it = customFills.find(name);
    return it != customFills.end() && it->second.asBool();
}

void GVGameObject::setCustomData(const ValueMap& value) {
    if (&value == &customData) return;
    customData = value;
}

// --- Skills ---

void GVGameObject::createSkills() {
    Value& list = data["skills"];
    if (list.getType() != Value::Type::VECTOR) return;
    // Size and entry are read anew on every turn and the description is copied out, since making a
    // skill hands it this object, whose data it could change. An entry that is not a map is still
    // offered to `make` as an empty description. Refused entries are passed over, so a skill's
    // place in `skills` can differ from its place in the data.
    for (size_t i = 0; i < list.asValueVector().size(); ++i) {
        const Value& entry = list.asValueVector()[i];
        const ValueMap description =
            entry.getType() == Value::Type::MAP ? entry.asValueMap() : ValueMap{};
        if (GVSkillBase* skill = GVSkillBase::make(this, description)) skills.add(skill);
    }
}

void GVGameObject::updateSkills() {
    // The object itself is held by the pass that updates it.
    const GVSkillList::Walk walk(skills);
    for (size_t i = 0; i < walk.size(); ++i) {
        walk[i]->update(deltaTime);
        // A skill's update may take its owner out of play. The remaining skills must then not run
        // on an object that has already been removed.
        if (removed) break;
    }
}

GVRetainedList<GVSkill> GVGameObject::getSkills() const {
    return GVRetainedList<GVSkill>(skills.items(),
                                   [](GVSkillBase* skill) { return skill->asSkill(); });
}

GVRetainedList<GVSkillBase> GVGameObject::getSkillBases() const {
    return GVRetainedList<GVSkillBase>(skills.items());
}

void GVGameObject::removeSkill(GVSkillBase* skill) {
    if (skill == nullptr) return;
    // Held across the removals: the lists may hold the last references.
    skill->retain();
    // The skill is cancelled by force and loses its scheduled calls while it is still on the list
    // and its owner still intact. Only after that do the lists let go of it.
    skill->cancel(true);
    skill->dropScheduledCalls();
    skills.remove(skill);
    // A removed skill must not start later from the queue or an event, nor
    // stay behind as the object's active or attack skill.
    while (queuedSkills.erase(skill)) {
    }
    // `erase` takes out one entry per call and tells whether it found one, and nothing stops a
    // skill from being added twice. With A, B, A in a list the loop erases twice, the third call
    // answers false, and B is left.
    for (auto& entry : eventSkills) {
        while (entry.second.erase(skill)) {
        }
    }
    // These are plain pointers, not references, so they have to be cleared before the release
    // below, which may destroy the skill.
    if (activeSkill == skill) activeSkill = nullptr;
    if (attackSkill == skill) attackSkill = nullptr;
    skill->release();
}

GVSkillBase* GVGameObject::getSkillBase(const std::string& id) const {
    for (GVSkillBase* skill : skills) {
        if (skill->getId() == id) return skill;
    }
    return nullptr;
}

GVSkillBase* GVGameObject::getSkillBaseByKey(const std::string& key) const {
    for (GVSkillBase* skill : skills) {
        if (skill->getKey() == key) return skill;
    }
    return nullptr;
}

// Several skills may share a key. This returns them all in list order, while `getSkillBaseByKey`
// stops at the first.
std::vector<GVSkill*> GVGameObject::getSkillsByKey(const std::string& key) const {
    std::vector<GVSkill*> found;
    for (GVSkillBase* skill : skills) {
        if (skill->getKey() == key) found.push_back(skill->asSkill());
    }
    return found;
}

// No reference is taken here: the skill has to be kept alive elsewhere, normally by `skills`, and
// `removeSkill` clears the pointer when the skill goes.
void GVGameObject::setAttackSkill(GVSkillBase* skill) {
    attackSkill = skill;
    if (infoShown) postInfoChanged();
}

void GVGameObject::levelUpSkill(const std::string& id) {
    if (GVSkillBase* skill = getSkillBase(id)) skill->levelUp();
    // The call goes down to carried units and, through them, to units they carry, so every skill
    // holder in the tree with this id gains a level, even when this object has no such skill.
    for (size_t i = 0; i < attachedUnits.size(); ++i) attachedUnits[i]->levelUpSkill(id);
}

// A skill that started at level 1 and is now at 3 gives 2. An unknown id gives 0, the same answer
// as a skill that was never levelled.
int GVGameObject::getSkillLevelsGained(const std::string& id) const {
    const GVSkillBase* skill = getSkillBase(id);
    return skill ? skill->getLevel() - skill->getInitialLevel() : 0;
}

void GVGameObject::setSkillsLevel(int level) {
    for (GVSkillBase* skill : skills) skill->setLevel(level);
}

void GVGameObject::triggerSkill(const std::string& id) {
    GVSkillBase* skill = getSkillBase(id);
    // Goes straight to `execAction`, without looking at `activeSkill` or the queue. Level 0 stops
    // it for every id, "ultimate" included, which differs from `startOrQueueSkill`.
    if (skill && skill->getLevel() > 0) skill->execAction();
}

void GVGameObject::addSkillToEvent(GVSkillBase* skill, const std::string& event) {
    eventSkills[event].push_back(skill);
}

std::vector<GVSkill*> GVGameObject::getEventSkills(const std::string& event) const {
    const auto found = eventSkills.find(event);
    return found == eventSkills.end() ? std::vector<GVSkill*>{} : skillsOf(found->second);
}

// Own skills come first, then the carried units get the same event. Once one skill of the list has
// become active, the ones after it are queued by `startOrQueueSkill` instead of started.
void GVGameObject::runEventActions(const std::string& event) {
    // Starting a skill may change the lists; walk a held copy.
    const GVRetainedList<GVSkillBase> list(eventSkills[event].items());
    for (GVSkillBase* skill : list) startOrQueueSkill(skill);

    const GVRetainedList<GVGameObject> units(attachedUnits.items());
    for (GVGameObject* unit : units) unit->runEventActions(event);
}

// True means the skill was started by this call; false covers both a refused and a queued skill,
// and `isSkillQueued` tells them apart. A skill at level 0 is refused unless its id is "ultimate",
// which may start or queue before it has any level.
bool GVGameObject::startOrQueueSkill(GVSkillBase* skill) {
    if (skill->getLevel() == 0 && skill->getId() != "ultimate") return false;
    if (activeSkill) {
        queuedSkills.push_back(skill);
        return false;
    }
    skill->start();
    return true;
}

bool GVGameObject::isSkillQueued(const GVSkillBase* skill) const {
    return queuedSkills.contains(skill);
}

std::vector<GVSkill*> GVGameObject::getQueuedSkills() const { return skillsOf(queuedSkills); }

// Adds without any test: level, active skill and earlier entries are not looked at, so the same
// skill can stand in the queue more than once.
void GVGameObject::enqueueSkill(GVSkillBase* skill) {
    queuedSkills.push_back(skill);
}

void GVGameObject::clearQueuedSkills() { queuedSkills.clear(); }

bool GVGameObject::startNextQueuedSkill() {
    if (queuedSkills.empty()) return false;
    // The skill list normally still holds it; hold it across its start in
    // case it does not.
    const GVRetained<GVSkillBase> next(queuedSkills.front());
    // Taken off the queue before it starts, so code run by `start` sees a queue without this
    // skill, and anything it enqueues is not mistaken for the entry being removed.
    queuedSkills.eraseAt(0);
    next->start();
    return true;
}

// Only this object's own skills are asked; attached units have no say. With no skills the answer
// is true.
bool GVGameObject::canCancelAllSkills(bool force) const {
    if (force) return true;
    return std::all_of(skills.begin(), skills.end(),
                       [](const GVSkillBase* skill) { return skill->isCancelable(); });
}

// Stops at the first skill that refuses. Skills before it stay cancelled, and the attached units
// are then not touched. `canCancelAllSkills` gives an answer beforehand without cancelling
// anything. What the units answer does not change the result.
bool GVGameObject::cancelAllSkills(bool force) {
    const GVRetainedList<GVSkillBase> copy(skills.items());
    bool accepted = true;
    for (GVSkillBase* skill : copy) {
        if (!skill->cancel(force)) {
            accepted = false;
            break;
        }
    }
    if (!accepted) return false;

    const GVRetainedList<GVGameObject> units(attachedUnits.items());
    for (GVGameObject* unit : units) unit->cancelAllSkills(force);
    return true;
}

// Units are walked through a held copy, but the object's own skills directly on the list, so
// `silence` must not add or remove skills. The same holds for `unsilenceSkills`.
void GVGameObject::silenceSkills() {
    const GVRetainedList<GVGameObject> units(attachedUnits.items());
    for (GVGameObject* unit : units) unit->silenceSkills();
    for (GVSkillBase* skill : skills) skill->silence();
}

void GVGameObject::unsilenceSkills() {
    const GVRetainedList<GVGameObject> units(attachedUnits.items());
    for (GVGameObject* unit : units) unit->unsilenceSkills();
    for (GVSkillBase* skill : skills) skill->unsilence();
}

bool GVGameObject::hasSilenceableSkill() const {
    return std::any_of(skills.begin(), skills.end(),
                       [](const GVSkillBase* skill) { return skill->canSilence(); });
}

void GVGameObject::tickSkillsPlaced() {
    const GVRetainedList<GVSkillBase> copy(skills.items());
    for (GVSkillBase* skill : copy) skill->addDecoration(0.0f, 0.0f);
}

// Sends the event without a test of its own. The callers here look at `infoShown` first, so
// changes to an object whose info is not on display cause no event traffic.
void GVGameObject::postInfoChanged() {
    getEventDispatcher()->dispatchCustomEvent("on_info_changed", this);
}

// The object owns a reference to this skill, because `getAnchorWorldPosition` asks it for the
// place to report; the destructor gives the reference back.
void GVGameObject::setFollowParentSkill(GVSkillBase* skill) {
    if (skill == followParentSkill) return;
    if (skill) skill->retain();
    if (followParentSkill) followParentSkill->release();
    followParentSkill = skill;
}

// --- Modifiers, excluded keys and named states ---

void GVGameObject::addModifier(GVModifierBase* modifier) {
    modifiers.push_back(modifier);
}

void GVGameObject::removeModifier(GVModifierBase* modifier) { modifiers.erase(modifier); }

// The visitor always answers true, so every modifier in the snapshot steps once, including one
// that an earlier step has just taken off the list. One added during the walk waits for the next
// call.
void GVGameObject::updateModifiers() {
    walkHeld(modifiers.items(), [this](GVModifierBase* modifier) {
        modifier->step(deltaTime);
        return true;
    });
}

// The list is not cleared here. Each modifier goes through its own `remove`, so its clean-up runs,
// and the held copy keeps the walk steady while the list shrinks.
void GVGameObject::removeAllModifiers() {
    const GVRetainedList<GVModifierBase> copy(modifiers.items());
    for (GVModifierBase* modifier : copy) modifier->remove();
}

void GVGameObject::removeModifierById(const std::string& id) {
    const GVRetainedList<GVModifierBase> copy(modifiers.items());
    for (GVModifierBase* modifier : copy) {
        if (modifier->getId() == id) modifier->remove();
    }
}

// Matches like `removeModifierById`, taking every modifier with the id and not just the first, but
// goes through `customRemove` instead of `remove`.
void GVGameObject::endModifierById(const std::string& id) {
    const GVRetainedList<GVModifierBase> copy(modifiers.items());
    for (GVModifierBase* modifier : copy) {
        if (modifier->getId() == id) modifier->customRemove();
    }
}

// Takes either one map with an "id" or a list of such maps. For a list the ids are handled in
// order, each removing every modifier that carries it.
void GVGameObject::removeModifiersById(const Value& value) {
    const auto idOf = [](const Value& entry) {
        if (entry.getType() != Value::Type::MAP) return std::string();
        const ValueMap& map = entry.asValueMap();
        const auto id = map.find("id");
        return id == map.end() ? std::string() : id->second.asString();
    };
    if (value.getType() == Value::Type::VECTOR) {
        // Removing may run code that changes the caller's data: index anew.
        const ValueVector list = value.asValueVector();
        for (size_t i = 0; i < list.size(); ++i) removeModifierById(idOf(list[i]));
    } else {
        removeModifierById(idOf(value));
    }
}

// Spares a modifier for either of two reasons: its id is in `keepIds`, or it is the very object
// `except`. With modifiers a, b1, b2, where b1 and b2 share an id, `keepIds` holding only a's id
// and `except` being b2, only b1 is removed.
void GVGameObject::removeModifiers(const ValueVector& keepIds, GVModifierBase* except) {
    const GVRetainedList<GVModifierBase> copy(modifiers.items());
    for (GVModifierBase* modifier : copy) {
        if (modifier == except) continue;
        const bool keep = std::any_of(keepIds.begin(), keepIds.end(), [&](const Value& id) {
            return id.asString() == modifier->getId();
        });
        if (!keep) modifier->remove();
    }
}

bool GVGameObject::hasModifierWithId(const std::string& id) const {
    return std::any_of(modifiers.begin(), modifiers.end(),
                       [&](const GVModifierBase* modifier) { return modifier->getId() == id; });
}

bool GVGameObject::hasModifierWithKey(const std::string& key) const {
    return std::any_of(modifiers.begin(), modifiers.end(),
                       [&](const GVModifierBase* modifier) { return modifier->getKey() == key; });
}

bool GVGameObject::hasModifierWithAnyId(const ValueVector& ids) const {
    return std::any_of(ids.begin(), ids.end(),
                       [&](const Value& id) { return hasModifierWithId(id.asString()); });
}

// Without `includeEnding` an ending modifier is skipped and the search goes on, so a fresh one
// with the same id behind it is still found. `hasModifierWithId` and `countModifiersWithId` make
// no such distinction and include ending ones.
GVModifier* GVGameObject::getModifierById(const std::string& id, bool includeEnding) const {
    for (GVModifierBase* modifier : modifiers) {
        if (modifier->getId() == id && (includeEnding || !modifier->isEnding())) {
            return modifier->asModifier();
        }
    }
    return nullptr;
}

int GVGameObject::countModifiersWithId(const std::string& id) const {
    return static_cast<int>(
        std::count_if(modifiers.begin(), modifiers.end(),
                      [&](const GVModifierBase* modifier) { return modifier->getId() == id; }));
}

void GVGameObject::showModifierEffects() {
    for (GVModifierBase* modifier : modifiers) modifier->showEffects();
}

void GVGameObject::hideModifierEffects() {
    for (GVModifierBase* modifier : modifiers) modifier->hideEffects();
}

void GVGameObject::refreshModifierEffects() {
    for (GVModifierBase* modifier : modifiers) modifier->placeEffects();
}

bool GVGameObject::modifiersAllowSelection() {
    // Every modifier hears of the tap, even after one refused it.
    const GVRetainedList<GVModifierBase> copy(modifiers.items());
    bool all = true;
    // The call stands to the left of `&&` on purpose: with the operands swapped, the first refusal
    // would short-circuit and the later modifiers would no longer be called.
    for (GVModifierBase* modifier : copy) all = modifier->allowsSelection() && all;
    return all;
}

bool GVGameObject::isKeyAllowed(const std::string& key) const {
    return std::none_of(excludedModifierKeys.begin(), excludedModifierKeys.end(),
                        [&](const Value& excluded) { return excluded.asString() == key; });
}

// One excluded key rejects the whole value. With "stun" excluded, a list with the keys "slow" and
// "stun" gives false, while "slow" alone gives true; an empty list is allowed.
bool GVGameObject::hasAllowedKeys(const Value& value) const {
    const auto keyOf = [](const Value& entry) {
        if (entry.getType() != Value::Type::MAP) return std::string();
        const ValueMap& map = entry.asValueMap();
        const auto key = map.find("key");
        return key == map.end() ? std::string() : key->second.asString();
    };
    if (value.getType() == Value::Type::VECTOR) {
        for (const Value& entry : value.asValueVector()) {
            if (!isKeyAllowed(keyOf(entry))) return false;
        }
        return true;
    }
    return isKeyAllowed(keyOf(value));
}

// A state that was never set matches no value, not even 0, so "unset" and "set to 0" stay
// distinct.
bool GVGameObject::hasStateValue(const std::string& name, int32_t value) const {
    const auto found = namedStates.find(name);
    return found != namedStates.end() && found->second == value;
}

void GVGameObject::setStateValue(const std::string& name, int32_t value) {
    namedStates[name] = value;
}

void GVGameObject::setDamageFactor(float factor) {
    damageFactor = factor;
    if (infoShown) postInfoChanged();
}

// --- Positions, mirroring, movement helpers ---

bool GVGameObject::isFlippedX() const {
    // Layered and skeletal bodies mirror their own node.
    if (animationKind == KindExoSkeleton && exoSkeleton) return exoSkeleton->isFlippedX();
    if (animationKind == KindLayered && layeredBody) return layeredBody->isFlippedX();
    return engine::Sprite::isFlippedX();
}

void GVGameObject::placeCarriedUnitsMirrored(bool mirrored, bool horizontally) {
    Value& units = data["units"];
    if (units.getType() != Value::Type::MAP) return;
    Value& entries = units.asValueMap()["units"];
    if (entries.getType() != Value::Type::VECTOR) return;
    const ValueVector list = entries.asValueVector();
    // Entry i of the data is applied to attached unit i, so the order of the two lists has to
    // agree. An entry without "position_flipped" leaves its unit alone in both directions, since
    // such a unit neither moves nor turns.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].getType() != Value::Type::MAP) continue;
        const ValueMap& entry = list[i].asValueMap();
        const auto flippedPoint = entry.find("position_flipped");
        if (flippedPoint == entry.end() || i >= attachedUnits.size()) continue;
        const auto plain = entry.find("position");
        // When turning back, an entry without "position" yields a null value, which `readPoint`
        // logs and reads as (0, 0).
        const Value& point = mirrored ? flippedPoint->second
                                      : (plain == entry.end() ? Value() : plain->second);
        GVGameObject* unit = attachedUnits[i];
        unit->setPosition(readPoint(point, "units position"));
        // The flip is toggled, not set to `mirrored`, so a unit that faces against its holder
        // keeps doing so: one flipped on an unflipped holder becomes unflipped when the holder
        // turns, and flipped again when it turns back.
        if (horizontally) {
            unit->setFlippedX(!unit->isFlippedX());
        } else {
            unit->setFlippedY(!unit->engine::Sprite::isFlippedY());
        }
    }
}

void GVGameObject::setFlippedX(bool flipped) {
    // The comparison has to come before the body is flipped and lets units be placed only on a
    // real change. Without it, a repeated `setFlippedX(true)` would toggle the carried units each
    // time.
    if (flipped != isFlippedX()) placeCarriedUnitsMirrored(flipped, true);
    if (animationKind == KindFrames || animationKind == KindSprite) {
        engine::Sprite::setFlippedX(flipped);
    } else if (animationKind == KindLayered && layeredBody) {
        layeredBody->setFlippedX(flipped);
    } else if (animationKind == KindExoSkeleton && exoSkeleton) {
        exoSkeleton->setFlippedX(flipped);
    }
}

void GVGameObject::setFlippedY(bool flipped) {
    const bool current = animationKind == KindLayered && layeredBody ? layeredBody->isFlippedY()
                                                                     : engine::Sprite::isFlippedY();
    if (flipped != current) placeCarriedUnitsMirrored(flipped, false);
    if (animationKind == KindFrames || animationKind == KindSprite) {
        engine::Sprite::setFlippedY(flipped);
    } else if (animationKind == KindLayered && layeredBody) {
        layeredBody->setFlippedY(flipped);
    } else if (animationKind == KindExoSkeleton && exoSkeleton) {
        exoSkeleton->setFlippedY(flipped);
    }
}

Vec2 GVGameObject::getAnchorWorldPosition() const {
    const GVGameObject* parent = holder.get();
    // Standing on its own (or left without its holder): a pet reports where
    // its parent stands, anything else its own position.
    if (standalonePosition || parent == nullptr) {
        Vec2 anchor;
        if (followParentSkill != nullptr && followParentSkill->getFollowAnchor(anchor)) return anchor;
        return getPosition();
    }
    // The unit's position counts from the parent's lower left corner, so the parent's anchor is
    // taken off before its position is added. With a parent at (100, 200), anchor (0.5, 0.5), size
    // 40 by 60 and height 10, a unit at (30, 50) has the offset (10, 20) and stands at (110, 230).
    const Vec2& anchor = parent->getAnchorPoint();
    const engine::Size& size = parent->getContentSize();
    const Vec2 offset(getPosition().x - anchor.x * size.width,
                      getPosition().y - anchor.y * size.height);
    return Vec2(parent->getPosition().x + offset.x,
                parent->getPosition().y + offset.y + parent->getHeight());
}

// `modifierPosition` is an offset from the anchor point, and the result counts from the lower left
// corner of the content. An offset of (0, 20) on a 40 by 60 body with anchor (0.5, 0.5) gives (20,
// 50).
Vec2 GVGameObject::getModifierPoint() const {
    const Vec2& anchor = getAnchorPoint();
    const engine::Size& size = getContentSize();
    return Vec2(modifierPosition.x + anchor.x * size.width,
                modifierPosition.y + anchor.y * size.height);
}

float GVGameObject::getSizeScale() const {
    switch (getSizeClass()) {
        case 1: return 1.0f;
        case 2: return 2.0f;
        // Every class other than 1 and 2 lands here, class 0 included.
        default: return 0.7f;
    }
}

Vec2 GVGameObject::moveStep(const Vec2& target) { return moveStep(target, getHeight()); }

Vec2 GVGameObject::moveStep(const Vec2& target, float height) {
    // Without a movement the target is returned as if it had been reached, but the object is not
    // moved there. A caller that wants it at that place has to set the position itself.
    if (movement == nullptr) return target;
    movement->moveStep(target, height);
    return getPosition();
}

// An object without a movement never counts as having reached a point, whereas `isMovementSettled`
// counts it as settled. Code waiting for arrival has to pick the question that suits objects that
// cannot move.
bool GVGameObject::hasReachedPoint(const Vec2& target) {
    return movement != nullptr && movement->hasReachedPoint(snapsOnArrival(), target);
}

bool GVGameObject::isMovementSettled() { return movement == nullptr || movement->isAtDestination(); }

void GVGameObject::startFloating(const Vec2& from, const Vec2& to, float duration) {
    // Both points are absolute positions in the moving node's parent, so for a layered body they
    // are relative to this object. The first leg starts wherever the node is now; after that it
    // swings between the two points without end. Each leg takes `duration`, so 1.5 seconds gives a
    // full cycle of 3.
    auto* there = engine::EaseInOut::create(engine::MoveTo::create(duration, from), 2.0f);
    auto* back = engine::EaseInOut::create(engine::MoveTo::create(duration, to), 2.0f);
    auto* bob = engine::RepeatForever::create(engine::Sequence::createWithTwoActions(there, back));
    // The layered body bobs inside the object; without one the object
    // itself bobs.
    if (layeredBody) {
        layeredBody->runAction(bob);
    } else {
        runAction(bob);
    }
}

// Every object added here is on both lists, so code that drops it from one has to think of the
// other, as `removeDecorations` does.
void GVGameObject::addCreatedObject(GVGameObject* object) {
    createdObjects.push_back(object);
    createdObjectsSubset.push_back(object);
}

void GVGameObject::removeDecorations() {
    // A unit kept here (a tower's hidden respawning soldier) leaves play
    // whole, its lists and registrations with it.
    const GVRetainedList<GVGameObject> copy(createdObjects.items());
    for (GVGameObject* object : copy) object->remove(false);
    // The second list is thinned entry by entry instead of cleared, so anything on it that is not
    // among `createdObjects` stays.
    for (GVGameObject* object : createdObjects) createdObjectsSubset.erase(object);
    createdObjects.clear();
}

void GVGameObject::setDecorationsVisible(bool visible) {
    for (GVGameObject* object : createdObjects) {
        // An object without a parent is not on the map at present, and its own visible flag is
        // left as it is.
        if (object->getParent()) object->setVisible(visible);
    }
}

void GVGameObject::setLayersVisible(const ValueVector& indices, bool visible) {
    // Only layered bodies have layer sprites; other bodies have none to
    // switch.
    if (layeredBody == nullptr) return;
    const auto& sprites = layeredBody->getLayerSprites();
    for (const Value& index : indices) {
        const int layer = index.asInt();
        // Indices outside the layers are passed over: with four sprites, 0 to 3 take effect, while
        // -1 and 4 do nothing.
        if (layer >= 0 && static_cast<size_t>(layer) < sprites.size()) {
            sprites[static_cast<size_t>(layer)]->setVisible(visible);
        }
    }
}

void GVGameObject::setExoSkeletonFactor(float value) {
    if (exoSkeleton) exoSkeleton->setOpacityFactor(value);
}

// A layered body is dimmed sprite by sprite and the object's own opacity stays as it was. A
// skeletal body changes both the skeleton and the object. With no body kind set, the object counts
// as its own sprite.
void GVGameObject::setBodyOpacity(uint8_t opacity) {
    if (animationKind == KindFrames || animationKind == KindSprite || animationKind == KindNone) {
        setOpacity(opacity);
    } else if (animationKind == KindLayered && layeredBody) {
        for (engine::Sprite* sprite : layeredBody->getLayerSprites()) sprite->setOpacity(opacity);
    } else if (animationKind == KindExoSkeleton && exoSkeleton) {
        exoSkeleton->setOpacity(opacity);
        setOpacity(opacity);
    }
}

// For a layered body this is the first layer not listed in `disabledTouchLayers`: with 0 and 1
// disabled it is layer 2. Null comes back when every layer is disabled or the layered body is
// absent, so callers have to test the result.
engine::Sprite* GVGameObject::getTouchSprite() {
    if (animationKind != KindLayered) return this;
    if (layeredBody == nullptr) return nullptr;
    const auto& sprites = layeredBody->getLayerSprites();
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (std::find(disabledTouchLayers.begin(), disabledTouchLayers.end(),
                      static_cast<int32_t>(i)) == disabledTouchLayers.end()) {
            return sprites[i];
        }
    }
    return nullptr;
}

// The answer depends on the shared gameplay action, not on this object: while any action is under
// way, no object using this version can be touched.
bool GVGameObject::canBeTouched() {
    return GVGameplayActions::getInstance()->getType() == GVGameplayActions::None;
}

void GVGameObject::setProgramState(engine::backend::ProgramState* state) {
    if (animationKind == KindFrames || animationKind == KindSprite || animationKind == KindNone) {
        engine::Sprite::setProgramState(state);
    } else if (animationKind == KindExoSkeleton) {
        if (exoSkeleton) exoSkeleton->setProgramState(state);
    } else if (animationKind == KindLayered && layeredBody) {
        for (engine::Sprite* sprite : layeredBody->getLayerSprites()) sprite->setProgramState(state);
    }
    for (size_t i = 0; i < attachedUnits.size(); ++i) attachedUnits[i]->setProgramState(state);
}

ShaderController* GVGameObject::getShaderController() {
    if (shaderController == nullptr) shaderController = ShaderController::create(this);
    return shaderController;
}

void GVGameObject::removeShaderController() {
    ShaderController* controller = shaderController;
    if (controller == nullptr) return;
    // The member is cleared before the controller is taken off, so a call that comes back here
    // during the removal finds null and returns, and `getShaderController` would make a new one
    // instead of handing out the one that is leaving.
    shaderController = nullptr;
    controller->removeFromParentAndCleanup(true);
}

void GVGameObject::setShaderFloat(const std::string& name, float value) {
    // A sprite without a program state is skipped. For a skeletal body nothing is set on the body
    // itself, but the value still goes on to the attached units below.
    const auto setOn = [&name, value](engine::Sprite* sprite) {
        if (engine::backend::ProgramState* state = sprite->getProgramState()) {
            state->setUniform(state->getUniformLocation(name), &value, sizeof(value));
        }
    };
    if (animationKind == KindFrames || animationKind == KindSprite || animationKind == KindNone) {
        setOn(this);
    } else if (animationKind == KindLayered && layeredBody) {
        for (engine::Sprite* sprite : layeredBody->getLayerSprites()) setOn(sprite);
    }
    for (size_t i = 0; i < attachedUnits.size(); ++i) attachedUnits[i]->setShaderFloat(name, value);
}

void GVGameObject::removeSelf() { removeFromParentAndCleanup(true); }

void GVGameObject::addChildToBody(engine::Node* node, const std::string& partName) {
    // Frame and sprite bodies are the object itself.
    if (animationKind == KindLayered && layeredBody) {
        layeredBody->addChild(node);
    } else if (animationKind == KindExoSkeleton && exoSkeleton) {
        // Only skeletal bodies look at `partName`. A name found in `childObjects` hangs the node
        // on that part, so it goes along with it; an empty or unknown name falls back to the
        // skeleton as a whole.
        const auto part = partName.empty() ? childObjects.end() : childObjects.find(partName);
        if (part != childObjects.end()) {
            part->second->addChild(node);
        } else {
            exoSkeleton->addChild(node);
        }
    } else {
        addChild(node);
    }
}

// --- Scene membership and leaving play ---

void GVGameObject::onEnter() {
    engine::Sprite::onEnter();
    inScene = true;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    // `onExit` tests the same three flags, so each registration made here is undone there as long
    // as the flags stay as they were. With no current stage the object enters the scene but joins
    // no update pass.
    if (joinsPreUpdate) scene->addPreUpdateObject(this);
    if (joinsUpdate) scene->addUpdateObject(this);
    if (joinsLateUpdate) scene->addLateUpdateObject(this);
}

void GVGameObject::onExit() {
    engine::Sprite::onExit();
    inScene = false;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    if (joinsPreUpdate) scene->removePreUpdateObject(this);
    if (joinsUpdate) scene->removeUpdateObject(this);
    if (joinsLateUpdate) scene->removeLateUpdateObject(this);
}

void GVGameObject::removeFromGame() {
    if (linkedNode) {
        linkedNode->removeFromParentAndCleanup(true);
        linkedNode = nullptr;
    }
    {
        // Both lists are copied, since a skill or unit that reacts may change the originals. The
        // copies end with this block, so their references are gone before the handles are cut.
        const GVRetainedList<GVSkillBase> owned(skills.items());
        for (GVSkillBase* skill : owned) skill->onOwnerRemoved();
        const GVRetainedList<GVGameObject> units(attachedUnits.items());
        for (GVGameObject* unit : units) unit->remove(false);
    }
    // Done last, so that the skills and units told above can still reach this object through their
    // handles.
    leaveGameForHandles();
}

// The flag makes no difference here. An object without a parent is left alone, which makes a
// second call harmless.
void GVGameObject::remove(bool /*deferred*/) {
    if (getParent()) removeFromParentAndCleanup(true);
}

void GVGameObject::forgetObject(GVGameObject* object) {
    // Every object of the stage runs this for each one that leaves, and most
    // leave after `removeFromGame`: their handles already read null. What
    // follows objects through handles then has nothing to forget; only what
    // holds objects by pointer does (see `GVSkillBase::removeTarget`).
    const bool handlesMayNameIt = object == nullptr || object->hasLiveHandles();
    if (!skills.empty() && (handlesMayNameIt || skills.holdsObjectsByPointer())) {
        const GVSkillList::Walk walk(skills);
        for (size_t i = 0; i < walk.size(); ++i) walk[i]->removeTarget(object);
    }
    // This list names units by pointer, so the erase must come before the early return: a unit
    // whose handles already read null may still be on it.
    attachedUnits.erase(object);
    if (!handlesMayNameIt) return;
    if (holder.is(object)) holder.reset();
    // A modifier only drops its handles to the object: nothing it does
    // changes the list, so the walk needs no held copy.
    for (GVModifierBase* modifier : modifiers) modifier->forgetObject(object);
}

// --- Attached units and alternating skills ---

GVRetainedList<GVGameObject> GVGameObject::getAttachedUnits() const {
    return GVRetainedList<GVGameObject>(attachedUnits.items());
}

bool GVGameObject::hasAttachedUnit(const GVGameObject* unit) const {
    return attachedUnits.contains(unit);
}

// The link runs both ways: the list names the unit, and the unit's `holder` handle names this
// object. `getAnchorWorldPosition` needs that handle to work out the unit's place on the map.
void GVGameObject::addAttachedUnit(GVGameObject* unit) {
    attachedUnits.push_back(unit);
    unit->setHolder(this);
}

void GVGameObject::removeAttachedUnit(GVGameObject* unit) {
    attachedUnits.erase(unit);
}

void GVGameObject::clearAttachedUnits() { attachedUnits.clear(); }

namespace {

// The "skills_alternate" keys of a record's "units" block (empty when none).
ValueVector alternatingKeys(ValueMap& record) {
    // Reading with `[]` may add a null "units" entry, which is why the record is not const. The
    // keys are returned as a copy, so callers can loop over them while skills change state.
    Value& units = record["units"];
    if (units.getType() != Value::Type::MAP) return {};
    const ValueMap& block = units.asValueMap();
    const auto keys = block.find("skills_alternate");
    if (keys == block.end() || keys->second.getType() != Value::Type::VECTOR) return {};
    return keys->second.asValueVector();
}

}  // namespace

void GVGameObject::createDecos() {
    const Value& block = data["decos"];
    std::vector<Value> descriptions;
    if (block.getType() == Value::Type::MAP) {
        // In the map form the keys only name the entries and are dropped; from here on both forms
        // are treated alike.
        for (const auto& entry : block.asValueMap()) descriptions.push_back(entry.second);
    } else if (block.getType() == Value::Type::VECTOR) {
        descriptions = block.asValueVector();
    }
    for (const Value& description : descriptions) {
        if (description.getType() != Value::Type::MAP) continue;
        ValueMap record = description.asValueMap();
        const auto offset = record.find("position");
        const Vec2 position =
            offset == record.end() ? Vec2::ZERO : readPoint(offset->second, "decos position");
        // The decoration is made from the resolved definition, while its position, anchor, "z" and
        // "layer" are taken from the entry as written in this object's data.
        const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(record, 1);
        GVGameObject* deco = makeCommonObject(resolved, position, nullptr, nullptr);
        if (deco == nullptr) continue;
        const auto anchor = record.find("anchor");
        if (anchor != record.end()) deco->setAnchorPoint(readPoint(anchor->second, "decos anchor"));
        const auto zValue = record.find("z");
        const bool hasZ = zValue != record.end() && holdsValue(zValue->second);
        const auto layerName = record.find("layer");
        if (layerName != record.end() && holdsValue(layerName->second)) {
            // On a stage layer the decoration is no child of this object, so the offset is added
            // to the object's position: (100, 50) with offset (10, 5) gives (110, 55). It does not
            // move or vanish with the object by itself, which is why it is recorded for
            // `removeDecorations`. The ones hung on the body below are not recorded.
            deco->setPosition(getPosition() + position);
            engine::Node* layer = GVUtils::getLayerByName(layerName->second.asString());
            if (layer == nullptr) {
                engine::log("\"%s\": no stage layer \"%s\" for a decoration", getName().c_str(),
                            layerName->second.asString().c_str());
                continue;
            }
            layer->addChild(deco);
            addCreatedObject(deco);
        } else if (animationKind == KindExoSkeleton && exoSkeleton) {
            // The order among the body's children is 1 unless the entry gives "z"; for a layered
            // body the default is 10.
            exoSkeleton->addChild(deco, hasZ ? zValue->second.asInt() : 1);
        } else if (animationKind == KindLayered && layeredBody) {
            static_cast<engine::Node*>(layeredBody)->addChild(deco,
                                                              hasZ ? zValue->second.asInt() : 10);
        } else {
            addChild(deco, hasZ ? zValue->second.asInt() : 1);
        }
    }
}

void GVGameObject::createAttachedUnits() {
    Value& block = data["units"];
    if (block.getType() != Value::Type::MAP) return;
    Value& entries = block.asValueMap()["units"];
    if (entries.getType() == Value::Type::VECTOR) {
        // By index: the list is read again at every entry.
        for (size_t i = 0; i < entries.asValueVector().size(); ++i) {
            const Value& entryValue = entries.asValueVector()[i];
            if (entryValue.getType() != Value::Type::MAP) continue;
            // Copied, because making and hanging the unit below runs code that could change the
            // data the reference points into.
            const ValueMap entry = entryValue.asValueMap();
            const auto key = entry.find("key");
            const auto position = entry.find("position");
            if (key == entry.end() || position == entry.end()) {
                engine::log("\"%s\": a carried unit without \"key\" or \"position\"; skipped",
                            getName().c_str());
                continue;
            }
            GVGameObject* unit = makeCarriedUnit(key->second.asString(), armyType,
                                                 readPoint(position->second, "units position"));
            if (unit == nullptr) continue;
            // Listed and given its holder before it is hung on the body, so whatever runs while it
            // is being hung can already find this object.
            addAttachedUnit(unit);
            const auto point = entry.find("attach_point");
            hangCarriedUnit(unit, point == entry.end() ? std::string() : point->second.asString());
            const auto z = entry.find("z");
            if (z != entry.end() && holdsValue(z->second)) unit->setLocalZOrder(z->second.asInt());
            const auto army = entry.find("add_to_army");
            if (army != entry.end() && army->second.asBool()) {
                if (GVStage* scene = GVStage::current()) scene->addUnitToArmy(unit);
            }
        }
    }
    // Has to wait until all units are on the list: with fewer than two, no turn is given at all.
    resetAlternatingTurns();
}

void GVGameObject::resetAlternatingTurns() {
    // One index serves all the listed keys, so they all start with the first unit, and advancing
    // it for one key also moves the starting point for the next search on another.
    attachedUnitIndex = 0;
    for (const Value& key : alternatingKeys(data)) giveAlternatingTurn(key.asString());
}

void GVGameObject::passAlternatingTurnsAway(const std::string& key) {
    if (attachedUnits.size() < 2) return;
    const GVRetainedList<GVGameObject> units(attachedUnits.items());
    for (GVGameObject* unit : units) {
        if (GVSkillBase* skill = unit->getSkillBaseByKey(key)) skill->setManualType();
    }
}

// All units are first switched to manual and then one back to automatic, so at most one carried
// unit uses the skill by itself.
void GVGameObject::giveAlternatingTurn(const std::string& key) {
    if (attachedUnits.size() < 2) return;
    passAlternatingTurnsAway(key);
    // Units may have left since the index was set. With index 2 and two units left, nobody is
    // switched to automatic now, and the next advance gives (2 + 1) % 2 = 1, which is in range
    // again.
    if (attachedUnitIndex < 0 || attachedUnitIndex >= static_cast<int32_t>(attachedUnits.size())) {
        return;
    }
    if (GVSkillBase* skill = attachedUnits[attachedUnitIndex]->getSkillBaseByKey(key)) {
        skill->setAutomaticType();
    }
}

bool GVGameObject::advanceAlternatingIndex(const std::string& key) {
    const auto count = static_cast<int32_t>(attachedUnits.size());
    if (count < 2) return false;
    // One full pass at most: when no unit has the key, nobody gets the turn.
    for (int32_t tries = 0; tries < count; ++tries) {
        // With three units and index 2 the search tries 0, 1 and then 2 itself, so a unit that
        // alone has the key keeps the turn. When nobody has it, a full round has brought an index
        // that was in range back to where it began.
        attachedUnitIndex = (attachedUnitIndex + 1) % count;
        if (attachedUnits[attachedUnitIndex]->hasSkillWithKey(key)) return true;
    }
    return false;
}

void GVGameObject::rotateAlternatingSkill(const std::string& key) {
    if (attachedUnits.size() < 2) return;
    const ValueVector keys = alternatingKeys(data);
    const bool listed = std::any_of(keys.begin(), keys.end(),
                                    [&](const Value& entry) { return entry.asString() == key; });
    // Keys not named in "skills_alternate" keep their skill types untouched, so callers may report
    // any key. When no unit has a listed key, the current types also stay as they are.
    if (!listed) return;
    if (advanceAlternatingIndex(key)) giveAlternatingTurn(key);
}
