/*
 * Checks the program cache from request to linked pipeline: built-in programs are fetched by
 * number, their stages compiled, and modules compared by address to see which programs share one.
 * Further tests compile the lit shader texts with light counts put in front, replace a custom
 * program under its key, and rebuild the cache after it is destroyed. The cache is a singleton
 * that outlives a single test, so tests get the same built-in programs until one destroys it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MetalTestSupport.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/RenderPassDescriptor.h"
#include "engine/renderer/backend/metal/ProgramMTL.h"
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"

using namespace engine::backend;

namespace {

using ProgramCacheTest = backend_test::MetalTest;

// A null from the cache passes through the cast unchanged, so callers can compare the result with
// nullptr.
ProgramMTL* builtin(int id) {
    return static_cast<ProgramMTL*>(ProgramCache::getBuiltinProgram(ProgramType(id)));
}

TEST_F(ProgramCacheTest, FirstRequestBuildsEveryBuiltinProgram) {
    ProgramMTL* sprite = builtin(6);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getProgramType(), ProgramType::POSITION_TEXTURE_COLOR);
    const UniformLocation texture = sprite->getUniformLocation(Uniform::TEXTURE);
    EXPECT_EQ(texture.shaderStage, ShaderStage::FRAGMENT);
    // Index 0 holds the vertex stage's location and index 1 the fragment stage's. -1 means the
    // stage lacks the uniform, while 0 is a valid location.
    EXPECT_EQ(texture.location[0], -1);
    EXPECT_EQ(texture.location[1], 0);
    EXPECT_EQ(sprite->getUniformLocation("u_texture").location[1], 0);

    // A set of addresses counts a shared module once: 30 programs name 60 stages, but only 42
    // distinct modules are expected.
    std::set<ShaderModuleMTL*> modules;
    for (int id = 0; id < 30; ++id) {
        ProgramMTL* program = builtin(id);
        ASSERT_NE(program, nullptr) << "program " << id;
        EXPECT_EQ(program->getProgramType(), ProgramType(id));
        ASSERT_NE(program->getVertexShader(), nullptr);
        ASSERT_NE(program->getFragmentShader(), nullptr);
        // Every built-in text translates and compiles.
        EXPECT_TRUE(program->getVertexShader()->getMTLFunction()) << "vertex of " << id;
        EXPECT_TRUE(program->getFragmentShader()->getMTLFunction()) << "fragment of " << id;
        modules.insert(program->getVertexShader());
        modules.insert(program->getFragmentShader());
    }
    EXPECT_EQ(modules.size(), 42u);
    // Numbers 0 to 29 are the built-in programs; the ones past the end give null.
    EXPECT_EQ(builtin(30), nullptr);
    EXPECT_EQ(builtin(31), nullptr);
}

TEST_F(ProgramCacheTest, BuiltinProgramsLinkIntoPipelines) {
    auto* pipeline = static_cast<RenderPipelineMTL*>(backend_test::device().newRenderPipeline());
    const RenderPassDescriptor pass;
    for (int id = 0; id < 30; ++id) {
        auto* state = new ProgramState(builtin(id));
        VertexLayout& layout = *state->getVertexLayout();
        // Attributes may all read the same four floats at offset 0, since nothing is drawn: the
        // layout only has to name each one for the pipeline to link. The stride of 16 is those 4
        // floats of 4 bytes.
        for (const auto& [name, attribute] : builtin(id)->getActiveAttributes()) {
            layout.setAttribute(name, size_t(attribute.location), VertexFormat::FLOAT4, 0, false);
        }
        layout.setLayout(16);
        PipelineDescriptor descriptor;
        descriptor.programState = state;
        pipeline->update(descriptor, pass);
        EXPECT_TRUE(pipeline->getMTLRenderPipelineState()) << "program " << id;
        // The state can go right after update(), because the pipeline state is already built and
        // checked by then.
        state->release();
    }
    // One pipeline object served all 30 programs, so its cache must hold a separate entry for each
    // of them.
    EXPECT_EQ(pipeline->getCachedStateCount(), 30u);
    pipeline->release();
}

TEST_F(ProgramCacheTest, ProgramsWithTheSameTextShareItsModule) {
    ShaderModuleMTL* vertexColor = builtin(1)->getFragmentShader();
    // Equal addresses prove sharing; two modules compiled from equal texts would still differ
    // here.
    for (int id : {2, 3, 18}) EXPECT_EQ(builtin(id)->getFragmentShader(), vertexColor) << id;
    // One more leading line break gives program 4 its own module.
    EXPECT_NE(builtin(4)->getFragmentShader(), vertexColor);
    EXPECT_EQ(builtin(22)->getVertexShader(), builtin(23)->getVertexShader());
    EXPECT_NE(builtin(22)->getVertexShader(), builtin(26)->getVertexShader());
}

TEST_F(ProgramCacheTest, LitProgramsWithoutLightsWriteTheirColourOnly) {
    // The configuration asks for no lights: the lit colour program's fragment
    // stage reads u_color and nothing else.
    const auto& uniforms = builtin(23)->getAllActiveUniformInfo(ShaderStage::FRAGMENT);
    // This has to be an ASSERT: the next line dereferences begin(), which is undefined on an empty
    // map.
    ASSERT_EQ(uniforms.size(), 1u);
    EXPECT_EQ(uniforms.begin()->first, "u_color");
    EXPECT_NE(builtin(23)->getVertexShaderSource().find("#define MAX_POINT_LIGHT_NUM 0 "),
              std::string::npos);
}

TEST_F(ProgramCacheTest, LitTextsCompileWithLights) {
    const std::string lights =
        "\n#define MAX_DIRECTIONAL_LIGHT_NUM 2 \n\n#define MAX_POINT_LIGHT_NUM 1 \n"
        "\n#define MAX_SPOT_LIGHT_NUM 1 \n";
    const std::string normalMapped = lights + "\n#define USE_NORMAL_MAPPING 1 \n";
    struct Case {
        // The prefix is held by reference, so `lights` and `normalMapped` must outlive the table.
        const std::string& prefix;
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {
        {lights, shaders::vsLit3D, shaders::fsLitColor3D},
        {lights, shaders::vsLit3D, shaders::fsLitTexture3D},
        {lights, shaders::vsSkinnedLit3D, shaders::fsLitTexture3D},
        {normalMapped, shaders::vsLit3D, shaders::fsLitTexture3D},
        {normalMapped, shaders::vsSkinnedLit3D, shaders::fsLitTexture3D},
    };
    for (const Case& c : cases) {
        // The same prefix goes before both stages, so that they agree on the light counts and on
        // the varyings that depend on them.
        auto* program = static_cast<ProgramMTL*>(
            backend_test::device().newProgram(c.prefix + c.vertex, c.prefix + c.fragment));
        EXPECT_TRUE(program->getVertexShader()->getMTLFunction());
        EXPECT_TRUE(program->getFragmentShader()->getMTLFunction());
        // With one point light the fragment stage must really use the light's colour; a location
        // of -1 would mean the light code was left out.
        EXPECT_GE(program->getUniformLocation("u_PointLightSourceColor").location[1], 0);
        program->release();
    }
}

TEST_F(ProgramCacheTest, CustomProgramReplacesTheOneUnderItsKey) {
    ProgramCache* cache = ProgramCache::getInstance();
    Program* first =
        backend_test::device().newProgram(shaders::vsPositionColor, shaders::fsVertexColor);
    Program* second =
        backend_test::device().newProgram(shaders::vsPositionColor, shaders::fsVertexColor);
    // The cache takes over the creator's reference. This extra one keeps `first` alive after it is
    // replaced, so its count can be read: 1 at creation, 2 here, and 1 once the cache lets go.
    first->retain();
    cache->addCustomProgram("colorGrading", first);
    cache->addCustomProgram("colorGrading", second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getCustomProgram("colorGrading"), second);
    EXPECT_EQ(cache->getCustomProgram("spotlight"), nullptr);
    EXPECT_EQ(second->getProgramType(), ProgramType::CUSTOM);
    // Gives back the test's own reference. `second` is not released here, since its only reference
    // now belongs to the cache.
    first->release();
}

TEST_F(ProgramCacheTest, DestroyedCacheIsBuiltAgain) {
    // Makes sure an instance exists, so that the next line has something to destroy even when this
    // test runs alone.
    ProgramCache::getInstance();
    ProgramCache::destroyInstance();
    ProgramMTL* sprite = builtin(6);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getFragmentShader()->getMTLFunction());
    EXPECT_NE(builtin(29), nullptr);
}

}  // namespace
