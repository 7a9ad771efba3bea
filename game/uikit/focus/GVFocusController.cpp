/*
 * Decides which item takes the focus, using stacks of views, context names and items. Pushing a
 * view records the item focused before it together with the new one, and popping that view undoes
 * the pair and hands the focus back. Directional moves start from an origin item, gather the
 * candidates of the top view plus the extra roots, and choose the nearest one within an angular
 * sector. View nodes are retained while stacked. Items are plain pointers, so forgetItem must run
 * before an item is gone. Changes of input listener are only queued here and take effect in
 * update.
 */
#include "game/uikit/focus/GVFocusController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/2d/Node.h"
#include "engine/ui/Widget.h"
#include "game/uikit/GVSlider.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusView.h"

namespace {

GVFocusController* instance = nullptr;

// A widget that is disabled or keeps out of focus navigation is no
// candidate, and neither is anything inside it.
bool isWidgetClosedToFocus(const engine::Node* node) {
    const auto* widget = dynamic_cast<const engine::ui::Widget*>(node);
    // A node that is not a widget gives a null cast and counts as open, so plain containers are
    // still searched.
    return widget != nullptr && (!widget->isEnabled() || !widget->isFocusEnabled());
}

// Depth-first, the node before its children, children in stored order.
// Hidden nodes, disabled views, disabled or focus-disabled widgets and items
// that refuse the focus are skipped with their whole subtree.
void collectCandidates(engine::Node* node, std::vector<GVFocus*>& out) {
    // The casts below go sideways: item and view classes sit beside the node class in one object,
    // so only a run-time cast can find them.
    if (!node->isVisible()) return;
    if (auto* view = dynamic_cast<GVFocusView*>(node); view && !view->isEnabled()) return;
    if (isWidgetClosedToFocus(node)) return;
    auto* item = dynamic_cast<GVFocus*>(node);
    if (item) {
        if (!item->isFocusEnabled()) return;
        out.push_back(item);
    }
    for (engine::Node* child : node->getChildren()) collectCandidates(child, out);
}

// Compares pointers only. The stack code calls it after taking entries out, to work out whether an
// item's in-stack flag must stay set.
bool contains(const std::vector<GVFocus*>& items, const GVFocus* item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

GVFocusController* GVFocusController::getInstance() {
    if (instance == nullptr) instance = new GVFocusController();
    return instance;
}

GVFocusController* GVFocusController::getExistingInstance() {
    return instance;
}

// Bindings, settings, attached listeners and extraRootsEnabled_ stay as they are; only stacks,
// item lists and the restriction are dropped.
void GVFocusController::reset() {
    lastTarget_ = nullptr;
    focusStack_.clear();
    contexts_.clear();
    extraRoots_.clear();
    allowedItems_.clear();
    restrictToAllowedItems_ = false;
    // Released last: a view that goes with its items calls back into the
    // controller from their destructors.
    std::vector<engine::Node*> old;
    // Swapped out first, so a destructor that calls back finds views_ empty instead of changing
    // the vector this loop walks.
    old.swap(views_);
    for (engine::Node* node : old) releaseView(node);
}

// ---- Contexts ----

std::string GVFocusController::getCurrentContext() const {
    return contexts_.empty() ? std::string() : contexts_.back();
}

// Renames the top context without growing the stack, so contexts_ stays level with views_; an
// empty stack gets its first name.
void GVFocusController::setContext(const std::string& name) {
    if (contexts_.empty()) {
        contexts_.push_back(name);
    } else {
        contexts_.back() = name;
    }
}

// ---- Views and the focus stack ----

void GVFocusController::retainView(engine::Node* node) {
    if (node) node->retain();
}

void GVFocusController::releaseView(engine::Node* node) {
    if (node) node->release();
}

// Accepts null because stack entries can be null, either when nothing was focused at the push or
// after an item was forgotten.
void GVFocusController::setFocusStackEntryFlag(GVFocus* item, bool in) {
    if (item) item->setInFocusStack(in);
}

void GVFocusController::setRootView(engine::Node* root, GVFocus* item, bool attachInput) {
    setRootView("default", root, item, attachInput);
}

void GVFocusController::setRootView(const std::string& context, engine::Node* root, GVFocus* item,
                                    bool attachInput) {
    inputEnabled_ = true;
    contexts_ = {context};
    std::vector<engine::Node*> oldViews;
    oldViews.swap(views_);
    if (root) {
        // Retained before the old views are released at the end, so passing the current root again
        // cannot destroy it in between.
        retainView(root);
        views_.push_back(root);
    }
    lastTarget_ = nullptr;
    // Old flags are cleared before the new item's is set; the other way round, an item present in
    // both stacks would end up unflagged.
    for (GVFocus* entry : focusStack_) setFocusStackEntryFlag(entry, false);
    focusStack_.clear();
    if (item) {
        focusStack_.push_back(item);
        item->setInFocusStack(true);
        item->focus();
    }
    if (attachInput) {
        queueDetach();
        queueAttach(root);
    }
    for (engine::Node* node : oldViews) releaseView(node);
}

void GVFocusController::pushView(engine::Node* node, GVFocus* item, bool attachInput) {
    pushViewWithContext("default", node, item, attachInput);
}

void GVFocusController::pushViewWithContext(const std::string& context, engine::Node* node,
                                            GVFocus* item, bool attachInput) {
    // The context is pushed even without a node, so contexts_ can grow longer than views_;
    // removeView compares the sizes for that reason.
    contexts_.push_back(context);
    if (node) {
        retainView(node);
        views_.push_back(node);
        if (auto* view = dynamic_cast<GVFocusView*>(node)) view->enable();
    }
    pushFocus(item);
    if (attachInput) {
        queueDetach();
        queueAttach(node);
    }
}

// Adds two entries: the item focused now, then the new one. With stack [A] and B focused, pushing
// C gives [A, B, C], and popFocus later drops C and B and focuses B.
void GVFocusController::pushFocus(GVFocus* item) {
    if (item == nullptr) return;
    GVFocus* previous = GVFocus::getFocused();
    // Read before focus() below replaces it, and pushed even when null so that entries still come
    // off in pairs.
    focusStack_.push_back(previous);
    focusStack_.push_back(item);
    setFocusStackEntryFlag(previous, true);
    item->setInFocusStack(true);
    item->focus();
}

void GVFocusController::popView(bool attachInput) {
    popViewAndRefocus(attachInput);
}

void GVFocusController::popViewAndRefocus(bool attachInput) {
    // The bottom context and the bottom view are never popped, so the root survives surplus calls.
    if (contexts_.size() > 1) contexts_.pop_back();
    engine::Node* popped = nullptr;
    if (views_.size() > 1) {
        popped = views_.back();
        if (auto* view = dynamic_cast<GVFocusView*>(popped)) view->disable();
        views_.pop_back();
    }
    popFocus();
    if (attachInput) {
        queueDetach();
        if (!views_.empty()) queueAttach(views_.back());
    }
    // Released after popFocus, which still writes the flag of the top item; that item may live
    // inside this view.
    releaseView(popped);
}

void GVFocusController::removeView(engine::Node* node, GVFocus* item, bool attachInput) {
    if (node == nullptr) return;
    if (!views_.empty() && views_.back() == node) {
        popView(attachInput);
        return;
    }
    // Below the top: the view leaves with its context name and the pair of
    // focus entries its push made, and the views above it keep theirs.
    const auto at = std::find(views_.begin(), views_.end(), node);
    // An unknown node is ignored, and so is the root, which only setRootView or reset replaces.
    if (at == views_.end() || at == views_.begin()) return;
    const size_t index = size_t(at - views_.begin());
    // The index is valid for both stacks only while they are equally long; otherwise the names are
    // left alone.
    if (contexts_.size() == views_.size()) contexts_.erase(contexts_.begin() + std::ptrdiff_t(index));
    if (auto* view = dynamic_cast<GVFocusView*>(node)) view->disable();
    views_.erase(at);
    if (item != nullptr) {
        // The search starts at the second entry so that entry - 1 exists. For [A, B, C, D, E] and
        // item C, the pair B, C goes and [A, D, E] remains.
        const auto entry = std::find(focusStack_.begin() + (focusStack_.empty() ? 0 : 1), focusStack_.end(), item);
        if (entry != focusStack_.end()) {
            GVFocus* before = *(entry - 1);
            focusStack_.erase(entry - 1, entry + 1);
            item->setInFocusStack(contains(focusStack_, item));
            if (before) before->setInFocusStack(contains(focusStack_, before));
        }
    }
    releaseView(node);
}

void GVFocusController::popFocus() {
    GVFocus* candidate = nullptr;
    // A lone bottom entry is not removed; it just gets the focus again.
    if (focusStack_.size() < 2) {
        lastTarget_ = nullptr;
        if (!focusStack_.empty()) candidate = focusStack_.back();
    } else {
        GVFocus* top = focusStack_.back();
        focusStack_.pop_back();
        GVFocus* below = focusStack_.back();
        focusStack_.pop_back();
        // An item may sit in the stack more than once: it stays flagged
        // while any entry holds it, so its destruction still clears them.
        if (top) top->setInFocusStack(contains(focusStack_, top));
        if (below) below->setInFocusStack(contains(focusStack_, below));
        lastTarget_ = below;
        // If the return item is gone or blocked, the entry under the pair is tried instead: [A,
        // null, C] leaves [A] and focuses A.
        if (below && !below->isFocusBlocked()) {
            candidate = below;
        } else if (!focusStack_.empty()) {
            candidate = focusStack_.back();
        }
    }
    if (candidate && !candidate->isFocusBlocked()) candidate->focus();
}

// Replaces the second entry from the top, the one popFocus returns to. It is overwritten before
// the flag check, so the replaced item stays flagged only if another entry holds it.
void GVFocusController::setReturnFocus(GVFocus* item) {
    if (focusStack_.size() < 2) return;
    GVFocus*& entry = focusStack_[focusStack_.size() - 2];
    GVFocus* replaced = entry;
    entry = item;
    if (replaced) replaced->setInFocusStack(contains(focusStack_, replaced));
    setFocusStackEntryFlag(item, true);
}

void GVFocusController::removeFromFocusStack(GVFocus* item) {
    if (item == nullptr || !item->isInFocusStack()) return;
    item->setInFocusStack(false);
    // Entries are nulled, not erased, because removing one would shift the pairs that popFocus and
    // removeView rely on.
    std::replace(focusStack_.begin(), focusStack_.end(), item, static_cast<GVFocus*>(nullptr));
}

void GVFocusController::forgetItem(GVFocus* item) {
    if (item == nullptr) return;
    if (lastTarget_ == item) lastTarget_ = nullptr;
    std::replace(focusStack_.begin(), focusStack_.end(), item, static_cast<GVFocus*>(nullptr));
    std::erase(extraRoots_, item);
    std::erase(allowedItems_, item);
}

// ---- Candidates and navigation ----

std::vector<GVFocus*> GVFocusController::buildCandidates(bool needView) {
    std::vector<GVFocus*> candidates;
    engine::Node* top = views_.empty() ? nullptr : views_.back();
    // Comes before the allowed list, so findInDirection finds nothing without a view, while
    // isCandidate still consults that list.
    if (needView && top == nullptr) return candidates;
    // The allowed list replaces the search entirely; its items are not tested for visibility or
    // being enabled.
    if (restrictToAllowedItems_) return allowedItems_;
    if (top) collectCandidates(top, candidates);
    if (extraRootsEnabled_) {
        // Extra roots are offered themselves, but their children are not searched.
        for (GVFocus* item : extraRoots_) {
            if (item == nullptr || !item->isFocusEnabled()) continue;
            auto* node = dynamic_cast<engine::Node*>(item);
            if (node == nullptr || !node->isVisible() || isWidgetClosedToFocus(node)) continue;
            candidates.push_back(item);
        }
    }
    return candidates;
}

bool GVFocusController::isCandidate(GVFocus* item) {
    return contains(buildCandidates(false), item);
}

// Angles are in radians, y up. The default width of about 2.094 gives w = 1.047, so an offset of
// (-10, 2), angle 2.94, lies left. Neighbouring sectors overlap at that width: (10, 10), angle
// 0.785, is both right and up.
bool GVFocusController::angleInSector(int direction, float x, float y, float sectorWidth) {
    const float a = std::atan2(y, x);
    const double w = static_cast<double>(sectorWidth) / 2.0;
    const double pi = std::numbers::pi;
    switch (direction) {
        case GVFocus::kLeft:
            // Left straddles the jump of atan2 from pi to -pi, hence two half ranges joined by
            // "or".
            return a <= -pi + w || a >= pi - w;
        case GVFocus::kRight:
            return -w <= a && a <= w;
        case GVFocus::kUp:
            return pi / 2 - w < a && a < pi / 2 + w;
        case GVFocus::kDown:
            return -pi / 2 - w < a && a < -pi / 2 + w;
        default:
            return false;
    }
}

bool GVFocusController::isCloser(float x1, float y1, float x2, float y2) {
    return std::hypot(x1, y1) < std::hypot(x2, y2);
}

GVFocus* GVFocusController::findInDirection(GVFocus* origin, int direction) {
    if (origin == nullptr) return nullptr;
    const std::vector<GVFocus*> candidates = buildCandidates(true);
    const engine::Vec2 from = origin->getFocusPosition();
    const float sector = origin->getSectorWidth();
    GVFocus* best = nullptr;
    engine::Vec2 bestDelta;
    for (GVFocus* candidate : candidates) {
        if (candidate == origin || candidate == nullptr) continue;
        const engine::Vec2 delta = candidate->getFocusPosition() - from;
        if (!angleInSector(direction, delta.x, delta.y, sector)) continue;
        // The comparison is strict, so of two equally distant items the earlier candidate wins.
        if (best == nullptr || isCloser(delta.x, delta.y, bestDelta.x, bestDelta.y)) {
            best = candidate;
            bestDelta = delta;
        }
    }
    return best;
}

// A null top entry stops navigation even while some item is focused. Otherwise the focused item
// comes first, then the last target, then the stack top.
GVFocus* GVFocusController::navigationOrigin() const {
    if (focusStack_.empty() || focusStack_.back() == nullptr) return nullptr;
    if (GVFocus* focused = GVFocus::getFocused()) return focused;
    if (lastTarget_) return lastTarget_;
    return focusStack_.back();
}

void GVFocusController::moveFromOrigin(int direction) {
    // lastTarget_ becomes null when there is no neighbour that way.
    if (GVFocus* origin = navigationOrigin()) lastTarget_ = origin->findNeighbour(direction);
}

void GVFocusController::handleNavigationKey(int keyCode) {
    if (keyCode == 6) return;
    if (keyCode == 10 || keyCode == 164) {
        clickFocused();
        return;
    }
    const int direction = keyCodeToDirection(keyCode);
    if (direction < 0) return;
    // Left and right adjust a focused slider rather than leave it.
    if (direction == GVFocus::kLeft || direction == GVFocus::kRight) {
        if (auto* slider = dynamic_cast<GVSlider*>(navigationOrigin())) {
            if (direction == GVFocus::kLeft) {
                slider->decrease();
            } else {
                slider->increase();
            }
            return;
        }
    }
    moveFromOrigin(direction);
}

void GVFocusController::clickFocused() {
    if (GVFocus* focused = GVFocus::getFocused()) focused->click();
}

bool GVFocusController::isFocusedItemSelectable() const {
    GVFocus* focused = GVFocus::getFocused();
    return focused != nullptr && focused->isSelectable();
}

int GVFocusController::keyCodeToDirection(int code) {
    // Codes 26 to 29 map in order to kLeft, kRight, kUp and kDown, so 28 gives 2, kUp; the
    // direction constants must keep this order.
    return code >= 26 && code <= 29 ? code - 26 : -1;
}

// The larger axis wins and ties go horizontal. With factor -1, (0.3, -0.8) gives yy = 0.8 and kUp.
// A centred stick is not recognised here: (0, 0) answers kRight.
int GVFocusController::axisToDirection(float x, float y) const {
    const float yy = y * settings_.axisYFactor;
    if (x >= std::fabs(yy)) return GVFocus::kRight;
    if (x <= -std::fabs(yy)) return GVFocus::kLeft;
    if (yy >= std::fabs(x)) return GVFocus::kUp;
    if (yy <= -std::fabs(x)) return GVFocus::kDown;
    return -1;
}

engine::Vec2 GVFocusController::directionVector(int code) {
    // Both tables are indexed by the direction constants, y pointing up: code 29 gives (0, -1).
    static const float xs[] = {-1.0f, 1.0f, 0.0f, 0.0f};
    static const float ys[] = {0.0f, 0.0f, 1.0f, -1.0f};
    const int direction = keyCodeToDirection(code);
    if (direction < 0) return engine::Vec2(0.0f, 0.0f);
    return engine::Vec2(xs[direction], ys[direction]);
}

void GVFocusController::removeExtraRoot(GVFocus* item) {
    // Removes one entry only; an item added twice stays until a second call, whereas forgetItem
    // erases every copy.
    auto it = std::find(extraRoots_.begin(), extraRoots_.end(), item);
    if (it != extraRoots_.end()) extraRoots_.erase(it);
}
