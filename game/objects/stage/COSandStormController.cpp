/*
 * Adds a tint layer and a list of clouds to the base storm: startStorm and endStorm animate both
 * alongside the base class's own steps. For the storm object, getStormObjectPosition draws a
 * random side of the busiest node, writes it into the object's record and returns the matching
 * point; targetNode holds the arithmetic that keeps that point away from the ends of the lane.
 */
#include "game/objects/stage/COSandStormController.h"

#include <algorithm>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/objects/stage/COSandstormCloud.h"
#include "game/objects/stage/WeatherSupport.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kTintZ = 2;
constexpr float kTintFadeOut = 0.4f;

}  // namespace

COSandStormController* COSandStormController::create(ValueMap record, const Vec2& position,
                                                     GVTarget* target, GVGameObject* source) {
    return createInstance<COSandStormController>(record, position, target, source);
}

COSandStormController::~COSandStormController() {
    if (tintLayer != nullptr) tintLayer->release();
}

bool COSandStormController::init(ValueMap record, Vec2 position, GVTarget* target,
                                 GVGameObject* sourceObject) {
    if (!COStormController::init(std::move(record), position, target, sourceObject)) return false;
    twisterNodesToTarget = valueAt(data, "twister_nodes_to_target").asInt();
    safeNodes = valueAt(data, "safe_nodes").asInt();
    cloudsFadeIn = valueAt(data, "clouds_fade_in").asFloat();
    cloudsFadeOut = valueAt(data, "clouds_fade_out").asFloat();
    tintLayer = engine::LayerColor::create(engine::Color4B(236, 185, 129, 0));
    tintLayer->retain();
    tintLayer->setPosition(Vec2::ZERO);
    tintLayer->setContentSize(engine::Size(1080.0f, 600.0f));
    tintLayer->setOpacity(0);
    tintLayer->setAnchorPoint(Vec2::ZERO);
    if (GVStage* scene = GVStage::current()) {
        scene->addToTopLayer(tintLayer, kTintZ);
    }
    return true;
}

void COSandStormController::addCloud(COSandstormCloud* cloud) {
    if (cloud == nullptr) return;
    clouds.push_back(cloud);
}

void COSandStormController::startStorm() {
    COStormController::startStorm();
    // One round takes 2 + 1.3 + 2 + 1.3 = 6.6 seconds and repeats until endStorm stops it. The
    // first round rises from the layer's current opacity, later ones from 50.
    tintLayer->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(2.0f, 90), engine::DelayTime::create(1.3f),
        engine::FadeTo::create(2.0f, 50), engine::DelayTime::create(1.3f), nullptr)));
    // A cloud registered after this point gets its first fade-in at the next storm.
    for (COSandstormCloud* cloud : clouds) cloud->runAction(GVFadeIn::create(cloudsFadeIn));
}

void COSandStormController::endStorm() {
    for (COSandstormCloud* cloud : clouds) cloud->runAction(GVFadeOut::create(cloudsFadeOut));
    // The endless pulse must stop first, or it would go on changing the opacity against the
    // fade-out.
    tintLayer->stopAllActions();
    tintLayer->runAction(engine::FadeOut::create(kTintFadeOut));
    COStormController::endStorm();
}

int COSandStormController::targetNode(int busiest, int sign, int nodeCount) const {
    // With an offset of 15, 10 safe nodes and 100 nodes: busiest 40 and sign -1 give 25; busiest 5
    // gives -10, raised to 10; busiest 95 and sign 1 give 110, lowered to 90. On a short lane the
    // upper limit wins, as it is applied second.
    const int target = std::max(busiest + sign * twisterNodesToTarget, safeNodes);
    return weather::clampToLane(std::min(target, nodeCount - safeNodes), nodeCount);
}

Vec2 COSandStormController::getStormObjectPosition() {
    BusiestPlace place;
    if (!findBusiestPathNode(place)) return Vec2::ZERO;
    const int sign = GVUtils::randomSign();
    Value& object = data["object"];
    if (object.getType() != Value::Type::MAP) return Vec2::ZERO;
    // The side goes into the record before the point is returned, so both come from the same draw.
    object.asValueMap()["sign"] = sign;
    GVStage* scene = GVStage::current();
    return scene->getPathNodePosition(place.path, 0, targetNode(place.node, sign, place.nodeCount));
}
