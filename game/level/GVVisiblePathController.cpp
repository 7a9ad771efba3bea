#include "game/level/GVVisiblePathController.h"

#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/gameplay/core/GVCommonObjectMaker.h"
#include "game/gameplay/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/gameplay/core/GVMovement.h"
#include "game/uikit/GVUtils.h"

namespace {

// Arrows stand this many nodes apart.
constexpr int kArrowSpacing = 4;
constexpr float kArrowSpeed = 45.0f;
constexpr float kShownOpacity = 130.0f;
constexpr float kFade = 0.1f;
constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

// --- GVCOPathArrow -----------------------------------------------------------

GVCOPathArrow* GVCOPathArrow::create(engine::ValueMap record, const engine::Vec2& position,
                                     GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOPathArrow>(record, position, target, source);
}

bool GVCOPathArrow::init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                         GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    setMovement(GVMovementFactory::getInstance()->createMovement(
        this, engine::ValueMap{{"key", engine::Value("in_line")}}));
    setWalkSpeed(kArrowSpeed);
    setSpriteFrame("waveflag_path_arrow.png");
    moving_ = false;
    setOpacity(0);
    setVisible(false);
    return true;
}

void GVCOPathArrow::setStartNode(int node) {
    startNode_ = node;
    currentNode_ = node + 1;
}

void GVCOPathArrow::show() {
    moving_ = true;
    setVisible(true);
    runAction(engine::FadeTo::create(kFade, static_cast<uint8_t>(kShownOpacity)));
}

void GVCOPathArrow::hide() {
    runAction(engine::Sequence::create(engine::FadeOut::create(kFade), engine::Hide::create(),
                                       engine::CallFunc::create([this] { resetToStart(); })));
}

void GVCOPathArrow::resetToStart() {
    if (startNode_ >= 0 && static_cast<size_t>(startNode_) < points_.size()) {
        setPosition(points_[static_cast<size_t>(startNode_)]);
    }
    currentNode_ = startNode_ + 1;
    moving_ = false;
}

void GVCOPathArrow::update(float dt) {
    if (!moving_ || points_.empty()) return;
    if (currentNode_ < 0 || static_cast<size_t>(currentNode_) >= points_.size()) currentNode_ = 0;
    setDeltaTime(dt);
    const engine::Vec2 target = points_[static_cast<size_t>(currentNode_)];
    engine::Vec2 direction = target - getPosition();
    if (direction.length() > 0.0f) {
        direction.normalize();
        setRotation(180.0f - std::atan2(direction.y, direction.x) * kDegreesPerRadian);
    }
    moveStep(target);
    if (hasReachedPoint(target)) {
        if (static_cast<size_t>(currentNode_ + 1) < points_.size()) {
            ++currentNode_;
        } else {
            // Past the exit: round to the entrance again.
            setPosition(points_.front());
            currentNode_ = 1;
        }
    }
    setVisible(!(illegalTest_ && illegalTest_(path_, currentNode_)));
}

// --- GVVisiblePathController -------------------------------------------------

GVVisiblePathController::GVVisiblePathController(GVLayerEntities* layer) : layer_(layer) {}

void GVVisiblePathController::createArrows(int path) {
    if (arrows_.count(path) != 0) return;
    std::shared_ptr<GVPath> route = layer_ ? layer_->getPath(path) : nullptr;
    GVLanePtr lane = route ? route->getLane(0) : nullptr;
    if (!lane || lane->size() < 2) {
        engine::log("Path arrows: path %d has no lane to show", path);
        return;
    }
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
    std::vector<GVWeak<GVCOPathArrow>>& list = arrows_[path];
    for (int i = 0; i < n; i += kArrowSpacing) {
        const engine::Vec2 at = points[static_cast<size_t>(i)];
        auto* arrow = dynamic_cast<GVCOPathArrow*>(
            makeCommonObject(data, at, nullptr, nullptr));
        if (arrow == nullptr) continue;
        arrow->setPoints(points);
        arrow->setStartNode(i);
        arrow->setPathIndex(path);
        arrow->setIllegalTest(
            [layer](int p, int node) { return layer->isPathNodeIllegal(p, node); });
        if (scene && scene->getLayerEntities() == layer_) {
            scene->addDecal(arrow);
        } else {
            // A level outside a stage keeps its arrows itself.
            layer_->addChild(arrow);
        }
        arrow->setLocalZOrder(1);
        list.emplace_back(arrow);
    }
}

std::vector<GVCOPathArrow*> GVVisiblePathController::getArrows(int path) const {
    std::vector<GVCOPathArrow*> result;
    auto it = arrows_.find(path);
    if (it == arrows_.end()) return result;
    for (const auto& arrow : it->second) {
        if (GVCOPathArrow* a = arrow.get()) result.push_back(a);
    }
    return result;
}

void GVVisiblePathController::show(int path) {
    shownPath_ = path;
    for (GVCOPathArrow* arrow : getArrows(path)) arrow->show();
}

void GVVisiblePathController::hide() {
    if (shownPath_ == -1) return;
    for (GVCOPathArrow* arrow : getArrows(shownPath_)) arrow->hide();
    shownPath_ = -1;
}

void GVVisiblePathController::update(float dt) {
    if (shownPath_ == -1) return;
    for (GVCOPathArrow* arrow : getArrows(shownPath_)) arrow->update(dt);
}
