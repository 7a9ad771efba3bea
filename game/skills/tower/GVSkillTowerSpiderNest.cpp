/*
 * Runs a nest of eggs beside a tower: a mother spider lays them, and they hatch into spiders when
 * an enemy comes into range. startNest and levelUp bring in eggs through playEggAnimation,
 * updateCustom hatches the laid ones together, and hatchEgg creates each spider. Once the refresh
 * cooldown has passed, updateCustom sends the mother out again and tryToRespawnEggs replaces the
 * hatched eggs one by one. The flags respawning and hatchLocked hold updateCustom back during
 * these phases. The second skill lays sticky webs around its owner at each level-up.
 */
#include "game/skills/tower/GVSkillTowerSpiderNest.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::get;
using skill_record::has;

namespace {

constexpr const char* kMotherAnimations = "special_spider_tower_motherspider_animations.plist";
constexpr const char* kEggSound = "level13_spideregg";
constexpr const char* kSpiderType = "babyspider";
constexpr float kNestStartDelay = 1.0f;
// Into "layBackLeft", the moment the first egg shows.
constexpr float kFirstEggDelay = 0.667f;
constexpr float kHatchDelayMax = 1.0f;
// Into the egg's "spawn", the moment the spider comes out.
constexpr float kSpiderOutDelay = 0.6f;
// Longer than the slowest egg needs: up to 1 s of random wait plus 0.6 s until the spider is out
// makes 1.6 s, so the spiders of one volley are out before the next can start.
constexpr float kHatchLock = 3.0f;
constexpr int kRallySpread = 15;
constexpr float kWebDelayJitter = 0.3f;

// Indexed by egg, so the order must match "egg_config"; startNest relies on this too when it pairs
// "layBackLeft" with egg 2.
const char* const kLayAnimations[] = {"layFrontLeft", "layFrontRight", "layBackLeft"};

engine::FiniteTimeAction* animate(GVGameObject* node, const std::string& name) {
    return timedAnimation(node->createAnimateAction(name));
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerSpiderNest)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerSpiderNestStickyWeb)

GVSkillTowerSpiderNest::~GVSkillTowerSpiderNest() = default;

// Builds the mother and the eggs, hidden and empty, and schedules the first laying. Fails without
// an owner or with too few egg records, since the code below and the animations address eggs by
// fixed index.
bool GVSkillTowerSpiderNest::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (ownerObject == nullptr) return false;
    const Value& config = get(data, "egg_config");
    if (!skill_record::isList(config) || config.asValueVector().size() < kEggCount) {
        engine::log("spider nest \"%s\": \"egg_config\" needs %d egg records", getId().c_str(),
                    kEggCount);
        return false;
    }
    refreshCooldown = skill_record::floatOr(data, "egg_refresh_cooldown", 0.0f);
    timeSinceHatch = 0.0f;
    respawning = false;
    hatchLocked = false;

    lockTimer.attachTo(ownerObject);
    mother = GVGameObject::create();
    mother->loadAnimationsFromData(kMotherAnimations);
    mother->setAnchorPoint(Vec2(0.0f, 0.0f));
    ownerObject->addChild(mother);

    GVStage* scene = GVStage::current();
    // Each pass adds one entry to eggs, eggStates, spawnOffsets, respawnDelays and eggTargets, so
    // one index means the same egg in all five. A record that is not a map still takes its place,
    // with default values, to keep them in step.
    for (int i = 0; i < kEggCount; ++i) {
        const Value& entry = config.asValueVector()[static_cast<size_t>(i)];
        const ValueMap& egg = skill_record::isMap(entry) ? entry.asValueMap() : engine::emptyValueMap;
        GVGameObject* object = GVGameObject::create();
        object->loadAnimationsFromData(stringAt(mapAt(egg, "animations"), "animations_file"));
        object->setAnchorPoint(melee_effects::pointOf(get(egg, "anchor")));
        object->setPosition(ownerObject->getPosition() +
                            melee_effects::pointOf(get(egg, "position_offset")));
        if (has(egg, "y_position_adjust")) {
            object->setHeight(static_cast<float>(get(egg, "y_position_adjust").asInt()));
        }
        object->setVisible(false);
        if (engine::Action* closed = object->createAnimateAction("idleClosed")) object->runAction(closed);
        if (scene) scene->addToEntitiesLayer(object, 0);
        eggs.push_back(object);
        eggStates.push_back(SpiderNestEggStatus::Empty);
        spawnOffsets.push_back(melee_effects::pointOf(get(egg, "spawn_position_offset")));
        respawnDelays.push_back(skill_record::floatOr(egg, "respawn_delay", 0.0f));
        // A stand-by record without an enemy, so that updateCustom has an entry to replace and
        // removeTarget can walk the list from the start.
        GVTarget* spot = GVTarget::createWithPosition(Vec2(0.0f, 0.0f), false);
        eggTargets.push_back(spot);
    }
    scheduleOn(mother, kNestStartDelay, [this] { startNest(); });
    return true;
}

// Only egg 2 comes in here; eggs 0 and 1 wait for levelUp. The egg appears 0.667 s into the
// mother's laying animation, and the mother hides once "out" has played.
void GVSkillTowerSpiderNest::startNest() {
    mother->runAction(engine::Sequence::create(
        animate(mother, "spawn"),
        engine::Spawn::create(
            animate(mother, "layBackLeft"),
            engine::Sequence::create(
                engine::DelayTime::create(kFirstEggDelay),
                engine::CallFunc::create(guardCall([this] {
                    playEggAnimation(2, "eggIn", SpiderNestEggStatus::Laid);
                })))),
        animate(mother, "out"), engine::Hide::create()));
}

// The new status is set only when the animation has ended, so an egg that is still coming in for
// the first time cannot hatch yet.
void GVSkillTowerSpiderNest::playEggAnimation(int egg, const std::string& animation,
                                              SpiderNestEggStatus status) {
    playSound(ValueMap{{"id", Value(kEggSound)}});
    GVGameObject* object = eggs.items().at(static_cast<size_t>(egg));
    object->setVisible(true);
    object->runAction(engine::Sequence::create(
        animate(object, animation), engine::CallFunc::create(guardCall([this, egg, status] {
            eggStates[static_cast<size_t>(egg)] = status;
        }))));
}

void GVSkillTowerSpiderNest::levelUp() {
    GVSkill::levelUp();
    // Reaching level 2 brings in egg 0, and any other level egg 1. The level is read after the
    // base call has dealt with the level-up.
    playEggAnimation(level == 2 ? 0 : 1, "eggIn", SpiderNestEggStatus::Laid);
}

// Time goes on counting while the nest is locked or respawning. With a cooldown of 5 s the mother
// returns 5 s after a hatch; with 2 s she returns after 3 s, because the hatch lock still stops
// the check until then.
void GVSkillTowerSpiderNest::updateCustom() {
    timeSinceHatch += deltaTime;
    if (respawning || hatchLocked) return;
    const auto any = [this](SpiderNestEggStatus status) {
        for (SpiderNestEggStatus state : eggStates) {
            if (state == status) return true;
        }
        return false;
    };
    if (timeSinceHatch >= refreshCooldown && any(SpiderNestEggStatus::Hatched)) {
        // Set before the animation starts, or the following updates would each send the mother out
        // again.
        respawning = true;
        mother->runAction(engine::Sequence::create(
            engine::Show::create(), animate(mother, "spawn"),
            engine::CallFunc::create(guardCall([this] { tryToRespawnEggs(); }))));
    }
    if (!any(SpiderNestEggStatus::Laid)) return;
    // The search runs only when an egg is ready, and without an enemy neither the lock nor the
    // timer is touched.
    if (!findTargets() || (target == nullptr && targets.empty())) return;
    hatchLocked = true;
    timeSinceHatch = 0.0f;
    // Ends because each pass turns one laid egg into a hatched one, until pickLaidEgg finds none
    // and returns -1.
    for (int i = pickLaidEgg(); i != -1; i = pickLaidEgg()) {
        const auto at = static_cast<size_t>(i);
        GVTarget* aim = getTarget();
        if (aim == nullptr && !targets.empty()) aim = targets.front();
        // The egg keeps its own record of the enemy, because hatchEgg runs later, when the skill's
        // target may be another one.
        if (aim != nullptr) eggTargets.replaceAt(at, aim);
        eggStates[at] = SpiderNestEggStatus::Hatched;
        GVGameObject* egg = eggs[at];
        // The random wait of up to 1 s keeps the eggs from opening in step. The spider comes out
        // 0.6 s into the egg's animation, which plays on beside it.
        egg->runAction(engine::Sequence::create(
            engine::DelayTime::create(GVUtils::randomFloat(0.0f, kHatchDelayMax)),
            engine::Spawn::create(
                animate(egg, "spawn"),
                engine::Sequence::create(
                    engine::DelayTime::create(kSpiderOutDelay),
                    engine::CallFunc::create(guardCall([this, i] { hatchEgg(i); }))))));
    }
    scheduleOn(lockTimer.node(), kHatchLock, [this] { hatchLocked = false; });
}

// Picks at random among the laid eggs, so the order of hatching differs from volley to volley; -1
// means there is none.
int GVSkillTowerSpiderNest::pickLaidEgg() {
    std::vector<int> laid;
    for (int i = 0; i < kEggCount; ++i) {
        if (eggStates[static_cast<size_t>(i)] == SpiderNestEggStatus::Laid) laid.push_back(i);
    }
    if (laid.empty()) return -1;
    return laid[static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(laid.size()) - 1))];
}

// Handles one hatched egg per call and calls itself again when the mother has finished laying it,
// so the eggs return one after another in index order. When none is left she leaves and respawning
// is cleared, which lets updateCustom work again. Empty eggs are passed over: they still wait for
// their level-up.
void GVSkillTowerSpiderNest::tryToRespawnEggs() {
    // This is called from the end of the mother's own sequence; clearing her actions first keeps
    // two of her animations from overlapping.
    mother->stopAllActions();
    for (int i = 0; i < kEggCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (eggStates[at] != SpiderNestEggStatus::Hatched) continue;
        // Marked before the egg is visible, so that the next call moves on to another egg. The
        // respawning flag keeps updateCustom from hatching it meanwhile.
        eggStates[at] = SpiderNestEggStatus::Laid;
        mother->runAction(engine::Sequence::create(
            engine::Spawn::create(
                animate(mother, kLayAnimations[i]),
                engine::Sequence::create(
                    engine::DelayTime::create(respawnDelays[at]),
                    engine::CallFunc::create(guardCall([this, i] {
                        playEggAnimation(i, "eggIn", SpiderNestEggStatus::Laid);
                    })))),
            engine::CallFunc::create(guardCall([this] { tryToRespawnEggs(); }))));
        return;
    }
    mother->runAction(engine::Sequence::create(
        animate(mother, "out"), engine::CallFunc::create(guardCall([this] { respawning = false; })),
        engine::Hide::create()));
}

// Runs up to 1.6 s after the decision to hatch, so the owner and the stage are looked up again and
// may be gone. The spawn offset counts from the tower's position, not from the egg's.
void GVSkillTowerSpiderNest::hatchEgg(int egg) {
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    GVStage* scene = GVStage::current();
    if (tower == nullptr || scene == nullptr) return;
    const auto at = static_cast<size_t>(egg);
    GVTarget* aim = eggTargets[at];
    GVUnit* spider = GVUnitFactory::getInstance()->createUnit(
        kSpiderType, tower, tower->getArmyType(), 0, 0, 1, tower->getPosition() + spawnOffsets[at]);
    if (spider == nullptr) return;
    scene->addUnitToLayer(spider, nullptr);
    const float dx = static_cast<float>(GVUtils::randomInt(-kRallySpread, kRallySpread));
    const float dy = static_cast<float>(GVUtils::randomInt(-kRallySpread, kRallySpread));
    // Spread around the middle of the path so that spiders with the same enemy do not share one
    // spot: draws of 15 and -15 turn (100, 50) into (115, 35).
    spider->setHomePoint(aim->getPathCenterPosition() + Vec2(dx, dy));
    // If the enemy died in the meantime the spider still gets its home point but starts no block.
    if (aim->isTargetAlive()) spider->startBlock(aim->getObject());
}

bool GVSkillTowerSpiderNest::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // Measures from the unit's present position, without looking ahead, and accepts no unit when
    // the owner is not a tower.
    const auto* tower = dynamic_cast<const GVTower*>(getOwner());
    return tower != nullptr && GVUtils::isInsideRange(tower->getRangeCenter(), unit->getPosition(),
                                                      0.0f, static_cast<float>(getRange()),
                                                      Vec2(0.0f, 0.0f));
}

void GVSkillTowerSpiderNest::removeTarget(GVGameObject* object) {
    GVSkill::removeTarget(object);
    // Eggs in their hatching delay still hold records of their own, which the base call does not
    // know; clearing them keeps hatchEgg from sending a spider at the removed object.
    for (GVTarget* record : eggTargets) record->clearIfObject(object);
}

// Each level-up goes through the whole "spawns_config" list again, so webs are added to those of
// earlier levels. Entries that are not maps are skipped.
void GVSkillTowerSpiderNestStickyWeb::levelUp() {
    GVSkill::levelUp();
    GVGameObject* ownerObject = getOwner();
    const Value& spawns = get(data, "spawns_config");
    if (ownerObject == nullptr || !skill_record::isList(spawns)) return;
    for (const Value& entry : spawns.asValueVector()) {
        if (!skill_record::isMap(entry)) continue;
        const ValueMap& web = entry.asValueMap();
        const Vec2 offset = melee_effects::pointOf(get(web, "position_offset"));
        const float scale = skill_record::floatOr(web, "scale", 1.0f);
        // An entry with "delay" 0.5 gets its web after 0.5 to 0.8 s, so webs with equal delays do
        // not appear at the same instant.
        const float delay = GVUtils::randomFloat(0.0f, kWebDelayJitter) +
                            skill_record::floatOr(web, "delay", 0.0f);
        // Offset and scale are captured by value, since the locals are gone when the call runs.
        scheduleOn(ownerObject, delay, [this, offset, scale] { spawnWeb(offset, scale); });
    }
}

// The position is taken from the owner when the delay is over, not when the level-up happened.
void GVSkillTowerSpiderNestStickyWeb::spawnWeb(const Vec2& offset, float scale) {
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    if (ownerObject == nullptr) return;
    GVCommonObject* web = GVCommonObjectFactory::getInstance()->createObject(
        mapAt(data, "web_config"), ownerObject->getPosition() + offset, nullptr, nullptr);
    if (web == nullptr) return;
    web->setScale(scale);
    if (scene != nullptr) scene->addDecal(web);
}
