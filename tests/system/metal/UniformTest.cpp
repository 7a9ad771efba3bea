/*
 * Feeds raw uniform bytes to shaders and judges from the drawn pixels whether each value arrived.
 * Where the layout is under test, translate returns the shader together with its offsets and total
 * size; the test checks these, writes its values at those offsets with put, and lets draw render
 * them. Colours are given to the shader as R, G, B, A floats but compared as B, G, R, A bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GpuFixture.h"

namespace gpu_test {
namespace {

// Engine-style sources go through the real translator, so these tests pin
// that the offsets it reports are where the device puts the bytes.
class UniformTest : public GpuFixture {
protected:
    // Draws the full-screen quad into a 4x2 target with the two stages' bytes.
    Image draw(const std::string& vertex, const std::string& fragment,
               const std::vector<uint8_t>& vertexBytes, const std::vector<uint8_t>& fragmentBytes) {
        // Four pixels across let a test expect different colours in the left and right halves.
        auto target = makeTarget(4, 2);
        auto pipeline = makePipeline(vertex, fragment);
        renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
            e.setRenderPipelineState(pipeline);
            e.setVertexBuffer(fullScreenQuad(), 0, 0);
            // An empty vector leaves index 1 unset, which is how a test says that a stage has no
            // uniforms.
            if (!vertexBytes.empty()) e.setVertexBytes(vertexBytes.data(), vertexBytes.size(), 1);
            if (!fragmentBytes.empty()) {
                e.setFragmentBytes(fragmentBytes.data(), fragmentBytes.size(), 1);
            }
            e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
        });
        return readPixels(*target);
    }

    // Copies the floats one after another from offset on. The vector must already be large enough,
    // as put does not grow it: offset plus 4 bytes per value has to stay within its size.
    static void put(std::vector<uint8_t>& bytes, std::size_t offset,
                    std::initializer_list<float> values) {
        for (float v : values) {
            std::memcpy(bytes.data() + offset, &v, 4);
            offset += 4;
        }
    }
};

// A vertex stage without uniforms, for tests that look only at the fragment block.
const char* const kPositionSource = R"(
attribute vec2 a_position;
void main() { gl_Position = vec4(a_position, 0.0, 1.0); }
)";

TEST_F(UniformTest, Mat4AtZeroAndVec4At64ReachTheVertexStage) {
    std::map<std::string, int> offsets;
    int total = 0;
    const std::string vertex = translate(true, R"(
attribute vec2 a_position;
uniform mat4 u_matrix;
uniform vec4 u_tint;
varying vec4 v_color;
void main() {
    // The quad is squeezed into the left half; the matrix must move it right.
    gl_Position = u_matrix * vec4(a_position.x * 0.5 - 0.5, a_position.y, 0.0, 1.0);
    v_color = u_tint;
}
)",
                                         &offsets, &total);
    const std::string fragment = translate(false, R"(
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)");
    // The matrix takes four columns of 16 bytes, so the vec4 follows at 64 and the block ends at
    // 80.
    ASSERT_EQ(offsets, (std::map<std::string, int>{{"u_matrix", 0}, {"u_tint", 64}}));
    ASSERT_EQ(total, 80);

    std::vector<uint8_t> bytes(80);
    // Column-major translation by +1 in x.
    put(bytes, 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1});
    put(bytes, 64, {0.25f, 0.5f, 0.75f, 1});
    // The shader maps x from -1..1 to -1..0, the left half. The matrix adds 1 and gives 0..1,
    // which is pixels 2 and 3 of the 4.
    Image image = draw(vertex, fragment, bytes, {});
    // 0.75, 0.5 and 0.25 times 255 are 191.25, 127.5 and 63.75, listed here with blue first.
    const Pixel tint{191, 128, 64, 255};
    // The left half must still show the clear colour. If the matrix had no effect, the tint would
    // be here instead.
    EXPECT_TRUE(near(image.at(0, 0), {0, 0, 0, 255}));
    EXPECT_TRUE(near(image.at(1, 1), {0, 0, 0, 255}));
    EXPECT_TRUE(near(image.at(2, 0), tint));
    EXPECT_TRUE(near(image.at(3, 1), tint));
}

TEST_F(UniformTest, Vec3ArrayUsesSixteenByteStride) {
    std::map<std::string, int> offsets;
    int total = 0;
    const std::string fragment = translate(false, R"(
uniform vec3 u_colors[2];
uniform float u_alpha;
void main() {
    gl_FragColor = vec4(gl_FragCoord.x < 2.0 ? u_colors[0] : u_colors[1], u_alpha);
}
)",
                                           &offsets, &total);
    // Two elements of 16 bytes each put u_alpha at 32, and its 4 bytes are rounded up to a total
    // of 48.
    ASSERT_EQ(offsets, (std::map<std::string, int>{{"u_colors", 0}, {"u_alpha", 32}}));
    ASSERT_EQ(total, 48);

    std::vector<uint8_t> bytes(48);
    put(bytes, 0, {1, 0, 0, 99});  // the fourth float is padding and must be skipped
    // The second element starts at 16. With a stride of 12 it would start on the 99 of the first
    // one and come out wrong.
    put(bytes, 16, {0, 0.5f, 1, 99});
    put(bytes, 32, {0.5f});
    Image image = draw(translate(true, kPositionSource), fragment, {}, bytes);
    EXPECT_TRUE(near(image.at(0, 0), {0, 0, 255, 128}));
    EXPECT_TRUE(near(image.at(3, 1), {255, 128, 0, 128}));
}

TEST_F(UniformTest, Mat3BoolsIntAndVec2FollowTheReportedOffsets) {
    std::map<std::string, int> offsets;
    int total = 0;
    const std::string fragment = translate(false, R"(
uniform mat3 u_m;
uniform bool u_on;
uniform bvec2 u_flags;
uniform int u_n;
uniform vec2 u_v;
void main() {
    bool ok = u_on && !u_flags.x && u_flags.y && u_n == 3 && u_v == vec2(0.25, 0.75);
    gl_FragColor = ok ? vec4(u_m[0][0], u_m[1][1], u_m[2][2], u_m[2][0]) : vec4(0.0);
}
)",
                                           &offsets, &total);
    // Three columns of 16 bytes end at 48. The bool takes one byte there, the bvec2 is aligned to
    // 50, the int to 52 and the vec2 to 56, which ends the block at 64.
    ASSERT_EQ(offsets, (std::map<std::string, int>{
                           {"u_m", 0}, {"u_on", 48}, {"u_flags", 50}, {"u_n", 52}, {"u_v", 56}}));
    ASSERT_EQ(total, 64);

    std::vector<uint8_t> bytes(64);
    // Columns of 16 bytes; m[2][0] sits at 32, the diagonal at 0, 20 and 40.
    put(bytes, 0, {0.25f, 9, 9, 9});
    put(bytes, 16, {9, 0.5f, 9, 9});
    put(bytes, 32, {1, 9, 0.75f, 9});
    bytes[48] = 1;
    bytes[50] = 0;
    // The shader wants u_flags.x false and u_flags.y true, so the two one-byte flags must also
    // arrive in this order.
    bytes[51] = 1;
    const int32_t three = 3;
    std::memcpy(bytes.data() + 52, &three, 4);
    // Both values are exact in binary, so the shader can compare them with ==. A mismatch in any
    // of the scalars turns the whole pixel to zero, alpha included.
    put(bytes, 56, {0.25f, 0.75f});
    Image image = draw(translate(true, kPositionSource), fragment, {}, bytes);
    EXPECT_TRUE(near(image.at(1, 1), {191, 128, 64, 255}));
}

TEST_F(UniformTest, ShortBytesAreReportedAndTheDrawSkipped) {
    // Two floats are 8 bytes, half of what the fragment stage needs.
    const float tooShort[2] = {1, 1};
    Image image = draw(kPositionVertex, kColorFragment, {},
                       std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(tooShort),
                                            reinterpret_cast<const uint8_t*>(tooShort) + 8));
    EXPECT_TRUE(contains(takeMessages(), "needs 16 uniform bytes at index 1, 8 are set"));
    // Opaque black is the clear colour: the pass itself ran, but its draw left no pixels.
    EXPECT_TRUE(near(image.at(0, 0), {0, 0, 0, 255}));
}

TEST_F(UniformTest, EachDrawSeesItsOwnBytes) {
    auto target = makeTarget(4, 1);
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        // Each scissor rectangle confines a fill to its half of the target, so both results remain
        // visible after one pass. If the second fill's bytes replaced the first's before drawing,
        // the left half would be green too.
        e.setScissorRect({0, 0, 2, 1});
        encodeFill(e, {1, 0, 0, 1});
        e.setScissorRect({2, 0, 2, 1});
        encodeFill(e, {0, 1, 0, 1});
    });
    Image image = readPixels(*target);
    EXPECT_EQ(image.at(1, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(image.at(2, 0), (Pixel{0, 255, 0, 255}));
}

TEST_F(UniformTest, BothStagesHaveTheirOwnBlock) {
    // The same name in both stages holds different values, as in Metal,
    // where each stage reads its own buffer.
    const std::string vertex = translate(true, R"(
attribute vec2 a_position;
uniform vec4 u_color;
varying vec4 v_color;
void main() { gl_Position = vec4(a_position, 0.0, 1.0); v_color = u_color; }
)");
    const std::string fragment = translate(false, R"(
uniform vec4 u_color;
varying vec4 v_color;
void main() { gl_FragColor = v_color + u_color; }
)");
    // The vertex block holds red without alpha and the fragment block opaque blue, and their sum
    // is opaque magenta. If both stages read one block, the sum would lack either red or blue.
    std::vector<uint8_t> vertexBytes(16);
    std::vector<uint8_t> fragmentBytes(16);
    put(vertexBytes, 0, {1, 0, 0, 0});
    put(fragmentBytes, 0, {0, 0, 1, 1});
    EXPECT_TRUE(
        near(draw(vertex, fragment, vertexBytes, fragmentBytes).at(0, 0), {255, 0, 255, 255}));
}

}  // namespace
}  // namespace gpu_test
