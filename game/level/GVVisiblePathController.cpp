/*
 * Builds a row of arrow objects for a path on first demand and then shows, hides and ticks one
 * path's row at a time. createArrows() must have run for a path before show() has anything to
 * display. The arrows belong to the stage or the entities layer, and this class keeps weak
 * handles, so each pass first filters out the ones that are gone.
 */
#include "game/level/GVVisiblePathController.h"

#include "engine/base/Log.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/level/GVPathArrow.h"

namespace {

// Arrows stand this many nodes apart.
constexpr int kArrowSpacing = 4;

}  // namespace

GVVisiblePathController::GVVisiblePathController(GVLayerEntities* layer) : layer_(layer) {}

void GVVisiblePathController::createArrows(int path) {
    // One row per path. A path that failed for want of a lane gets no entry, so a later call tries
    // it again.
    if (arrows_.count(path) != 0) return;
    std::shared_ptr<GVPath> route = layer_ ? layer_->getPath(path) : nullptr;
    GVLanePtr lane = route ? route->getLane(0) : nullptr;
    if (!lane || lane->size() < 2) {
        engine::log("Path arrows: path %d has no lane to show", path);
        return;
    }
    // A copy, because the extra point below must not reach the shared lane that units walk.
    std::vector<engine::Vec2> points = *lane;
    const int n = static_cast<int>(points.size());
    const engine::Vec2 last = points[points.size() - 1];
    const engine::Vec2 prev = points[points.size() - 2];
    // The looped route becomes a whole number of arrow spacings long, so
    // the arrows keep their spacing when they wrap around.
    const int extraSteps = kArrowSpacing - ((n - 1) % kArrowSpacing);
    points.push_back(last + (last - prev) * static_cast<float>(extraSteps));

    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = layer_;
    const engine::ValueMap data{{"key", engine::Value("path_arrow")},
                                {"layer", engine::Value("decals")}};
    std::vector<GVWeak<GVGameObject>>& list = arrows_[path];
    // Runs to n, the count before the extra point, so no arrow starts on that point.
    for (int i = 0; i < n; i += kArrowSpacing) {
        const engine::Vec2 at = points[static_cast<size_t>(i)];
        GVGameObject* object = makeCommonObject(data, at, nullptr, nullptr);
        auto* arrow = dynamic_cast<GVPathArrow*>(object);
        if (arrow == nullptr) continue;
        arrow->setPoints(points);
        arrow->setStartNode(i);
        arrow->setPathIndex(path);
        // Captures the layer rather than this controller, so the test needs only the layer to be
        // alive when an arrow calls it.
        arrow->setIllegalTest(
            [layer](int p, int node) { return layer->isPathNodeIllegal(p, node); });
        if (scene && scene->getLayerEntities() == layer_) {
            scene->addDecal(object);
        } else {
            // A level outside a stage keeps its arrows itself.
            layer_->addChild(object);
        }
        object->setLocalZOrder(1);
        list.emplace_back(object);
    }
}

// Uses find() and adds no entry for an unknown path; an empty entry would make createArrows()
// believe the row exists.
std::vector<GVGameObject*> GVVisiblePathController::liveArrows(int path) const {
    std::vector<GVGameObject*> result;
    auto it = arrows_.find(path);
    if (it == arrows_.end()) return result;
    for (const auto& arrow : it->second) {
        if (GVGameObject* a = arrow.get()) result.push_back(a);
    }
    return result;
}

std::vector<GVPathArrow*> GVVisiblePathController::getArrows(int path) const {
    std::vector<GVPathArrow*> result;
    for (GVGameObject* object : liveArrows(path)) {
        // The cast succeeds because createArrows() lists only objects that passed the same cast.
        result.push_back(dynamic_cast<GVPathArrow*>(object));
    }
    return result;
}

void GVVisiblePathController::show(int path) {
    // Remembered even if the path has no arrows. Only one path is held, so hide() and update() act
    // on the one shown last.
    shownPath_ = path;
    for (GVPathArrow* arrow : getArrows(path)) arrow->show();
}

void GVVisiblePathController::hide() {
    if (shownPath_ == -1) return;
    for (GVPathArrow* arrow : getArrows(shownPath_)) arrow->hide();
    shownPath_ = -1;
}

void GVVisiblePathController::update(float dt) {
    if (shownPath_ == -1) return;
    // Works on a list of its own, collected anew on each call, so arrows that have left play are
    // not ticked.
    for (GVGameObject* arrow : liveArrows(shownPath_)) arrow->update(dt);
}
