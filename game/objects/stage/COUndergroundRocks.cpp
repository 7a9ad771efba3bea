/*
 * Blocks paths with rock piles and clears them when a controller's wave condition is met. A pile
 * reads its delay and path from its record, then looks through the top layer for a controller that
 * lists that path, so the controller has to be there before the pile is initialised. The
 * controller counts down in its update, explodes the piles it holds and activates its paths
 * afterwards. A pile's grid cells open at once, while its blast runs as a timed action sequence. A
 * challenge skips the countdown and the blasts.
 */
#include "game/objects/stage/COUndergroundRocks.h"

#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "engine/base/Geometry.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVAStar.h"
#include "game/level/GVAStarGrid.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVShake.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr float kDefaultRandomDelay = 2.0f;
constexpr float kShakeTime = 0.3f;
constexpr float kShakeStrength = 2.0f;

// A challenge opens the rocks' paths from the start, unseen.
bool inChallenge() {
    // With no current stage, or with a challenge id of 0, this counts as no challenge.
    GVStage* scene = GVStage::current();
    return scene != nullptr && valueAt(scene->getChallengeData(), "challenge_id").asInt() != 0;
}

}  // namespace

// --- The pile ---

COUndergroundRocks* COUndergroundRocks::create(ValueMap record, const Vec2& position,
                                               GVTarget* target, GVGameObject* source) {
    return createInstance<COUndergroundRocks>(record, position, target, source);
}

bool COUndergroundRocks::init(ValueMap record, Vec2 position, GVTarget* target,
                              GVGameObject* sourceObject) {
    if (!GVCOWithForeverAnimation::init(std::move(record), position, target, sourceObject)) {
        return false;
    }
    if (inChallenge()) setVisible(false);
    const float randomBound = isPresent(data, "delay_random_explode")
                                  ? valueAt(data, "delay_random_explode").asFloat()
                                  : kDefaultRandomDelay;
    // A fixed "delay_explode" wins over the random one. With only "delay_random_explode" at 3 the
    // delay falls between 0 and 3 seconds, and with neither key between 0 and 2, so neighbouring
    // piles don't all burst together.
    delayExplode = isPresent(data, "delay_explode") ? valueAt(data, "delay_explode").asFloat()
                                                    : GVUtils::randomFloat(0.0f, randomBound);
    rocksPath = isPresent(data, "path") ? valueAt(data, "path").asInt() : -1;
    // Has to come after rocksPath is set: the search compares that field, and would otherwise
    // still see -1.
    registerWithController();
    return true;
}

void COUndergroundRocks::registerWithController() {
    GVStage* scene = GVStage::current();
    engine::Node* top = scene != nullptr ? scene->getStageLayer("top") : nullptr;
    if (top == nullptr) return;
    for (engine::Node* child : top->getChildren()) {
        auto* controller = dynamic_cast<COUndergroundRocksController*>(child);
        if (controller == nullptr) continue;
        for (const Value& path : controller->getPathsToActivate()) {
            if (path.asInt() != rocksPath) continue;
            controller->addRocks(this);
            // Stopping at the first match keeps a pile in one controller's list, even when several
            // controllers open the same path.
            return;
        }
    }
}

void COUndergroundRocks::explode(bool animate) {
    if (animate) {
        stopAllActions();
        // The delay and the effects come first, then the "run" animation if there is one, and the
        // removal last, since it ends the node that runs the sequence.
        std::vector<engine::FiniteTimeAction*> steps{
            engine::DelayTime::create(delayExplode),
            engine::CallFunc::create([this] { playExplosionEffects(); })};
        if (auto* blast = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction("run"))) {
            steps.push_back(blast);
        }
        steps.push_back(engine::RemoveSelf::create(true));
        runAction(engine::Sequence::create(steps));
    }
    // Runs in both cases and doesn't wait for delayExplode, so the cells are already open when
    // explode returns. Without animate the pile isn't removed here; in a challenge init has
    // already hidden it.
    openGrid();
}

void COUndergroundRocks::openGrid() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    GVAStar* finder = layer != nullptr ? layer->getAStar() : nullptr;
    GVAStarGrid* grid = finder != nullptr ? finder->getGrid() : nullptr;
    if (grid == nullptr || grid->isEmpty()) return;
    const Vec2 at = getPosition();
    // The pile's position is turned into a grid column and row first. The block is 5 by 5, so 25
    // cells.
    finder->setAreaWalkable(engine::Size(kOpenedCells, kOpenedCells), true,
                            static_cast<float>(grid->getColumnForX(at.x)),
                            static_cast<float>(grid->getRowForY(at.y)));
}

void COUndergroundRocks::playExplosionEffects() {
    if (GVStage* scene = GVStage::current()) {
        // The shake runs on the stage's node, not on the pile, so it isn't cut short when the pile
        // removes itself.
        scene->asNode()->runAction(GVShake::create(kShakeTime, kShakeStrength, 0.0f));
    }
    if (!isPresent(data, "explode_sound")) return;
    if (GVSkillSoundPlayer* sounds = GVSkillServices::getSoundPlayer()) {
        sounds->playSound(valueAt(data, "explode_sound").asString());
    }
}

// --- The controller ---

COUndergroundRocksController* COUndergroundRocksController::create(ValueMap record,
                                                                   const Vec2& position,
                                                                   GVTarget* target,
                                                                   GVGameObject* source) {
    return createInstance<COUndergroundRocksController>(record, position, target, source);
}

COUndergroundRocksController::~COUndergroundRocksController() = default;

bool COUndergroundRocksController::init(ValueMap record, Vec2 position, GVTarget* target,
                                        GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    // Doubles as the countdown: update lowers this field directly.
    delayToExplode = valueAt(data, "delay_to_explode").asFloat();
    pathsToActivate = engine::vectorOf(valueAt(data, "activate_paths"));
    onBase = valueAt(data, "on_base").asBool();
    setVisible(false);
    return true;
}

void COUndergroundRocksController::addRocks(COUndergroundRocks* pile) {
    rocks.push_back(pile);
}

void COUndergroundRocksController::explodeAll(bool animate) {
    // The local list takes over the references and holds them until the loop is done, so a pile
    // stays valid while it explodes.
    const GVRetainedList<COUndergroundRocks> piles = std::move(rocks);
    for (COUndergroundRocks* pile : piles) pile->explode(animate);
}

void COUndergroundRocksController::update(float dt) {
    GVGameObject::update(dt);
    if (exploded) return;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    if (inChallenge()) {
        exploded = true;
        if (!pathsToActivate.empty()) activatePaths();
        explodeAll(false);
        removeFromParentAndCleanup(true);
        return;
    }
    // The phase has to match: with onBase the countdown runs in the pre-wave phase, without it
    // outside that phase. Time spent in the wrong phase or in another wave doesn't count.
    if (onBase != scene->isPreWave()) return;
    if (valueAt(data, "explode_wave").asInt() != scene->getCurrentWaveNumber()) return;
    delayToExplode -= dt;
    // A delay of 1 second with steps of 0.25 reaches 0 on the fourth matching step and fires
    // there; a delay of 0 fires on the first.
    if (delayToExplode > 0.0f) return;

    // Set before the rest because the controller stays on the stage during "delay_activate_paths"
    // and keeps being updated; without the flag each further step would queue another activation.
    exploded = true;
    explodeAll(true);
    // Has to follow explodeAll, which has just changed the grid: connectivity cached before that
    // would still describe the blocked cells.
    GVLayerEntities* layer = scene->getLayerEntities();
    if (layer != nullptr && layer->getAStar() != nullptr)
        layer->getAStar()->clearConnectivityCache();
    if (pathsToActivate.empty()) {
        removeFromParentAndCleanup(true);
        return;
    }
    // RemoveSelf stands last because the callback before it uses this controller.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(valueAt(data, "delay_activate_paths").asFloat()),
        engine::CallFunc::create([this] { activatePaths(); }), engine::RemoveSelf::create(true),
        nullptr));
}

void COUndergroundRocksController::activatePaths() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    if (layer == nullptr) return;
    // The order matters: the paths are switched first, the layer then recomputes its holder
    // caches, and the towers refresh theirs last, so that they don't pick up the state from before
    // the switch.
    layer->setPathsActive(pathsToActivate);
    layer->computeHolderCaches();
    for (GVTower* tower : layer->getTowers()) tower->refreshHolderCache();
}
