/*
 * Redirects drawing into an off-screen texture by queueing renderer commands and running callbacks
 * when the renderer reaches them. Setup makes the colour target, a depth-stencil target when
 * asked, and the sprite that shows the result. begin() captures the Director's matrices and opens
 * a command group, and end() queues the closing callback and closes that group. onBegin() and
 * onEnd() run later, at render time: the first saves matrices, viewport and attachments in members
 * and switches them, the second puts them back. draw() and clear() take this same path, while
 * clearColorAttachment() queues commands that do not depend on the node.
 */
#include "engine/2d/RenderTexture.h"

#include <memory>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Texture.h"

namespace engine {

namespace {

constexpr auto kModelView = Director::MatrixStackType::MATRIX_STACK_MODELVIEW;
constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

uint32_t bits(ClearFlag flags) {
    return static_cast<uint32_t>(flags);
}

// A texture of the described size and format wrapped for the engine; null
// when the device cannot make it.
Texture2D* makeTarget(backend::TextureDescriptor descriptor, backend::PixelFormat format) {
    backend::Device* device = backend::Device::getInstance();
    if (device == nullptr) return nullptr;
    // The descriptor is taken by value, so the format set here does not reach the caller's copy,
    // which initWithSize() uses for both targets.
    descriptor.textureFormat = format;
    backend::TextureBackend* backendTexture = device->newTexture(descriptor);
    if (backendTexture == nullptr) return nullptr;
    auto* texture = new Texture2D();
    const bool wrapped = texture->initWithBackendTexture(backendTexture, false);
    // The engine texture holds its own reference.
    backendTexture->release();
    if (!wrapped) {
        texture->release();
        return nullptr;
    }
    // The caller receives the reference made by new and has to release it.
    return texture;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, backend::PixelFormat format) {
    // No depth-stencil target is made on this way, so a later clear that names depth or stencil
    // falls back to colour.
    return initAndAutorelease(new (std::nothrow) RenderTexture(), [&](RenderTexture* texture) {
        return texture->initWithSize(width, height, format, kNoDepthStencil);
    });
}

RenderTexture::RenderTexture() = default;

// texture_ is not released here: initWithSize() gave up its own reference and the sprite holds the
// texture.
RenderTexture::~RenderTexture() {
    safeRelease(sprite_);
    safeRelease(depthStencilTexture_);
}

bool RenderTexture::initWithSize(int width, int height, backend::PixelFormat /*format*/,
                                 int depthStencilFormat) {
    if (width <= 0 || height <= 0) {
        log("RenderTexture::initWithSize error: size %d x %d is not positive", width, height);
        return false;
    }
    Director* director = Director::getInstance();
    const float scale = director ? director->getContentScaleFactor() : 1.0f;

    textureRect_ = Rect(0.0f, 0.0f, float(width), float(height));
    fullRect_ = textureRect_;
    // Truncated, not rounded: 101 points at a scale of 1.5 give 151 pixels. One point at 0.5 gives
    // 0, which is why the pixel size is tested again although the size in points has passed.
    const auto pixelWidth = static_cast<int>(float(width) * scale);
    const auto pixelHeight = static_cast<int>(float(height) * scale);
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        log("RenderTexture::initWithSize error: size %d x %d is not positive", pixelWidth,
            pixelHeight);
        return false;
    }
    // This rectangle is in pixels while the two above are in points; onBegin() uses their ratio to
    // convert an offset.
    fullViewport_ = Rect(0.0f, 0.0f, float(pixelWidth), float(pixelHeight));

    backend::TextureDescriptor descriptor;
    descriptor.textureType = backend::TextureType::TEXTURE_2D;
    descriptor.textureUsage = backend::TextureUsage::RENDER_TARGET;
    descriptor.width = static_cast<uint32_t>(pixelWidth);
    descriptor.height = static_cast<uint32_t>(pixelHeight);
    descriptor.depth = 0;
    descriptor.samplerDescriptor.magFilter = backend::SamplerFilter::LINEAR;
    descriptor.samplerDescriptor.minFilter = backend::SamplerFilter::LINEAR;
    descriptor.samplerDescriptor.sAddressMode = backend::SamplerAddressMode::CLAMP_TO_EDGE;
    descriptor.samplerDescriptor.tAddressMode = backend::SamplerAddressMode::CLAMP_TO_EDGE;

    Texture2D* texture = makeTarget(descriptor, backend::PixelFormat::RGBA8888);
    if (texture == nullptr) return false;
    texture->setRenderTarget(true);
    texture_ = texture;

    renderTargetFlags_ = RenderTargetFlag::COLOR;

    if (depthStencilFormat == static_cast<int>(backend::PixelFormat::D24S8)) {
        renderTargetFlags_ = RenderTargetFlag::ALL;
        Texture2D* depthStencil = makeTarget(descriptor, backend::PixelFormat::D24S8);
        if (depthStencil == nullptr) {
            // texture_ counts no reference, so it is cleared before the texture goes. begin() and
            // end() test it for null and then do nothing.
            texture_ = nullptr;
            texture->release();
            return false;
        }
        safeRelease(depthStencilTexture_);
        depthStencilTexture_ = depthStencil;
    }

    texture->setAntiAliasTexParameters();

    Sprite* sprite = Sprite::createWithTexture(texture);
    // From here the sprite alone keeps the colour target alive.
    texture->release();
    // Without a sprite nothing holds the texture any more, so the pointer must not stay behind.
    if (sprite == nullptr) {
        texture_ = nullptr;
        return false;
    }
    // The node's own reference, given back in the destructor, so sprite_ stays valid even if the
    // child is taken out of the tree.
    sprite->retain();
    safeRelease(sprite_);
    sprite_ = sprite;
    sprite_->setBlendFunc(
        BlendFunc{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA});
    sprite_->setOpacityModifyRGB(false);

    autoDraw_ = false;
    addChild(sprite_);
    // Queued last: the renderer keeps pointers to these commands, so they
    // must not be queued by an initialisation that fails and frees them.
    clearColorAttachment();
    return true;
}

// Queues three steps that must stay in this order: bind the target, clear it, bind what was bound
// before. Only the colour attachment is touched, so no group, matrix or viewport change is needed.
void RenderTexture::clearColorAttachment() {
    Director* director = Director::getInstance();
    Renderer* renderer = director ? director->getRenderer() : nullptr;
    if (renderer == nullptr) return;

    // The render texture may be freed before this frame is drawn, so the
    // commands are the renderer's and share only the target, held alive.
    texture_->retain();
    // The deleter gives back the reference taken above once the last callback that copied the
    // pointer is destroyed.
    const std::shared_ptr<Texture2D> target(texture_, [](Texture2D* t) { t->release(); });
    // What to restore is known only when the first callback runs, so both callbacks share this
    // heap slot: the first fills it and the last reads it.
    const auto saved = std::make_shared<Texture2D*>(nullptr);
    renderer->addCallback(globalZOrder_, [renderer, target, saved] {
        *saved = renderer->getColorAttachment();
        renderer->setRenderTarget(RenderTargetFlag::COLOR, target.get(), nullptr, nullptr);
    });
    renderer->clear(bits(ClearFlag::COLOR), Color4F(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0,
                    globalZOrder_);
    renderer->addCallback(globalZOrder_, [renderer, saved] {
        renderer->setRenderTarget(RenderTargetFlag::COLOR, *saved, nullptr, nullptr);
    });
}

// Used twice for one pass: in begin(), so that nodes visited before end() see the scaled
// projection, and in onBegin(), when the commands are carried out. The Director's projection is
// set again first, so the scaling starts from a fresh matrix.
void RenderTexture::applyTargetProjection() {
    director_->setProjection(director_->getProjection());
    const Size window = director_->getWinSizeInPixels();
    const Size target = texture_->getContentSizeInPixels();
    // With a window of 960 x 640 pixels and a target of 480 x 320 both ratios are 2. The bounds
    // become -0.5 to 0.5 and the matrix scales by 2, so what would cover half the window fills the
    // target.
    const float widthRatio = window.width / target.width;
    const float heightRatio = window.height / target.height;
    Mat4 orthographic;
    Mat4::createOrthographicOffCenter(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                      1.0f / heightRatio, -1.0f, 1.0f, &orthographic);
    director_->multiplyMatrix(kProjection, orthographic);
}

void RenderTexture::begin() {
    if (director_ == nullptr || texture_ == nullptr) return;
    Renderer* renderer = director_->getRenderer();

    // Both pushes are undone by end(), which leaves early under the same null tests, so the stacks
    // stay balanced when begin() did nothing.
    director_->pushMatrix(kProjection);
    // Captured before the projection is scaled, because onBegin() loads this copy and applies the
    // scaling itself.
    projectionAtBegin_ = director_->getMatrix(kProjection);
    director_->pushMatrix(kModelView);
    modelViewAtBegin_ = director_->getMatrix(kModelView);

    applyTargetProjection();

    // The renderer keeps pointers to this node's group and callback commands
    // until the frame is drawn; the pool's reference keeps the node alive
    // until then, though its owner may let it go before (a removal between
    // this call and the frame's render would otherwise leave them freed).
    retain();
    autorelease();

    // The group command goes into the current queue before its own queue is opened. Commands added
    // from then until end() land inside the group, and the callback that switches the target has
    // to be the first of them.
    groupCommand_.init(globalZOrder_);
    renderer->addCommand(&groupCommand_);
    renderer->pushGroup(groupCommand_.getRenderQueueID());

    beginCommand_.init(globalZOrder_);
    beginCommand_.func = [this] { onBegin(); };
    renderer->addCommand(&beginCommand_);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a, 0.0f, 0, ClearFlag::COLOR);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClear(r, g, b, a, depthValue, 0,
                   static_cast<ClearFlag>(bits(ClearFlag::COLOR) | bits(ClearFlag::DEPTH)));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue,
                                   int stencilValue) {
    beginWithClear(r, g, b, a, depthValue, stencilValue, ClearFlag::ALL);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue,
                                   int stencilValue, ClearFlag flags) {
    // The values stay in the members after this pass, and draw() clears with them again when it
    // fills the target itself.
    clearColor_ = Color4F(r, g, b, a);
    clearDepth_ = depthValue;
    clearStencil_ = stencilValue;
    clearFlags_ = flags;
    // Without a depth-stencil target only the colour target can be cleared.
    if (flags != ClearFlag::NONE && depthStencilTexture_ == nullptr) {
        clearFlags_ = ClearFlag::COLOR;
    }
    begin();
    // begin() has opened no group in this case. Otherwise the clear is queued behind the begin
    // callback and so hits the target, not the screen.
    if (director_ == nullptr || texture_ == nullptr) return;
    director_->getRenderer()->clear(bits(clearFlags_), clearColor_, clearDepth_,
                                    static_cast<uint32_t>(clearStencil_), globalZOrder_);
}

void RenderTexture::end() {
    if (director_ == nullptr || texture_ == nullptr) return;
    Renderer* renderer = director_->getRenderer();
    // The closing callback is added before the group is popped, which makes it the last command
    // inside the group. Added after the pop it would run in the outer queue.
    endCommand_.init(globalZOrder_);
    endCommand_.func = [this] { onEnd(); };
    renderer->addCommand(&endCommand_);
    renderer->popGroup();
    director_->popMatrix(kProjection);
    director_->popMatrix(kModelView);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::onBegin() {
    Renderer* renderer = director_->getRenderer();

    // The matrices in force at render time need not be those of the visit, so they are saved and
    // replaced by the ones begin() captured.
    savedProjection_ = director_->getMatrix(kProjection);
    director_->loadMatrix(kProjection, projectionAtBegin_);
    savedModelView_ = director_->getMatrix(kModelView);
    director_->loadMatrix(kModelView, modelViewAtBegin_);

    applyTargetProjection();

    // An offset in points turned into pixels. initWithSize() makes both rectangles equal, which
    // gives 0; a difference of 10 points at 2 pixels per point would give 20.
    const float x = (fullRect_.origin.x - textureRect_.origin.x) *
                    (fullViewport_.size.width / fullRect_.size.width);
    const float y = (fullRect_.origin.y - textureRect_.origin.y) *
                    (fullViewport_.size.height / fullRect_.size.height);
    savedViewport_ = Viewport{renderer->getViewPortX(), renderer->getViewPortY(),
                              static_cast<int32_t>(renderer->getViewPortWidth()),
                              static_cast<int32_t>(renderer->getViewPortHeight())};
    renderer->setViewPort(static_cast<int>(x), static_cast<int>(y),
                          static_cast<unsigned int>(fullViewport_.size.width),
                          static_cast<unsigned int>(fullViewport_.size.height));

    // Read before setRenderTarget() replaces them, since onEnd() has no other source for them.
    savedColorAttachment_ = renderer->getColorAttachment();
    savedDepthAttachment_ = renderer->getDepthAttachment();
    savedStencilAttachment_ = renderer->getStencilAttachment();
    savedRenderTargetFlags_ = renderer->getRenderTargetFlag();
    // The same D24S8 texture serves as depth and as stencil attachment; both are null when the
    // node has no such target.
    renderer->setRenderTarget(renderTargetFlags_, texture_, depthStencilTexture_,
                              depthStencilTexture_);
}

void RenderTexture::onEnd() {
    Renderer* renderer = director_->getRenderer();
    // Loaded, not popped, because onBegin() overwrote the top of each stack without pushing.
    director_->loadMatrix(kProjection, savedProjection_);
    director_->loadMatrix(kModelView, savedModelView_);
    renderer->setViewPort(savedViewport_.x, savedViewport_.y,
                          static_cast<unsigned int>(savedViewport_.width),
                          static_cast<unsigned int>(savedViewport_.height));
    renderer->setRenderTarget(savedRenderTargetFlags_, savedColorAttachment_, savedDepthAttachment_,
                              savedStencilAttachment_);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (director_) {
        // Children and begin() read the top of the model-view stack, so this node's transform has
        // to be there while they run.
        director_->pushMatrix(kModelView);
        director_->loadMatrix(kModelView, modelViewTransform_);
    }
    // The other children are drawn into the target, not over it.
    if (sprite_) sprite_->visit(renderer, modelViewTransform_, flags);
    if (isVisitableByVisitingCamera()) draw(renderer, modelViewTransform_, flags);
    if (director_) director_->popMatrix(kModelView);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& /*transform*/, uint32_t /*flags*/) {
    // With automatic drawing off, the children are not drawn here and the target is filled by
    // whoever calls begin() and end().
    if (!autoDraw_ || director_ == nullptr) return;
    begin();
    renderer->clear(bits(clearFlags_), clearColor_, clearDepth_,
                    static_cast<uint32_t>(clearStencil_), globalZOrder_);
    sortAllChildren();
    for (Node* child : children_) {
        // The sprite samples the texture that is being drawn into here, so it is left out; visit()
        // has already handled it.
        if (child != sprite_) {
            child->visit(renderer, director_->getMatrix(kModelView), FLAGS_TRANSFORM_DIRTY);
        }
    }
    end();
}

}  // namespace engine
