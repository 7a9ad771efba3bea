/*
 * Turns a scroll view into an ordered list of items. items_ holds its own references to widgets
 * placed directly inside the inner container, and its order decides indices, margins and z orders.
 * Many changes only raise itemsNeedLayout_; doLayout then writes padding and gaps into the items'
 * linear parameters, sizes the inner container to fit and has it place the items. Scrolling,
 * jumping and snapping build on those places by matching a fraction of the view to a fraction of
 * an item.
 */
#include "engine/ui/ListView.h"
#include "engine/base/KeepAlive.h"

#include <algorithm>
#include <new>

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/LayoutParameter.h"

namespace engine::ui {

namespace {

const ObjectFactory::TypeInfo kListViewType("ListView", &ListView::createForFactory);

// A point of the item as fractions of its size, in the container's space.
Vec2 itemPoint(Widget* item, const Vec2& anchor) {
    // An anchor of (0, 0) is the bottom left corner and (1, 1) the top right. An item with its
    // corner at (0, 300) and a size of 100 by 50 gives (50, 325) for (0.5, 0.5).
    const Size& size = item->getContentSize();
    return Vec2(item->getLeftBoundary() + size.width * anchor.x,
                item->getBottomBoundary() + size.height * anchor.y);
}

// The same fraction is applied to the view and to the item, so TOP lines up an item's top with the
// view's top. Callers deal with NONE beforehand.
Vec2 snapAnchor(ListView::SnapType type) {
    switch (type) {
        case ListView::SnapType::CENTER:
            return Vec2(0.5f, 0.5f);
        case ListView::SnapType::BOTH_ENDS:
            return Vec2(0.0f, 1.0f);
        case ListView::SnapType::LEFT:
            return Vec2(0.0f, 0.5f);
        case ListView::SnapType::RIGHT:
            return Vec2(1.0f, 0.5f);
        case ListView::SnapType::TOP:
            return Vec2(0.5f, 1.0f);
        case ListView::SnapType::BOTTOM:
            return Vec2(0.5f, 0.0f);
        default:
            return Vec2();
    }
}

}  // namespace

ListView::ListView() {
    setTouchEnabled(true);
}

ListView::~ListView() {
    for (Widget* item : items_) item->release();
    items_.clear();
    if (model_ != nullptr) model_->release();
}

ListView* ListView::create() {
    return initAndAutorelease(new (std::nothrow) ListView());
}

Ref* ListView::createForFactory() {
    return create();
}

std::string ListView::getDescription() const {
    return "ListView";
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    // Also picks the layout type, so a new list stacks its items from top to bottom.
    setDirection(Direction::VERTICAL);
    return true;
}

// --- Items ---

void ListView::addChild(Node* child) {
    if (child == nullptr) return;
    addChild(child, child->getLocalZOrder(), child->getName());
}

void ListView::addChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    addChild(child, localZOrder, child->getName());
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) return;
    ScrollView::addChild(child, localZOrder, tag);
    // appendItem checks the parent, so it has to run after the base class has attached the child.
    appendItem(child);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == nullptr) return;
    ScrollView::addChild(child, localZOrder, name);
    appendItem(child);
}

void ListView::appendItem(Node* child) {
    auto* widget = dynamic_cast<Widget*>(child);
    // A child that did not end up directly in the inner container is no item and gets no index.
    if (widget == nullptr || widget->getParent() != innerContainer_) return;
    widget->retain();
    items_.push_back(widget);
    markItemsChanged();
}

void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        // The index must be read before the erase. With item 3 selected, removing item 1 makes the
        // selection 2, while removing item 3 clears it to -1.
        const int64_t removed = getIndex(widget);
        // A widget that is not an item leaves the selection alone: lowering the
        // index for it would point the selection at the wrong item.
        if (selectedIndex_ != -1 && removed != -1) {
            if (selectedIndex_ > removed) {
                --selectedIndex_;
            } else if (selectedIndex_ == removed) {
                selectedIndex_ = -1;
            }
        }
        auto found = std::find(items_.begin(), items_.end(), widget);
        if (found != items_.end()) {
            items_.erase(found);
            // The container still holds the widget until the removal below.
            widget->autorelease();
        }
        markItemsChanged();
    }
    ScrollView::removeChild(child, cleanup);
    requestDoLayout();
}

void ListView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    // items_ still holds its references while the base class detaches the children, so its
    // pointers stay valid until the loop below.
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    selectedIndex_ = -1;
    for (Widget* item : items_) item->release();
    items_.clear();
    markItemsChanged();
}

void ListView::pushBackCustomItem(Widget* item) {
    if (item == nullptr) return;
    // The item has no index yet, so these margins are provisional; doLayout writes them again once
    // its place in the list is known.
    fixItemLayoutParameter(item);
    addChild(item);
    requestDoLayout();
}

Widget* ListView::getItem(int64_t index) const {
    // Also covers the -1 that getIndex answers for a widget that is not an item.
    if (index < 0 || index >= static_cast<int64_t>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)];
}

int64_t ListView::getIndex(Widget* item) const {
    if (item == nullptr) return -1;
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int64_t>(found - items_.begin());
}

void ListView::markItemsChanged() {
    // How far the list may be pulled can depend on the first and last items and on the snap type,
    // so getOutOfBoundaryAmount may answer differently after a change.
    markOutOfBoundaryDirty();
}

// --- Layout ---

void ListView::setGravity(Gravity gravity) {
    if (gravity == gravity_) return;
    gravity_ = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
    if (margin == itemsMargin_) return;
    itemsMargin_ = margin;
    requestDoLayout();
}

void ListView::setScrollDuration(float seconds) {
    // A negative duration is ignored and the old one stays.
    if (seconds >= 0.0f) scrollDuration_ = seconds;
}

void ListView::requestDoLayout() {
    // Only raises a flag, so many changes before the next doLayout cost one arrangement.
    itemsNeedLayout_ = true;
}

void ListView::handleSizeChanged() {
    ScrollView::handleSizeChanged();
    requestDoLayout();
}

void ListView::setDirection(Direction direction) {
    switch (direction) {
        case Direction::VERTICAL:
            setLayoutType(Type::VERTICAL);
            break;
        case Direction::HORIZONTAL:
            setLayoutType(Type::HORIZONTAL);
            break;
        case Direction::NONE:
        // These directions keep the current layout type; fixItemLayoutParameter and
        // fitInnerContainerToItems then leave margins and size alone.
        case Direction::BOTH:
            break;
        default:
            return;
    }
    ScrollView::setDirection(direction);
}

void ListView::doLayout() {
    ScrollView::doLayout();
    if (!itemsNeedLayout_) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        // The index replaces whatever z order the item was added with.
        items_[i]->setLocalZOrder(static_cast<int>(i));
        fixItemLayoutParameter(items_[i]);
    }
    // The size comes first because a vertical layout stacks down from the container's height.
    fitInnerContainerToItems();
    innerContainer_->forceDoLayout();
    // Cleared last, so a request raised by the steps above does not cause another arrangement.
    itemsNeedLayout_ = false;
}

void ListView::fixItemLayoutParameter(Widget* item) {
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(
        item->getLayoutParameter(LayoutParameter::Type::LINEAR));
    // An existing linear parameter is reused, so a gravity that the list does not override
    // survives.
    if (parameter == nullptr) parameter = LinearLayoutParameter::create();
    if (parameter == nullptr) return;
    const int64_t index = getIndex(item);
    if (direction_ == Direction::HORIZONTAL) {
        fixHorizontalItemParameter(parameter, index);
    } else if (direction_ == Direction::VERTICAL) {
        fixVerticalItemParameter(parameter, index);
    }
    item->setLayoutParameter(parameter);
}

void ListView::fixVerticalItemParameter(LinearLayoutParameter* parameter, int64_t index) const {
    using G = LinearLayoutParameter::LinearGravity;
    // Only gravities across the list's direction apply; with others the parameter keeps the
    // gravity it has.
    switch (gravity_) {
        case Gravity::LEFT:
            parameter->setGravity(G::LEFT);
            break;
        case Gravity::RIGHT:
            parameter->setGravity(G::RIGHT);
            break;
        case Gravity::CENTER_HORIZONTAL:
            parameter->setGravity(G::CENTER_HORIZONTAL);
            break;
        default:
            break;
    }
    // The gap goes into the top margin of the later item of a pair, so it is not counted twice. A
    // lone item is treated as the first.
    const int64_t last = static_cast<int64_t>(items_.size()) - 1;
    if (index == 0) {
        parameter->setMargin(Margin(leftPadding_, topPadding_, rightPadding_, 0.0f));
    } else if (index == last) {
        parameter->setMargin(Margin(leftPadding_, itemsMargin_, rightPadding_, bottomPadding_));
    } else {
        parameter->setMargin(Margin(leftPadding_, itemsMargin_, rightPadding_, 0.0f));
    }
}

void ListView::fixHorizontalItemParameter(LinearLayoutParameter* parameter, int64_t index) const {
    using G = LinearLayoutParameter::LinearGravity;
    switch (gravity_) {
        case Gravity::TOP:
            parameter->setGravity(G::TOP);
            break;
        case Gravity::BOTTOM:
            parameter->setGravity(G::BOTTOM);
            break;
        case Gravity::CENTER_VERTICAL:
            parameter->setGravity(G::CENTER_VERTICAL);
            break;
        default:
            break;
    }
    // Here the gap is the left margin, because the horizontal layout advances from left to right.
    const int64_t last = static_cast<int64_t>(items_.size()) - 1;
    if (index == 0) {
        parameter->setMargin(Margin(leftPadding_, topPadding_, 0.0f, bottomPadding_));
    } else if (index == last) {
        parameter->setMargin(Margin(itemsMargin_, topPadding_, rightPadding_, bottomPadding_));
    } else {
        parameter->setMargin(Margin(itemsMargin_, topPadding_, 0.0f, bottomPadding_));
    }
}

void ListView::fitInnerContainerToItems() {
    const Size& view = getContentSize();
    // An empty list is handled apart because size() - 1 is unsigned and would wrap to a huge
    // value. Three items with a gap of 10 give 20.
    const float gaps = items_.empty() ? 0.0f : static_cast<float>(items_.size() - 1) * itemsMargin_;
    if (direction_ == Direction::HORIZONTAL) {
        float width = gaps + leftPadding_ + rightPadding_;
        for (Widget* item : items_) width += item->getContentSize().width;
        setInnerContainerSize(Size(width, view.height));
    } else if (direction_ == Direction::VERTICAL) {
        // The sum has to agree with the margins from fixVerticalItemParameter. Three items 50
        // high, a gap of 10 and padding of 5 at both ends make 20 + 10 + 150 = 180, and the items
        // then span 175 to 125, 115 to 65 and 55 to 5.
        float height = gaps + topPadding_ + bottomPadding_;
        for (Widget* item : items_) height += item->getContentSize().height;
        setInnerContainerSize(Size(view.width, height));
    }
}

// --- Jumps lay the items out first ---

void ListView::jumpToBottom() {
    // Brings the inner container's size and the items' places up to date, so that the base class
    // does not jump by the measures from before a pending change. The same holds for the jumps
    // below.
    doLayout();
    ScrollView::jumpToBottom();
}
void ListView::jumpToTop() {
    doLayout();
    ScrollView::jumpToTop();
}
void ListView::jumpToLeft() {
    doLayout();
    ScrollView::jumpToLeft();
}
void ListView::jumpToRight() {
    doLayout();
    ScrollView::jumpToRight();
}
void ListView::jumpToTopLeft() {
    doLayout();
    ScrollView::jumpToTopLeft();
}
void ListView::jumpToTopRight() {
    doLayout();
    ScrollView::jumpToTopRight();
}
void ListView::jumpToBottomLeft() {
    doLayout();
    ScrollView::jumpToBottomLeft();
}
void ListView::jumpToBottomRight() {
    doLayout();
    ScrollView::jumpToBottomRight();
}
void ListView::jumpToVerticalPercent(float percent) {
    doLayout();
    ScrollView::jumpToVerticalPercent(percent);
}
void ListView::jumpToHorizontalPercent(float percent) {
    doLayout();
    ScrollView::jumpToHorizontalPercent(percent);
}
void ListView::jumpToPercent(const Vec2& percent) {
    doLayout();
    ScrollView::jumpToPercent(percent);
}

// --- Finding and reaching items ---

Widget* ListView::findItemClosestTo(const Vec2& target, const Vec2& anchor) const {
    if (items_.empty()) return nullptr;
    // Bisects by index instead of measuring every item, which relies on the items lying in order
    // along the scroll axis.
    size_t first = 0;
    size_t last = items_.size() - 1;
    float dFirst = target.distance(itemPoint(items_[first], anchor));
    float dLast = target.distance(itemPoint(items_[last], anchor));
    // Keeps the half beside the nearer end. For points at 0, 100, 200, 300 and 400 and a target of
    // 130, the distances 130 and 270 drop the upper half, then 130 and 70 drop the lower one. That
    // leaves 100 and 200, and 100 wins with 30 against 70. On a tie the lower index wins.
    while (last - first > 1) {
        const size_t mid = (first + last) / 2;
        const float dMid = target.distance(itemPoint(items_[mid], anchor));
        if (dFirst <= dLast) {
            last = mid;
            dLast = dMid;
        } else {
            first = mid;
            dFirst = dMid;
        }
    }
    return dFirst <= dLast ? items_[first] : items_[last];
}

Widget* ListView::findItemClosestToViewPoint(const Vec2& ratio, const Vec2& anchor) const {
    const Size& view = getContentSize();
    // Subtracting the container's position turns a point of the view into one of the container.
    // With the container at y -200 and a view 400 high, a ratio of 0.5 gives 200 + 200 = 400.
    const Vec2 target =
        -getInnerContainerPosition() + Vec2(view.width * ratio.x, view.height * ratio.y);
    return findItemClosestTo(target, anchor);
}

Widget* ListView::getCentreItem() const {
    return findItemClosestToViewPoint(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

Vec2 ListView::computeItemDestination(const Vec2& ratio, Widget* item, const Vec2& anchor) const {
    const Size& view = getContentSize();
    // This is the container position that brings the item's point onto the view's point. In a view
    // 400 high, ratio 0.5 and an item point at y 325 give 200 - 325 = -125.
    return Vec2(view.width * ratio.x, view.height * ratio.y) - itemPoint(item, anchor);
}

void ListView::scrollToItem(int64_t index, const Vec2& ratio, const Vec2& anchor) {
    scrollToItem(index, ratio, anchor, scrollDuration_);
}

void ListView::scrollToItem(int64_t index, const Vec2& ratio, const Vec2& anchor, float seconds) {
    Widget* item = getItem(index);
    if (item == nullptr) return;
    autoScrollToPosition(computeItemDestination(ratio, item, anchor), seconds, true);
}

void ListView::jumpToItem(int64_t index, const Vec2& ratio, const Vec2& anchor) {
    if (getItem(index) == nullptr) return;
    doLayout();
    // Computed after doLayout, because a pending layout may move the item.
    Vec2 destination = computeItemDestination(ratio, getItem(index), anchor);
    if (!bounceEnabled_) {
        // Without bounce the list must not come to rest past its limits, so the overshoot this
        // move would cause is corrected beforehand.
        destination += getOutOfBoundaryAmount(destination - getInnerContainerPosition());
    }
    jumpToPosition(destination);
}

// --- Snapping ---

void ListView::setSnapType(SnapType type) {
    snapType_ = type;
    // The snap type affects the limits as well as the target, so they are marked before the snap
    // starts a scroll.
    markItemsChanged();
    snapToClosestItem();
}

void ListView::snapToClosestItem() {
    if (items_.empty() || snapType_ == SnapType::NONE) return;
    const Vec2 anchor = snapAnchor(snapType_);
    const Size& view = getContentSize();
    const Vec2 target =
        -getInnerContainerPosition() + Vec2(view.width * anchor.x, view.height * anchor.y);
    Widget* item = findItemClosestTo(target, anchor);
    scrollToItem(getIndex(item), anchor, anchor, scrollDuration_);
}

void ListView::startDeceleratingScroll(const Vec2& delta, const Vec2& initialVelocity) {
    Vec2 distance = delta;
    if (!items_.empty() && snapType_ != SnapType::NONE) {
        distance = restrictToDirection(delta);
        // A scroll that would end past the limits is not bent towards an item and keeps its
        // restricted distance.
        if (getOutOfBoundaryAmount(distance) == Vec2()) {
            Vec2 anchor = snapAnchor(snapType_);
            // The edge at which further items come into view is the one to match: moving the
            // container up reveals lower items, so the bottom edge is used.
            if (snapType_ == SnapType::BOTH_ENDS) {
                if (direction_ == Direction::VERTICAL) {
                    anchor = distance.y > 0.0f ? Vec2(0.5f, 0.0f) : Vec2(0.5f, 1.0f);
                } else if (direction_ == Direction::HORIZONTAL) {
                    anchor = distance.x > 0.0f ? Vec2(0.0f, 0.5f) : Vec2(1.0f, 0.5f);
                } else {
                    anchor = Vec2(0.0f, 1.0f);
                }
            }
            const Size& view = getContentSize();
            const Vec2 target =
                -getInnerContainerPosition() + Vec2(view.width * anchor.x, view.height * anchor.y);
            // Moving the container by distance brings its point target - distance under the
            // anchor. With target y 500 and distance -120 the search is around 620; if the item
            // found has its point at 600, distance becomes -100 and the scroll ends exactly on it.
            Widget* item = findItemClosestTo(target - distance, anchor);
            distance = target - itemPoint(item, anchor);
        }
    }
    ScrollView::startDeceleratingScroll(distance, initialVelocity);
}

void ListView::endDrag(Touch* touch) {
    ScrollView::endDrag(touch);
    // A scroll already running after the release may have been aimed at an item by
    // startDeceleratingScroll, and snapping now would replace it.
    if (!autoScrolling_) snapToClosestItem();
}

Vec2 ListView::getOutOfBoundaryAmount(const Vec2& extra) {
    if (!snapMayLeaveBoundary_ || items_.empty() || snapType_ == SnapType::NONE ||
        snapType_ == SnapType::BOTH_ENDS) {
        return ScrollView::getOutOfBoundaryAmount(extra);
    }
    const Size& view = getContentSize();
    const Size& firstSize = items_.front()->getContentSize();
    const Size& lastSize = items_.back()->getContentSize();
    Vec2 first;
    Vec2 last;
    switch (snapType_) {
        case SnapType::CENTER:
            // Half the space the item leaves free in the view. In a view 400 high a first item 100
            // high gets 150, so the top limit drops by 150 and the item can rest in the middle,
            // from 150 to 250.
            first = Vec2((view.width - firstSize.width) * 0.5f,
                         (view.height - firstSize.height) * 0.5f);
            last =
                Vec2((view.width - lastSize.width) * 0.5f, (view.height - lastSize.height) * 0.5f);
            break;
        case SnapType::LEFT:
        case SnapType::TOP:
            // The first item can reach this side within the plain limits; the last one needs extra
            // room, namely the view's size less its own. RIGHT and BOTTOM mirror this.
            last = Vec2(view.width - lastSize.width, view.height - lastSize.height);
            break;
        case SnapType::RIGHT:
        case SnapType::BOTTOM:
            first = Vec2(view.width - firstSize.width, view.height - firstSize.height);
            break;
        default:
            break;
    }
    return outOfBoundaryAgainst(extra, leftBoundary_ + first.x, rightBoundary_ - last.x,
                                topBoundary_ - first.y, bottomBoundary_ + last.y);
}

// --- Item presses ---

void ListView::fireSelectionEvent(SelectionEvent event) {
    // A callback may drop the last reference to the list, whose members are still read for the
    // second callback.
    KeepAlive alive(this);
    if (listCallback_) listCallback_(this, event);
    if (eventCallback_) eventCallback_(this, static_cast<int>(event));
}

void ListView::onChildTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    ScrollView::onChildTouchEvent(type, sender, touch);
    if (type == TouchEventType::MOVED || !touchEnabled_) return;
    // Climbs from the touched widget to the item that contains it, so pressing a button inside an
    // item selects the item. If no ancestor sits directly in the inner container, the old
    // selection stays.
    for (Node* node = sender; node != nullptr; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget == nullptr) break;
        if (widget->getParent() == innerContainer_) {
            selectedIndex_ = getIndex(widget);
            break;
        }
    }
    if (!sender->isHighlighted()) return;
    // The index is already set, so callbacks can read the new selection. Any type other than BEGAN
    // that gets this far counts as the end.
    fireSelectionEvent(type == TouchEventType::BEGAN ? SelectionEvent::SELECTION_STARTED
                                                     : SelectionEvent::SELECTION_ENDED);
}

// --- Cloning ---

Widget* ListView::newCloneInstance() {
    return create();
}

void ListView::copyPropertiesFrom(Widget* widget) {
    auto* model = dynamic_cast<ListView*>(widget);
    if (model == nullptr) return;
    ScrollView::copyPropertiesFrom(model);
    if (model->model_ != nullptr) {
        // Retained before the old one is released, since both lists may already share the same
        // model, which could otherwise be freed. The model is shared, not cloned.
        model->model_->retain();
        if (model_ != nullptr) model_->release();
        model_ = model->model_;
    }
    setItemsMargin(model->itemsMargin_);
    setGravity(model->gravity_);
    listCallback_ = model->listCallback_;
}

void ListView::copyClonedChildren(Widget* widget) {
    auto* model = dynamic_cast<ListView*>(widget);
    if (model == nullptr) return;
    for (Widget* item : model->items_) {
        // Going through pushBackCustomItem gives each copy a layout parameter and a place in
        // items_. An item that yields no clone is left out, so later copies move up by one index.
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
    }
}

}  // namespace engine::ui
