#include <gtest/gtest.h>

#include <cstring>

#include "GpuFixture.h"

namespace gpu_test {
namespace {

class UniformTest : public GpuFixture {
protected:
    // Draws the full-screen quad into a 4x2 target with the two stages' bytes.
    Image draw(const std::string& vertex, const std::string& fragment,
               const std::vector<uint8_t>& vertexBytes, const std::vector<uint8_t>& fragmentBytes) {
        auto target = makeTarget(4, 2);
        auto pipeline = makePipeline(vertex, fragment);
        renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
            e.setRenderPipelineState(pipeline);
            e.setVertexBuffer(fullScreenQuad(), 0, 0);
            if (!vertexBytes.empty()) e.setVertexBytes(vertexBytes.data(), vertexBytes.size(), 1);
            if (!fragmentBytes.empty()) {
                e.setFragmentBytes(fragmentBytes.data(), fragmentBytes.size(), 1);
            }
            e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
        });
        return readPixels(*target);
    }

    static void put(std::vector<uint8_t>& bytes, std::size_t offset,
                    std::initializer_list<float> values) {
        for (float v : values) {
            std::memcpy(bytes.data() + offset, &v, 4);
            offset += 4;
        }
    }
};

const std::string kVaryingFragment = R"(//@xlat stage=fragment entry=xlatMtlMain2
//@total 0
#version 330 core
in vec4 v_color;
layout(location=0) out vec4 xl_FragColor;
void main() { xl_FragColor = v_color; }
)";

TEST_F(UniformTest, Mat4AtZeroAndVec4At64ReachTheVertexStage) {
    const std::string vertex = R"(//@xlat stage=vertex entry=xlatMtlMain1
//@input a_position loc=0 type=float vec=2
//@uniform u_matrix type=float vec=4 mat=4 count=1 offset=0 size=64
//@uniform u_tint type=float vec=4 mat=1 count=1 offset=64 size=16
//@total 80
#version 330 core
layout(location=0) in vec2 a_position;
uniform mat4 u_matrix;
uniform vec4 u_tint;
out vec4 v_color;
void main() {
    // The quad is squeezed into the left half; the matrix must move it right.
    gl_Position = u_matrix * vec4(a_position.x * 0.5 - 0.5, a_position.y, 0.0, 1.0);
    v_color = u_tint;
    gl_Position.y = -gl_Position.y;
}
)";
    std::vector<uint8_t> bytes(80);
    // Column-major translation by +1 in x.
    put(bytes, 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1});
    put(bytes, 64, {0.25f, 0.5f, 0.75f, 1});
    Image image = draw(vertex, kVaryingFragment, bytes, {});
    const Pixel tint{191, 128, 64, 255};
    EXPECT_TRUE(near(image.at(0, 0), {0, 0, 0, 255}));
    EXPECT_TRUE(near(image.at(1, 1), {0, 0, 0, 255}));
    EXPECT_TRUE(near(image.at(2, 0), tint));
    EXPECT_TRUE(near(image.at(3, 1), tint));
}

TEST_F(UniformTest, Vec3ArrayUsesSixteenByteStride) {
    const std::string fragment = R"(//@xlat stage=fragment entry=xlatMtlMain2
//@uniform u_colors type=float vec=3 mat=1 count=2 offset=0 size=32
//@uniform u_alpha type=float vec=1 mat=1 count=1 offset=32 size=4
//@total 48
#version 330 core
uniform vec3 u_colors[2];
uniform float u_alpha;
layout(location=0) out vec4 xl_FragColor;
void main() {
    xl_FragColor = vec4(gl_FragCoord.x < 2.0 ? u_colors[0] : u_colors[1], u_alpha);
}
)";
    std::vector<uint8_t> bytes(48);
    put(bytes, 0, {1, 0, 0, 99});  // the fourth float is padding and must be skipped
    put(bytes, 16, {0, 0.5f, 1, 99});
    put(bytes, 32, {0.5f});
    Image image = draw(kPositionVertex, fragment, {}, bytes);
    EXPECT_TRUE(near(image.at(0, 0), {0, 0, 255, 128}));
    EXPECT_TRUE(near(image.at(3, 1), {255, 128, 0, 128}));
}

TEST_F(UniformTest, Mat3BoolAndIntFollowTheBlockLayout) {
    const std::string fragment = R"(//@xlat stage=fragment entry=xlatMtlMain2
//@uniform u_m type=float vec=3 mat=3 count=1 offset=0 size=48
//@uniform u_on type=bool vec=1 mat=1 count=1 offset=48 size=1
//@uniform u_flags type=bool vec=2 mat=1 count=1 offset=50 size=2
//@uniform u_n type=int vec=1 mat=1 count=1 offset=52 size=4
//@uniform u_v type=float vec=2 mat=1 count=1 offset=56 size=8
//@total 64
#version 330 core
uniform mat3 u_m;
uniform bool u_on;
uniform bvec2 u_flags;
uniform int u_n;
uniform vec2 u_v;
layout(location=0) out vec4 xl_FragColor;
void main() {
    bool ok = u_on && !u_flags.x && u_flags.y && u_n == 3 && u_v == vec2(0.25, 0.75);
    xl_FragColor = ok ? vec4(u_m[0][0], u_m[1][1], u_m[2][2], u_m[2][0]) : vec4(0.0);
}
)";
    std::vector<uint8_t> bytes(64);
    // Columns of 16 bytes; m[2][0] sits at 32, the diagonal at 0, 20 and 40.
    put(bytes, 0, {0.25f, 9, 9, 9});
    put(bytes, 16, {9, 0.5f, 9, 9});
    put(bytes, 32, {1, 9, 0.75f, 9});
    bytes[48] = 1;
    bytes[50] = 0;
    bytes[51] = 1;
    const int32_t three = 3;
    std::memcpy(bytes.data() + 52, &three, 4);
    put(bytes, 56, {0.25f, 0.75f});
    Image image = draw(kPositionVertex, fragment, {}, bytes);
    EXPECT_TRUE(near(image.at(1, 1), {191, 128, 64, 255}));
}

TEST_F(UniformTest, ShortBytesAreReportedAndTheDrawSkipped) {
    const float tooShort[2] = {1, 1};
    Image image = draw(kPositionVertex, kColorFragment, {},
                       std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(tooShort),
                                            reinterpret_cast<const uint8_t*>(tooShort) + 8));
    EXPECT_TRUE(contains(takeMessages(), "needs 16 uniform bytes at index 1, 8 are set"));
    EXPECT_TRUE(near(image.at(0, 0), {0, 0, 0, 255}));
}

TEST_F(UniformTest, EachDrawSeesItsOwnBytes) {
    auto target = makeTarget(4, 1);
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setScissorRect({0, 0, 2, 1});
        encodeFill(e, {1, 0, 0, 1});
        e.setScissorRect({2, 0, 2, 1});
        encodeFill(e, {0, 1, 0, 1});
    });
    Image image = readPixels(*target);
    EXPECT_EQ(image.at(1, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(image.at(2, 0), (Pixel{0, 255, 0, 255}));
}

}  // namespace
}  // namespace gpu_test
