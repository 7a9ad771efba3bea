/*
 * Checks the shader translator end to end: GLSL ES source goes in, and the generated GLSL 330 text
 * and the reflected inputs, uniforms and textures are compared with hand-worked values. The tests
 * that translate create their own Translator, ask it for a shader, and then query that shader
 * through the glslopt functions and the shader_check helpers. Reflection lists are compared as
 * whole vectors, so order matters as well as content. When a translation fails the returned shader
 * tests false, and the reason is read from the translator's lastLog. Generated text is also passed
 * to glsl330Errors, where an empty result means that it was accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/glsl/GlslOptimizer.h"
#include "tests/system/glsl/ShaderCheck.h"
#include "tests/system/glsl/TestShaders.h"

namespace {

using shader_check::Desc;
using shader_check::Translator;

// Short names keep the Desc tables readable. Medium precision has no short form, so rows that need
// it spell out kGlslPrecMedium.
constexpr int F = kGlslTypeFloat;
constexpr int I = kGlslTypeInt;
constexpr int B = kGlslTypeBool;
constexpr int High = kGlslPrecHigh;
constexpr int Low = kGlslPrecLow;

// An empty part matches any text, because find then returns 0, so an expectation must pass a
// non-empty string to mean anything.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One row of the table below: a shader and the complete reflection expected from it. An empty list
// is an expectation too, namely that nothing of that kind is reported.
struct ShaderCase {
    const char* name;
    glslopt_shader_type type;
    const char* source;
    std::vector<Desc> inputs;
    std::vector<Desc> uniforms;
    // Bytes of the whole uniform block, including padding at the end. The end is rounded up to the
    // strictest alignment in the block: a lone float gives 4, but two vec4 and an int end at 36
    // and give 48.
    int totalSize;
    // Samplers are listed here and not among the uniforms, so they take no bytes in the block.
    // Their location is a binding that counts up from 0.
    std::vector<Desc> textures;
};

// Desc fields: name, type, precision, vector size, matrix size, array size,
// location (attribute index, byte offset or texture binding).
const std::vector<ShaderCase> kEngineShaders = {
    {"position and colour",
     kGlslOptShaderVertex,
     test_shaders::kPositionColorVert,
     {{"a_position", F, High, 4, 1, 1, 0}, {"a_color", F, High, 4, 1, 1, 1}},
     {{"u_MVPMatrix", F, High, 4, 4, 1, 0}},
     64,
     {}},
    {"sprite vertex",
     kGlslOptShaderVertex,
     test_shaders::kPositionTextureColorVert,
     {{"a_position", F, High, 4, 1, 1, 0},
      {"a_texCoord", F, High, 2, 1, 1, 1},
      {"a_color", F, High, 4, 1, 1, 2}},
     {{"u_MVPMatrix", F, High, 4, 4, 1, 0}},
     64,
     {}},
    {"scalar before a matrix",
     kGlslOptShaderVertex,
     test_shaders::kScaledColorTextureVert,
     {{"a_position", F, High, 4, 1, 1, 0},
      {"a_texCoord", F, High, 2, 1, 1, 1},
      {"a_color", F, High, 4, 1, 1, 2}},
     {{"u_alpha", F, High, 1, 1, 1, 0}, {"u_MVPMatrix", F, High, 4, 4, 1, 16}},
     80,
     {}},
    {"matrix then colour",
     kGlslOptShaderVertex,
     test_shaders::kUniformColorVert,
     {{"a_position", F, High, 4, 1, 1, 0}},
     {{"u_MVPMatrix", F, High, 4, 4, 1, 0}, {"u_color", F, High, 4, 1, 1, 64}},
     80,
     {}},
    {"vertex colour",
     kGlslOptShaderFragment,
     test_shaders::kVertexColorFrag,
     {{"v_fragmentColor", F, High, 4, 1, 1, 0}},
     {},
     0,
     {}},
    {"textured",
     kGlslOptShaderFragment,
     test_shaders::kTextureColorFrag,
     {{"v_fragmentColor", F, High, 4, 1, 1, 0}, {"v_texCoord", F, High, 2, 1, 1, 1}},
     {},
     0,
     {{"u_texture", kGlslTypeTex2D, Low, 1, 1, 1, 0}}},
    {"alpha test",
     kGlslOptShaderFragment,
     test_shaders::kAlphaTestFrag,
     {{"v_fragmentColor", F, High, 4, 1, 1, 0}, {"v_texCoord", F, High, 2, 1, 1, 1}},
     {{"u_alpha_value", F, High, 1, 1, 1, 0}},
     4,
     {{"u_texture", kGlslTypeTex2D, Low, 1, 1, 1, 0}}},
    {"label outline",
     kGlslOptShaderFragment,
     test_shaders::kTextOutlineFrag,
     {{"v_fragmentColor", F, High, 4, 1, 1, 0}, {"v_texCoord", F, High, 2, 1, 1, 1}},
     {{"u_effectColor", F, High, 4, 1, 1, 0},
      {"u_textColor", F, High, 4, 1, 1, 16},
      {"u_effectType", I, kGlslPrecMedium, 1, 1, 1, 32}},
     48,
     {{"u_texture", kGlslTypeTex2D, Low, 1, 1, 1, 0}}},
    {"two textures",
     kGlslOptShaderFragment,
     test_shaders::kSeparateAlphaFrag,
     {{"v_fragmentColor", F, High, 4, 1, 1, 0}, {"v_texCoord", F, High, 2, 1, 1, 1}},
     {},
     0,
     {{"u_texture", kGlslTypeTex2D, Low, 1, 1, 1, 0},
      {"u_texture1", kGlslTypeTex2D, Low, 1, 1, 1, 1}}},
};

TEST(GlslOptimizerTest, TranslatesAndReflectsEngineShaders) {
    // One translator serves all rows, so this also checks that a translation works after earlier
    // ones on the same object.
    Translator translator;
    for (const ShaderCase& c : kEngineShaders) {
        SCOPED_TRACE(c.name);
        // The engine puts this line in front of every fragment source.
        const std::string source =
            std::string(c.type == kGlslOptShaderFragment ? "#define METAL\n" : "") + c.source;
        auto shader = translator.translate(c.type, source.c_str());
        // A failed ASSERT leaves the whole test, so later rows are not run. The EXPECT checks
        // below let the loop go on and report several differences at once.
        ASSERT_TRUE(shader) << translator.lastLog();
        ASSERT_TRUE(glslopt_get_status(shader.get()));
        EXPECT_EQ(shader_check::inputs(shader.get()), c.inputs);
        EXPECT_EQ(shader_check::uniforms(shader.get()), c.uniforms);
        EXPECT_EQ(glslopt_shader_get_uniform_total_size(shader.get()), c.totalSize);
        EXPECT_EQ(shader_check::textures(shader.get()), c.textures);

        // The getter returns a plain char pointer, and building a string from null is undefined,
        // which is why the shader and its status are asserted first.
        const std::string output = glslopt_get_output(shader.get());
        const bool vertex = c.type == kGlslOptShaderVertex;
        EXPECT_EQ(shader_check::glsl330Errors(vertex, output), "") << output;
        EXPECT_TRUE(contains(output, "#version 330 core\n"));
        // The entry point is not called main in the output, and its name differs by stage, 1 for
        // vertex and 2 for fragment.
        EXPECT_TRUE(contains(output, vertex ? "void xlatMtlMain1(" : "void xlatMtlMain2("));
        if (vertex) {
            // The closing brace is part of the searched text, so the flip of y has to be the last
            // statement of its function. A write to gl_Position after it would undo or bypass the
            // flip.
            EXPECT_TRUE(contains(output, "gl_Position.y = -gl_Position.y;\n}\n")) << output;
        } else {
            // These two names belong to the older language and are absent from the 330 core
            // profile, so neither may be left in the generated text.
            EXPECT_FALSE(contains(output, "gl_FragColor"));
            EXPECT_FALSE(contains(output, "texture2D"));
        }
    }
}

TEST(GlslOptimizerTest, HeaderRepeatsTheReflection) {
    Translator translator;
    // Same shader as the "label outline" row, but handed over without the METAL line. The header
    // values below agree with that row's reflection.
    auto shader = translator.fragment(test_shaders::kTextOutlineFrag);
    ASSERT_TRUE(shader) << translator.lastLog();
    const std::string output = glslopt_get_output(shader.get());
    // The size on a uniform line is that of the uniform itself, while the block size and the total
    // include padding: u_effectType covers bytes 32 to 36, and the block is 48.
    const std::string expected =
        "//@xlat stage=fragment entry=xlatMtlMain2\n"
        "//@block xlat_FragmentUniforms binding=1 size=48\n"
        "//@input v_fragmentColor loc=0 type=float vec=4 mat=1 count=1\n"
        "//@input v_texCoord loc=1 type=float vec=2 mat=1 count=1\n"
        "//@uniform u_effectColor type=float vec=4 mat=1 count=1 offset=0 size=16\n"
        "//@uniform u_textColor type=float vec=4 mat=1 count=1 offset=16 size=16\n"
        "//@uniform u_effectType type=int vec=1 mat=1 count=1 offset=32 size=4\n"
        "//@texture u_texture binding=0 type=2d vec=1 mat=1 count=1 glname=xlf_u_texture\n"
        "//@total 48\n"
        "#version 330 core\n";
    // Comparing only the prefix leaves the shader body free to change, yet still fixes that the
    // header comes first and that the version line follows it directly. Output that is too short
    // simply compares unequal.
    EXPECT_EQ(output.substr(0, expected.size()), expected);
}

// Every uniform type, laid out one after another: each at the next offset
// aligned for its type; three-component vectors take 16 bytes, bools one
// byte, arrays of scalars are packed.
TEST(GlslOptimizerTest, LaysOutEveryUniformType) {
    // The main function reads each of the sixteen uniforms, since one that is not used would be
    // dropped from the reflection and would shift the offsets after it.
    const char* source = R"(
uniform float a;
uniform vec3 b;
uniform float c;
uniform bool d;
uniform bool e;
uniform bvec3 f;
uniform vec2 g;
uniform mat2 h;
uniform mat3 i;
uniform float j[3];
uniform vec3 k[2];
uniform int l;
uniform ivec2 m;
uniform bvec2 n;
uniform mat4 o;
uniform ivec3 p;
varying vec4 v;
void main()
{
    float s = a + b.x + c + g.x + h[1][0] + i[2][2] + j[2] + k[1].z + float(l + m.y + p.z) + o[3][3];
    if (d || e || f.z || n.y) s += 1.0;
    gl_FragColor = v * s;
}
)";
    Translator translator;
    auto shader = translator.fragment(source);
    ASSERT_TRUE(shader) << translator.lastLog();
    // Worked offsets: a ends at 4, so b moves to 16 and fills 16 bytes, putting c at 32. The bools
    // d and e take 36 and 37, and f moves from 38 to 40. The matrix h ends at 72, so i starts at
    // 80 and uses three 16-byte columns up to 128. The floats of j end at 140, so k starts at 144.
    // After n ends at 194, o moves to 208.
    const std::vector<Desc> expected = {
        {"a", F, High, 1, 1, 1, 0},
        {"b", F, High, 3, 1, 1, 16},
        {"c", F, High, 1, 1, 1, 32},
        {"d", B, High, 1, 1, 1, 36},
        {"e", B, High, 1, 1, 1, 37},
        {"f", B, High, 3, 1, 1, 40},
        {"g", F, High, 2, 1, 1, 48},
        {"h", F, High, 2, 2, 1, 56},
        {"i", F, High, 3, 3, 1, 80},
        {"j", F, High, 1, 1, 3, 128},
        {"k", F, High, 3, 1, 2, 144},
        {"l", I, kGlslPrecMedium, 1, 1, 1, 176},
        {"m", I, kGlslPrecMedium, 2, 1, 1, 184},
        {"n", B, High, 2, 1, 1, 192},
        {"o", F, High, 4, 4, 1, 208},
        {"p", I, kGlslPrecMedium, 3, 1, 1, 272},
    };
    EXPECT_EQ(shader_check::uniforms(shader.get()), expected);
    // The last uniform starts at 272 and takes 16 bytes, which gives 288, already a multiple of
    // 16.
    EXPECT_EQ(glslopt_shader_get_uniform_total_size(shader.get()), 288);
    EXPECT_EQ(shader_check::glsl330Errors(false, glslopt_get_output(shader.get())), "");
}

TEST(GlslOptimizerTest, ReportsOnlyWhatTheShaderUses) {
    // Unused declarations stand in front of used ones on purpose: if numbering happened before
    // they were removed, a_texCoord would get location 2, u_MVPMatrix offset 16 and u_texture
    // binding 1. The uniform u_onlyInDeadCode is mentioned in a function that main does not call,
    // so a mere mention in the text must not count as use.
    const char* source = R"(
attribute vec4 a_position;
attribute vec4 a_unused;
attribute vec2 a_texCoord;
uniform vec4 u_unused;
uniform mat4 u_MVPMatrix;
uniform float u_onlyInDeadCode;
uniform float u_scale;
uniform sampler2D u_unusedTexture;
uniform sampler2D u_texture;
varying vec2 v_texCoord;

float neverCalled() { return u_onlyInDeadCode; }

void main()
{
    gl_Position = u_MVPMatrix * a_position * u_scale + texture2DLod(u_texture, a_texCoord, 0.0);
    v_texCoord = a_texCoord;
}
)";
    Translator translator;
    auto shader = translator.vertex(source);
    ASSERT_TRUE(shader) << translator.lastLog();
    const std::vector<Desc> inputs = {{"a_position", F, High, 4, 1, 1, 0},
                                      {"a_texCoord", F, High, 2, 1, 1, 1}};
    EXPECT_EQ(shader_check::inputs(shader.get()), inputs);
    const std::vector<Desc> uniforms = {{"u_MVPMatrix", F, High, 4, 4, 1, 0},
                                        {"u_scale", F, High, 1, 1, 1, 64}};
    EXPECT_EQ(shader_check::uniforms(shader.get()), uniforms);
    // The matrix takes 64 bytes and the float ends at 68, which rounds up to 80.
    EXPECT_EQ(glslopt_shader_get_uniform_total_size(shader.get()), 80);
    const std::vector<Desc> textures = {{"u_texture", kGlslTypeTex2D, Low, 1, 1, 1, 0}};
    EXPECT_EQ(shader_check::textures(shader.get()), textures);
    EXPECT_EQ(shader_check::glsl330Errors(true, glslopt_get_output(shader.get())), "");
}

TEST(GlslOptimizerTest, RejectsShadersThatDoNotTranslate) {
    struct Case {
        const char* name;
        const char* source;
        const char* logPart;
    };
    // For the 64 KB row, u_a takes 4000 * 16 = 64000 bytes and still fits, and u_b adds 3200 for
    // 67200, so the message has to name u_b. The oversized array needs 1,600,000,000 bytes on its
    // own.
    const Case cases[] = {
        {"syntax error", "void main()\n{\n    gl_FragColor = vec4(1.0\n}\n", "ERROR: 0:4"},
        {"undeclared name", "void main()\n{\n    gl_FragColor = u_missing;\n}\n", "u_missing"},
        {"type mismatch", "void main()\n{\n    gl_FragColor = 1;\n}\n", "ERROR: 0:3"},
        {"no main", "void helper() {}\n", "ERROR"},
        {"#error", "#error stop here\nvoid main() {}\n", "stop here"},
        {"uniform structure", "struct L { vec4 c; };\nuniform L u_light;\nvoid main() {}\n",
         "unsupported uniform type 'L'"},
        {"initialised uniform",
         "uniform float u_x = 1.0;\nvoid main() { gl_FragColor = vec4(u_x); }\n", "u_x"},
        {"empty", "", "ERROR"},
        {"unclosed array size", "uniform float u_x[2;\nvoid main() {}\n", "ERROR"},
        {"uniforms beyond 64 KB",
         "uniform vec4 u_a[4000];\nuniform vec4 u_b[200];\n"
         "void main() { gl_FragColor = u_a[1] + u_b[1]; }\n",
         "more than 65536 bytes ('u_b')"},
        {"oversized array",
         "uniform vec4 u_a[100000000];\nvoid main() { gl_FragColor = u_a[1]; }\n",
         "more than 65536 bytes"},
    };
    // Sharing the translator means that each failure must leave it able to handle the next source.
    // The log is read right after its own call, because it describes the latest translation.
    Translator translator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(translator.fragment(c.source));
        EXPECT_TRUE(contains(translator.lastLog(), c.logPart)) << translator.lastLog();
    }
    // Kept out of the table because attributes exist only in vertex shaders, while the loop
    // translates its rows as fragment shaders.
    EXPECT_FALSE(translator.vertex("attribute vec4 a_position[2];\nvoid main() {}\n"));
    EXPECT_TRUE(contains(translator.lastLog(), "attribute arrays")) << translator.lastLog();
    // A null source has to be reported as an ordinary failure with some text in the log, whatever
    // the wording.
    EXPECT_FALSE(translator.fragment(nullptr));
    EXPECT_FALSE(translator.lastLog().empty());
}

// What GLSL ES 1.0 allows and GLSL 330 core does not: user names that 330
// reserves, ES extensions, a #version line, gl_FragData.
TEST(GlslOptimizerTest, RewritesEsOnlyConstructs) {
    // The clashing names appear in different roles: texture as a structure member and as a local
    // variable, sample and filter as uniforms, and round as a function. Handling just one kind of
    // declaration would leave the others in conflict.
    const char* source = R"(#version 100
#extension GL_OES_standard_derivatives : enable
#extension GL_EXT_shader_texture_lod : enable
precision mediump float;
struct Light { vec4 texture; };
uniform sampler2D sample;
uniform samplerCube u_env;
uniform vec4 filter;
varying vec2 v_texCoord;
float round(float x) { return floor(x + 0.5); }
void main()
{
    Light light;
    light.texture = texture2DLodEXT(sample, v_texCoord, 0.0) + textureCube(u_env, vec3(v_texCoord, 1.0));
    vec4 texture = light.texture * filter;
    gl_FragData[0] = texture * round(dFdx(v_texCoord.x));
}
)";
    Translator translator;
    auto shader = translator.fragment(source);
    ASSERT_TRUE(shader) << translator.lastLog();
    const std::string output = glslopt_get_output(shader.get());
    EXPECT_EQ(shader_check::glsl330Errors(false, output), "") << output;
    EXPECT_FALSE(contains(output, "#extension"));
    EXPECT_FALSE(contains(output, "gl_FragData"));
    // Reflection keeps the name written in the source, even where the generated code cannot use
    // it. As the only uniform that is not a sampler, filter starts the block at offset 0.
    EXPECT_EQ(shader_check::find(shader_check::uniforms(shader.get()), "filter").location, 0);
    const std::vector<Desc> textures = {{"sample", kGlslTypeTex2D, Low, 1, 1, 1, 0},
                                        {"u_env", kGlslTypeTexCube, Low, 1, 1, 1, 1}};
    EXPECT_EQ(shader_check::textures(shader.get()), textures);
}

TEST(GlslOptimizerTest, FollowsThePreprocessor) {
    // GL_ES is not defined; METAL is whatever the source defines; macros and
    // array sizes from them are expanded before reflection.
    const char* source = R"(#define METAL
#define JOINTS 2
#ifdef GL_ES
uniform vec4 u_es;
#else
uniform vec4 u_desktop;
#endif
#ifdef METAL
uniform vec4 u_palette[JOINTS * 3];
#endif
#define COLOR(i) u_palette[i]
void main()
{
#ifdef GL_ES
    gl_FragColor = u_es;
#else
    gl_FragColor = u_desktop + COLOR(5);
#endif
}
)";
    Translator translator;
    auto shader = translator.fragment(source);
    ASSERT_TRUE(shader) << translator.lastLog();
    // The palette follows the 16 bytes of u_desktop and takes 6 * 16 = 96 bytes, for a total of
    // 112.
    const std::vector<Desc> uniforms = {{"u_desktop", F, High, 4, 1, 1, 0},
                                        {"u_palette", F, High, 4, 1, 6, 16}};
    EXPECT_EQ(shader_check::uniforms(shader.get()), uniforms);
    EXPECT_EQ(glslopt_shader_get_uniform_total_size(shader.get()), 112);
}

TEST(GlslOptimizerTest, ReportsPrecisionAsDeclaredOrDefaulted) {
    // Covers both sources of a precision: u_default has no qualifier and takes lowp from the
    // precision statement, while u_high and the sampler carry their own. Medium differs from the
    // low precision that samplers without a qualifier get in the other tests.
    const char* source = R"(
precision lowp float;
uniform vec4 u_default;
uniform highp vec4 u_high;
uniform mediump sampler2D u_texture;
void main() { gl_FragColor = u_default + u_high + texture2D(u_texture, vec2(0.0)); }
)";
    Translator translator;
    auto shader = translator.fragment(source);
    ASSERT_TRUE(shader) << translator.lastLog();
    const auto uniforms = shader_check::uniforms(shader.get());
    // Looking up by name keeps these checks independent of the order of the uniforms.
    EXPECT_EQ(shader_check::find(uniforms, "u_default").precision, Low);
    EXPECT_EQ(shader_check::find(uniforms, "u_high").precision, High);
    // Using at makes an empty list throw, which fails the test, where plain indexing would be
    // undefined.
    EXPECT_EQ(shader_check::textures(shader.get()).at(0).precision, kGlslPrecMedium);
}

TEST(GlslOptimizerTest, AnswersNothingWithoutAShader) {
    // The OpenGL target is refused with a null context. The calls after it show that null can be
    // passed on through the rest of the interface and yields null, false or zero.
    EXPECT_EQ(glslopt_initialize(kGlslTargetOpenGL), nullptr);
    EXPECT_EQ(glslopt_optimize(nullptr, kGlslOptShaderVertex, "void main() {}", 0), nullptr);
    EXPECT_FALSE(glslopt_get_status(nullptr));
    EXPECT_EQ(glslopt_get_output(nullptr), nullptr);
    EXPECT_EQ(glslopt_shader_get_input_count(nullptr), 0);
    EXPECT_EQ(glslopt_shader_get_uniform_count(nullptr), 0);
    EXPECT_EQ(glslopt_shader_get_uniform_total_size(nullptr), 0);
    EXPECT_EQ(glslopt_shader_get_texture_count(nullptr), 0);
    // These two return nothing to compare, so the check is that the calls come back at all.
    glslopt_shader_delete(nullptr);
    glslopt_cleanup(nullptr);

    Translator translator;
    auto shader = translator.vertex(test_shaders::kPositionColorVert);
    ASSERT_TRUE(shader);
    // Start values that differ from the expected answers show that the call really writes both
    // outputs, even for an index that does not exist.
    const char* name = "unset";
    int location = 7;
    // This shader has a single uniform, so index 5 is past the end. The null arguments stand for
    // outputs the caller does not want and have to be skipped.
    glslopt_shader_get_uniform_desc(shader.get(), 5, &name, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &location);
    // Compares characters, not pointers, and would fail on null: the name for a bad index has to
    // be a readable empty string.
    EXPECT_STREQ(name, "");
    EXPECT_EQ(location, -1);
}

}  // namespace
