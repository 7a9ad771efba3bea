/*
 * Turns a recorded command list into OpenGL calls. run() drops its cached notion of GL state,
 * packs the uniform blobs of the whole list into one buffer, replays render passes, copies and
 * mipmap requests in order, then presents the drawables. Within a pass, state-setting ops only
 * edit a RenderState; GL hears of them when draw() checks the vertex ranges, binds the uniforms
 * and passes blend, depth-stencil and raster groups through caches that skip unchanged ones. Code
 * that changes GL state behind a cache must reset that cache. Framebuffers outlive a run and are
 * keyed by texture names, so deleted textures have to be reported through forgetTexture().
 */
#include "system/metal/Executor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "system/metal/DeviceCore.h"
#include "system/metal/GLFormats.h"
#include "system/metal/GLProgram.h"
#include "system/metal/Log.h"

namespace mtl::detail {

namespace {

// The switch names its cases without a default and the return after it catches values outside
// them, which here means a test that passes. The other translation functions below follow the same
// pattern with their own neutral result.
GLenum compareFunction(CompareFunction f) {
    switch (f) {
        case CompareFunction::Never:
            return GL_NEVER;
        case CompareFunction::Less:
            return GL_LESS;
        case CompareFunction::Equal:
            return GL_EQUAL;
        case CompareFunction::LessEqual:
            return GL_LEQUAL;
        case CompareFunction::Greater:
            return GL_GREATER;
        case CompareFunction::NotEqual:
            return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual:
            return GL_GEQUAL;
        case CompareFunction::Always:
            return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

// GL_INCR and GL_DECR saturate at the ends of the stencil range, so they are the clamping forms;
// wrapping needs the separate _WRAP names. With 8 stencil bits, incrementing 255 gives 255 with
// the first and 0 with the second.
GLenum stencilOperation(StencilOperation op) {
    switch (op) {
        case StencilOperation::Keep:
            return GL_KEEP;
        case StencilOperation::Zero:
            return GL_ZERO;
        case StencilOperation::Replace:
            return GL_REPLACE;
        case StencilOperation::IncrementClamp:
            return GL_INCR;
        case StencilOperation::DecrementClamp:
            return GL_DECR;
        case StencilOperation::Invert:
            return GL_INVERT;
        case StencilOperation::IncrementWrap:
            return GL_INCR_WRAP;
        case StencilOperation::DecrementWrap:
            return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

// One table serves both the RGB and the alpha factors, because GL takes the alpha component of a
// colour factor when it is used in the alpha equation.
GLenum blendFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SourceColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSourceColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SourceAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSourceAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DestinationColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDestinationColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DestinationAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDestinationAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SourceAlphaSaturated:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::BlendColor:
            return GL_CONSTANT_COLOR;
    }
    return GL_ZERO;
}

// Subtract is source minus destination and ReverseSubtract is destination minus source, the same
// sense in both APIs, so no operands need swapping.
GLenum blendEquation(BlendOperation op) {
    switch (op) {
        case BlendOperation::Add:
            return GL_FUNC_ADD;
        case BlendOperation::Subtract:
            return GL_FUNC_SUBTRACT;
        case BlendOperation::ReverseSubtract:
            return GL_FUNC_REVERSE_SUBTRACT;
    }
    return GL_FUNC_ADD;
}

GLenum primitiveMode(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Point:
            return GL_POINTS;
        case PrimitiveType::Line:
            return GL_LINES;
        case PrimitiveType::LineStrip:
            return GL_LINE_STRIP;
        case PrimitiveType::Triangle:
            return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip:
            return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}

// Describes one attribute as glVertexAttribPointer wants it. The size is the number of bytes a
// single element occupies; it serves the range check, while the distance between elements comes
// from the buffer layout's stride.
struct VertexFormatInfo {
    GLint components;
    GLenum type;
    GLboolean normalized;
    std::size_t size;
};

// Every vertex input of a translated shader is a float vector, so integer
// formats are converted to float, as Metal does for float inputs.
VertexFormatInfo vertexFormat(VertexFormat format) {
    // The sizes must agree with components times the width of the type, as in UShort4: 4 x 2 = 8
    // bytes. Too small a size would let checkVertexRanges() accept a draw that reads past the end
    // of its buffer.
    switch (format) {
        case VertexFormat::Float:
            return {1, GL_FLOAT, GL_FALSE, 4};
        case VertexFormat::Float2:
            return {2, GL_FLOAT, GL_FALSE, 8};
        case VertexFormat::Float3:
            return {3, GL_FLOAT, GL_FALSE, 12};
        case VertexFormat::Float4:
            return {4, GL_FLOAT, GL_FALSE, 16};
        case VertexFormat::Int:
            return {1, GL_INT, GL_FALSE, 4};
        case VertexFormat::Int2:
            return {2, GL_INT, GL_FALSE, 8};
        case VertexFormat::Int3:
            return {3, GL_INT, GL_FALSE, 12};
        case VertexFormat::Int4:
            return {4, GL_INT, GL_FALSE, 16};
        case VertexFormat::UShort2:
            return {2, GL_UNSIGNED_SHORT, GL_FALSE, 4};
        case VertexFormat::UShort4:
            return {4, GL_UNSIGNED_SHORT, GL_FALSE, 8};
        case VertexFormat::UChar4:
            return {4, GL_UNSIGNED_BYTE, GL_FALSE, 4};
        // Differs from UChar4 in the normalized flag alone: a byte of 255 reaches the shader as
        // 1.0 here and as 255.0 there.
        case VertexFormat::UChar4Normalized:
            return {4, GL_UNSIGNED_BYTE, GL_TRUE, 4};
        case VertexFormat::Invalid:
            break;
    }
    // Zero components is not a count GL accepts, so callers test for Invalid and skip the
    // attribute before they use this result.
    return {0, GL_FLOAT, GL_FALSE, 0};
}

// Used by applyDepthStencil() while a pass has set no depth-stencil state, so that such draws get
// defined settings instead of those left by an earlier draw.
const DepthStencilDescriptor kDefaultDepthStencil{};

}  // namespace

// Needs a current GL context, since it creates objects and sets context state straight away.
Executor::Executor(DeviceCore& core) : core_(core) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &uniformBuffer_);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &uniformAlignment_);
    // Slots in the uniform buffer start at multiples of this value. GL demands its own reported
    // alignment; the floor of 16 also keeps each slot on a vec4 boundary when the driver reports
    // less.
    uniformAlignment_ = std::max(uniformAlignment_, 16);
    // Fixed for the context's life: Metal always scissors, lets vertex
    // shaders size points, filters cube seams and maps depth to 0..1.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glDepthRange(0.0, 1.0);
    // Rows are tightly packed in both directions. With GL's default of 4, a row of 3 one-byte
    // pixels would be taken to occupy 4 bytes and the following rows would shift.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// After abandon() the names are simply dropped, because deleting them without their context would
// be an error or could hit objects of another context.
Executor::~Executor() {
    if (!glAlive_) return;
    for (auto& [key, framebuffer] : framebuffers_) glDeleteFramebuffers(1, &framebuffer);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &uniformBuffer_);
}

// Empties the caches so that the next draw sends its state in full. An empty optional never
// compares equal to a group, which is what forces the resend. The enabled attribute mask is kept,
// since it describes vao_, whose state stays with that object, and not the context at large.
void Executor::invalidate() {
    currentProgram_ = 0;
    blend_.reset();
    depthStencil_.reset();
    raster_.reset();
}

void Executor::run(CommandList& list) {
    invalidate();
    uploaded_.clear();
    // Attribute pointers, enabled arrays and the index buffer binding are recorded in the bound
    // vertex array, so it has to be bound before any draw sets them.
    glBindVertexArray(vao_);
    // Makes GL agree with the currentProgram_ of 0 that invalidate() has just stored.
    glUseProgram(0);
    // Must come before the commands: bindUniforms() looks up the slots filled here and uploads
    // nothing itself.
    stageUniforms(list);
    for (const Command& command : list.commands) {
        if (auto* pass = std::get_if<RenderPassCommand>(&command)) {
            runPass(*pass);
        } else if (auto* copy = std::get_if<CopyCommand>(&command)) {
            runCopy(*copy);
        } else if (auto* mipmaps = std::get_if<MipmapCommand>(&command)) {
            runMipmaps(*mipmaps);
        }
    }
    // Presents wait until all commands have run, so a drawable shows the finished result of the
    // list.
    for (const Ptr<Drawable>& drawable : list.presents) {
        drawable->layer()->present(*drawable);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Both containers are keyed by address. Clearing them here keeps a later object at a reused
    // address from being mistaken for one already handled.
    uploaded_.clear();
    uniformSlots_.clear();
    // GL may hold more than one error flag and glGetError returns one per call, so the loop runs
    // until none is left. Errors are therefore reported per list and not tied to a single command.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        reportf("GL error 0x%04x while running a command buffer", error);
    }
}

// Looks up a framebuffer by the three GL names, with 0 for a missing attachment, and builds it on
// a miss. A hit binds nothing while a miss leaves the new framebuffer bound, so callers must bind
// the result themselves.
GLuint Executor::framebufferFor(Texture* color, Texture* depth, Texture* stencil) {
    const GLuint colorName = color ? color->glTexture() : 0;
    const GLuint depthName = depth ? depth->glTexture() : 0;
    const GLuint stencilName = stencil ? stencil->glTexture() : 0;
    auto key = std::make_tuple(colorName, depthName, stencilName);
    auto it = framebuffers_.find(key);
    if (it != framebuffers_.end()) return it->second;

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (color) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, color->glFaceTarget(0),
                               colorName, 0);
    }
    // One texture serving as both depth and stencil goes on the combined attachment point;
    // separate textures take the two single points.
    if (depth && depth == stencil) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, depth->glFaceTarget(0),
                               depthName, 0);
    } else {
        if (depth) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, depth->glFaceTarget(0),
                                   depthName, 0);
        }
        if (stencil) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, stencil->glFaceTarget(0),
                                   stencilName, 0);
        }
    }
    // A framebuffer without colour must have its draw and read buffers set to GL_NONE, as some GL
    // versions otherwise call it incomplete. The setting belongs to the framebuffer object, so
    // doing it once at creation is enough.
    const GLenum drawBuffer = color ? GL_COLOR_ATTACHMENT0 : GL_NONE;
    glDrawBuffers(1, &drawBuffer);
    glReadBuffer(drawBuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        reportf("GL cannot render to these attachments (framebuffer status 0x%04x)", status);
        // Unbinds before deleting and stores nothing in the map, so a combination that failed is
        // tried, and reported, again at the next request.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    framebuffers_[key] = framebuffer;
    return framebuffer;
}

// GL may hand out a deleted texture's name again. If entries using it stayed, a new texture with
// that name would find a framebuffer still attached to the old one. An entry goes when the name
// matches any of its three attachments.
void Executor::forgetTexture(GLuint name) {
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        auto [color, depth, stencil] = it->first;
        if (color == name || depth == name || stencil == name) {
            if (glAlive_) glDeleteFramebuffers(1, &it->second);
            // erase() returns the following entry, so the iterator advances in the other branch
            // and not in this one.
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void Executor::forgetProgram(GLuint name) {
    // GL defers deleting the current program until it stops being current;
    // until then its name looks alive, and binding it back later (as linking
    // a new program does to restore the current one) is an error.
    if (currentProgram_ == name) {
        glUseProgram(0);
        currentProgram_ = 0;
    }
}

// Works on whichever context is current and draws to its framebuffer 0, at the texture's own size
// with no scaling.
void Executor::blitToDefaultFramebuffer(Texture& texture) {
    const GLuint framebuffer = framebufferFor(&texture, nullptr, nullptr);
    if (!framebuffer) return;
    const GLint w = GLint(texture.width());
    const GLint h = GLint(texture.height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        report("present: the context has no window framebuffer to show the drawable in");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // Blits are clipped by the scissor rectangle, which is otherwise always on and may still hold
    // a small rectangle from the last draw.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // GL shows row 0 at the bottom; the texture's row 0 is the top.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Scissoring is a fixed setting of the context that no cache tracks, so whoever turns it off
    // has to turn it back on.
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The colour mask was changed without going through applyBlend(), so its cached group no
    // longer describes GL.
    blend_.reset();
}

void Executor::runPass(const RenderPassCommand& pass) {
    // An invalid pass is dropped as a whole, its clears included. The same holds below for an
    // unseen colour target and for attachments GL cannot render to.
    if (!pass.valid) return;
    const RenderPassDescriptor& d = pass.descriptor;
    Texture* color = d.colorAttachments[0].texture.get();
    if (color && color->isUnseen()) return;
    Texture* depth = d.depthAttachment.texture.get();
    Texture* stencil = d.stencilAttachment.texture.get();
    const GLuint framebuffer = framebufferFor(color, depth, stencil);
    if (!framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    // Metal's clears ignore the scissor rectangle and the write masks.
    const bool clearColor = color && d.colorAttachments[0].loadAction == LoadAction::Clear;
    const bool clearDepth = depth && d.depthAttachment.loadAction == LoadAction::Clear;
    const bool clearStencil = stencil && d.stencilAttachment.loadAction == LoadAction::Clear;
    // Clearing happens before any op is replayed. Attachments whose load action is not Clear are
    // left untouched, so they keep what the texture already holds.
    if (clearColor || clearDepth || clearStencil) {
        glDisable(GL_SCISSOR_TEST);
        if (clearColor) {
            const ClearColor& c = d.colorAttachments[0].clearColor;
            const GLfloat value[4] = {GLfloat(c.red), GLfloat(c.green), GLfloat(c.blue),
                                      GLfloat(c.alpha)};
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearBufferfv(GL_COLOR, 0, value);
        }
        const GLfloat depthValue = GLfloat(d.depthAttachment.clearDepth);
        const GLint stencilValue = GLint(d.stencilAttachment.clearStencil);
        // glClearBuffer obeys the depth and stencil write masks, and the last draw may have left
        // them closed, so both are opened in full first.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFFFFFFFF);
        // A shared depth-stencil texture is cleared in one call when both parts are wanted. If
        // just one part is to be cleared, the branch below leaves the other part's values alone.
        if (clearDepth && clearStencil && depth == stencil) {
            glClearBufferfi(GL_DEPTH_STENCIL, 0, depthValue, stencilValue);
        } else {
            if (clearDepth) glClearBufferfv(GL_DEPTH, 0, &depthValue);
            if (clearStencil) glClearBufferiv(GL_STENCIL, 0, &stencilValue);
        }
        glEnable(GL_SCISSOR_TEST);
        // The masks opened above differ from what the caches remember. Without these resets, a
        // draw with the same state as before would skip its update and run with all writes
        // enabled.
        blend_.reset();
        depthStencil_.reset();
    }

    RenderState state;
    // Each pass starts from fresh state sized to its attachments; no pipeline, buffer or texture
    // carries over from the pass before.
    state.reset(pass.width, pass.height);
    for (const RenderOp& op : pass.ops) {
        if (auto* d = std::get_if<Draw>(&op)) {
            draw(state, d, nullptr);
        } else if (auto* di = std::get_if<DrawIndexed>(&op)) {
            draw(state, nullptr, di);
        } else {
            apply(state, op);
        }
    }
}

void Executor::runCopy(const CopyCommand& c) {
    const std::size_t bpp = c.source->bytesPerPixel();
    // Reads the entire source level into memory before anything is written, so a copy within one
    // texture still works when the two regions overlap.
    const std::vector<uint8_t> level = c.source->readLevel(c.sourceLevel, c.sourceSlice);
    const std::size_t rowBytes = c.source->levelWidth(c.sourceLevel) * bpp;
    // Address of the region's first pixel. For origin (2, 3) in a level 8 pixels wide at 4 bytes
    // each, rowBytes is 32 and the start is 3 x 32 + 2 x 4 = 104. The full rowBytes is passed on
    // as the stride, so the narrower region steps over the rest of each source row.
    const uint8_t* first = level.data() + c.sourceOrigin.y * rowBytes + c.sourceOrigin.x * bpp;
    c.destination->writePixels(c.destinationLevel, c.destinationSlice, c.destinationOrigin.x,
                               c.destinationOrigin.y, c.size.width, c.size.height, first, rowBytes);
    // A destination that keeps a CPU copy must have it changed along with the GL texture, or the
    // two would disagree. This applies to level 0 of slice 0.
    if (c.destinationLevel == 0 && c.destinationSlice == 0 && c.destination->keepsCpuCopy()) {
        c.destination->updateCpuCopy(c.destinationOrigin.x, c.destinationOrigin.y, c.size.width,
                                     c.size.height, first, rowBytes, true);
    }
}

void Executor::runMipmaps(const MipmapCommand& command) {
    Texture& texture = *command.texture;
    texture.openAllLevels();
    // The call takes a target and no name, so it acts on the texture bound there on the active
    // unit.
    glGenerateMipmap(texture.glTarget());
    texture.markAllLevelsAllocated();
}

// Brings the GL copy up to date at most once per run and always leaves the buffer bound to
// GL_ARRAY_BUFFER. Every path has to bind, because glVertexAttribPointer captures that binding.
// Index buffers come through here too, as GL does not tie a buffer object to one target.
void Executor::upload(Buffer& buffer) {
    // insert() reports false when the buffer was already handled in this run, in which case
    // binding is all that remains.
    if (!uploaded_.insert(&buffer).second) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer.glName());
        return;
    }
    // Taken before the paths split, so the range is also collected when the storage is shared or
    // the whole buffer is about to be sent.
    const Buffer::Range changed = buffer.takeModifiedRange();
    if (buffer.sharesGPUStorage()) {
        // The GPU reads the storage the CPU wrote: nothing to send.
        glBindBuffer(GL_ARRAY_BUFFER, buffer.glName());
        return;
    }
    // First use: the whole contents are sent, which covers whatever the modified range held.
    if (!buffer.glName()) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        buffer.setGLName(name);
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(buffer.length()), buffer.contents(),
                     GL_STREAM_DRAW);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer.glName());
    // An unmodified buffer costs just the bind; otherwise only the changed bytes are sent, to the
    // same offset they have in CPU memory.
    if (changed.length > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(changed.offset), GLsizeiptr(changed.length),
                        static_cast<const uint8_t*>(buffer.contents()) + changed.offset);
    }
}

// Rejects a draw that would read outside its vertex buffers. It also ensures that each used
// attribute has a buffer, which bindVertexAttributes() relies on when it dereferences the binding
// unchecked.
bool Executor::checkVertexRanges(const RenderState& state, std::size_t maxVertex) {
    const VertexDescriptor& vd = state.pipeline->descriptor().vertexDescriptor;
    for (std::size_t i = 0; i < vd.attributes.size(); ++i) {
        const VertexAttributeDescriptor& a = vd.attributes[i];
        if (a.format == VertexFormat::Invalid) continue;
        const BufferBinding& binding = state.vertexBuffers[a.bufferIndex];
        if (!binding.buffer) {
            core_.misuse("draw: no vertex buffer is set at index %zu for attribute %zu",
                         a.bufferIndex, i);
            return false;
        }
        const VertexBufferLayoutDescriptor& layout = vd.layouts[a.bufferIndex];
        // The draw calls issued here are not instanced, so an attribute that steps per instance
        // reads element 0 alone.
        const std::size_t last =
            layout.stepFunction == VertexStepFunction::PerVertex ? maxVertex : 0;
        // The last element counts with its own size and not a full stride, so a buffer may end
        // right after it. With stride 20, attribute offset 12, Float2 and maxVertex 3, end is 12 +
        // 60 + 8 = 80, and an 80-byte buffer passes.
        const std::size_t end =
            binding.offset + a.offset + last * layout.stride + vertexFormat(a.format).size;
        if (end > binding.buffer->length()) {
            core_.misuse("draw: attribute %zu reads up to byte %zu of a vertex buffer of %zu bytes",
                         i, end, binding.buffer->length());
            return false;
        }
    }
    return true;
}

// Compares already translated GL values, so two pipelines with equal blend settings cause no GL
// calls when one follows the other.
void Executor::applyBlend(const RenderPipelineState& pipeline) {
    const RenderPipelineColorAttachmentDescriptor& c = pipeline.descriptor().colorAttachments[0];
    const BlendGroup group{c.blendingEnabled,
                           blendEquation(c.rgbBlendOperation),
                           blendEquation(c.alphaBlendOperation),
                           blendFactor(c.sourceRGBBlendFactor),
                           blendFactor(c.destinationRGBBlendFactor),
                           blendFactor(c.sourceAlphaBlendFactor),
                           blendFactor(c.destinationAlphaBlendFactor),
                           uint32_t(c.writeMask)};
    if (blend_ == group) return;
    blend_ = group;
    if (group.enabled) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    // Sent even with blending off, so that GL matches the entire cached group and not just part of
    // it.
    glBlendEquationSeparate(group.rgbEquation, group.alphaEquation);
    glBlendFuncSeparate(group.sourceRGB, group.destinationRGB, group.sourceAlpha,
                        group.destinationAlpha);
    const uint32_t m = group.writeMask;
    glColorMask(
        (m & uint32_t(ColorWriteMask::Red)) != 0, (m & uint32_t(ColorWriteMask::Green)) != 0,
        (m & uint32_t(ColorWriteMask::Blue)) != 0, (m & uint32_t(ColorWriteMask::Alpha)) != 0);
}

// The stencil reference values are part of the group, so changing one of them is enough to send
// the state again.
void Executor::applyDepthStencil(const RenderState& state) {
    const DepthStencilDescriptor& d =
        state.depthStencil ? state.depthStencil->descriptor() : kDefaultDepthStencil;
    auto face = [](const std::optional<StencilDescriptor>& s, uint32_t reference) {
        // A face without a descriptor must have no effect. GL has one stencil switch for both
        // faces, so when only the other face is described this one passes always, keeps the stored
        // value and writes no bits.
        if (!s) return StencilFace{GL_ALWAYS, GLint(reference), ~0u, 0u, GL_KEEP, GL_KEEP, GL_KEEP};
        return StencilFace{compareFunction(s->stencilCompareFunction),
                           GLint(reference),
                           s->readMask,
                           s->writeMask,
                           stencilOperation(s->stencilFailureOperation),
                           stencilOperation(s->depthFailureOperation),
                           stencilOperation(s->depthStencilPassOperation)};
    };
    const DepthStencilGroup group{compareFunction(d.depthCompareFunction), d.depthWriteEnabled,
                                  d.frontFaceStencil || d.backFaceStencil,
                                  face(d.frontFaceStencil, state.stencilFront),
                                  face(d.backFaceStencil, state.stencilBack)};
    if (depthStencil_ == group) return;
    depthStencil_ = group;
    // GL writes depth only with the test on, so "Always" still enables it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(group.depthFunction);
    glDepthMask(group.depthWrite ? GL_TRUE : GL_FALSE);
    // The face settings are not sent here although they are now cached. That is sound because the
    // stencil flag is part of the group: turning the test on later makes the groups differ, and
    // both faces are sent then.
    if (!group.stencil) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    for (auto [glFace, f] :
         {std::pair{GLenum(GL_FRONT), group.front}, {GLenum(GL_BACK), group.back}}) {
        glStencilFuncSeparate(glFace, f.function, f.reference, f.readMask);
        glStencilOpSeparate(glFace, f.fail, f.depthFail, f.pass);
        glStencilMaskSeparate(glFace, f.writeMask);
    }
}

void Executor::applyRaster(const RenderState& state) {
    const Viewport& v = state.viewport;
    const ScissorRect& s = state.scissor;
    // Vertex shaders mirror y, so GL's window rows count from the top like
    // Metal's and both rectangles pass through unchanged.
    const RasterGroup group{
        {GLint(std::lround(v.originX)), GLint(std::lround(v.originY)), GLint(std::lround(v.width)),
         GLint(std::lround(v.height))},
        {GLint(s.x), GLint(s.y), GLint(s.width), GLint(s.height)},
        state.cullMode,
        // The mirror also turns clockwise on screen into counter-clockwise in GL.
        state.winding == Winding::Clockwise ? GLenum(GL_CCW) : GLenum(GL_CW)};
    // The comparison uses the rounded integers, so viewport changes that round to the same pixels
    // cause no GL calls.
    if (raster_ == group) return;
    raster_ = group;
    glViewport(group.viewport[0], group.viewport[1], group.viewport[2], group.viewport[3]);
    glScissor(group.scissor[0], group.scissor[1], group.scissor[2], group.scissor[3]);
    if (group.cullMode == CullMode::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(group.cullMode == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    glFrontFace(group.frontFace);
}

// Points each attribute at its buffer and then enables exactly the arrays this pipeline uses. Must
// run after checkVertexRanges() has accepted the draw.
void Executor::bindVertexAttributes(const RenderState& state) {
    const VertexDescriptor& vd = state.pipeline->descriptor().vertexDescriptor;
    uint32_t wanted = 0;
    for (std::size_t i = 0; i < vd.attributes.size(); ++i) {
        const VertexAttributeDescriptor& a = vd.attributes[i];
        if (a.format == VertexFormat::Invalid) continue;
        const BufferBinding& binding = state.vertexBuffers[a.bufferIndex];
        const VertexBufferLayoutDescriptor& layout = vd.layouts[a.bufferIndex];
        const VertexFormatInfo f = vertexFormat(a.format);
        // Has to precede glVertexAttribPointer, which records the buffer bound at that moment; its
        // last argument is then a byte offset into that buffer and not an address.
        upload(*binding.buffer);
        const GLuint index = GLuint(i);
        glVertexAttribPointer(index, f.components, f.type, f.normalized, GLsizei(layout.stride),
                              reinterpret_cast<const void*>(binding.offset + a.offset));
        // A divisor of 0 means "advance per vertex" in GL, so a step rate of 0 is raised to 1 to
        // keep the attribute stepping per instance.
        glVertexAttribDivisor(index, layout.stepFunction == VertexStepFunction::PerInstance
                                         ? GLuint(std::max<std::size_t>(layout.stepRate, 1))
                                         : 0);
        wanted |= 1u << i;
    }
    // Touches only the arrays that differ from the previous draw. If 0 and 2 were enabled and 0
    // and 1 are wanted, 1 is enabled and 2 disabled. An array left enabled could make GL fetch
    // from a buffer this draw never checked.
    for (GLuint i = 0; i < 32; ++i) {
        const uint32_t bit = 1u << i;
        if ((wanted & bit) && !(enabledAttributes_ & bit)) glEnableVertexAttribArray(i);
        if (!(wanted & bit) && (enabledAttributes_ & bit)) glDisableVertexAttribArray(i);
    }
    enabledAttributes_ = wanted;
}

void Executor::stageUniforms(const CommandList& list) {
    uniformStaging_.clear();
    uniformSlots_.clear();
    for (const Command& command : list.commands) {
        const auto* pass = std::get_if<RenderPassCommand>(&command);
        if (!pass) continue;
        for (const RenderOp& op : pass->ops) {
            const auto* set = std::get_if<SetUniforms>(&op);
            // Missing or empty blobs get no slot, so a draw whose shader needs a block is later
            // turned down by bindUniforms().
            if (!set || !set->bytes || set->bytes->empty()) continue;
            const std::vector<uint8_t>* bytes = set->bytes.get();
            // Blobs are told apart by address, so one shared by several ops is stored once.
            if (uniformSlots_.count(bytes)) continue;
            const std::size_t alignment = std::size_t(uniformAlignment_);
            // Rounds the end of the data up to the next aligned offset. With alignment 256 and 48
            // bytes staged, (48 + 255) / 256 * 256 places the next blob at 256.
            const std::size_t offset =
                (uniformStaging_.size() + alignment - 1) / alignment * alignment;
            // Zero padding: a std140 block may be up to 15 bytes longer than
            // the bytes the caller provides.
            const std::size_t size = (bytes->size() + 15) / 16 * 16 + 16;
            // resize() may move the storage, so the destination address is taken after it. It also
            // fills the alignment gap and the padding with zeros.
            uniformStaging_.resize(offset + size, 0);
            std::memcpy(uniformStaging_.data() + offset, bytes->data(), bytes->size());
            uniformSlots_[bytes] = {GLintptr(offset), GLsizeiptr(size)};
        }
    }
    if (uniformStaging_.empty()) return;
    glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_);
    glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(uniformStaging_.size()), uniformStaging_.data(),
                 GL_STREAM_DRAW);
}

// Returns false when a stage's block has no staged data or too little of it, and the draw is then
// skipped. A stage that is absent or has no block needs nothing.
bool Executor::bindUniforms(const RenderState& state, const GLProgram& program) {
    for (int stage = 0; stage < 2; ++stage) {
        const GLProgram::StageTable& table = program.stages[stage];
        if (!table.present || !table.block) continue;
        const Bytes& bytes = state.uniforms[stage];
        // A null blob is mapped to end(), so "never set" and "set but not staged" fail in the same
        // test.
        auto it = bytes ? uniformSlots_.find(bytes.get()) : uniformSlots_.end();
        if (it == uniformSlots_.end() || it->second.size < GLsizeiptr(table.block->size)) {
            core_.misuse("draw: the %s function's uniform block needs %u bytes; skipped",
                         stage == kVertexStage ? "vertex" : "fragment", table.block->size);
            return false;
        }
        // The offset meets GL's alignment rule because stageUniforms() rounded it. The bound range
        // is the block's size, which the test above showed to fit in the slot.
        glBindBufferRange(GL_UNIFORM_BUFFER, table.block->binding, uniformBuffer_,
                          it->second.offset, GLsizeiptr(table.block->size));
    }
    return true;
}

// Nothing is cached here: each draw binds every unit its program declares, including those with no
// texture, so none of them shows a texture from an earlier draw.
void Executor::bindTextures(const RenderState& state, const GLProgram& program) {
    for (int stage = 0; stage < 2; ++stage) {
        for (const TextureDecl& t : program.stages[stage].textures) {
            // An array of textures takes consecutive bindings: base 3 with count 2 covers 3 and 4.
            for (int i = 0; i < t.count; ++i) {
                const std::size_t binding = std::size_t(t.binding + i);
                Texture* texture =
                    binding < kMaxTextureBindings ? state.textures[stage][binding].get() : nullptr;
                SamplerState* sampler =
                    binding < kMaxTextureBindings ? state.samplers[stage][binding].get() : nullptr;
                const GLenum target = t.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
                // A texture of the other kind cannot be sampled through this declaration, so it is
                // treated as not set.
                if (texture && texture->glTarget() != target) texture = nullptr;
                // Each stage has its own base unit, since GL numbers texture units across all
                // stages while bindings are counted per stage.
                const GLuint unit = GLuint(kTextureUnitBase[stage]) + GLuint(binding);
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(target, texture ? texture->glTexture() : 0);
                glBindSampler(unit, sampler ? sampler->glSampler() : 0);
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Exactly one of plain and indexed is non-null. All checks that can turn the draw down come before
// the program and fixed-function state are touched.
void Executor::draw(const RenderState& state, const Draw* plain, const DrawIndexed* indexed) {
    if (!state.pipeline) return;
    const std::size_t count = plain ? plain->count : indexed->count;
    // Also protects the subtraction below: with start 0, a count of 0 would wrap maxVertex around
    // to a huge value.
    if (count == 0) return;

    std::size_t maxVertex = 0;
    std::size_t indexSize = 0;
    if (indexed) {
        const Buffer& indices = *indexed->indexBuffer;
        indexSize = indexed->indexType == IndexType::UInt16 ? 2 : 4;
        // Indices are read from CPU memory to find the highest vertex used: 0, 1, 2, 2, 1, 3 gives
        // 3. memcpy avoids assuming that the byte offset is aligned for the index type.
        const auto* bytes = static_cast<const uint8_t*>(indices.contents()) + indexed->offset;
        // Separate loops per index size, so that each one vectorises.
        if (indexSize == 2) {
            uint16_t largest = 0;
            for (std::size_t i = 0; i < count; ++i) {
                uint16_t value;
                std::memcpy(&value, bytes + 2 * i, 2);
                largest = std::max(largest, value);
            }
            maxVertex = largest;
        } else {
            uint32_t largest = 0;
            for (std::size_t i = 0; i < count; ++i) {
                uint32_t value;
                std::memcpy(&value, bytes + 4 * i, 4);
                largest = std::max(largest, value);
            }
            maxVertex = largest;
        }
    } else {
        // The last vertex is inclusive: start 4 with count 6 ends at 9.
        maxVertex = plain->start + count - 1;
    }
    if (!checkVertexRanges(state, maxVertex)) return;

    GLProgram& program = state.pipeline->program();
    if (!bindUniforms(state, program)) return;
    if (currentProgram_ != program.program) {
        glUseProgram(program.program);
        currentProgram_ = program.program;
    }
    applyBlend(*state.pipeline);
    applyDepthStencil(state);
    applyRaster(state);
    bindVertexAttributes(state);
    bindTextures(state, program);

    if (indexed) {
        upload(*indexed->indexBuffer);
        // upload() binds to GL_ARRAY_BUFFER, so the index target needs its own bind. Rebinding
        // GL_ARRAY_BUFFER at this point does not disturb the attributes, which already hold their
        // buffers.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexed->indexBuffer->glName());
        glDrawElements(primitiveMode(indexed->type), GLsizei(count),
                       indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(indexed->offset));
    } else {
        glDrawArrays(primitiveMode(plain->type), GLint(plain->start), GLsizei(count));
    }
}

}  // namespace mtl::detail
