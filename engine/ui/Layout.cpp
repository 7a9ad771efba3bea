/*
 * Implements a container widget that arranges its children, can clip them, draws a background
 * behind them and moves focus among them. Changes to children, size or type raise dirty flags;
 * visit then fits the renderers, runs the layout pass and draws, through a stencil or scissor path
 * when clipping is on. Background sprites and colour layers are protected children, so arranging
 * and focus search, which read the ordinary child list, leave them out. Focus moves by recursion:
 * a layout hands it down to a child or walks its children along its axis, and passes the search
 * upward when it runs out.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/2d/StencilStateManager.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/ui/LayoutManager.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {

namespace {

const ObjectFactory::TypeInfo kLayoutType("Layout", &Layout::createForFactory);

constexpr auto kModelView = Director::MatrixStackType::MATRIX_STACK_MODELVIEW;
// Both depths are negative so that visitChildrenInOrder draws the background before the layout
// itself, with the colour at -2 under the image at -1.
constexpr int kBackGroundImageZ = -1;
constexpr int kBackGroundColorZ = -2;
constexpr int kBackGroundTag = -1;

Size nodeSize(Node* node);

// World position of the middle of a node; a layout measures itself by what
// it holds.
Vec2 worldCentre(Node* node) {
    const Size size = nodeSize(node);
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

}  // namespace

class LayoutFocusAccess {
public:
    static Size accumulatedSize(const Layout* layout) { return layout->getAccumulatedSize(); }
};

namespace {

// A layout is measured by the summed extent of its children, not by its content size, which starts
// at zero and need not match what it holds. The centre used in distance comparisons follows from
// this.
Size nodeSize(Node* node) {
    if (auto* layout = dynamic_cast<Layout*>(node)) {
        return LayoutFocusAccess::accumulatedSize(layout);
    }
    return node->getContentSize();
}

}  // namespace

Layout::Layout() : stencilStateManager_(std::make_unique<StencilStateManager>()) {}

Layout* Layout::create() {
    return initAndAutorelease(new (std::nothrow) Layout());
}

Ref* Layout::createForFactory() {
    return create();
}

// Balances the retain in setClippingEnabled; the stencil is not in the child list, which therefore
// does not free it.
Layout::~Layout() {
    if (clippingStencil_ != nullptr) clippingStencil_->release();
}

std::string Layout::getDescription() const {
    return "Layout";
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setUseRendererSize(false);
    setContentSize(Size());
    setAnchorPoint(Vec2());
    // The nearest-child search is the starting choice; chooseSearchFunction replaces it once there
    // is a focused widget to compare with.
    onPassFocusToChild = [this](FocusDirection direction, Widget* base) {
        return findNearestChildIndex(direction, base);
    };
    return true;
}

// --- Children ---

void Layout::supplyLayoutParameter(Node* child) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (widget == nullptr) return;
    LayoutParameter* current = widget->getLayoutParameter();
    // A parameter of the right kind is kept, so margins set before the child was added survive. A
    // missing one or one of another kind is replaced with a fresh default: switching from vertical
    // to relative drops the linear parameters, and switching back does not restore them.
    switch (layoutType_) {
        case Type::VERTICAL:
        case Type::HORIZONTAL:
            if (dynamic_cast<LinearLayoutParameter*>(current) == nullptr) {
                widget->setLayoutParameter(LinearLayoutParameter::create());
            }
            break;
        case Type::RELATIVE:
            if (dynamic_cast<RelativeLayoutParameter*>(current) == nullptr) {
                widget->setLayoutParameter(RelativeLayoutParameter::create());
            }
            break;
        default:
            break;
    }
}

void Layout::addChild(Node* child) {
    if (child == nullptr) return;
    addChild(child, child->getLocalZOrder(), child->getTag());
}

void Layout::addChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    addChild(child, localZOrder, child->getTag());
}

// The tag and name overloads do the work; the shorter ones end up here. The child takes the
// layout's global z order because the clipping commands are queued at that order, and a child at
// another one could be sorted out of its place between them.
void Layout::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) return;
    supplyLayoutParameter(child);
    child->setGlobalZOrder(getGlobalZOrder());
    Widget::addChild(child, localZOrder, tag);
    doLayoutDirty_ = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == nullptr) return;
    supplyLayoutParameter(child);
    child->setGlobalZOrder(getGlobalZOrder());
    Widget::addChild(child, localZOrder, name);
    doLayoutDirty_ = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    doLayoutDirty_ = true;
}

void Layout::removeAllChildren() {
    Widget::removeAllChildren();
    doLayoutDirty_ = true;
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    doLayoutDirty_ = true;
}

// The stencil is not in the child list, so it has to be told separately. It must share one order
// with the children and the clipping commands, or the renderer could sort a child ahead of the
// stencil that limits it.
void Layout::setGlobalZOrder(float globalZOrder) {
    Widget::setGlobalZOrder(globalZOrder);
    if (clippingStencil_ != nullptr) clippingStencil_->setGlobalZOrder(globalZOrder);
    for (Node* child : getChildren()) child->setGlobalZOrder(globalZOrder);
}

void Layout::setCameraMask(unsigned short mask, bool applyChildren) {
    Widget::setCameraMask(mask, applyChildren);
    if (clippingStencil_ != nullptr) clippingStencil_->setCameraMask(mask, applyChildren);
}

// The stencil gets no enter or exit call through the child list, so both are forwarded by hand.
// The flags are raised because the parent chain, and with it the enclosing clipping area, may have
// changed since the last time.
void Layout::onEnter() {
    Widget::onEnter();
    if (clippingStencil_ != nullptr) clippingStencil_->onEnter();
    doLayoutDirty_ = true;
    clippingRectDirty_ = true;
}

void Layout::onExit() {
    Widget::onExit();
    if (clippingStencil_ != nullptr) clippingStencil_->onExit();
}

// --- Layout cycle ---

void Layout::setLayoutType(Type type) {
    layoutType_ = type;
    for (Node* child : getChildren()) supplyLayoutParameter(child);
    doLayoutDirty_ = true;
}

void Layout::requestDoLayout() {
    doLayoutDirty_ = true;
}

void Layout::forceDoLayout() {
    requestDoLayout();
    doLayout();
}

// Does nothing unless a change raised the flag. Children are sorted first, so getLayoutElements
// hands them out in z order. The flag falls after the manager has run, so a request raised on this
// layout during the pass ends with it. A type without a manager clears the flag and moves nothing.
void Layout::doLayout() {
    if (!doLayoutDirty_) return;
    sortAllChildren();
    if (LayoutManager* manager = createLayoutManager()) manager->layoutChildren(this);
    doLayoutDirty_ = false;
}

LayoutManager* Layout::createLayoutManager() {
    switch (layoutType_) {
        case Type::VERTICAL:
            return LinearVerticalLayoutManager::create();
        case Type::HORIZONTAL:
            return LinearHorizontalLayoutManager::create();
        case Type::RELATIVE:
            return RelativeLayoutManager::create();
        default:
            return nullptr;
    }
}

Size Layout::getLayoutContentSize() const {
    return getContentSize();
}

const std::vector<Node*>& Layout::getLayoutElements() const {
    return getChildren();
}

void Layout::handleSizeChanged() {
    Widget::handleSizeChanged();
    if (clippingEnabled_ && clippingType_ == ClippingType::STENCIL) drawStencilShape();
    doLayoutDirty_ = true;
    clippingRectDirty_ = true;
    if (backGroundImage_ != nullptr) {
        const Size& size = getContentSize();
        backGroundImage_->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        fitBackGroundImage();
    }
    if (colorRender_ != nullptr) colorRender_->setContentSize(getContentSize());
    if (gradientRender_ != nullptr) gradientRender_->setContentSize(getContentSize());
}

// --- Drawing and clipping ---

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    if ((parentFlags & FLAGS_TRANSFORM_DIRTY) != 0 || transformUpdated_ || contentSizeDirty_) {
        clippingRectDirty_ = true;
    }
    // Fitting and arranging come before any child is visited, so this frame already shows the new
    // positions. An invisible layout has returned by now and keeps its flags until it is shown.
    fitRenderers();
    doLayout();
    if (!clippingEnabled_) {
        ProtectedNode::visit(renderer, parentTransform, parentFlags);
        return;
    }
    switch (clippingType_) {
        case ClippingType::STENCIL:
            stencilClippingVisit(renderer, parentTransform, parentFlags);
            break;
        case ClippingType::SCISSOR:
            scissorClippingVisit(renderer, parentTransform, parentFlags);
            break;
        default:
            break;
    }
}

// Draws negative children, negative protected children, the layout itself, the remaining protected
// children and then the remaining children. Both lists must be sorted, since the first loops stop
// at a z order of zero or more and the later ones carry on from that index. A child at z -5
// therefore lies under the background image at -1, while one at 0 lies above it.
void Layout::visitChildrenInOrder(Renderer* renderer, uint32_t flags) {
    sortAllChildren();
    sortAllProtectedChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->getLocalZOrder() < 0; ++i) {
        children_[i]->visit(renderer, modelViewTransform_, flags);
    }
    size_t j = 0;
    for (; j < protectedChildren_.size() && protectedChildren_[j]->getLocalZOrder() < 0; ++j) {
        protectedChildren_[j]->visit(renderer, modelViewTransform_, flags);
    }
    if (isVisitableByVisitingCamera()) draw(renderer, modelViewTransform_, flags);
    for (; j < protectedChildren_.size(); ++j) {
        protectedChildren_[j]->visit(renderer, modelViewTransform_, flags);
    }
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelViewTransform_, flags);
}

// Queues, inside one render group, the stencil, the command that ends stencil drawing, the
// children and the command that restores the state; they take effect in this order. The commands
// are members, not locals, because the renderer is given their addresses and runs them after this
// method has returned.
void Layout::stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform,
                                  uint32_t parentFlags) {
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (director_ != nullptr) {
        director_->pushMatrix(kModelView);
        director_->loadMatrix(kModelView, modelViewTransform_);
    }
    groupCommand_.init(globalZOrder_);
    renderer->addCommand(&groupCommand_);
    renderer->pushGroup(groupCommand_.getRenderQueueID());

    StencilStateManager* manager = stencilStateManager_.get();
    manager->beforeVisit(renderer, globalZOrder_);
    if (clippingStencil_ != nullptr) clippingStencil_->visit(renderer, modelViewTransform_, flags);

    afterDrawStencilCmd_.init(globalZOrder_);
    afterDrawStencilCmd_.func = [manager] { manager->afterDrawStencil(); };
    renderer->addCommand(&afterDrawStencilCmd_);

    visitChildrenInOrder(renderer, flags);

    afterVisitCmd_.init(globalZOrder_);
    afterVisitCmd_.func = [manager] { manager->afterVisit(); };
    renderer->addCommand(&afterVisitCmd_);

    renderer->popGroup();
    if (director_ != nullptr) director_->popMatrix(kModelView);
}

// Built like the stencil path, but two callbacks set and undo a rectangle. They are queued and not
// called directly, since the children only queue their drawing during the visit and the scissor
// has to change around the drawing itself.
void Layout::scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform,
                                  uint32_t parentFlags) {
    if ((parentFlags & FLAGS_DIRTY_MASK) != 0) clippingRectDirty_ = true;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (director_ != nullptr) {
        director_->pushMatrix(kModelView);
        director_->loadMatrix(kModelView, modelViewTransform_);
    }
    groupCommand_.init(globalZOrder_);
    renderer->addCommand(&groupCommand_);
    renderer->pushGroup(groupCommand_.getRenderQueueID());

    beforeVisitCmdScissor_.init(globalZOrder_);
    beforeVisitCmdScissor_.func = [this] { onBeforeScissor(); };
    renderer->addCommand(&beforeVisitCmdScissor_);

    visitChildrenInOrder(renderer, flags);

    afterVisitCmdScissor_.init(globalZOrder_);
    afterVisitCmdScissor_.func = [this] { onAfterScissor(); };
    renderer->addCommand(&afterVisitCmdScissor_);

    renderer->popGroup();
    if (director_ != nullptr) director_->popMatrix(kModelView);
}

// Saves the scissor state it finds before changing it. Each layout has its own saved copy, so
// nested ones unwind in turn: the inner layout finds the outer rectangle, sets its own, and
// onAfterScissor puts the outer one back.
void Layout::onBeforeScissor() {
    GLView* view = Director::getInstance()->getOpenGLView();
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (view == nullptr || renderer == nullptr) {
        engine::log("Layout: scissor clipping needs a view and a renderer");
        return;
    }
    scissorOldState_ = view->isScissorEnabled();
    if (!scissorOldState_) renderer->setScissorTest(true);
    const Rect clip = getClippingRect();
    clippingOldRect_ = view->getScissorRect();
    if (!clippingOldRect_.equals(clip)) {
        view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
    }
}

void Layout::onAfterScissor() {
    GLView* view = Director::getInstance()->getOpenGLView();
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (view == nullptr || renderer == nullptr) return;
    if (scissorOldState_) {
        if (!clippingOldRect_.equals(clippingRect_)) {
            view->setScissorInPoints(clippingOldRect_.origin.x, clippingOldRect_.origin.y,
                                     clippingOldRect_.size.width, clippingOldRect_.size.height);
        }
    } else {
        renderer->setScissorTest(false);
    }
}

const Rect& Layout::getClippingRect() {
    if (!clippingRectDirty_) return clippingRect_;
    const Size& size = getContentSize();
    const Vec2 p1 = convertToWorldSpace(Vec2());
    const Vec2 p2 = convertToWorldSpace(Vec2(size.width, size.height));
    // The minimum and the absolute difference keep the size positive when a negative scale swaps
    // the corners: x values of 120 and 20 give an origin of 20 and a width of 100.
    const Rect own(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::fabs(p2.x - p1.x),
                   std::fabs(p2.y - p1.y));

    // The enclosing clipping layout is looked up afresh every time: a
    // remembered one could have been moved away, stopped clipping or been
    // destroyed since.
    Layout* clippingParent = nullptr;
    // The climb ends at the first parent that is not a layout, so a clipping layout above a plain
    // node has no influence. Either clipping type counts here.
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (layout == nullptr) break;
        if (layout->isClippingEnabled()) {
            clippingParent = layout;
            break;
        }
    }
    if (clippingParent != nullptr) {
        const Rect parentRect = clippingParent->getClippingRect();
        // Intersects the two boxes; the parent's is already cut by its own clipping ancestors.
        // With own at (20, 10) sized 100 by 50 and the parent at (0, 0) sized 80 by 100, right is
        // min(80, 120) = 80 and top is min(100, 60) = 60, giving (20, 10) sized 60 by 50. Boxes
        // that do not meet would yield a negative size, which is raised to 0.
        const float x = std::max(parentRect.origin.x, own.origin.x);
        const float y = std::max(parentRect.origin.y, own.origin.y);
        const float right =
            std::min(parentRect.origin.x + parentRect.size.width, own.origin.x + own.size.width);
        const float top =
            std::min(parentRect.origin.y + parentRect.size.height, own.origin.y + own.size.height);
        clippingRect_ = Rect(x, y, std::max(right - x, 0.0f), std::max(top - y, 0.0f));
    } else {
        clippingRect_ = own;
    }
    clippingRectDirty_ = false;
    return clippingRect_;
}

// Scissor clipping needs just the flag, while the stencil type also needs a node. That node is
// outside the child list, so this method does what a parent would: it forwards enter and exit
// while the layout is running and holds the reference that keeps the node past the autorelease
// pool.
void Layout::setClippingEnabled(bool enabled) {
    if (enabled == clippingEnabled_) return;
    clippingEnabled_ = enabled;
    if (clippingType_ != ClippingType::STENCIL) return;
    if (enabled) {
        clippingStencil_ = DrawNode::create(2.0f);
        if (clippingStencil_ == nullptr) {
            engine::log("Layout: no stencil node for clipping");
            return;
        }
        clippingStencil_->setGlobalZOrder(getGlobalZOrder());
        if (isRunning()) clippingStencil_->onEnter();
        clippingStencil_->retain();
        drawStencilShape();
    } else if (clippingStencil_ != nullptr) {
        if (isRunning()) clippingStencil_->onExit();
        clippingStencil_->release();
        clippingStencil_ = nullptr;
    }
}

// Clipping is switched off under the old type and on again under the new one, because
// setClippingEnabled acts on the current type. Changing the type first would leave a stencil node
// behind on the way to SCISSOR and create none on the way to STENCIL.
void Layout::setClippingType(ClippingType type) {
    if (type == clippingType_) return;
    const bool enabled = clippingEnabled_;
    setClippingEnabled(false);
    clippingType_ = type;
    setClippingEnabled(enabled);
}

// Fills the content box in the layout's own coordinates. The node is cleared first because
// polygons add up: a layout that shrank would otherwise still clip to its former size.
void Layout::drawStencilShape() {
    if (clippingStencil_ == nullptr) return;
    const Size& size = getContentSize();
    const Vec2 corners[4] = {Vec2(), Vec2(size.width, 0.0f), Vec2(size.width, size.height),
                             Vec2(0.0f, size.height)};
    const Color4F green(0.0f, 1.0f, 0.0f, 1.0f);
    clippingStencil_->clear();
    clippingStencil_->drawPolygon(corners, 4, green, 0.0f, green);
}

// --- Background ---

void Layout::createBackGroundImage() {
    backGroundImage_ = Scale9Sprite::create();
    if (backGroundImage_ == nullptr) return;
    backGroundImage_->setSliceMode(Scale9Sprite::SIMPLE);
    // As a protected child the image is drawn with the layout but stays out of getChildren, so it
    // is neither handed out for arranging nor met by the focus search.
    addProtectedChild(backGroundImage_, kBackGroundImageZ, kBackGroundTag);
    const Size& size = getContentSize();
    backGroundImage_->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    backGroundImage_->setSliceMode(backGroundScale9Enabled_ ? Scale9Sprite::SLICE
                                                            : Scale9Sprite::SIMPLE);
}

void Layout::fitBackGroundImage() {
    if (backGroundImage_ == nullptr) return;
    backGroundImage_->setContentSize(backGroundScale9Enabled_ ? getContentSize()
                                                              : backGroundImageTextureSize_);
}

// An empty name changes nothing, so it does not take an existing background away. Name and source
// are remembered for clones and for a later reload.
void Layout::setBackGroundImage(const std::string& name, TextureResType source) {
    if (name.empty()) return;
    if (backGroundImage_ == nullptr) createBackGroundImage();
    if (backGroundImage_ == nullptr) return;
    backGroundImageFileName_ = name;
    backGroundImageTexType_ = source;
    if (source == TextureResType::PLIST) {
        backGroundImage_->initWithSpriteFrameName(name);
    } else {
        backGroundImage_->initWithFile(name);
    }
    // Read straight after loading, while the sprite has its natural size. In nine-slice mode
    // fitBackGroundImage overwrites the content size, and this value is what brings it back when
    // the mode is switched off.
    backGroundImageTextureSize_ = backGroundImage_->getContentSize();
    const Size& size = getContentSize();
    backGroundImage_->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    fitBackGroundImage();
    backGroundImage_->setColor(backGroundImageColor_);
    backGroundImage_->setOpacity(backGroundImageOpacity_);
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (enabled == backGroundScale9Enabled_) return;
    backGroundScale9Enabled_ = enabled;
    if (backGroundImage_ == nullptr) {
        createBackGroundImage();
        if (backGroundImage_ == nullptr) return;
        if (!backGroundImageFileName_.empty()) {
            setBackGroundImage(backGroundImageFileName_, backGroundImageTexType_);
        }
    }
    backGroundImage_->setSliceMode(enabled ? Scale9Sprite::SLICE : Scale9Sprite::SIMPLE);
    fitBackGroundImage();
    if (enabled) backGroundImage_->setCapInsets(backGroundImageCapInsets_);
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    backGroundImageCapInsets_ = capInsets;
    if (backGroundImage_ != nullptr && backGroundScale9Enabled_) {
        backGroundImage_->setCapInsets(capInsets);
    }
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    backGroundImageColor_ = color;
    if (backGroundImage_ != nullptr) backGroundImage_->setColor(color);
}

void Layout::setBackGroundImageOpacity(uint8_t opacity) {
    backGroundImageOpacity_ = opacity;
    if (backGroundImage_ != nullptr) backGroundImage_->setOpacity(opacity);
}

// Removes the renderer of the old type, then builds the new one from remembered values, so
// colours, opacity and vector may be set before or after the type. The removal cases fall through
// on purpose: SOLID stops after the colour layer, GRADIENT clears just the gradient, and NONE
// checks both.
void Layout::setBackGroundColorType(BackGroundColorType type) {
    if (type == colorType_) return;
    switch (colorType_) {
        case BackGroundColorType::NONE:
        case BackGroundColorType::SOLID:
            if (colorRender_ != nullptr) {
                removeProtectedChild(colorRender_, true);
                colorRender_ = nullptr;
            }
            if (colorType_ == BackGroundColorType::SOLID) break;
            [[fallthrough]];
        case BackGroundColorType::GRADIENT:
            if (gradientRender_ != nullptr) {
                removeProtectedChild(gradientRender_, true);
                gradientRender_ = nullptr;
            }
            break;
    }
    colorType_ = type;
    if (type == BackGroundColorType::SOLID) {
        colorRender_ = LayerColor::create();
        if (colorRender_ == nullptr) return;
        colorRender_->setContentSize(getContentSize());
        colorRender_->setOpacity(colorOpacity_);
        colorRender_->setColor(color_);
        addProtectedChild(colorRender_, kBackGroundColorZ, kBackGroundTag);
    } else if (type == BackGroundColorType::GRADIENT) {
        gradientRender_ = LayerGradient::create();
        if (gradientRender_ == nullptr) return;
        gradientRender_->setContentSize(getContentSize());
        gradientRender_->setOpacity(colorOpacity_);
        gradientRender_->setStartColor(startColor_);
        gradientRender_->setEndColor(endColor_);
        gradientRender_->setVector(alongVector_);
        addProtectedChild(gradientRender_, kBackGroundColorZ, kBackGroundTag);
    }
}

void Layout::setBackGroundColor(const Color3B& color) {
    color_ = color;
    if (colorRender_ != nullptr) colorRender_->setColor(color);
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    startColor_ = start;
    endColor_ = end;
    if (gradientRender_ != nullptr) {
        gradientRender_->setStartColor(start);
        gradientRender_->setEndColor(end);
    }
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    colorOpacity_ = opacity;
    if (colorType_ == BackGroundColorType::SOLID && colorRender_ != nullptr) {
        colorRender_->setOpacity(opacity);
    } else if (colorType_ == BackGroundColorType::GRADIENT && gradientRender_ != nullptr) {
        gradientRender_->setOpacity(opacity);
    }
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    alongVector_ = vector;
    if (gradientRender_ != nullptr) gradientRender_->setVector(vector);
}

// --- Cloning ---

Widget* Layout::newCloneInstance() {
    return create();
}

// Goes through the setters, so the clone builds its own renderers and stencil. The nine-slice flag
// comes first because loading fits the image by it and the insets reach the sprite only while it
// is on. Clipping can be enabled before its type is copied, as setClippingType carries the enabled
// state over.
void Layout::copyPropertiesFrom(Widget* model) {
    auto* layout = dynamic_cast<Layout*>(model);
    if (layout == nullptr) return;
    setBackGroundImageScale9Enabled(layout->backGroundScale9Enabled_);
    setBackGroundImage(layout->backGroundImageFileName_, layout->backGroundImageTexType_);
    setBackGroundImageCapInsets(layout->backGroundImageCapInsets_);
    setBackGroundColorType(layout->colorType_);
    setBackGroundColor(layout->color_);
    setBackGroundColor(layout->startColor_, layout->endColor_);
    setBackGroundColorOpacity(layout->colorOpacity_);
    setBackGroundColorVector(layout->alongVector_);
    setLayoutType(layout->layoutType_);
    setClippingEnabled(layout->clippingEnabled_);
    setClippingType(layout->clippingType_);
    isInterceptTouch_ = layout->isInterceptTouch_;
    loopFocus_ = layout->loopFocus_;
    passFocusToChild_ = layout->passFocusToChild_;
}

// --- Focus search ---

int Layout::indexOfChild(Node* child) const {
    const auto& children = getChildren();
    auto found = std::find(children.begin(), children.end(), child);
    // The -1 for a widget that is no direct child matters to callers: getNextFocusTarget adds one
    // and starts at the first child, while getPreviousFocusTarget finds no candidate.
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

bool Layout::hasFocusEnabledWidgetChild() const {
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget != nullptr && widget->isFocusEnabled()) return true;
    }
    return false;
}

// Looks forward from the index for a widget, then backward, so null means that no child is a
// widget. Values out of range are clamped: with 3 children, -1 scans from 0 and 5 scans back from
// 2. The answer can thus lie on the other side of the index than the caller is heading.
Widget* Layout::getChildWidgetByIndex(int index) const {
    const auto& children = getChildren();
    const int count = static_cast<int>(children.size());
    for (int i = std::max(index, 0); i < count; ++i) {
        if (auto* widget = dynamic_cast<Widget*>(children[i])) return widget;
    }
    for (int i = std::min(index, count) - 1; i >= 0; --i) {
        if (auto* widget = dynamic_cast<Widget*>(children[i])) return widget;
    }
    return nullptr;
}

// Estimates the extent of the contents: sizes add up along the layout's axis and are averaged
// across it. Widgets of 100 by 40 and 60 by 20 without margins give 80 by 60 in a vertical layout.
// Types without an axis keep both sums. Nested layouts count by their own accumulated size,
// without margins, and children that are not widgets are ignored.
Size Layout::getAccumulatedSize() const {
    Size total;
    int widgets = 0;
    for (Node* child : getChildren()) {
        if (auto* layout = dynamic_cast<Layout*>(child)) {
            const Size inner = layout->getAccumulatedSize();
            total.width += inner.width;
            total.height += inner.height;
        } else if (auto* widget = dynamic_cast<Widget*>(child)) {
            ++widgets;
            Margin margin;
            if (LayoutParameter* parameter = widget->getLayoutParameter()) {
                margin = parameter->getMargin();
            }
            const Size& size = widget->getContentSize();
            // Half of both margins is added: 10 on the left and 10 on the right widen the total by
            // 10.
            total.width += size.width + (margin.left + margin.right) * 0.5f;
            total.height += size.height + (margin.top + margin.bottom) * 0.5f;
        }
        if (dynamic_cast<Layout*>(child) != nullptr) ++widgets;
    }
    if (widgets > 0) {
        if (layoutType_ == Type::VERTICAL) total.width /= static_cast<float>(widgets);
        if (layoutType_ == Type::HORIZONTAL) total.height /= static_cast<float>(widgets);
    }
    return total;
}

namespace {

// Finds the distance to the closest focusable widget at any depth, or to the most distant one if
// farthest is set. A nested layout must itself accept focus for its contents to count. With
// nothing to offer it returns the starting extreme, which the strict comparison in findChildIndex
// rejects.
float nearestDistance(Layout* layout, const Vec2& from, bool farthest) {
    float best = farthest ? -FLT_MAX : FLT_MAX;
    for (Node* child : layout->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget == nullptr || !widget->isFocusEnabled()) continue;
        float distance;
        if (auto* inner = dynamic_cast<Layout*>(widget)) {
            distance = nearestDistance(inner, from, farthest);
        } else {
            distance = std::trunc(worldCentre(widget).distance(from));
        }
        best = farthest ? std::max(best, distance) : std::min(best, distance);
    }
    return best;
}

// Without a base, or with the layout itself as base, there is no distance to compare and the first
// focusable child wins. On equal distances the earlier child stays. The result is also 0 when no
// child qualifies, so 0 alone does not prove a match.
int findChildIndex(Layout* layout, Widget* base, bool farthest) {
    const auto& children = layout->getChildren();
    if (base == nullptr || base == layout) {
        for (size_t i = 0; i < children.size(); ++i) {
            auto* widget = dynamic_cast<Widget*>(children[i]);
            if (widget != nullptr && widget->isFocusEnabled()) return static_cast<int>(i);
        }
        return 0;
    }
    const Vec2 from = worldCentre(base);
    int bestIndex = 0;
    float best = farthest ? -FLT_MAX : FLT_MAX;
    for (size_t i = 0; i < children.size(); ++i) {
        auto* widget = dynamic_cast<Widget*>(children[i]);
        if (widget == nullptr || !widget->isFocusEnabled()) continue;
        float distance;
        if (auto* inner = dynamic_cast<Layout*>(widget)) {
            distance = nearestDistance(inner, from, farthest);
        } else {
            distance = worldCentre(widget).distance(from);
        }
        if (farthest ? distance > best : distance < best) {
            best = distance;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex;
}

// Searches depth-first and ignores whether the widget takes focus, since chooseSearchFunction uses
// it as a reference position and not as a target.
Widget* firstPlainWidget(Node* node) {
    for (Node* child : node->getChildren()) {
        if (auto* layout = dynamic_cast<Layout*>(child)) {
            if (Widget* found = firstPlainWidget(layout)) return found;
        } else if (auto* widget = dynamic_cast<Widget*>(child)) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace

int Layout::findNearestChildIndex(FocusDirection, Widget* base) {
    return findChildIndex(this, base, false);
}

int Layout::findFarthestChildIndex(FocusDirection, Widget* base) {
    return findChildIndex(this, base, true);
}

// Decides at which end focus enters, by comparing the focused widget's centre with the first plain
// widget in this layout. Moving LEFT from x 300 towards contents starting at x 100 picks the
// nearest child; the same move from x 50 picks the farthest. Since y grows upward, DOWN picks the
// nearest when the focused widget is higher. Without either widget, or for another direction, the
// finder in place is kept.
void Layout::chooseSearchFunction(FocusDirection direction, Widget* base) {
    if (base == nullptr) return;
    Widget* first = firstPlainWidget(this);
    if (first == nullptr) return;
    const Vec2 b = worldCentre(base);
    const Vec2 f = worldCentre(first);
    bool nearest;
    switch (direction) {
        case FocusDirection::LEFT:
            nearest = b.x > f.x;
            break;
        case FocusDirection::RIGHT:
            nearest = !(b.x > f.x);
            break;
        case FocusDirection::UP:
            nearest = b.y < f.y;
            break;
        case FocusDirection::DOWN:
            nearest = b.y > f.y;
            break;
        default:
            return;
    }
    if (nearest) {
        onPassFocusToChild = [this](FocusDirection d, Widget* w) {
            return findNearestChildIndex(d, w);
        };
    } else {
        onPassFocusToChild = [this](FocusDirection d, Widget* w) {
            return findFarthestChildIndex(d, w);
        };
    }
}

// Returns the child that took the focus, or this layout if none could, which findNextFocusTarget
// recognises by the Layout type. A layout chosen as target gets its passing flag set first,
// because that flag sends its own findNextFocusTarget down this same path.
Widget* Layout::passFocusToChild(FocusDirection direction, Widget* current) {
    if (!hasFocusEnabledWidgetChild()) return this;
    Widget* focused = getFocusedWidget();
    chooseSearchFunction(direction, focused);
    const int index = onPassFocusToChild ? onPassFocusToChild(direction, focused) : 0;
    Widget* target = getChildWidgetByIndex(index);
    if (target == nullptr) return this;
    if (auto* layout = dynamic_cast<Layout*>(target)) {
        layout->isFocusPassing_ = true;
        return layout->findNextFocusTarget(direction, layout);
    }
    dispatchFocusChange(current, target);
    return target;
}

// True when neither the widget nor a layout around it has a sibling further along the direction.
// Layouts across the direction do not object: for RIGHT, the last child of a row inside a column
// passes both levels. A layout that is neither row nor column answers false. The widget must not
// be null.
bool Layout::isLastInDirection(Widget* widget, FocusDirection direction) const {
    Node* node = widget;
    for (;;) {
        auto* parent = dynamic_cast<Layout*>(node->getParent());
        if (parent == nullptr) return true;
        const auto& children = parent->getChildren();
        const bool isFirst = !children.empty() && children.front() == node;
        const bool isLast = !children.empty() && children.back() == node;
        switch (parent->getLayoutType()) {
            case Type::HORIZONTAL:
                if (direction == FocusDirection::LEFT && !isFirst) return false;
                if (direction == FocusDirection::RIGHT && !isLast) return false;
                break;
            case Type::VERTICAL:
                if (direction == FocusDirection::UP && !isFirst) return false;
                if (direction == FocusDirection::DOWN && !isLast) return false;
                break;
            default:
                return false;
        }
        node = parent;
    }
}

// Looks for a looping layout along the direction's axis. Ancestors that do not loop, or that loop
// across it, are stepped over; a looping one without an axis, or a parent that is no layout, ends
// the search with false.
bool Layout::ancestorLoopsFocus(Node* node, FocusDirection direction) const {
    const bool vertical = direction == FocusDirection::UP || direction == FocusDirection::DOWN;
    for (Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        auto* parent = dynamic_cast<Layout*>(p);
        if (parent == nullptr) return false;
        if (!parent->isLoopFocus()) continue;
        const Type type = parent->getLayoutType();
        if (type == (vertical ? Type::VERTICAL : Type::HORIZONTAL)) return true;
        if (type == (vertical ? Type::HORIZONTAL : Type::VERTICAL)) continue;
        return false;
    }
    return false;
}

// Finishes a move inside this layout, trying the candidate and then its neighbours. If none takes
// focus, it wraps round when loopFocus_ is set, stays put at the outer edge when no ancestor
// loops, and otherwise gives the move to the base class with this layout as the starting widget. A
// null candidate skips straight to these choices.
Widget* Layout::searchFrom(Widget* candidate, FocusDirection direction, Widget* current,
                           bool next) {
    // Skips children that take no focus; bounded by the child count so a
    // layout of unfocusable children cannot spin.
    const size_t limit = getChildren().size() + 1;
    for (size_t step = 0; candidate != nullptr && step < limit; ++step) {
        if (candidate->isFocusEnabled()) {
            if (auto* layout = dynamic_cast<Layout*>(candidate)) {
                layout->isFocusPassing_ = true;
                return layout->findNextFocusTarget(direction, layout);
            }
            dispatchFocusChange(current, candidate);
            return candidate;
        }
        // current follows the walk, so the edge test further down judges the last child tried, not
        // the one focus came from.
        current = candidate;
        const int index = indexOfChild(current);
        if (next) {
            candidate = index + 1 < static_cast<int>(getChildren().size())
                            ? getChildWidgetByIndex(index + 1)
                            : nullptr;
        } else {
            candidate = index > 0 ? getChildWidgetByIndex(index - 1) : nullptr;
        }
        // getChildWidgetByIndex may fall back to the widget just tried, as with a widget at 0
        // followed by a plain node at 1. Counting that as no candidate ends the walk.
        if (candidate == current) candidate = nullptr;
    }
    if (loopFocus_) {
        if (!hasFocusEnabledWidgetChild()) {
            return dynamic_cast<Layout*>(current) != nullptr ? current : getFocusedWidget();
        }
        // Starts over at the opposite end. The first focusable widget found goes to searchFrom,
        // which accepts such a candidate at once, so the recursion does not wrap a second time.
        Widget* wrapped = next ? getChildWidgetByIndex(0)
                               : getChildWidgetByIndex(static_cast<int>(getChildren().size()) - 1);
        for (size_t step = 0; wrapped != nullptr && step < limit; ++step) {
            if (wrapped->isFocusEnabled()) return searchFrom(wrapped, direction, current, next);
            const int index = indexOfChild(wrapped);
            wrapped = getChildWidgetByIndex(next ? index + 1 : index - 1);
        }
        return current;
    }
    if (isLastInDirection(current, direction) && !ancestorLoopsFocus(this, direction)) {
        return dynamic_cast<Layout*>(current) != nullptr ? current : getFocusedWidget();
    }
    return Widget::findNextFocusTarget(direction, this);
}

Widget* Layout::getPreviousFocusTarget(FocusDirection direction, Widget* current) {
    const int index = indexOfChild(current);
    Widget* candidate = index > 0 ? getChildWidgetByIndex(index - 1) : nullptr;
    return searchFrom(candidate, direction, current, false);
}

Widget* Layout::getNextFocusTarget(FocusDirection direction, Widget* current) {
    const int index = indexOfChild(current);
    if (index + 1 < static_cast<int>(getChildren().size())) {
        Widget* candidate = getChildWidgetByIndex(index + 1);
        if (candidate == nullptr) return current;
        return searchFrom(candidate, direction, current, true);
    }
    return searchFrom(nullptr, direction, current, true);
}

// A layout that is focused or flagged by isFocusPassing_ sends focus into its children. Otherwise
// the move starts from a child, and its siblings are searched if the direction lies along this
// layout's axis. Getting current back means that the focus stays where it is.
Widget* Layout::findNextFocusTarget(FocusDirection direction, Widget* current) {
    if (isFocusPassing_ || isFocused()) {
        // The flag holds for one call; left set, the next search through this layout would be sent
        // downward again.
        isFocusPassing_ = false;
        auto* parent = dynamic_cast<Layout*>(getParent());
        if (!passFocusToChild_) {
            if (parent == nullptr) return this;
            parent->isFocusPassing_ = true;
            return parent->findNextFocusTarget(direction, this);
        }
        Widget* target = passFocusToChild(direction, current);
        // A layout as the answer means that no plain widget below took the focus, so the search is
        // repeated one level up.
        if (dynamic_cast<Layout*>(target) != nullptr && parent != nullptr) {
            parent->isFocusPassing_ = true;
            return parent->findNextFocusTarget(direction, this);
        }
        return target;
    }
    if (current != nullptr && (current->isFocused() || dynamic_cast<Layout*>(current) != nullptr)) {
        const bool vertical = layoutType_ == Type::VERTICAL;
        const bool horizontal = layoutType_ == Type::HORIZONTAL;
        if (!vertical && !horizontal) return current;
        const FocusDirection back = vertical ? FocusDirection::UP : FocusDirection::LEFT;
        const FocusDirection forward = vertical ? FocusDirection::DOWN : FocusDirection::RIGHT;
        if (direction == back) return getPreviousFocusTarget(direction, current);
        if (direction == forward) return getNextFocusTarget(direction, current);
        // The direction crosses this layout's axis, such as UP in a row, so its own children
        // cannot help. The move goes to the base class if a layout above may have room that way or
        // loops along it; otherwise focus stays.
        if (!isLastInDirection(this, direction) || ancestorLoopsFocus(current, direction)) {
            return Widget::findNextFocusTarget(direction, this);
        }
        return current;
    }
    return current;
}

}  // namespace engine::ui
