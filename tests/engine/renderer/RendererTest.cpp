/*
 * Draws small scenes and checks the pixels, the draw counters and the state that callbacks see.
 * RendererTest sends each scene through frame(), which begins a frame on a 32 x 32 target, lets
 * the test queue commands, adds a clear, renders and reads the target back; the capture and
 * undrawn-queue tests drive the renderer by hand instead. Commands are queued by address and run
 * only in render(), so they and what they point at have to outlive that call. The later tests
 * cover sorting on a bare RenderQueue, then use the shared renderer for 3D state, groups and
 * visibility. That renderer and the visiting camera outlast a test, so the tests clear the camera
 * after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/Camera.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CaptureScreenCallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/ProgramState.h"

namespace {

using engine::BlendFunc;
using engine::CallbackCommand;
using engine::Color4B;
using engine::Color4F;
using engine::Mat4;
using engine::Rect;
using engine::RenderCommand;
using engine::Renderer;
using engine::RenderQueue;
using engine::TexturedQuad;
using engine::TrianglesCommand;
using render_test::Pixel;
using render_test::pixelAt;

// The side of the square target. The quads and sample points below are plain numbers chosen for
// 32, so changing this means reworking them.
constexpr int kSize = 32;
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Pixel kBlack{0, 0, 0, 255};

// Turns a vertex colour into the form read back from the target, so both can be compared with
// near().
Pixel rgba(const Color4B& c) {
    return Pixel{c.r, c.g, c.b, c.a};
}

// Two triangles that share the edge between vertices 1 and 2. The values are 16-bit, matching the
// index format of the buffers they are copied to.
unsigned short kQuadIndices[6] = {0, 1, 2, 3, 2, 1};

// A quad drawn through a triangles command, as a sprite draws itself.
struct Sprite {
    TexturedQuad quad;
    TrianglesCommand command;

    // Sets the program state before init(), which works out the material from it. The command is
    // queued by address and the triangles point into this object's quad, so a Sprite must not move
    // or die between this call and the end of the frame.
    void queue(Renderer* renderer, float globalOrder, engine::Texture2D* texture,
               engine::backend::ProgramState* state, const Mat4& transform = Mat4::IDENTITY,
               const BlendFunc& blend = BlendFunc::DISABLE) {
        command.getPipelineDescriptor().programState = state;
        TrianglesCommand::Triangles triangles;
        // Passes the quad as an array of four vertices starting at tl, which relies on its corners
        // lying one after another in memory.
        triangles.verts = &quad.tl;
        triangles.indices = kQuadIndices;
        triangles.vertCount = 4;
        triangles.indexCount = 6;
        command.init(globalOrder, texture, blend, triangles, transform, 0);
        renderer->addCommand(&command);
    }
};

// Draws into a 32 x 32 render target through a renderer of its own (so that
// its buffer pool and batch array start fresh) or through the Director's.
class RendererTest : public render_test::GpuTest {
protected:
    // The base class goes first, as the renderer and the textures are made on the GPU it prepares.
    void SetUp() override {
        GpuTest::SetUp();
        own = std::make_unique<Renderer>();
        own->init();
        target = render_test::makeRenderTarget(kSize, kSize);
        white = render_test::makeWhiteTexture();
        state = render_test::makeSpriteState(white, kSize, kSize);
    }
    void TearDown() override {
        // The renderer goes before the objects it drew with, and all of them before the base class
        // tears down.
        own.reset();
        state->release();
        white->release();
        target->release();
        GpuTest::TearDown();
    }

    // One frame into the target: a black clear (queued last, drawn first),
    // what `queue` adds, the render; answers the target's pixels.
    render_test::Bytes frame(Renderer* renderer, const std::function<void()>& queue) {
        // The target and viewport are set inside the frame and before anything is queued.
        // Resetting the statistics here makes the counters cover this frame alone.
        renderer->beginFrame();
        renderer->setRenderTarget(engine::RenderTargetFlag::COLOR, target, nullptr, nullptr);
        renderer->setViewPort(0, 0, kSize, kSize);
        renderer->clearDrawStats();
        queue();
        // The global order of -10000 lies below each order the tests use, which brings the clear
        // to the front. Its alpha of 1 makes untouched pixels equal to kBlack. The clear does not
        // show up in the batch counter.
        renderer->clear(uint32_t(engine::ClearFlag::COLOR), Color4F(0, 0, 0, 1), 1.0f, 0,
                        -10000.0f);
        renderer->render();
        renderer->endFrame();
        // The pixels are read after endFrame(), once the frame's work has been handed over.
        return render_test::readBack(target);
    }

    std::unique_ptr<Renderer> own;
    engine::Texture2D* target = nullptr;
    engine::Texture2D* white = nullptr;
    engine::backend::ProgramState* state = nullptr;
};

TEST_F(RendererTest, RunsOfOneMaterialDrawAsOneBatchUntilACallbackSplitsThem) {
    struct Case {
        const char* name;
        bool callbackBetween;
        uint32_t batches;
    };
    for (const Case& c : {Case{"one run", false, 1}, Case{"split by a callback", true, 2}}) {
        SCOPED_TRACE(c.name);
        Sprite sprites[3];
        // Ten wide and eleven apart, the quads cover 0 to 10, 11 to 21 and 22 to 32, leaving pixel
        // columns 10 and 21 black. Vertices joined into one batch must keep those gaps.
        const float lefts[3] = {0, 11, 22};
        for (int i = 0; i < 3; ++i) {
            sprites[i].quad = render_test::makeQuad(Rect(lefts[i], 0, 10, kSize), kGreen);
        }
        std::vector<std::string> order;
        CallbackCommand callback;
        // The same global order as the sprites, so it runs where it was queued: after the first
        // sprite and before the second. What was gathered until then has to be drawn first, which
        // gives two batches.
        callback.init(0);
        callback.func = [&] { order.push_back("callback"); };

        const auto pixels = frame(own.get(), [&] {
            sprites[0].queue(own.get(), 0, white, state);
            if (c.callbackBetween) own->addCommand(&callback);
            sprites[1].queue(own.get(), 0, white, state);
            sprites[2].queue(own.get(), 0, white, state);
        });

        // Equal ids are what allows the sprites to share a draw, so the count of one batch rests
        // on this.
        EXPECT_EQ(sprites[0].command.getMaterialID(), sprites[2].command.getMaterialID());
        EXPECT_EQ(own->getDrawnBatches(), c.batches);
        // Three quads of six indices each make 18, whether or not the callback splits them.
        EXPECT_EQ(own->getDrawnVertices(), 18u) << "the counter counts indices";
        EXPECT_EQ(order.size(), c.callbackBetween ? 1u : 0u);
        for (int x : {5, 16, 27}) {
            EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, x, 16), rgba(kGreen))) << x;
        }
        EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, 10, 16), kBlack));
    }
}

// Sprites of two textures and two blends at three global orders: a draw
// ends where the texture or the blend changes between neighbours in drawing
// order, which the global order sets before the visit's order does.
TEST_F(RendererTest, ADrawEndsWhereTheTextureOrBlendOfTheNextCommandInDrawingOrderDiffers) {
    struct Quad {
        float globalOrder;
        bool otherTexture;
        bool blended;
    };
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        uint32_t batches;
    };
    // The count goes up wherever neighbours differ after sorting. With orders 1, 0, 1 the odd
    // texture is drawn first and the other two meet, giving 2 draws. Orders -1, 0 and 1 give 3
    // draws with one material, because negative, zero and positive commands are kept in separate
    // queues and nothing is joined across them.
    const std::vector<Case> cases = {
        {"one material", {{0, false, false}, {0, false, false}, {0, false, false}}, 1},
        {"a texture between", {{0, false, false}, {0, true, false}, {0, false, false}}, 3},
        {"a blend between", {{0, false, false}, {0, false, true}, {0, false, false}}, 3},
        {"two of each in runs",
         {{0, false, false}, {0, false, false}, {0, true, false}, {0, true, false}},
         2},
        {"the order brings one texture together",
         {{1, false, false}, {0, true, false}, {1, false, false}},
         2},
        {"each order draws on its own", {{-1, false, false}, {0, false, false}, {1, false, false}},
         3},
    };
    // White like the first texture, so the picture stays the same and only the batch count can
    // tell the two apart.
    engine::Texture2D* other = render_test::makeWhiteTexture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sized once and not grown afterwards, so the command addresses handed to the renderer
        // stay valid.
        std::vector<Sprite> sprites(c.quads.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i].quad =
                render_test::makeQuad(Rect(float(i) * 8.0f, 0, 6, kSize), kGreen);
        }
        const auto pixels = frame(own.get(), [&] {
            for (size_t i = 0; i < sprites.size(); ++i) {
                const Quad& q = c.quads[i];
                // Green at full alpha comes out the same with premultiplied blending as with none,
                // so one expected colour fits each case.
                sprites[i].queue(own.get(), q.globalOrder, q.otherTexture ? other : white, state,
                                 Mat4::IDENTITY,
                                 q.blended ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::DISABLE);
            }
        });
        EXPECT_EQ(own->getDrawnBatches(), c.batches);
        EXPECT_EQ(own->getDrawnVertices(), uint32_t(6 * sprites.size()));
        for (size_t i = 0; i < sprites.size(); ++i) {
            // Quad i covers 8i to 8i + 6, so 8i + 3 is its middle.
            EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, int(i) * 8 + 3, 16), rgba(kGreen)))
                << i;
        }
    }
    other->release();
}

TEST_F(RendererTest, GlobalOrderDecidesStackingAndEqualOrdersKeepArrival) {
    // Queued in an order that differs from the stacking; the clear is queued
    // last and still draws first.
    Sprite blue, red, green, yellow;
    // Blue covers 12 to 32, red 0 to 20, green 6 to 26 and yellow 26 to 32, so neighbours overlap
    // and the colour on top reveals the drawing order.
    blue.quad = render_test::makeQuad(Rect(12, 0, 20, kSize), kBlue);
    red.quad = render_test::makeQuad(Rect(0, 0, 20, kSize), kRed);
    green.quad = render_test::makeQuad(Rect(6, 0, 20, kSize), kGreen);
    yellow.quad = render_test::makeQuad(Rect(26, 0, 6, kSize), kYellow);

    const auto pixels = frame(own.get(), [&] {
        blue.queue(own.get(), 1, white, state);
        red.queue(own.get(), -1, white, state);
        green.queue(own.get(), 0, white, state);
        yellow.queue(own.get(), 1, white, state);
    });

    struct Expected {
        int x;
        Color4B color;
    };
    // At 3 there is only red. At 9 green (order 0) covers red (-1), and at 15 blue (1) covers
    // both. At 23 blue still covers green, though it was queued first. At 29 blue and yellow share
    // order 1, and yellow wins because it came later.
    for (const Expected& e : {Expected{3, kRed}, Expected{9, kGreen}, Expected{15, kBlue},
                              Expected{23, kBlue}, Expected{29, kYellow}}) {
        EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, e.x, 8), rgba(e.color))) << e.x;
    }
}

TEST_F(RendererTest, EachCommandsTransformPlacesItsVerticesAndKeepsTheirColours) {
    // Column-major: the columns are the images of x, y and z, then the
    // translation.
    const auto matrix = [](float xx, float xy, float yx, float yy, float tx, float ty) {
        // Writes the x and y columns and the translation; the other elements keep the values a new
        // Mat4 has.
        Mat4 m;
        m.m[0] = xx, m.m[1] = xy, m.m[4] = yx, m.m[5] = yy, m.m[12] = tx, m.m[13] = ty;
        return m;
    };
    struct Case {
        const char* name;
        Rect rect;
        Mat4 transform;
        Color4B color;
        int insideX, outsideX;
    };
    // Each inside point is missed if the transform is left out or half applied. The second quad
    // grows from 4 x 16 to 8 x 32 and lands on 8 to 16: without the scaling, column 12 would lie
    // just past its edge, and row 8, counted from the top, would lie above it.
    const Case cases[] = {
        {"moved", Rect(0, 0, 8, kSize), matrix(1, 0, 0, 1, 16, 0), kRed, 20, 4},
        {"scaled and moved", Rect(0, 0, 4, 16), matrix(2, 0, 0, 2, 8, 0), kGreen, 12, 20},
        // A quarter turn takes x to y and y to -x: x from -8 to 0, then 16 to 24.
        {"turned and moved", Rect(0, 0, kSize, 8), matrix(0, 1, -1, 0, 24, 0), kBlue, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        sprite.quad = render_test::makeQuad(c.rect, c.color);
        const auto pixels =
            frame(own.get(), [&] { sprite.queue(own.get(), 0, white, state, c.transform); });
        EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, c.insideX, 8), rgba(c.color)));
        EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, c.outsideX, 8), kBlack));
    }
}

TEST_F(RendererTest, SeventyThousandVerticesUseTwoBufferPairsAndTheNextFrameStartsAtTheFirst) {
    // 35 quad commands of 500 quads: 70000 vertices. Only the last quad of
    // the last command shows, so the picture proves the second pair drew.
    constexpr int kCommands = 35;
    // At four vertices a quad, one command adds 2000, so 35 commands pass the 65536 vertices that
    // 16-bit indices can address in one pair.
    constexpr int kQuads = 500;
    // Quads without area cover no pixel but still fill the buffers like others.
    std::vector<TexturedQuad> quads(size_t(kCommands * kQuads),
                                    render_test::makeQuad(Rect(0, 0, 0, 0), kRed));
    quads.back() = render_test::makeQuad(Rect(0, 0, kSize, kSize), kBlue);
    std::vector<engine::QuadCommand> commands(kCommands);

    // Neither of the expected indices, so a probe that never ran cannot pass for one that did.
    size_t pairDuringFrame = 99;
    const auto pixels = frame(own.get(), [&] {
        for (int i = 0; i < kCommands; ++i) {
            commands[size_t(i)].getPipelineDescriptor().programState = state;
            commands[size_t(i)].init(0, white, BlendFunc::DISABLE, &quads[size_t(i * kQuads)],
                                     kQuads, Mat4::IDENTITY, 0);
            own->addCommand(&commands[size_t(i)]);
        }
        // Order 1 puts the probe after all the quad commands at 0, so it runs when they have been
        // drawn and the second pair is still the current one. The pair index has to be read during
        // the frame, as the end of it sets the index back to 0.
        CallbackCommand* probe = new CallbackCommand();
        probe->init(1);
        // The pointer is captured by value, since the local variable is gone by the time render()
        // runs the callback.
        probe->func = [&, probe] {
            pairDuringFrame = own->getTriangleBufferPairIndex();
            delete probe;
        };
        own->addCommand(probe);
    });

    EXPECT_EQ(pairDuringFrame, 1u);
    EXPECT_EQ(own->getTriangleBufferPairCount(), 2u);
    EXPECT_EQ(own->getTriangleBufferPairIndex(), 0u) << "the frame's end rewinds the pool";
    // 35 x 500 x 6 = 105000 indices, with nothing lost where the pairs change.
    EXPECT_EQ(own->getDrawnVertices(), uint32_t(kCommands * kQuads * 6));
    EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, 16, 16), rgba(kBlue)));

    Sprite small;
    small.quad = render_test::makeQuad(Rect(0, 0, kSize, kSize), kGreen);
    // A frame that needs four vertices must draw correctly from the first pair, which still holds
    // data from the busy frame.
    const auto next = frame(own.get(), [&] { small.queue(own.get(), 0, white, state); });
    EXPECT_EQ(own->getTriangleBufferPairCount(), 2u) << "pairs are kept for the busiest frame";
    EXPECT_TRUE(render_test::near(pixelAt(next, kSize, 16, 16), rgba(kGreen)));
}

TEST_F(RendererTest, ATrianglesCommandLargerThanABufferPairIsDrawnInPieces) {
    // 70000 vertices (16-bit indices reach the first 65536) and 98310
    // indices: everything but the last quad is red on the left half; the
    // last quad, blue on the right half, lies beyond the first pair's
    // indices.
    std::vector<engine::TexturedVertex> verts(70000);
    const TexturedQuad red = render_test::makeQuad(Rect(0, 0, kSize / 2, kSize), kRed);
    const TexturedQuad blue = render_test::makeQuad(Rect(kSize / 2, 0, kSize / 2, kSize), kBlue);
    // Red takes vertices 0 to 3 and blue 65532 to 65535, the last four a 16-bit index can name.
    // The vertices after those only make the command larger than one pair.
    for (size_t i = 0; i < 4; ++i) {
        verts[i] = (&red.tl)[i];
        verts[65532 + i] = (&blue.tl)[i];
    }
    std::vector<unsigned short> indices;
    for (int k = 0; k < 16384; ++k) {
        // Quad 1 has all its vertices at the origin: it draws nothing.
        const int quad = k == 0 ? 0 : 1;
        for (unsigned short i : kQuadIndices) indices.push_back(uint16_t(quad * 4 + i));
    }
    for (unsigned short i : kQuadIndices) indices.push_back(uint16_t(65532 + i));
    // 16384 quads of six indices make 98304, and the blue quad adds the last 6.
    ASSERT_EQ(indices.size(), 98310u);

    TrianglesCommand command;
    const auto pixels = frame(own.get(), [&] {
        command.getPipelineDescriptor().programState = state;
        TrianglesCommand::Triangles triangles;
        triangles.verts = verts.data();
        triangles.indices = indices.data();
        triangles.vertCount = int(verts.size());
        triangles.indexCount = int(indices.size());
        command.init(0, white, BlendFunc::DISABLE, triangles, Mat4::IDENTITY, 0);
        own->addCommand(&command);
    });

    // One command, two draws: the piece that fills the first pair and the remainder. Blue on the
    // right proves that the second piece found its vertices, although they sit far from the start
    // of the array.
    EXPECT_EQ(own->getDrawnBatches(), 2u);
    EXPECT_EQ(own->getDrawnVertices(), 98310u);
    EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, 4, 16), rgba(kRed)));
    EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, 28, 16), rgba(kBlue)));
}

TEST_F(RendererTest, QuadCommandsBeyondTheSharedIndicesDrawEveryQuadWithoutRegrowing) {
    // 12000 quads need 72000 indices; the shared array stops at 65536.
    std::vector<TexturedQuad> quads(12000, render_test::makeQuad(Rect(0, 0, 0, 0), kRed));
    quads.back() = render_test::makeQuad(Rect(0, 0, kSize, kSize), kBlue);
    engine::QuadCommand command;
    command.getPipelineDescriptor().programState = state;

    const unsigned short* shared = nullptr;
    // Repeated so that a command which asks for more than the array can hold would show up as a
    // new array in the second or third frame.
    for (int frameIndex = 0; frameIndex < 3; ++frameIndex) {
        const auto pixels = frame(own.get(), [&] {
            command.init(0, white, BlendFunc::DISABLE, quads.data(), int(quads.size()),
                         Mat4::IDENTITY, 0);
            own->addCommand(&command);
        });
        EXPECT_EQ(command.getIndexCount(), 72000);
        EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, 16, 16), rgba(kBlue)));
        // Noted after the first frame, because the array may still grow during that one.
        if (frameIndex == 0) shared = engine::QuadCommand::getSharedIndices();
        EXPECT_EQ(engine::QuadCommand::getSharedIndices(), shared)
            << "the shared array is not made anew for a command it can never hold";
        // The upper limit of the shared array, less than the 72000 indices the command draws with.
        EXPECT_EQ(engine::QuadCommand::getSharedIndexCount(), 65536);
    }

    // More quads than 16-bit indices reach are cut down to those they reach.
    std::vector<TexturedQuad> tooMany(20000, render_test::makeQuad(Rect(0, 0, 0, 0), kRed));
    engine::QuadCommand clamped;
    clamped.getPipelineDescriptor().programState = state;
    // The pixels are ignored here, since the quads have no area; the counts after init() are what
    // matters.
    frame(own.get(), [&] {
        clamped.init(0, white, BlendFunc::DISABLE, tooMany.data(), int(tooMany.size()),
                     Mat4::IDENTITY, 0);
        own->addCommand(&clamped);
    });
    // 65536 vertices make 16384 quads, and those need 16384 x 6 = 98304 indices. The other 3616
    // quads are dropped.
    EXPECT_EQ(clamped.getVertexCount(), 65536);
    EXPECT_EQ(clamped.getIndexCount(), 98304);
}

TEST_F(RendererTest, FiveHundredBatchesInOneFlushGrowTheBatchArrayToSevenHundred) {
    std::vector<Sprite> sprites(500);
    frame(own.get(), [&] {
        for (Sprite& sprite : sprites) {
            sprite.quad = render_test::makeQuad(Rect(0, 0, 1, 1), kRed);
            // Set before queue() calls init(), so that init() already treats the command as one
            // drawn alone. Otherwise the 500 sprites would share a material and end up in a single
            // batch.
            sprite.command.setSkipBatching(true);
            sprite.queue(own.get(), 0, white, state);
        }
    });
    EXPECT_EQ(own->getDrawnBatches(), 500u);
    // The array ends up larger than the 500 batches needed. The exact figure depends on a renderer
    // that starts fresh, which is why the fixture makes its own.
    EXPECT_EQ(own->getTriangleBatchCapacity(), 700);
}

TEST_F(RendererTest, CustomCommandsDrawTheirOwnBuffersBetweenTheirCallbacks) {
    const TexturedQuad quad = render_test::makeQuad(Rect(0, 0, kSize, kSize / 2), kYellow);
    engine::CustomCommand command;
    command.init(0);
    command.getPipelineDescriptor().programState = state;
    // Room for exactly one quad: four vertices here and six 16-bit indices below, the sizes that
    // the two updates fill completely.
    command.createVertexBuffer(sizeof(engine::TexturedVertex), 4,
                               engine::backend::BufferUsage::STATIC);
    command.createIndexBuffer(engine::backend::IndexFormat::U_SHORT, 6,
                              engine::backend::BufferUsage::STATIC);
    command.updateVertexBuffer(&quad, sizeof(quad));
    command.updateIndexBuffer(kQuadIndices, sizeof(kQuadIndices));

    // Without buffers nothing is drawn, but the callbacks still bracket it.
    engine::CustomCommand empty;
    empty.init(0);
    empty.getPipelineDescriptor().programState = state;

    std::vector<std::string> calls;
    command.setBeforeCallback([&] { calls.push_back("before"); });
    command.setAfterCallback([&] { calls.push_back("after"); });
    empty.setAfterCallback([&] { calls.push_back("empty after"); });

    const auto pixels = frame(own.get(), [&] {
        // Both commands have order 0, so they run in the order they are added, and the list of
        // calls can be compared as a whole.
        own->addCommand(&command);
        own->addCommand(&empty);
    });

    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "empty after"}));
    // The command without buffers adds nothing to the counters, although its callback ran.
    EXPECT_EQ(own->getDrawnBatches(), 1u);
    EXPECT_EQ(own->getDrawnVertices(), 6u);
    // Bottom half yellow; rows are read top first.
    EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, 16, 24), rgba(kYellow)));
    EXPECT_TRUE(render_test::near(pixelAt(pixels, kSize, 16, 8), kBlack));
}

TEST_F(RendererTest, ACaptureCommandReceivesTheFramesPixels) {
    std::vector<uint8_t> captured;
    int width = 0;
    int height = 0;
    engine::CaptureScreenCallbackCommand capture;
    // Order 1 places the capture behind the clear, so it sees a finished picture.
    capture.init(1);
    capture.func = [&](const unsigned char* data, int w, int h) {
        width = w;
        height = h;
        // Copies the pixels during the call, at four bytes each, so the test does not depend on
        // how long the data stays valid. The pointer may be null, and then nothing is copied.
        if (data) captured.assign(data, data + size_t(w) * size_t(h) * 4);
    };

    // The drawable can be read back only from a frame drawn while the layer
    // is not framebuffer-only; the capture turns it back on afterwards.
    engine::backend::Device::getInstance()->setFrameBufferOnly(false);
    own->beginFrame();
    // No texture is given as the colour target, so the frame goes to the drawable and not to the
    // fixture's target.
    own->setRenderTarget(engine::RenderTargetFlag::COLOR, nullptr, nullptr, nullptr);
    own->setViewPort(0, 0, 64, 64);
    own->clear(uint32_t(engine::ClearFlag::COLOR), Color4F(0, 0, 1, 1), 1.0f, 0, -10000.0f);
    own->addCommand(&capture);
    own->render();
    own->endFrame();
    // The results are read only after this wait, so the capture may deliver its pixels later than
    // endFrame(). The callback writes to locals of this test, which is one more reason to wait
    // before leaving it.
    render_test::waitForGpu();

    // The size stays 0 if the callback never came, and the test stops here before it looks for a
    // pixel.
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 64);
    EXPECT_TRUE(render_test::near(pixelAt(captured, 64, 10, 10), rgba(kBlue)));
}

TEST_F(RendererTest, AClearInAQueueThatIsNeverDrawnIsNotLeaked) {
    // Nothing draws the extra queue; the renderer still owns the clear, which
    // leak checking at exit would report otherwise.
    for (int i = 0; i < 3; ++i) {
        own->beginFrame();
        // A queue of its own becomes the current one, so the clear lands there. No group command
        // refers to it, so render() has no way to reach it.
        own->pushGroup(own->createRenderQueue());
        own->clear(uint32_t(engine::ClearFlag::ALL), Color4F(1, 0, 0, 1), 1.0f, 0, 0.0f);
        own->popGroup();
        own->render();
        own->endFrame();
    }
    // The extra queue is emptied by the end of the frame even though it was not drawn, so its
    // clear cannot pile up from frame to frame.
    EXPECT_EQ(own->getRenderQueue(1).size(), 0u);
}

// ---- Queues and groups (the Director's renderer, whose group ids they use) ----

TEST(RenderQueueTest, FilesCommandsByOrderAndSortsThemStably) {
    struct Entry {
        const char* name;
        float order;
        bool is3D;
        bool transparent;
    };
    // Shuffled on purpose. Equal orders appear twice (zeroA and zeroB, pos1a and pos1b) to show
    // that arrival decides between them. NAN compares as neither below nor above zero, so it goes
    // with the zeros.
    const Entry entries[] = {
        {"pos2", 2, false, true},   {"zeroA", 0, false, true}, {"neg1", -1, false, true},
        {"opaque", 0, true, false}, {"pos1a", 1, false, true}, {"neg5", -5, false, true},
        {"zeroB", 0, false, true},  {"pos1b", 1, false, true}, {"glass", 0, true, true},
        {"nan", NAN, false, true},
    };
    std::vector<std::unique_ptr<CallbackCommand>> commands;
    RenderQueue queue;
    for (const Entry& e : entries) {
        auto command = std::make_unique<CallbackCommand>();
        // Calls the base class init by name, because it takes the matrix and the flags that mark a
        // command as 3D.
        command->RenderCommand::init(e.order, Mat4::IDENTITY,
                                     e.is3D ? RenderCommand::FLAGS_RENDER_AS_3D : 0);
        command->setTransparent(e.transparent);
        command->func = [] {};
        queue.push(command.get());
        // The queue holds plain pointers while this vector owns the commands. Each one is
        // allocated separately, so its address stays the same when the vector grows.
        commands.push_back(std::move(command));
    }
    // push() only picks the group; the order within a group comes from sort().
    queue.sort();

    const auto names = [&](RenderQueue::Group group) {
        std::vector<std::string> out;
        for (RenderCommand* command : queue.getSubQueue(group)) {
            for (size_t i = 0; i < commands.size(); ++i) {
                // commands and entries were filled in step, so the index of a command also gives
                // its name.
                if (commands[i].get() == command) out.push_back(entries[i].name);
            }
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(RenderQueue::Group::NEGATIVE_Z), (V{"neg5", "neg1"}));
    EXPECT_EQ(names(RenderQueue::Group::OPAQUE_3D), (V{"opaque"}));
    EXPECT_EQ(names(RenderQueue::Group::TRANSPARENT_3D), (V{"glass"}));
    // The zero group keeps arrival order: zeroA, zeroB, then the NAN command that was pushed last.
    EXPECT_EQ(names(RenderQueue::Group::ZERO_Z), (V{"zeroA", "zeroB", "nan"}));
    EXPECT_EQ(names(RenderQueue::Group::POSITIVE_Z), (V{"pos1a", "pos1b", "pos2"}));
}

class RendererStateTest : public render_test::GpuTest {};

TEST_F(RendererStateTest, ThreeDAndGroupQueuesDrawInTheirOwnStateAndRestoreIt) {
    Renderer* renderer = render_test::renderer();
    // Chosen to differ from what the queues use: culling FRONT appears in none of the expected
    // rows, so finding it again at the end shows that the state was put back.
    renderer->setDepthTest(true);
    renderer->setDepthWrite(true);
    renderer->setCullMode(engine::backend::CullMode::FRONT);

    struct Seen {
        std::string name;
        bool depthTest;
        bool depthWrite;
        engine::backend::CullMode cull;
    };
    std::vector<Seen> seen;
    const auto recorder = [&](const char* name) {
        // The state is read when the command runs, not when it is queued. seen is held by
        // reference and has to outlive the frame; the name is a string literal, so its pointer can
        // be copied.
        return [&seen, renderer, name] {
            seen.push_back({name, renderer->getDepthTest(), renderer->getDepthWrite(),
                            renderer->getCullMode()});
        };
    };

    // Transparent 3D commands sort farthest first by their depth in the
    // visiting camera's view.
    engine::Camera* camera = engine::Camera::createDefault();
    // Needed only around the three init calls below, as a command takes its depth at that moment
    // and keeps it.
    engine::Camera::setVisitingCamera(camera);
    Mat4 near;
    Mat4 far;
    Mat4::createTranslation(0, 0, -10, &near);
    Mat4::createTranslation(0, 0, -500, &far);
    CallbackCommand glassNear, glassFar, opaque, inGroup;
    glassNear.RenderCommand::init(0, near, RenderCommand::FLAGS_RENDER_AS_3D);
    glassFar.RenderCommand::init(0, far, RenderCommand::FLAGS_RENDER_AS_3D);
    opaque.RenderCommand::init(0, near, RenderCommand::FLAGS_RENDER_AS_3D);
    engine::Camera::setVisitingCamera(nullptr);
    EXPECT_GT(glassFar.getDepth(), glassNear.getDepth());
    opaque.setTransparent(false);
    glassNear.func = recorder("glass near");
    glassFar.func = recorder("glass far");
    opaque.func = recorder("opaque");
    inGroup.init(0);
    inGroup.func = recorder("group");

    engine::GroupCommand group;
    // Order 5 puts the group into the positive queue, which is drawn after the 3D commands.
    group.init(5);

    renderer->beginFrame();
    renderer->addCommand(&glassNear);
    renderer->addCommand(&glassFar);
    renderer->addCommand(&opaque);
    // The group command marks where its queue is drawn. Between pushGroup and popGroup, new
    // commands go to that queue instead of the current one.
    renderer->addCommand(&group);
    renderer->pushGroup(group.getRenderQueueID());
    renderer->addCommand(&inGroup);
    renderer->popGroup();
    renderer->render();
    renderer->endFrame();

    using engine::backend::CullMode;
    // The loop below reads four entries, so the test has to stop here if there are fewer.
    ASSERT_EQ(seen.size(), 4u);
    // The drawing order differs from the queueing order: opaque was added third but comes first,
    // and the far glass comes before the near one. Transparent commands test depth without writing
    // it, so one does not hide another drawn later. The group's 2D command runs with depth and
    // culling off.
    const Seen expected[] = {{"opaque", true, true, CullMode::BACK},
                             {"glass far", true, false, CullMode::BACK},
                             {"glass near", true, false, CullMode::BACK},
                             {"group", false, false, CullMode::NONE}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].name, expected[i].name);
        EXPECT_EQ(seen[i].depthTest, expected[i].depthTest) << seen[i].name;
        EXPECT_EQ(seen[i].depthWrite, expected[i].depthWrite) << seen[i].name;
        EXPECT_EQ(seen[i].cull, expected[i].cull) << seen[i].name;
    }
    EXPECT_TRUE(renderer->getDepthTest());
    EXPECT_TRUE(renderer->getDepthWrite());
    EXPECT_EQ(renderer->getCullMode(), CullMode::FRONT);
}

// A group takes a queue id when it is constructed and gives it back when it is destroyed, so the
// second group here gets the number the first one had.
TEST_F(RendererStateTest, GroupIdsAreReusedAndAGroupNeverDrawsItself) {
    Renderer* renderer = render_test::renderer();
    int firstId = 0;
    {
        engine::GroupCommand first;
        firstId = first.getRenderQueueID();
        EXPECT_GT(firstId, 0);
        first.init(0);
        EXPECT_EQ(first.getRenderQueueID(), firstId) << "init gives the id back and takes it";
    }
    engine::GroupCommand second;
    EXPECT_EQ(second.getRenderQueueID(), firstId);

    // A group queued inside its own queue, and a pop below the bottom.
    int runs = 0;
    CallbackCommand inside;
    inside.init(0);
    inside.func = [&] { ++runs; };
    // Nothing has been pushed yet, so this must leave the bottom queue in place; the commands
    // added next still have to land there.
    renderer->popGroup();
    renderer->beginFrame();
    renderer->addCommand(&second);
    renderer->pushGroup(second.getRenderQueueID());
    renderer->addCommand(&inside);
    // Puts the group into the queue that it draws. Following this entry would start the same queue
    // again without end, so it has to be skipped while the group is being drawn.
    renderer->addCommand(&second);
    renderer->popGroup();
    renderer->render();
    renderer->endFrame();
    // One run means that the outer group command drew its queue and the inner one did nothing.
    EXPECT_EQ(runs, 1);
}

TEST_F(RendererStateTest, OnlyTheDefaultCameraTestsVisibility) {
    Renderer* renderer = render_test::renderer();
    Mat4 farAway;
    // A million units away in x and y, so a 10 x 10 box there would not count as visible if its
    // position were tested.
    Mat4::createTranslation(1.0e6f, 1.0e6f, 0, &farAway);
    engine::Camera* other = engine::Camera::createDefault();
    engine::Camera::setVisitingCamera(other);
    EXPECT_TRUE(renderer->checkVisibility(farAway, engine::Size(10, 10)));
    // With no camera visiting the answer is true as well. It also leaves the shared setting
    // cleared for the tests that follow.
    engine::Camera::setVisitingCamera(nullptr);
    EXPECT_TRUE(renderer->checkVisibility(farAway, engine::Size(10, 10)));
}

}  // namespace
