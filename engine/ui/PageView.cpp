/*
 * Turns a list view into a pager and keeps a strip of dots in step with it. Items are forced to
 * the view's size, and each content move works out the current page again from the centred item
 * and passes its index to the indicator. The indicator hides that page's dot and puts the marker
 * in its place, so dots must be counted and laid out before a page is marked. On release, a drag
 * either snaps to the closest item or scrolls to a neighbour of the current page.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <new>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFromBase64.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"

namespace engine::ui {

namespace {

const ObjectFactory::TypeInfo kPageViewType("PageView", &PageView::createForFactory);

// A 32 x 32 white disc with an anti-aliased edge on a transparent ground.
const char* const kDefaultDotImage =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAQAAADZc7J/"
    "AAAAx0lEQVR42q2VuxHDIBBECQkog4ACXI46ogSKUqAiFFAAgYL1ybLHP5Axe0+"
    "JBq12OLiPgak8DhMSZmTsZHlLsuJq2u8lL+KCGkW++HMDi4gNZ2yisC2DgAU9LKKsGFywopdV1B8G4Y/fD4vwamA7N/"
    "8eiH0aRIwQHwb+"
    "x8m3b8QfBgmjpN3ANdKmhwJnJEUZJiaAWxBGCoVhNveKGyUbkCgY0CHQh0hfI51IdCrTxaRQznRDUWhpdFNVaOsKg0VhtC"
    "kM14HxfgUHdh1uSikBkQAAAABJRU5ErkJggg==";

// Flings at least this fast (points per second) turn a page.
constexpr float kTurnSpeed = 500.0f;
constexpr int kIndicatorZ = 10000;

}  // namespace

// --- Indicator ---

PageIndicator* PageIndicator::create() {
    return initAndAutorelease(new (std::nothrow) PageIndicator());
}

// Balances the retain in addDot. The marker is held only through the child list, so it isn't
// released here.
PageIndicator::~PageIndicator() {
    for (Sprite* dot : dots_) dot->release();
}

bool PageIndicator::init() {
    if (!ProtectedNode::init()) return false;
    marker_ = utils::createSpriteFromBase64(kDefaultDotImage);
    // setPageCount and markPage use the marker without a null check, so an indicator without one
    // must fail here.
    if (marker_ == nullptr) return false;
    marker_->setVisible(false);
    addProtectedChild(marker_, 1);
    return true;
}

void PageIndicator::setDirection(Direction direction) {
    direction_ = direction;
    layoutDots();
}

void PageIndicator::setSpaceBetweenIndexNodes(float spacing) {
    spacing_ = spacing;
    layoutDots();
}

// Centres the strip on the node's origin along the direction, taking the first dot's unscaled size
// for all. Three dots of 32 with a spacing of 10 make 32 * 3 + 10 * 2 = 116, so the first centre
// is at 16 - 58 = -42 and the others at 0 and 42.
void PageIndicator::layoutDots() {
    if (dots_.empty()) return;
    const bool horizontal = direction_ == Direction::HORIZONTAL;
    const Size& first = dots_.front()->getContentSize();
    const float size = horizontal ? first.width : first.height;
    const auto count = static_cast<float>(dots_.size());
    const float total = size * count + spacing_ * (count - 1.0f);
    float position = size * 0.5f - total * 0.5f;
    for (Sprite* dot : dots_) {
        const Size& own = dot->getContentSize();
        if (horizontal) {
            dot->setPosition(Vec2(position, own.height * 0.5f));
        } else {
            // Y grows upwards, so the negated position puts the first page's dot at the top.
            dot->setPosition(Vec2(own.width * 0.5f, -position));
        }
        position += size + spacing_;
    }
}

// Clearing the pointer also lets the next markPage act on the same dot again, instead of returning
// early and leaving the marker where it was.
void PageIndicator::revealHiddenDot() {
    if (hiddenDot_ == nullptr) return;
    hiddenDot_->setVisible(true);
    hiddenDot_ = nullptr;
}

void PageIndicator::addDot() {
    revealHiddenDot();
    Sprite* dot = nullptr;
    if (useDefaultDotImage_) {
        dot = utils::createSpriteFromBase64(kDefaultDotImage);
    } else if (dotImageKind_ == 1) {
        dot = Sprite::createWithSpriteFrameName(dotImageName_);
    } else {
        dot = Sprite::create(dotImageName_);
    }
    if (dot == nullptr) {
        engine::log("PageIndicator: no dot image");
        return;
    }
    dot->setColor(dotColor_);
    dot->setScale(dotScale_);
    dot->setOpacity(dotOpacity_);
    addProtectedChild(dot);
    // The vector keeps its own reference beside the parent's; setPageCount or the destructor gives
    // it back.
    dot->retain();
    dots_.push_back(dot);
}

// Grows or shrinks the strip to the count, taking a negative count as zero. A changed count leaves
// no dot hidden, so a page has to be marked afterwards.
void PageIndicator::setPageCount(int64_t count) {
    const size_t target = count > 0 ? static_cast<size_t>(count) : 0;
    while (dots_.size() < target) {
        const size_t before = dots_.size();
        addDot();
        // addDot adds nothing when the image can't be made; without this check the loop would
        // never end.
        if (dots_.size() == before) break;
    }
    while (dots_.size() > target) {
        // The dot about to go may be the hidden one, and hiddenDot_ must not outlive it.
        revealHiddenDot();
        Sprite* dot = dots_.front();
        dots_.erase(dots_.begin());
        removeProtectedChild(dot, true);
        dot->release();
    }
    layoutDots();
    marker_->setVisible(!dots_.empty());
}

// An index without a dot, such as -1 for no page, leaves the marker and the hidden dot as they
// are.
void PageIndicator::markPage(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(dots_.size())) return;
    Sprite* dot = dots_[static_cast<size_t>(index)];
    if (dot == hiddenDot_) return;
    if (hiddenDot_ != nullptr) hiddenDot_->setVisible(true);
    hiddenDot_ = dot;
    dot->setVisible(false);
    marker_->setPosition(dot->getPosition());
}

// --- Page view ---

PageView::PageView() = default;
PageView::~PageView() = default;

PageView* PageView::create() {
    return initAndAutorelease(new (std::nothrow) PageView());
}

Ref* PageView::createForFactory() {
    return create();
}

std::string PageView::getDescription() const {
    return "PageView";
}

bool PageView::init() {
    if (!ListView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    setSnapType(SnapType::CENTER);
    setScrollBarEnabled(false);
    return true;
}

void PageView::setIndicatorEnabled(bool enabled) {
    if (enabled == (indicator_ != nullptr)) return;
    if (enabled) {
        indicator_ = PageIndicator::create();
        if (indicator_ == nullptr) return;
        indicator_->setDirection(direction_);
        addProtectedChild(indicator_, kIndicatorZ);
        // Pages may have been added before the indicator existed, so the dots are counted now. No
        // page is marked until doLayout or moveContent does it.
        indicator_->setPageCount(static_cast<int64_t>(getItems().size()));
        placeIndicator();
        requestDoLayout();
    } else {
        removeProtectedChild(indicator_, true);
        indicator_ = nullptr;
    }
}

// The position is a fraction of the view: (0.5, 0.1) in a 480 x 320 view gives (240, 32).
void PageView::placeIndicator() {
    if (indicator_ == nullptr) return;
    const Size& size = getContentSize();
    indicator_->setPosition(Vec2(size.width * indicatorPositionAsAnchor_.x,
                                 size.height * indicatorPositionAsAnchor_.y));
}

void PageView::handleSizeChanged() {
    ListView::handleSizeChanged();
    placeIndicator();
}

void PageView::doLayout() {
    if (!itemsNeedLayout_) return;
    // Items must be in their new places before the centred one is looked up.
    ListView::doLayout();
    if (indicator_ != nullptr) {
        currentPageIndex_ = getIndex(getCentreItem());
        indicator_->markPage(currentPageIndex_);
    }
    itemsNeedLayout_ = false;
}

// Puts the dots near the bottom for horizontal paging and near the left edge for vertical. This
// overwrites any earlier indicator position, and init calls it before an indicator exists.
void PageView::setDirection(Direction direction) {
    ListView::setDirection(direction);
    if (direction == Direction::HORIZONTAL) {
        indicatorPositionAsAnchor_ = Vec2(0.5f, 0.1f);
    } else if (direction == Direction::VERTICAL) {
        indicatorPositionAsAnchor_ = Vec2(0.1f, 0.5f);
    }
    if (indicator_ != nullptr) {
        indicator_->setDirection(direction);
        placeIndicator();
    }
}

void PageView::moveContent(const Vec2& delta, bool mayBounceBack) {
    ListView::moveContent(delta, mayBounceBack);
    // Read after the move, so that endDrag starts from the page now nearest the centre.
    currentPageIndex_ = getIndex(getCentreItem());
    if (indicator_ != nullptr) indicator_->markPage(currentPageIndex_);
}

void PageView::beginDrag(Touch* touch) {
    ListView::beginDrag(touch);
    if (!isTouchBegin_) {
        currentPageIndex_ = getIndex(getCentreItem());
        previousPageIndex_ = currentPageIndex_;
        isTouchBegin_ = true;
    }
}

void PageView::endDrag(Touch* touch) {
    // The scroll view's release, without the list's snap: the page turn
    // below decides where the content goes.
    ScrollView::endDrag(touch);
    if (getItems().empty()) return;
    const Vec2 velocity = restrictToDirection(computeTouchVelocity());
    if (velocity.length() < kTurnSpeed) {
        snapToClosestItem();
        return;
    }
    Widget* page = getItem(currentPageIndex_);
    if (page != nullptr) {
        const Vec2 destination = computeItemDestination(Vec2(0.5f, 0.5f), page, Vec2(0.5f, 0.5f));
        const Vec2 toCurrent = restrictToDirection(destination - getInnerContainerPosition());
        // A positive product means the fling already heads towards the current page's resting
        // place, so turning would go one page too far. With pages 300 wide, page 1 rests at -300.
        // Released at -350, the way back is +50: a velocity of 800 snaps to page 1, while -800
        // goes on to page 2.
        if (velocity.x * toCurrent.x > 0.0f || velocity.y * toCurrent.y > 0.0f) {
            snapToClosestItem();
            return;
        }
    }
    // Moving the content left or up brings in later pages.
    int64_t target =
        velocity.x < 0.0f || velocity.y > 0.0f ? currentPageIndex_ + 1 : currentPageIndex_ - 1;
    // At either end the fling returns to the same page. The empty check above keeps the upper
    // bound from being -1, below the lower one, which std::clamp doesn't allow.
    target = std::clamp<int64_t>(target, 0, static_cast<int64_t>(getItems().size()) - 1);
    currentPageIndex_ = target;
    // The scroll target comes from item positions, so a pending layout has to run first.
    if (itemsNeedLayout_) forceDoLayout();
    scrollToItem(currentPageIndex_, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

float PageView::getAutoScrollEndTolerance() const {
    return autoScrollEndTolerance_;
}

void PageView::markItemsChanged() {
    ListView::markItemsChanged();
    if (indicator_ != nullptr) indicator_->setPageCount(static_cast<int64_t>(getItems().size()));
}

void PageView::fixItemLayoutParameter(Widget* item) {
    // Whatever size the caller gave a page, it becomes that of the view.
    item->setContentSize(getContentSize());
    ListView::fixItemLayoutParameter(item);
}

Widget* PageView::newCloneInstance() {
    return create();
}

void PageView::copyPropertiesFrom(Widget* widget) {
    auto* model = dynamic_cast<PageView*>(widget);
    if (model == nullptr) return;
    // The base copy comes first, so a direction change within it can't overwrite the indicator
    // position copied below. The indicator itself isn't copied here.
    ListView::copyPropertiesFrom(model);
    eventCallback_ = model->eventCallback_;
    currentPageIndex_ = model->currentPageIndex_;
    previousPageIndex_ = model->previousPageIndex_;
    autoScrollEndTolerance_ = model->autoScrollEndTolerance_;
    indicatorPositionAsAnchor_ = model->indicatorPositionAsAnchor_;
    isTouchBegin_ = model->isTouchBegin_;
}

}  // namespace engine::ui
