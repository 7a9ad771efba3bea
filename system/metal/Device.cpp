/*
 * Validates requests for new objects and forwards device-wide work to the DeviceCore that a Device
 * owns. The factories check their arguments first, then pass a Ptr made from `this`, so the new
 * object refers back to its device. Buffer and texture refusals go to the log, while library and
 * pipeline failures are handed back through `error`. Those last two also insist on the GL thread.
 * The id given to a compiled shader in newLibraryWithSource later forms half of the key under
 * which a pipeline's linked program is cached.
 */
#include "system/metal/Device.h"

#include <algorithm>
#include <cstring>

#include "system/metal/Buffer.h"
#include "system/metal/CommandQueue.h"
#include "system/metal/Commands.h"
#include "system/metal/DepthStencilState.h"
#include "system/metal/DeviceCore.h"
#include "system/metal/Function.h"
#include "system/metal/GLFormats.h"
#include "system/metal/GLProgram.h"
#include "system/metal/Library.h"
#include "system/metal/Log.h"
#include "system/metal/RenderPipelineDescriptor.h"
#include "system/metal/RenderPipelineState.h"
#include "system/metal/SamplerState.h"
#include "system/metal/ShaderInterface.h"
#include "system/metal/Texture.h"
#include "system/metal/TextureDescriptor.h"

namespace mtl {

Device::Device(std::unique_ptr<detail::DeviceCore> core) : core_(std::move(core)) {}

Device::~Device() = default;

const std::string& Device::name() const {
    return core_->name();
}

// Both upper bounds matter: a code past iOS_GPUFamily4_v2 is refused even when setMaxFeatureSet
// was given a larger number. With a maximum of -1, no code can be both >= 0 and <= -1, so the
// answer is false for everything.
bool Device::supportsFeatureSet(FeatureSet featureSet) const {
    const int code = int(featureSet);
    const int last = int(FeatureSet::iOS_GPUFamily4_v2);
    return code >= 0 && code <= last && code <= core_->maxFeatureSet;
}

void Device::setMaxFeatureSet(int code) {
    core_->maxFeatureSet = code;
}
int Device::maxFeatureSet() const {
    return core_->maxFeatureSet;
}
void Device::setValidationEnabled(bool enabled) {
    core_->setValidation(enabled);
}
bool Device::validationEnabled() const {
    return core_->validation();
}
bool Device::isGLThread() const {
    return core_->isGLThread();
}
void Device::pump() {
    core_->pump();
}
void Device::waitIdle() {
    core_->waitIdle();
}

Ptr<CommandQueue> Device::newCommandQueue() {
    return makePtr<CommandQueue>(Ptr<Device>(this));
}

Ptr<Buffer> Device::newBufferWithLength(std::size_t length, ResourceOptions options) {
    if (length == 0) {
        detail::report("newBufferWithLength: a buffer needs at least one byte");
        return nullptr;
    }
    return makePtr<Buffer>(Ptr<Device>(this), length, options);
}

Ptr<Texture> Device::newTextureWithDescriptor(const TextureDescriptor& d) {
    if (d.textureType != TextureType::Type2D && d.textureType != TextureType::TypeCube) {
        detail::reportf("newTextureWithDescriptor: texture type %u is not supported",
                        unsigned(d.textureType));
        return nullptr;
    }
    // Tested ahead of the general format lookup so that compressed formats get their own, more
    // specific message.
    if (detail::isCompressed(d.pixelFormat)) {
        detail::reportf(
            "newTextureWithDescriptor: compressed pixel format %u is not supported by this "
            "device's feature sets",
            unsigned(d.pixelFormat));
        return nullptr;
    }
    if (!detail::glPixelFormat(d.pixelFormat)) {
        detail::reportf("newTextureWithDescriptor: pixel format %u is not supported",
                        unsigned(d.pixelFormat));
        return nullptr;
    }
    // The limit is the GL_MAX_TEXTURE_SIZE read when the core was initialised. With a limit of
    // 16384, a width of 16384 passes and 16385 is refused; zero is refused for either dimension.
    const std::size_t limit = std::size_t(core_->maxTextureSize());
    if (d.width == 0 || d.height == 0 || d.width > limit || d.height > limit) {
        detail::reportf("newTextureWithDescriptor: size %zux%zu is outside 1..%zu", d.width,
                        d.height, limit);
        return nullptr;
    }
    if (d.textureType == TextureType::TypeCube && d.width != d.height) {
        detail::report("newTextureWithDescriptor: cube faces must be square");
        return nullptr;
    }
    // The longest permitted mip chain is taken from the mipmapped 2D descriptor of the same size,
    // so the limit here follows that helper's own count. The size checks have to come first,
    // because they keep zero dimensions out of this calculation.
    const std::size_t chain =
        TextureDescriptor::texture2DDescriptor(d.pixelFormat, d.width, d.height, true)
            .mipmapLevelCount;
    if (d.mipmapLevelCount == 0 || d.mipmapLevelCount > chain) {
        detail::reportf("newTextureWithDescriptor: %zu mipmap levels, at most %zu fit",
                        d.mipmapLevelCount, chain);
        return nullptr;
    }
    return makePtr<Texture>(Ptr<Device>(this), d, false);
}

Ptr<SamplerState> Device::newSamplerStateWithDescriptor(const SamplerDescriptor& descriptor) {
    return makePtr<SamplerState>(Ptr<Device>(this), descriptor);
}

Ptr<DepthStencilState> Device::newDepthStencilStateWithDescriptor(
    const DepthStencilDescriptor& descriptor) {
    return makePtr<DepthStencilState>(Ptr<Device>(this), descriptor);
}

// Works from cheap descriptor checks, through checks of the shaders against the descriptor, to the
// program lookup and link. The first failure ends the call. A missing fragment function is
// accepted, a missing vertex function is not.
Ptr<RenderPipelineState> Device::newRenderPipelineStateWithDescriptor(
    const RenderPipelineDescriptor& d, std::string* error) {
    // A caller may pass a null `error`; the message is then dropped and the null result is the
    // only sign of failure.
    auto fail = [&](const std::string& message) -> Ptr<RenderPipelineState> {
        if (error) *error = message;
        return nullptr;
    };
    // Besides linking, the program cache depends on this check: cachedProgram() and cacheProgram()
    // take no lock.
    if (!core_->isGLThread()) return fail("pipelines are made on the device's GL thread");
    if (!d.vertexFunction || d.vertexFunction->functionType() != FunctionType::Vertex) {
        return fail("vertexFunction must be a vertex function");
    }
    if (d.fragmentFunction && d.fragmentFunction->functionType() != FunctionType::Fragment) {
        return fail("fragmentFunction must be a fragment function");
    }
    // PixelFormat::Invalid stands for an absent attachment and is accepted here, as it is for
    // depth and stencil below.
    const PixelFormat color = d.colorAttachments[0].pixelFormat;
    if (color != PixelFormat::Invalid) {
        const auto* format = detail::glPixelFormat(color);
        if (!format || !format->colorRenderable) {
            return fail("colorAttachments[0].pixelFormat is not a colour render format");
        }
    }
    if (d.depthAttachmentPixelFormat != PixelFormat::Invalid) {
        const auto* format = detail::glPixelFormat(d.depthAttachmentPixelFormat);
        if (!format || !format->depth) {
            return fail("depthAttachmentPixelFormat is not a depth format");
        }
    }
    if (d.stencilAttachmentPixelFormat != PixelFormat::Invalid) {
        const auto* format = detail::glPixelFormat(d.stencilAttachmentPixelFormat);
        if (!format || !format->stencil) {
            return fail("stencilAttachmentPixelFormat is not a stencil format");
        }
    }
    const VertexDescriptor& vd = d.vertexDescriptor;
    // The index doubles as the attribute location. Entries without a format are skipped before the
    // device limit is tested, so with a limit of 16 an unused entry 16 is harmless but a used one
    // fails.
    for (std::size_t i = 0; i < vd.attributes.size(); ++i) {
        const VertexAttributeDescriptor& a = vd.attributes[i];
        if (a.format == VertexFormat::Invalid) continue;
        if (i >= std::size_t(core_->maxVertexAttributes())) {
            return fail("vertex attribute " + std::to_string(i) + " is beyond the device's " +
                        std::to_string(core_->maxVertexAttributes()) + " attributes");
        }
        if (a.bufferIndex >= kMaxBufferArguments || a.bufferIndex == 1 /* the uniform block */) {
            return fail("vertex attribute " + std::to_string(i) + " reads buffer index " +
                        std::to_string(a.bufferIndex) + ", which cannot hold vertices");
        }
    }
    for (const Function* function : {d.vertexFunction.get(), d.fragmentFunction.get()}) {
        if (!function) continue;
        for (const detail::TextureDecl& t : function->shader().interface.textures) {
            // binding + count is one past the last binding used, hence > and not >=. If the
            // maximum were 16, two textures from binding 14 end at 16 and pass, while three end at
            // 17 and fail.
            if (std::size_t(t.binding + t.count) > detail::kMaxTextureBindings) {
                return fail("texture " + t.name + " uses a binding beyond " +
                            std::to_string(detail::kMaxTextureBindings - 1));
            }
        }
    }
    // GL's uniform buffer binding points are shared by the stages of a program, so two blocks on
    // one binding would read the same buffer. The earlier conditions guard the dereferences in the
    // comparison.
    if (d.fragmentFunction && d.vertexFunction->shader().interface.block &&
        d.fragmentFunction->shader().interface.block &&
        d.vertexFunction->shader().interface.block->binding ==
            d.fragmentFunction->shader().interface.block->binding) {
        return fail("both functions put their uniform block at the same binding");
    }
    const detail::CompiledShader& vertex = d.vertexFunction->shader();
    // Each input the shader declares needs an attribute with a format; attributes that no input
    // reads are allowed. The size test must stay first, as it keeps the following index in range.
    for (const detail::InputDecl& input : vertex.interface.inputs) {
        if (std::size_t(input.location) >= vd.attributes.size() ||
            vd.attributes[std::size_t(input.location)].format == VertexFormat::Invalid) {
            return fail("vertex function input " + input.name + " (attribute " +
                        std::to_string(input.location) + ") is missing from the vertex descriptor");
        }
    }
    const detail::CompiledShader* fragment =
        d.fragmentFunction ? &d.fragmentFunction->shader() : nullptr;
    // 0 can stand for "no fragment function" because nextId() increments before returning, so real
    // ids start at 1.
    const uint64_t fragmentId = fragment ? fragment->id : 0;
    // The key holds only the two shader ids, so pipelines that differ just in attachment formats
    // or vertex layout share one program. A null result means the pair was never linked or its
    // program has since been released; both lead to a new link.
    std::shared_ptr<detail::GLProgram> program = core_->cachedProgram(vertex.id, fragmentId);
    if (!program) {
        std::string linkError;
        program = detail::linkProgram(*core_, vertex, fragment, linkError);
        if (!program) return fail(linkError);
        core_->cacheProgram(vertex.id, fragmentId, program);
    }
    // The cache keeps only a weak reference, so this strong one has to be handed on to the
    // pipeline state for the program to survive.
    return makePtr<RenderPipelineState>(Ptr<Device>(this), d, std::move(program));
}

// The header block is parsed before any GL call because it supplies the shader stage, and a parse
// failure then leaves no GL object to delete. The options argument is ignored.
Ptr<Library> Device::newLibraryWithSource(const std::string& source, const CompileOptions*,
                                          std::string* error) {
    auto fail = [&](const std::string& message) -> Ptr<Library> {
        if (error) *error = message;
        return nullptr;
    };
    if (!core_->isGLThread()) return fail("libraries are compiled on the device's GL thread");
    detail::ShaderInterface interface;
    std::string parseError;
    if (!detail::parseShaderInterface(source, interface, parseError)) return fail(parseError);

    GLuint shader = glCreateShader(interface.stage == FunctionType::Vertex ? GL_VERTEX_SHADER
                                                                           : GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    // With null lengths GL reads the text up to its terminating NUL.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL's length includes the terminator. A reported length of 120 means up to 119
        // characters, and the resize below cuts the string back to them. A length of 0 still gets
        // a one-byte zeroed buffer, which leaves an empty message.
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
        glDeleteShader(shader);
        return fail(log);
    }
    auto compiledShader = std::make_shared<detail::CompiledShader>();
    compiledShader->core = core_.get();
    compiledShader->shader = shader;
    // The cache needs an id of its own because GL may hand out a shader name again after deletion;
    // ids from nextId() count upwards.
    compiledShader->id = core_->nextId();
    compiledShader->interface = std::move(interface);
    return makePtr<Library>(Ptr<Device>(this), std::move(compiledShader));
}

// The core is created first, so a failed context gives null and no Device without a core ever
// exists. The calling thread becomes the GL thread.
Ptr<Device> CreateSystemDefaultDevice() {
    auto core = detail::DeviceCore::createHeadless();
    if (!core) return nullptr;
    return makePtr<Device>(std::move(core));
}

Ptr<Device> CreateDeviceWithCurrentContext() {
    auto core = detail::DeviceCore::createOnCurrentContext();
    if (!core) return nullptr;
    return makePtr<Device>(std::move(core));
}

}  // namespace mtl
