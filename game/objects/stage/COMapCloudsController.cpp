/*
 * Reads the band and row settings, refuses a band it cannot animate, and builds the clouds a
 * moment later, once its own scale has been applied to the distances. Each row draws one start
 * offset, plays a shortened first pass from there, and then hands over to runPasses, whose move
 * and fade loops take the same time. From then on the clouds animate by their own actions and use
 * copied numbers, not the controller.
 */
#include "game/objects/stage/COMapCloudsController.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr float kFade = 2.0f;

// Back to the band's left edge; the row stays.
engine::CallFunc* backToLeft(engine::Sprite* cloud, float left) {
    return engine::CallFunc::create([cloud, left] { cloud->setPositionX(left); });
}

// The endless passes: each crosses the band in `duration` and fades in
// during its first two seconds and out during its last two.
void runPasses(engine::Sprite* cloud, float left, float distance, float duration) {
    // Two separate loops run side by side, and a round of either lasts exactly `duration`, so the
    // jump to the left edge falls where the cloud is transparent. With a duration of 10 the fades
    // take 2 + 6 + 2 seconds. Changing one length without the other makes the jump visible.
    cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(duration, Vec2(distance, 0.0f)), backToLeft(cloud, left),
        nullptr)));
    cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(kFade), engine::DelayTime::create(duration - 2.0f * kFade),
        engine::FadeOut::create(kFade), nullptr)));
}

}  // namespace

COMapCloudsController* COMapCloudsController::create(ValueMap record, const Vec2& position,
                                                     GVTarget* target, GVGameObject* source) {
    return createInstance<COMapCloudsController>(record, position, target, source);
}

bool COMapCloudsController::init(ValueMap record, Vec2 position, GVTarget* target,
                                 GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    distance = valueAt(data, "distance").asFloat();
    duration = valueAt(data, "duration").asFloat();
    rows = valueAt(data, "rows").asInt();
    rowsDistance = valueAt(data, "rows_distance").asFloat();
    minScale = valueAt(data, "min_scale").asFloat();
    maxScale = valueAt(data, "max_scale").asFloat();
    if (duration < kMinDuration || distance <= 0.0f) {
        // Shorter passes leave no room for the fades, and a band of no width
        // divides by zero.
        engine::log("Map clouds: \"duration\" %g (at least %g s) and \"distance\" %g; refused",
                    static_cast<double>(duration), static_cast<double>(kMinDuration),
                    static_cast<double>(distance));
        return false;
    }
    // The scale is read when the callback runs, so one set after `init` but before the delay ends
    // still counts. Both distances are scaled in place, so this step must happen once.
    runAction(engine::Sequence::create(engine::DelayTime::create(kBuildDelay),
                                       engine::CallFunc::create([this] {
                                           distance *= getScale();
                                           rowsDistance *= getScale();
                                           initClouds();
                                       }),
                                       nullptr));
    return true;
}

float COMapCloudsController::leftEdge() const { return getPositionX() - distance / 2.0f; }

std::vector<float> COMapCloudsController::drawOffsets() const {
    std::vector<float> offsets;
    if (rows <= 0) return offsets;
    // The offsets stop three seconds of travel short of the right edge, which leaves the first
    // pass time for its fade-out. With distance 1200, duration 12 and 3 rows the step is (1200 -
    // 300) / 3 = 300, giving slots 0-300, 300-600 and 600-900.
    const float step = (distance - 3.0f * distance / duration) / static_cast<float>(rows);
    for (int k = 0; k < rows; ++k) {
        offsets.push_back(GVUtils::randomFloat(step * static_cast<float>(k),
                                               step * static_cast<float>(k + 1)));
    }
    return offsets;
}

void COMapCloudsController::initClouds() {
    std::vector<float> offsets = drawOffsets();
    const std::string frame = valueAt(data, "cloud_sprite").asString();
    for (int i = 0; i < rows; ++i) {
        // Drawn without putting back, so no two rows share a slot; one offset goes per row, so the
        // list is not empty here.
        const int index = GVUtils::randomInt(0, static_cast<int>(offsets.size()) - 1);
        const float u = offsets[static_cast<size_t>(index)];
        offsets.erase(offsets.begin() + index);
        engine::Sprite* cloud = engine::Sprite::createWithSpriteFrameName(frame);
        if (cloud == nullptr || getParent() == nullptr) {
            engine::log("Map clouds: no cloud of frame \"%s\" could be placed", frame.c_str());
            continue;
        }
        cloud->setPosition(Vec2(leftEdge() + u, getPositionY() - distance / 2.0f +
                                                    static_cast<float>(rows - 1 - i) * rowsDistance));
        cloud->setScale(GVUtils::randomFloat(minScale, maxScale) * getScale());
        getParent()->addChild(cloud);
        // Time left at normal speed: from offset 900 of 1200 with duration 12 it is 3 seconds, so
        // the fade-out below starts after 1.
        const float rest = duration * (distance - u) / distance;
        const float left = leftEdge();
        const float band = distance;
        const float pass = duration;
        cloud->runAction(engine::Sequence::create(
            engine::MoveBy::create(rest, Vec2(distance - u, 0.0f)), backToLeft(cloud, left),
            engine::CallFunc::create(
                [cloud, left, band, pass] { runPasses(cloud, left, band, pass); }),
            nullptr));
        cloud->runAction(engine::Sequence::create(engine::DelayTime::create(rest - kFade),
                                                  engine::FadeOut::create(kFade), nullptr));
    }
}

void COMapCloudsController::actionCloud(engine::Sprite* cloud) {
    // The moves are relative, so the cloud must already stand at the left edge.
    runPasses(cloud, leftEdge(), distance, duration);
}
