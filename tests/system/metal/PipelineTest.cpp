/*
 * Turns shader source text into libraries, functions and pipelines, then checks either the reason
 * given for a failure or the pixels a draw leaves. A usable shader string carries "//@" header
 * lines naming its stage, inputs, uniforms and textures, with GLSL after them. Failure tests look
 * for a piece of the error text, so the wording around it may change. Drawing tests share one
 * path: build a pipeline, fill buffers, encode a pass into a small target, then read pixels back
 * in BGRA order. The misuse tests also wait for the device to go idle before they fetch its
 * messages.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GpuFixture.h"

namespace gpu_test {
namespace {

class PipelineTest : public GpuFixture {};

// The GLSL function is called main, so the lookup has to go by the entry name in the header. A
// name the header does not give must yield null, not the one function the library does hold.
TEST_F(PipelineTest, LibraryExposesOnlyTheHeadersEntry) {
    std::string error;
    auto library = device->newLibraryWithSource(kColorFragment, nullptr, &error);
    // Stops the test here on failure, because the lines below dereference the library. The
    // streamed error then shows why the source was refused.
    ASSERT_TRUE(library) << error;
    EXPECT_FALSE(library->newFunctionWithName("xlatMtlMain1"));
    auto function = library->newFunctionWithName("xlatMtlMain2");
    ASSERT_TRUE(function);
    EXPECT_EQ(function->name(), "xlatMtlMain2");
    EXPECT_EQ(function->functionType(), mtl::FunctionType::Fragment);
}

// A source that must be refused, and a piece of the text that must explain why.
struct LibraryErrorCase {
    const char* name;
    std::string source;
    std::string error;
};

class LibraryErrorTest : public PipelineTest,
                         public testing::WithParamInterface<LibraryErrorCase> {};

TEST_P(LibraryErrorTest, FailsWithTheReason) {
    std::string error;
    EXPECT_FALSE(device->newLibraryWithSource(GetParam().source, nullptr, &error));
    // A null library alone would also pass for the wrong reason, so the text has to name the rule
    // that was broken.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The first five sources break a header rule. For instance, "//@total 16" claims 16 bytes of
// uniforms while no "//@block" line says where they live. The last has a usable header but GLSL
// that cannot compile, and finding its undeclared name in the error shows that the compiler's log
// reaches the caller.
INSTANTIATE_TEST_SUITE_P(
    Sources, LibraryErrorTest,
    testing::Values(
        LibraryErrorCase{"NoHeader", "#version 330 core\nvoid main() {}\n", "no \"//@xlat"},
        LibraryErrorCase{"UnknownStage", "//@xlat stage=geometry\n", "unknown stage"},
        LibraryErrorCase{"UniformBytesWithoutBlock", "//@xlat stage=vertex\n//@total 16\n",
                         "declares no \"//@block\""},
        LibraryErrorCase{"BlockWithoutBinding", "//@xlat stage=vertex\n//@block b size=16\n",
                         "binding="},
        LibraryErrorCase{"UnsupportedTextureType",
                         "//@xlat stage=fragment\n//@texture t binding=0 type=3d\n",
                         "texture type \"3d\""},
        LibraryErrorCase{"CompileErrorGivesTheLog",
                         "//@xlat stage=fragment\n#version 330 core\nvoid main() { nonsense; }\n",
                         "nonsense"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineTest, CreationFailuresGiveAnError) {
    auto vertex = makeFunction(kPositionVertex);
    auto fragment = makeFunction(kColorFragment);
    // The change spoils one aspect of a descriptor that is otherwise complete, so the error can be
    // put down to that change.
    struct Case {
        const char* name;
        std::function<void(mtl::RenderPipelineDescriptor&)> change;
        const char* error;
    };
    // Swapping the stages is expected to be reported against the vertex function, the same text as
    // when it is absent. Buffer index 1 is refused for an attribute because that index belongs to
    // the uniform block, although an attribute may come from index 0 or 2.
    const Case cases[] = {
        {"NoVertexFunction", [](auto& d) { d.vertexFunction.reset(); }, "vertex function"},
        {"StagesSwapped",
         [&](auto& d) {
             d.vertexFunction = fragment;
             d.fragmentFunction = vertex;
         },
         "vertex function"},
        {"InputWithoutAttribute",
         [](auto& d) { d.vertexDescriptor = mtl::VertexDescriptor::vertexDescriptor(); },
         "a_position (attribute 0) is missing from the vertex descriptor"},
        {"AttributeFromUniformIndex",
         [](auto& d) { d.vertexDescriptor.attributes[0].bufferIndex = 1; }, "cannot hold vertices"},
        {"ColourFormatNotRenderable",
         [](auto& d) { d.colorAttachments[0].pixelFormat = mtl::PixelFormat::A8Unorm; },
         "colour render format"},
        {"DepthFormatNotDepth",
         [](auto& d) { d.depthAttachmentPixelFormat = mtl::PixelFormat::RGBA8Unorm; },
         "not a depth format"},
    };
    for (const Case& c : cases) {
        // A new descriptor for each round keeps one case's damage out of the next.
        mtl::RenderPipelineDescriptor d;
        d.vertexFunction = vertex;
        d.fragmentFunction = fragment;
        d.vertexDescriptor = positionLayout();
        d.colorAttachments[0].pixelFormat = mtl::PixelFormat::BGRA8Unorm;
        // Has to run after the valid fields are filled in, or they would overwrite the damage and
        // the pipeline would be created.
        c.change(d);
        std::string error;
        EXPECT_FALSE(device->newRenderPipelineStateWithDescriptor(d, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// Both stages compile by themselves, so creating the two functions succeeds. The clash over the
// uniform's type can only be found when they are linked, which happens while the pipeline state is
// created.
TEST_F(PipelineTest, LinkErrorGivesTheLog) {
    // u_color is a float here and a vec4 in the fragment stage.
    const std::string vertex = R"(//@xlat stage=vertex
//@input a_position loc=0 type=float vec=2
//@uniform u_color type=float vec=1 offset=0
#version 330 core
layout(location=0) in vec2 a_position;
uniform float u_color;
void main() { gl_Position = vec4(a_position * u_color, 0.0, 1.0); }
)";
    mtl::RenderPipelineDescriptor d;
    d.vertexFunction = makeFunction(vertex);
    d.fragmentFunction = makeFunction(kColorFragment);
    d.vertexDescriptor = positionLayout();
    d.colorAttachments[0].pixelFormat = mtl::PixelFormat::BGRA8Unorm;
    std::string error;
    EXPECT_FALSE(device->newRenderPipelineStateWithDescriptor(d, &error));
    // The linker's log names the uniform it could not reconcile, so finding that name shows the
    // log was passed on.
    EXPECT_NE(error.find("u_color"), std::string::npos) << error;
}

// The loc= values in the header repeat the layout locations in the GLSL and are the attribute
// indices a vertex descriptor uses. Going from 0 to 3 checks that indices need not be consecutive.
// Negating y puts the top of clip space in row 0, since GL counts window rows from the bottom
// while Metal's row 0 is the top.
const std::string kColorVertex = R"(//@xlat stage=vertex entry=xlatMtlMain1
//@input a_position loc=0 type=float vec=2
//@input a_color loc=3 type=float vec=4
//@total 0
#version 330 core
layout(location=0) in vec2 a_position;
layout(location=3) in vec4 a_color;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = vec4(a_position, 0.0, 1.0);
    gl_Position.y = -gl_Position.y;
}
)";

// GLSL matches v_color between the stages by name and type, so both declarations must change
// together. Passing the value straight through makes the pixel show exactly what the vertex fetch
// produced.
const std::string kVaryingFragment = R"(//@xlat stage=fragment entry=xlatMtlMain2
//@total 0
#version 330 core
in vec4 v_color;
layout(location=0) out vec4 xl_FragColor;
void main() { xl_FragColor = v_color; }
)";

// One colour attribute as raw bytes, the format used to read it, and the pixel that should result.
// The bytes are in RGBA order but the expected pixel is BGRA, so red 0.25 and blue 0.75 appear as
// 64 in the third place and 191 in the first.
struct AttributeCase {
    const char* name;
    mtl::VertexFormat format;
    std::vector<uint8_t> color;  // the attribute's bytes for every vertex
    Pixel expected;
    // Has a default so that cases stepping per vertex can leave it out. It must stay the last
    // member for that to work.
    mtl::VertexStepFunction step = mtl::VertexStepFunction::PerVertex;
};

// Copies the floats in the machine's own byte order, four bytes apiece, so {0, 1, 0, 1} becomes 16
// bytes.
std::vector<uint8_t> bytesOf(std::initializer_list<float> values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

class VertexFormatTest : public PipelineTest, public testing::WithParamInterface<AttributeCase> {};

TEST_P(VertexFormatTest, FeedsTheShaderFromAnInterleavedBuffer) {
    const AttributeCase& c = GetParam();
    // Per vertex: float2 position at 0, then the colour attribute at 8.
    const std::size_t stride = 8 + c.color.size();
    // Strip order: bottom left, bottom right, top left, top right. The four vertices get the same
    // colour, so interpolation cannot change it and any covered pixel will do for the check.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // A Float4 colour makes the stride 8 + 16 = 24 and the buffer 96 bytes, with the colour of
    // vertex 2 at 2 * 24 + 8 = 56.
    std::vector<uint8_t> vertices(4 * stride);
    for (std::size_t i = 0; i < 4; ++i) {
        std::memcpy(vertices.data() + i * stride, corners[i], 8);
        std::memcpy(vertices.data() + i * stride + 8, c.color.data(), c.color.size());
    }
    auto target = makeTarget(2, 2);
    // The callback adjusts the descriptor before the pipeline is created from it, so stride,
    // format and offset vary per case while the shaders stay the same.
    auto pipeline = makePipeline(kColorVertex, kVaryingFragment, [&](auto& d) {
        d.vertexDescriptor.layouts[0].stride = stride;
        d.vertexDescriptor.attributes[3].format = c.format;
        d.vertexDescriptor.attributes[3].offset = 8;
        if (c.step == mtl::VertexStepFunction::PerInstance) {
            // Colours come from their own buffer, one per instance.
            d.vertexDescriptor.attributes[3].offset = 0;
            // Index 0 holds the vertices and index 1 is the uniform block, which leaves 2 as the
            // next index for a second vertex buffer.
            d.vertexDescriptor.attributes[3].bufferIndex = 2;
            d.vertexDescriptor.layouts[2].stride = c.color.size();
            d.vertexDescriptor.layouts[2].stepFunction = c.step;
        }
    });
    auto buffer = makeBuffer(vertices.data(), vertices.size());
    // Holds a single colour, enough for the one instance drawn. Stepping through it per vertex
    // would run past its end at the second vertex, so the per-instance case depends on the step
    // function being honoured.
    auto instances = makeBuffer(c.color.data(), c.color.size());
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setRenderPipelineState(pipeline);
        e.setVertexBuffer(buffer, 0, 0);
        // Bound in every case for simplicity. With per-vertex stepping the colour attribute still
        // points at buffer 0 and nothing reads this one.
        e.setVertexBuffer(instances, 0, 2);
        e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
    });
    // Allows for rounding: 0.5 scales to 127.5, which may be stored as 127 or 128.
    EXPECT_TRUE(near(readPixels(*target).at(1, 1), c.expected));
}

// Normalized bytes are divided by 255, so 128 stays about 128 in the pixel. Plain integer formats
// keep their value as a float: byte 1 becomes 1.0 and the pixel 255, where a normalized read would
// give 1. The Int4 and UShort4 bytes are little-endian, so the 16 bytes of Int4 spell 0, 1, 0, 1
// and come out green.
INSTANTIATE_TEST_SUITE_P(Formats, VertexFormatTest,
                         testing::Values(AttributeCase{"Float4",
                                                       mtl::VertexFormat::Float4,
                                                       bytesOf({0.25f, 0.5f, 0.75f, 1}),
                                                       {191, 128, 64, 255}},
                                         AttributeCase{"UChar4Normalized",
                                                       mtl::VertexFormat::UChar4Normalized,
                                                       {255, 128, 0, 255},
                                                       {0, 128, 255, 255}},
                                         AttributeCase{"UChar4IsNotNormalized",
                                                       mtl::VertexFormat::UChar4,
                                                       {1, 0, 0, 1},
                                                       {0, 0, 255, 255}},
                                         AttributeCase{
                                             "Int4ConvertsToFloat",
                                             mtl::VertexFormat::Int4,
                                             {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
                                             {0, 255, 0, 255}},
                                         AttributeCase{"UShort4ConvertsToFloat",
                                                       mtl::VertexFormat::UShort4,
                                                       {0, 0, 0, 0, 1, 0, 1, 0},
                                                       {255, 0, 0, 255}},
                                         AttributeCase{"PerInstanceReadsTheFirstInstance",
                                                       mtl::VertexFormat::Float4,
                                                       bytesOf({0, 1, 0, 1}),
                                                       {0, 255, 0, 255},
                                                       mtl::VertexStepFunction::PerInstance}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineTest, IndexedDrawsReadSixteenAndThirtyTwoBitIndices) {
    auto pipeline = makePipeline(kPositionVertex, kColorFragment);
    // Corners of the left half (0-3) and of the right half (4-7).
    auto vertices = makeBuffer({-1, -1, 0, -1, -1, 1, 0, 1, 0, -1, 1, -1, 0, 1, 1, 1});
    // The leading 99 is stepped over by the byte offset of 2 in the draw. If the offset were
    // ignored, the first triangle would ask for vertex 99 of a buffer that holds 8.
    const uint16_t shortIndices[] = {99, 0, 1, 2, 1, 3, 2};
    // The same two triangles moved up by 4, so the right half appears only if these are read as
    // 32-bit values.
    const uint32_t longIndices[] = {4, 5, 6, 5, 7, 6};
    auto shorts = makeBuffer(shortIndices, sizeof shortIndices);
    auto longs = makeBuffer(longIndices, sizeof longIndices);
    auto target = makeTarget(4, 2);
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setRenderPipelineState(pipeline);
        e.setVertexBuffer(vertices, 0, 0);
        e.setFragmentBytes(red, 16, 1);
        e.drawIndexedPrimitives(mtl::PrimitiveType::Triangle, 6, mtl::IndexType::UInt16, shorts, 2);
        // Replaces the colour between two draws of one pass. The left half must stay red, so the
        // earlier draw has to keep the bytes that were set when it was encoded.
        e.setFragmentBytes(green, 16, 1);
        e.drawIndexedPrimitives(mtl::PrimitiveType::Triangle, 6, mtl::IndexType::UInt32, longs, 0);
    });
    Image image = readPixels(*target);
    // The target is 4 pixels wide, so columns 0 and 1 belong to the left half, 2 and 3 to the
    // right. The two pixels checked in each half lie on opposite corners and so cover both of its
    // triangles.
    EXPECT_EQ(image.at(0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(image.at(1, 1), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(image.at(2, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(image.at(3, 1), (Pixel{0, 255, 0, 255}));
}

// A program released while it is still the context's current one must not
// be bound again when the next program is linked.
TEST_F(PipelineTest, APipelineMadeAfterTheLastOneWasReleasedDrawsCleanly) {
    auto target = makeTarget(2, 2);
    auto everything = fullScreenQuad();
    const float red[4] = {1, 0, 0, 1};
    // Clears to black first, so a red pixel can come only from the draw in that same pass and not
    // from the earlier pipeline.
    const auto drawWith = [&](const mtl::Ptr<mtl::RenderPipelineState>& pipeline) {
        renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
            e.setRenderPipelineState(pipeline);
            e.setVertexBuffer(everything, 0, 0);
            e.setFragmentBytes(red, sizeof red, 1);
            e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
        });
    };
    auto first = makePipeline(kPositionVertex, kColorFragment);
    drawWith(first);
    // Gives up the test's reference while nothing else has been drawn since. The wait lets the
    // commands that used the pipeline finish before the second one is built.
    first = nullptr;
    device->waitIdle();

    auto second = makePipeline(kPositionVertex, kColorFragment);
    drawWith(second);
    EXPECT_EQ(readPixels(*target).at(1, 1), (Pixel{0, 0, 255, 255}));
    // The pixel alone is not enough, since a bad bind could be reported and the draw still come
    // out right.
    EXPECT_TRUE(takeMessages().empty());
}

// Unlike the other tests, the source here is not ready-made: translate receives true for the
// vertex stage and false for the fragment stage, and its result is used like the strings above.
TEST_F(PipelineTest, TranslatedSpriteShaderDrawsUpright) {
    // The engine's sprite shader, through the translator: position, texture
    // coordinate and colour interleaved, a matrix uniform and a texture.
    const std::string vertex = translate(true, R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)");
    const std::string fragment = translate(false, R"(#define METAL
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord); }
)");
    auto pipeline = makePipeline(vertex, fragment, [](auto& d) {
        // Replaces the default layout as a whole. Three floats, two floats and four bytes take 12
        // + 8 + 4 = 24 bytes, which gives the offsets 0, 12 and 20. The position supplies three
        // components to a vec4, and the absent w is filled in as 1.
        mtl::VertexDescriptor vd;
        vd.layouts[0].stride = 24;
        vd.attributes[0] = {mtl::VertexFormat::Float3, 0, 0};
        vd.attributes[1] = {mtl::VertexFormat::Float2, 12, 0};
        vd.attributes[2] = {mtl::VertexFormat::UChar4Normalized, 20, 0};
        d.vertexDescriptor = vd;
    });
    ASSERT_TRUE(pipeline);
    // Must match the offsets and the stride above: five floats and four bytes, 24 in total, with
    // no padding.
    struct Vertex {
        float x, y, z, u, v;
        uint8_t rgba[4];
    };
    // v = 0 is the texture's top row, at the top of the screen (y = 1).
    const Vertex quad[4] = {{-1, -1, 0, 0, 1, {255, 255, 255, 255}},
                            {1, -1, 0, 1, 1, {255, 255, 255, 255}},
                            {-1, 1, 0, 0, 0, {255, 255, 255, 255}},
                            {1, 1, 0, 1, 0, {255, 255, 255, 255}}};
    auto vertices = makeBuffer(quad, sizeof quad);
    // An identity matrix reads the same by rows and by columns, so this test does not depend on
    // matrix order.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Top row red, green; bottom row blue, white (RGBA).
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto texture = device->newTextureWithDescriptor(
        mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::RGBA8Unorm, 2, 2, false));
    // The 8 is the length of a row in bytes: 2 texels of 4 bytes.
    texture->replaceRegion(mtl::RegionMake2D(0, 0, 2, 2), 0, texels, 8);
    // Target and texture are both 2x2, so pixel centres fall on texel centres and the filter mode
    // makes no difference to the colours.
    auto sampler = device->newSamplerStateWithDescriptor({});
    auto target = makeTarget(2, 2);
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setRenderPipelineState(pipeline);
        e.setVertexBuffer(vertices, 0, 0);
        e.setVertexBytes(identity, sizeof identity, 1);
        e.setFragmentTexture(texture, 0);
        e.setFragmentSamplerState(sampler, 0);
        e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
    });
    Image image = readPixels(*target);
    // The four texels differ, so a flip along either axis would show. Drawn upside down, this
    // pixel would be blue instead of red.
    EXPECT_EQ(image.at(0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(image.at(1, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(image.at(0, 1), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.at(1, 1), (Pixel{255, 255, 255, 255}));
}

// Samples a fixed point and needs no varying, so it can be paired with the vertex shader that
// passes on only a position. The name and binding in the header are what the missing-texture
// message quotes.
const std::string kTextureFragment = R"(//@xlat stage=fragment entry=xlatMtlMain2
//@texture u_texture binding=0 type=2d
//@total 0
#version 330 core
uniform sampler2D u_texture;
layout(location=0) out vec4 xl_FragColor;
void main() { xl_FragColor = texture(u_texture, vec2(0.5)); }
)";

TEST_F(PipelineTest, MisusedDrawsAreReportedAndSkipped) {
    auto fill = makePipeline(kPositionVertex, kColorFragment);
    // Differs from the first pipeline just in its colour format, which must agree with the BGRA
    // target of the pass.
    auto rgba = makePipeline(kPositionVertex, kColorFragment, [](auto& d) {
        d.colorAttachments[0].pixelFormat = mtl::PixelFormat::RGBA8Unorm;
    });
    auto textured = makePipeline(kPositionVertex, kTextureFragment);
    auto quad = fullScreenQuad();
    auto shortBuffer = makeBuffer({-1, -1, 1, -1});
    const uint16_t farIndex[] = {0, 1, 40};
    auto farIndices = makeBuffer(farIndex, sizeof farIndex);
    const float red[4] = {1, 0, 0, 1};
    // Encodes one misuse and names the message it must cause. What else the draw needs is
    // supplied, so that no other check fires first.
    struct Case {
        const char* name;
        std::function<void(mtl::RenderCommandEncoder&)> encode;
        const char* message;
    };
    const Case cases[] = {
        {"NoPipeline",
         [&](auto& e) {
             e.setVertexBuffer(quad, 0, 0);
             e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
         },
         "no render pipeline state is set"},
        {"ColourFormatMismatch",
         [&](auto& e) {
             e.setRenderPipelineState(rgba);
             e.setVertexBuffer(quad, 0, 0);
             e.setFragmentBytes(red, 16, 1);
             e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
         },
         "colour format 70 does not match the pass's 80"},
        {"MissingTexture",
         [&](auto& e) {
             e.setRenderPipelineState(textured);
             e.setVertexBuffer(quad, 0, 0);
             e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
         },
         "no fragment texture is set at index 0 (u_texture)"},
        {"MissingVertexBuffer",
         [&](auto& e) {
             e.setRenderPipelineState(fill);
             e.setFragmentBytes(red, 16, 1);
             e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
         },
         "no vertex buffer is set at index 0"},
        {"VerticesPastTheBuffer",
         [&](auto& e) {
             e.setRenderPipelineState(fill);
             // Two vertices of 8 bytes make 16, while the strip of four needs 4 * 8 = 32.
             e.setVertexBuffer(shortBuffer, 0, 0);
             e.setFragmentBytes(red, 16, 1);
             e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
         },
         "reads up to byte 32 of a vertex buffer of 16 bytes"},
        {"IndexPastTheVertices",
         [&](auto& e) {
             e.setRenderPipelineState(fill);
             e.setVertexBuffer(quad, 0, 0);
             e.setFragmentBytes(red, 16, 1);
             // The highest index counts, not the number of indices: vertex 40 ends at (40 + 1) * 8
             // = 328.
             e.drawIndexedPrimitives(mtl::PrimitiveType::Triangle, 3, mtl::IndexType::UInt16,
                                     farIndices, 0);
         },
         "reads up to byte 328"},
        {"IndicesPastTheIndexBuffer",
         [&](auto& e) {
             e.setRenderPipelineState(fill);
             e.setVertexBuffer(quad, 0, 0);
             e.setFragmentBytes(red, 16, 1);
             // The same 6 bytes read as 32-bit indices: three of them would need 12.
             e.drawIndexedPrimitives(mtl::PrimitiveType::Triangle, 3, mtl::IndexType::UInt32,
                                     farIndices, 0);
         },
         "3 indices at offset 0 do not fit an index buffer of 6 bytes"},
        {"ScissorOutsideTheTarget",
         [&](auto& e) {
             // Starts at column 2 and is 4 wide, so it would end at 6 in a target of 4. No draw is
             // needed, as setting the rectangle is the misuse.
             e.setScissorRect({2, 0, 4, 1});
         },
         "leaves the 4x4 render target"},
        {"BytesAtAVertexBufferIndex", [&](auto& e) { e.setVertexBytes(red, 16, 0); },
         "only index 1, the uniform block, takes bytes"},
    };
    for (const Case& c : cases) {
        // A new target per case, so that a pixel left by one case cannot affect the next.
        auto target = makeTarget(4, 4);
        renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), c.encode);
        // Messages are collected after the submitted work is done, so that those raised while it
        // runs are included.
        device->waitIdle();
        auto messages = takeMessages();
        EXPECT_TRUE(contains(messages, c.message))
            << c.name << ": " << testing::PrintToString(messages);
        // Still the clear colour, which shows that the bad call was dropped and the pass itself
        // completed.
        EXPECT_EQ(readPixels(*target).at(2, 2), (Pixel{0, 0, 0, 255})) << c.name;
    }
}

// Turning validation off must remove the messages but not the skipping.
TEST_F(PipelineTest, WithoutValidationMisuseIsSilentButStillSafe) {
    device->setValidationEnabled(false);
    auto fill = makePipeline(kPositionVertex, kColorFragment);
    auto shortBuffer = makeBuffer({-1, -1, 1, -1});
    auto target = makeTarget(4, 4);
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        // No pipeline is set yet. The second draw below has one, but asks for 32 bytes of a
        // 16-byte buffer.
        e.drawPrimitives(mtl::PrimitiveType::Triangle, 0, 3);
        e.setRenderPipelineState(fill);
        e.setVertexBuffer(shortBuffer, 0, 0);
        e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
    });
    device->waitIdle();
    EXPECT_TRUE(takeMessages().empty());
    // Both draws had to be dropped, so the clear colour is still there.
    EXPECT_EQ(readPixels(*target).at(2, 2), (Pixel{0, 0, 0, 255}));
}

}  // namespace
}  // namespace gpu_test
