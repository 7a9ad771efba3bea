/*
 * Adds two pieces of scenery driven by their records. The first places one unit in a named layer
 * during init and leaves it there. The second hides itself and keeps a separate animated body in
 * the GUI layer, which it shows for a short run at random intervals. Its update counts the
 * interval down, and a run draws the next interval, places the body and hides it again at the end.
 */
#include "game/objects/stage/COUndergroundScenery.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using engine::isPresent;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

// --- The bat ---

COUndergroundBrellaStageBat* COUndergroundBrellaStageBat::create(ValueMap record,
                                                                 const Vec2& position,
                                                                 GVTarget* target,
                                                                 GVGameObject* source) {
    return createInstance<COUndergroundBrellaStageBat>(record, position, target, source);
}

bool COUndergroundBrellaStageBat::init(ValueMap record, Vec2 position, GVTarget* target,
                                       GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    const std::string layerName = valueAt(data, "layer").asString();
    engine::Node* layer = GVUtils::getLayerByName(layerName);
    if (layer == nullptr) {
        // A missing layer is only logged, and init still succeeds without a unit.
        engine::log("underground_brella_stage_bat: no layer \"%s\" on this stage; no unit placed",
                    layerName.c_str());
        return true;
    }
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(valueAt(data, "unit").asString(),
                                                            nullptr, 0, 0, 0, 1, position);
    // The unit becomes a child of the layer, not of this object, so removing this object doesn't
    // take the unit with it.
    if (unit != nullptr) layer->addChild(unit);
    return true;
}

// --- The rat ---

COUndergroundRatController* COUndergroundRatController::create(ValueMap record,
                                                               const Vec2& position,
                                                               GVTarget* target,
                                                               GVGameObject* source) {
    return createInstance<COUndergroundRatController>(record, position, target, source);
}

bool COUndergroundRatController::init(ValueMap record, Vec2 position, GVTarget* target,
                                      GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    setVisible(false);
    cooldownMin = valueAt(data, "cooldown_min").asFloat();
    cooldownMax = valueAt(data, "cooldown_max").asFloat();
    GVGameObject* body = GVGameObject::create();
    body->setVisible(false);
    body->initExoSkeleton(valueAt(data, "rat_animation").asString());
    if (GVStage* scene = GVStage::current()) scene->addToGuiLayer(body, kRatZ);
    rat = body;
    // The first run waits for a drawn cooldown too, so nothing appears the moment the stage
    // starts.
    ratTimer = GVUtils::randomFloat(cooldownMin, cooldownMax);
    return true;
}

void COUndergroundRatController::update(float dt) {
    GVGameObject::update(dt);
    GVStage* scene = GVStage::current();
    // The timer stands still before a wave and goes on from the same value afterwards: with 3
    // seconds left when a wave ends, the next run comes 3 seconds into the next one.
    if (scene == nullptr || scene->isPreWave()) return;
    ratTimer -= dt;
    if (ratTimer <= 0.0f) runRat();
}

void COUndergroundRatController::runRat() {
    // Drawn before the body is checked, so that a missing body doesn't cause a new attempt on
    // every step. The cooldown thus counts from the start of one run to the start of the next.
    ratTimer = GVUtils::randomFloat(cooldownMin, cooldownMax);
    GVGameObject* body = rat.get();
    if (body == nullptr) return;
    const float width = engine::Director::getInstance()->getWinSize().width;
    body->setFlippedX(GVUtils::randomSign() == 1);
    // The random share is spread over the width between the two margins. With a width of 1000, a
    // margin of 100 and a share of 0.25, x is 0.25 * 800 + 100 = 300.
    body->setPosition(
        Vec2(GVUtils::randomUnit() * (width - 2.0f * kEdgeMargin) + kEdgeMargin, 0.0f));
    body->setVisible(true);
    // A run that starts while the last one still plays starts it over.
    body->stopAllActions();
    // Stopping the old actions also dropped their pending hide, which would otherwise blank the
    // body in the middle of this run. If "run" yields no finite action, the body is hidden
    // straight away instead of standing still on the screen.
    auto* run = dynamic_cast<engine::FiniteTimeAction*>(body->createAnimateAction("run"));
    engine::FiniteTimeAction* hide = engine::Hide::create();
    body->runAction(run != nullptr ? engine::Sequence::create(run, hide, nullptr) : hide);
}
