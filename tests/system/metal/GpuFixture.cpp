/*
 * Gives GPU tests a device whose messages are collected, along with helpers for shaders,
 * pipelines, drawing and pixel readback. SetUp() installs the message handler and creates the
 * device and queue; a test can then make a target, record a pass with renderPass() and compare the
 * result of readPixels(). Messages gather in a locked list until takeMessages() empties it, and
 * whatever remains at TearDown() fails the test. The fill pipeline and the quad are built on first
 * use and then reused.
 */
#include "GpuFixture.h"

#include <cstdlib>
#include <cstring>

#include "system/glsl/GlslOptimizer.h"

namespace gpu_test {

// In OpenGL clip y = -1 lands in texture row 0, so negating y puts the top of clip space in the
// first row, which matches Image's row order.
const std::string kPositionVertex = R"(//@xlat stage=vertex entry=xlatMtlMain1
//@input a_position loc=0 type=float vec=2
//@total 0
#version 330 core
layout(location=0) in vec2 a_position;
void xlatMtlMain1() { gl_Position = vec4(a_position, 0.0, 1.0); }
void main() { xlatMtlMain1(); gl_Position.y = -gl_Position.y; }
)";

// The block is bound at index 1, which is why callers pass their colour to setFragmentBytes() with
// index 1.
const std::string kColorFragment = R"(//@xlat stage=fragment entry=xlatMtlMain2
//@block xlat_FragmentUniforms binding=1 size=16
//@uniform u_color type=float vec=4 mat=1 count=1 offset=0 size=16
//@total 16
#version 330 core
layout(std140) uniform xlat_FragmentUniforms { vec4 u_color; };
layout(location=0) out vec4 xl_FragColor;
void xlatMtlMain2() { xl_FragColor = u_color; }
void main() { xlatMtlMain2(); }
)";

Pixel Image::at(std::size_t x, std::size_t y) const {
    Pixel p{};
    // Rows are packed without padding: in an 8-wide, 4-byte image (6, 4) starts at (4 * 8 + 6) * 4
    // = 152. Coordinates aren't checked and must lie inside the image. A format with fewer than
    // four bytes leaves the rest of the pixel zero; a wider one gives its first four bytes.
    std::memcpy(p.data(), bytes.data() + (y * width + x) * bytesPerPixel,
                std::min<std::size_t>(bytesPerPixel, 4));
    return p;
}

testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance) {
    for (int i = 0; i < 4; ++i) {
        // The limit is inclusive: with tolerance 1, 254 matches 255 and 253 does not.
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) {
            return testing::AssertionFailure()
                   << "pixel (" << int(actual[0]) << ", " << int(actual[1]) << ", "
                   << int(actual[2]) << ", " << int(actual[3]) << ") is not (" << int(expected[0])
                   << ", " << int(expected[1]) << ", " << int(expected[2]) << ", "
                   << int(expected[3]) << ")";
        }
    }
    return testing::AssertionSuccess();
}

bool contains(const std::vector<std::string>& messages, const std::string& part) {
    for (const auto& m : messages) {
        if (m.find(part) != std::string::npos) return true;
    }
    return false;
}

void GpuFixture::SetUp() {
    // Installed before the device exists, so that problems while creating it are caught and shown
    // by the assertion below. The lock is needed because other threads can report too. The handler
    // keeps a pointer to this fixture, so TearDown() has to remove it.
    mtl::setMessageHandler([this](const std::string& message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    });
    device = mtl::CreateSystemDefaultDevice();
    ASSERT_TRUE(device) << "no headless OpenGL device: " << testing::PrintToString(takeMessages());
    device->setValidationEnabled(true);
    queue = device->newCommandQueue();
}

void GpuFixture::TearDown() {
    // Pending work is finished first, so that its messages are counted below. A test may have
    // released the device itself, hence the null check.
    if (device) device->waitIdle();
    fillPipeline_.reset();
    quad_.reset();
    const auto left = takeMessages();
    EXPECT_TRUE(left.empty()) << "unexpected GPU messages: " << testing::PrintToString(left);
    mtl::setMessageHandler({});
}

std::vector<std::string> GpuFixture::takeMessages() {
    std::lock_guard lock(mutex_);
    // Taking and clearing happen under one lock, so a message that arrives meanwhile is either
    // returned now or kept for the next call.
    return std::exchange(messages_, {});
}

std::string translate(bool vertex, const std::string& source, std::map<std::string, int>* offsets,
                      int* total) {
    glslopt_ctx* context = glslopt_initialize(kGlslTargetMetal);
    glslopt_shader* shader = glslopt_optimize(
        context, vertex ? kGlslOptShaderVertex : kGlslOptShaderFragment, source.c_str(), 0);
    std::string text;
    if (!shader) {
        // This failure doesn't stop the caller: it gets an empty string, with offsets and total
        // left untouched.
        ADD_FAILURE() << "translation failed: " << glslopt_get_last_log(context);
    } else {
        // The text is copied into a string before the shader that owns it is deleted.
        text = glslopt_get_output(shader);
        for (int i = 0; offsets && i < glslopt_shader_get_uniform_count(shader); ++i) {
            const char* name = nullptr;
            glslopt_basic_type type;
            glslopt_precision precision;
            int vectorSize = 0, matrixSize = 0, arraySize = 0, location = 0;
            glslopt_shader_get_uniform_desc(shader, i, &name, &type, &precision, &vectorSize,
                                            &matrixSize, &arraySize, &location);
            (*offsets)[name] = location;
        }
        if (total) *total = glslopt_shader_get_uniform_total_size(shader);
        glslopt_shader_delete(shader);
    }
    glslopt_cleanup(context);
    return text;
}

mtl::Ptr<mtl::Texture> GpuFixture::makeTarget(std::size_t width, std::size_t height,
                                              mtl::PixelFormat format) {
    auto d = mtl::TextureDescriptor::texture2DDescriptor(format, width, height, false);
    d.usage = mtl::TextureUsage::ShaderRead | mtl::TextureUsage::RenderTarget;
    return device->newTextureWithDescriptor(d);
}

mtl::Ptr<mtl::Function> GpuFixture::makeFunction(const std::string& source) {
    std::string error;
    auto library = device->newLibraryWithSource(source, nullptr, &error);
    EXPECT_TRUE(library) << error;
    if (!library) return nullptr;
    // The stage is read from the source's @xlat tag and the entry names are fixed, so a source
    // passed here must name its entry xlatMtlMain1 for vertex or xlatMtlMain2 for fragment.
    const bool vertex = source.find("stage=vertex") != std::string::npos;
    return library->newFunctionWithName(vertex ? "xlatMtlMain1" : "xlatMtlMain2");
}

mtl::VertexDescriptor GpuFixture::positionLayout() {
    mtl::VertexDescriptor vd;
    vd.attributes[0].format = mtl::VertexFormat::Float2;
    vd.layouts[0].stride = 8;
    return vd;
}

mtl::Ptr<mtl::RenderPipelineState> GpuFixture::makePipeline(
    const std::string& vertexSource, const std::string& fragmentSource,
    const std::function<void(mtl::RenderPipelineDescriptor&)>& adjust) {
    mtl::RenderPipelineDescriptor d;
    d.vertexFunction = makeFunction(vertexSource);
    d.fragmentFunction = makeFunction(fragmentSource);
    d.vertexDescriptor = positionLayout();
    d.colorAttachments[0].pixelFormat = mtl::PixelFormat::BGRA8Unorm;
    // Runs after the defaults, so a caller can override them or add to them, as the depth tests do
    // with their attachment formats.
    if (adjust) adjust(d);
    std::string error;
    auto pipeline = device->newRenderPipelineStateWithDescriptor(d, &error);
    EXPECT_TRUE(pipeline) << error;
    return pipeline;
}

mtl::Ptr<mtl::Buffer> GpuFixture::makeBuffer(const void* bytes, std::size_t length) {
    auto buffer = device->newBufferWithLength(length, mtl::ResourceOptions::StorageModeShared);
    std::memcpy(buffer->contents(), bytes, length);
    return buffer;
}

mtl::Ptr<mtl::Buffer> GpuFixture::makeBuffer(const std::vector<float>& values) {
    return makeBuffer(values.data(), values.size() * sizeof(float));
}

mtl::Ptr<mtl::Buffer> GpuFixture::fullScreenQuad() {
    // As a strip, vertices 0, 1, 2 and 1, 2, 3 form the two triangles: 8 floats, 32 bytes, at the
    // stride of 8 that positionLayout() sets.
    if (!quad_) quad_ = makeBuffer({-1, -1, 1, -1, -1, 1, 1, 1});
    return quad_;
}

void GpuFixture::renderPass(const mtl::Ptr<mtl::Texture>& target, mtl::ClearColor clear,
                            const std::function<void(mtl::RenderCommandEncoder&)>& encode) {
    auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
    pass.colorAttachments[0].storeAction = mtl::StoreAction::Store;
    pass.colorAttachments[0].clearColor = clear;
    auto commandBuffer = queue->commandBuffer();
    auto encoder = commandBuffer->renderCommandEncoderWithDescriptor(pass);
    // Without a callback the pass is just the clear.
    if (encode) encode(*encoder);
    encoder->endEncoding();
    commandBuffer->commit();
}

void GpuFixture::encodeFill(mtl::RenderCommandEncoder& encoder, const std::array<float, 4>& color) {
    // This pipeline is built for BGRA8Unorm with no depth format, so the pass must have a matching
    // target.
    if (!fillPipeline_) fillPipeline_ = makePipeline(kPositionVertex, kColorFragment);
    encoder.setRenderPipelineState(fillPipeline_);
    encoder.setVertexBuffer(fullScreenQuad(), 0, 0);
    encoder.setFragmentBytes(color.data(), sizeof color, 1);
    encoder.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
}

Image GpuFixture::readPixels(mtl::Texture& texture) {
    Image image;
    image.width = texture.width();
    image.height = texture.height();
    image.bytesPerPixel = texture.bytesPerPixel();
    image.bytes.resize(image.width * image.height * image.bytesPerPixel);
    texture.getBytes(image.bytes.data(), image.width * image.bytesPerPixel,
                     mtl::RegionMake2D(0, 0, image.width, image.height), 0);
    return image;
}

}  // namespace gpu_test
