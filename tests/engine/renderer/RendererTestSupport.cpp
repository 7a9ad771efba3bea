/*
 * Brings up one GPU device and layer for the whole test process, and gives tests what they need to
 * draw on it and check the pixels. A fixture's SetUp creates the device on first use and starts
 * collecting GPU messages; its TearDown waits for the GPU, resets the shared renderer and fails
 * the test if messages remain. In between, a Canvas points the renderer at its own texture in
 * `begin`, queues nodes in `visit`, then renders, restores the earlier targets and reads the
 * texture back in `finish`. The remaining helpers build textures, quads, program states and small
 * image files as input. The Director and its renderer are shared, so state changed here must be
 * put back.
 */
#include "RendererTestSupport.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "system/metal/Metal.h"

namespace render_test {

namespace {

mtl::Ptr<mtl::Device> gpuDevice;
mtl::Ptr<mtl::Layer> gpuLayer;

// The built-in programs live in the program cache until it is destroyed,
// which the Director's purge does; tests never purge the Director.
class GpuEnvironment : public testing::Environment {
public:
    // Runs once after the last test, while the static device and layer still exist, so the cached
    // programs are gone before those are destroyed at exit.
    void TearDown() override { engine::backend::ProgramCache::destroyInstance(); }
};

// The initialiser runs before main, so the environment is registered before the tests start.
// GoogleTest owns the object and deletes it; this pointer must not.
testing::Environment* const gpuEnvironment =
    testing::AddGlobalTestEnvironment(new GpuEnvironment());

}  // namespace

// Later calls return at once because the device is kept. If creation fails, the pointer stays null
// and the next fixture tries again. The function returns void because the ASSERT macros need that.
void ensureGpu() {
    if (gpuDevice) return;
    gpuDevice = mtl::CreateSystemDefaultDevice();
    ASSERT_TRUE(gpuDevice) << "no headless OpenGL device";
    gpuDevice->setValidationEnabled(true);
    gpuLayer = mtl::Layer::layer();
    gpuLayer->setDevice(gpuDevice);
    gpuLayer->setPixelFormat(mtl::PixelFormat::BGRA8Unorm);
    // Lets the drawable's texture be used for more than rendering, such as being copied or read.
    gpuLayer->setFramebufferOnly(false);
    gpuLayer->setDrawableSize(mtl::CGSize{64, 64});
    // The backend gets a raw pointer; the static `gpuLayer` keeps the layer alive after this
    // function returns.
    engine::backend::DeviceMTL::setCAMetalLayer(gpuLayer.get());
    ASSERT_NE(engine::backend::Device::getInstance(), nullptr);
    engine::Configuration::getInstance()->gatherGPUInfo();
    engine::Director::getInstance()->getRenderer()->init();
}

void waitForGpu() {
    // The check lets a TearDown call this even when SetUp could not create a device.
    if (gpuDevice) gpuDevice->waitIdle();
}

engine::Renderer* renderer() {
    return engine::Director::getInstance()->getRenderer();
}

// The pixels arrive through a callback that may run only when the GPU work completes, so the
// function blocks until then. The result is empty when the texture has no backend texture or the
// callback gets null data.
Bytes readBack(engine::Texture2D* texture) {
    Bytes bytes;
    auto* backendTexture = texture->getBackendTexture();
    if (backendTexture == nullptr) return bytes;
    std::mutex mutex;
    backendTexture->getBytes(
        0, 0, size_t(texture->getPixelsWide()), size_t(texture->getPixelsHigh()), true,
        [&](const unsigned char* data, size_t width, size_t height) {
            if (data == nullptr) return;
            // The size follows the backend's format: A8 gives 1 byte per pixel, a 16-bit format 2,
            // and RGB888 4, so a 2 x 1 RGB888 texture reads back as 8 bytes.
            const size_t bits = engine::backend::TextureBackend::bitsPerElementOf(
                backendTexture->getTextureFormat());
            // Three-byte pixels are stored, and read back, as four.
            const size_t bytesPerPixel = bits == 24 ? 4 : bits / 8;
            std::lock_guard lock(mutex);
            bytes.assign(data, data + width * height * bytesPerPixel);
        });
    // The callback holds references to `bytes` and `mutex`, both locals, so it must have run
    // before this function returns.
    waitForGpu();
    std::lock_guard lock(mutex);
    return bytes;
}

// Rows are tightly packed, four bytes a pixel: with width 32, x = 3 and y = 2 the offset is (2 *
// 32 + 3) * 4 = 268. An offset beyond the data gives an all-zero pixel. `x` must be below `width`,
// or the offset falls in another row.
Pixel pixelAt(const Bytes& rgba, int width, int x, int y) {
    Pixel pixel{};
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    if (at + 4 <= rgba.size()) std::memcpy(pixel.data(), rgba.data() + at, 4);
    return pixel;
}

// Each channel is compared separately and the tolerance is inclusive: with 2, 128 matches 130 but
// not 131. The first channel outside it fails the whole pixel, and the message shows all four
// channels of both.
testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance) {
    for (int i = 0; i < 4; ++i) {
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

// `rows` must hold `height` rows with no padding between them, each as long as libpng computes
// from the width, colour type and bit depth: a 2 x 1 RGB image at 8 bits needs 6 bytes.
Bytes makePng(uint32_t width, uint32_t height, int colorType, int bitDepth, const Bytes& rows) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, which frees both structs and answers an empty
    // file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng hands over the file in pieces; each is appended to `out`, reached through the io
    // pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    for (uint32_t y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rows.data() + y * rowBytes));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The header takes 52 bytes and the pixels follow directly, because the metadata size at offset 48
// stays zero. The other fields not written here, such as the flags at offset 4, are zero as well.
Bytes makePvr3(uint64_t pixelFormat, uint32_t width, uint32_t height, const Bytes& pixels) {
    Bytes file(52 + pixels.size(), 0);
    const auto put32 = [&file](size_t at, uint32_t value) {
        // Stores the lowest byte first whatever the host's byte order: 0x03525650 becomes 50 56 52
        // 03, which begins with the letters PVR.
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    put32(0, 0x03525650);  // "PVR" and version 3
    put32(8, uint32_t(pixelFormat));
    put32(12, uint32_t(pixelFormat >> 32));
    // Height comes before width in this header, the reverse of the parameter order.
    put32(24, height);
    put32(28, width);
    put32(32, 1);  // depth
    put32(36, 1);  // surfaces
    put32(40, 1);  // faces
    put32(44, 1);  // mipmap levels
    std::copy(pixels.begin(), pixels.end(), file.begin() + 52);
    return file;
}

void GpuTest::SetUp() {
    ensureGpu();
    // The handler captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed. The lock allows for messages that arrive on another thread.
    mtl::setMessageHandler([this](const std::string& message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    });
}

// The order matters: outstanding work finishes first, then the renderer is reset and the pool
// drained, and only then are messages checked, so one caused by a late release still counts
// against this test.
void GpuTest::TearDown() {
    waitForGpu();
    engine::Renderer* r = renderer();
    r->setRenderTarget(engine::RenderTargetFlag::COLOR, nullptr, nullptr, nullptr);
    r->setDepthTest(false);
    r->setDepthWrite(false);
    r->setStencilTest(false);
    r->setScissorTest(false);
    r->setCullMode(engine::backend::CullMode::NONE);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // A test that provokes messages on purpose must call `takeMessages` itself, or they fail it
    // here.
    const auto left = takeMessages();
    EXPECT_TRUE(left.empty()) << "unexpected GPU messages: " << testing::PrintToString(left);
    mtl::setMessageHandler({});
}

// Empties the list as it returns it, so a second call gives only what was reported since.
std::vector<std::string> GpuTest::takeMessages() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

namespace {

engine::Texture2D* makeTarget(int width, int height, engine::backend::PixelFormat format) {
    engine::backend::TextureDescriptor descriptor;
    descriptor.textureType = engine::backend::TextureType::TEXTURE_2D;
    descriptor.textureFormat = format;
    descriptor.textureUsage = engine::backend::TextureUsage::RENDER_TARGET;
    descriptor.width = uint32_t(width);
    descriptor.height = uint32_t(height);
    engine::backend::TextureBackend* backendTexture =
        engine::backend::Device::getInstance()->newTexture(descriptor);
    auto* texture = new engine::Texture2D();
    texture->initWithBackendTexture(backendTexture);
    texture->setRenderTarget(true);
    // Drops this function's own reference; from here the backend texture lives through `texture`.
    backendTexture->release();
    return texture;
}

}  // namespace

engine::Texture2D* makeRenderTarget(int width, int height) {
    return makeTarget(width, height, engine::backend::PixelFormat::RGBA8888);
}

engine::Texture2D* makeDepthStencilTarget(int width, int height) {
    return makeTarget(width, height, engine::backend::PixelFormat::D24S8);
}

engine::Texture2D* makeWhiteTexture() {
    const uint8_t white[4] = {255, 255, 255, 255};
    auto* texture = new engine::Texture2D();
    texture->initWithData(white, 4, engine::backend::PixelFormat::RGBA8888,
                          engine::backend::PixelFormat::RGBA8888, 1, 1, engine::Size(1, 1));
    return texture;
}

// `rgba` needs width * height * 4 bytes, 16 for a 2 x 2 texture; `initWithData` refuses fewer.
engine::Texture2D* makeTexture(int width, int height, const Bytes& rgba, bool premultiplied) {
    auto* texture = new engine::Texture2D();
    texture->initWithData(rgba.data(), int32_t(rgba.size()), engine::backend::PixelFormat::RGBA8888,
                          engine::backend::PixelFormat::RGBA8888, width, height,
                          engine::Size(float(width), float(height)), premultiplied);
    texture->setAliasTexParameters();
    return texture;
}

engine::backend::ProgramState* makeSpriteState(engine::Texture2D* texture, int width, int height) {
    using namespace engine::backend;
    Program* program = ProgramCache::getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR);
    auto* state = new ProgramState(program);
    engine::setColoredTexturedVertexLayout(state, engine::texturedVertexFormat());

    engine::Mat4 projection;
    // Maps pixels to clip space with the origin at the bottom left: for a width of 32, x = 0
    // becomes -1, 16 becomes 0 and 32 becomes 1.
    engine::Mat4::createOrthographicOffCenter(0, float(width), 0, float(height), -1024, 1024,
                                              &projection);
    state->setUniform(state->getUniformLocation(Uniform::MVP_MATRIX), projection.m,
                      sizeof(projection.m));
    state->setTexture(state->getUniformLocation(Uniform::TEXTURE), 0, texture->getBackendTexture());
    return state;
}

// Positions count upwards while v counts downwards, so a texture stored top row first appears
// upright. Rect(4, 8, 10, 20) spans x 4 to 14 and y 8 to 28, with v = 0 along y = 28.
engine::TexturedQuad makeQuad(const engine::Rect& rect, const engine::Color4B& color) {
    const float l = rect.origin.x;
    const float b = rect.origin.y;
    const float r = l + rect.size.width;
    const float t = b + rect.size.height;
    engine::TexturedQuad quad;
    quad.tl = {engine::Vec3(l, t, 0), color, 0, 0};
    quad.bl = {engine::Vec3(l, b, 0), color, 0, 1};
    quad.tr = {engine::Vec3(r, t, 0), color, 1, 0};
    quad.br = {engine::Vec3(r, b, 0), color, 1, 1};
    return quad;
}

namespace {

constexpr auto kProjectionStack = engine::Director::MatrixStackType::MATRIX_STACK_PROJECTION;

}  // namespace

Canvas::Canvas(int width, int height, Projection projection)
    : width_(width),
      height_(height),
      projection_(projection),
      target_(makeRenderTarget(width, height)) {
    if (projection_ == Projection::DIRECTOR) return;
    // Pushing before loading keeps the Director's matrix underneath for the destructor to uncover.
    // Canvases alive together must therefore be destroyed in reverse order of creation.
    engine::Director::getInstance()->pushMatrix(kProjectionStack);
    loadProjection();
}

Canvas::~Canvas() {
    if (projection_ != Projection::DIRECTOR) {
        engine::Director::getInstance()->popMatrix(kProjectionStack);
    }
    target_->release();
    if (depthStencil_ != nullptr) depthStencil_->release();
}

void Canvas::loadProjection() {
    engine::Mat4 projection;
    engine::Mat4::createOrthographicOffCenter(0, float(width_), 0, float(height_), -1024, 1024,
                                              &projection);
    engine::Director::getInstance()->loadMatrix(kProjectionStack, projection);
}

// Call it before `begin`, which picks the attachments for the frame. Further calls keep the
// existing texture.
void Canvas::attachDepthStencil() {
    if (depthStencil_ == nullptr) depthStencil_ = makeDepthStencilTarget(width_, height_);
}

// Each call must be paired with `finish` before the next one; otherwise the saved targets would be
// the canvas's own.
void Canvas::begin(const engine::Color4F& clear) {
    engine::Renderer* r = renderer();
    previousFlags_ = r->getRenderTargetFlag();
    previousTargets_[0] = r->getColorAttachment();
    previousTargets_[1] = r->getDepthAttachment();
    previousTargets_[2] = r->getStencilAttachment();
    r->beginFrame();
    if (depthStencil_ != nullptr) {
        // One D24S8 texture serves as both the depth and the stencil attachment.
        r->setRenderTarget(engine::RenderTargetFlag::ALL, target_, depthStencil_, depthStencil_);
    } else {
        r->setRenderTarget(engine::RenderTargetFlag::COLOR, target_, nullptr, nullptr);
    }
    r->setViewPort(0, 0, width_, height_);
    // Draw counts read after the frame then cover this frame alone.
    r->clearDrawStats();
    r->clear(uint32_t(depthStencil_ != nullptr ? engine::ClearFlag::ALL : engine::ClearFlag::COLOR),
             clear, 1.0f, 0, -10000.0f);
}

// The identity parent puts the node's position directly in canvas space, and the dirty flag makes
// it recompute a transform left from an earlier visit.
void Canvas::visit(engine::Node* node) {
    node->visit(renderer(), engine::Mat4::IDENTITY, engine::Node::FLAGS_TRANSFORM_DIRTY);
}

Bytes Canvas::finish() {
    engine::Renderer* r = renderer();
    r->render();
    r->endFrame();
    // Restored after the frame ends, so the queued drawing still went to the canvas.
    r->setRenderTarget(previousFlags_, previousTargets_[0], previousTargets_[1],
                       previousTargets_[2]);
    return readBack(target_);
}

Bytes Canvas::frame(engine::Node* node, const engine::Color4F& clear) {
    begin(clear);
    visit(node);
    return finish();
}

Pixel Canvas::at(const Bytes& pixels, int x, int y) const {
    // Callers count y from the bottom but rows are stored top first: with height 32, y = 0 reads
    // row 31 and y = 31 reads row 0.
    return pixelAt(pixels, width_, x, height_ - 1 - y);
}

void CanvasTest::SetUp() {
    // The base comes first because the Canvas constructor already needs the device.
    GpuTest::SetUp();
    canvas = std::make_unique<Canvas>(size_, size_, projection_);
    if (depthStencil_) canvas->attachDepthStencil();
}

void CanvasTest::TearDown() {
    // Destroyed before the base TearDown, so the projection is popped and the targets released
    // while messages are still being collected.
    canvas.reset();
    GpuTest::TearDown();
}

}  // namespace render_test
