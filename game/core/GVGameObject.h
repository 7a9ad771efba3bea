#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "game/core/GVModifierBase.h"
#include "game/uikit/GVRetained.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVSkillBase.h"
#include "game/core/GVSkillList.h"
#include "game/core/GVWeak.h"
#include "game/uikit/GVFrameCallbackMap.h"

namespace engine {
class Action;
class Animation;
class Event;
class Touch;
}  // namespace engine

class GVSkill;
class GVModifier;
class GVMovement;
class GVNodeAnimatedByLayers;
class GVExoSkeletonNode;
class ShaderController;
class GVTower;
class GVUnit;

// The sprite every object of a stage derives from: units, towers, bullets,
// common objects, powers and the in-stage interface pieces. An object is
// built from its data record (its entry of a settings plist), owns its skills
// and its modifiers, and is driven by the gameplay scene through three hooks
// a frame (`preUpdate`, `update` in fixed steps, `lateUpdate`).
//
// Other objects never keep a raw pointer to a game object they do not own:
// they keep a `GVWeak` handle (see GVWeak.h), which reads null once the
// object left the game.
class GVGameObject : public engine::Sprite {
public:
    // Kind of body the object shows.
    enum AnimationKind : int32_t {
        KindLayered = 0,
        KindFrames = 1,
        KindSprite = 2,
        KindNone = 3,
        KindExoSkeleton = 4,
    };

    // A bare object (interface pieces, plain holders of animations).
    static GVGameObject* create();
    // An object from its data record, placed at `position`.
    static GVGameObject* createWithData(const engine::ValueMap& data,
                                        const engine::Vec2& position);

    ~GVGameObject() override;

    // This object as a unit or a tower, or null: skills ask it every step,
    // and a cast through the game's class trees costs far more.
    virtual GVUnit* asUnit() { return nullptr; }
    virtual GVTower* asTower() { return nullptr; }

    // --- Virtual operations, in their slot order ---
    bool init() override;
    virtual bool initWithData(const engine::ValueMap& data, const engine::Vec2& position);
    virtual void setupAnimations();
    virtual void onInitFinished() {}
    virtual void preUpdate(float dt);
    void update(float dt) override;
    virtual void lateUpdate(float dt);
    virtual bool canBeTouched();
    virtual void setFlippedX(bool flipped);
    virtual void setFlippedY(bool flipped);
    virtual void createSkills();
    virtual void onSkillStarted() {}
    virtual void onSkillsFinished() {}
    virtual void levelUpSkill(const std::string& id);
    // The skill of that id; the look-up is `getSkillBase`, which the kinds
    // of object that reach further override.
    GVSkill* getSkill(const std::string& id) const { return skillOf(getSkillBase(id)); }
    virtual GVSkillBase* getSkillBase(const std::string& id) const;
    virtual void silenceSkills();
    virtual void unsilenceSkills();
    virtual int getSkillLevelsGained(const std::string& id) const;
    virtual engine::Vec2 getTargetPosition() const { return getPosition(); }
    // The ring quick menu's hooks: an item's action, its extra configuration
    // ("cost", levels, "sound") and its tooltip, which the object completes
    // with the statistics the ring shows beside it; true when the ring is to
    // show it.
    virtual void performMenuAction(const std::string& /*type*/, const std::string& /*key*/,
                                   int /*price*/) {}
    virtual engine::ValueMap getMenuData(const std::string& /*type*/,
                                         const std::string& /*key*/) {
        return {};
    }
    virtual bool fillTooltip(const std::string& /*type*/, const std::string& /*key*/,
                             engine::ValueMap& /*record*/, engine::ValueVector& /*stats*/) {
        return false;
    }
    virtual void select() {}
    virtual void deselect() {}
    virtual bool performActionAt(int /*actionType*/, const engine::ValueMap& /*params*/,
                                 const engine::Vec2& /*point*/) {
        return false;
    }
    virtual void cancelAction() {}
    virtual void startFloating(const engine::Vec2& from, const engine::Vec2& to, float duration);
    virtual bool snapsOnArrival() const { return false; }
    virtual void configure(const engine::ValueMap& /*data*/) {}
    virtual void addChildToBody(engine::Node* node, const std::string& partName);
    virtual bool canCarriedUnitsAct() const { return true; }
    virtual void rotateAlternatingSkill(const std::string& key);
    virtual engine::ValueMap getInfoData() { return {}; }
    virtual float getDotChance() const { return 0.0f; }
    virtual void setShaderFloat(const std::string& name, float value);
    // The controller that draws the object through shader passes, made on
    // first use and kept (a child); `removeShaderController` takes it off
    // and forgets it.
    ShaderController* getShaderController();
    void removeShaderController();
    bool hasShaderController() const { return shaderController != nullptr; }
    virtual float getHeight() const { return heightOffset; }
    virtual void setHeight(float height) { heightOffset = height; }
    virtual bool canUseSkills() const { return skillsEnabled; }
    virtual void setCanUseSkills(bool enabled) { skillsEnabled = enabled; }
    virtual void removeFromGame();
    // Takes the object out of play. Units run their whole removal (`deferred`
    // hides them first and lets them go later); any other object only leaves
    // its parent, with clean-up.
    virtual void remove(bool deferred);
    virtual void forgetObject(GVGameObject* object);
    virtual int32_t getSizeClass() const { return sizeClass; }
    virtual void setSizeClass(int32_t value) { sizeClass = value; }
    virtual GVMovement* getMovement() const { return movement; }
    virtual void setMovement(GVMovement* value);
    virtual GVGameObject* getHolder() const { return holder.get(); }
    virtual void setHolder(GVGameObject* value) { holder = value; }
    virtual int32_t getUpdatePriority() const { return updatePriority; }
    virtual void setUpdatePriority(int32_t value) { updatePriority = value; }
    virtual engine::Node* getLinkedNode() const { return linkedNode; }
    virtual void setLinkedNode(engine::Node* node) { linkedNode = node; }
    virtual float getDeltaTime() const { return deltaTime; }
    virtual void setDeltaTime(float dt) { deltaTime = dt; }
    virtual void initCustomFills() {}
    // The named flags that `initCustomFills` sets (false when not set).
    bool getCustomFill(const std::string& name) const;
    const engine::ValueMap& getCustomFills() const { return customFills; }
    virtual engine::ValueMap getCustomData() const { return customData; }
    virtual void setCustomData(const engine::ValueMap& value);

    // --- Node overrides ---
    void onEnter() override;
    void onExit() override;
    void setProgramState(engine::backend::ProgramState* state) override;
    // A skeletal body draws itself (a child); the object's own sprite then
    // draws nothing.
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    // --- Body and animation ---
    // The body is chosen from an animations record once in the object's
    // life. Animation names are looked up with `animationSuffix` appended.
    // The action builders answer null when the body lacks the animation (or
    // has no animations at all); callers skip a null action.

    void initAnimations(const engine::ValueMap& animations);
    // Builds the body from an animation file the game settings hold (the
    // file must have been loaded).
    void loadAnimationsFromData(const std::string& file);
    // A skeletal body from the skeleton data cached under the key.
    virtual void initExoSkeleton(const std::string& key);
    // Plays the animation once; callers repeat it themselves.
    engine::Action* createAnimateAction(const std::string& name);
    engine::Action* createAnimateActionWithCallbacks(const std::string& name,
                                                     const GVFrameCallbackMap& callbacks);
    // Starts at frame `offset`, or at a random frame for 0, so that objects
    // playing the same loop do not move in step.
    engine::Action* createAnimateActionAtRandomFrame(const std::string& name, int32_t offset);
    bool hasAnimation(const std::string& name) const;
    // The object's animations played in order, then the callback. Names the
    // object cannot animate are left out.
    engine::Action* createAnimationSequence(const std::vector<std::string>& names,
                                            const std::function<void()>& callback);
    // Poses the body on one frame without running an action.
    void showAnimationFrame(const std::string& name, int32_t frameIndex);
    // The frame animation registered under the name; null when none.
    engine::Animation* getFrameAnimation(const std::string& name) const;
    // Plays an animation on a named child object of the body.
    void runChildAnimation(const std::string& id, const std::string& name, bool forever);
    void hideChildObjects();
    // Masked parts of a skeletal body (nothing for other bodies): a masked
    // part is drawn with its opacity times the masked-parts factor.
    void maskBodyPart(const std::string& part);
    void unmaskBodyPart(const std::string& part, bool alsoCreatedObjects);
    void setMaskedPartsOpacity(float factor);
    // Hands a gauge's value (0 to 1) to a skeletal body's fill parts;
    // other bodies have none and ignore it.
    void setBodyFillValue(float value);
    GVNodeAnimatedByLayers* getLayeredBody() const { return layeredBody; }
    GVExoSkeletonNode* getExoSkeleton() const { return exoSkeleton; }

    // --- Touch ---
    // Whether the touch falls on the body, grown by the touch margins and
    // `margin` on every side. With `checkDrag`, a touch dragged 30 points or
    // more is no tap. A hit tells the skills and, with `stopEvent`, stops
    // the event.
    bool hitTest(engine::Touch* touch, engine::Event* event, bool stopEvent, bool checkDrag,
                 int32_t margin, bool useStartLocation);
    // The same test without telling the skills: for the later phases of a
    // touch whose beginning already counted as the object being touched.
    bool touchLiesOnBody(engine::Touch* touch, bool checkDrag, int32_t margin,
                         bool useStartLocation);
    // The layers of a layered body that take no touches, by index.
    const std::vector<int32_t>& getDisabledTouchLayers() const { return disabledTouchLayers; }

    // --- Weak handles ---
    // The control block handed to `GVWeak` handles; made on first use.
    GVWeakBlock* getWeakBlock();
    // True once the object left the game (its handles read null).
    bool hasLeftGame() const { return leftGame_; }
    // False when no handle can name the object: none was ever made, or
    // every one made has let go, or the object already left the game.
    bool hasLiveHandles() const {
        return weakBlock_ != nullptr && weakBlock_->object != nullptr && weakBlock_->count > 1;
    }

    // --- Skills ---
    // The skills are held as their `GVSkillBase`; the getters answering a
    // `GVSkill*` are for the folders that know the skill class, the
    // `...Base` ones for those below it.
    void updateSkills();
    // A copy of the skill list that holds its entries while it lives.
    GVRetainedList<GVSkill> getSkills() const;
    GVRetainedList<GVSkillBase> getSkillBases() const;
    void removeSkill(GVSkillBase* skill);
    bool hasSkillWithId(const std::string& id) const { return getSkillBase(id) != nullptr; }
    GVSkill* getSkillByKey(const std::string& key) const {
        return skillOf(getSkillBaseByKey(key));
    }
    GVSkillBase* getSkillBaseByKey(const std::string& key) const;
    std::vector<GVSkill*> getSkillsByKey(const std::string& key) const;
    bool hasSkillWithKey(const std::string& key) const {
        return getSkillBaseByKey(key) != nullptr;
    }
    GVSkill* getActiveSkill() const { return skillOf(activeSkill); }
    GVSkillBase* getActiveSkillBase() const { return activeSkill; }
    bool hasActiveSkill() const { return activeSkill != nullptr; }
    void setActiveSkill(GVSkillBase* skill) { activeSkill = skill; }
    GVSkill* getAttackSkill() const { return skillOf(attackSkill); }
    GVSkillBase* getAttackSkillBase() const { return attackSkill; }
    void setAttackSkill(GVSkillBase* skill);
    void setSkillsLevel(int level);
    void triggerSkill(const std::string& id);
    void addSkillToEvent(GVSkillBase* skill, const std::string& event);
    void runEventActions(const std::string& event);
    bool startOrQueueSkill(GVSkillBase* skill);
    bool isSkillQueued(const GVSkillBase* skill) const;
    // A copy of the queue, first to start first.
    std::vector<GVSkill*> getQueuedSkills() const;
    // Appends to the queue (a reference taken) without looking at the
    // active cast; a finishing skill queues its follow-ups this way.
    void enqueueSkill(GVSkillBase* skill);
    void clearQueuedSkills();
    bool startNextQueuedSkill();
    bool canCancelAllSkills(bool force) const;
    bool cancelAllSkills(bool force);
    bool hasSilenceableSkill() const;
    void tickSkillsPlaced();
    void postInfoChanged();
    // The skills registered for an event (empty when none); for tests and
    // the level's event checks.
    std::vector<GVSkill*> getEventSkills(const std::string& event) const;
    // The skill that keeps the object at its parent (retained).
    void setFollowParentSkill(GVSkillBase* skill);
    GVSkill* getFollowParentSkill() const { return skillOf(followParentSkill); }
    GVSkillBase* getFollowParentSkillBase() const { return followParentSkill; }

    // --- Modifiers, excluded keys and named states ---
    void addModifier(GVModifierBase* modifier);
    void removeModifier(GVModifierBase* modifier);
    void updateModifiers();
    void removeAllModifiers();
    void removeModifierById(const std::string& id);
    void endModifierById(const std::string& id);
    void removeModifiersById(const engine::Value& value);
    void removeModifiers(const engine::ValueVector& keepIds, GVModifierBase* except);
    bool hasModifierWithId(const std::string& id) const;
    bool hasModifierWithKey(const std::string& key) const;
    bool hasModifierWithAnyId(const engine::ValueVector& ids) const;
    GVModifier* getModifierById(const std::string& id, bool includeEnding) const;
    int countModifiersWithId(const std::string& id) const;
    GVModifierList getModifiers() const { return GVModifierList(modifiers.items()); }
    void showModifierEffects();
    void hideModifierEffects();
    void refreshModifierEffects();
    // Whether a touch may select the object: every modifier is asked (one
    // that counts touches hears each of them, also after another refused),
    // true when none refuses.
    bool modifiersAllowSelection();
    bool isKeyAllowed(const std::string& key) const;
    bool hasAllowedKeys(const engine::Value& value) const;
    bool hasStateValue(const std::string& name, int32_t value) const;
    void setStateValue(const std::string& name, int32_t value);
    int32_t getSilenceCount() const { return silenceCount; }
    void setSilenceCount(int32_t count) { silenceCount = count; }
    bool isSilenced() const { return silenceCount > 0; }
    float getDamageFactor() const { return damageFactor; }
    void setDamageFactor(float factor);
    void setInfoShown(bool shown) { infoShown = shown; }
    bool isInfoShown() const { return infoShown; }

    // --- Positions, mirroring, movement helpers, membership ---
    bool isFlippedX() const;
    engine::Vec2 getAnchorWorldPosition() const;
    engine::Vec2 getModifierPoint() const;
    float getEffectiveSpeed() const { return walkSpeed * speedFactor; }
    float getSizeScale() const;
    engine::Vec2 moveStep(const engine::Vec2& target);
    // One step towards the point at the given height.
    engine::Vec2 moveStep(const engine::Vec2& target, float height);
    bool hasReachedPoint(const engine::Vec2& target);
    bool isMovementSettled();
    void addCreatedObject(GVGameObject* object);
    void removeDecorations();
    void setDecorationsVisible(bool visible);
    void setLayersVisible(const engine::ValueVector& indices, bool visible);
    void setBodyOpacity(uint8_t opacity);
    // The skeleton body's opacity factor (1 unless set); other bodies have none.
    void setExoSkeletonFactor(float value);
    engine::Sprite* getTouchSprite();
    bool checkActionCondition(int /*actionType*/, const std::string& /*actionKey*/) const {
        return true;
    }
    engine::ValueMap& getData() { return data; }
    const engine::ValueMap& getOriginalData() const { return originalData; }
    void setRemoved(bool flag) { removed = flag; }
    bool isRemoved() const { return removed; }
    bool isInScene() const { return inScene; }
    virtual void onAchievementEvent(const std::string& /*key*/) {}
    void removeSelf();

    // --- Attached units and alternating skills ---
    // A copy of the carried units that holds them while it lives.
    GVRetainedList<GVGameObject> getAttachedUnits() const;
    // Whether `unit` is one of the carried units (no reference taken).
    bool hasAttachedUnit(const GVGameObject* unit) const;
    int32_t getAttachedUnitIndex() const { return attachedUnitIndex; }
    // Makes the record's "decos": common objects on a named stage layer
    // (listed; `removeDecorations` takes them away) or on the body (they go
    // with it).
    virtual void createDecos();
    // Builds the units of the record's "units" block on this carrier's body
    // (their holder), then hands out the turns of "skills_alternate".
    void createAttachedUnits();

    // --- Plain fields read by other parts ---
    int32_t getArmyType() const { return armyType; }
    void setArmyType(int32_t army) { armyType = army; }
    bool getCanBeMoved() const { return canBeMoved; }
    void setCanBeMoved(bool value) { canBeMoved = value; }
    int32_t getSkillsUpgrades() const { return skillsUpgrades; }
    const engine::Vec2& getModifierPosition() const { return modifierPosition; }
    const engine::ValueVector& getExcludedModifierKeys() const { return excludedModifierKeys; }
    // Sides 0 to 3: left, right, up, down, in points.
    float getTouchMargin(int side) const { return touchMargins[side]; }
    void setTouchMargin(int side, float points) { touchMargins[side] = points; }
    AnimationKind getAnimationKind() const { return animationKind; }
    bool joinsPreUpdateList() const { return joinsPreUpdate; }
    bool joinsUpdateList() const { return joinsUpdate; }
    bool joinsLateUpdateList() const { return joinsLateUpdate; }
    float getSpeedFactor() const { return speedFactor; }
    void setSpeedFactor(float factor) { speedFactor = factor; }
    float getWalkSpeed() const { return walkSpeed; }
    void setWalkSpeed(float speed) { walkSpeed = speed; }
    const engine::Vec2& getWalkTarget() const { return walkTarget; }
    void setWalkTarget(const engine::Vec2& target) { walkTarget = target; }
    // The displacement of the object's last move step.
    const engine::Vec2& getWalkVector() const { return walkVector; }
    void setWalkVector(const engine::Vec2& step) { walkVector = step; }

    // Appends a carried unit (a reference taken) and makes this object its
    // holder; unit initialisation and tower building create them.
    void addAttachedUnit(GVGameObject* unit);
    // Drops one carried unit (its reference goes), or every one.
    void removeAttachedUnit(GVGameObject* unit);
    void clearAttachedUnits();

protected:
    // Carried units move to their "position_flipped" (mirrored) or
    // "position" point of the record's "units" block and turn about.
    void placeCarriedUnitsMirrored(bool mirrored, bool horizontally);

    GVGameObject();

    // The two record forms of a body that is not read from a file.
    void initLayeredAnimations(const engine::ValueMap& animations);
    void initFrameAnimations(const engine::ValueMap& animations);

    // Turn order of the alternating skills after the units were created:
    // the first unit holds every listed key.
    void resetAlternatingTurns();

    // Fields in declaration order; see the data model of the class.
    engine::Vec2 modifierPosition;
    float heightOffset = 0.0f;
    bool skillsEnabled = false;
    int32_t sizeClass = 0;
    bool joinsPreUpdate = false;
    bool joinsUpdate = false;
    bool joinsLateUpdate = false;
    int32_t armyType = 1;
    float walkSpeed = 0.0f;
    float baseSpeed = 0.0f;
    float blockSpeed = 0.0f;
    engine::Vec2 walkVector;
    float speedFactor = 1.0f;
    engine::Vec2 walkTarget;
    bool standalonePosition = true;
    int32_t silenceCount = 0;
    bool infoShown = false;
    GVMovement* movement = nullptr;         // retained
    GVWeak<GVGameObject> holder;            // not owned
    int32_t updatePriority = 0;
    engine::Node* linkedNode = nullptr;     // a child
    GVSkillBase* followParentSkill = nullptr;  // retained
    void* extraPointer = nullptr;           // for derived classes
    bool removed = false;
    float deltaTime = 0.0f;
    engine::ValueMap data;
    engine::ValueMap originalData;
    float touchMargins[4] = {0, 0, 0, 0};  // left, right, up, down
    engine::Node* bodyContainer = nullptr;  // a child
    AnimationKind animationKind = KindNone;
    std::unordered_map<std::string, GVRetained<engine::Animation>> frameAnimations;
    std::unordered_map<std::string, int32_t> layerAnimationIndex;
    GVNodeAnimatedByLayers* layeredBody = nullptr;  // a child
    GVExoSkeletonNode* exoSkeleton = nullptr;       // a child
    std::vector<int32_t> disabledTouchLayers;
    std::unordered_map<std::string, GVGameObject*> childObjects;  // children of the body
    GVSkillList skills;
    std::map<std::string, GVRetainedList<GVSkillBase>> eventSkills;
    GVSkillBase* activeSkill = nullptr;  // one of `skills`
    GVSkillBase* attackSkill = nullptr;  // one of `skills`
    GVRetainedList<GVSkillBase> queuedSkills;
    int32_t skillsUpgrades = 0;
    bool canBeMoved = false;
    engine::Vec2 rangeOffset;
    engine::ValueVector excludedModifierKeys;
    GVRetainedList<GVGameObject> attachedUnits;
    int32_t attachedUnitIndex = 0;
    GVRetainedList<GVGameObject> createdObjects;
    GVRetainedList<GVGameObject> createdObjectsSubset;
    std::map<std::string, int32_t> namedStates;
    std::string animationSuffix;
    GVRetainedList<GVModifierBase> modifiers;
    engine::ValueMap customData;
    engine::ValueMap customFills;
    ShaderController* shaderController = nullptr;  // a child
    float damageFactor = 1.0f;
    bool inScene = false;

    // The skill class of a held skill, or null.
    static GVSkill* skillOf(const GVSkillBase* skill) {
        return skill != nullptr ? skill->asSkill() : nullptr;
    }

private:
    static engine::Vec2 touchPoint(engine::Touch* touch, bool useStartLocation);
    void passAlternatingTurnsAway(const std::string& key);
    void giveAlternatingTurn(const std::string& key);
    bool advanceAlternatingIndex(const std::string& key);
    void leaveGameForHandles();

    // Shifted copies of layered animations already added to the body, by
    // full name and start offset, so that asking again reuses the copy.
    std::map<std::pair<std::string, int32_t>, int32_t> shiftedSets_;
    GVWeakBlock* weakBlock_ = nullptr;
    bool leftGame_ = false;
};
