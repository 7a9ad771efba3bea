#include "game/gameplay/GVGameplayScene.h"

#include "game/gameplay/GVGameplayTutorialStage.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/Geometry.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/PanZoomLayer.h"
#include "game/gameplay/GVGameplayDialogueHost.h"
#include "game/gameplay/GVGameplayNewCardHost.h"
#include "game/gameplay/GVGameplayRewardsHost.h"
#include "game/gameplay/GVStageServices.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/GVQuickMenu.h"
#include "game/hud/VLTowerMenu.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/level/GVStageLayers.h"
#include "game/level/GVWaveList.h"
#include "game/level/PathAndLane.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/modifiers/GVModifier.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVRange.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVRetainedList.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;

namespace {

// One pass over a copy of an object list, so that hooks may add and remove objects while
// the copy is walked. The passes run several times a step over every object,
// and the forget pass once per object that leaves, so the copy neither
// allocates nor holds references of its own: while any pass runs, an object
// taken off a list keeps the list's reference (`dropFromList`) until the
// last pass ends, so every object a pass began with is visited whole.
// Passes started by a hook stack above the one running in the shared buffer
// and end first.
class ObjectPass {
public:
    ObjectPass(const GVRetainedList<GVGameObject>& list, int& passes,
             GVRetainedList<GVGameObject>& leftDuringPasses)
        : base_(buffer().size()), passes_(passes), left_(leftDuringPasses) {
        buffer().insert(buffer().end(), list.begin(), list.end());
        end_ = buffer().size();
        ++passes_;
    }
    ~ObjectPass() {
        buffer().resize(base_);
        if (--passes_ > 0 || left_.empty()) return;
        // Taken off first: whatever the objects' going runs sees the list empty.
        const GVRetainedList<GVGameObject> left = std::move(left_);
    }
    ObjectPass(const ObjectPass&) = delete;
    ObjectPass& operator=(const ObjectPass&) = delete;

    // Calls `hook` on every object; by index, as a nested pass may move the
    // buffer.
    template <typename Hook>
    void forEach(Hook&& hook) const {
        for (size_t i = base_; i < end_; ++i) hook(buffer()[i]);
    }
    // Calls `hook` on every object still in the scene.
    template <typename Hook>
    void forEachInScene(Hook&& hook) const {
        forEach([&hook](GVGameObject* object) {
            if (object->isInScene()) hook(object);
        });
    }

private:
    static std::vector<GVGameObject*>& buffer() {
        static std::vector<GVGameObject*> shared;
        return shared;
    }

    size_t base_;
    size_t end_ = 0;
    int& passes_;
    GVRetainedList<GVGameObject>& left_;
};

// Takes `object` off an object list; while a pass runs, the list's
// reference is kept until the last pass ends.
void dropFromList(GVRetainedList<GVGameObject>& list, GVGameObject* object, int passes,
                  GVRetainedList<GVGameObject>& leftDuringPasses) {
    if (!list.contains(object)) return;
    if (passes > 0) leftDuringPasses.push_back(object);
    list.erase(object);
}

}  // namespace

GVGameplayScene::GVGameplayScene() = default;

GVGameplayScene* GVGameplayScene::create() {
    return engine::initAndAutorelease(new GVGameplayScene(), [](GVGameplayScene* scene) {
        if (!scene->engine::Scene::init()) return false;
        GVGameplayDialogueHost::install();
        GVGameplayNewCardHost::install();
        GVGameplayRewardsHost::install();
        return true;
    });
}

GVGameplayScene* GVGameplayScene::createForStage(const std::string& world, int stage,
                                                 const ValueMap& challengeData,
                                                 bool openDoor) {
    return engine::initAndAutorelease(new GVGameplayScene(), [&](GVGameplayScene* scene) {
        return scene->init(world, stage, challengeData, openDoor, false);
    });
}

void GVGameplayScene::setPanBounds(const engine::Rect& bounds) {
    if (panZoomLayer) panZoomLayer->setPanBoundsRect(bounds);
}

GVGameplayScene::~GVGameplayScene() {
    *self_ = nullptr;
    if (levelParticles) levelParticles->release();
    GVStageServices::uninstall(this);
    if (engine::Director* director = engine::Director::getInstance()) {
        if (mouseListener) director->getEventDispatcher()->removeEventListener(mouseListener);
    }
    // The pending player action and the column of notification buttons are
    // the stage's in play: a stage released late, after another took its
    // place, leaves that one's alone (the action's owner is held weakly, and
    // the late stage's own buttons leave the column as they go).
    const GVStage* inPlay = GVStage::current();
    if (inPlay == nullptr || inPlay == this) {
        GVGameplayActions::getInstance()->clear();
        GVNotificationController::getInstance()->clearButtons();
    }
    engine::safeRelease(backgroundLut);
    engine::safeRelease(unitsLut);
    lateUpdateList.clear();
    preUpdateList.clear();
    priorityUpdateList.clear();
    updateList.clear();
    gameObjects.clear();
    objectsLeftDuringPasses.clear();
    showAffectedModifiers.clear();
}

ValueMap GVGameplayScene::getLevelInfo() const {
    ValueMap info;
    info["world"] = worldName;
    info["level"] = stageIndex;
    return info;
}

// --- Object lists ---

void GVGameplayScene::addPreUpdateObject(GVGameObject* object) { preUpdateList.push_back(object); }

void GVGameplayScene::removePreUpdateObject(GVGameObject* object) {
    dropFromList(preUpdateList, object, objectPasses, objectsLeftDuringPasses);
}

void GVGameplayScene::addUpdateObject(GVGameObject* object) {
    if (object->getUpdatePriority() == 0) {
        updateList.push_back(object);
        return;
    }
    priorityUpdateList.push_back(object);
    priorityUpdateList.sort([](const GVGameObject* a, const GVGameObject* b) {
        return a->getUpdatePriority() > b->getUpdatePriority();
    });
}

void GVGameplayScene::removeUpdateObject(GVGameObject* object) {
    dropFromList(object->getUpdatePriority() == 0 ? updateList : priorityUpdateList, object,
                 objectPasses, objectsLeftDuringPasses);
}

void GVGameplayScene::addLateUpdateObject(GVGameObject* object) {
    lateUpdateList.push_back(object);
}

void GVGameplayScene::removeLateUpdateObject(GVGameObject* object) {
    dropFromList(lateUpdateList, object, objectPasses, objectsLeftDuringPasses);
}

void GVGameplayScene::registerGameObject(GVGameObject* object) { gameObjects.push_back(object); }

void GVGameplayScene::removeGameObject(GVGameObject* object) {
    dropFromList(gameObjects, object, objectPasses, objectsLeftDuringPasses);
}

void GVGameplayScene::forgetObject(GVGameObject* object) {
    // A forgetting object may itself leave the lists (a carried unit whose
    // holder goes, say); walk a copy like every other pass.
    {
        const ObjectPass objects(gameObjects, objectPasses, objectsLeftDuringPasses);
        objects.forEach([object](GVGameObject* registered) { registered->forgetObject(object); });
    }
    if (layerEntities) layerEntities->removeListener(object);
    GVGameplayActions::getInstance()->cancelIfOwner(object);
}

void GVGameplayScene::addShowAffectedModifier(GVModifier* modifier) {
    showAffectedModifiers.push_back(modifier);
}

void GVGameplayScene::removeShowAffectedModifier(GVModifier* modifier) {
    showAffectedModifiers.erase(modifier);
}

void GVGameplayScene::clearShowAffectedModifiers() {
    // A removal may end the modifier, and its end takes it off the list.
    const GVRetainedList<GVModifier> held(showAffectedModifiers.items());
    for (GVModifier* modifier : held) modifier->remove();
    showAffectedModifiers.clear();
}

// --- Frame ---

void GVGameplayScene::update(float dt) {
    preUpdateObjects(dt);
    fixedUpdate(dt);
    lateUpdateObjects(dt);
}

void GVGameplayScene::preUpdateObjects(float dt) {
    const ObjectPass objects(preUpdateList, objectPasses, objectsLeftDuringPasses);
    objects.forEachInScene([dt](GVGameObject* object) { object->preUpdate(dt); });
}

void GVGameplayScene::fixedUpdate(float dt) {
    if (!playing) return;
    accumulatedTime += dt;
    if (slowFrames) timeSinceSlowFrame += dt;
    if (!(accumulatedTime > FIXED_STEP)) return;

    int steps = 0;
    while (true) {
        if (allWavesSpawned && layerEntities && !layerEntities->hasEnemiesLeft()) {
            runEndOfStageStep();
            return;
        }
        {
            const ObjectPass priority(priorityUpdateList, objectPasses, objectsLeftDuringPasses);
            const ObjectPass plain(updateList, objectPasses, objectsLeftDuringPasses);
            priority.forEachInScene([](GVGameObject* object) { object->update(FIXED_STEP); });
            plain.forEachInScene([](GVGameObject* object) { object->update(FIXED_STEP); });
            if (layerEntities) layerEntities->step(FIXED_STEP);
            accumulatedTime -= FIXED_STEP;
        }
        ++steps;
        if (accumulatedTime > FIXED_STEP) continue;
        // A clock run faster than real time makes more steps a frame by design.
        const float clockRate = engine::Director::getInstance()->getClockRate();
        if (steps < 3 * clockRate) {
            // A second of steady frames ends the run of slow ones.
            if (timeSinceSlowFrame > 1.0f) slowFrames = false;
            return;
        }
        timeSinceSlowFrame = 0.0f;
        // One line for a run of slow frames, with no blank line before it: a
        // line each frame flooded the log of a loaded machine.
        if (!slowFrames) engine::log("Critical physics updates count: %i", steps);
        slowFrames = true;
        return;
    }
}

void GVGameplayScene::runEndOfStageStep() {
    const Value& lines = levelDialogues["end_level"];
    if (lines.getType() == Value::Type::NONE) {
        winStage();
        return;
    }
    if (endDialogueStarted) return;
    const engine::ValueVector dialogue =
        lines.getType() == Value::Type::VECTOR ? lines.asValueVector() : engine::ValueVector{};
    const float delay = levelDialogues["end_level_delay"].asFloat();
    endDialogueStarted = true;
    DialogueSystem::getInstance()->startDialogue(
        dialogue, true,
        [self = self_] {
            if (*self) (*self)->winStage();
        },
        delay);
}

void GVGameplayScene::lateUpdateObjects(float dt) {
    const ObjectPass objects(lateUpdateList, objectPasses, objectsLeftDuringPasses);
    objects.forEachInScene([dt](GVGameObject* object) { object->lateUpdate(dt); });
    if (layerEntities) layerEntities->lateUpdate(dt);
}

engine::Node* GVGameplayScene::getStageLayer(const std::string& name) const {
    if (name == "gameplay") return worldContainer;
    if (name == "entities" || name.empty()) return layerEntities;
    if (name == "decals") return layerDecals;
    if (name == "top" || name == "bullets" || name == "pop") return layerTop;
    if (name == "background") return layerBackground;
    if (name == "gui") return layerGUI;
    return nullptr;
}

engine::Node* GVGameplayScene::getIngameGuiNode() const { return layerIngameGUI; }

void GVGameplayScene::ignoreNextMapTouchEnd() {
    if (layerBackground != nullptr) layerBackground->setIgnoreNextTouchEnd(true);
}

namespace {

// An emitter built from a level's particle record, over the stage's objects.
engine::ParticleSystemQuad* placeParticles(engine::Node* top, const engine::ValueMap& data) {
    if (top == nullptr) return nullptr;
    engine::ParticleSystemQuad* emitter = GVNodeAnimatedByLayers::createParticleLayer(data);
    if (emitter != nullptr) top->addChild(emitter, 1);
    return emitter;
}

}  // namespace

void GVGameplayScene::createSnow(const engine::ValueMap& data) {
    if (placeParticles(layerTop, data) == nullptr) {
        engine::log("GVGameplayScene: the level's snow cannot be made");
    }
}

void GVGameplayScene::addLevelParticles(const engine::ValueMap& data) {
    engine::ParticleSystemQuad* emitter = placeParticles(layerTop, data);
    if (emitter == nullptr) {
        engine::log("GVGameplayScene: the level's particles cannot be made");
        return;
    }
    emitter->retain();
    if (levelParticles) levelParticles->release();
    levelParticles = emitter;
    // Five seconds of falling in small steps, so the sky is full at once.
    constexpr float kWarmUp = 5.0f;
    constexpr float kStep = 0.1f;
    for (float run = 0.0f; run < kWarmUp; run += kStep) emitter->update(kStep);
}

void GVGameplayScene::showTowerMenu(GVTower* tower, float x, float y) {
    hideRangeCircles();
    clearShowAffectedModifiers();
    hideQuickMenu();
    menuObject = tower;
    towerMenuPosition = engine::Vec2(x, y);
    if (VLTowerMenu* menu = layerIngameGUI ? layerIngameGUI->getTowerMenu() : nullptr)
        menu->showForTower(tower, x, y);
}

void GVGameplayScene::hideTowerMenu() {
    if (VLTowerMenu* menu = layerIngameGUI ? layerIngameGUI->getTowerMenu() : nullptr) menu->hide();
    if (quickMenuShown_) return;
    menuObject = nullptr;
}

void GVGameplayScene::closeTowerMenu() {
    if (GameTutorialTowerSkill::getInstance()->isActive()) return;
    hideTowerMenu();
    hideRangeCircles();
}

void GVGameplayScene::showQuickMenu(GVGameObject* owner, const ValueMap& record, float x,
                                    float y) {
    hideRangeCircles();
    clearShowAffectedModifiers();
    menuObject = owner;
    quickMenuShown_ = true;
    towerMenuData = record;
    towerMenuPosition = engine::Vec2(x, y);
    if (GVQuickMenu* ring = layerIngameGUI ? layerIngameGUI->getQuickMenu() : nullptr)
        ring->show(owner, record, x, y);
    cSetGuiState("tower_menu");
}

void GVGameplayScene::hideQuickMenu() {
    GVQuickMenu* ring = layerIngameGUI ? layerIngameGUI->getQuickMenu() : nullptr;
    if (ring != nullptr && ring->isOpened()) ring->hide();
    if (!quickMenuShown_) return;
    quickMenuShown_ = false;
    menuObject = nullptr;
    towerMenuData.clear();
}

void GVGameplayScene::performTowerMenuAction(const std::string& type, const std::string& key,
                                             int price) {
    auto* tower = dynamic_cast<GVTower*>(menuObject.get());
    if (tower == nullptr) return;
    // The action may take the tower out of play; the menu closes first.
    hideTowerMenu();
    tower->performMenuAction(type, key, price);
}

void GVGameplayScene::showRangeCircle(int radius, const std::string& name, int minimum,
                                      const engine::Vec2& centre) {
    rangeCircles_[name] = RangeCircle{radius, minimum, centre};
    if (layerIngameGUI) layerIngameGUI->showRangeCircle(radius, name, minimum, centre.x, centre.y);
}

void GVGameplayScene::showRallyRange(int range, const engine::Vec2& centre) {
    rangeCircles_["rally"] = RangeCircle{range, 0, centre};
    if (layerIngameGUI) layerIngameGUI->showRallyRange(range, centre.x, centre.y);
}

void GVGameplayScene::hideRangeCircles() {
    rangeCircles_.clear();
    if (layerIngameGUI == nullptr) return;
    layerIngameGUI->hideRangeCircles();
    // The circles a tower draws of its own go with the selection's.
    layerIngameGUI->hideAllRangeCircles();
}

void GVGameplayScene::showGhostRange(bool show, const engine::Vec2& centre) {
    if (!show) {
        hideRange();
        return;
    }
    // The ghost's circle is its main skill's: "range" for a tower that
    // shoots, "rally" for a barracks' reach; both are the GUI's selection
    // circle, and it follows the ghost whichever it is.
    bool shown = false;
    for (const char* name : {"range", "rally"}) {
        const auto found = rangeCircles_.find(name);
        if (found == rangeCircles_.end()) continue;
        found->second.centre = centre;
        shown = true;
    }
    // Only the place changes: the circles keep their kind and scale.
    if (shown && layerIngameGUI) layerIngameGUI->moveRange(true, centre.x, centre.y);
}

void GVGameplayScene::hideRange() {
    rangeCircles_.erase("range");
    if (layerIngameGUI) layerIngameGUI->hideRange();
}

void GVGameplayScene::drawRangeCircles(int radius, int minimum, const engine::Vec2& centre) {
    if (layerIngameGUI == nullptr) return;
    std::vector<int> minimums;
    if (minimum > 0) minimums.push_back(minimum);
    layerIngameGUI->showTowerRanges({radius}, minimums, centre.x, centre.y);
}

void GVGameplayScene::resetWaveFlags() {
    if (layerIngameGUI) layerIngameGUI->resetWaveFlags();
}

void GVGameplayScene::hideWaveFlags() {
    if (layerIngameGUI) layerIngameGUI->hideWaveFlagsAnimated();
}

void GVGameplayScene::setRangeCircleKinds(const std::string& range, const std::string& rangeMin) {
    if (layerIngameGUI == nullptr) return;
    if (GVRange* circle = layerIngameGUI->getSelectionRange()) circle->setKind(range);
    if (GVRange* circle = layerIngameGUI->getSelectionMinRange()) circle->setKind(rangeMin);
}

void GVGameplayScene::addDecal(engine::Node* node) {
    if (node == nullptr) return;
    if (layerDecals == nullptr) {
        engine::log("GVGameplayScene: no decal layer for a decal");
        return;
    }
    layerDecals->addChild(node);
}

engine::Vec2 GVGameplayScene::getPathNodePosition(int path, int lane, int node) const {
    if (layerEntities == nullptr) return engine::Vec2::ZERO;
    return layerEntities->getPathNodePosition(packPathAndLane(path, lane), node);
}

void GVGameplayScene::addToEntitiesLayer(engine::Node* node, int zOrder) {
    if (layerEntities != nullptr && node != nullptr) layerEntities->addChild(node, zOrder);
}

void GVGameplayScene::addToTopLayer(engine::Node* node, int zOrder) {
    engine::Node* top = getStageLayer("top");
    if (top != nullptr && node != nullptr) top->addChild(node, zOrder);
}

// --- Stage services for units ---

gvDataPath GVGameplayScene::findNearestPathNode(const engine::Vec2& point, int range,
                                                bool fromEnd, int nearestMode,
                                                bool includeBlocked,
                                                bool includeSecondary) const {
    if (layerEntities == nullptr) return gvDataPath{};
    return layerEntities->findNearestPathNode(point, range, fromEnd, nearestMode >= 1,
                                              includeBlocked, includeSecondary);
}

bool GVGameplayScene::isPathNodeBlocked(int path, int node, bool includeSecondary) const {
    return layerEntities != nullptr && layerEntities->isPathNodeBlocked(path, node, includeSecondary);
}

void GVGameplayScene::activatePaths(const engine::ValueVector& paths) {
    if (layerEntities != nullptr) layerEntities->setPathsActive(engine::ValueVector(paths));
}

bool GVGameplayScene::pickPointOnPath(const std::vector<engine::Vec2>& points,
                                      engine::Vec2& out) const {
    return layerEntities != nullptr && layerEntities->pickPointOnPath(points, out);
}

bool GVGameplayScene::canMoveTo() const {
    return layerEntities == nullptr || layerEntities->isPathRestricted();
}

bool GVGameplayScene::isGridFlagSet(int mask, float x, float y) const {
    return layerEntities != nullptr && layerEntities->isTerrainAt(mask, x, y);
}

// --- Nodes added to the stage ---

namespace {

// `keepOwnZOrder`: the object joins the layer at the z order it was made
// with (decals sort among themselves); else at 0.
GVCommonObject* createNamedObject(const std::string& name, float x, float y, engine::Node* layer,
                                  bool keepOwnZOrder) {
    const engine::ValueMap definition = GameSettings::getInstance()->getDefinition(name, 1);
    GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
        definition, engine::Vec2(x, y), nullptr, nullptr);
    if (object == nullptr) return nullptr;
    if (object->getName().empty()) object->setName(name);
    if (layer != nullptr) layer->addChild(object, keepOwnZOrder ? object->getLocalZOrder() : 0);
    return object;
}

}  // namespace

GVCommonObject* GVGameplayScene::createTopObject(const std::string& name, float x, float y) {
    return createNamedObject(name, x, y, layerTop, false);
}

GVCommonObject* GVGameplayScene::createDecalObject(const std::string& name, float x, float y) {
    return createNamedObject(name, x, y, layerDecals, true);
}

void GVGameplayScene::showBossBar(engine::Node* bar, bool show) {
    if (layerGUI != nullptr) layerGUI->setBossHealthBar(bar, show);
}

void GVGameplayScene::showRallyLine(float startX, float startY, float endX, float endY) {
    dragLineStart = engine::Vec2(startX, startY);
    dragLineEnd = engine::Vec2(endX, endY);
    if (dragLine == nullptr) return;
    // Only as much of the dashed art shows as the two points are apart.
    const engine::Vec2 along = dragLineEnd - dragLineStart;
    if (auto* stencil = dynamic_cast<engine::DrawNode*>(dragLine->getStencil())) {
        stencil->clear();
        stencil->drawSolidRect(engine::Vec2::ZERO,
                               engine::Vec2(along.length(), dragLine->getContentSize().height),
                               engine::Color4F::WHITE);
    }
    dragLine->setPosition(dragLineStart);
    dragLine->setRotation(static_cast<float>(-std::atan2(along.y, along.x) * 180.0 / M_PI));
    dragLine->setVisible(true);
}

void GVGameplayScene::hideRallyLine() {
    if (dragLine != nullptr) dragLine->setVisible(false);
}

bool GVGameplayScene::isRallyLineShown() const {
    return dragLine != nullptr && dragLine->isVisible();
}
