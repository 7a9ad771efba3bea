#pragma once

#include <cstdint>

#include "engine/base/Mat4.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

// The unit of work a node hands to the renderer while the scene is visited.
// Nodes own their commands and refill them every frame; the renderer keeps
// only pointers to them until the frame has been drawn, so a queued command
// must stay alive and unchanged until then.
class RenderCommand {
public:
    // No command class makes the reserved codes: the renderer ignores
    // RESERVED_1 and draws RESERVED_4 like CUSTOM.
    enum class Type : uint32_t {
        UNKNOWN = 0,
        RESERVED_1 = 1,
        CUSTOM = 2,
        GROUP = 3,
        RESERVED_4 = 4,
        // Quad commands too.
        TRIANGLES = 5,
        CALLBACK = 6,
        CAPTURE_SCREEN = 7,
    };

    // The flag bit of a visit that draws the command as 3D.
    static constexpr uint32_t FLAGS_RENDER_AS_3D = 8;

    virtual ~RenderCommand();

    // Stores the global order. With FLAGS_RENDER_AS_3D the command becomes 3D
    // and, while a camera is visiting, takes the camera's view depth of the
    // matrix's translation; otherwise it is 2D at depth 0. The matrix itself
    // is not stored.
    // Inline for the 2D path, which every sprite of every frame takes.
    void init(float globalOrder, const Mat4& modelViewTransform, uint32_t flags) {
        globalOrder_ = globalOrder;
        if (flags & FLAGS_RENDER_AS_3D) {
            init3D(modelViewTransform);
            return;
        }
        is3D_ = false;
        depth_ = 0.0f;
    }

    Type getType() const { return type_; }
    float getGlobalOrder() const { return globalOrder_; }
    bool isTransparent() const { return isTransparent_; }
    void setTransparent(bool isTransparent) { isTransparent_ = isTransparent; }
    // A command that skips batching is drawn on its own.
    bool isSkipBatching() const { return skipBatching_; }
    void setSkipBatching(bool skip) { skipBatching_ = skip; }
    bool is3D() const { return is3D_; }
    void set3D(bool value) { is3D_ = value; }
    float getDepth() const { return depth_; }
    // Always the identity: init does not store its matrix.
    const Mat4& getModelView() const { return Mat4::IDENTITY; }

    // The program state (not owned: the node holds it) and the blending.
    backend::PipelineDescriptor& getPipelineDescriptor() { return pipelineDescriptor_; }
    const backend::PipelineDescriptor& getPipelineDescriptor() const { return pipelineDescriptor_; }

private:
    void init3D(const Mat4& modelViewTransform);

protected:
    RenderCommand();
    RenderCommand(const RenderCommand&) = default;
    RenderCommand& operator=(const RenderCommand&) = default;

    Type type_ = Type::UNKNOWN;
    float globalOrder_ = 0.0f;
    bool isTransparent_ = true;
    bool skipBatching_ = false;
    bool is3D_ = false;
    float depth_ = 0.0f;
    backend::PipelineDescriptor pipelineDescriptor_;
};

}  // namespace engine
