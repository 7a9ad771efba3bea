/*
 * Compiles small GLSL programs through the device and checks what reflection reports about them:
 * byte offsets, sizes, the stages that hold a uniform, and attribute locations. The expected
 * numbers follow from the declarations in the two shader texts below, so changing those texts
 * changes the numbers. The remaining tests cover the METAL macro, text that can not be translated,
 * and the folder for stored translations.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "MetalTestSupport.h"
#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/backend/metal/ProgramMTL.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"

using namespace engine::backend;

namespace {

using ShaderModuleTest = backend_test::MetalTest;

// The order of the uniforms matters: the matrix comes first and fills 64 bytes, which puts u_tint
// at offset 64.
const char* const kVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
uniform vec4 u_tint;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position + u_tint;
    v_texCoord = a_texCoord;
}
)";

// Reads u_metal only when the METAL macro is defined.
const char* const kFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
uniform vec4 u_tint;
uniform vec3 u_light;
uniform sampler2D u_texture;
#ifdef METAL
uniform float u_metal;
#endif
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord) * u_tint + vec4(u_light, 0.0);
#ifdef METAL
    gl_FragColor.a *= u_metal;
#endif
}
)";

class ProgramTest : public ShaderModuleTest {
protected:
    void SetUp() override {
        ShaderModuleTest::SetUp();
        program = static_cast<ProgramMTL*>(backend_test::device().newProgram(kVertex, kFragment));
    }
    void TearDown() override {
        // Released before the base TearDown, so that the GPU drain and the message check there
        // still cover whatever the release causes.
        program->release();
        ShaderModuleTest::TearDown();
    }
    ProgramMTL* program = nullptr;
};

TEST_F(ProgramTest, UniformsAreLaidOutByByteOffset) {
    ShaderModuleMTL* vertex = program->getVertexShader();
    ASSERT_TRUE(vertex->getMTLFunction());
    const UniformInfo& matrix = vertex->getAllActiveUniformInfo().at("u_MVPMatrix");
    const UniformInfo& tint = vertex->getAllActiveUniformInfo().at("u_tint");
    EXPECT_EQ(matrix.location, 0);
    EXPECT_EQ(matrix.size, 64u);
    EXPECT_TRUE(matrix.isMatrix);
    EXPECT_EQ(tint.location, 64);
    EXPECT_EQ(tint.size, 16u);
    EXPECT_FALSE(tint.isMatrix);
    // The maximum is one past the highest location, 64 + 1 = 65, and not a size in bytes. The
    // buffer size is 64 + 16 = 80.
    EXPECT_EQ(vertex->getMaxLocation(), 65);
    EXPECT_EQ(program->getUniformBufferSize(ShaderStage::VERTEX), 80u);
    // Each stage has its own buffer, so asking for both at once gives 0.
    EXPECT_EQ(program->getUniformBufferSize(ShaderStage::VERTEX_AND_FRAGMENT), 0u);

    // A three-component vector is re-laid by the program state.
    const UniformInfo& light =
        program->getAllActiveUniformInfo(ShaderStage::FRAGMENT).at("u_light");
    // Three floats take 12 bytes in the caller's data but 16 in the buffer, so the values can not
    // be copied across as they are.
    EXPECT_TRUE(light.needConvert);
    EXPECT_EQ(light.size, 16u);
}

TEST_F(ProgramTest, LocationsTellWhichStagesHaveTheUniform) {
    const UniformLocation tint = program->getUniformLocation("u_tint");
    EXPECT_EQ(tint.shaderStage, ShaderStage::VERTEX_AND_FRAGMENT);
    // The same uniform sits at a different offset in each stage: behind the matrix in the vertex
    // stage, first in the fragment stage. A caller must write it to both places.
    EXPECT_EQ(tint.location[0], 64);
    EXPECT_EQ(tint.location[1], 0);

    const UniformLocation light = program->getUniformLocation("u_light");
    EXPECT_EQ(light.shaderStage, ShaderStage::FRAGMENT);
    EXPECT_EQ(light.location[0], -1);

    EXPECT_EQ(program->getUniformLocation("u_MVPMatrix").shaderStage, ShaderStage::VERTEX);
    EXPECT_EQ(program->getUniformLocation(Uniform::MVP_MATRIX).location[0], 0);
    // Neither shader text has the uniforms behind these two numbers, so the lookup by enumerator
    // answers -1, as a lookup by name does.
    EXPECT_EQ(program->getUniformLocation(Uniform(3)).location[0], -1);
    EXPECT_EQ(program->getUniformLocation(Uniform(4)).location[1], -1);

    EXPECT_EQ(program->getAttributeLocation(Attribute::POSITION), 0);
    EXPECT_EQ(program->getAttributeLocation("a_texCoord"), 1);
    // kVertex declares two attributes only, at 0 and 1; others are reported as -1.
    EXPECT_EQ(program->getAttributeLocation(Attribute::COLOR), -1);
    EXPECT_EQ(program->getAttributeLocation(Attribute(3)), -1);
    EXPECT_EQ(program->getActiveAttributes().size(), 2u);
}

TEST_F(ProgramTest, OnlyTheFragmentStageSeesMetalDefined) {
    // kFragment declares u_metal only under the macro, so finding a location proves that the macro
    // was set.
    EXPECT_GE(program->getUniformLocation("u_metal").location[1], 0);

    // The same text as a vertex stage does not see it.
    auto* other = static_cast<ProgramMTL*>(backend_test::device().newProgram(
        std::string("#ifdef METAL\n#error METAL is defined\n#endif\n") + kVertex, kFragment));
    // Had the macro been defined, the #error line would have stopped the translation and left no
    // function.
    EXPECT_TRUE(other->getVertexShader()->getMTLFunction());
    other->release();
}

TEST_F(ProgramTest, UnknownLocationGivesAZeroedRecord) {
    // Offset 32 lies inside the matrix, but records are found by their exact start only. The
    // zeroed record also has location 0, which is a real location, so a caller has to look at
    // count or size to tell a miss.
    const UniformInfo& info = program->getActiveUniformInfo(ShaderStage::VERTEX, 32);
    EXPECT_EQ(info.count, 0);
    EXPECT_EQ(info.location, 0);
    EXPECT_EQ(info.size, 0u);
    EXPECT_FALSE(info.needConvert);
}

TEST_F(ShaderModuleTest, UntranslatableTextLeavesAModuleWithoutFunction) {
    // Each source is translated once per run: start from an empty cache, so a
    // repeated run translates (and reports) the bad text again.
    ShaderCache::destroyInstance();
    auto* program = static_cast<ProgramMTL*>(backend_test::device().newProgram(
        "void main() { gl_Position = undefinedThing; }", kFragment));
    // A failed stage still gives a program with a module object; only its function is empty. The
    // other stage compiles on its own.
    EXPECT_FALSE(program->getVertexShader()->getMTLFunction());
    EXPECT_TRUE(program->getFragmentShader()->getMTLFunction());
    EXPECT_EQ(program->getUniformLocation("u_MVPMatrix").location[0], -1);
    // The failure is reported in the engine log and not as a GPU message, so TearDown's check
    // still passes.
    const auto lines = takeLogLines();
    EXPECT_TRUE(
        backend_test::containsText(lines, "Can not translate GLSL shader to metal shader:"));
    EXPECT_TRUE(backend_test::containsText(lines, "undefinedThing"));
    program->release();
}

// Translations are a cache of the user's, whatever the data folder is.
TEST_F(ShaderModuleTest, TranslationsAreKeptInTheUsersCacheFolder) {
    const char* before = std::getenv("XDG_CACHE_HOME");
    // The value is copied because setenv() may invalidate the pointer that getenv() returned.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    setenv("XDG_CACHE_HOME", "/var/tmp/cache-of-test", 1);
    const std::string folder = ShaderModuleMTL::translationCacheDirectory();
    // The environment belongs to the whole process, so it is restored before the check. A variable
    // that was unset is removed again, since setting it to an empty text would not be the same
    // state.
    if (saved) {
        setenv("XDG_CACHE_HOME", saved->c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
    EXPECT_EQ(folder, "/var/tmp/cache-of-test/velmora/shader-cache");
}

}  // namespace
