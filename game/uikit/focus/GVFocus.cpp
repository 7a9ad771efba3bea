/*
 * Moves one focus among many items, shows it with a sprite or marker, and turns clicks and mouse
 * hover into callbacks. changeFocus and findNeighbour call focusChangeHandler on the item losing
 * the focus and then on the one gaining it; the default handler updates flags and highlights. The
 * focused item, the time of the last change and the marker switches are static, so they are shared
 * by all items. While an item has the focus, its scheduled tick sets the highlight's opacity.
 * Items refer to each other by plain pointers, which is why the destructor has to withdraw a dying
 * item from everything that knows it.
 */
#include "game/uikit/focus/GVFocus.h"

#include <cmath>
#include <unordered_set>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventMouse.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/base/Utils.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/ui/Widget.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

GVFocus* GVFocus::s_focused = nullptr;
double GVFocus::s_lastFocusChangeTime = 0.0;
bool GVFocus::s_markersHidden = false;
bool GVFocus::s_pulseEnabled = false;

namespace {

const char* const kTickKey = "gvfocus-tick";

// Every item alive, so that a dying item can be taken out of the other
// items' neighbour maps. Never destroyed: items may outlive static
// destruction at exit.
std::unordered_set<GVFocus*>& liveItems() {
    static auto* items = new std::unordered_set<GVFocus*>();
    return *items;
}

std::function<double()>& clockSource() {
    // A function-local static is constructed on first use, so the clock can be set or read during
    // static initialisation too.
    static std::function<double()> clock;
    return clock;
}

}  // namespace

double GVFocus::now() {
    const std::function<double()>& clock = clockSource();
    // Setting an empty function brings the engine's clock back.
    return clock ? clock() : engine::utils::gettime();
}

void GVFocus::setClock(std::function<double()> clock) {
    clockSource() = std::move(clock);
}

GVFocus::GVFocus() {
    // Focus changes call this member and not onFocusChange directly, so assigning another function
    // replaces the default reaction of that one item.
    focusChangeHandler = [this](GVFocus* oldItem, GVFocus* newItem) {
        onFocusChange(oldItem, newItem);
    };
    liveItems().insert(this);
}

GVFocus::~GVFocus() {
    // Only non-virtual work here: the host part of the object is already gone.
    focusEnabled = false;
    // Erased first, so that forgetInOtherItems visits only the other items.
    liveItems().erase(this);
    forgetInOtherItems();
    if (GVFocusController* controller = GVFocusController::getExistingInstance()) {
        if (inFocusStack) controller->removeFromFocusStack(this);
        controller->forgetItem(this);
    }
    if (s_focused == this) s_focused = nullptr;
    unscheduleTick();
    if (!mouseListeners.empty()) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // The listeners' lambdas hold `this`, and the sprites they are attached to may outlive the
        // item, so they are removed here explicitly.
        for (engine::EventListener* listener : mouseListeners) {
            dispatcher->removeEventListener(listener);
        }
        mouseListeners.clear();
    }
    engine::safeRelease(focusSprite);
    engine::safeRelease(focusMarker);
}

void GVFocus::forgetInOtherItems() {
    for (GVFocus* item : liveItems()) {
        // One item may be the neighbour in several directions, so the whole map is searched by
        // value and not by a single key.
        std::erase_if(item->neighbours, [this](const auto& entry) { return entry.second == this; });
    }
}

void GVFocus::setMarkersHidden(bool hidden) {
    s_markersHidden = hidden;
    // There is no new item in this call, so under the default handler the focused item loses focus
    // and highlight whichever value is set. Showing the markers again does not by itself bring the
    // highlight back.
    if (s_focused) s_focused->focusChangeHandler(s_focused, nullptr);
}

void GVFocus::setNeighbour(int direction, GVFocus* item) {
    if (item == nullptr) {
        neighbours.erase(direction);
    } else {
        neighbours[direction] = item;
    }
}

GVFocus* GVFocus::getNeighbour(int direction) const {
    auto it = neighbours.find(direction);
    return it == neighbours.end() ? nullptr : it->second;
}

void GVFocus::showHighlight(engine::Node* node, bool shown) {
    if (node == nullptr) return;
    node->setVisible(shown);
    // setFocusMarker starts a marker at opacity 0, so without the pulse it is made opaque here at
    // once. With the pulse on, updateMarker sets the value.
    if (shown && !s_pulseEnabled) node->setOpacity(255);
}

void GVFocus::onFocusChange(GVFocus* oldItem, GVFocus* newItem) {
    // In a change between two items with the default handler this runs once on each of them, so
    // setFocused is called twice per item with the same value. The run on the old item hides its
    // highlight, and the run on the new one shows its own.
    if (oldItem) oldItem->setFocused(false);
    if (newItem) newItem->setFocused(true);
    const bool isNew = this == newItem;
    // The callback ignores s_markersHidden, so it reports focus even while highlights are
    // suppressed.
    if (onFocusChanged) onFocusChanged(this, isNew && focusEnabled);
    const bool shown = isNew && !s_markersHidden && focusEnabled;
    showHighlight(focusMarker, shown);
    showHighlight(focusSprite, shown);
}

void GVFocus::changeFocus(GVFocus* from, GVFocus* to) {
    // A `from` that does not hold the focus is replaced by the item that does, so the real holder
    // is told to let go. With `from` null no item is told, and `to` gets a null old item.
    GVFocus* current = from == nullptr ? nullptr : (from->focused ? from : s_focused);
    if (to == current) return;
    // The pulse is timed from this moment, so a newly focused item starts at full opacity.
    s_lastFocusChangeTime = now();
    if (current) current->focusChangeHandler(current, to);
    if (to) to->focusChangeHandler(current, to);
}

// Besides looking up an item this moves the focus to it. An explicit neighbour is preferred; if it
// is unset or cannot take the focus, findInDirection chooses instead. Null means the focus stays
// where it is.
GVFocus* GVFocus::findNeighbour(int direction) {
    if (isFocusBlocked()) return nullptr;
    GVFocus* target = nullptr;
    GVFocus* explicitNeighbour = getNeighbour(direction);
    if (explicitNeighbour && explicitNeighbour->canTakeFocus()) {
        target = explicitNeighbour;
    } else {
        target = findInDirection(this, direction);
        if (target == nullptr) return nullptr;
    }
    GVFocus* current = focused ? this : s_focused;
    // A target that already holds the focus is returned without calling handlers or restarting the
    // pulse.
    if (target != current) {
        s_lastFocusChangeTime = now();
        if (current) current->focusChangeHandler(current, target);
        target->focusChangeHandler(current, target);
    }
    return target;
}

void GVFocus::click() {
    if (onClick) {
        // A click function replaces the tap entirely: the widget's touch callbacks below do not
        // run.
        onClick(this);
        return;
    }
    // A widget without a click function of its own is released as if
    // tapped, so the press ends in the same touch and click callbacks as a
    // tap. The widget is held while its callbacks may remove it.
    auto* widget = dynamic_cast<engine::ui::Widget*>(this);
    if (widget == nullptr) return;
    // The touch and its event live on the stack, so callbacks must not keep pointers to them after
    // this call.
    engine::Touch touch;
    touch.setTouchInfo(0, 0.0f, 0.0f);
    engine::EventTouch event;
    event.setEventCode(engine::EventTouch::EventCode::ENDED);
    event.setTouches({&touch});
    widget->retain();
    widget->setHighlighted(true);
    widget->onTouchEnded(&touch, &event);
    widget->release();
}

void GVFocus::updateMarker(float /*dt*/) {
    if (isFocusBlocked() || !focused) return;
    uint8_t opacity = 255;
    if (s_pulseEnabled) {
        const double elapsed = now() - s_lastFocusChangeTime;
        // `p` is the fraction of the current cycle, which lasts one unit of the clock. Opacity
        // falls from 255 at p = 0 to 153 at p = 0.5 and rises again towards 255.
        const float p = static_cast<float>(elapsed - std::floor(elapsed));
        opacity = static_cast<uint8_t>(
            static_cast<int>(255.0f * (0.6f + 0.8f * std::fabs(p - 0.5f))) & 0xff);
    }
    if (focusSprite) focusSprite->setOpacity(opacity);
    if (focusMarker) focusMarker->setOpacity(opacity);
}

void GVFocus::scheduleTick() {
    // An interval of 0 runs the tick every frame. The lambda holds `this`, so the tick must be
    // unscheduled before the item dies; the key and target given here are what unscheduleTick uses
    // to find it.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { updateMarker(dt); }, this, 0.0f, false, kTickKey);
    tickScheduled = true;
}

void GVFocus::unscheduleTick() {
    if (!tickScheduled) return;
    engine::Director::getInstance()->getScheduler()->unschedule(kTickKey, this);
    tickScheduled = false;
}

void GVFocus::setFocusSprite(engine::Sprite* sprite) {
    if (sprite == focusSprite) return;
    if (focusSprite) {
        focusSprite->release();
        focusSprite = nullptr;
        // Taking away a highlight in use also drops the item's focus, directly and not through
        // changeFocus.
        setFocused(false);
    }
    if (sprite) {
        sprite->retain();
        focusSprite = sprite;
        // Lets the opacity set by the tick reach the sprite's children as well.
        sprite->setCascadeOpacityEnabled(true);
        sprite->setVisible(false);
    }
    unscheduleTick();
    if (sprite) scheduleTick();
}

void GVFocus::setFocusMarker(engine::Node* marker) {
    if (marker == focusMarker) return;
    if (focusMarker) {
        // An old marker is taken off its parent, whereas setFocusSprite leaves an old sprite in
        // place. The item's own reference keeps the marker valid until the release below.
        focusMarker->removeFromParentAndCleanup(true);
        focusMarker->release();
        focusMarker = nullptr;
        setFocused(false);
    }
    if (marker) {
        marker->retain();
        focusMarker = marker;
        marker->setVisible(false);
        marker->setOpacity(0);
    }
    unscheduleTick();
    if (marker) scheduleTick();
}

// Gives the units to add to each side so that small items get a relatively wider rim. With scale
// 1.1, a 40 x 40 item has k = 1.15 and grows by 6, while a 90 x 90 item has k = 1.08 and grows by
// 7.2.
float GVFocus::focusMarkerGrowth(const engine::Size& size, float scale) {
    const float m = (size.width + size.height) / 2.0f;
    float k = m > 65.0f ? scale - std::fabs(m - 65.0f) * 0.02f / 25.0f
                        : scale + std::fabs(m - 65.0f) * 0.05f / 25.0f;
    // For large items or a small scale k could reach 1 or less, and the marker would no longer
    // stand out beyond its item.
    if (k <= 1.0f) k = 1.01f;
    return m * k - m;
}

engine::Sprite* GVFocus::createFocusMarker(const std::string& frameName, engine::Node* parent,
                                           const engine::Size& size, int localZ, float scale) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (sprite == nullptr) {
        engine::log("focus marker: no sprite frame \"%s\"", frameName.c_str());
        return nullptr;
    }
    // The marker is the frame's shape in one bright colour: drawn as the
    // frame itself, it would hide behind the item it stands for.
    if (engine::backend::ProgramState* state =
            GVUtils::createProgramStateFromFile("shaders/colorSolid.frag")) {
        const float cyan[3] = {0, 255, 255};
        state->setUniform(state->getUniformLocation("u_colorSolid"), cyan, sizeof cyan);
        sprite->setProgramState(state);
        state->release();
    }
    sprite->setVisible(false);
    const engine::Size content = sprite->getContentSize();
    engine::Size target = content;
    float ratioX = 1.0f;
    float ratioY = 1.0f;
    // A zero `size` means the frame's own size, with both ratios left at 1.
    if (!size.equals(engine::Size::ZERO)) {
        target = size;
        if (content.width > 0.0f) ratioX = size.width / content.width;
        if (content.height > 0.0f) ratioY = size.height / content.height;
    }
    // Both sides gain the same amount, which keeps the rim even. A 50 x 50 frame for size 100 x 80
    // at scale 1.1 has a growth of 7.2 and ends up 107.2 x 87.2. The checks below avoid dividing
    // by a zero side.
    const float growth = focusMarkerGrowth(target, scale);
    if (target.width > 0.0f) sprite->setScaleX(ratioX * (target.width + growth) / target.width);
    if (target.height > 0.0f) sprite->setScaleY(ratioY * (target.height + growth) / target.height);
    sprite->setName("focus_mode_marker");
    if (parent) {
        const engine::Size& parentSize = parent->getContentSize();
        sprite->setPosition(ratioX * parentSize.width / 2.0f, ratioY * parentSize.height / 2.0f);
        parent->addChild(sprite, localZ);
    }
    return sprite;
}

bool GVFocus::containsPoint(const engine::Vec2& worldPoint, const engine::Rect& rect,
                            const engine::Node* node) const {
    if (node == nullptr) return false;
    // `rect` is in the node's own space, so converting the point makes the test follow the node's
    // position, scale and rotation.
    return rect.containsPoint(node->convertToNodeSpace(worldPoint));
}

void GVFocus::setHighlightVisible(bool visible) {
    for (engine::Node* node :
         {static_cast<engine::Node*>(focusMarker), static_cast<engine::Node*>(focusSprite)}) {
        if (node && node->isVisible() != visible) node->setVisible(visible);
    }
}

void GVFocus::registerMouseListener(engine::Sprite* sprite) {
    if (sprite == nullptr) return;
    auto* listener = engine::EventListenerMouse::create();
    listener->onMouseMove = [this, sprite](engine::EventMouse* event) {
        handleMouseMove(sprite, event->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, sprite);
    mouseListeners.push_back(listener);
}

void GVFocus::handleMouseMove(engine::Sprite* sprite, const engine::Vec2& location) {
    if (s_markersHidden || !hoverEnabled) return;
    // One positive side is enough for hitArea to replace the sprite's quad.
    const bool useHitArea = hitArea.size.width > 0.0f || hitArea.size.height > 0.0f;
    const engine::Rect rect =
        useHitArea ? hitArea : GVUtils::getSpriteQuadRect(sprite, 0.0f, 0.0f, 0.0f, 0.0f);
    // An item that cannot take focus counts as outside, so it gets its hover end on the next mouse
    // move even with the pointer still over it.
    const bool inside = canTakeFocus() && containsPoint(location, rect, sprite);
    if (inside) {
        if (!focused) {
            focus();
        } else {
            setHighlightVisible(true);
        }
        // `hovered` limits the callback to one call on entering and one on leaving, however many
        // moves arrive between. It is set before the call, so the callback already sees the new
        // state.
        if (onHoverChanged && !hovered) {
            hovered = true;
            onHoverChanged(this, true);
        }
    } else {
        // Leaving hides the highlight but keeps the focus, which is why re-entering a focused item
        // only shows the highlight again.
        if (focused) setHighlightVisible(false);
        if (onHoverChanged && hovered) {
            hovered = false;
            onHoverChanged(this, false);
        }
    }
}
