/*
 * Draws whole frames through the Metal backend and judges them by the pixels read back, or by the
 * encoders and pipeline states they produced. The fixture provides one command buffer, pipeline,
 * program state and pair of dynamic buffers. A typical test clears in one pass, fills the vertex
 * buffer, draws in a second pass that keeps the cleared contents, ends the frame and reads the
 * target. Frames complete asynchronously, so pixels may be examined only after finishGpuWork,
 * which readBack calls itself. The geometry tests at the end call static conversion functions and
 * need no fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "MetalTestSupport.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "engine/renderer/backend/metal/CommandBufferMTL.h"
#include "engine/renderer/backend/metal/ProgramMTL.h"
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"
#include "engine/renderer/backend/metal/TextureMTL.h"
#include "system/metal/Testing.h"

using namespace engine::backend;
using backend_test::Capture;

namespace {

// As the model-view-projection matrix this leaves positions unchanged, so the vertex coordinates
// in these tests are clip-space coordinates.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Draws with the built-in vertex-colour program through the backend, the way
// the renderer issues its draws.
class FrameTest : public backend_test::MetalTest {
protected:
    // Describes the vertex to the program: three floats of position at byte 0 take 12 bytes, so
    // the four colour bytes start at 12. The stride is that of the whole TexturedVertex, so fields
    // this program does not read are stepped over. The offsets must follow any change to that
    // struct.
    void SetUp() override {
        MetalTest::SetUp();
        commands = static_cast<CommandBufferMTL*>(backend_test::device().newCommandBuffer());
        pipeline = static_cast<RenderPipelineMTL*>(backend_test::device().newRenderPipeline());
        Program* program = ProgramCache::getBuiltinProgram(ProgramType::POSITION_COLOR);
        // Ends SetUp early on failure; googletest then skips the test body but still runs
        // TearDown, with the later members null.
        ASSERT_NE(program, nullptr);
        state = new ProgramState(program);
        auto& layout = *state->getVertexLayout();
        layout.setAttribute("a_position",
                            size_t(program->getAttributeLocation(Attribute::POSITION)),
                            VertexFormat::FLOAT3, 0, false);
        layout.setAttribute("a_color", size_t(program->getAttributeLocation(Attribute::COLOR)),
                            VertexFormat::UBYTE4, 12, true);
        layout.setLayout(sizeof(engine::TexturedVertex));
        state->setUniform(state->getUniformLocation(Uniform::MVP_MATRIX), kIdentity,
                          sizeof(kIdentity));
        vertices = backend_test::device().newBuffer(sizeof(engine::TexturedQuad),
                                                    BufferType::VERTEX, BufferUsage::DYNAMIC);
        // Sized for six 32-bit indices, 24 bytes. The 16-bit draws fill only the first 12 bytes of
        // the same buffer.
        indices = backend_test::device().newBuffer(6 * sizeof(uint32_t), BufferType::INDEX,
                                                   BufferUsage::DYNAMIC);
    }

    void TearDown() override {
        // The fixture's references are dropped before the base class tears down, in the reverse
        // order of their creation.
        safeRelease(indices);
        safeRelease(vertices);
        safeRelease(state);
        safeRelease(pipeline);
        safeRelease(commands);
        MetalTest::TearDown();
    }

    // Takes the pointer by value, so the fixture's members are not reset to null by a release and
    // must not be used afterwards.
    static void safeRelease(engine::Ref* ref) { engine::safeRelease(ref); }

    // A quad from (x0, y0) to (x1, y1) in clip space, in one colour.
    void writeQuad(float x0, float y0, float x1, float y1, engine::Color4B color) {
        // Texture coordinates are left alone because the vertex-colour program has no attribute
        // for them.
        engine::TexturedQuad quad;
        quad.tl.vertices = {x0, y1, 0};
        quad.bl.vertices = {x0, y0, 0};
        quad.tr.vertices = {x1, y1, 0};
        quad.br.vertices = {x1, y0, 0};
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
        // Replaces the whole vertex buffer. Within one frame a dynamic buffer stays on the same
        // copy, so a second quad written before the frame ends would overwrite the first one's
        // vertices.
        vertices->updateData(&quad, sizeof(quad));
    }

    // With no target the pass goes to the current drawable.
    RenderPassDescriptor clearPass(engine::Color4F color, TextureBackend* target = nullptr) {
        RenderPassDescriptor pass;
        pass.needClearColor = true;
        pass.clearColorValue = color;
        pass.colorAttachmentTexture = target;
        return pass;
    }

    // One draw in the renderer's order: pass, state, pipeline, buffers,
    // program state, the draw.
    void draw(const RenderPassDescriptor& pass, const BlendDescriptor& blend, uint32_t width,
              uint32_t height, bool indexed32 = false,
              PrimitiveType primitive = PrimitiveType::TRIANGLE) {
        commands->beginRenderPass(pass);
        commands->setViewport(0, 0, width, height);
        commands->setCullMode(CullMode::NONE);
        commands->setWinding(Winding::COUNTER_CLOCK_WISE);
        commands->setScissorRect(false, 0, 0, 0, 0);
        PipelineDescriptor descriptor;
        descriptor.programState = state;
        descriptor.blendDescriptor = blend;
        // The pass is needed as well as the descriptor, because the pipeline state depends on the
        // attachments' pixel formats. Both calls must therefore get the same pass as
        // beginRenderPass.
        pipeline->update(descriptor, pass);
        // Null means no depth or stencil test, whatever an earlier draw in the same encoder had
        // set.
        commands->setDepthStencilState(nullptr);
        commands->setRenderPipeline(pipeline);
        commands->setStencilReferenceValue(0);
        commands->setVertexBuffer(vertices);
        if (indexed32) {
            const uint32_t quadIndices[6] = {0, 1, 2, 3, 2, 1};
            // Uploading comes before binding: the first write of a frame moves a dynamic buffer to
            // its next copy, and the draw has to read that one.
            indices->updateData(quadIndices, sizeof(quadIndices));
            commands->setIndexBuffer(indices);
            commands->setProgramState(state);
            commands->drawElements(primitive, IndexFormat::U_INT, 6, 0);
        } else {
            // Two triangles, 0-1-2 and 3-2-1, share the edge between vertices 1 and 2 and together
            // cover the quad.
            const uint16_t quadIndices[6] = {0, 1, 2, 3, 2, 1};
            indices->updateData(quadIndices, sizeof(quadIndices));
            commands->setIndexBuffer(indices);
            commands->setProgramState(state);
            commands->drawElements(primitive, IndexFormat::U_SHORT, 6, 0);
        }
        commands->endRenderPass();
    }

    // Makes an off-screen target with 4 bytes per pixel, which is the size readBack assumes when
    // it copies. The caller owns the texture and releases it.
    TextureMTL* makeTarget(uint32_t width, uint32_t height) {
        TextureDescriptor descriptor;
        descriptor.textureFormat = PixelFormat::RGBA8888;
        descriptor.textureUsage = TextureUsage::RENDER_TARGET;
        descriptor.width = width;
        descriptor.height = height;
        return static_cast<TextureMTL*>(backend_test::device().newTexture(descriptor));
    }

    // Reads the full texture into a Capture. The callback writes to the local through a reference,
    // so finishGpuWork must run before the return; otherwise the callback could still be pending
    // when the local is gone. If no bytes are delivered, the capture is marked as called but stays
    // empty.
    Capture readBack(TextureMTL* texture) {
        Capture capture;
        texture->getBytes(0, 0, texture->getWidth(), texture->getHeight(), true,
                          [&](const unsigned char* bytes, size_t width, size_t height) {
                              capture.called = true;
                              capture.width = width;
                              capture.height = height;
                              if (bytes) capture.bytes.assign(bytes, bytes + width * height * 4);
                          });
        finishGpuWork();
        return capture;
    }

    // Null until SetUp reaches them, which lets TearDown run after a SetUp that stopped halfway.
    CommandBufferMTL* commands = nullptr;
    RenderPipelineMTL* pipeline = nullptr;
    ProgramState* state = nullptr;
    Buffer* vertices = nullptr;
    Buffer* indices = nullptr;
};

using Pixel = std::vector<uint8_t>;

TEST_F(FrameTest, CapturedFrameShowsTheClearAroundTheDrawing) {
    // The capture reads the drawable back, so it must not be framebuffer-only.
    backend_test::device().setFrameBufferOnly(false);
    // Remembered to show that the capture callback does not arrive on the thread that issues the
    // frame. Code run from such a callback therefore needs its own synchronisation.
    const auto mainThread = std::this_thread::get_id();
    Capture capture;

    commands->beginFrame();
    // An empty pass is enough to clear: the blue must reach the drawable although nothing is drawn
    // in it.
    commands->beginRenderPass(clearPass({0.0f, 0.0f, 1.0f, 1.0f}));
    commands->endRenderPass();
    writeQuad(-0.5f, -0.5f, 0.5f, 0.5f, {255, 0, 0, 255});
    // This pass asks for no clear, so it has to keep the blue and add the quad on top.
    draw(RenderPassDescriptor{}, BlendDescriptor{}, backend_test::kDrawableWidth,
         backend_test::kDrawableHeight);
    // Requested while the frame is still open, and delivered once the GPU has finished it. The
    // locals captured by reference stay valid because finishGpuWork is called before they are
    // examined.
    commands->captureScreen([&](const unsigned char* bytes, int width, int height) {
        capture.called = true;
        capture.offMainThread = std::this_thread::get_id() != mainThread;
        capture.width = size_t(width);
        capture.height = size_t(height);
        if (bytes) capture.bytes.assign(bytes, bytes + width * height * 4);
    });
    commands->endFrame();
    finishGpuWork();

    ASSERT_TRUE(capture.called);
    EXPECT_TRUE(capture.offMainThread);
    ASSERT_EQ(capture.width, backend_test::kDrawableWidth);
    ASSERT_EQ(capture.height, backend_test::kDrawableHeight);
    // 64 * 48 * 4 = 12288 bytes, so the rows are tightly packed with no padding.
    ASSERT_EQ(capture.bytes.size(), size_t(64 * 48 * 4));
    const Pixel red = {255, 0, 0, 255};
    const Pixel blue = {0, 0, 255, 255};
    // From -0.5 to 0.5 the quad covers columns 16 to 47 and rows 12 to 35 of the 64 by 48
    // drawable. That puts (32, 24) and (20, 16) inside, (8, 24) to its left and (32, 4) outside
    // its rows.
    EXPECT_EQ(capture.pixel(32, 24), red);
    EXPECT_EQ(capture.pixel(20, 16), red);
    EXPECT_EQ(capture.pixel(0, 0), blue);
    EXPECT_EQ(capture.pixel(63, 47), blue);
    EXPECT_EQ(capture.pixel(8, 24), blue);
    EXPECT_EQ(capture.pixel(32, 4), blue);
    // The capture puts the layer back to framebuffer-only.
    EXPECT_TRUE(DeviceMTL::getCAMetalLayer()->framebufferOnly());
}

TEST_F(FrameTest, WriteMaskWritesTheChannelsItNames) {
    TextureMTL* target = makeTarget(4, 4);
    // White is drawn over transparent black, so a channel reads 255 where the mask lets it through
    // and 0 where it does not. RED | GREEN must therefore give {255, 255, 0, 0}.
    struct Case {
        ColorWriteMask mask;
        Pixel expected;
    };
    const Case cases[] = {
        {ColorWriteMask::ALL, {255, 255, 255, 255}},
        {ColorWriteMask::RED | ColorWriteMask::GREEN, {255, 255, 0, 0}},
        {ColorWriteMask::BLUE | ColorWriteMask::ALPHA, {0, 0, 255, 255}},
        {ColorWriteMask::GREEN, {0, 255, 0, 0}},
        {ColorWriteMask::NONE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        commands->beginFrame();
        // Every round starts from zero again; without this the target would still hold the white
        // of the round before and a masked channel could not be told from a written one.
        commands->beginRenderPass(clearPass({0, 0, 0, 0}, target));
        commands->endRenderPass();
        writeQuad(-1, -1, 1, 1, {255, 255, 255, 255});
        BlendDescriptor blend;
        blend.writeMask = c.mask;
        // A fresh pass without a clear, aimed at the same target: repeating the clear here could
        // hide whether the earlier pass was kept.
        RenderPassDescriptor pass;
        pass.colorAttachmentTexture = target;
        draw(pass, blend, 4, 4);
        commands->endFrame();
        EXPECT_EQ(readBack(target).pixel(1, 1), c.expected) << "mask " << uint32_t(c.mask);
    }
    target->release();
}

TEST_F(FrameTest, EachCaptureReadsItsOwnFrame) {
    backend_test::device().setFrameBufferOnly(false);
    Capture captures[2];
    const engine::Color4F colors[2] = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    // Both frames complete only after the second has been presented.
    mtl::testing::holdCompletions(true);
    for (int frame = 0; frame < 2; ++frame) {
        // Needed in each round, since a capture puts the layer back to framebuffer-only and the
        // next drawable must be readable too.
        backend_test::device().setFrameBufferOnly(false);
        commands->beginFrame();
        commands->beginRenderPass(clearPass(colors[frame]));
        commands->endRenderPass();
        // Each callback is bound to its own array element, which outlives the loop, unlike the
        // loop's other locals.
        Capture& capture = captures[frame];
        commands->captureScreen([&capture](const unsigned char* bytes, int width, int height) {
            capture.called = true;
            capture.width = size_t(width);
            capture.height = size_t(height);
            if (bytes) capture.bytes.assign(bytes, bytes + width * height * 4);
        });
        commands->endFrame();
    }
    // The hold has to be lifted before waiting, because the captures are delivered by the
    // completions being held back.
    mtl::testing::holdCompletions(false);
    finishGpuWork();

    ASSERT_TRUE(captures[0].called && captures[1].called);
    // The first capture must be red. If captures read whichever drawable is current on completion,
    // it would show the second frame's green.
    EXPECT_EQ(captures[0].pixel(5, 5), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(captures[1].pixel(5, 5), (Pixel{0, 255, 0, 255}));
}

TEST_F(FrameTest, DrawWithoutDepthStencilStateTestsNothing) {
    // The pass below asks for depth without naming a texture, so the default depth-stencil texture
    // is used. That one follows the drawable's size, and the target is made the same size to
    // match.
    TextureMTL* target = makeTarget(backend_test::kDrawableWidth, backend_test::kDrawableHeight);
    commands->beginFrame();
    RenderPassDescriptor pass = clearPass({0, 0, 0, 1}, target);
    pass.depthTestEnabled = true;
    pass.needClearDepth = true;
    // Clears depth to the far end; the quad lies at depth 0, so the depth values themselves would
    // not stand in its way.
    pass.clearDepthValue = 1.0f;
    commands->beginRenderPass(pass);
    commands->setViewport(0, 0, backend_test::kDrawableWidth, backend_test::kDrawableHeight);
    PipelineDescriptor descriptor;
    descriptor.programState = state;
    // Uses the pass with depth enabled, so that the pipeline state is built with the depth format
    // the encoder has.
    pipeline->update(descriptor, pass);
    commands->setRenderPipeline(pipeline);
    const uint16_t quadIndices[6] = {0, 1, 2, 3, 2, 1};
    indices->updateData(quadIndices, sizeof(quadIndices));
    writeQuad(-1, -1, 1, 1, {255, 255, 255, 255});
    commands->setVertexBuffer(vertices);
    commands->setIndexBuffer(indices);
    commands->setProgramState(state);

    // A state that passes nothing, then a draw with no state at all in the
    // same encoder: the second draw must not inherit the first one's test.
    DepthStencilDescriptor never;
    never.depthTestEnabled = true;
    never.depthCompareFunction = CompareFunction::NEVER;
    // The state is autoreleased, so there is nothing to release here. Its NEVER comparison rejects
    // each fragment and this first draw leaves no mark.
    commands->setDepthStencilState(backend_test::device().createDepthStencilState(never));
    commands->drawElements(PrimitiveType::TRIANGLE, IndexFormat::U_SHORT, 6, 0);
    commands->setDepthStencilState(nullptr);
    commands->drawElements(PrimitiveType::TRIANGLE, IndexFormat::U_SHORT, 6, 0);
    commands->endRenderPass();
    commands->endFrame();
    // White proves that the second draw got through. Black, the clear colour, would mean it was
    // still being tested with NEVER.
    EXPECT_EQ(readBack(target).pixel(10, 10), (Pixel{255, 255, 255, 255}));
    target->release();
}

TEST_F(FrameTest, SpriteProgramSamplesItsTexture) {
    TextureDescriptor descriptor;
    descriptor.width = 2;
    descriptor.height = 2;
    // Nearest filtering gives each pixel the colour of exactly one texel; linear filtering would
    // blend neighbours and break the exact comparisons below.
    descriptor.samplerDescriptor.magFilter = SamplerFilter::NEAREST;
    descriptor.samplerDescriptor.minFilter = SamplerFilter::NEAREST;
    TextureBackend* image = backend_test::device().newTexture(descriptor);
    // Rows top first: red, green / blue, white.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    static_cast<Texture2DBackend*>(image)->updateData(texels, 2, 2, 0);

    Program* program = ProgramCache::getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR);
    // This test needs its own program state because the fixture's is built for the program without
    // a texture. The pipeline and both buffers are shared with the fixture.
    auto* sprite = new ProgramState(program);
    VertexLayout& layout = *sprite->getVertexLayout();
    layout.setAttribute("a_position", size_t(program->getAttributeLocation(Attribute::POSITION)),
                        VertexFormat::FLOAT3, 0, false);
    layout.setAttribute("a_color", size_t(program->getAttributeLocation(Attribute::COLOR)),
                        VertexFormat::UBYTE4, 12, true);
    // Follows the colour: 12 + 4 = 16. The stride stays that of the complete vertex, the same
    // struct the fixture describes.
    layout.setAttribute("a_texCoord", size_t(program->getAttributeLocation(Attribute::TEXCOORD)),
                        VertexFormat::FLOAT2, 16, false);
    layout.setLayout(sizeof(engine::TexturedVertex));
    sprite->setUniform(sprite->getUniformLocation(Uniform::MVP_MATRIX), kIdentity,
                       sizeof(kIdentity));
    // Binds the image to texture slot 0 at the location the program reports for its texture
    // uniform.
    sprite->setTexture(sprite->getUniformLocation(Uniform::TEXTURE), 0, image);

    TextureMTL* target = makeTarget(4, 4);
    commands->beginFrame();
    RenderPassDescriptor pass = clearPass({0, 0, 0, 0}, target);
    commands->beginRenderPass(pass);
    commands->setViewport(0, 0, 4, 4);
    PipelineDescriptor pipelineDescriptor;
    pipelineDescriptor.programState = sprite;
    pipeline->update(pipelineDescriptor, pass);
    commands->setRenderPipeline(pipeline);

    engine::TexturedQuad quad;
    // White vertex colours leave the sampled texel unchanged. The texture's v runs from 0 at the
    // top vertices to 1 at the bottom ones, so the first row of texels belongs at the top of the
    // target.
    quad.tl = {{-1, 1, 0}, {255, 255, 255, 255}, 0, 0};
    quad.bl = {{-1, -1, 0}, {255, 255, 255, 255}, 0, 1};
    quad.tr = {{1, 1, 0}, {255, 255, 255, 255}, 1, 0};
    quad.br = {{1, -1, 0}, {255, 255, 255, 255}, 1, 1};
    vertices->updateData(&quad, sizeof(quad));
    const uint16_t quadIndices[6] = {0, 1, 2, 3, 2, 1};
    indices->updateData(quadIndices, sizeof(quadIndices));
    commands->setVertexBuffer(vertices);
    commands->setIndexBuffer(indices);
    commands->setProgramState(sprite);
    commands->drawElements(PrimitiveType::TRIANGLE, IndexFormat::U_SHORT, 6, 0);
    commands->endRenderPass();
    commands->endFrame();

    const Capture capture = readBack(target);
    // Each texel covers a 2 by 2 block of the 4 by 4 target, so one pixel per corner identifies
    // all four texels. Pixel (0, 3) has its centre at u = 0.125, v = 0.875, which is the first
    // texel of the second row: blue. A vertical flip would swap it with red.
    EXPECT_EQ(capture.pixel(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(capture.pixel(3, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(capture.pixel(0, 3), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(capture.pixel(3, 3), (Pixel{255, 255, 255, 255}));
    target->release();
    sprite->release();
    image->release();
}

TEST_F(FrameTest, IndexWidthAndUnknownPrimitivesDrawTriangles) {
    TextureMTL* target = makeTarget(8, 8);
    // Both widths must give the same picture. Read at the wrong width the indices fail visibly: on
    // a little-endian machine the 16-bit pair 0, 1 becomes 65536 as one 32-bit index, and the
    // 32-bit values read as 0, 0, 1, 0, 2, 0 give triangles with no area.
    for (bool indexed32 : {false, true}) {
        commands->beginFrame();
        commands->beginRenderPass(clearPass({0, 0, 0, 1}, target));
        commands->endRenderPass();
        // The right half, in green.
        writeQuad(0, -1, 1, 1, {0, 255, 0, 255});
        RenderPassDescriptor pass;
        pass.colorAttachmentTexture = target;
        // The value 7 stands for a primitive type the backend does not know; it must still draw
        // triangles and not be skipped.
        draw(pass, BlendDescriptor{}, 8, 8, indexed32, PrimitiveType(7));
        commands->endFrame();
        const Capture capture = readBack(target);
        // The quad from x = 0 to 1 covers columns 4 to 7 of 8, so column 6 is green and column 1
        // keeps the black clear.
        EXPECT_EQ(capture.pixel(6, 3), (Pixel{0, 255, 0, 255})) << indexed32;
        EXPECT_EQ(capture.pixel(1, 3), (Pixel{0, 0, 0, 255})) << indexed32;
    }
    target->release();
}

// A callback uniform is written when the draw is issued, after every write
// made before; a state that never had one draws with what was written.
TEST_F(FrameTest, CallbackUniformIsWrittenAtTheDraw) {
    TextureMTL* target = makeTarget(8, 8);
    // Moves x by +1: the quad on the left half lands on the right half.
    const float shifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    int calls = 0;
    // The round without a callback has to come first: once registered, the callback stays with the
    // program state, and it leaves the shifted matrix there.
    for (bool withCallback : {false, true}) {
        if (withCallback) {
            const UniformLocation mvp = state->getUniformLocation(Uniform::MVP_MATRIX);
            state->getCallbackUniforms()[mvp] = [&](ProgramState* drawn,
                                                    const UniformLocation& location) {
                ++calls;
                // Writes to the very state being drawn and replaces the identity set by the
                // fixture. If the write came after the uniforms had been handed to the encoder,
                // the quad would stay on the left.
                drawn->setUniform(location, shifted, sizeof(shifted));
            };
        }
        commands->beginFrame();
        commands->beginRenderPass(clearPass({0, 0, 0, 1}, target));
        commands->endRenderPass();
        writeQuad(-1, -1, 0, 1, {0, 255, 0, 255});
        RenderPassDescriptor pass;
        pass.colorAttachmentTexture = target;
        draw(pass, BlendDescriptor{}, 8, 8);
        commands->endFrame();
        const Capture capture = readBack(target);
        const Pixel green = {0, 255, 0, 255};
        const Pixel black = {0, 0, 0, 255};
        // Unshifted, the quad covers columns 0 to 3; moved by 1 in clip space, which is half the
        // width, it covers columns 4 to 7. Checking both sides shows that it moved and was not
        // merely widened.
        EXPECT_EQ(capture.pixel(1, 3), withCallback ? black : green) << withCallback;
        EXPECT_EQ(capture.pixel(6, 3), withCallback ? green : black) << withCallback;
    }
    // One draw was made with the callback in place, so it must have run exactly once.
    EXPECT_EQ(calls, 1);
    target->release();
}

TEST_F(FrameTest, EqualPassesShareAnEncoder) {
    commands->beginFrame();
    RenderPassDescriptor pass = clearPass({0, 0, 0, 1});
    commands->beginRenderPass(pass);
    // Held, so that a new encoder cannot take the first one's address.
    const mtl::Ptr<mtl::RenderCommandEncoder> first = commands->getRenderCommandEncoder();
    ASSERT_TRUE(first);
    commands->endRenderPass();
    // Ending a pass does not close the encoder. An equal descriptor continues in it, which also
    // means that the clear is not carried out again.
    commands->beginRenderPass(pass);
    EXPECT_EQ(commands->getRenderCommandEncoder().get(), first.get());
    // The pass names no colour texture, so the target size is the drawable's.
    EXPECT_EQ(commands->getRenderTargetWidth(), backend_test::kDrawableWidth);
    EXPECT_EQ(commands->getRenderTargetHeight(), backend_test::kDrawableHeight);
    commands->endRenderPass();

    // A different clear colour is enough to make the passes unequal, and a clear can only happen
    // when an encoder starts.
    pass.clearColorValue.r = 0.5f;
    commands->beginRenderPass(pass);
    EXPECT_NE(commands->getRenderCommandEncoder().get(), first.get());
    commands->endRenderPass();
    commands->endFrame();
    // Ending the frame must let go of the encoder, so that the next frame cannot continue in it.
    EXPECT_FALSE(commands->getRenderCommandEncoder());
}

TEST_F(FrameTest, EqualPipelineDescriptionsBuildOneState) {
    commands->beginFrame();
    const RenderPassDescriptor pass;
    commands->beginRenderPass(pass);
    PipelineDescriptor descriptor;
    descriptor.programState = state;
    pipeline->update(descriptor, pass);
    const auto first = pipeline->getMTLRenderPipelineState();
    ASSERT_TRUE(first);
    // The same description a second time must find the cached state: the pointer is unchanged and
    // the count stays at 1.
    pipeline->update(descriptor, pass);
    EXPECT_EQ(pipeline->getMTLRenderPipelineState(), first);
    EXPECT_EQ(pipeline->getCachedStateCount(), 1u);

    // The attribute index is not part of the description: a layout that
    // differs only there shares the state.
    const VertexLayout& layout = *state->getVertexLayout();
    // A second state for the same program, so the layout is the one thing that could tell the two
    // descriptions apart.
    ProgramState* other = new ProgramState(state->getProgram());
    other->getVertexLayout()->setLayout(layout.getStride());
    for (const char* name : {"a_position", "a_color"}) {
        const VertexLayout::Attribute& attribute = layout.getAttributes().at(name);
        // Only the index is moved, by 3; name, format, offset and normalisation are copied, as is
        // the stride above.
        other->getVertexLayout()->setAttribute(name, attribute.index + 3, attribute.format,
                                               attribute.offset, attribute.needToBeNormallized);
    }
    descriptor.programState = other;
    pipeline->update(descriptor, pass);
    EXPECT_EQ(pipeline->getMTLRenderPipelineState(), first);

    // Blending is.
    descriptor.programState = state;
    descriptor.blendDescriptor.blendEnabled = true;
    // The number 10 is cast on purpose and must come out as Zero in the native descriptor, as
    // checked below.
    descriptor.blendDescriptor.sourceRGBBlendFactor = BlendFactor(10);
    descriptor.blendDescriptor.destinationRGBBlendFactor = BlendFactor::ONE_MINUS_SRC_ALPHA;
    pipeline->update(descriptor, pass);
    const auto blended = pipeline->getMTLRenderPipelineState();
    ASSERT_TRUE(blended);
    EXPECT_NE(blended, first);
    // Two states now: going back to the first program state did not add one, and neither did the
    // layout with other indices.
    EXPECT_EQ(pipeline->getCachedStateCount(), 2u);
    const auto& attachment = blended->descriptor().colorAttachments[0];
    EXPECT_TRUE(attachment.blendingEnabled);
    EXPECT_EQ(attachment.sourceRGBBlendFactor, mtl::BlendFactor::Zero);
    EXPECT_EQ(attachment.destinationRGBBlendFactor, mtl::BlendFactor::OneMinusSourceAlpha);
    // Without a colour texture the format is taken from the drawable, here BGRA8; without depth
    // testing there is no depth format at all.
    EXPECT_EQ(attachment.pixelFormat, mtl::PixelFormat::BGRA8Unorm);
    EXPECT_EQ(blended->descriptor().depthAttachmentPixelFormat, mtl::PixelFormat::Invalid);

    commands->endRenderPass();
    commands->endFrame();
    other->release();
}

TEST_F(FrameTest, DepthTestWithoutTextureUsesTheDefaultDepthStencilFormat) {
    commands->beginFrame();
    RenderPassDescriptor pass;
    // Enabling the depth test is what brings in a depth attachment, although no texture is given
    // for it.
    pass.depthTestEnabled = true;
    pass.needClearDepth = true;
    pass.clearDepthValue = 1.0f;
    commands->beginRenderPass(pass);
    PipelineDescriptor descriptor;
    descriptor.programState = state;
    pipeline->update(descriptor, pass);
    ASSERT_TRUE(pipeline->getMTLRenderPipelineState());
    const auto& metal = pipeline->getMTLRenderPipelineState()->descriptor();
    // One combined texture serves as depth and stencil, so both attachments must name the same
    // format. A mismatch with the encoder's attachments would make the pipeline state unusable in
    // this pass.
    EXPECT_EQ(metal.depthAttachmentPixelFormat, mtl::PixelFormat::Depth32Float_Stencil8);
    EXPECT_EQ(metal.stencilAttachmentPixelFormat, mtl::PixelFormat::Depth32Float_Stencil8);
    commands->endRenderPass();
    commands->endFrame();
}

TEST_F(FrameTest, FourthFrameWaitsForTheFirstToComplete) {
    // With completions held back, the first three frames remain in flight; they must all be
    // accepted without blocking.
    mtl::testing::holdCompletions(true);
    for (int frame = 0; frame < 3; ++frame) {
        commands->beginFrame();
        commands->endFrame();
    }
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The flag is raised before the hold is lifted. The other way round, beginFrame could
        // return between the two steps and the check would fail although the wait had worked.
        released = true;
        mtl::testing::holdCompletions(false);
    });
    commands->beginFrame();
    // Holds only if beginFrame really blocked until the releaser ran; had it returned at once, the
    // flag would still be false during the 200 milliseconds of sleep.
    EXPECT_TRUE(released);
    // The thread uses locals by reference, so it must be finished before they go out of scope.
    releaser.join();
    commands->endFrame();
}

TEST(CommandBufferGeometryTest, ViewportOriginMovesToTheTop) {
    const mtl::Viewport viewport = CommandBufferMTL::toMTLViewport(0, 0, 100, 50, 1136);
    EXPECT_EQ(viewport.originX, 0.0);
    // The input is measured from the bottom of a target 1136 high and Metal measures from the top:
    // 1136 - 0 - 50 = 1086.
    EXPECT_EQ(viewport.originY, 1086.0);
    EXPECT_EQ(viewport.width, 100.0);
    EXPECT_EQ(viewport.height, 50.0);
    EXPECT_EQ(viewport.znear, -1.0);
    EXPECT_EQ(viewport.zfar, 1.0);
}

TEST(CommandBufferGeometryTest, ScissorIsFlippedAndClampedToTheTarget) {
    struct Case {
        bool enabled;
        float x, y, width, height;
        size_t expectX, expectY, expectWidth, expectHeight;
    };
    // Input is measured from the bottom-left of a 640 by 480 target. A disabled scissor gives the
    // full target. For y = 20 and height 50 the flipped y is 480 - 20 - 50 = 410. Starting at x =
    // -10 with width 20 leaves 10 columns from 0, and starting at y = 470 with height 30 leaves
    // the 10 rows below 480, which end up at the top, y = 0.
    const Case cases[] = {
        {false, 5, 5, 5, 5, 0, 0, 640, 480},
        {true, 10, 20, 100, 50, 10, 410, 100, 50},
        {true, -10, 0, 20, 30, 0, 450, 10, 30},
        {true, 700, 0, 20, 30, 700 > 640 ? 640 : 0, 450, 0, 0},
        {true, 0, 470, 10, 30, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        const mtl::ScissorRect rect =
            CommandBufferMTL::toMTLScissorRect(c.enabled, c.x, c.y, c.width, c.height, 640, 480);
        EXPECT_EQ(rect.width, c.expectWidth) << c.x << "," << c.y;
        EXPECT_EQ(rect.height, c.expectHeight) << c.x << "," << c.y;
        // An empty rectangle, such as the one starting at x = 700, covers no pixels, so its origin
        // is not pinned down; only its zero size is.
        if (c.expectWidth > 0) {
            EXPECT_EQ(rect.x, c.expectX) << c.x << "," << c.y;
            EXPECT_EQ(rect.y, c.expectY) << c.x << "," << c.y;
        }
    }
}

}  // namespace
