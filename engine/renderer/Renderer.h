#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stack>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/backend/RenderPassDescriptor.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

class CallbackCommand;
class CustomCommand;
class GroupCommand;
class GroupCommandManager;
class RenderCommand;
class Texture2D;
class TrianglesCommand;

namespace backend {
class Buffer;
class CommandBuffer;
class RenderPipeline;
}  // namespace backend

// Collects the render commands nodes queue while the scene is visited and
// turns them into backend work: every render queue is split into five
// groups and sorted, neighbouring triangles commands of one material are
// merged into single indexed draws out of large shared vertex and index
// buffers, and every draw is bracketed by a render pass on the command
// buffer. It also holds the depth, stencil, cull, viewport, scissor and
// render-target state that nodes change between draws (from callback
// commands, so that a change takes effect at its point of the draw order).
//
// The Director owns the one renderer and drives its frame: beginFrame, the
// clear, the visit (scenes render once per camera), render, endFrame.
// Without a GPU device the renderer still sorts and empties its queues and
// runs callback commands, but draws nothing. Main thread only.
class Renderer {
public:
    // Vertices and indices one buffer pair holds: 16-bit indices reach 65536
    // vertices, and 16384 quads need 98304 indices.
    static constexpr int VBO_SIZE = 65536;
    static constexpr int INDEX_VBO_SIZE = VBO_SIZE * 6 / 4;
    static constexpr int BATCH_TRIAGCOMMAND_RESERVED_SIZE = 64;
    static constexpr int INITIAL_BATCH_CAPACITY = 500;

    struct TriangleBatch {
        TrianglesCommand* cmd = nullptr;
        int indicesToDraw = 0;
        // In indices from the start of the index buffer.
        int offset = 0;
    };

    struct ScissorRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Takes the first buffer pair, the command buffer and the render pipeline
    // from the device; called by the Director once it has a view. Calling it
    // again keeps what was made.
    void init();

    void beginFrame();
    // Ends the command buffer's frame and rewinds the buffer pool to its
    // first pair.
    void endFrame();

    // Appends the command to the render queue on top of the group stack. The
    // command must stay alive and unchanged until the frame is rendered.
    // Inline: every drawn sprite queues a command every frame.
    void addCommand(RenderCommand* command) {
        if (command == nullptr) return;
        currentQueue_->push(command);
    }
    // Makes `renderQueueID` (made by createRenderQueue) the queue of later
    // addCommand calls; popGroup returns to the one before. Queue 0 stays at
    // the bottom of the stack.
    void pushGroup(int renderQueueID);
    void popGroup();
    // An empty render queue, for a group command; returns its id.
    int createRenderQueue();
    GroupCommandManager* getGroupCommandManager() const { return groupCommandManager_; }

    // Queues a clear of the buffers named by `flags` (ClearFlag bits) at
    // `globalOrder`, of the render targets current when it is reached.
    void clear(uint32_t flags, const Color4F& color, float depth, uint32_t stencil,
               float globalOrder);
    // Queues `func` at `globalOrder` in a command the renderer owns, for a
    // caller that may be gone before the frame is rendered: whatever `func`
    // captures must keep what it uses alive itself.
    void addCallback(float globalOrder, std::function<void()> func);
    // Sorts and draws queue 0 (group queues where their group commands are
    // reached), then empties every queue.
    void render();

    // ---- Depth and stencil ----
    void setDepthTest(bool enabled);
    bool getDepthTest() const { return depthStencilDescriptor_.depthTestEnabled; }
    void setDepthWrite(bool enabled) { depthStencilDescriptor_.depthWriteEnabled = enabled; }
    bool getDepthWrite() const { return depthStencilDescriptor_.depthWriteEnabled; }
    void setDepthCompareFunction(backend::CompareFunction function) {
        depthStencilDescriptor_.depthCompareFunction = function;
    }
    backend::CompareFunction getDepthCompareFunction() const {
        return depthStencilDescriptor_.depthCompareFunction;
    }
    void setStencilTest(bool enabled);
    bool getStencilTest() const { return depthStencilDescriptor_.stencilTestEnabled; }
    // Front and back.
    void setStencilCompareFunction(backend::CompareFunction function, uint32_t reference,
                                   uint32_t readMask);
    void setStencilOperation(backend::StencilOperation stencilFailure,
                             backend::StencilOperation depthFailure,
                             backend::StencilOperation pass);
    void setStencilWriteMask(uint32_t mask);
    // The front-face values.
    backend::StencilOperation getStencilFailureOperation() const;
    backend::StencilOperation getStencilPassDepthFailureOperation() const;
    backend::StencilOperation getStencilDepthPassOperation() const;
    backend::CompareFunction getStencilCompareFunction() const;
    uint32_t getStencilReadMask() const;
    uint32_t getStencilWriteMask() const;
    uint32_t getStencilReferenceValue() const { return stencilReferenceValue_; }

    // ---- Rasteriser ----
    void setCullMode(backend::CullMode mode) { cullMode_ = mode; }
    backend::CullMode getCullMode() const { return cullMode_; }
    void setWinding(backend::Winding winding) { winding_ = winding; }
    backend::Winding getWinding() const { return winding_; }
    // Origin at the bottom left of the render target, in pixels.
    void setViewPort(int x, int y, unsigned int width, unsigned int height);
    int getViewPortX() const { return viewport_.x; }
    int getViewPortY() const { return viewport_.y; }
    unsigned int getViewPortWidth() const { return viewport_.width; }
    unsigned int getViewPortHeight() const { return viewport_.height; }
    void setScissorTest(bool enabled) { scissorEnabled_ = enabled; }
    bool getScissorTest() const { return scissorEnabled_; }
    void setScissorRect(float x, float y, float width, float height);
    const ScissorRect& getScissorRect() const { return scissorRect_; }

    // ---- Render targets ----
    // The textures the following draws go to (null: the frame's drawable
    // for colour, the device's depth-stencil texture otherwise); a flag that
    // is not set turns that attachment, and its test, off.
    void setRenderTarget(RenderTargetFlag flags, Texture2D* colorAttachment,
                         Texture2D* depthAttachment, Texture2D* stencilAttachment);
    RenderTargetFlag getRenderTargetFlag() const { return renderTargetFlag_; }
    Texture2D* getColorAttachment() const { return renderTargets_.color; }
    Texture2D* getDepthAttachment() const { return renderTargets_.depth; }
    Texture2D* getStencilAttachment() const { return renderTargets_.stencil; }

    // Whether a node whose content of `size` the transform places may show
    // through the running scene's default camera (any other camera: true).
    bool checkVisibility(const Mat4& transform, const Size& size);

    // ---- Statistics ----
    // The Director sets them to 0 before it visits the running scene. The
    // vertices counter counts drawn indices.
    void clearDrawStats() {
        drawnBatches_ = 0;
        drawnVertices_ = 0;
    }
    uint32_t getDrawnBatches() const { return drawnBatches_; }
    uint32_t getDrawnVertices() const { return drawnVertices_; }

    // ---- Inspection ----
    // Buffer pairs made so far (the busiest frame's need) and the one in use.
    size_t getTriangleBufferPairCount() const { return triangleBuffers_.vertexBuffers.size(); }
    size_t getTriangleBufferPairIndex() const { return triangleBuffers_.currentIndex; }
    int getTriangleBatchCapacity() const { return triBatchesToDrawCapacity_; }
    size_t getRenderQueueCount() const { return renderGroups_.size(); }
    const RenderQueue& getRenderQueue(int renderQueueID) const {
        return renderGroups_[static_cast<size_t>(renderQueueID)];
    }

private:
    struct SavedState {
        bool depthTest = false;
        bool depthWrite = false;
        backend::CullMode cullMode = backend::CullMode::NONE;
    };

    struct Viewport {
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
    };

    struct RenderTargets {
        Texture2D* color = nullptr;
        Texture2D* depth = nullptr;
        Texture2D* stencil = nullptr;
    };

    struct TriangleBuffers {
        size_t currentIndex = 0;
        std::vector<backend::Buffer*> vertexBuffers;
        std::vector<backend::Buffer*> indexBuffers;
    };

    void drawRenderQueue(int renderQueueID);
    void drawSubQueue(int renderQueueID, RenderQueue::Group group);
    void drawCommand(RenderCommand* command);
    void drawGroup(GroupCommand* command);
    void drawCustomCommand(CustomCommand* command);
    void queueTriangles(TrianglesCommand* command);
    // Queues a command that fits the buffer pair in use.
    void appendTriangles(TrianglesCommand* command, int vertexCount, int indexCount);
    // Draws a command larger than a buffer pair in pieces that each fit one.
    void drawOversizedTriangles(TrianglesCommand* command);
    void flush();
    void flushTriangles();
    void beginRenderPass(RenderCommand* command);
    void runClear(uint32_t flags, const Color4F& color, float depth, uint32_t stencil);

    // Makes a new buffer pair; false (nothing added) when the device cannot.
    bool addTriangleBuffers();
    // Moves to the next pair, making one when needed, with empty counters;
    // false (nothing moved) when no further pair can be made.
    bool nextTriangleBuffers();
    void useTriangleBuffers(size_t index);

    void pushStateBlock();
    void popStateBlock();

    backend::RenderPipeline* renderPipeline_ = nullptr;
    Viewport viewport_;
    backend::CullMode cullMode_ = backend::CullMode::NONE;
    backend::Winding winding_ = backend::Winding::COUNTER_CLOCK_WISE;
    std::vector<int> groupStack_;
    // A deque, so that a queue made while another is drawn moves nothing.
    std::deque<RenderQueue> renderGroups_;
    // The queue on top of the group stack (a deque's elements stay where
    // they are as queues are added).
    RenderQueue* currentQueue_ = nullptr;
    // Queues being drawn, innermost last: a group never draws a queue that
    // is already being drawn.
    std::vector<int> queuesBeingDrawn_;
    std::vector<TrianglesCommand*> queuedTriangleCommands_;
    // Staging for buffers that cannot be written in place; made when needed.
    std::unique_ptr<TexturedVertex[]> verts_;
    std::unique_ptr<unsigned short[]> indices_;
    backend::Buffer* vertexBuffer_ = nullptr;
    backend::Buffer* indexBuffer_ = nullptr;
    TriangleBuffers triangleBuffers_;
    backend::CommandBuffer* commandBuffer_ = nullptr;
    backend::RenderPassDescriptor renderPassDescriptor_;
    backend::DepthStencilDescriptor depthStencilDescriptor_;
    int triBatchesToDrawCapacity_ = INITIAL_BATCH_CAPACITY;
    std::vector<TriangleBatch> triBatchesToDraw_;
    int filledVertex_ = 0;
    int filledIndex_ = 0;
    int queuedVertex_ = 0;
    int queuedIndex_ = 0;
    uint32_t drawnBatches_ = 0;
    uint32_t drawnVertices_ = 0;
    GroupCommandManager* groupCommandManager_ = nullptr;
    uint32_t stencilReferenceValue_ = 0;
    RenderTargets renderTargets_;
    RenderTargetFlag renderTargetFlag_ = RenderTargetFlag::COLOR;
    ScissorRect scissorRect_;
    bool scissorEnabled_ = false;
    std::stack<SavedState> stateStack_;
    // The frame's clears and callbacks: owned here and reused every frame, so
    // a command queued by a node freed before the frame is drawn stays valid.
    std::vector<std::unique_ptr<CallbackCommand>> ownedCommands_;
    size_t ownedCommandsInUse_ = 0;
    CallbackCommand* nextOwnedCommand(float globalOrder);
};

}  // namespace engine
