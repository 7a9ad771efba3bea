/*
 * Sends a whirlwind along a path that hides the units it catches, hurts held and nearby units, and
 * sets the captives down again further on. init starts the spawn animation, playInitAnimation and
 * startLoop lead on to the moving phase, and from then on update calls advance until it reports
 * the end; finish then plays the last animation and onEndAnimationDone removes the object. The
 * shared state is eatenUnits: tryEatUnit fills it, while releases, deaths, forgetObject and
 * cleanup take units out.
 */
#include "game/objects/stage/COTwister.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/stage/WeatherSupport.h"
#include "game/uikit/GVRetained.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVPetKeeper.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

constexpr int kNoLimit = 0;
constexpr int kTopLayerZ = 2;
constexpr int kEffectsZ = 3;
constexpr float kTopLayerFadeOut = 1.4f;
// How long the global status effect is renewed for on every step.
constexpr float kGlobalRenewal = 0.033f;

void announce(const char* event, GVUnit* unit) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, unit);
}

// Each axis is moved by 15 to 30 points one way or the other and never by less, so a unit is not
// sent exactly onto the point itself.
int randomOffset() {
    const int amount = GVUtils::randomInt(15, 30);
    return amount * GVUtils::randomSign();
}

Vec2 randomOffsetPoint() {
    // x is drawn in a statement of its own because C++ does not fix the order in which the
    // arguments of a call are evaluated.
    const int x = randomOffset();
    return Vec2(static_cast<float>(x), static_cast<float>(randomOffset()));
}

}  // namespace

COTwister* COTwister::create(ValueMap record, const Vec2& position, GVTarget* target,
                             GVGameObject* source) {
    return createInstance<COTwister>(record, position, target, source);
}

COTwister::~COTwister() {
    // Gives back the reference taken in createTopLayer. fadeTopLayerOut sets the pointer to null
    // when it has already done so, which prevents a second release.
    if (topLayer != nullptr) topLayer->release();
}

// Values in stats_data win over those init has read, so this has to run after them. releaseTime is
// always worked out anew here: a duration of 6 gives 3.96, and with release_units_at_end it gives
// 6, so that no captive is let go by time before finish puts them down together.
void COTwister::configure(const ValueMap& record) {
    const Value& stats = valueAt(record, "stats_data");
    if (stats.getType() != Value::Type::MAP || stats.asValueMap().empty()) return;
    const ValueMap& s = stats.asValueMap();
    if (isPresent(s, "duration")) duration = valueAt(s, "duration").asFloat();
    releaseTime =
        valueAt(record, "release_units_at_end").asBool() ? duration : duration * 0.66f;
    if (isPresent(s, "max_targets")) maxTargets = valueAt(s, "max_targets").asInt();
}

bool COTwister::init(ValueMap record, Vec2 position, GVTarget* target,
                     GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    GVStage* scene = GVStage::current();
    if (scene != nullptr) {
        const gvDataPath place = scene->findNearestPathNode(position, 25, false, 0, false, false);
        path = place.path;
        lane = place.subpath;
        node = place.node;
    }
    waiting = true;
    ended = false;
    nodesTravelled = 0;

    const int sign = valueAt(data, "sign").asInt();
    // advance heads for node - nodeStep, so the two signs travel in opposite directions along the
    // path.
    nodeStep = kNodesPerSign * sign;
    speed = valueAt(data, "speed").asFloat();
    range = valueAt(data, "range").asInt();
    if (isPresent(data, "army_to_eat")) armyToEat = valueAt(data, "army_to_eat").asInt();
    // A record with a duration is limited by time, another by the nodes it travels. The node
    // limits carry the sign because nodesTravelled adds up signed steps and is compared with them.
    if (isPresent(data, "duration")) {
        duration = valueAt(data, "duration").asFloat();
        releaseTime = valueAt(data, "duration_to_release_units").asFloat();
    } else {
        maxNodes = valueAt(data, "max_nodes").asInt() * sign;
        releaseNodes = valueAt(data, "nodes_to_release_units").asInt() * sign;
    }
    configure(data);

    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        initAnimations(animations.asValueMap());
    }
    if (auto* spawn = dynamic_cast<engine::ActionInterval*>(createAnimateAction("spawnLoop"))) {
        runAction(engine::RepeatForever::create(spawn));
    }
    // Until this call leads on to startLoop, waiting stays true and update neither moves the
    // twister nor catches or hurts a unit.
    runAction(GVUtils::createDelayedCall([this] { playInitAnimation(); },
                                         valueAt(data, "spawn_duration").asFloat()));

    if (isPresent(data, "tick_time")) tickTime = valueAt(data, "tick_time").asFloat();
    if (isPresent(data, "damage_type")) damageType = valueAt(data, "damage_type").asInt();
    if (isPresent(data, "damage")) damage = valueAt(data, "damage").asInt();
    if (isPresent(data, "damage_eaten")) damageEaten = valueAt(data, "damage_eaten").asInt();
    if (isPresent(data, "damage_area")) damageArea = valueAt(data, "damage_area").asFloat();
    if (isPresent(data, "screen_effects_delay_min")) {
        screenEffectsDelayMin = valueAt(data, "screen_effects_delay_min").asFloat();
    }
    if (isPresent(data, "screen_effects_delay")) {
        screenEffectsDelay = valueAt(data, "screen_effects_delay").asFloat();
    }
    // The duration of the status effect goes before screen_effects_time, so the screen effects
    // last as long as the modifier's own record says. This must be settled before createTopLayer,
    // which derives the duration of the clouds from it.
    const Value& global = valueAt(data, "global_modifier");
    if (global.getType() == Value::Type::MAP && isPresent(global.asValueMap(), "duration")) {
        screenEffectsTime = valueAt(global.asValueMap(), "duration").asFloat();
    } else if (isPresent(data, "screen_effects_time")) {
        screenEffectsTime = valueAt(data, "screen_effects_time").asFloat();
    }
    if (const float opacity = valueAt(data, "top_layer_opacity").asFloat(); opacity > 0.0f) {
        createTopLayer(opacity);
    }
    return true;
}

void COTwister::createTopLayer(float opacity) {
    topLayer = engine::LayerColor::create(engine::Color4B(0, 0, 100, 0));
    // The pointer is used again in fadeTopLayerOut and the destructor, so the twister holds a
    // reference of its own besides that of the layer's parent.
    topLayer->retain();
    topLayer->setPosition(Vec2::ZERO);
    topLayer->setContentSize(engine::Size(1080.0f, 600.0f));
    topLayer->setOpacity(0);
    topLayer->setAnchorPoint(Vec2::ZERO);
    if (GVStage* scene = GVStage::current()) {
        scene->addToTopLayer(topLayer, kTopLayerZ);
    }
    const auto peak = static_cast<uint8_t>(engine::truncateSaturating<int>(opacity));
    topLayer->runAction(engine::Sequence::create(
        engine::FadeTo::create(1.0f, peak), engine::DelayTime::create(1.3f),
        engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(2.0f, 70), engine::DelayTime::create(1.3f),
            engine::FadeTo::create(2.0f, peak), engine::DelayTime::create(1.3f), nullptr)),
        nullptr));
    // The record is changed inside data, not in a copy. With screenEffectsTime at 10 the clouds
    // get a duration of 11, one second longer than the effects.
    Value& clouds = data["clouds"];
    if (clouds.getType() != Value::Type::MAP) return;
    ValueMap& record = clouds.asValueMap();
    record["duration"] = screenEffectsTime + 1.0f;
    record["fadein"] = 1.0f;
    record["fadeout"] = 1.4f;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    weather::placeObject(record,
                         Vec2(static_cast<float>(static_cast<int>(window.width * 0.5f)),
                              static_cast<float>(static_cast<int>(window.height + 10.0f))),
                         kEffectsZ);
}

void COTwister::playInitAnimation() {
    // The spawn animation repeats forever and would otherwise go on beside the next one.
    stopAllActions();
    auto* once = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction("init"));
    if (once == nullptr) {
        // Without an "init" animation the loop starts directly, since startLoop is what clears
        // waiting.
        startLoop();
        return;
    }
    runAction(engine::Sequence::create(once, engine::CallFunc::create([this] { startLoop(); }),
                                       nullptr));
}

void COTwister::startLoop() {
    waiting = false;
    if (const Value& sound = valueAt(data, "loop_sound"); sound.getType() == Value::Type::MAP) {
        playSounds(sound.asValueMap());
    }
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(createAnimateAction("loop"))) {
        runAction(engine::RepeatForever::create(loop));
    }
}

void COTwister::update(float dt) {
    GVGameObject::update(dt);
    // ended keeps the twister still while its last animation plays, and also keeps finish from
    // being called a second time.
    if (waiting || ended) return;
    if (!advance(dt)) finish();
    if (damage > 0 || damageEaten > 0) damageTick(dt);
    globalModifierTick(dt);
    screenEffectsTick(dt);
}

// Makes one step and returns false when the run is over: the node ahead is blocked, the node limit
// is reached or the time is up. update answers false with finish.
bool COTwister::advance(float dt) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->isPathNodeBlocked(path, node - nodeStep, true)) return false;
    const Vec2 target = scene->getPathNodePosition(path, lane, node - nodeStep);
    const Vec2 at = getPosition();
    const float angle = std::atan2(target.y - at.y, target.x - at.x);
    velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    // speed is the distance covered per call; it is not multiplied by dt.
    const Vec2 moved = at + velocity;
    setPosition(moved);
    const double dx = static_cast<double>(target.x) - moved.x;
    const double dy = static_cast<double>(target.y) - moved.y;
    // Arrival is declared within one step plus a small margin, so the twister does not step past
    // the node and turn back. With speed 2 and a target 5 points away, the first step leaves 3,
    // which is not below 2.1; the second leaves 1 and counts as arrived.
    if (std::sqrt(dx * dx + dy * dy) < static_cast<double>(speed) + 0.1) {
        nodesTravelled += nodeStep;
        if (!pathEnded && !scene->isPathNodeBlocked(path, node - nodeStep, true)) {
            node -= nodeStep;
        } else {
            pathEnded = true;
        }
        // Switching lanes at each node makes the twister weave across the path. Lane 0 leads to 2,
        // and both 1 and 2 lead to 0.
        lane = lane == 0 ? 2 : 0;
        // A limit of 0 means none. The test is for equality, so the limit takes effect when it is
        // a multiple of nodeStep.
        if (maxNodes != 0 && nodesTravelled == maxNodes) return false;
    }
    if (duration > 0.0f) {
        elapsed += dt;
        if (elapsed >= duration) return false;
        if (elapsed < releaseTime) {
            eatUnitsInRange();
        } else {
            releaseStep(dt);
        }
    } else if (std::abs(nodesTravelled + releaseNodes) < std::abs(maxNodes)) {
        eatUnitsInRange();
    } else {
        releaseStep(dt);
    }
    return true;
}

void COTwister::releaseStep(float dt) {
    // Captives come out one at a time, picked at random, with kReleaseInterval between them. With
    // nobody held the timer keeps falling, so the next release need not wait.
    if (releaseTimer > 0.0f || eatenUnits.empty()) {
        releaseTimer -= dt;
        return;
    }
    const int index = GVUtils::randomInt(0, static_cast<int>(eatenUnits.size()) - 1);
    GVUnit* unit = eatenUnits[static_cast<size_t>(index)];
    releaseUnit(unit);
    dropHeld(unit);
    releaseTimer = kReleaseInterval;
}

bool COTwister::dropHeld(GVUnit* unit) {
    return eatenUnits.erase(unit);
}

void COTwister::eatUnitsInRange() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->getLayerEntities() == nullptr) return;
    // The walk over the units is used for its callback, which does the catching; the count it
    // returns is not needed.
    scene->getLayerEntities()->countUnits(
        armyToEat, kNoLimit, [this](GVUnit* unit) { return tryEatUnit(unit); }, nullptr, true);
}

bool COTwister::tryEatUnit(GVUnit* unit) {
    if (!unit->canBeTargeted() && !unit->isStealthed()) return false;
    // eatenCount is not lowered by a release, so max_targets caps the units caught in total and
    // not those held at once. With a cap of 3, a fourth is refused even after the first three are
    // back. A cap below 1 means no limit.
    if (maxTargets >= 1 && eatenCount >= maxTargets) return false;
    if (unit->isDead()) return false;
    if (!GVUtils::isInsideRange(getPosition(), unit->getAnchorWorldPosition(), 0.0f,
                                static_cast<float>(range), Vec2::ZERO)) {
        return false;
    }
    if (unit->isBoss() || unit->isWarlord()) return false;
    if (const Value& fills = valueAt(data, "custom_fills"); fills.getType() == Value::Type::MAP) {
        // Each named state must have the wanted value, true standing for 1 and false for 0; one
        // mismatch is enough to refuse the unit.
        for (const auto& [name, wanted] : fills.asValueMap()) {
            if (!unit->hasStateValue(name, wanted.asBool() ? 1 : 0)) return false;
        }
    }
    // Listeners are told before the unit is changed, so they still see it visible and with its
    // modifiers.
    announce("twister_eat", unit);
    unit->removeAllModifiers();
    unit->setVisible(false);
    unit->setCanUseSkills(false);
    // cleanup reads this state to tell a unit still held from one already put down.
    unit->setStateValue("onTwister", 1);
    // Held out of sight, the unit is out of the player's hands: a drag
    // under way ends, and no new one may start until it is let go.
    unit->cancelRallyDrag();
    unit->setCanBeMoved(false);
    unit->deactivate(false);
    GVStage* scene = GVStage::current();
    if (scene != nullptr && scene->getSelectedObject() == unit) {
        scene->setSelectedObject(nullptr);
        unit->deselect();
        unit->setCanBeSelectedRecursive(false);
    }
    eatenUnits.push_back(unit);
    ++eatenCount;
    return true;
}

// Undoes what tryEatUnit did to the unit. The return to the path is skipped when the stage has no
// such path, but the unit becomes visible and active again either way.
void COTwister::releaseUnit(GVUnit* unit) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    const auto lanePath = layer != nullptr ? layer->getPath(path) : nullptr;
    if (lanePath != nullptr && lanePath->getNodeCount() > 0) {
        // The random shift spreads captives over nearby nodes; near an end of the path it could
        // leave the lane, hence the clamp.
        const int at =
            weather::clampToLane(node + GVUtils::randomInt(-3, 3), lanePath->getNodeCount());
        unit->setPathPosition(gvDataPath{path, lane, at});
        const Vec2 point = scene->getPathNodePosition(path, lane, at) + Vec2(0.0f, 5.0f);
        unit->setPosition(point);
        // The home point has to be set before the squad and the pets are arranged, because both
        // gather around it.
        unit->setHomePoint(point);
        if (!unit->isDead()) unit->walkOnPath(25, 0, true, 50, false, false);
    }
    // Restored from the unit's own record and not simply set to true, so a unit that could not be
    // moved before stays that way.
    unit->setCanBeMoved(unit->getData()["can_be_moved"].asBool());
    unit->setVisible(true);
    unit->setCanUseSkills(true);
    unit->setCanBeSelectedRecursive(true);
    unit->activate();
    unit->setStateValue("onTwister", 0);
    announce("twister_release", unit);
    if (GVSquad* squad = unit->getSquad()) {
        squad->distributeUnits(unit->getHomePoint(), 120, Vec2::ZERO, false, false, false);
    }
    if (GVGameObject* holder = unit->getHolder(); holder != nullptr && holder->isVisible()) {
        unit->moveToRally(false, false, holder->getWalkTarget() + randomOffsetPoint());
    }
    // The unit's followers (its pets) gather around where it was put down,
    // each at an offset of its own. Held: a move may end a pet's stay.
    const Vec2 home = unit->getHomePoint();
    orderPets(unit->getPetSkills(), [&home](GVPetKeeper* keeper) {
        const GVRetainedList<GVUnit> pets(keeper->getPetList());
        for (GVUnit* pet : pets) pet->moveToRally(false, false, home + randomOffsetPoint());
    });
}

void COTwister::damageTick(float dt) {
    tickTimer += dt;
    if (tickTimer < tickTime) return;
    tickTimer = 0.0f;
    // A held unit that dies leaves the list during the walk.
    {
        const GVRetainedList<GVUnit> held(eatenUnits.items());
        for (GVUnit* unit : held) damageEatenUnit(unit);
    }
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->getLayerEntities() == nullptr) return;
    scene->getLayerEntities()->countUnits(
        armyToEat, kNoLimit, [this](GVUnit* unit) { return damageUnitInArea(unit); }, nullptr,
        false);
}

void COTwister::damageEatenUnit(GVUnit* unit) {
    // Health equal to the damage counts as fatal: 30 against 30 goes to the kill below, while 31
    // takes ordinary damage.
    if (unit->getHealth() > damageEaten) {
        unit->receiveDamage(damageEaten, damageType, 0, nullptr, nullptr, 0.0f);
        return;
    }
    // Leaving the list may give up a reference to the unit, so this one keeps it alive until
    // instakill has returned.
    const GVRetained<GVUnit> hold(unit);
    dropHeld(unit);
    unit->instakill(false, false, nullptr);
}

bool COTwister::damageUnitInArea(GVUnit* unit) {
    if (unit->isDead()) return false;
    if (!GVUtils::isInsideRange(getPosition(), unit->getAnchorWorldPosition(), 0.0f, damageArea,
                                Vec2::ZERO)) {
        return false;
    }
    unit->receiveDamage(damage, damageType, 0, nullptr, nullptr, 0.0f);
    return true;
}

void COTwister::globalModifierTick(float dt) {
    globalTimer += dt;
    if (valueAt(data, "global_modifier").getType() != Value::Type::MAP) return;
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->getLayerEntities() == nullptr) return;
    scene->getLayerEntities()->countUnits(
        armyToEat, kNoLimit, [this](GVUnit* unit) { return applyGlobalModifier(unit); }, nullptr,
        false);
}

bool COTwister::applyGlobalModifier(GVUnit* unit) {
    // Works on a copy, since a shortened duration written to data would shrink again on the next
    // step.
    ValueMap description = valueAt(data, "global_modifier").asValueMap();
    const float d = valueAt(description, "duration").asFloat();
    // An effect meant to outlast the twister is given the excess on each step: 10 against a
    // duration of 6 applies 4, so it runs on for about 4 seconds after the last step. A shorter
    // one, say 5 against 8, is renewed briefly until globalTimer reaches 5.
    if (d > duration) {
        description["duration"] = d - duration;
    } else if (d - globalTimer <= 0.0f) {
        return false;
    } else {
        description["duration"] = kGlobalRenewal;
    }
    GVModifierFactory::getInstance()->applyModifiers(unit, Value(description), level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    return true;
}

// May be called more than once, as the null pointer makes later calls do nothing. After the
// release the layer's parent keeps it until RemoveSelf takes it away at the end of the fade.
void COTwister::fadeTopLayerOut() {
    if (topLayer == nullptr) return;
    topLayer->stopAllActions();
    topLayer->runAction(engine::Sequence::create(engine::FadeTo::create(kTopLayerFadeOut, 0),
                                                 engine::RemoveSelf::create(true), nullptr));
    topLayer->release();
    topLayer = nullptr;
}

void COTwister::screenEffectsTick(float dt) {
    // Once the time has been exceeded the timer stands still, so the screen effects do not come
    // back.
    if (screenEffectsTimer > screenEffectsTime) return;
    screenEffectsTimer += dt;
    if (screenEffectsTimer > screenEffectsTime) {
        fadeTopLayerOut();
        return;
    }
    screenEffectsSpawnTimer += dt;
    if (screenEffectsSpawnTimer < screenEffectsInterval) return;
    const Value& effects = valueAt(data, "screen_effects");
    if (!isPresent(effects)) return;
    screenEffectsSpawnTimer = 0.0f;
    screenEffectsInterval = GVUtils::randomFloat(screenEffectsDelayMin, screenEffectsDelay);
    if (effects.getType() == Value::Type::VECTOR) {
        for (const Value& entry : effects.asValueVector()) {
            if (entry.getType() == Value::Type::MAP) spawnScreenEffect(entry.asValueMap(), true);
        }
    } else if (effects.getType() == Value::Type::MAP) {
        spawnScreenEffect(effects.asValueMap(), false);
    }
}

void COTwister::spawnScreenEffect(const ValueMap& description, bool high) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float x = GVUtils::randomFloat(20.0f, window.width - 20.0f);
    // In a window 600 high, entries of a list appear between 450 and 620, partly above the top
    // edge, and a single record between 150 and 450.
    const float y = high ? GVUtils::randomFloat(window.height * 0.75f, window.height + 20.0f)
                         : GVUtils::randomFloat(window.height * 0.25f, window.height * 0.75f);
    weather::placeObject(description,
                         Vec2(static_cast<float>(static_cast<int>(x)),
                              static_cast<float>(static_cast<int>(y))),
                         kEffectsZ);
}

void COTwister::finish() {
    // A captive put down may leave play at once, and the list with it.
    {
        const GVRetainedList<GVUnit> held(eatenUnits.items());
        for (GVUnit* unit : held) releaseUnit(unit);
    }
    // The endless loop animation must stop before the end animation is started, as a later call
    // would stop that one too.
    stopAllActions();
    ended = true;
    stopLoopingSound();
    if (const Value& sound = valueAt(data, "end_sound"); sound.getType() == Value::Type::MAP) {
        playSounds(sound.asValueMap());
    }
    auto* end = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction("end"));
    // A missing "end" animation is replaced by an empty delay, so that onEndAnimationDone still
    // runs and removes the twister.
    runAction(engine::Sequence::create(end != nullptr ? end : engine::DelayTime::create(0.0f),
                                       engine::CallFunc::create([this] { onEndAnimationDone(); }),
                                       nullptr));
}

void COTwister::onEndAnimationDone() {
    // Emptied before the removal, whose cleanup would otherwise walk these units again.
    eatenUnits.clear();
    fadeTopLayerOut();
    removeFromParentAndCleanup(true);
}

void COTwister::forgetObject(GVGameObject* object) {
    GVCommonObject::forgetObject(object);
    // A unit that leaves the game must not stay in the list, where a later release or damage tick
    // would still reach it.
    if (auto* unit = dynamic_cast<GVUnit*>(object)) dropHeld(unit);
}

void COTwister::cleanup() {
    // Captives still held when the twister goes some other way than its end
    // come back into play.
    const GVRetainedList<GVUnit> held = std::move(eatenUnits);
    for (GVUnit* unit : held) {
        // finish leaves the units it has put down in the list until its animation is over. Their
        // onTwister state is 0 by then, so they are not released twice if the twister is removed
        // in between.
        if (unit->hasStateValue("onTwister", 1) && !unit->hasLeftGame()) releaseUnit(unit);
    }
    fadeTopLayerOut();
    GVCommonObject::cleanup();
}
