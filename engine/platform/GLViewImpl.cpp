/*
 * Connects the Director's view to an EngineEAGLView, either one handed in or one it makes over the
 * main screen. Both routes end in adoptView, which records the pointer and starts frame and design
 * at the view's size. Later calls forward to that view, and most tolerate its absence. The safe
 * area combines the view's insets with the scales and viewport kept by GLView.
 */
#include "engine/platform/GLViewImpl.h"

#include <algorithm>
#include <new>

#include "engine/base/Director.h"
#include "engine/platform/EngineDirectorCaller.h"
#include "engine/platform/EngineEAGLView.h"
#include "system/uikit/Application.h"

namespace engine {

std::string GLViewImpl::pixelFormat;
unsigned GLViewImpl::depthFormat = 33189;
int GLViewImpl::multisamplingCount = 0;

// The platform view is only borrowed, so it has to outlive the returned object or its last use of
// the view.
GLViewImpl* GLViewImpl::createWithEAGLView(EngineEAGLView* view) {
    if (view == nullptr) return nullptr;
    auto* glView = new (std::nothrow) GLViewImpl();
    if (glView == nullptr) return nullptr;
    glView->adoptView(view);
    glView->autorelease();
    return glView;
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    auto* glView = new (std::nothrow) GLViewImpl();
    if (glView == nullptr) return nullptr;
    const uik::CGRect bounds = uik::Screen::mainScreen().bounds();
    if (!glView->initWithRect(
            viewName,
            Rect(static_cast<float>(bounds.origin.x), static_cast<float>(bounds.origin.y),
                 static_cast<float>(bounds.size.width), static_cast<float>(bounds.size.height)))) {
        // Deleted directly because the object has not been autoreleased yet.
        delete glView;
        return nullptr;
    }
    glView->autorelease();
    return glView;
}

// A combination matching no branch leaves the earlier format in place: 8, 8, 8 with no alpha
// changes nothing in pixelFormat. The sample count is copied in every case.
void GLViewImpl::convertAttrs() {
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    if (attrs.redBits == 8 && attrs.greenBits == 8 && attrs.blueBits == 8 && attrs.alphaBits == 8) {
        pixelFormat = kEAGLColorFormatRGBA8;
    } else if (attrs.redBits == 5 && attrs.greenBits == 6 && attrs.blueBits == 5 &&
               attrs.alphaBits == 0) {
        pixelFormat = kEAGLColorFormatRGB565;
    }
    if (attrs.depthBits == 24 && attrs.stencilBits == 8) {
        depthFormat = 35056;
    } else if (attrs.depthBits == 0 && attrs.stencilBits == 0) {
        depthFormat = 0;
    }
    multisamplingCount = attrs.multisamplingCount;
}

GLViewImpl::~GLViewImpl() = default;

bool GLViewImpl::initWithRect(const std::string& /*viewName*/, const Rect& rect) {
    // Has to come first, because the formats it sets are arguments to viewWithFrame.
    convertAttrs();
    ownedView_ = EngineEAGLView::viewWithFrame(
        uik::CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height),
        pixelFormat, depthFormat, false, nullptr, false, 0);
    if (!ownedView_) return false;
    ownedView_->setMultipleTouchEnabled(true);
    adoptView(ownedView_.get());
    return true;
}

// Sets neither policy nor scales, so the design matches the frame one to one until a design
// resolution is chosen.
void GLViewImpl::adoptView(EngineEAGLView* view) {
    eaglView_ = view;
    screenSize_ = Size(static_cast<float>(view->getWidth()), static_cast<float>(view->getHeight()));
    designResolutionSize_ = screenSize_;
}

void GLViewImpl::end() {
    EngineDirectorCaller::destroy();
    if (eaglView_) eaglView_->removeFromSuperview();
    // Must stay last: dropping this reference may destroy the object, and its members are gone
    // after that.
    release();
}

void GLViewImpl::swapBuffers() {
    if (eaglView_) eaglView_->swapBuffers();
}

void GLViewImpl::setIMEKeyboardState(bool open) {
    if (eaglView_ == nullptr) return;
    if (open) {
        eaglView_->showKeyboard();
    } else {
        eaglView_->hideKeyboard();
    }
}

bool GLViewImpl::setContentScaleFactor(float contentScaleFactor) {
    // Overwrites both scales without touching viewport or design size; the next
    // updateDesignResolutionSize computes them afresh. getContentScaleFactor asks the platform
    // view and not these fields.
    scaleX_ = scaleY_ = contentScaleFactor;
    if (eaglView_) eaglView_->setNeedsLayout();
    return true;
}

float GLViewImpl::getContentScaleFactor() const {
    return eaglView_ ? static_cast<float>(eaglView_->contentScaleFactor()) : 1.0f;
}

void* GLViewImpl::getEAGLView() const {
    return eaglView_;
}

Rect GLViewImpl::getSafeAreaRect() const {
    if (eaglView_ == nullptr) return GLView::getSafeAreaRect();
    const uik::UIEdgeInsets insets = eaglView_->safeAreaInsets();
    const float c = getContentScaleFactor();
    const float vx = viewPortRect_.origin.x;
    const float vy = viewPortRect_.origin.y;

    // The inset times the content scale gives frame pixels, which are then moved into design
    // units. A bar that already covers the inset leaves nothing to avoid: 44 x 2 = 88 pixels
    // against a bar of 150 is negative and becomes 0.
    const float leftX = std::max((static_cast<float>(insets.left) * c - vx) / scaleX_, 0.0f);
    const float bottomY =
        std::min(((screenSize_.height - static_cast<float>(insets.bottom) * c) - vy) / scaleY_,
                 designResolutionSize_.height);
    const float rightX =
        std::min(((screenSize_.width - static_cast<float>(insets.right) * c) - vx) / scaleX_,
                 designResolutionSize_.width);
    const float topY = std::max((static_cast<float>(insets.top) * c - vy) / scaleY_, 0.0f);

    Director* director = Director::getInstance();
    // Here y still runs down, so the bottom edge has the larger value. convertToGL turns it into
    // the smaller one, which makes the height below positive.
    Vec2 bottomLeft(leftX, bottomY);
    Vec2 topRight(rightX, topY);
    if (director) {
        bottomLeft = director->convertToGL(bottomLeft);
        topRight = director->convertToGL(topRight);
    }
    return Rect(bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y);
}

}  // namespace engine
