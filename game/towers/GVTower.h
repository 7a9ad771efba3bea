#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetained.h"
#include "game/uikit/GVRetainedList.h"
#include "game/modifiers/GVModifiedTower.h"
#include "game/uikit/focus/GVFocusGO.h"
#include "game/units/GVOwnerTower.h"

namespace engine {
class EventListenerCustom;
class EventListenerMouse;
class EventListenerTouchOneByOne;
}  // namespace engine

class GVHolderCache;
class GVTarget;
class ModifierSilenceFinalBoss;
class RelocationChargeBar;
class TowerGhost;
class GVSkillTowerBaseAbility;
class GVSquad;
class GVTowerUnit;
class GVUnit;

// The stage's terrain kinds; they choose the ground art of build spots.
using gvTerrainType = int32_t;

// A tower on the stage, and the empty build spot a tower is built on (a tower
// of type "holder" too). It fights only through its skills: a main attack,
// shooter figures that take turns, soldiers that gather at its rally point,
// a player-triggered ability with a cooldown, add-ons and stats modifiers.
//
// Towers are made by `GVTowerFactory`, which lays the type's definition over
// the shared defaults and calls `init`. Its units see it as their
// `GVOwnerTower`, the modifiers on it as a `GVModifiedTower`.
class GVTower : public GVGameObject, public GVFocusGO, public GVOwnerTower, public GVModifiedTower {
public:
    ~GVTower() override;

    using GVGameObject::getMenuData;
    using GVGameObject::init;

    // --- Virtual operations, in their slot order ---
    virtual bool init(engine::ValueMap& definition, gvTerrainType terrain,
                      const engine::Vec2& position, const engine::Vec2& rallyPoint);
    // Construction is over: the tower acts, its crew comes out.
    virtual void onBuildFinished();
    // The level record of a skill: cost of the next level, maximum, current
    // and initial level and upgrade sound; empty for an unknown skill.
    virtual engine::ValueMap getLevelInfo(const std::string& skillId);
    virtual void showTowerMenu();
    virtual void upgradeSkill(const std::string& skillId);
    virtual bool canBeTapped();
    virtual void onTapped();
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual int getFormationRadius() const { return formationRadius; }
    virtual void setFormationRadius(int radius) { formationRadius = radius; }
    engine::Vec2 getRangeCenter() const override { return rangeCenter; }
    virtual void setRangeCenter(const engine::Vec2& centre) { rangeCenter = centre; }
    bool isModifierAffectingSoldiers() const override { return modifierAffectsSoldiers; }
    virtual void setModifierAffectingSoldiers(bool value) { modifierAffectsSoldiers = value; }
    virtual bool isDisabled() const { return disabled; }
    virtual void setDisabled(bool value) { disabled = value; }
    virtual GVSkillTowerBaseAbility* getAbility() const;
    virtual void setAbility(GVSkillTowerBaseAbility* value);
    virtual std::string getCardKey() const { return cardKey; }
    virtual void setCardKey(const std::string& key) { cardKey = key; }

    // --- Overrides ---
    void setupAnimations() override;
    void initCustomFills() override;
    void update(float dt) override;
    GVSkillBase* getSkillBase(const std::string& id) const override;
    void pause() override;
    void resume() override;
    float getDotChance() const override { return dotChance; }
    // A skill of the tower finished: the idle loop returns and the next
    // shooter takes its turn.
    void onSkillsFinished() override { onTick(); }
    bool isSelectable() const override;
    void click() override;
    GVTower* asTower() override { return this; }

    // --- Record ---
    engine::Vec2 getPositionOffset();
    void readQuickMenu();
    void refreshHolderCache();
    void createTerrainPatch();
    bool hasRallyAction() const override { return rallyAction; }
    const engine::Vec2& getQuickMenuOffset() const override { return quickMenuOffset; }
    GVGameObject* getTerrainPatch() const { return terrainPatch; }
    GVHolderCache* getHolderCache() const { return holderCache; }
    // Points on range ellipses around the range centre, one per direction
    // (angles 0, 360 / count, ... from the top) whose ellipse of some width
    // from `searchRadius` down by 5 comes within sqrt(maxSquared) of a path
    // point the holder keeps; the point is placed on the ellipse of width
    // `radius` less a random share of `jitter`.
    std::vector<engine::Vec2> placePointsTowardPath(int count, int radius, int searchRadius,
                                                    float maxSquared, float jitter) const;
    // Points at `count` even angles on ellipses of width `widthA` or
    // `widthB` (at random), kept when a path point the holder keeps lies
    // within sqrt(maxSquared).
    std::vector<engine::Vec2> placePointsNearPath(int count, int widthA, int widthB,
                                                  float maxSquared) const;
    GVGameObject* getAbilityArrow() const { return abilityArrow; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }
    gvTerrainType getTerrainType() const { return terrainType; }
    const engine::Vec2& getRallyPoint() const override { return rallyPoint; }
    void setRallyPoint(const engine::Vec2& point) { rallyPoint = point; }
    bool canAct() const { return actionsEnabled; }
    bool isBuilt() const { return actionsEnabled; }
    bool isCanBeSelected() const { return canBeSelected; }
    void setCanBeSelected(bool value) { canBeSelected = value; }
    // Taps act only while set; a touch on the tower that ends sets it, the
    // construction phase clears it.
    bool isTapReady() const { return tapReady; }
    void setTapReady(bool value) { tapReady = value; }
    float getAbilityCooldown() const { return abilityCooldown; }
    void setAbilityCooldown(float seconds) { abilityCooldown = seconds; }
    void setAbilityCooldownBase(float seconds) { abilityCooldownBase = seconds; }
    float getScaledAbilityCooldown() const;
    float getHoldMoveTime() const { return holdMoveTime; }
    int getBuiltWave() const { return builtWave; }
    int getGoldSpent() const { return goldSpent; }
    void setGoldSpent(int gold) { goldSpent = gold; }
    // Counted against the card limits of towers in play; the entities layer
    // sets it.
    bool isCounted() const { return countedBuild; }
    void setCounted(bool value) { countedBuild = value; }
    // A modifier that swallows taps until it breaks (not owned): the final
    // boss's closing effect, through its slot.
    void setTouchSilencer(GVModifier* modifier) { touchSilencer = modifier; }
    // A blocking effect clears it: the tower is not selected by taps.
    void setCanAct(bool value) override { actionsEnabled = value; }
    // The closing effect of a final boss that owns the tower's touches while
    // it is attached (it empties the slot when it ends); null when none.
    // Null once the effect is removed or destroyed.
    ModifierSilenceFinalBoss* getFinalBossSilence() const override;
    void setFinalBossSilence(ModifierSilenceFinalBoss* modifier) override;
    // A touch on the tower: true when it may go on to select the tower.
    // While a final-boss effect holds the tower, the touch goes to it alone.
    virtual bool usePower();

    // --- Update, touch and ability ---
    void runIdleAnimation() override;
    void playBuildSounds();
    void handleTap();
    void showAttackRanges();
    void playAbilityTaunt();
    int getMaxSkillRange() const;
    // The rally circle of a tower whose attack is a rally point (and that
    // carries no weapons), sized by its longest reach.
    void showRallyCircle();
    int getAttackRange() const override;
    void onTick();
    // "cost" of an "upgrade_tower" item (`name` the tower type), the level
    // record of an "upgrade_skill" item (`name` the skill); else empty.
    engine::ValueMap getMenuData(const std::string& key, const std::string& name) override;
    void disableTower();
    void enableTower();

    // --- Crew ---
    // The configuration the soldiers' squad is made from.
    engine::ValueMap buildSquadConfig();
    // A new squad at the rally point, made from the tower's squad options.
    void createSquad();
    const engine::ValueMap& getSquadConfig() const { return squadConfig; }
    void createShooters();
    void createSoldiers();
    void createSoldier(const std::string& type);
    // Reads the squad options of the tower's data again; the next squad is
    // made from them.
    void configureSquad();
    // The tower holds its squad. The squad may have ended (its last soldier
    // left): the tower's next soldier then starts a new one.
    GVSquad* getSquad() const { return squad.get(); }
    // Holds the new squad, then lets the old one go.
    void setSquad(GVSquad* newSquad);
    void addShooter(GVTowerUnit* shooter);
    GVRetainedList<GVTowerUnit> getShooters() const;
    // The shooter whose turn it is; null when the tower has none.
    GVTowerUnit* getCurrentShooter() const;
    int getCurrentShooterIndex() const { return currentShooter; }
    bool hasShooters() const { return !shooters.empty(); }
    void addUnit(GVUnit* unit);
    void removeUnit(GVUnit* unit);
    GVRetainedList<GVUnit> getUnits() const override;
    int getUnitCount() const { return static_cast<int>(units.size()); }
    GVUnit* findUnitByName(const std::string& name) const;
    void levelUpSkillOnUnits(const std::string& skillId);
    void distributeUnits(int mode, float dx, float dy);
    void removeUnits(const std::string& name);
    void transformUnits(const std::string& newType, int count, const engine::ValueVector& skillIds,
                        int option, GVUnit* only);
    // A unit leaving the tower (a soldier coming back to play): it waits in
    // the queue of the tower's "door" skill when there is one; otherwise it
    // comes back at once and its "spawn" skill starts.
    void attachUnitToDoor(GVUnit* unit) override;
    // Skills that hand the tower's belongings over to an object taking its
    // place; the tower owns them among its skills.
    void addSwapSkill(GVSkill* skill) { swapSkills.push_back(skill); }
    const std::vector<GVSkill*>& getSwapSkills() const { return swapSkills; }

    // --- Add-ons and stats modifiers ---
    void addAddOn(const std::string& key, const engine::Vec2& position);
    void applyStatsModifiers(engine::ValueMap modifiers);
    float getDamageMultiplier() const { return damageMultiplier; }
    float getGoldOnDeathChance() const { return goldOnDeathChance; }
    const std::map<std::string, float>& getStatModifierTotals() const { return statModifierTotals; }
    const std::vector<std::string>& getAddOns() const { return addOns; }
    // Whether an add-on card of `key` fits this tower: its definition names
    // that add-on.
    bool isAddOnTarget(const std::string& key) const;

    // ===== Menu actions, ability unlocks, tooltips and information =====
    // (GVTowerMenu.cpp, GVTowerUnlocks.cpp, GVTowerInfo.cpp)

    using GVGameObject::fillTooltip;
    using GVGameObject::performMenuAction;

    // --- Menu actions ---
    // One action of the tower menu or the quick menu: type "sell_tower",
    // "upgrade_tower", "move_rally", "move_tower", "upgrade_skill" or
    // "unblock_pay"; any other type does nothing. `price` is what a quick
    // menu item showed (0 from the tower menu); a priced sale pays no refund
    // unless the definition sets "dont_update_gold_on_quickmenu".
    void performMenuAction(const std::string& type, const std::string& key, int price) override;
    // The tower menu's confirmations.
    void sellTower();
    void moveTower();
    // Takes the tower out of play: skills cancelled, units and modifiers
    // gone, every object has forgotten it, off the level's tower list.
    void destroyTower();
    // Hooks of the tower menu's sell and move buttons.
    virtual void onSellArmed() {}
    virtual void onMoveArmed() {}
    virtual void onMoveDisarmed() {}
    // The gold a sale returns now: all of it in the wave the tower was
    // built in, else the "sell_return" share, both times the stage's tower
    // cost multiplier. The sell button and tooltip show this same amount.
    int getSellRefund() const;
    // The oil a sale returns: the "sell_oil_return" share of the oil paid.
    int getSellOilRefund() const;
    int getOilSpent() const { return oilSpent; }
    bool isSelected() const { return selected; }
    bool isMoving() const { return moving; }
    bool isRallyActionAvailable() const { return rallyAction; }
    void levelUpSkill(const std::string& id) override;
    engine::Vec2 getTargetPosition() const override { return getRangeCenter(); }
    void select() override;
    void deselect() override;
    void forgetObject(GVGameObject* object) override;
    void cleanup() override;

    // --- Ability levels, card unlocks and equipment slots ---
    enum class UnlockResult { Applied, AlreadyApplied, NoSuchSkill };
    // Unlocks with a "type" are kept as the menu's ability buttons; the
    // others apply to their skill at once.
    void setCardUnlocks(const engine::ValueVector& list);
    engine::ValueVector getCardUnlocks() const { return cardUnlocks; }
    // Buys level `level` of the ability `key`: the previous tier's unlock is
    // removed and this tier's applied. A tier the tower has no skill for
    // changes nothing.
    UnlockResult applySkillLevel(const std::string& key, int level, int maxLevel);
    // True when nothing is to be paid: the tier's unlock was already
    // applied, or the tower has no skill for it.
    bool setSkillLevel(const std::string& key, int level, int maxLevel);
    // The menu's purchase: applies the level and charges `price` oil only
    // when an unlock was applied (oil counter, `oilSpent`, "oil_spent").
    // True when the level was bought.
    bool buySkillLevel(const std::string& key, int level, int maxLevel, int price);
    // The unlock entries of skill `id` now describe the next purchase.
    void refreshCardUnlock(const std::string& id, int level);
    std::vector<std::string> getAppliedUnlockKeys() const;
    // Whether the add-on or weapon card `itemKey` fits a free slot.
    bool canEquip(const std::string& itemKey) const;
    const engine::ValueMap& getSkillLevels() const { return skillLevels; }

    // --- Tooltips and information ---
    // Completes a quick-menu item's tooltip record for action `type` and
    // `key`, and shows the range circle the choice would have. Returns the
    // four statistics the tooltip shows (damage text, cooldown key, armor
    // key, health); empty when the record is empty and nothing is shown.
    engine::ValueVector fillTooltip(const std::string& type, const std::string& key,
                                    engine::ValueMap& record);
    // The same for the ring, which shows it unless the record is empty.
    bool fillTooltip(const std::string& type, const std::string& key, engine::ValueMap& record,
                     engine::ValueVector& stats) override;
    engine::ValueMap getInfoData() override;
    void showSkillRange(const engine::ValueMap& definition, int level);
    static engine::ValueVector getUnitTooltipStats(const std::string& unitKey);
    static engine::ValueVector getSkillTooltipStats(const engine::ValueMap& skill, float factor);
    static std::string getDamageText(const engine::ValueMap& definition, float factor);
    static std::string getCooldownText(const engine::ValueMap& definition);
    static std::string getArmorText(const engine::ValueMap& definition);
    static engine::Value getHealthValue(const engine::ValueMap& definition);
    static int getUnitSkillRange(const std::string& unitKey);
    static int getUnitSkillRangeMin(const std::string& unitKey);

    // ===== end of the menu block =====

    // ===== Relocation and rally points (GVTowerRelocation.cpp, GVTowerRally.cpp) =====

    // --- Relocation ---
    // Hides the tower, frees its ground and puts a ghost of it on the top
    // layer; the ghost is dragged to a free spot (see dragRelocationGhost).
    void beginRelocation();
    // Rebuilds the tower at `relocationTarget` as a new tower that keeps
    // what was spent on it, its card and its ability levels; this one is
    // destroyed. When the new tower cannot be made, the tower is put back
    // where it stood, nothing lost.
    void finishRelocation();
    // Back where it stood after a relocation that chose no spot: ground
    // taken again, terrain patch and soldiers made anew, tower shown.
    void restoreInPlace();
    bool isRelocating() const { return relocating; }
    bool isHolding() const { return holding; }
    float getHoldTime() const { return holdTime; }
    void setHoldMoveTime(float seconds) { holdMoveTime = seconds; }
    TowerGhost* getRelocationGhost() const { return relocationGhost; }
    const engine::Vec2& getRelocationTarget() const { return relocationTarget; }
    const engine::Vec2& getGrabOffset() const { return grabOffset; }
    RelocationChargeBar* getChargeBar() const { return chargeBar; }
    void setOilSpent(int oil) { oilSpent = oil; }
    void setSkillLevels(const engine::ValueMap& levels) { skillLevels = levels; }

    // --- Rally points, relocation drag and placement helpers ---
    // The tap that completes a pending rally (type 1) or relocation (type
    // 4) action, in map coordinates; true ends the action.
    bool performActionAt(int actionType, const engine::ValueMap& params,
                         const engine::Vec2& point) override;
    void cancelAction() override;
    // Moves the ghost to a point in view coordinates, snapping it to the
    // free spot there (or keeping the last one while the point stays within
    // 15 points of it).
    void dragRelocationGhost(float x, float y);
    // The free spot for a tower at a map point, or (0, 0): taken ground,
    // off the grid, or under the card hand.
    engine::Vec2 findRelocationSpot(float x, float y) const;
    void playMoveTaunt();
    // Retained for the caller; null without path points near the tower.
    GVTarget* getRandomHolderPoint() const;
    std::vector<engine::Vec2> getRingPoints(int count, int radiusA, int radiusB,
                                            float maxDistanceSquared) const;
    std::vector<engine::Vec2> getRingPointsJittered(int count, int radius, int searchRadius,
                                                    float maxDistanceSquared, float jitter) const;

    // ===== end of the relocation block =====

protected:
    GVTower();

    // The scene's build phase: from the stage start and each "on_build" to
    // the next "on_fight". Without a scene the tower counts as building.
    bool isBuildPhase() const;
    // The main attack skill when it is a real one (not a dummy).
    GVSkill* getLiveAttackSkill() const;
    void setTouchPriority(int priority);
    void multiplyAttackRange(float factor);
    // The hold-to-move step of update; true when a relocation began.
    bool updateHold(float dt);
    // The text key saying why holding cannot move towers now (a lesson
    // runs, or the relocation tip has not been shown), or null.
    // The hold timer runs only outside lessons, once the relocation tip
    // has been shown.
    static bool canChargeHold();
    // Takes the ghost off the stage at the end of a relocation.
    void dropRelocationGhost();
    void createChargeBar();
    void registerRelocationMouse();

    // Fields in declaration order; see the data model of the class.
    bool canBeSelected = true;
    bool tapReady = true;
    // The touch under way is the one the tower-skill lesson waited for.
    bool lessonTap = false;
    bool actionsEnabled = false;
    gvTerrainType terrainType = 0;
    GVGameObject* terrainPatch = nullptr;  // retained; lives in the decals layer
    bool decalDisabled = false;
    engine::Vec2 rallyPoint;
    int32_t goldSpent = 0;
    int32_t oilSpent = 0;
    GVHolderCache* holderCache = nullptr;  // retained
    bool countedBuild = false;
    float abilityCooldown = 0.0f;
    float abilityCooldownBase = 0.0f;
    GVRetained<GVSquad> squad;  // each soldier retains it too
    GVWeak<GVModifier> touchSilencer;  // read null once the silence is removed
    bool holding = false;
    GVRetainedList<GVTowerUnit> shooters;
    int32_t currentShooter = 0;
    GVRetainedList<GVUnit> units;
    int32_t formationRadius = 50;
    GVSkill* idleShootersSkill = nullptr;  // one of `skills`
    engine::Vec2 rangeCenter;
    bool rallyAction = false;
    bool modifierAffectsSoldiers = false;
    float dotChance = 0.0f;
    float goldOnDeathChance = 0.0f;
    float damageMultiplier = 1.0f;
    std::map<std::string, float> statModifierTotals;
    std::vector<std::string> addOns;
    bool disabled = false;
    GVSkillTowerBaseAbility* ability = nullptr;  // one of `skills`
    std::string cardKey;
    GVGameObject* abilityArrow = nullptr;                         // a child
    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // retained
    engine::EventListenerCustom* fightListener = nullptr;
    engine::EventListenerCustom* buildListener = nullptr;
    int32_t builtWave = 0;
    float holdTime = 0.0f;
    float holdMoveTime = 1.0f;
    // The current press's length while holding cannot move the tower.
    engine::Vec2 ghostOffset;
    engine::Vec2 grabOffset;
    engine::Vec2 relocationTarget;
    // What the soldiers' squad is made from (see createSquad).
    engine::ValueMap squadConfig;
    bool relocating = false;
    bool occupiesGround = true;
    engine::ValueVector cardUnlocks;
    engine::ValueMap skillLevels;
    bool moving = false;
    bool panWhileTouching = false;
    engine::Vec2 quickMenuOffset{0.0f, -5.0f};
    GVGameObject* focusMarker = nullptr;  // retained; lives in the decals layer
    bool selected = false;  // the scene's selected object (menu block)
    RelocationChargeBar* chargeBar = nullptr;  // retained; lives in the HUD layer
    TowerGhost* relocationGhost = nullptr;     // retained; lives in the top layer
    engine::EventListenerMouse* relocationMouse = nullptr;  // retained
    std::vector<GVSkill*> swapSkills;  // among `skills`, not retained

    template <typename T>
    friend GVTower* createBasicInstance(engine::ValueMap& config, gvTerrainType terrain,
                                        const engine::Vec2& position,
                                        const engine::Vec2& rallyPoint);
};
