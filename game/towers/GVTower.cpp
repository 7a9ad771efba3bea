// The tower's record and its initialisation from a definition.

#include "game/towers/GVTower.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/core/GVFocusMarker.h"
#include "game/towers/GVSkillTowerBaseAbility.h"
#include "game/towers/GVTowerRecord.h"
#include "game/towers/GVTowerUnit.h"
#include "game/towers/RelocationChargeBar.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tower_record::get;
using tower_record::has;
using tower_record::listAt;
using tower_record::mapAt;
using tower_record::pointAt;

namespace {

// Touch priorities: a tower whose ability is ready takes touches before the
// others during a wave (a lower number is served first).
constexpr int kTouchPriority = 10;

// Ground art of a build spot by terrain: the patch under the tower and the
// focus marker's frame. Unknown terrains use the first row.
struct TerrainFrames {
    const char* patch;
    const char* marker;
};
// Indexed by the gvTerrainType value, so the order of the rows matters.
constexpr TerrainFrames kTerrainFrames[] = {
    {"wasteland_holder_terrain.png", "wasteland_holder_terrain0002.png"},
    {"swamp_holder.png", "swamp_holder0002.png"},
    {"city_holder.png", "city_holder0002.png"},
    {"mountain_holder.png", "mountain_holder0002.png"},
    {"underground_holder0001.png", "underground_holder0002.png"},
};

const TerrainFrames& framesOf(gvTerrainType terrain) {
    // Rejects values on both sides: with five rows, terrain 4 picks the underground art, while 5
    // or -1 falls back to row 0.
    const bool known = terrain >= 0 && terrain < static_cast<int>(std::size(kTerrainFrames));
    return kTerrainFrames[known ? terrain : 0];
}

// A plain game object showing one sprite frame.
GVGameObject* makeFrameObject(const std::string& frame) {
    // A missing frame is only logged: the caller then gets an object without a picture, and null
    // only when creation itself fails.
    GVGameObject* object = GVGameObject::create();
    if (object == nullptr) return nullptr;
    if (engine::SpriteFrame* art =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        object->setSpriteFrame(art);
    } else {
        engine::log("Tower: no sprite frame \"%s\"", frame.c_str());
    }
    return object;
}

}  // namespace

GVTower::GVTower() {
    joinsUpdate = true;
}

GVTower::~GVTower() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The listeners' callbacks capture this tower, so they leave the dispatcher before anything
    // else is torn down.
    for (engine::EventListener* listener : {static_cast<engine::EventListener*>(touchListener),
                                            static_cast<engine::EventListener*>(fightListener),
                                            static_cast<engine::EventListener*>(buildListener)}) {
        if (listener != nullptr && dispatcher != nullptr) dispatcher->removeEventListener(listener);
    }
    if (touchListener) touchListener->release();
    if (terrainPatch) {
        terrainPatch->removeFromParentAndCleanup(true);
        terrainPatch->release();
    }
    if (focusMarker) {
        // Undoes init's setFocusMarker(marker) while the marker is still alive.
        setFocusMarker(nullptr);
        focusMarker->removeFromParentAndCleanup(true);
        focusMarker->release();
    }
    if (holderCache) holderCache->release();
    if (relocationMouse) {
        if (dispatcher != nullptr) dispatcher->removeEventListener(relocationMouse);
        relocationMouse->release();
    }
    // The bar and the ghost live in layers that may go first when the whole
    // stage is torn down: they are only let go of here (destroyTower and the
    // end of a move take them off the stage).
    if (chargeBar) chargeBar->release();
    if (relocationGhost) relocationGhost->release();
}

// Builds the tower in an order that later steps rely on: the range centre before the offset, the
// terrain type and decal flag before the ground patch, and the abilities and cooldown before the
// event listeners. False is returned only when the base data cannot be initialised; a missing
// stage merely skips the steps that need one.
bool GVTower::init(ValueMap& definition, gvTerrainType terrain, const Vec2& position,
                   const Vec2& rallyArgument) {
    if (!initWithData(definition, position)) return false;
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (scene) {
        scene->registerGameObject(this);
        builtWave = scene->getCurrentWaveNumber();
    }
    actionsEnabled = false;
    canBeSelected = has(data, "can_be_selected") ? data["can_be_selected"].asBool() : true;
    modifierAffectsSoldiers = data["modifier_affect_soldiers"].asBool();

    // Taken before the offset is added, so the range, the ground patch and the holder lookup stay
    // on the build spot while the tower itself moves. At (400, 300) with an offset of (0, 10), the
    // centre stays (400, 300) and the tower stands at (400, 310).
    setRangeCenter(getPosition());
    setPosition(getPosition() + getPositionOffset());
    if (scene) scene->setTowerFootprint(getPosition(), true);

    // The soldiers' rally point: toward the screen centre, snapped to a path
    // node when one is near, or the holder's own.
    rallyPoint = rallyArgument;
    // When both keys are present the centre rule wins; with neither, rallyArgument stands as
    // given.
    const bool toCentre = has(data, "rally_to_center");
    if (toCentre || has(data, "rally_to_nearest_center_node")) {
        const float distance =
            (toCentre ? data["rally_to_center"] : data["rally_to_nearest_center_node"]).asFloat();
        // A point at the configured distance from the tower toward the screen centre. The centre
        // rule searches for a node around it, the other rule around the tower, but both fall back
        // to it when no node is found.
        const Vec2 candidate = getPosition() + GVUtils::directionToScreenCentre(this) * distance;
        const Vec2 searchFrom = toCentre ? candidate : getPosition();
        // Within 10 points the first node found is taken, else the nearest
        // usable one anywhere; only the centre rule looks at secondary paths.
        gvDataPath node;
        if (scene) node = scene->findNearestPathNode(searchFrom, 10, false, 25, false, toCentre);
        if (node.isValid() && layer) {
            // The key packs the path into the low 32 bits and the subpath into the high ones: path
            // 2 with subpath 1 gives 4294967296 + 2 = 4294967298. The cast before the shift is
            // needed, as shifting a 32-bit value by 32 is undefined.
            rallyPoint = layer->getPathNodePosition(
                static_cast<int64_t>(node.path) | (static_cast<int64_t>(node.subpath) << 32),
                node.node);
        } else {
            rallyPoint = candidate;
        }
    }

    terrainType = terrain;
    createSquad();
    quickMenuOffset = Vec2(0.0f, -5.0f);
    const ValueMap& quickMenu = mapAt(data, "quickmenu");
    if (has(quickMenu, "offset")) quickMenuOffset = pointAt(quickMenu, "offset");
    goldSpent = 0;
    holdMoveTime =
        get(mapAt(GameSettings::getInstance()->towersSettings, "default_config"), "hold_move_time")
            .asFloat();

    idleShootersSkill = getSkillByKey("idle_shooters");
    decalDisabled = data["disable_decal"].asBool();
    createTerrainPatch();
    // A tower without a "build" skill has no construction to wait for, so it counts as finished
    // right away.
    if (!hasSkillWithKey("build")) onBuildFinished();
    refreshHolderCache();
    readQuickMenu();
    // A tower type may offer its oil power-ups itself; a card's unlocks,
    // set later, replace them.
    if (has(data, "power_ups")) setCardUnlocks(listAt(data, "power_ups"));

    touchListener = engine::EventListenerTouchOneByOne::create();
    // This reference keeps the pointer usable for setTouchPriority; the destructor gives it back.
    touchListener->retain();
    // Touches go on to other listeners even when this tower has taken them.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onTouchEnded(t, e);
    };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onTouchMoved(t, e);
    };
    // A fixed priority is what allows setTouchPriority to change the order later. Such a listener
    // is not tied to the node's life, which is why the destructor removes it by hand.
    getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, kTouchPriority);

    tickSkillsPlaced();
    if (has(data, "stats_modifiers") && data["stats_modifiers"].getType() == Value::Type::MAP) {
        applyStatsModifiers(data["stats_modifiers"].asValueMap());
    }
    if (data["hide_base_tower"].asBool()) {
        // Hides only the tower's own picture: with cascading off, the children keep their own
        // opacity.
        setOpacity(0);
        setCascadeOpacityEnabled(false);
    }
    // Without a stage the factor is 1, which leaves the range as it is.
    multiplyAttackRange(scene ? scene->getTowerRangeMultiplier() : 1.0f);
    for (const Value& entry : tower_record::listAt(data, "add_ons")) {
        // Entries that are not maps or have no "key" are skipped, and the rest are still added.
        if (entry.getType() != Value::Type::MAP || !has(entry.asValueMap(), "key")) continue;
        const ValueMap& addOn = entry.asValueMap();
        addAddOn(get(addOn, "key").asString(), pointAt(addOn, "position"));
    }
    // On a started stage a build spot is hidden, its patch with it; towers
    // are built on it all the same.
    if (scene && scene->isStageStarted() && getName() == "holder") {
        setVisible(false);
        if (terrainPatch) terrainPatch->setVisible(false);
    }
    if (has(data, "power")) {
        // The power starts on its full cooldown, not ready. A base of 40 with a stage multiplier
        // of 0.5 gives 20.
        abilityCooldownBase = get(mapAt(data, "power"), "cooldown").asFloat();
        abilityCooldown = getScaledAbilityCooldown();
    }
    GVStage::gradeColours(this);
    createChargeBar();

    if (has(data, "focus_marker") && data["focus_marker"].getType() == Value::Type::MAP) {
        // Works on a copy, so the additions below do not end up in the tower's own data. The
        // "decal" entry is always replaced by the marker frame of the terrain.
        ValueMap markerData = data["focus_marker"].asValueMap();
        if (has(data, "position_offset")) markerData["position_offset"] = data["position_offset"];
        markerData["decal"] = std::string(framesOf(terrainType).marker);
        if (GVFocusMarker* marker = GVFocusMarker::create(markerData, this)) {
            // The tower keeps its own reference beside the layer's, so the destructor can still
            // take the marker off the stage.
            marker->retain();
            focusMarker = marker;
            if (scene && scene->getStageLayer("decals"))
                scene->getStageLayer("decals")->addChild(marker);
            setFocusMarker(marker);
            if (GVGameObject* sprite = marker->getMarkerNode()) registerMouseListener(sprite);
        }
    }

    buildListener = engine::EventListenerCustom::create(
        "on_build", [this](engine::EventCustom*) { setTouchPriority(kTouchPriority); });
    // The cooldown is read when the event arrives, not when the listener is made: a tower still
    // cooling down stays at 10, one at 0 or below moves to 3 and is served earlier. "on_build"
    // puts every tower back to 10.
    fightListener = engine::EventListenerCustom::create("on_fight", [this](engine::EventCustom*) {
        setTouchPriority(abilityCooldown > 0.0f ? kTouchPriority : 3);
    });
    if (buildListener)
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(buildListener, this);
    if (fightListener)
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(fightListener, this);
    registerRelocationMouse();
    return true;
}

// Chooses the tower's look, in order of preference: a single frame, then animations, then a plain
// sprite with nothing set. Afterwards it adds the hidden ability arrow, except on a holder.
void GVTower::setupAnimations() {
    if (has(data, "single_frame")) {
        animationKind = KindSprite;
        const std::string frame = data["single_frame"].asString();
        if (engine::SpriteFrame* art =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
            setSpriteFrame(art);
        } else if (!frame.empty()) {
            engine::log("Tower \"%s\": no sprite frame \"%s\"", getName().c_str(), frame.c_str());
        }
        // Animations beside the frame (construction, a door) play over it;
        // the frame stays the tower's look until one runs.
        const ValueMap& animations = mapAt(data, "animations");
        if (!animations.empty()) initAnimations(animations);
    } else {
        const ValueMap& animations = mapAt(data, "animations");
        if (!animations.empty()) {
            initAnimations(animations);
        } else {
            animationKind = KindSprite;
        }
    }
    if (getName() == "holder") return;
    // The arrow over a tower whose ability is ready.
    abilityArrow = GVGameObject::create();
    if (abilityArrow == nullptr) return;
    abilityArrow->initExoSkeleton("ability_arrow");
    if (engine::Action* run = abilityArrow->createAnimateAction("run")) {
        abilityArrow->runAction(
            engine::RepeatForever::create(static_cast<engine::ActionInterval*>(run)));
    }
    abilityArrow->setVisible(false);
    const Vec2 offset = pointAt(data, "arrow_ability_offset");
    // Centred on the top edge, plus the configured offset. For a content size of 100 by 120 and an
    // offset of (0, 10) the arrow stands at (50, 130), and its bottom-centre anchor makes it grow
    // upward from there. The size is read once, so the look has to be chosen first.
    abilityArrow->setPosition(offset.x + getContentSize().width / 2.0f,
                              offset.y + getContentSize().height);
    abilityArrow->setAnchorPoint(Vec2(0.5f, 0.0f));
    addChild(abilityArrow);
}

void GVTower::initCustomFills() {
    // Defaults for a normal tower. The record may override them or add names of its own: with only
    // "isHolder" set to true there, that state becomes 1 and the other three stay 1.
    ValueMap fills{{"isHolder", Value(false)},
                   {"canBeAffectedByDamage", Value(true)},
                   {"canBeAffectedByRange", Value(true)},
                   {"canBeSilenced", Value(true)}};
    for (const auto& [key, value] : mapAt(data, "custom_fills")) fills[key] = value.asBool();
    // The fills are the tower's named states too: skills that pick towers
    // by state ("custom_fills_towers") read them there.
    for (const auto& [key, value] : fills) setStateValue(key, value.asBool() ? 1 : 0);
    customFills = std::move(fills);
}

Vec2 GVTower::getPositionOffset() {
    return pointAt(data, "position_offset");
}

void GVTower::readQuickMenu() {
    // One "move_rally" item is enough, so the search ends at the first. Nothing here sets
    // rallyAction back to false.
    for (const Value& item : tower_record::listAt(mapAt(data, "quickmenu"), "items")) {
        if (item.getType() != Value::Type::MAP) continue;
        if (get(item.asValueMap(), "action_type").asString() == "move_rally") {
            rallyAction = true;
            return;
        }
    }
}

void GVTower::refreshHolderCache() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    // Looked up by the range centre, which lacks the position offset, so a shifted tower still
    // finds the cache of its build spot.
    GVHolderCache* found = layer ? layer->findHolderCacheAt(rangeCenter.x, rangeCenter.y) : nullptr;
    // Leaves the reference count alone when nothing changed. Otherwise the new cache is retained
    // before the old one is released, and finding none clears the field.
    if (found == holderCache) return;
    if (found) found->retain();
    if (holderCache) holderCache->release();
    holderCache = found;
}

void GVTower::createTerrainPatch() {
    const ValueMap& decal = mapAt(data, "decal");
    if (decal.empty() || decalDisabled) return;
    std::string frame;
    // "frame_override" names the picture itself. "frame" only asks for a patch: its value is not
    // read, and the terrain picks the art, so terrain 1 gives "swamp_holder.png". With neither key
    // there is no patch.
    if (has(decal, "frame_override")) {
        frame = get(decal, "frame_override").asString();
    } else if (has(decal, "frame")) {
        frame = framesOf(terrainType).patch;
    } else {
        return;
    }
    terrainPatch = makeFrameObject(frame);
    if (terrainPatch == nullptr) return;
    // Held by the tower too, because init hides the patch later and the destructor removes it, and
    // without a "decals" layer nothing else would own it.
    terrainPatch->retain();
    terrainPatch->setPosition(rangeCenter);
    terrainPatch->setAnchorPoint(pointAt(decal, "anchor"));
    GVStage* scene = GVStage::current();
    if (scene && scene->getStageLayer("decals"))
        scene->getStageLayer("decals")->addChild(terrainPatch);
    GVStage::gradeColours(terrainPatch);
}

GVSkillTowerBaseAbility* GVTower::getAbility() const {
    return ability;
}

void GVTower::setAbility(GVSkillTowerBaseAbility* value) {
    ability = value;
}

float GVTower::getScaledAbilityCooldown() const {
    // The multiplier is read from the stage on each call, so a changed value counts from the next
    // time the cooldown is computed.
    GVStage* scene = GVStage::current();
    return abilityCooldownBase * (scene ? scene->getAbilityCooldownMultiplier() : 1.0f);
}

bool GVTower::isBuildPhase() const {
    GVStage* scene = GVStage::current();
    // With no stage at all the tower counts as being in the build phase.
    return scene == nullptr || scene->isPreWave();
}

// A dummy attack skill is treated like none, which makes multiplyAttackRange go on to the attached
// units.
GVSkill* GVTower::getLiveAttackSkill() const {
    GVSkill* skill = getAttackSkill();
    return skill != nullptr && !skill->isDummy() ? skill : nullptr;
}

void GVTower::setTouchPriority(int priority) {
    // Does nothing until init has created the listener.
    if (touchListener) getEventDispatcher()->setPriority(touchListener, priority);
}

void GVTower::multiplyAttackRange(float factor) {
    // The tower's own live skill takes the factor alone; the units it carries are scaled only when
    // it has none.
    if (GVSkill* skill = getLiveAttackSkill()) {
        skill->multiplyRangeFactor(factor);
        return;
    }
    // The loop runs over a separate list, so a change to the tower's attached units during it does
    // not disturb the iteration. Units without an attack skill are passed over.
    const GVRetainedList<GVGameObject> carried = getAttachedUnits();
    for (GVGameObject* unit : carried) {
        if (GVSkill* skill = unit->getAttackSkill()) skill->multiplyRangeFactor(factor);
    }
}
