/*
 * Uploads small textures with known bytes and checks them along two routes: getBytes reads the
 * stored bytes back, and sample draws a full-screen quad through a sampler into a target whose
 * pixels are then compared. The first route shows what was stored, the second how the shader sees
 * it. Expected pixels are written in B, G, R, A order, so red is {0, 0, 255, 255} even where the
 * texture itself is RGBA. Blits are recorded on a command buffer, and their results are read only
 * after endEncoding and commit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

// Under a sanitizer, its allocator counts the heap; otherwise the C library's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TEXTURE_TEST_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Some compilers announce a sanitizer through these macros, others through __has_feature. Defining
// the macro twice with the same value is legal, so a compiler that offers both still builds.
#define TEXTURE_TEST_SANITIZER_HEAP 1
#endif
#if defined(TEXTURE_TEST_SANITIZER_HEAP)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include "GpuFixture.h"

namespace gpu_test {
namespace {

using mtl::PixelFormat;

// v_uv has v = 0 at the top of the screen, as Metal texture coordinates do.
const std::string kTexturedVertex = R"(//@xlat stage=vertex entry=xlatMtlMain1
//@input a_position loc=0 type=float vec=2
//@block xlat_VertexUniforms binding=0 size=16
//@total 4
#version 330 core
layout(location=0) in vec2 a_position;
layout(std140) uniform xlat_VertexUniforms { float u_scale; };
out vec2 v_uv;
void main() {
    v_uv = vec2(a_position.x * 0.5 + 0.5, 0.5 - a_position.y * 0.5) * u_scale;
    gl_Position = vec4(a_position, 0.0, 1.0);
    gl_Position.y = -gl_Position.y;
}
)";

// The header's binding=0 is the index at which sample sets the texture and its sampler; the two
// must change together.
const std::string kTexturedFragment = R"(//@xlat stage=fragment entry=xlatMtlMain2
//@texture u_texture binding=0 type=2d count=1 glname=xlf_u_texture
//@total 0
#version 330 core
uniform sampler2D xlf_u_texture;
in vec2 v_uv;
layout(location=0) out vec4 xl_FragColor;
void main() { xl_FragColor = texture(xlf_u_texture, v_uv); }
)";

class TextureTest : public GpuFixture {
protected:
    // Makes a texture with a single level and fills it. The row pitch is derived as bytes.size() /
    // height, so the bytes must be whole rows without padding and height must not be zero. For 2x2
    // RGBA8, 16 bytes over 2 rows give a pitch of 8.
    mtl::Ptr<mtl::Texture> makeTexture(PixelFormat format, std::size_t width, std::size_t height,
                                       const std::vector<uint8_t>& bytes) {
        auto texture = device->newTextureWithDescriptor(
            mtl::TextureDescriptor::texture2DDescriptor(format, width, height, false));
        texture->replaceRegion(mtl::RegionMake2D(0, 0, width, height), 0, bytes.data(),
                               bytes.size() / height);
        return texture;
    }

    // Draws `texture` over a width x height target; u_scale repeats the
    // coordinates.
    Image sample(const mtl::Ptr<mtl::Texture>& texture, std::size_t width, std::size_t height,
                 const mtl::SamplerDescriptor& samplerDescriptor = {}, float scale = 1) {
        // Target, pipeline and sampler are made anew for each call, so one test can sample the
        // same texture at several sizes and filters without one draw affecting the next.
        auto target = makeTarget(width, height);
        auto pipeline = makePipeline(kTexturedVertex, kTexturedFragment);
        auto sampler = device->newSamplerStateWithDescriptor(samplerDescriptor);
        // The quad covers the whole target, so the opaque black clear colour survives only where
        // nothing was drawn.
        renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
            e.setRenderPipelineState(pipeline);
            e.setVertexBuffer(fullScreenQuad(), 0, 0);
            // Index 0 is taken by the quad's vertices, so the uniform goes to index 1. It is 4
            // bytes long, as the total in the vertex source says, although the std140 block is
            // declared with 16.
            e.setVertexBytes(&scale, sizeof scale, 1);
            e.setFragmentTexture(texture, 0);
            e.setFragmentSamplerState(sampler, 0);
            e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
        });
        return readPixels(*target);
    }
};

// Writes each value low byte first whatever the host's byte order: 0x801F becomes 0x1F, 0x80.
std::vector<uint8_t> le16(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> bytes;
    for (uint16_t v : values) {
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t(v >> 8));
    }
    return bytes;
}

// One pixel format with a single texel in memory order. The length of texel also serves as the
// format's bytes per texel, so it must hold exactly one texel.
struct FormatCase {
    const char* name;
    PixelFormat format;
    std::vector<uint8_t> texel;
    Pixel sampled;  // BGRA8 in the target
};

// Adds a parameter to the texture fixture, so that each format runs as a test of its own with a
// fresh fixture.
class SampledFormatTest : public TextureTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(SampledFormatTest, ReadsBackAsStoredAndSamplesLikeMetal) {
    const FormatCase& c = GetParam();
    // 2x2 texels; the row pitch is padded by 3 bytes to check that rows are
    // taken bytesPerRow apart.
    const std::size_t texelSize = c.texel.size();
    // For a 4-byte format the pitch is 11, so the second row starts at byte 11 rather than 8.
    const std::size_t pitch = 2 * texelSize + 3;
    // The padding is 0xEE, so code that takes the rows as tightly packed would pick up bytes that
    // differ from the texel.
    std::vector<uint8_t> upload(pitch * 2, 0xEE);
    for (std::size_t y = 0; y < 2; ++y) {
        for (std::size_t x = 0; x < 2; ++x) {
            std::memcpy(upload.data() + y * pitch + x * texelSize, c.texel.data(), texelSize);
        }
    }
    auto texture = device->newTextureWithDescriptor(
        mtl::TextureDescriptor::texture2DDescriptor(c.format, 2, 2, false));
    ASSERT_TRUE(texture);
    // The pitch passed here includes the padding, while getBytes below asks for 2 * texelSize. The
    // rows must therefore be repacked on the way, not merely copied as one block.
    texture->replaceRegion(mtl::RegionMake2D(0, 0, 2, 2), 0, upload.data(), pitch);

    std::vector<uint8_t> back(texelSize * 4);
    texture->getBytes(back.data(), 2 * texelSize, mtl::RegionMake2D(0, 0, 2, 2), 0);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::equal(c.texel.begin(), c.texel.end(), back.begin() + i * texelSize))
            << "texel " << i;
    }
    // Pixel (1, 1) comes from the second row, so it also depends on the pitch having been honoured
    // during the upload.
    EXPECT_TRUE(near(sample(texture, 2, 2).at(1, 1), c.sampled, 2));
}

// The 16-bit values each fill one colour field, plus alpha where there is one. 0xF800 sets the top
// five bits, read as red. 0x801F sets bit 15 for alpha and the low five bits for blue. 0xF00F sets
// the top four bits for red and the low four for alpha. 0x07C1 sets bits 6 to 10 for green and bit
// 0 for alpha. A field taken from the wrong end would give another colour.
INSTANTIATE_TEST_SUITE_P(
    Formats, SampledFormatTest,
    testing::Values(
        FormatCase{"RGBA8", PixelFormat::RGBA8Unorm, {10, 20, 30, 40}, {30, 20, 10, 40}},
        FormatCase{"BGRA8", PixelFormat::BGRA8Unorm, {30, 20, 10, 40}, {30, 20, 10, 40}},
        FormatCase{"A8SamplesAsBlackWithAlpha", PixelFormat::A8Unorm, {128}, {0, 0, 0, 128}},
        FormatCase{"R8", PixelFormat::R8Unorm, {200}, {0, 0, 200, 255}},
        FormatCase{
            "B5G6R5RedInHighBits", PixelFormat::B5G6R5Unorm, le16({0xF800}), {0, 0, 255, 255}},
        FormatCase{
            "BGR5A1BlueInLowBits", PixelFormat::BGR5A1Unorm, le16({0x801F}), {255, 0, 0, 255}},
        FormatCase{"ABGR4RedInHighBits", PixelFormat::ABGR4Unorm, le16({0xF00F}), {0, 0, 255, 255}},
        FormatCase{
            "A1BGR5AlphaInBitZero", PixelFormat::A1BGR5Unorm, le16({0x07C1}), {0, 255, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// Four different colours make a flip along either axis visible, as well as swapped rows and
// columns. Texture and target are both 2x2, so pixel centres fall on texel centres at 0.25 and
// 0.75 and no filtering blurs the result.
TEST_F(TextureTest, RowZeroIsTheTopWhenUploadedSampledAndRead) {
    // Top row red, green; bottom row blue, white (RGBA).
    auto texture =
        makeTexture(PixelFormat::RGBA8Unorm, 2, 2,
                    {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    Image image = sample(texture, 2, 2);
    EXPECT_EQ(image.at(0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(image.at(1, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(image.at(0, 1), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.at(1, 1), (Pixel{255, 255, 255, 255}));
}

TEST_F(TextureTest, ReplaceRegionWritesOnlyTheRegion) {
    auto texture = makeTexture(PixelFormat::R8Unorm, 4, 3, std::vector<uint8_t>(12, 1));
    const uint8_t patch[4] = {7, 8, 9, 10};
    // In a texture 4 wide, texel (x, y) has index y * 4 + x, so the region starting at (1, 1)
    // covers indices 5, 6, 9 and 10. The patch has its own pitch of 2, not the texture's 4.
    texture->replaceRegion(mtl::RegionMake2D(1, 1, 2, 2), 0, patch, 2);
    std::vector<uint8_t> back(12);
    texture->getBytes(back.data(), 4, mtl::RegionMake2D(0, 0, 4, 3), 0);
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 1, 1, 1, 1, 7, 8, 1, 1, 9, 10, 1}));
    std::vector<uint8_t> part(2);
    // Reads a column one texel wide: x = 2 in rows 1 and 2, which are indices 6 and 10 with the
    // values 8 and 10.
    texture->getBytes(part.data(), 1, mtl::RegionMake2D(2, 1, 1, 2), 0);
    EXPECT_EQ(part, (std::vector<uint8_t>{8, 10}));
}

// An address mode with the texel expected at each pixel; true means the red texel at the left,
// false the green one at the right.
struct AddressCase {
    const char* name;
    mtl::SamplerAddressMode mode;
    std::array<bool, 4> red;  // texel read at each of four pixels: red or green
};

class AddressModeTest : public TextureTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(AddressModeTest, WrapsCoordinatesBeyondOne) {
    const AddressCase& c = GetParam();
    auto texture = makeTexture(PixelFormat::RGBA8Unorm, 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    mtl::SamplerDescriptor sampler;
    sampler.sAddressMode = c.mode;
    sampler.tAddressMode = c.mode;
    // Doubling the coordinates puts the four pixels at u = 0.25, 0.75, 1.25 and 1.75. Clamping
    // holds the last two on green. Repeating reads them as 0.25 and 0.75, red and green. Mirroring
    // reads them as 0.75 and 0.25, green and red. v becomes 1.0, but the texture is one row tall,
    // so each mode reads that row.
    Image image = sample(texture, 4, 1, sampler, 2.0f);
    for (std::size_t x = 0; x < 4; ++x) {
        EXPECT_EQ(image.at(x, 0), c.red[x] ? (Pixel{0, 0, 255, 255}) : (Pixel{0, 255, 0, 255}))
            << "pixel " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AddressModeTest,
    testing::Values(
        AddressCase{
            "ClampToEdge", mtl::SamplerAddressMode::ClampToEdge, {true, false, false, false}},
        AddressCase{"Repeat", mtl::SamplerAddressMode::Repeat, {true, false, true, false}},
        AddressCase{
            "MirrorRepeat", mtl::SamplerAddressMode::MirrorRepeat, {true, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, LinearFilterBlendsNeighbours) {
    // Red and blue texels have their centres at u = 0.25 and 0.75, and the middle pixel at 0.5
    // weighs them equally. Half of 255 is 127.5, hence the expected 128 with a tolerance rather
    // than an exact match.
    auto texture = makeTexture(PixelFormat::RGBA8Unorm, 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    mtl::SamplerDescriptor linear;
    linear.minFilter = mtl::SamplerMinMagFilter::Linear;
    linear.magFilter = mtl::SamplerMinMagFilter::Linear;
    // The middle pixel of 3 samples halfway between the two texels.
    EXPECT_TRUE(near(sample(texture, 3, 1, linear).at(1, 0), {128, 0, 128, 255}, 2));
    // Nearest, the same point (u = 0.5) falls on the second texel.
    EXPECT_EQ(sample(texture, 3, 1).at(1, 0), (Pixel{255, 0, 0, 255}));
}

TEST_F(TextureTest, CubeFacesAreSlicesInMetalOrder) {
    auto texture = device->newTextureWithDescriptor(
        mtl::TextureDescriptor::textureCubeDescriptor(PixelFormat::RGBA8Unorm, 2, false));
    ASSERT_TRUE(texture);
    for (uint8_t face = 0; face < 6; ++face) {
        // Each face is filled with its own index, so a face read from the wrong slice gives away
        // which slice it came from.
        std::vector<uint8_t> pixels(16, face);
        // The slice argument picks the face; 8 is the bytes per row and 16 the bytes per face.
        texture->replaceRegion(mtl::RegionMake2D(0, 0, 2, 2), 0, face, pixels.data(), 8, 16);
    }
    auto flat = device->newTextureWithDescriptor(
        mtl::TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 2, 2, false));
    for (std::size_t face = 0; face < 6; ++face) {
        auto commandBuffer = queue->commandBuffer();
        auto blit = commandBuffer->blitCommandEncoder();
        // One slice at a time is copied into the same 2D texture, which is then read. For faces 1
        // to 5, a copy that did nothing would leave the previous face's number there and fail the
        // check.
        blit->copyFromTexture(texture, face, 0, {}, mtl::SizeMake(2, 2, 1), flat, 0, 0, {});
        blit->endEncoding();
        // Without the commit the copy would only be recorded, and getBytes would see the old
        // contents.
        commandBuffer->commit();
        std::vector<uint8_t> back(16);
        flat->getBytes(back.data(), 8, mtl::RegionMake2D(0, 0, 2, 2), 0);
        EXPECT_EQ(back, std::vector<uint8_t>(16, uint8_t(face))) << "face " << face;
    }

    // Sampled towards +Y, the cube shows slice 2.
    const std::string vertex = kPositionVertex;
    // Slice 2 holds the value 2, too dark to tell from its neighbours within a tolerance.
    // Multiplied by 50 it reads 100, while slices 1 and 3 would read 50 and 150.
    const std::string fragment = R"(//@xlat stage=fragment entry=xlatMtlMain2
//@texture u_cube binding=3 type=cube
//@total 0
#version 330 core
uniform samplerCube u_cube;
layout(location=0) out vec4 xl_FragColor;
void main() { xl_FragColor = texture(u_cube, vec3(0.0, 1.0, 0.0)) * 50.0; }
)";
    auto target = makeTarget(1, 1);
    auto pipeline = makePipeline(vertex, fragment);
    auto sampler = device->newSamplerStateWithDescriptor({});
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setRenderPipelineState(pipeline);
        e.setVertexBuffer(fullScreenQuad(), 0, 0);
        // Index 3 matches binding=3 in the fragment header, so the test also covers a texture that
        // is not bound at index 0.
        e.setFragmentTexture(texture, 3);
        e.setFragmentSamplerState(sampler, 3);
        e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
    });
    EXPECT_TRUE(near(readPixels(*target).at(0, 0), {100, 100, 100, 100}, 2));
}

TEST_F(TextureTest, MipmapsAreGeneratedAndUploadedPerLevel) {
    auto texture = device->newTextureWithDescriptor(
        mtl::TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 4, 4, true));
    // The levels are 4x4, 2x2 and 1x1.
    ASSERT_EQ(texture->mipmapLevelCount(), 3u);
    std::vector<uint8_t> red(4 * 4 * 4);
    // Sets the first and fourth byte of each texel, red and alpha; the other bytes are already
    // zero from the vector's constructor.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    texture->replaceRegion(mtl::RegionMake2D(0, 0, 4, 4), 0, red.data(), 16);

    auto commandBuffer = queue->commandBuffer();
    auto blit = commandBuffer->blitCommandEncoder();
    blit->generateMipmapsForTexture(texture);
    blit->endEncoding();
    commandBuffer->commit();
    std::vector<uint8_t> smallest(4);
    // Level 2 is the single texel at the end of the chain. Averaging one uniform colour yields the
    // same colour, so the comparison can be exact whatever filter builds the levels.
    texture->getBytes(smallest.data(), 4, mtl::RegionMake2D(0, 0, 1, 1), 2);
    EXPECT_EQ(smallest, (std::vector<uint8_t>{255, 0, 0, 255}));

    const uint8_t green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    // Green differs from the red just generated for level 1, so reading green back shows that the
    // upload replaced that level. The pitch is 8, for two texels, not the 16 of level 0.
    texture->replaceRegion(mtl::RegionMake2D(0, 0, 2, 2), 1, green, 8);
    std::vector<uint8_t> level1(16);
    texture->getBytes(level1.data(), 8, mtl::RegionMake2D(0, 0, 2, 2), 1);
    EXPECT_EQ(level1, std::vector<uint8_t>(green, green + 16));
}

// The bytes the process holds on its heap, where the driver keeps a
// texture's levels.
std::size_t heapBytes() {
#if defined(TEXTURE_TEST_SANITIZER_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts the blocks in use inside the arenas, hblkhd those mapped separately. The C
    // library may map large blocks such as a 4 MiB level on their own, and they would be missed
    // without the second term.
    return info.uordblks + info.hblkhd;
#endif
}

TEST_F(TextureTest, AMipmappedTextureHoldsOnlyTheLevelsItWasGiven) {
    // 4 MiB at level 0; the whole chain would take a third more.
    constexpr std::size_t kSide = 1024;
    // 1024 * 1024 * 4 is 4194304 bytes.
    constexpr std::size_t kLevel0 = kSide * kSide * 4;
    const std::vector<uint8_t> white(kLevel0, 255);
    // Kept alive, so that none is freed while another is measured.
    std::vector<mtl::Ptr<mtl::Texture>> textures;
    // Returns how much the heap grew by creating, filling and drawing one texture. The draw is
    // included so that storage which a driver puts off until first use is counted too.
    auto heldBy = [&](bool mipmapped) {
        const std::size_t before = heapBytes();
        textures.push_back(
            device->newTextureWithDescriptor(mtl::TextureDescriptor::texture2DDescriptor(
                PixelFormat::RGBA8Unorm, kSide, kSide, mipmapped)));
        textures.back()->replaceRegion(mtl::RegionMake2D(0, 0, kSide, kSide), 0, white.data(),
                                       kSide * 4);
        EXPECT_EQ(sample(textures.back(), 2, 2).at(1, 1), (Pixel{255, 255, 255, 255}));
        return heapBytes() - before;
    };
    // The first draw also makes the pipeline and the driver's shaders.
    heldBy(false);
    const std::size_t plain = heldBy(false);
    const std::size_t mipmapped = heldBy(true);
    // Shows that the measurement sees the texture's storage at all. Without it, two readings of
    // zero would satisfy the next check.
    EXPECT_GE(plain, kLevel0);
    // The levels below 1024x1024 hold 349525 texels, or 1398100 bytes. The allowance of an eighth
    // of level 0 is 524288 bytes, so it absorbs small driver allocations but not a whole chain.
    EXPECT_LT(mipmapped, plain + kLevel0 / 8);
}

TEST_F(TextureTest, ALevelWrittenWholeFirstLeavesTheOtherLevelsUsable) {
    // Level 1 is written while level 0 has no storage yet; level 0 must still
    // be readable and sampleable afterwards.
    auto texture = device->newTextureWithDescriptor(
        mtl::TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 4, 4, true));
    const uint8_t green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    // This covers all of level 1, so the level becomes complete without level 0 ever having been
    // written.
    texture->replaceRegion(mtl::RegionMake2D(0, 0, 2, 2), 1, green, 8);
    std::vector<uint8_t> level1(16);
    texture->getBytes(level1.data(), 8, mtl::RegionMake2D(0, 0, 2, 2), 1);
    EXPECT_EQ(level1, std::vector<uint8_t>(green, green + 16));

    // Zero alpha matters here: the clear colour has alpha 1, so these zeros come from the texture
    // and not from a skipped draw. They also show that the green of level 1 is not used in place
    // of level 0.
    EXPECT_EQ(sample(texture, 2, 2).at(1, 1), (Pixel{0, 0, 0, 0}));
    const uint8_t white[4] = {255, 255, 255, 255};
    // Writes only the last texel, index 15, which is bytes 60 to 63. The other 60 bytes must read
    // as zero although nobody uploaded them.
    texture->replaceRegion(mtl::RegionMake2D(3, 3, 1, 1), 0, white, 4);
    std::vector<uint8_t> level0(64);
    texture->getBytes(level0.data(), 16, mtl::RegionMake2D(0, 0, 4, 4), 0);
    std::vector<uint8_t> expected(64, 0);
    std::fill(expected.end() - 4, expected.end(), 255);
    EXPECT_EQ(level0, expected);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(TextureTest, CpuAccessIsRefusedWhereMetalRefusesIt) {
    auto texture = makeTexture(PixelFormat::RGBA8Unorm, 2, 2, std::vector<uint8_t>(16, 9));
    std::vector<uint8_t> back(16, 0);
    // Runs both calls on a thread other than the test's own. The join comes before back and the
    // messages are examined, so the two threads never touch them at the same time.
    std::thread([&] {
        // No blit copy has landed here, so there is no CPU copy to read.
        texture->getBytes(back.data(), 8, mtl::RegionMake2D(0, 0, 2, 2), 0);
        texture->replaceRegion(mtl::RegionMake2D(0, 0, 2, 2), 0, back.data(), 8);
    }).join();
    // The texture holds nines, so zeros here mean that the refused getBytes left the caller's
    // buffer alone.
    EXPECT_EQ(back, std::vector<uint8_t>(16, 0));
    auto messages = takeMessages();
    EXPECT_TRUE(contains(messages, "getBytes off the GL thread needs"));
    EXPECT_TRUE(contains(messages, "replaceRegion must be called on the device's GL thread"));

    auto d = mtl::TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 2, 2, false);
    d.storageMode = mtl::StorageMode::Private;
    auto privateTexture = device->newTextureWithDescriptor(d);
    // This call and the next run on the test's own thread, so the thread cannot be the reason for
    // their refusal.
    privateTexture->replaceRegion(mtl::RegionMake2D(0, 0, 2, 2), 0, back.data(), 8);
    // Starting at (1, 1), a 2x2 region ends at 3, one texel beyond the 2x2 texture in both
    // directions.
    texture->replaceRegion(mtl::RegionMake2D(1, 1, 2, 2), 0, back.data(), 8);
    messages = takeMessages();
    EXPECT_TRUE(contains(messages, "replaceRegion: the texture's storage is private"));
    EXPECT_TRUE(contains(messages, "replaceRegion: the region, level, slice or row size is out"));
}

TEST_F(TextureTest, CpuCopyFollowsLaterUploads) {
    auto source = makeTexture(PixelFormat::R8Unorm, 2, 1, {5, 6});
    auto copy = makeTexture(PixelFormat::R8Unorm, 4, 1, {1, 2, 3, 4});
    auto commandBuffer = queue->commandBuffer();
    auto blit = commandBuffer->blitCommandEncoder();
    // Lands at x = 1 and turns {1, 2, 3, 4} into {1, 5, 6, 4}.
    blit->copyFromTexture(source, 0, 0, {}, mtl::SizeMake(2, 1, 1), copy, 0, 0,
                          mtl::OriginMake(1, 0, 0));
    blit->endEncoding();
    commandBuffer->commit();
    const uint8_t seven = 7;
    // Uploaded after the blit, so the copy kept for the CPU must take it in as well. A stale copy
    // would still end in 4.
    copy->replaceRegion(mtl::RegionMake2D(3, 0, 1, 1), 0, &seven, 1);
    std::vector<uint8_t> back(4);
    // Reading from another thread goes through the CPU copy, which exists only because a blit has
    // landed in this texture.
    std::thread([&] { copy->getBytes(back.data(), 4, mtl::RegionMake2D(0, 0, 4, 1), 0); }).join();
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 5, 6, 7}));
}

}  // namespace
}  // namespace gpu_test
