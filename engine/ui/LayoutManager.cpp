/*
 * Works out where a container's widgets go: stacked downwards, lined up rightwards, or set against
 * the container or a sibling. The linear managers keep a running edge that moves past a widget and
 * its margins before the next one is placed. The relative manager first collects and retains the
 * widgets, then repeats passes in which current_ and finalPosition_ carry one widget at a time
 * from computeFinalPosition through applyMargins to setPosition. The formulas yield the position
 * of a widget's anchor point, with y growing upwards, so box edges are offset by anchor fractions.
 */
#include "engine/ui/LayoutManager.h"

#include <new>

#include "engine/base/Geometry.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// Allocates without throwing, so create() answers null when memory runs out. The result belongs to
// the autorelease pool; a caller who needs it longer has to retain it.
template <typename T>
T* createAutoreleased() {
    auto* manager = new (std::nothrow) T();
    if (manager != nullptr) manager->autorelease();
    return manager;
}

// The container's elements, each retained while a pass moves them.
class RetainedElements {
public:
    // Works on a copy of the vector, so a change to the container's own list during the pass
    // cannot upset the loop.
    explicit RetainedElements(const std::vector<Node*>& elements) : nodes_(elements) {
        for (Node* node : nodes_) node->retain();
    }
    ~RetainedElements() {
        for (Node* node : nodes_) node->release();
    }
    // A copy would release every node again without having retained it.
    RetainedElements(const RetainedElements&) = delete;
    RetainedElements& operator=(const RetainedElements&) = delete;
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};

// Reads the widget's current parameter, so a widget whose current one is of another type gives
// null. Callers then skip the node: it keeps its position and takes up no room in the line.
LinearLayoutParameter* linearParameterOf(Node* node, Widget** widget) {
    *widget = dynamic_cast<Widget*>(node);
    if (*widget == nullptr) return nullptr;
    return dynamic_cast<LinearLayoutParameter*>((*widget)->getLayoutParameter());
}

}  // namespace

// --- Vertical ---

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create() {
    return createAutoreleased<LinearVerticalLayoutManager>();
}

void LinearVerticalLayoutManager::layoutChildren(LayoutProtocol* layout) {
    const Size size = layout->getLayoutContentSize();
    const RetainedElements elements(layout->getLayoutElements());
    float top = size.height;
    for (Node* node : elements.nodes()) {
        Widget* child = nullptr;
        LinearLayoutParameter* parameter = linearParameterOf(node, &child);
        if (parameter == nullptr) continue;
        const Vec2 anchor = child->getAnchorPoint();
        const Size box = child->getBoundingBox().size;
        // The starting value puts the box's left edge on the container's; gravities without a case
        // below keep it.
        float x = anchor.x * box.width;
        switch (parameter->getGravity()) {
            case LinearLayoutParameter::LinearGravity::RIGHT:
                x = size.width - (1.0f - anchor.x) * box.width;
                break;
            case LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL:
                x = size.width * 0.5f - box.width * (0.5f - anchor.x);
                break;
            default:
                break;
        }
        // Puts the box's top edge on the running edge. With top 100, a box 20 high, anchor 0.5 and
        // margins of 5 above and 3 below, y is 90, the position becomes 85 and the next top is 85
        // - 10 - 3 = 72.
        const float y = top - (1.0f - anchor.y) * box.height;
        const Margin& margin = parameter->getMargin();
        child->setPosition(Vec2(x + margin.left, y - margin.top));
        top = child->getPosition().y - anchor.y * box.height - margin.bottom;
    }
}

// --- Horizontal ---

LinearHorizontalLayoutManager* LinearHorizontalLayoutManager::create() {
    return createAutoreleased<LinearHorizontalLayoutManager>();
}

void LinearHorizontalLayoutManager::layoutChildren(LayoutProtocol* layout) {
    const Size size = layout->getLayoutContentSize();
    const RetainedElements elements(layout->getLayoutElements());
    float left = 0.0f;
    for (Node* node : elements.nodes()) {
        Widget* child = nullptr;
        LinearLayoutParameter* parameter = linearParameterOf(node, &child);
        if (parameter == nullptr) continue;
        const Vec2 anchor = child->getAnchorPoint();
        const Size box = child->getBoundingBox().size;
        // Starts with the box against the container's top edge, which stays the choice unless the
        // gravity is bottom or centre.
        float y = size.height - (1.0f - anchor.y) * box.height;
        switch (parameter->getGravity()) {
            case LinearLayoutParameter::LinearGravity::BOTTOM:
                y = anchor.y * box.height;
                break;
            case LinearLayoutParameter::LinearGravity::CENTER_VERTICAL:
                y = size.height * 0.5f - box.height * (0.5f - anchor.y);
                break;
            default:
                break;
        }
        const float x = anchor.x * box.width + left;
        const Margin& margin = parameter->getMargin();
        child->setPosition(Vec2(x + margin.left, y - margin.top));
        // The right edge is read after the move, so it already includes the left margin. From left
        // 0, a box 40 wide with anchor 0.5, left margin 10 and right margin 5 lands at x 30, ends
        // at 50 and sets left to 55.
        left = child->getRightBoundary() + margin.right;
    }
}

// --- Relative ---

RelativeLayoutManager* RelativeLayoutManager::create() {
    return createAutoreleased<RelativeLayoutManager>();
}

// After a finished layoutChildren the list is already empty and this releases nothing.
RelativeLayoutManager::~RelativeLayoutManager() {
    releaseWidgets();
}

void RelativeLayoutManager::releaseWidgets() {
    for (Widget* widget : widgets_) widget->release();
    widgets_.clear();
}

void RelativeLayoutManager::collectWidgets(LayoutProtocol* layout) {
    for (Node* node : layout->getLayoutElements()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget == nullptr) continue;
        // Counts every widget, with or without a relative parameter; the total is the number of
        // passes layoutChildren makes.
        ++unplacedCount_;
        if (auto* parameter = dynamic_cast<RelativeLayoutParameter*>(
                widget->getLayoutParameter(LayoutParameter::Type::RELATIVE))) {
            // The flag survives from the previous layout, and a widget still marked as placed
            // would be skipped.
            parameter->setPlaced(false);
        }
        widget->retain();
        widgets_.push_back(widget);
    }
}

void RelativeLayoutManager::layoutChildren(LayoutProtocol* layout) {
    collectWidgets(layout);
    // The count drops by one per pass, however many widgets were placed. That is enough for the
    // worst order: with A beside B, B beside C and the list in the order A, B, C, the passes place
    // C, then B, then A.
    while (unplacedCount_ > 0) {
        for (Widget* widget : widgets_) {
            current_ = widget;
            auto* parameter = dynamic_cast<RelativeLayoutParameter*>(
                widget->getLayoutParameter(LayoutParameter::Type::RELATIVE));
            if (parameter == nullptr || parameter->isPlaced()) continue;
            if (!computeFinalPosition(layout)) continue;
            applyMargins();
            widget->setPosition(finalPosition_);
            // Marked only after setPosition, because siblings read this widget's boundaries as
            // soon as the flag is set.
            parameter->setPlaced(true);
        }
        --unplacedCount_;
    }
    // Neither pointer owns its object, so both are cleared before the widgets are released.
    current_ = nullptr;
    relativeParameter_ = nullptr;
    releaseWidgets();
}

// Works on current_, which layoutChildren has already found to carry a relative parameter. The
// result, still without margins, is left in finalPosition_.
bool RelativeLayoutManager::computeFinalPosition(LayoutProtocol* layout) {
    auto* parameter = static_cast<RelativeLayoutParameter*>(
        current_->getLayoutParameter(LayoutParameter::Type::RELATIVE));
    finalPosition_ = Vec2();
    relativeParameter_ = nullptr;

    Widget* relative = nullptr;
    const std::string& target = parameter->getRelativeToName();
    if (!target.empty()) {
        // The first widget with the name wins when several share it. Its parameter is kept as
        // well, since the placed flag decides below whether to wait.
        for (Widget* widget : widgets_) {
            auto* candidate = dynamic_cast<RelativeLayoutParameter*>(
                widget->getLayoutParameter(LayoutParameter::Type::RELATIVE));
            if (candidate != nullptr && candidate->getRelativeName() == target) {
                relative = widget;
                relativeParameter_ = candidate;
                break;
            }
        }
    }

    const Size size = layout->getLayoutContentSize();
    const float W = size.width;
    const float H = size.height;
    const Vec2 anchor = current_->getAnchorPoint();
    const float ax = anchor.x;
    const float ay = anchor.y;
    const Size box = current_->getBoundingBox().size;
    const float w = box.width;
    const float h = box.height;
    const int32_t alignment = parameter->getAlignment();

    // Codes 1 to 9 form a grid read row by row from the top left, and 0 acts like 1. Code 5 with W
    // 200, w 40 and ax 0 gives x = 100 - 40 * 0.5 = 80, so the box spans 80 to 120.
    if (alignment >= 0 && alignment <= 9) {
        float x = ax * w;
        float y = H - (1.0f - ay) * h;
        switch (alignment) {
            case 2:
            case 5:
            case 8:
                x = W * 0.5f - w * (0.5f - ax);
                break;
            case 3:
            case 6:
            case 9:
                x = W - (1.0f - ax) * w;
                break;
            default:
                break;
        }
        if (alignment >= 4 && alignment <= 6) y = H * 0.5f - h * (0.5f - ay);
        if (alignment >= 7) y = ay * h;
        finalPosition_ = Vec2(x, y);
        return true;
    }
    if (alignment > 21 || alignment < 0) return true;
    // Without a matching sibling there is nothing to wait for, so the widget takes the origin, to
    // which applyMargins adds its margins.
    if (relative == nullptr) return true;
    if (!relativeParameter_->isPlaced()) return false;

    const float L = relative->getLeftBoundary();
    const float B = relative->getBottomBoundary();
    const float R = relative->getRightBoundary();
    const float T = relative->getTopBoundary();
    const Size rbox = relative->getBoundingBox().size;
    const float rw = rbox.width;
    const float rh = rbox.height;
    // Each value is an anchor position that brings an edge or the middle of the box to the
    // sibling's. With L 50, rw 100, w 40 and ax 0.5, alignedLeft is 70, centredX is 100 and toLeft
    // is 30, where the box's right edge touches 50.
    const float alignedLeft = L + ax * w;
    const float centredX = L + rw * 0.5f + ax * w - w * 0.5f;
    const float alignedRight = R - (1.0f - ax) * w;
    const float alignedTop = T - (1.0f - ay) * h;
    const float centredY = B + rh * 0.5f + ay * h - h * 0.5f;
    const float alignedBottom = B + ay * h;
    const float toLeft = L - (1.0f - ax) * w;
    const float toRight = R + ax * w;
    const float above = T + ay * h;
    const float below = B - (1.0f - ay) * h;
    switch (alignment) {
        case 10:
            finalPosition_ = Vec2(alignedLeft, above);
            break;
        case 11:
            finalPosition_ = Vec2(centredX, above);
            break;
        case 12:
            finalPosition_ = Vec2(alignedRight, above);
            break;
        case 13:
            finalPosition_ = Vec2(toLeft, alignedTop);
            break;
        case 14:
            finalPosition_ = Vec2(toLeft, centredY);
            break;
        case 15:
            finalPosition_ = Vec2(toLeft, alignedBottom);
            break;
        case 16:
            finalPosition_ = Vec2(toRight, alignedTop);
            break;
        case 17:
            finalPosition_ = Vec2(toRight, centredY);
            break;
        case 18:
            finalPosition_ = Vec2(toRight, alignedBottom);
            break;
        case 19:
            finalPosition_ = Vec2(alignedLeft, below);
            break;
        case 20:
            finalPosition_ = Vec2(centredX, below);
            break;
        case 21:
            finalPosition_ = Vec2(alignedRight, below);
            break;
        default:
            break;
    }
    return true;
}

void RelativeLayoutManager::applyMargins() {
    auto* parameter = static_cast<RelativeLayoutParameter*>(
        current_->getLayoutParameter(LayoutParameter::Type::RELATIVE));
    const Margin& m = parameter->getMargin();
    float dx = 0.0f;
    float dy = 0.0f;
    // Margins push the widget away from the edges it was set against, the container's or the
    // sibling's. Code 17, to the right of the sibling, with a left margin of 8 leaves a gap of 8.
    // An axis on which the widget is centred gets no shift, so code 5 has none at all.
    switch (parameter->getAlignment()) {
        case 0:
        case 1:
        case 16:
        case 19:
            dx = m.left;
            dy = -m.top;
            break;
        case 2:
        case 20:
            dy = -m.top;
            break;
        case 3:
        case 13:
        case 21:
            dx = -m.right;
            dy = -m.top;
            break;
        case 4:
        case 17:
            dx = m.left;
            break;
        case 6:
        case 14:
            dx = -m.right;
            break;
        case 7:
        case 10:
        case 18:
            dx = m.left;
            dy = m.bottom;
            break;
        case 8:
        case 11:
            dy = m.bottom;
            break;
        case 9:
        case 12:
        case 15:
            dx = -m.right;
            dy = m.bottom;
            break;
        default:
            break;
    }
    finalPosition_ += Vec2(dx, dy);
}

}  // namespace engine::ui
