#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"
#include "game/level/GVPath.h"
#include "game/units/GVUnitShield.h"
#include "game/uikit/focus/GVFocusGO.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class GVAStarNode;
class GVFocusMarker;
class GVStage;
class GVHealthBar;
class GVHealthBarBoss;
class GVModifierOnDamage;
class GVModifierShield;
class GVOwnerTower;
class GVPetKeeper;
class GVSkill;
class GVSkillShield;
class GVSkillUnitAnimationDodge;
class GVSkillUnitSpikedArmor;
class GVSquad;
class GVTower;
class GVUnitSelector;

// Every walking or flying creature of a stage: enemies that walk the paths,
// soldiers around their rally points, heroes, summons. A unit is configured
// once from its definition record (its entry of "units_settings.plist",
// stamped by the unit factory) and then updated every fixed step: it ticks
// its skills and status effects and walks, along a lane of a path (walk
// type 1), straight to a point (0), along an A* route (3), or not at all (2).
//
// Pointers to other units, skills and the owner tower are weak handles or
// plain pointers into lists this unit owns; nothing here keeps another
// object alive. Keyboard and controller focus reach a unit through its
// focus adaptor, the second base.
class GVUnit : public GVGameObject, public GVFocusGO {
public:
    // Walk types of the record's "walk_type".
    enum WalkType : int32_t { WalkFree = 0, WalkPath = 1, WalkStationary = 2, WalkRouted = 3 };
    // Facing sectors.
    enum Sector : int32_t { SectorNone = 0, SectorUp = 1, SectorDown = 2, SectorLeft = 3, SectorRight = 4 };

    // Target priorities index the army lists; a record may not ask for
    // more lists than this.
    static constexpr int kMaxTargetPriority = 15;

    ~GVUnit() override;

    GVUnit* asUnit() override { return this; }

    // --- Set-up ---
    // Reads the definition record; false only when the game object's own
    // initialisation fails.
    virtual bool init(const engine::ValueMap& config, int level, const engine::Vec2& position);
    // `init`, then keeps the tower that made the unit.
    virtual bool initWithOwner(const engine::ValueMap& config, GVOwnerTower* owner, int level,
                               const engine::Vec2& position);
    // The level-dependent health and armour; run again when the level
    // changes.
    void readStats();
    // An enemy's health before the stage's own multiplier: `value` times the
    // difficulty's factor for this unit on this stage, truncated.
    int computeEnemyBaseHealth(int value) const;
    // The record's "shield": the points of the unit's "shield" skill, or a
    // shield built from the "skill_shield_units" definition.
    void applyShieldValue(int points, int unitLevel);
    // True once `init` has read the whole record.
    bool isInitialised() const { return initialised; }
    void createSkills() override;
    // Units that walk free stand exactly on the point they reach.
    bool snapsOnArrival() const override { return walkType != WalkPath; }
    void initCustomFills() override;
    void setupAnimations() override;
    // A unit of the equipped hero card's type is the player's hero.
    void onInitFinished() override;
    // The health bar keeps its side of the unit and the modifiers' effects
    // turn with it.
    void setFlippedX(bool flipped) override;
    void pause() override;
    void resume() override;

    // --- Per step ---
    void update(float dt) override;
    bool canAct() const;
    bool isStunned() const { return stunCounter > 0; }
    // Health below 1 and not invulnerable.
    bool isDead() const { return !invulnerable && health < 1; }
    // The record's "can_be_selected": whether the player may select it.
    bool getCanBeSelected() const { return canBeSelected; }

    // --- Walking ---
    virtual void stopWalking();
    // Drops what a melee block put on the walk: its walk prefix
    // ("block_walk_prefix") and its trail ("block_trail"); plays nothing.
    void clearWalkPrefix();
    void walkOnPath(int reach, int advance, bool skipResume, int step, bool randomLane,
                    bool useCurrentPath);
    bool resumeWalking();
    virtual bool moveToRally(bool engage, bool quiet, const engine::Vec2& point);
    void walkFree();
    void walkToPoint(const engine::Vec2& point);
    void headForCurrentNode();
    void updateWalking();
    void advanceAlongPath();
    void onFreeWalkArrived();
    // Drops a piece of the record's "walk_trail" under the unit once its
    // interval has run out.
    void emitWalkTrail();
    // The record's "taunt_sound", when it has one.
    void playTauntSound();
    bool isMoving() const { return destination.x != 0.0f || destination.y != 0.0f; }
    const engine::Vec2& getDestination() const { return destination; }
    void setDestination(const engine::Vec2& point) { destination = point; }
    // The home point (the position at creation, later the rally point).
    const engine::Vec2& getHomePoint() const { return getWalkTarget(); }
    void setHomePoint(const engine::Vec2& point) { setWalkTarget(point); }

    // --- Facing and animations ---
    virtual void faceTowards(bool runAnimation, float x, float y);
    void faceX(float x);
    virtual void runWalkAnimation();
    // Poses the unit on the first frame of a sector's walk, without walking
    // (units whose record forbids it keep their pose).
    void setFirstWalkFrame(int sector);
    virtual void runIdleAnimation();
    void setIdleAnimation(const std::string& name) { idleAnimation = name; }
    bool shouldUseIdleBlock() const;
    virtual void updateFacingAngles();
    virtual void stopActions();
    // Whether the record's "animations" define `name`.
    bool hasAnimationNamed(const std::string& name) const;
    // The name of the animation last started (walk or idle).
    const std::string& getCurrentAnimation() const { return currentAnimation; }
    int getFacingSector() const { return facingSector; }
    // The facing the unit had as its latest skill cast started (the start
    // stops the walk, which clears the facing itself).
    int getCastFacingSector() const { return castFacingSector; }
    // Sets the one-shot suffix of the next idle animation name.
    virtual void setIdleAnimationSuffix(const std::string& suffix) { idleSuffix = suffix; }
    // While set, starting a walk leaves the current animation running (a
    // skill that casts while the unit walks).
    virtual void setKeepAnimationWhileWalking(bool keep) { keepAnimationWhileWalking = keep; }
    bool isKeepingAnimationWhileWalking() const { return keepAnimationWhileWalking; }
    // Forgets the sector the walk animation was chosen for, so that the next
    // walk step chooses a walk animation again.
    void clearWalkFacing() {
        facingSector = SectorNone;
        walkAnimationSector = SectorNone;
    }
    // Prefix of the unit's directional animation names (empty for most).
    const std::string& getAnimationPrefix() const { return walkPrefix; }
    void setWalkPrefix(const std::string& prefix) { walkPrefix = prefix; }

    // --- Path places and predictions ---
    gvDataPath getPathPosition(bool ignoreLane, int offset) const;
    // Puts the unit on a path place. The path stretches hear of it when it
    // is spawned there or walks onto a node, not here.
    void setPathPosition(const gvDataPath& place);
    void updatePathMarginFlag(int path = -1, int node = -1);
    engine::Vec2 getLaneNodePosition(int index) const;
    engine::Vec2 getCurrentNodePosition() const { return getLaneNodePosition(nodeIndex); }
    engine::Vec2 predictPosition(bool legalOnly, float nodeSpacing, float time) const;
    gvDataPath predictPathPosition(bool ignoreLane, float time) const;
    engine::Vec2 getCenterLanePosition(bool lookAhead, float time) const;
    engine::Vec2 predictPointAlongLane(int index, float time) const;
    int getNodeIndex() const { return nodeIndex; }
    // Nodes on the unit's lane (0 off a path).
    int getLaneNodeCount() const { return laneNodes ? static_cast<int>(laneNodes->size()) : 0; }
    int getPathIndex() const { return pathIndex; }
    int getLane() const { return lane; }
    bool isInPathMargin() const { return inPathMargin; }
    void setRejoinPath(bool value) { rejoinPath = value; }

    // --- Routes ---
    void computeRoute(const engine::Vec2& point);
    engine::Vec2 popRouteWaypoint();
    void clearRoute();
    size_t getRouteLength() const { return route.size(); }
    // The waypoints, the goal first (consumed from the back).
    const std::vector<GVAStarNode*>& getRoute() const { return route.items(); }
    // Holds the new waypoints and lets go of the old ones.
    void setRoute(const std::vector<GVAStarNode*>& waypoints);

    // --- Melee blocking ---
    // Blocker roles of the record's "block_type".
    enum BlockType : int32_t {
        BlockBlocker = 0,
        BlockBlockable = 1,
        BlockPassive = 2,
        BlockHeld = 3
    };
    // The blocker search, run every step while the unit is active.
    void findBlockTarget();
    // The search filter: the target is in block range of this unit's
    // centre, blockable and alive; one that already has a partner is kept
    // as a fallback and refused.
    virtual bool canBlock(GVUnit* target);
    // Claims `target` and walks to the place beside it.
    void startBlock(GVUnit* target);
    // Where this blocker stands beside its partner; an extra blocker takes a
    // side slot on the partner.
    engine::Vec2 getBlockPosition();
    // The blocker arrived: face the partner, fight.
    void startFight();
    // Drops a partner that is no longer valid.
    void checkBlockPartner();
    // This unit leaves its side of the relation.
    void releaseBlock();
    // This unit and the target fight where this unit stands.
    void engageInPlace(GVUnit* target);
    // Engaged in a melee block: a blocker (type 0) fighting its partner
    // (with `mutualOnly`, only when it is that partner's own blocker), a
    // blocked unit (type 1) whose blocker fights, or an engaged type 3 unit.
    bool isInMelee(bool mutualOnly) const;
    // Held by a living (or invulnerable) enemy partner that is itself
    // partnered, with this unit for a blocked unit (type 1).
    bool isBlockedByEnemy() const;
    // Whether the unit is in a fight by its block type.
    bool isInFight() const;
    // Idle (with `runIdle`) and face the partner when nothing else starts.
    void resumeOrFacePartner(bool runIdle);
    void onSkillsFinished() override;
    // A cast holds the unit: it stops walking (the walk resumes after it).
    void onSkillStarted() override;
    const engine::Vec2& getBlockPositionPoint() const { return blockPosition; }
    int getSideSlot() const { return sideSlot; }
    int getSideSlotCount(int slot) const {
        return slot >= 1 && slot <= 2 ? sideSlotCounts[slot] : 0;
    }
    int getBlockRange() const { return blockRange; }
    int getBlockXPosition() const { return blockXPosition; }
    GVUnit* getFallbackBlockTarget() const { return fallbackBlockTarget.get(); }

    // --- Selection, touch and player commands ---
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // A tap on the unit: it becomes the stage's selected object.
    void onSelected();
    void select() override;
    void deselect() override;
    void showSelection();
    // The move command: walks toward (or, with a squad, places the squad
    // around) the farthest reachable point on a path toward `point`.
    bool performActionAt(int actionType, const engine::ValueMap& params,
                         const engine::Vec2& point) override;
    void cancelAction() override {}
    void showRallyLine(const engine::Vec2& point);
    void hideRallyLine();
    void clearRallyMode() { rallyMode = false; }
    // Ends a rally drag the player has in progress: its line goes (the
    // squad's, for a squad member) and the drag flag clears.
    void cancelRallyDrag();
    bool isRallyMode() const { return rallyMode; }
    bool isRallyLineShown() const { return rallyLineShown; }
    const engine::Vec2& getRallyPoint() const { return rallyPoint; }
    // Where the unit now holds: a unit that moved by other means than
    // walking (a teleport, a leap) keeps its new place.
    void setRallyPoint(const engine::Vec2& point) { rallyPoint = point; }
    // The unit and, through its pet skills, its pets and theirs.
    void setCanBeSelectedRecursive(bool value);
    bool canBeSelectedByTouch() const { return canBeSelected; }
    void joinSquad(GVSquad* value) { setSquad(value); }
    bool isSelected() const { return selected; }
    bool isPaused() const { return paused; }
    GVUnitSelector* getSelector() const { return selector; }
    // Retains the new marker and releases the old one.
    void setSelector(GVUnitSelector* marker);
    // Takes the selection marker off the map (it stays the unit's).
    void removeSelectorFromParent();
    // The marker under the unit while it holds the keyboard or controller
    // focus, from the record's "focus_marker"; null when it has none.
    GVFocusMarker* getFocusMarkerObject() const { return focusMarkerObject; }
    // The skill started when the unit was placed on the map; null when
    // none was, or once the unit no longer has it.
    GVSkillBase* getEntrySkill() const;
    void setEntrySkill(GVSkillBase* skill);
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }

    // --- Health bars ---
    void createHealthBars();
    void createOwnHealthBar();
    void createBossBar();
    void updateHealthBars();
    void resetHealthBars();
    GVHealthBar* getHealthBar() const { return healthBar; }
    // A boss's large bar on the interface ("life_bar_boss"), or null.
    GVHealthBarBoss* getBossBar() const { return bossBar; }
    // Shows or hides the bar (nothing without one).
    void setHealthBarVisible(bool visible);

    // --- Damage, health and armour ---
    // The hit's callback: the unit and the hit points it took.
    using DamageCallback = std::function<void(GVUnit*, int)>;
    // Damage kinds: 0 physical, 1 magic, 2 physical against half the
    // armour, 3 true damage; any other kind is not reduced.
    // Applies one hit; true when at least one hit point was taken. A unit
    // that is dead or dying takes nothing.
    bool receiveDamage(int amount, int type, int armourPiercing, const DamageCallback& callback,
                       GVGameObject* source, float penetration);
    // As receiveDamage, but a hit that would kill blows the unit apart (the
    // "fx_unit_explode" death).
    void receiveDamageOrExplode(int amount, int type, int armourPiercing,
                                const DamageCallback& callback, GVGameObject* source,
                                float penetration);
    virtual bool canExplode() const { return true; }
    // What armour of the matching kind leaves of `damage`.
    float applyArmor(float damage, int type, int armourPiercing) const;
    void setHealth(int value);
    void setMaxHealth(int value);
    void heal(int amount);
    void setLevel(int newLevel, int skillLevel);
    // Changes the armour (kind 0) or the magic armour; the change made.
    int modifyArmor(int amount, int kind, bool raiseOnly);
    bool hasArmor() const { return magicArmor > 0 || armor != 0; }
    void addExperience(const std::string& skillId, float amount);
    float getExperience() const { return experience; }
    engine::Vec2 getHeadPosition() const;
    // The head in the unit's own coordinates (mirrored with the body).
    engine::Vec2 getHeadLocalPosition() const;
    // The head's offset from the anchor (the record's "head_position").
    const engine::Vec2& getHeadOffset() const { return headPosition; }
    void setHeadOffset(const engine::Vec2& offset) { headPosition = offset; }
    // The record's "foot_position": where effects at the unit's feet go.
    const engine::Vec2& getFootPosition() const { return footPosition; }
    engine::Vec2 getDeathPosition() const;
    bool wasDamagedRecently() const { return wasDamaged; }
    void clearDamagedRecently() { wasDamaged = false; }
    void markDamagedRecently() { wasDamaged = true; }
    void setReceivedDamageFactor(float value) { receivedDamageFactor = value; }
    void setLevelDamageFactor(float value) { levelDamageFactor = value; }
    void setDifficultyDamageFactor(float value) { difficultyDamageFactor = value; }
    GVSkillShield* getShieldSkill() const { return shieldSkill; }
    GVUnitShield* getUnitShield() const { return unitShield; }
    // The skill under `id` when it is a shield, whichever the damage path
    // asks; null otherwise.
    GVUnitShield* getShieldSkillById(const std::string& id) const;
    void setShieldSkill(GVUnitShield* skill) {
        unitShield = skill;
        shieldSkill = skill != nullptr ? skill->asShieldSkill() : nullptr;
    }
    // The status effects that see each blow first: the shield slot, then
    // the on-damage slot. Each holds one modifier of the unit's own list or
    // null; a new one takes the slot.
    GVModifierShield* getShieldModifier() const { return shieldModifier; }
    void setShieldModifier(GVModifierShield* modifier) { shieldModifier = modifier; }
    GVModifierOnDamage* getOnDamageModifier() const { return onDamageModifier; }
    void setOnDamageModifier(GVModifierOnDamage* modifier) { onDamageModifier = modifier; }
    GVSkill* getRecentlyDamagedSkill() const { return skillOf(recentlyDamagedSkill); }
    void setRecentlyDamagedSkill(GVSkillBase* skill) { recentlyDamagedSkill = skill; }
    // Melee attacks that hit this unit hand their damage to it.
    GVSkillUnitSpikedArmor* getSpikedArmorSkill() const { return spikedArmorSkill; }
    void setSpikedArmorSkill(GVSkillUnitSpikedArmor* skill) { spikedArmorSkill = skill; }
    // Its cooldown restarts whenever the unit comes back to idle.
    void setIdleFlipSkill(GVSkillBase* skill) { idleFlipSkill = skill; }
    // The skill a melee hit asks before it lands; registered by that skill.
    GVSkillUnitAnimationDodge* getDodgeSkill() const { return dodgeSkill; }
    void setDodgeSkill(GVSkillUnitAnimationDodge* skill) { dodgeSkill = skill; }
    // The skill that brings the unit back after death; registered by it.
    GVSkill* getRespawnSkill() const { return skillOf(respawnSkill); }
    void setRespawnSkill(GVSkillBase* skill) { respawnSkill = skill; }
    // Skills told of every hit (after the health changed).
    void addDamageListener(GVSkillBase* skill);
    bool isStealthed() const { return stealthed; }
    void setStealthed(bool value) { stealthed = value; }

    // --- Death, removal and respawn ---
    // The death sequence; it runs once until the unit respawns.
    virtual void die(bool animate, bool playDeathSound, bool bloodDecal, bool askSkills);
    void instakill(bool animate, bool bloodDecal, const DamageCallback& callback);
    void dieWithDeathConfig(const std::string& deathName, const DamageCallback& callback);
    // The units table's named death effect with the unit's own entry over it.
    engine::ValueMap getDeathConfig(const std::string& deathName);
    virtual void runAnimationDeath();
    void runDeathLoop();
    void onDeathAnimationFinished();
    // The corpse fades after the fade time and is removed.
    void removeAfterDeath();
    virtual void addBloodDecal();
    // A splash of the unit's blood ("subtype" its blood type, "red" when the
    // kind has none) made from the description at its hit position, in the
    // layer the description names. Hits of bullets and modifiers leave it.
    void spawnBloodEffect(engine::ValueMap description);
    void payDeathRewards();
    void dropGoldChest();
    void playDeathSound();
    virtual void respawn();
    // Brings a dead soldier back through its tower: hidden and waiting; with
    // `force` or a tower "door" skill it is placed just above the tower,
    // where the door lets it out. A tower without a door respawns it at
    // once and starts its "spawn" skill.
    void respawnFromTower(bool force);
    bool isWaitingForRespawn() const { return waitingForRespawn; }
    // Set while a substitute stands in; cleared when the respawn is called
    // off (the pets of a dying owner).
    void setWaitingForRespawn(bool value) { waitingForRespawn = value; }
    void deactivate(bool forget);
    // Back into play; unit classes with an animation state of their own
    // reset it here.
    virtual void activate();
    // Takes the unit out of the game: at once, or hidden now and out of the
    // lists 1 s later (`deferred`).
    void remove(bool deferred) override;
    // The node's clean-up, then the stage drops the unit from its objects.
    void cleanup() override;
    void finishRemoval();
    // Stops the record's "loop_sound", when it plays.
    void stopLoopSound();
    // The sound the record's "loop_sound" keeps playing; -1 when none.
    int getLoopSoundHandle() const { return loopSoundHandle; }
    // A new unit of `type` that takes this unit's place, state and path
    // position; the caller puts it into play and takes this unit out.
    GVUnit* transformInto(const std::string& type, GVOwnerTower* ownerTower, bool runSpawnSkill,
                          bool keepGold);
    // Takes over the death of the unit it replaces.
    void inheritDeath();
    void forgetObject(GVGameObject* object) override;
    void setGems(int value) { gems = value; }
    bool isDeathAnimationFinished() const { return deathAnimationFinished; }
    // The death animation played is this prefix followed by "Death".
    void setDeathPrefix(const std::string& prefix) { deathPrefix = prefix; }
    const std::string& getDeathPrefix() const { return deathPrefix; }
    // A name set here replaces the one the prefix makes.
    void setDeathAnimationName(const std::string& name) { deathAnimationName = name; }
    const std::string& getDeathAnimationName() const { return deathAnimationName; }
    // Where hits land, the head, status-effect sprites, the health bar and
    // the feet sit, as offsets from the anchor; a unit that takes off moves
    // them up to its flying body and puts them back when it lands.
    struct BodyPoints {
        engine::Vec2 hit, head, modifier, healthBar, foot;
    };
    BodyPoints getBodyPoints() const;
    void setBodyPoints(const BodyPoints& points);
    bool isKeepCorpse() const { return keepCorpse; }
    void setKeepCorpse(bool value) { keepCorpse = value; }
    // Whether the death has been announced (event, rewards) and not undone
    // by a respawn.
    bool isDeathAnnounced() const { return deathAnnounced; }
    // Counted against the card limits of units in play.
    bool isCounted() const { return counted; }
    void setCounted(bool value) { counted = value; }
    // Lane nodes still ahead: the lane's node count less the next node.
    uint64_t getNodesLeft() const;

    // --- Info panel, skill upgrades and ignored status effects ---
    // What the info panel shows for the unit (see GVUnitInfo.cpp).
    engine::ValueMap getInfoData() override;
    // The card's skill upgrades: each listed "key" that names one of the
    // unit's skills makes that skill apply its unlocks, which it reads from
    // this list.
    void setSkillList(const engine::ValueVector& list);
    engine::ValueVector getSkillList() const { return skillList; }
    const std::string& getDisplayName() const { return displayName; }
    // Status effects the unit ignores for a while (a skill making it immune
    // to "stun"); removing drops only the first equal entry, so two skills
    // that each added the name keep it until both have removed it.
    void addExcludedModifier(const std::string& name);
    void removeExcludedModifier(const std::string& name);

    // --- Shadow, levitation and markers ---
    // The record's "shadow": a sprite under the unit (see GVUnitVisuals.cpp).
    virtual void createShadow();
    // A unit flying at a height keeps its shadow on the ground.
    virtual void updateShadowPosition();
    // The record's "levitate": the body floats up and down for ever, the
    // shadow growing and shrinking in step.
    virtual void runLevitate();
    void showShadow();
    void hideShadowOnDeath();
    const std::string& getIdlePrefix() const { return idlePrefix; }
    // Status effects that change how the unit looks prefix its idle
    // animation; the idle animation restarts with the new name.
    void setIdlePrefix(const std::string& prefix);
    // The walk trail's interval; the next trail piece falls one interval on.
    float getWalkTrailCooldown() const { return walkTrailCooldown; }
    void setWalkTrailCooldown(float seconds) { walkTrailCooldown = walkTrailTimer = seconds; }
    // Reads again whether the data holds a walk trail. Whoever puts
    // "walk_trail" into the data or takes it out calls it, so the walking
    // step does not search the data for the key.
    void refreshWalkTrail();
    void setHighlightTint();
    void clearHighlightTint();
    // The alert that points at an enemy from the screen's edge (null for
    // units without one) and its arrow; the level places and turns them.
    GVGameObject* getAlertIcon() const { return alertIcon; }
    void setAlertIcon(GVGameObject* icon);
    GVGameObject* getAlertArrow() const { return alertArrow; }
    // The arrow is the icon's child, set after the icon.
    void setAlertArrow(GVGameObject* arrow) { alertArrow = arrow; }
    // Puts the alert on the interface, pulsing, unless it is there already.
    void showOffscreenAlert();
    // Takes the alert off the interface.
    void hideOffscreenAlert();
    // The pop-up over a priority target that something starts shooting at;
    // at most one per "alert_priority_cooldown".
    void showAlertPriority();
    float getAlertPriorityCooldown() const { return alertPriorityCooldown; }
    // Tag of a skeletal body's float, which a death that stops levitating
    // stops.
    static constexpr int kLevitateActionTag = 91;
    static constexpr int kPendingRemovalTag = 92;

    // --- Positions ---
    virtual engine::Vec2 getHitPosition() const;
    engine::Vec2 getTargetPosition() const override;
    // A carried unit shoots with its carrier's bonus (the chance that its
    // hits leave a lasting effect); 0 standing on its own.
    float getDotChance() const override;

    // --- Accessors ---
    int getWalkType() const { return walkType; }
    int getWalkDirection() const { return walkDirection; }
    int getBlockType() const { return blockType; }
    // Status effects that change sides reset how the unit walks and blocks.
    void setWalkType(int value) { walkType = value; }
    void setWalkDirection(int value) { walkDirection = value; }
    void setBlockType(int value) { blockType = value; }
    int getArmorType() const { return armorType; }
    float getFadeTime() const { return fadeTime; }
    int getSkulls() const { return skulls; }
    int getGold() const { return gold; }
    // The unit pays nothing when it is killed.
    void clearGold() { gold = 0; }
    void setGold(int value) { gold = value; }
    // Replaced by another unit (a transformation): its death pays nothing
    // and death-reward passives ignore it.
    bool isTransformed() const { return transformed; }
    void setTransformed(bool value) { transformed = value; }
    int getGems() const { return gems; }
    int getLevel() const { return level; }
    int getHealth() const { return health; }
    int getMaxHealth() const { return maxHealth; }
    int getArmor() const { return armor; }
    int getMagicArmor() const { return magicArmor; }
    bool isFlying() const { return flying; }
    void setFlying(bool value) { flying = value; }
    // A unit standing on its holder (a tower it belongs to) is a child of
    // the holder's body; these take it off onto the stage and put it back,
    // keeping its place on screen. The holder stays its holder.
    bool isAttachedToHolder() const;
    void detachFromParent();
    // Under the named attach point of the holder's body (the holder itself
    // for an empty name).
    void attachToParentPoint(const std::string& attachPoint);
    bool isActive() const { return active; }
    void setActive(bool value) { active = value; }
    bool canBeBlocked() const { return canBeBlockedFlag; }
    bool canBeTargeted() const { return canBeTargetedFlag; }
    float getReceivedDamageFactor() const { return receivedDamageFactor; }
    float getLevelDamageFactor() const { return levelDamageFactor; }
    float getDifficultyDamageFactor() const { return difficultyDamageFactor; }
    float getRtsMeleeRange() const { return rtsMeleeRange; }
    int getTerrainsAllowedPath() const { return terrainsAllowedPath; }
    int getTerrainsAllowedRally() const { return terrainsAllowedRally; }
    const std::string& getBloodType() const { return bloodType; }
    const std::string& getIdleAnimation() const { return idleAnimation; }
    void setStunCounter(int value) { stunCounter = value; }
    int getStunCounter() const { return stunCounter; }
    // How many stuns wobble the unit and how many hold its node paused; the
    // first to raise a count starts the effect, the last to lower it ends it.
    void setRotateCounter(int value) { rotateCounter = value; }
    int getRotateCounter() const { return rotateCounter; }
    void setPauseCounter(int value) { pauseCounter = value; }
    int getPauseCounter() const { return pauseCounter; }
    // While held, the unit does not resume walking by itself.
    virtual bool isHeld() const { return held; }
    virtual void setHeld(bool value) { held = value; }
    // While halted, the unit ticks neither its skills nor its status effects,
    // and is no target (a unit on its way out of the stage).
    bool isHalted() const { return halted; }
    void setHalted(bool value) { halted = value; }
    // Plays the walk animation of a facing sector and keeps that sector.
    void playWalkAnimation(int sector);
    // The facing sector the walk animation follows (0 when standing).
    int getWalkAnimationDirection() const { return facingSector; }
    void setWalkAnimationDirection(int sector) { facingSector = sector; }
    void setCanBeBlocked(bool value) { canBeBlockedFlag = value; }
    // While clear the unit neither walks nor looks for melee blocks by
    // itself (a skill moves it).
    bool isWalkingAndBlocking() const { return walkingAndBlocking; }
    void setWalkingAndBlocking(bool value) { walkingAndBlocking = value; }
    void setCanBeTargeted(bool value) { canBeTargetedFlag = value; }
    // While clear the unit can be neither touched nor selected.
    bool isTouchable() const { return touchable; }
    void setTouchable(bool value) { touchable = value; }
    // The sprite drawn on the ground under the unit, or null. The unit keeps
    // a reference, so the shadow may be lent to another parent (a lifted
    // unit leaves it on the ground) and come back.
    engine::Sprite* getShadowSprite() const { return shadowSprite; }
    void setShadowSprite(engine::Sprite* sprite);
    // The tower the unit belongs to, null once it has left play.
    GVTower* getOwnerTower() const;
    void setOwnerTower(GVOwnerTower* tower);
    // The same tower as the unit sees it.
    GVOwnerTower* getOwner() const { return owner ? ownerSide : nullptr; }
    GVUnit* getPartner() const;
    void setPartner(GVUnit* unit);
    bool isEngaged() const { return engaged; }
    void setEngaged(bool value) { engaged = value; }
    bool isFighting() const { return fighting; }
    void setFighting(bool value) { fighting = value; }
    // Engaged where it stands (`engageInPlace`) rather than by walking to a
    // claimed target: it holds its block from there.
    bool holdsBlockInPlace() const { return engaged && blockHeldInPlace; }

    // The accessor pairs of the unit, in their slot order.
    GVSquad* getSquad() const { return squad; }
    // Retains the new squad and releases the old one.
    void setSquad(GVSquad* value);
    bool isSpawningOnDeath() const { return spawningOnDeath; }
    void setSpawningOnDeath(bool value) { spawningOnDeath = value; }
    std::string getSwapType() const { return swapType; }
    void setSwapType(const std::string& value) { swapType = value; }
    bool isSuspended() const { return suspended; }
    void setSuspended(bool value) { suspended = value; }
    std::string getIdleSuffix() const { return idleSuffix; }
    void setIdleSuffix(const std::string& value) { idleSuffix = value; }
    bool isSpawning() const { return spawning; }
    void setSpawning(bool value) { spawning = value; }
    GVSkill* getMovementSkill() const { return skillOf(movementSkill); }
    void setMovementSkill(GVSkillBase* skill) { movementSkill = skill; }
    // The skill that walks the unit back when it is put down off its path;
    // registered by that skill.
    GVSkill* getReturnToPathSkill() const { return skillOf(returnToPathSkill); }
    // The unit's pet skills in creation order, each retained; they register
    // themselves.
    void addPetSkill(GVPetKeeper* skill);
    void releasePetSkills();
    const std::vector<GVPetKeeper*>& getPetSkills() const { return petSkills.items(); }
    void setReturnToPathSkill(GVSkillBase* skill) { returnToPathSkill = skill; }
    bool isRaisable() const { return raisable; }
    // Removed with a delay and still in the scene: a hidden body the scene
    // takes away a second later, which a necromancer may raise.
    bool isPendingRemoval() const;
    void setRaisable(bool value) { raisable = value; }
    bool isLevitating() const { return levitating; }
    void setLevitating(bool value) { levitating = value; }
    bool isHero() const { return hero; }
    void setHero(bool value) { hero = value; }
    bool isBoss() const { return boss; }
    void setBoss(bool value) { boss = value; }
    bool isWarlord() const { return warlord; }
    void setWarlord(bool value) { warlord = value; }
    bool forwardsDamageToParent() const { return forwardDamageToParent; }
    void setForwardsDamageToParent(bool value) { forwardDamageToParent = value; }
    bool isModifierImmune() const { return modifierImmune; }
    void setModifierImmune(bool value) { modifierImmune = value; }
    bool isInvulnerable() const { return invulnerable; }
    void setInvulnerable(bool value) { invulnerable = value; }
    bool canChangeIdlePositionOutPath() const { return canChangeIdlePositionOutPathFlag; }
    void setCanChangeIdlePositionOutPath(bool value) { canChangeIdlePositionOutPathFlag = value; }
    bool exitsAtPathEnd() const { return exitsAtPathEndFlag; }
    void setExitsAtPathEnd(bool value) { exitsAtPathEndFlag = value; }
    bool isDying() const { return dying; }
    void setDying(bool value) { dying = value; }
    bool canBeModifiedArmor() const { return canBeModifiedArmorFlag; }
    void setCanBeModifiedArmor(bool value) { canBeModifiedArmorFlag = value; }
    int getTargetPriority() const { return targetPriority; }
    void setTargetPriority(int value) { targetPriority = value; }
    bool isInSkillAnimation() const { return inSkillAnimation; }
    void setInSkillAnimation(bool value) { inSkillAnimation = value; }
    bool isPolymorphForm() const { return polymorphForm; }
    void setPolymorphForm(bool value) { polymorphForm = value; }
    std::string getKillerName() const { return killerName; }
    void setKillerName(const std::string& value) { killerName = value; }
    // The object whose projectile left this unit on the stage (null for a
    // unit of a wave or a tower, or once that object is gone): lets a skill
    // count only the units it placed itself.
    GVGameObject* getSpawnedBy() const { return spawnedBy.get(); }
    void setSpawnedBy(GVGameObject* object) { spawnedBy = object; }

protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVOwnerTower* owner, int level);
    GVUnit();

    // Reads "walk_type" or "block_type", falling back on the army's default
    // in "game_modes_settings.plist".
    int readArmyDefault(const char* key);
    void readOffsets();
    void readSpeed();
    void readTargetPriority();
    void applyStageFactors();
    // The sector of a heading in whole degrees.
    int sectorForAngle(int angle) const;
    // Mirrors toward x when the unit mirrors on facing.
    void mirrorToward(float x);
    // Starts the unit's `name` animation as a loop, tagged `tag` unless it
    // is -1 (the engine's "no tag").
    void startAnimation(const std::string& name, int tag = -1);
    // The walk loop of the facing sector and the idle loop (with its prefix
    // and pending suffix), started without stopping what runs.
    void startWalkLoop();
    void startIdleLoop();
    std::string walkAnimationName(int sector) const;
    // The lane's last node index (0 for an empty lane).
    int lastNodeIndex() const;
    // The point the blocker search is centred on.
    engine::Vec2 getBlockCentre() const;
    // The target side of a claim: it stops and fights this unit as its main
    // partner.
    void becomeMainPartnerOf(GVUnit* target);
    // The scene's answer to a move command that cannot be carried out.
    bool failMove(const engine::Vec2& point);
    // Where a move order to `point` takes this unit: the point itself for a
    // unit that may stand off the paths, else the path point the scene picks
    // among samples of the line from here (only those inside the owner
    // tower's range with `keepInRange`). False when the order cannot be
    // carried out.
    bool findMoveDestination(GVStage* scene, const engine::Vec2& point, bool keepInRange,
                             engine::Vec2& destination) const;
    // A touch location in the world's space.
    engine::Vec2 toWorldPoint(const engine::Vec2& location) const;
    void createSelectorAndFocusMarker();
    // Takes the focus marker off the map and lets it go.
    void releaseFocusMarker();
    // Enemies that can be targeted carry an alert that points at them from
    // the screen's edge while they are out of sight.
    void createAlertIcon();
    void createTouchListener();

    // Members in declaration order; see the definition record.
    std::function<bool(GVUnit*)> blockFilter;
    bool deathOnFloor = false;
    bool active = false;
    bool inPathMargin = false;
    int32_t armorType = 0;
    GVHealthBar* healthBar = nullptr;  // a child
    GVHealthBarBoss* bossBar = nullptr;  // retained; on the interface
    int32_t lifeBarOffsetX = 0;
    float fadeTime = 2.5f;
    int32_t skulls = 0;
    int32_t gold = 0;
    float receivedDamageFactor = 1.0f;
    bool wasDamaged = false;
    int32_t walkType = 0;
    engine::Vec2 destination;
    int32_t facingSector = SectorNone;
    int32_t walkAnimationSector = SectorNone;
    int32_t castFacingSector = SectorNone;
    int32_t stunCounter = 0;
    int32_t rotateCounter = 0;
    int32_t pauseCounter = 0;
    bool held = false;
    bool halted = false;
    bool touchable = true;
    engine::Sprite* shadowSprite = nullptr;  // retained
    float walkTrailCooldown = 0.0f;
    float walkTrailTimer = 0.0f;
    bool walkTrailOn = false;
    GVLanePtr laneNodes;
    int32_t pathIndex = -1;
    int32_t nodeIndex = 0;
    int32_t lane = 0;
    bool rejoinPath = false;
    bool transformed = false;
    int32_t walkDirection = 0;
    bool flying = false;
    bool hidden = false;
    bool engaged = false;
    GVWeak<GVUnit> partner;
    int32_t blockType = 0;
    int32_t blockRange = 0;
    int32_t blockXPosition = 0;
    int32_t sideSlotCounts[3] = {0, 0, 0};
    int32_t sideSlot = 0;
    // A candidate that passed the filter but already had a partner.
    GVWeak<GVUnit> fallbackBlockTarget;
    GVWeak<GVGameObject> spawnedBy;
    bool canBeBlockedFlag = true;
    bool walkingAndBlocking = true;
    engine::Vec2 blockPosition;
    bool fighting = false;
    // Set by `engageInPlace`; a claim of either side clears it.
    bool blockHeldInPlace = false;
    float rtsMeleeRange = 0.0f;
    bool keepCorpse = false;
    bool deathAnimationFinished = false;
    bool waitingForRespawn = false;
    std::string walkPrefix;
    std::string deathPrefix;
    std::string deathAnimationName;
    std::string idlePrefix;
    bool canBeTargetedFlag = true;
    int32_t level = 1;
    float experience = 0.0f;
    GVUnitSelector* selector = nullptr;  // retained
    GVFocusMarker* focusMarkerObject = nullptr;  // retained
    // Kept by id: a skill the unit drops must not be answered later.
    std::string entrySkillId;
    GVGameObject* alertIcon = nullptr;   // retained
    // The sound the record's "loop_sound" keeps playing; -1 when none.
    int loopSoundHandle = -1;
    GVGameObject* alertArrow = nullptr;  // a child of the icon
    std::string bloodType = "red";
    engine::Vec2 hitPosition, headPosition, deathPosition, footPosition, linePosition;
    GVWeak<GVGameObject> owner;         // the tower may leave play first
    GVOwnerTower* ownerSide = nullptr;  // `owner` as its units see it
    bool canBeSelected = true;
    bool selectFromTower = true;
    GVSquad* squad = nullptr;  // retained
    bool flipOnFacing = true;
    bool hasIdleBlock = false;
    int32_t terrainsAllowedPath = 1;
    int32_t terrainsAllowedRally = 1;
    bool spawningOnDeath = false;
    std::string swapType;
    bool suspended = false;
    std::string idleSuffix;
    bool spawning = false;
    GVSkillBase* movementSkill = nullptr;  // one of the unit's own skills
    GVSkillBase* returnToPathSkill = nullptr;  // one of the unit's own skills
    GVRetainedList<GVPetKeeper> petSkills;
    bool raisable = false;
    bool levitating = false;
    bool hero = false;
    bool boss = false;
    bool warlord = false;
    bool forwardDamageToParent = false;
    GVRetainedList<GVAStarNode> route;  // the goal first
    bool modifierImmune = false;
    bool invulnerable = false;
    bool canChangeIdlePositionOutPathFlag = false;
    bool exitsAtPathEndFlag = true;
    bool dying = false;
    bool canBeModifiedArmorFlag = true;
    int32_t targetPriority = 0;
    bool inSkillAnimation = false;
    bool keepAnimationWhileWalking = false;
    bool polymorphForm = false;
    std::string killerName;
    std::string idleAnimation = "idle";
    double upMin = 55, upMax = 135, downMin = 240, downMax = 315, leftMin = 135, leftMax = 240;
    std::string tauntSound, deathSound;
    float delayDeathSound = 0.0f;
    bool updateShadowPositionFlag = false;
    bool canBeSetFirstFrameWalking = true;
    int32_t gems = 0;
    int32_t maxHealth = 0;
    int32_t health = 0;
    int32_t armor = 0;
    int32_t magicArmor = 0;
    bool triggerDeathAchievements = true;
    bool rallyMode = false;
    bool paused = false;
    engine::Vec2 rallyPoint;
    bool rallyLineShown = false;
    float alertPriorityCooldown = 0.0f;
    float difficultyDamageFactor = 1.0f;
    float levelDamageFactor = 1.0f;
    std::string currentAnimation;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // retained
    bool selected = false;
    // The record has "block_custom_fills" (read once; the filter runs often).
    bool hasBlockCustomFills = false;
    bool initialised = false;

    // Damage and death.
    GVUnitShield* unitShield = nullptr;       // one of the unit's own skills
    GVSkillShield* shieldSkill = nullptr;     // the same skill, for its readers
    GVModifierShield* shieldModifier = nullptr;      // in `modifiers` while set
    GVModifierOnDamage* onDamageModifier = nullptr;  // in `modifiers` while set
    GVSkillBase* recentlyDamagedSkill = nullptr;  // one of the unit's own skills
    GVSkillUnitSpikedArmor* spikedArmorSkill = nullptr;  // one of the unit's own skills
    GVSkillBase* idleFlipSkill = nullptr;                // one of the unit's own skills
    GVSkillUnitAnimationDodge* dodgeSkill = nullptr;  // one of the unit's own skills
    GVSkillBase* respawnSkill = nullptr;              // one of the unit's own skills
    std::vector<GVSkillBase*> damageListeners;  // the unit's own skills
    bool removalStarted = false;
    bool stealthed = false;
    bool counted = false;
    // Set once die has passed the skills' veto; cleared by respawn. Later
    // kills of the same death do nothing, so a death pays and posts once.
    bool deathStarted = false;
    bool deathAnnounced = false;

    // Info panel and card upgrades.
    std::string displayName;
    engine::ValueVector skillList;
};
