#pragma once

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "system/metal/Commands.h"

namespace mtl::detail {

class DeviceCore;
struct GLProgram;

// Runs recorded command lists in GL, on the GL thread.
class Executor {
public:
    explicit Executor(DeviceCore& core);
    ~Executor();

    void run(CommandList& list);

    // A framebuffer with these attachments (any may be null); 0 when GL
    // cannot render to them.
    GLuint framebufferFor(Texture* color, Texture* depth, Texture* stencil);
    // Copies the texture into the current context's default framebuffer,
    // upright (the texture's row 0 at the top of the window).
    void blitToDefaultFramebuffer(Texture& texture);

    void forgetTexture(GLuint name);
    void forgetProgram(GLuint name);
    // The context is gone or not current: drop GL names without deleting them.
    void abandon() { glAlive_ = false; }

private:
    struct BlendGroup {
        bool enabled;
        GLenum rgbEquation, alphaEquation, sourceRGB, destinationRGB, sourceAlpha, destinationAlpha;
        uint32_t writeMask;
        bool operator==(const BlendGroup&) const = default;
    };
    struct StencilFace {
        GLenum function;
        GLint reference;
        GLuint readMask, writeMask;
        GLenum fail, depthFail, pass;
        bool operator==(const StencilFace&) const = default;
    };
    struct DepthStencilGroup {
        GLenum depthFunction;
        bool depthWrite;
        bool stencil;
        StencilFace front, back;
        bool operator==(const DepthStencilGroup&) const = default;
    };
    struct RasterGroup {
        std::array<GLint, 4> viewport;
        std::array<GLint, 4> scissor;
        CullMode cullMode;
        GLenum frontFace;
        bool operator==(const RasterGroup&) const = default;
    };

    void invalidate();
    void runPass(const RenderPassCommand& pass);
    void runCopy(const CopyCommand& copy);
    void runMipmaps(const MipmapCommand& command);
    void draw(const RenderState& state, const Draw* draw, const DrawIndexed* indexed);
    bool checkVertexRanges(const RenderState& state, std::size_t maxVertex);
    void upload(Buffer& buffer);
    void applyBlend(const RenderPipelineState& pipeline);
    void applyDepthStencil(const RenderState& state);
    void applyRaster(const RenderState& state);
    void bindVertexAttributes(const RenderState& state);
    void bindTextures(const RenderState& state, const GLProgram& program);
    // Puts every uniform blob of the list into one buffer, uploaded once.
    void stageUniforms(const CommandList& list);
    bool bindUniforms(const RenderState& state, const GLProgram& program);

    DeviceCore& core_;
    bool glAlive_ = true;
    GLuint vao_ = 0;
    uint32_t enabledAttributes_ = 0;
    GLuint currentProgram_ = 0;
    std::optional<BlendGroup> blend_;
    std::optional<DepthStencilGroup> depthStencil_;
    std::optional<RasterGroup> raster_;
    std::unordered_set<Buffer*> uploaded_;
    struct UniformSlot {
        GLintptr offset;
        GLsizeiptr size;
    };
    GLuint uniformBuffer_ = 0;
    GLint uniformAlignment_ = 256;
    std::vector<uint8_t> uniformStaging_;
    std::unordered_map<const std::vector<uint8_t>*, UniformSlot> uniformSlots_;
    std::map<std::tuple<GLuint, GLuint, GLuint>, GLuint> framebuffers_;
};

}  // namespace mtl::detail
