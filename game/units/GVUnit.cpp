/*
 * Turns a settings record into a unit in play, then answers for its owner, its aim points and its
 * walking route. init() builds in a fixed order: the shared game-object setup, then skills,
 * walking, blocking, stats, looks and stage factors, and near the end the registration with the
 * stage. Later steps read fields that earlier ones set, so moving a step can change the result.
 * armyType splits much of the work: 0 is the enemy side, scaled by difficulty and stage, and other
 * values are the allied side. A route is held goal first and used up from its back, and taking its
 * last point moves the unit's home there.
 */
#include "game/units/GVUnit.h"

#include <cmath>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVParentFollower.h"
#include "game/core/GVModifierCalls.h"
#include "game/core/GVStage.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/level/GVAStar.h"
#include "game/level/GVAStarNode.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameDifficulty.h"
#include "game/core/GVMovement.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVOwnerTower.h"
#include "game/units/GVPetKeeper.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnitLevelGains.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnitSelector.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

using engine::isPresent;

using engine::valueAt;

using engine::mapOf;

// The units table's "default_config".
const ValueMap& defaultConfig() {
    return mapOf(valueAt(GameSettings::getInstance()->unitsSettings, "default_config"));
}

// An offset record ("x", "y"); (0, 0) when absent or not a map.
Vec2 offsetOf(const Value& value) {
    if (value.getType() != Value::Type::MAP) return Vec2::ZERO;
    const ValueMap& map = value.asValueMap();
    return Vec2(valueAt(map, "x").asFloat(), valueAt(map, "y").asFloat());
}

// The terrain mask of a list of terrain values; 1 (open ground) without one.
int terrainMask(const Value& value) {
    // Only a list is read as a mask; a lone number in the record, say 4, still gives 1.
    if (value.getType() != Value::Type::VECTOR) return 1;
    return GVUtils::combineFlags(value.asValueVector());
}

}  // namespace

GVUnit::GVUnit() {
    // Units walk every fixed step once they are in the scene.
    joinsUpdate = true;
}

// Null both when there is no owner and when the owner gives no tower through asTower(); getOwner()
// tells the two cases apart.
GVTower* GVUnit::getOwnerTower() const {
    GVOwnerTower* tower = getOwner();
    return tower != nullptr ? tower->asTower() : nullptr;
}

// The two fields describe one tower and must change together. Null clears both, since a
// dynamic_cast of null gives null.
void GVUnit::setOwnerTower(GVOwnerTower* tower) {
    // The handle is the tower as a game object: it reads null once the
    // tower has left play, and the tower's side goes with it.
    owner = dynamic_cast<GVGameObject*>(tower);
    ownerSide = tower;
}

GVUnit::~GVUnit() {
    clearRoute();
    if (touchListener != nullptr) {
        // The dispatcher may be null here, so the removal depends on it, but the unit's own
        // reference to the listener is dropped either way.
        if (getEventDispatcher() != nullptr)
            getEventDispatcher()->removeEventListener(touchListener);
        touchListener->release();
    }
    setSelector(nullptr);
    releaseFocusMarker();
    setAlertIcon(nullptr);
    // The interface keeps showing the bar it was given (hidden by the death).
    if (bossBar != nullptr) bossBar->release();
    setSquad(nullptr);
    if (shadowSprite != nullptr) shadowSprite->release();
    releasePetSkills();
}

void GVUnit::addPetSkill(GVPetKeeper* skill) {
    if (skill == nullptr) return;
    holdKeeper(petSkills, skill);
}

void GVUnit::releasePetSkills() { petSkills.clear(); }

// Retains the new sprite before it releases the old one, and returns early for the same sprite so
// the count stays even. Null just drops the current sprite; the destructor releases the last one.
void GVUnit::setShadowSprite(engine::Sprite* sprite) {
    if (sprite == shadowSprite) return;
    if (sprite != nullptr) sprite->retain();
    if (shadowSprite != nullptr) shadowSprite->release();
    shadowSprite = sprite;
}

bool GVUnit::initWithOwner(const ValueMap& config, GVOwnerTower* ownerTower, int unitLevel,
                           const Vec2& position) {
    // The tower is recorded only after init() has succeeded, so a failed call leaves the owner as
    // it was, and the steps inside init() cannot rely on this tower being set.
    if (!init(config, unitLevel, position)) return false;
    setOwnerTower(ownerTower);
    return true;
}

// Null when the unit has no skill with that id and also when the skill found is not a shield.
GVUnitShield* GVUnit::getShieldSkillById(const std::string& id) const {
    return dynamic_cast<GVUnitShield*>(getSkillBase(id));
}

// Reuses the skill under the key "shield" when there is one and hands it the new points, so
// repeated calls do not pile up shields. Otherwise it builds one from the definition for
// `unitLevel`.
void GVUnit::applyShieldValue(int points, int unitLevel) {
    if (auto* shield = dynamic_cast<GVUnitShield*>(getSkillBaseByKey("shield"))) {
        shield->resetShieldPoints(points);
        return;
    }
    ValueMap record = GameSettings::getInstance()->getDefinition("skill_shield_units", unitLevel);
    // A definition without a key gets the one searched for above, so the next call finds this
    // skill and resets it.
    if (!isPresent(record["key"])) record["key"] = "shield";
    // Replaces any points the definition brings for the level; it has to be written before make()
    // reads the record.
    record["shield_points"] = points;
    if (GVSkillBase* skill = GVSkillBase::make(this, record)) {
        skills.add(skill);
        // The first shield found stays the one the damage path asks; a later one joins the skill
        // list only.
        if (unitShield == nullptr) setShieldSkill(dynamic_cast<GVUnitShield*>(skill));
    }
}

// The shared setup is the only step that can fail; past it, init() runs to the end and returns
// true. From there on the unit's values are read from `data`, not from `config`.
bool GVUnit::init(const ValueMap& config, int unitLevel, const Vec2& position) {
    if (!initWithData(config, position)) return false;
    // Skills the damage path asks directly.
    for (GVSkillBase* skill : skills) {
        // The cast gives null for other kinds of skill, so the search goes on until the first
        // shield turns up.
        if (unitShield == nullptr) setShieldSkill(dynamic_cast<GVUnitShield*>(skill));
        if (recentlyDamagedSkill == nullptr && skill->getKey() == "refresh_recently_damaged") {
            recentlyDamagedSkill = skill;
        }
    }
    // Needs armyType to be settled already, since a record without its own value takes that of its
    // army.
    walkType = readArmyDefault("walk_type");
    if (walkType == WalkPath) inPathMargin = true;
    if (isPresent(data["walk_direction"])) walkDirection = data["walk_direction"].asInt();
    if (data["walk_trail"].getType() == Value::Type::MAP) {
        walkTrailCooldown = valueAt(data["walk_trail"].asValueMap(), "cooldown").asFloat();
        walkTrailTimer = walkTrailCooldown;
    }
    refreshWalkTrail();
    terrainsAllowedPath = terrainMask(data["terrains_allowed_path"]);
    terrainsAllowedRally = terrainMask(data["terrains_allowed_rally"]);
    // A movement that the setup has already given the unit is kept; "in_line" is only the
    // fallback.
    if (getMovement() == nullptr) {
        setMovement(GVMovementFactory::getInstance()->createMovement(
            this, ValueMap{{"key", Value("in_line")}}));
    }
    if (isPresent(data["swap_type"])) setSwapType(data["swap_type"].asString());
    // Read before readOffsets(), which tests it to decide whether the unit carries a coin.
    gems = data["gems"].asInt();
    deathOnFloor = data["death_on_floor"].asBool();
    // Read before readStats(), which uses it to choose the field that receives the armor value.
    armorType = data["armor_type"].asInt();
    receivedDamageFactor = 1.0f;

    // A short corpse fade is a leftover of old records: anything under 5 s
    // but 0 becomes the standard 2.5 s unless the record insists.
    fadeTime = isPresent(data["fade_time"]) ? data["fade_time"].asFloat() : 2.5f;
    // A record with 3 fades for 2.5 s, one with 6 keeps 6, one with 0 keeps 0, and one with 3 and
    // "force_fade_time" keeps 3.
    if (fadeTime != 0.0f && fadeTime < 5.0f && !data["force_fade_time"].asBool()) fadeTime = 2.5f;

    readOffsets();
    readTargetPriority();
    blockType = readArmyDefault("block_type");
    blockRange = data["block_range"].asInt();
    blockXPosition = data["block_x_position"].asInt();
    partner.reset();
    sideSlotCounts[0] = sideSlotCounts[1] = sideSlotCounts[2] = 0;
    sideSlot = 0;
    // The filter captures this unit by raw pointer, so no copy of it may be called after the unit
    // is gone.
    blockFilter = [this](GVUnit* target) { return canBlock(target); };
    hasBlockCustomFills = data["block_custom_fills"].getType() == Value::Type::MAP;
    canBeBlockedFlag = isPresent(data["can_be_blocked"]) ? data["can_be_blocked"].asBool() : true;
    readSpeed();
    flying = data["flying"].asBool();
    // The state value mirrors the `flying` field; both are set here from the same key so that they
    // agree.
    setStateValue("isFlying", flying ? 1 : 0);
    rtsMeleeRange = valueAt(defaultConfig(), "rts_melee_range").asFloat();

    experience = 0.0f;
    // readStats() looks up health and armor for this level, so the field has to be set first.
    level = unitLevel;
    readStats();
    setSkillsLevel(level);
    // After the skills' levels, which read their own shield points again.
    if (isPresent(data["shield"])) applyShieldValue(data["shield"].asInt(), unitLevel);
    stunCounter = 0;

    skulls = data["skulls"].asInt();
    gold = data["gold"].asInt();
    // Tells an absent key from one set to false: with a fallback of true, an absent key gives true
    // while an explicit false stays false.
    const auto flag = [this](const char* key, bool fallback) {
        const Value& value = data[key];
        return isPresent(value) ? value.asBool() : fallback;
    };
    canBeTargetedFlag = flag("can_be_targeted", true);
    canBeSelected = flag("can_be_selected", true);
    selectFromTower = flag("select_from_tower", true);
    flipOnFacing = flag("flip_on_facing", true);
    bloodType = isPresent(data["blood_type"]) ? data["blood_type"].asString() : "red";
    if (const std::string sound = data["init_sound"].asString(); !sound.empty()) {
        if (GVGameSoundEngine* engine = GVGameSoundEngine::getInstanceIfCreated()) engine->playSound(sound);
    }
    tauntSound = data["taunt_sound"].asString();
    deathSound = data["death_sound"].asString();
    delayDeathSound = data["delay_death_sound"].asFloat();
    hasIdleBlock = hasAnimationNamed("idleBlock");
    boss = data["is_boss"].asBool();
    warlord = data["is_warlord"].asBool();
    modifierImmune = data["is_modifier_immune"].asBool();
    canChangeIdlePositionOutPathFlag = data["can_change_idle_position_out_path"].asBool();
    forwardDamageToParent = data["forward_damage_to_parent"].asBool();
    triggerDeathAchievements = flag("trigger_death_achievements", true);
    canBeSetFirstFrameWalking = flag("can_be_seted_first_frame_walking", true);
    canBeModifiedArmorFlag = flag("can_be_modified_armor", true);
    createSelectorAndFocusMarker();
    updateShadowPositionFlag = data["update_shadow_position"].asBool();
    createShadow();
    deathPrefix = data["death_prefix"].asString();

    updateFacingAngles();
    createHealthBars();
    createTouchListener();
    createDecos();
    runLevitate();
    if (const Value& height = data["height"]; isPresent(height)) {
        // The body stands raised inside the unit; a layered body also
        // raises the point others aim at.
        const float raised = height.asFloat();
        if (animationKind == KindLayered && getLayeredBody() != nullptr) {
            getLayeredBody()->setPosition(Vec2(0.0f, raised));
            setHeight(raised);
        } else if (animationKind == KindExoSkeleton && getExoSkeleton() != nullptr) {
            getExoSkeleton()->setPosition(Vec2(0.0f, raised));
        }
    }
    tickSkillsPlaced();
    createAttachedUnits();
    // Comes after readSpeed() and readStats(), so the stage's opening modifiers meet a unit whose
    // speed and health are already filled in.
    applyStageFactors();
    initialised = true;
    // Level gains of skills wait for the stats above, which they add to.
    for (GVSkillBase* skill : skills) {
        if (auto* gains = dynamic_cast<GVUnitLevelGains*>(skill)) gains->applyPendingGains();
    }
    if (const std::string sound = data["loop_sound"].asString(); !sound.empty()) {
        if (GVGameSoundEngine* engine = GVGameSoundEngine::getInstanceIfCreated()) {
            // The handle is kept because the sound outlasts this call and can only be reached
            // through it later.
            loopSoundHandle = engine->playSound(sound);
        }
    }
    GVStage::gradeColours(this);
    setScale(0.9f);

    // The first enemy of a type in this save is announced to the player
    // (the stage's HUD does; outside a stage there is no one to tell).
    if (armyType == 0 && isPresent(data["notification"]) && !data["ignore_notification"].asBool()) {
        if (GVStage* scene = GVStage::current()) scene->announceNewEnemy(getName());
    }
    if (armyType == 0 && canBeTargetedFlag) createAlertIcon();
    if (GVStage* scene = GVStage::current()) scene->registerGameObject(this);
    active = true;
    // Home starts at the spawn point; popRouteWaypoint() moves it when a route is used up.
    setHomePoint(position);
    return true;
}

// The unit's own record wins, even with an explicit 0. Without an entry there, the value comes
// from the tower defense settings of its army: "valdren" for armyType 0, "qorvath" for the others.
int GVUnit::readArmyDefault(const char* key) {
    const Value& own = data[key];
    if (isPresent(own)) return own.asInt();
    const ValueMap& modes = GameSettings::getInstance()->gameModesSettings;
    const ValueMap& armies =
        mapOf(valueAt(mapOf(valueAt(modes, "tower_defense")), "army_settings"));
    const ValueMap& army = mapOf(valueAt(armies, armyType == 0 ? "valdren" : "qorvath"));
    return valueAt(army, key).asInt();
}

void GVUnit::readOffsets() {
    hitPosition = offsetOf(data["hit_position"]);
    linePosition = offsetOf(data["line_position"]);
    headPosition = offsetOf(data["head_position"]);
    // Has to follow the head offset above, since the coin hangs 5 units over it: a head at y 40
    // puts the coin's offset at 45.
    if (gems >= 1) {
        // The chest a carrier drops shows as a coin above its head.
        if (engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("nextwave_coin_0004.png")) {
            coin->setScale(0.7f);
            coin->setPosition(GVUtils::offsetFromAnchor(this, headPosition.x, headPosition.y + 5.0f));
            addChild(coin);
        }
    }
    deathPosition = offsetOf(data["death_position"]);
    footPosition = offsetOf(data["foot_position"]);
    engaged = false;
    fighting = false;
}

void GVUnit::readTargetPriority() {
    // The priority indexes the army lists, which grow to hold it: a
    // negative one would index before the first list and a huge one would
    // allocate lists without end.
    const int asked = data["target_priority"].asInt();
    // Stored as asked first, then corrected: -3 becomes 0 and anything above kMaxTargetPriority
    // becomes that limit. The log names the value from the record, so the faulty entry can be
    // found.
    targetPriority = asked;
    if (asked < 0 || asked > kMaxTargetPriority) {
        targetPriority = asked < 0 ? 0 : kMaxTargetPriority;
        engine::log("GVUnit: \"%s\" has target_priority %d; using %d", getName().c_str(), asked,
                    targetPriority);
    }
}

void GVUnit::readSpeed() {
    const float speed = data["speed"].asFloat();
    setWalkSpeed(speed);
    baseSpeed = speed;
    const Value& own = data["speed_block"];
    const Value& fallback = valueAt(defaultConfig(), "speed_block");
    // The unit's own value wins, then the one in the default config, then the walking speed. With
    // speed 40, no own value and a default of 60, the result is 60.
    blockSpeed = isPresent(own) ? own.asFloat() : isPresent(fallback) ? fallback.asFloat() : speed;
}

// Multiplies the speed factors, and for enemies the damage factor, onto what the unit already has,
// so it must run once per unit: a stage multiplier of 1.2 applied twice would give 1.44. Outside a
// stage nothing changes.
void GVUnit::applyStageFactors() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    const int challengeId = valueAt(scene->getChallengeData(), "challenge_id").asInt();
    if (armyType != 0) {
        setSpeedFactor(getSpeedFactor() * scene->getAlliesSpeedMultiplier());
        difficultyDamageFactor = GameDifficulty::getInstance()->getDamageModifier(
            scene->getWorldName(), scene->getStageIndex(), challengeId);
    } else {
        setDamageFactor(getDamageFactor() * scene->getEnemyDamageMultiplier());
        setSpeedFactor(getSpeedFactor() * scene->getEnemiesSpeedMultiplier());
        // Assigned rather than multiplied, so the booster's share stays apart from the damage
        // factor set above.
        levelDamageFactor = scene->getBoosterEnemyDamageMultiplier();
    }
    const engine::ValueVector modifiers = scene->getModifiersOnInit();
    if (!modifiers.empty()) {
        applyModifierDescriptions(this, engine::Value(modifiers), 1, 0, kModifierNoArmy, nullptr);
    }
}

// Scales an enemy's health by difficulty and drops the fraction; a result too large for an int is
// held at the limit. Outside a stage the lookup uses an empty world name, stage 0 and challenge 0.
int GVUnit::computeEnemyBaseHealth(int value) const {
    GVStage* scene = GVStage::current();
    const std::string world = scene ? scene->getWorldName() : std::string();
    const int stage = scene ? scene->getStageIndex() : 0;
    const int challengeId = scene ? valueAt(scene->getChallengeData(), "challenge_id").asInt() : 0;
    const float difficulty =
        GameDifficulty::getInstance()->getHealthModifier(world, getName(), stage, challengeId);
    return engine::truncateSaturating<int>(value * difficulty);
}

// The chance belongs to whoever holds this unit; without a holder it is 0.
float GVUnit::getDotChance() const {
    const GVGameObject* carrier = getHolder();
    return carrier != nullptr ? carrier->getDotChance() : 0.0f;
}

void GVUnit::readStats() {
    const Value& record = data["health"];
    // No "health" entry means the unit cannot be hurt, which is not the same as an entry of 0.
    // Armor is not read in this case.
    if (!isPresent(record)) {
        maxHealth = 0;
        health = 0;
        invulnerable = true;
    } else {
        GVStage* scene = GVStage::current();
        const int value = GVUtils::getIntForLevel(level, record);
        if (armyType != 0) {
            float factor = 1.0f;
            // The factor is assigned, not multiplied, so a booster listed twice does not stack.
            for (const std::string& name : GameBoosters::getInstance()->getActiveBoosters()) {
                if (name != "units_hp") continue;
                factor = valueAt(GameBoosters::getInstance()->getBoosterConfig(name),
                                 "allies_hp_multiplier")
                             .asFloat();
            }
            // Allies round to the nearest whole: 150 health with a factor of 1.25 is 187.5 and
            // becomes 188. The product is taken in double because a float no longer holds every
            // whole number above 16,777,216.
            maxHealth = engine::truncateSaturating<int32_t>(std::round(static_cast<double>(factor) * value));
        } else {
            const int base = computeEnemyBaseHealth(value);
            const float stageFactor = scene ? scene->getEnemyHealthMultiplier() : 1.0f;
            // Enemies truncate a second time here. With 105 health, difficulty 1.5 and stage
            // factor 1.1, the base is 157 and the result 172, while a single truncation at the end
            // would give 173.
            maxHealth = engine::truncateSaturating<int32_t>(stageFactor * base);
        }
        health = maxHealth;
        // One number fills one of two fields: armorType 0 puts it in `armor`, any other value in
        // `magicArmor`. The other field is left as it was.
        const int armorValue = GVUtils::getIntForLevel(level, data["armor"]);
        (armorType == 0 ? armor : magicArmor) = armorValue;
    }
    if (isInfoShown()) postInfoChanged();
    // Runs for units without health too, so their skills still learn the level.
    for (GVSkillBase* skill : skills) skill->activateOnLevel(level);
}

void GVUnit::createSkills() {
    GVGameObject::createSkills();
    // The defaults every unit carries come after its own skills and never
    // repeat a key the unit already has.
    const Value& defaults = valueAt(defaultConfig(), "skills");
    if (defaults.getType() != Value::Type::VECTOR) return;
    for (const Value& entry : defaults.asValueVector()) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& description = entry.asValueMap();
        // Checked against the live list, so the base call above has to run first; otherwise a
        // default could take the place of the unit's own version of a skill.
        if (getSkill(valueAt(description, "key").asString()) != nullptr) continue;
        if (GVSkillBase* skill = GVSkillBase::make(this, description)) {
            skills.add(skill);
        }
    }
}

void GVUnit::initCustomFills() {
    static const std::pair<const char*, int32_t> kDefaults[] = {
        {"canBleed", 1},          {"canSummonZombies", 1},  {"hasDeepDevilCloud", 0},
        {"canSpawnOnDeath", 1},   {"isVehicle", 0},         {"mindControlled", 0},
        {"polymorphed", 0},       {"petrified", 0},         {"isConsumed", 0},
        {"isFlying", 0},          {"isFrozenFlavorsStunned", 0},
        {"isStunned", 0},         {"canTwister", 1},        {"onTwister", 0},
        {"isTired", 0},           {"onTransform", 0},
    };
    // Defaults go in first so that "custom_fills" can override them by name or add names of its
    // own.
    for (const auto& [name, value] : kDefaults) setStateValue(name, value);
    const Value& fills = data["custom_fills"];
    if (fills.getType() != Value::Type::MAP) return;
    // Stored as 1 or 0 only, so a fill can switch a state on or off but cannot carry a count.
    for (const auto& [name, value] : fills.asValueMap()) setStateValue(name, value.asBool() ? 1 : 0);
}

void GVUnit::onInitFinished() {
    // Decided by name alone: every unit that shares the equipped hero's name counts as the hero.
    hero = getName() == CardManager::getInstance()->getEquippedHeroUnit();
}

void GVUnit::setupAnimations() {
    // A unit builds its body from its record's "animations"; one without
    // them keeps its plain sprite as its body, which mirrors like any other.
    animationKind = KindSprite;
    const Value& animations = data["animations"];
    if (animations.getType() == Value::Type::MAP) initAnimations(animations.asValueMap());
    // Set after the animations are built and before the idle one starts, so the first idle run
    // already uses the record's choice.
    if (isPresent(data["idle_animation"])) idleAnimation = data["idle_animation"].asString();
    runIdleAnimation();
}

void GVUnit::cancelRallyDrag() {
    // Only a drag in progress has a line to hide. A soldier in a squad draws it through the squad,
    // a lone unit through itself.
    if (rallyMode) {
        if (squad != nullptr) {
            squad->hideRallyLine();
        } else {
            hideRallyLine();
        }
    }
    rallyMode = false;
}

void GVUnit::pause() {
    GVGameObject::pause();
    // A drag cannot survive a pause: its line is hidden and rally mode ends. resume() does not
    // bring it back, so the player has to start again.
    cancelRallyDrag();
    paused = true;
}

void GVUnit::resume() {
    GVGameObject::resume();
    paused = false;
}

// Every condition must hold at once; a stun counter above zero is enough to stop an active unit.
bool GVUnit::canAct() const { return active && !suspended && !halted && stunCounter <= 0; }

Vec2 GVUnit::getHitPosition() const { return getAnchorWorldPosition() + hitPosition; }

// A holder comes first, then a followed parent, then the unit itself. The holder is asked through
// the same method, so a chain of holders is climbed until one answers for itself.
Vec2 GVUnit::getTargetPosition() const {
    if (GVGameObject* carrier = getHolder()) return carrier->getTargetPosition();
    // A pet stands in for its parent when asked where it is.
    if (auto* follow = dynamic_cast<GVParentFollower*>(getFollowParentSkillBase())) {
        return follow->getFloorPosition();
    }
    return getPosition();
}

GVUnit* GVUnit::getPartner() const { return partner.get(); }

// Sets this side of the pair only; the other unit's partner is not touched.
void GVUnit::setPartner(GVUnit* unit) { partner = unit; }

// --- Routes ---

void GVUnit::computeRoute(const Vec2& point) {
    // Cleared before the finder is looked up, so a call outside a stage, or without a finder,
    // leaves an empty route and not the old one.
    clearRoute();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    GVAStar* finder = layer ? layer->getAStar() : nullptr;
    if (finder == nullptr) return;
    const Vec2 from = getPosition();
    // The search starts where the unit stands now and may cross only terrain in its path mask; the
    // rally mask plays no part here.
    route = finder->findPath(terrainsAllowedPath, from.x, from.y, point.x, point.y);
}

Vec2 GVUnit::popRouteWaypoint() {
    // An empty route also answers (0, 0), which looks like a real point, so check that the route
    // has waypoints before taking one.
    if (route.empty()) return Vec2::ZERO;
    // The next waypoint is the last entry: a route stored as C, B, A is walked A, B, C. The
    // position is copied before pop_back(), because the list may hold the last reference to the
    // node.
    const Vec2 point = route.back()->getPosition();
    route.pop_back();
    // Taking the goal, not arriving at it, makes it the new home.
    if (route.empty()) setHomePoint(point);
    return point;
}

void GVUnit::setRoute(const std::vector<GVAStarNode*>& waypoints) {
    // The new list holds its nodes before the old one lets go.
    route = GVRetainedList<GVAStarNode>(waypoints);
}

void GVUnit::clearRoute() {
    route.clear();
}
