// The touch test of a game object: whether a touch falls on its body.

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/base/Event.h"
#include "engine/base/Geometry.h"
#include "engine/base/Touch.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"

namespace {

// A touch that moved this far (world points) from where it began is a drag,
// not a tap.
constexpr float kDragLimit = 30.0f;

}  // namespace

// The skills hear of a touch only if it hit, and before the event is stopped. With stopEvent false
// the touch still counts as a hit, but other listeners can receive it too.
bool GVGameObject::hitTest(engine::Touch* touch, engine::Event* event, bool stopEvent,
                           bool checkDrag, int32_t margin, bool useStartLocation) {
    if (!touchLiesOnBody(touch, checkDrag, margin, useStartLocation)) return false;
    // A hook may change the skill list; walk a copy that holds its entries.
    {
        // The block ends the copy's life, and with it its hold on the skills, before the event is
        // handled.
        const GVRetainedList<GVSkillBase> owned(skills.items());
        for (GVSkillBase* skill : owned) skill->onTouch(touchPoint(touch, useStartLocation));
    }
    if (stopEvent && event) event->stopPropagation();
    return true;
}

engine::Vec2 GVGameObject::touchPoint(engine::Touch* touch, bool useStartLocation) {
    return useStartLocation ? touch->getStartLocation() : touch->getLocation();
}

bool GVGameObject::touchLiesOnBody(engine::Touch* touch, bool checkDrag, int32_t margin,
                                   bool useStartLocation) {
    if (touch == nullptr) return false;
    // The limit itself is already a drag: from (100, 100) to (118, 124) the distance is exactly
    // 30, so the touch is refused.
    if (checkDrag && touch->getStartLocation().distance(touch->getLocation()) >= kDragLimit) {
        return false;
    }
    // The shared margin is added to each side's own: with touchMargins 5, 5, 10, 0 and a margin of
    // 20, the sides become 25, 25, 30 and 20. A negative margin shrinks the area.
    const float m = static_cast<float>(margin);
    const float left = touchMargins[0] + m;
    const float right = touchMargins[1] + m;
    const float up = touchMargins[2] + m;
    const float down = touchMargins[3] + m;
    const engine::Vec2 location = touchPoint(touch, useStartLocation);
    const auto hits = [&](const engine::Sprite* sprite) {
        return GVUtils::getPaddedQuadRect(sprite, left, right, up, down)
            .containsPoint(sprite->convertToNodeSpace(location));
    };

    bool hit = false;
    if (animationKind == KindExoSkeleton && exoSkeleton) {
        // The bounds follow the pose shown now, which may have changed since
        // the skeleton last drew.
        exoSkeleton->updateVertices();
        const engine::Rect& box = exoSkeleton->getBounds();
        // The origin moves by left and down, so the size must grow by both sides. A box at (-20,
        // 0) of 40 by 60, padded by 5, 5, 10 and 0, becomes (-25, 0) of 50 by 70.
        const engine::Rect padded(box.origin.x - left, box.origin.y - down,
                                  box.size.width + left + right, box.size.height + up + down);
        hit = padded.containsPoint(convertToNodeSpace(location));
    } else if (animationKind == KindLayered) {
        const auto& layers =
            layeredBody ? layeredBody->getLayerSprites() : std::vector<engine::Sprite*>{};
        // The search stops at the first enabled layer that is hit; a body without layers is never
        // hit.
        for (size_t i = 0; i < layers.size() && !hit; ++i) {
            const bool disabled = std::find(disabledTouchLayers.begin(), disabledTouchLayers.end(),
                                            static_cast<int32_t>(i)) != disabledTouchLayers.end();
            hit = !disabled && hits(layers[i]);
        }
    } else {
        // Frame bodies, plain sprites and KindNone are all tested by the object's own quad.
        hit = hits(this);
    }
    return hit;
}

engine::Rect GVUtils::getObjectBoundingRect(GVGameObject* object) {
    if (object == nullptr) return engine::Rect::ZERO;
    const auto quadRect = [](const engine::Sprite* sprite) {
        return GVUtils::getPaddedQuadRect(sprite, 0.0f, 0.0f, 0.0f, 0.0f);
    };
    const GVGameObject::AnimationKind kind = object->getAnimationKind();
    GVExoSkeletonNode* skeleton = object->getExoSkeleton();
    if (kind == GVGameObject::KindExoSkeleton && skeleton) {
        // The pose may have changed since the bounds were last computed, so they are refreshed
        // before being read.
        skeleton->updateVertices();
        return skeleton->getBounds();
    }
    GVNodeAnimatedByLayers* layered = object->getLayeredBody();
    if (kind == GVGameObject::KindLayered && layered && !layered->getLayerSprites().empty()) {
        const auto& layers = layered->getLayerSprites();
        const std::vector<int32_t>& disabled = object->getDisabledTouchLayers();
        engine::Rect box = quadRect(layers.front());
        // The box grows to the union of the quads: (0, 0) of 10 by 10 joined with (5, -5) of 10 by
        // 10 gives (0, -5) of 15 by 15.
        for (size_t i = 1; i < layers.size(); ++i) {
            if (std::find(disabled.begin(), disabled.end(), static_cast<int32_t>(i)) !=
                disabled.end()) {
                continue;
            }
            const engine::Rect layer = quadRect(layers[i]);
            const float minX = std::min(box.getMinX(), layer.getMinX());
            const float minY = std::min(box.getMinY(), layer.getMinY());
            const float maxX = std::max(box.getMaxX(), layer.getMaxX());
            const float maxY = std::max(box.getMaxY(), layer.getMaxY());
            box.setRect(minX, minY, maxX - minX, maxY - minY);
        }
        return box;
    }
    // A layered object whose body has no layers yet also ends here, with its own quad.
    return quadRect(object);
}
