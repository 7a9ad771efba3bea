/*
 * Places a node inside its parent from stored margins, percentages and edge choices, and carries
 * the result down the tree. A refresh copies the owner's size and position, solves each axis
 * through one shared routine, writes both back, and then refreshes the children, which read the
 * size just written. The percentage setters work the other way as well: they resize the owner at
 * once and derive its margins from where it then stands. Without an owner that has a parent,
 * nothing is placed.
 */
#include "engine/ui/LayoutComponent.h"

#include <algorithm>
#include <new>
#include <typeinfo>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Geometry.h"
#include "engine/ui/PageView.h"

namespace engine::ui {

namespace {

// One axis of the owner: its start, its length and its anchor, against the
// parent's length. `lowMargin` is the left (bottom) margin, `highMargin` the
// right (top) one.
struct Axis {
    // References to the caller's variables, so placeAxis changes them even though it takes the
    // Axis by value.
    float& position;
    float& length;
    float anchor;
    float parent;
    float lowMargin;
    float highMargin;
    bool usePositionPercent;
    float positionPercent;
    bool stretch;
    bool usePercentLength;
    float percentLength;
};

// Solves one axis. The length is settled before any position that depends on it, since the anchor
// offset is a share of the final length. With percentOnly set, edges 1 to 3 leave the axis
// untouched and edge 0 applies just its percentages.
void placeAxis(Axis a, int32_t edge, bool percentOnly) {
    switch (edge) {
        case 0:
            if (a.stretch && !percentOnly) {
                a.length = a.parent * a.percentLength;
                a.position = a.lowMargin + a.anchor * a.length;
            } else {
                if (a.usePositionPercent) a.position = a.parent * a.positionPercent;
                if (a.usePercentLength) a.length = a.parent * a.percentLength;
            }
            break;
        case 1:
            if (percentOnly) break;
            if (a.usePercentLength || a.stretch) a.length = a.parent * a.percentLength;
            a.position = a.lowMargin + a.anchor * a.length;
            break;
        case 2:
            if (percentOnly) break;
            if (a.usePercentLength || a.stretch) a.length = a.parent * a.percentLength;
            // Measured back from the parent's far side: parent 200, highMargin 10, anchor 0.5 and
            // length 40 give 200 - (10 + 20) = 170, so the high side ends at 190.
            a.position = a.parent - (a.highMargin + (1.0f - a.anchor) * a.length);
            break;
        case 3:
            if (percentOnly) break;
            if (a.stretch) {
                // Both margins are kept and the length takes what remains: parent 200 with margins
                // 20 and 30 gives 150, and anchor 0.5 puts the position at 95. Margins wider than
                // the parent give zero, not a negative length.
                a.length = std::max(a.parent - a.lowMargin - a.highMargin, 0.0f);
                a.position = a.lowMargin + a.anchor * a.length;
            } else {
                if (a.usePercentLength) a.length = a.parent * a.percentLength;
                a.position = a.parent * a.positionPercent;
            }
            break;
        default:
            break;
    }
}

}  // namespace

LayoutComponent::LayoutComponent() {
    // attachTo and doLayoutOfChildren look the component up under this name.
    name_ = kComponentName;
}

bool LayoutComponent::init() {
    return true;
}

LayoutComponent* LayoutComponent::attachTo(Node* node) {
    if (node == nullptr) return nullptr;
    // Repeated calls for one node return the same component, with its settings intact.
    if (auto* existing = dynamic_cast<LayoutComponent*>(node->getComponent(kComponentName))) {
        return existing;
    }
    auto* component = new (std::nothrow) LayoutComponent();
    if (component == nullptr) return nullptr;
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    node->addComponent(component);
    return component;
}

void LayoutComponent::doLayoutOfChildren(Node* node) {
    // A held copy: a child resized here may add or remove its siblings.
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        auto* component = dynamic_cast<LayoutComponent*>(child->getComponent(kComponentName));
        // An earlier sibling's refresh may have detached this child, so its parent is tested at
        // its turn.
        if (component != nullptr && component->getOwner() != nullptr &&
            component->getOwner()->getParent() != nullptr) {
            component->refreshLayout();
        }
    }
    for (Node* child : children) child->release();
}

void LayoutComponent::setUsingPercentContentSize(bool enabled) {
    usingPercentWidth_ = enabled;
    usingPercentHeight_ = enabled;
}

void LayoutComponent::setPercentContentSize(const Vec2& percent) {
    setPercentWidth(percent.x);
    setPercentHeight(percent.y);
}

void LayoutComponent::setPercentWidth(float percent) {
    // Stored before the guard, so a value set while detached still counts at a later refresh. It
    // is a fraction: 0.5 means half the parent.
    percentWidth_ = percent;
    if (!usingPercentWidth_ || owner_ == nullptr || owner_->getParent() == nullptr) return;
    const float parentWidth = owner_->getParent()->getContentSize().width;
    Size size = owner_->getContentSize();
    size.width = parentWidth * percent;
    owner_->setContentSize(size);
    const float x = owner_->getPosition().x;
    const float ax = owner_->getAnchorPoint().x;
    // Margins follow from the new width: parent 200, percent 0.5, x 80 and anchor 0.5 give width
    // 100, left margin 30 and right margin 70.
    leftMargin_ = x - ax * size.width;
    rightMargin_ = parentWidth - (x + (1.0f - ax) * size.width);
}

void LayoutComponent::setPercentHeight(float percent) {
    percentHeight_ = percent;
    if (!usingPercentHeight_ || owner_ == nullptr || owner_->getParent() == nullptr) return;
    const float parentHeight = owner_->getParent()->getContentSize().height;
    Size size = owner_->getContentSize();
    // Same steps as for the width, with bottom as the low side and top as the high one.
    size.height = parentHeight * percent;
    owner_->setContentSize(size);
    const float y = owner_->getPosition().y;
    const float ay = owner_->getAnchorPoint().y;
    bottomMargin_ = y - ay * size.height;
    topMargin_ = parentHeight - (y + (1.0f - ay) * size.height);
}

void LayoutComponent::refreshLayout() {
    if (!active_ || owner_ == nullptr || owner_->getParent() == nullptr) return;
    const Size parentSize = owner_->getParent()->getContentSize();
    const Vec2 anchor = owner_->getAnchorPoint();
    Size size = owner_->getContentSize();
    Vec2 position = owner_->getPosition();

    placeAxis(Axis{position.x, size.width, anchor.x, parentSize.width, leftMargin_, rightMargin_,
                   usingPositionPercentX_, positionPercentX_, stretchWidth_, usingPercentWidth_,
                   percentWidth_},
              static_cast<int32_t>(horizontalEdge_), percentOnly_);
    placeAxis(Axis{position.y, size.height, anchor.y, parentSize.height, bottomMargin_, topMargin_,
                   usingPositionPercentY_, positionPercentY_, stretchHeight_, usingPercentHeight_,
                   percentHeight_},
              static_cast<int32_t>(verticalEdge_), percentOnly_);

    owner_->setPosition(position);
    // Must precede the child refresh below, because children measure themselves against this size.
    owner_->setContentSize(size);

    // A page view lays its pages out again and refreshes each page's own
    // children; any other owner refreshes its children.
    if (typeid(*owner_) == typeid(PageView)) {
        auto* pageView = static_cast<PageView*>(owner_);
        pageView->forceDoLayout();
        const std::vector<Widget*> pages = pageView->getItems();
        for (Widget* page : pages) page->retain();
        for (Widget* page : pages) doLayoutOfChildren(page);
        for (Widget* page : pages) page->release();
    } else {
        doLayoutOfChildren(owner_);
    }
}

}  // namespace engine::ui
