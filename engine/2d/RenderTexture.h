#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

class Sprite;
class Texture2D;

// A node that owns an off-screen colour target (and, when asked for, a
// depth-stencil target) and shows it through a sprite child. Nodes visited
// between begin() and end() are drawn into the target instead of the
// screen. Nothing happens on the GPU when begin() is called: begin and end
// queue commands that switch the renderer's target, viewport and the
// Director's matrices at that point of the frame, and put them back after.
//
// begin() and end() must pair within one frame's visit, and a render
// texture is begun at most once per frame: the callbacks read the matrices
// captured by the last begin(). Main thread only.
class RenderTexture : public Node {
public:
    // No depth-stencil target.
    static constexpr int kNoDepthStencil = -1;

    // A new autoreleased render texture of width x height points, or null
    // when the device cannot make its texture. The format is not consulted:
    // the colour target is always RGBA8888.
    static RenderTexture* create(int width, int height, backend::PixelFormat format);

    ~RenderTexture() override;

    // `depthStencilFormat` is kNoDepthStencil, or D24S8 for a depth-stencil
    // target next to the colour one.
    bool initWithSize(int width, int height, backend::PixelFormat format,
                      int depthStencilFormat = kNoDepthStencil);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    using Node::visit;

    virtual void begin();
    // Clears the colour only.
    virtual void beginWithClear(float r, float g, float b, float a);
    // Clears colour and depth.
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue);
    // Clears colour, depth and stencil.
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue,
                                int stencilValue);
    virtual void end();
    virtual void setClearDepth(float depth) { clearDepth_ = depth; }
    virtual void setClearStencil(int stencil) { clearStencil_ = stencil; }
    // Stores the clear values and flags, begins, and queues a clear of what
    // the flags name. Without a depth-stencil target only colour is cleared.
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue,
                                int stencilValue, ClearFlag flags);

    // Fills the target with the colour at this point of the frame.
    void clear(float r, float g, float b, float a);
    // Queues a clear of the colour target to transparent black.
    void clearColorAttachment();

    // The sprite that shows the colour target; its owner may give it other
    // programs and blending.
    Sprite* getSprite() const { return sprite_; }
    Texture2D* getDepthStencilTexture() const { return depthStencilTexture_; }
    const Color4F& getClearColor() const { return clearColor_; }
    float getClearDepth() const { return clearDepth_; }
    int getClearStencil() const { return clearStencil_; }
    ClearFlag getClearFlags() const { return clearFlags_; }
    RenderTargetFlag getRenderTargetFlags() const { return renderTargetFlags_; }
    const Rect& getFullViewport() const { return fullViewport_; }

protected:
    RenderTexture();

    void onBegin();
    void onEnd();
    // Re-applies the Director's projection and scales it so that the
    // target's size in points fills the target.
    void applyTargetProjection();

    struct Viewport {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    Rect textureRect_;
    Rect fullRect_;
    Rect fullViewport_;
    Viewport savedViewport_;
    // Kept alive by the sprite.
    Texture2D* texture_ = nullptr;
    Texture2D* depthStencilTexture_ = nullptr;
    Texture2D* savedColorAttachment_ = nullptr;
    Texture2D* savedDepthAttachment_ = nullptr;
    Texture2D* savedStencilAttachment_ = nullptr;
    RenderTargetFlag renderTargetFlags_ = RenderTargetFlag::COLOR;
    RenderTargetFlag savedRenderTargetFlags_ = RenderTargetFlag::COLOR;
    Color4F clearColor_{0.0f, 0.0f, 0.0f, 0.0f};
    float clearDepth_ = 1.0f;
    int32_t clearStencil_ = 0;
    bool autoDraw_ = false;
    ClearFlag clearFlags_ = ClearFlag::NONE;
    Sprite* sprite_ = nullptr;
    GroupCommand groupCommand_;
    CallbackCommand beginCommand_;
    CallbackCommand endCommand_;
    Mat4 savedModelView_;
    Mat4 savedProjection_;
    Mat4 modelViewAtBegin_;
    Mat4 projectionAtBegin_;
};

}  // namespace engine
