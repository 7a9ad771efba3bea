// Compiles, links and draws translated shaders with a real GL 3.3 core
// context (EGL surfaceless, llvmpipe in CI), binding things the way the
// translator's README tells the device to: uniform bytes in the stage's
// std140 block, vertex inputs at their locations, samplers by GL name.

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "system/glsl/GlslOptimizer.h"
#include "tests/system/glsl/ShaderCheck.h"
#include "tests/system/glsl/TestShaders.h"

namespace {

using shader_check::ShaderPtr;
using shader_check::Translator;

// The context lives from the first test that needs it to the end of the run.
class HeadlessGl : public ::testing::Environment {
public:
    // Borrowed pointer: the test framework owns the environment and deletes it after the run.
    static HeadlessGl* instance;

    // Creates the context on the first call and remembers the outcome. A failed attempt is not
    // repeated, so later tests skip quickly.
    bool ok() {
        if (!tried_) {
            tried_ = true;
            create();
        }
        return context_ != EGL_NO_CONTEXT;
    }

    void TearDown() override {
        if (context_ != EGL_NO_CONTEXT) {
            // A context that is still current is merely marked for deletion, so it is released
            // from the thread before it is destroyed.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
            context_ = EGL_NO_CONTEXT;
        }
        // The display stays initialised: terminating it unloads the driver,
        // and the leak checker then reports the driver's own allocations as
        // leaks it can no longer attribute.
        eglReleaseThread();
    }

private:
    // Each early return leaves context_ at EGL_NO_CONTEXT, which ok() turns into false and the
    // fixture into a skipped test.
    void create() {
        // Asking with EGL_NO_DISPLAY queries the client extensions, the ones that can be known
        // before a display exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
            !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            return;
        }
        display_ =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) return;
        // No framebuffer configuration is chosen, as drawing goes to a texture, and that needs the
        // no-config extension. The bind call selects desktop OpenGL, because EGL otherwise creates
        // OpenGL ES contexts.
        if (!epoxy_has_egl_extension(display_, "EGL_KHR_no_config_context") ||
            !eglBindAPI(EGL_OPENGL_API)) {
            return;
        }
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        // Made current without a surface. If that fails the context is of no use, so it is
        // destroyed and cleared to make ok() answer false.
        if (context_ != EGL_NO_CONTEXT &&
            !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            eglDestroyContext(display_, context_);
            context_ = EGL_NO_CONTEXT;
        }
    }

    bool tried_ = false;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// Registered during static initialisation, before the tests start. TearDown therefore also runs
// when no test asked for a context and has to cope with there being none.
HeadlessGl* HeadlessGl::instance =
    static_cast<HeadlessGl*>(::testing::AddGlobalTestEnvironment(new HeadlessGl));

// Side of the square target in pixels. Read-back index is row * 4 + column, so the pixels[5] used
// by the tests is row 1, column 1.
constexpr int kSize = 4;

// Interleaved layout of the vertex buffer: ten floats, 40 bytes, with the position at byte 0, the
// texture coordinate at 16 and the colour at 24. draw() takes the offsets from this struct, so the
// fields must stay plain floats.
struct Vertex {
    float position[4];
    float texCoord[2];
    float color[4];
};

using Pixels = std::vector<std::array<int, 4>>;  // rows in read-back order

// A linked program of two translated stages, set up as the device sets it up.
class Program {
public:
    // Needs a current context. On failure id() stays 0 and the reason is appended to the log, so
    // callers test the id before they draw.
    Program(const std::string& vertexText, const std::string& fragmentText, std::string& log) {
        const GLuint vertex = compile(GL_VERTEX_SHADER, vertexText, log);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentText, log);
        if (!vertex || !fragment) return;
        id_ = glCreateProgram();
        glAttachShader(id_, vertex);
        glAttachShader(id_, fragment);
        glLinkProgram(id_);
        // Still attached, the shaders are just marked here; GL frees them together with the
        // program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &linked);
        if (!linked) {
            log += infoLog(id_, false);
            glDeleteProgram(id_);
            id_ = 0;
            return;
        }
        // One block per stage, at a fixed binding.
        const char* blocks[] = {"xlat_VertexUniforms", "xlat_FragmentUniforms"};
        for (GLuint binding = 0; binding < 2; ++binding) {
            // Binding 0 is the vertex stage and 1 the fragment stage, the same order in which
            // draw() fills its two buffers.
            const GLuint index = glGetUniformBlockIndex(id_, blocks[binding]);
            blockSize_[binding] = 0;
            // A stage without active uniforms has no block. Its size stays 0, which tells draw()
            // to leave that binding alone.
            if (index == GL_INVALID_INDEX) continue;
            glUniformBlockBinding(id_, index, binding);
            glGetActiveUniformBlockiv(id_, index, GL_UNIFORM_BLOCK_DATA_SIZE, &blockSize_[binding]);
        }
    }
    ~Program() {
        if (id_) glDeleteProgram(id_);
    }
    // The object owns the GL program, and a copy would delete it a second time.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint id() const { return id_; }
    GLint blockSize(int binding) const { return blockSize_[binding]; }

private:
    static std::string infoLog(GLuint object, bool shader) {
        GLint length = 0;
        shader ? glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length)
               : glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
        // The length GL reports includes the terminating zero. At least one character is
        // allocated, so an empty log still has a buffer to write to.
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        shader ? glGetShaderInfoLog(object, length, nullptr, log.data())
               : glGetProgramInfoLog(object, length, nullptr, log.data());
        return log;
    }

    static GLuint compile(GLenum type, const std::string& text, std::string& log) {
        const GLuint shader = glCreateShader(type);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            // The translated source follows the message, so a failing test shows the text that the
            // compiler's line numbers refer to.
            log += infoLog(shader, true) + "\n" + text;
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    GLuint id_ = 0;
    GLint blockSize_[2] = {0, 0};
};

// Writes uniform values at the offsets the translator reported, laid out as
// the engine's program state writes them.
class UniformBytes {
public:
    // The buffer has the total size the translator reports and starts zeroed, so a uniform that is
    // not set reads as 0 or false.
    explicit UniformBytes(glslopt_shader* shader)
        : uniforms_(shader_check::uniforms(shader)),
          bytes_(static_cast<size_t>(glslopt_shader_get_uniform_total_size(shader))) {}

    // Floats (or ints, as their bits) one after another from the uniform's
    // offset + `at`.
    template <typename T>
    void put(const std::string& name, std::initializer_list<T> values, size_t at = 0) {
        // For uniforms the location is a byte offset into the buffer, and a negative one means the
        // name is unknown. The assertion leaves just this function: the test is marked failed but
        // carries on.
        const shader_check::Desc desc = shader_check::find(uniforms_, name);
        ASSERT_GE(desc.location, 0) << name << " is not reported";
        size_t offset = static_cast<size_t>(desc.location) + at;
        for (T value : values) {
            // Checked before every copy, so values that run past the reported total fail the test
            // and do not write beyond the buffer.
            ASSERT_LE(offset + sizeof(T), bytes_.size()) << name;
            // Copies the raw bits at whatever alignment the offset has. Values follow each other
            // without gaps, so callers write out padding such as the fourth component of a vec3
            // themselves.
            std::memcpy(bytes_.data() + offset, &value, sizeof(T));
            offset += sizeof(T);
        }
    }
    void putBools(const std::string& name, std::initializer_list<bool> values) {
        const shader_check::Desc desc = shader_check::find(uniforms_, name);
        ASSERT_GE(desc.location, 0) << name << " is not reported";
        size_t offset = static_cast<size_t>(desc.location);
        // One byte per bool, whatever sizeof(bool) may be; at() throws if the offset passes the
        // end.
        for (bool value : values) bytes_.at(offset++) = value ? 1 : 0;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<shader_check::Desc> uniforms_;
    std::vector<uint8_t> bytes_;
};

class GlslOptimizerGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping from SetUp keeps the test body from running, so the tests may take a current
        // context for granted.
        if (!HeadlessGl::instance->ok()) {
            GTEST_SKIP() << "no headless OpenGL 3.3 core context (EGL surfaceless)";
        }
    }

    ShaderPtr vertex(const char* source) {
        auto shader = translator_.vertex(source);
        // Records the failure and still returns the null pointer, so the tests assert on both
        // shaders before using them.
        EXPECT_TRUE(shader) << translator_.lastLog();
        return shader;
    }
    ShaderPtr fragment(const char* source) {
        // The engine puts this line in front of every fragment source.
        auto shader = translator_.fragment((std::string("#define METAL\n") + source).c_str());
        // The log is read right after the translation it belongs to, since the translator is
        // shared by both stages.
        EXPECT_TRUE(shader) << translator_.lastLog();
        return shader;
    }

    // Draws `vertices` as triangles into a cleared kSize x kSize RGBA8 target
    // and reads it back. Vertex inputs go to the locations the vertex shader
    // reported; textures[i] goes to the fragment texture with binding i.
    Pixels draw(const Program& program, glslopt_shader* vs, const std::vector<Vertex>& vertices,
                const std::vector<uint8_t>& vertexUniforms,
                const std::vector<uint8_t>& fragmentUniforms, glslopt_shader* fs,
                const std::vector<std::array<uint8_t, 4>>& textures = {}) {
        GLuint target = 0, framebuffer = 0, vao = 0, vbo = 0;
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, kSize, kSize);
        // Transparent black marks the pixels no triangle reached; the row order test relies on it.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);

        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        // Goes through the inputs the translated shader reports, so an attribute that the
        // translation dropped is not enabled.
        for (const shader_check::Desc& input : shader_check::inputs(vs)) {
            const GLuint location = static_cast<GLuint>(input.location);
            // The colour is the fallback: any name other than the two below reads from it.
            size_t offset = offsetof(Vertex, color);
            if (input.name == "a_position") offset = offsetof(Vertex, position);
            if (input.name == "a_texCoord") offset = offsetof(Vertex, texCoord);
            glEnableVertexAttribArray(location);
            // The component count comes from the shader, so a two-component texture coordinate
            // reads two floats. With a vertex buffer bound, the last argument is a byte offset and
            // not an address.
            glVertexAttribPointer(location, input.vectorSize, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offset));
        }

        GLuint buffers[2] = {0, 0};
        glGenBuffers(2, buffers);
        const std::vector<uint8_t>* stageBytes[2] = {&vertexUniforms, &fragmentUniforms};
        for (GLuint binding = 0; binding < 2; ++binding) {
            if (program.blockSize(binding) == 0) continue;
            // GL may want more than the reported total: std140 rounds the
            // block up to 16 bytes.
            std::vector<uint8_t> data(*stageBytes[binding]);
            // Grows with zero bytes and never shrinks. With a reported total of 68 bytes, for
            // example, and a block of 80, twelve zeros are added.
            data.resize(std::max(data.size(), static_cast<size_t>(program.blockSize(binding))));
            glBindBuffer(GL_UNIFORM_BUFFER, buffers[binding]);
            glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(),
                         GL_STATIC_DRAW);
            // The index must match the binding the Program constructor gave to the stage's block,
            // or the shader would read other memory.
            glBindBufferBase(GL_UNIFORM_BUFFER, binding, buffers[binding]);
        }

        // The program has to be current before the sampler uniforms are set, as glUniform1i acts
        // on the program in use.
        glUseProgram(program.id());
        std::vector<GLuint> textureNames(textures.size());
        if (!textures.empty())
            glGenTextures(static_cast<GLsizei>(textures.size()), textureNames.data());
        for (const shader_check::Desc& texture : shader_check::textures(fs)) {
            const GLuint unit = static_cast<GLuint>(texture.location);
            // A texture the caller gave no texel for is passed over, and its sampler is not set.
            if (unit >= textures.size()) continue;
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, textureNames[unit]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         textures[unit].data());
            // With nearest filtering on a 1 x 1 texture, every coordinate returns the texel's
            // exact value.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            // Samplers carry a prefix in the translated source, so the reported name alone would
            // not be found. A lookup that fails gives -1, which glUniform1i ignores without an
            // error.
            const std::string glName = "xlf_" + texture.name;
            glUniform1i(glGetUniformLocation(program.id(), glName.c_str()),
                        static_cast<GLint>(unit));
        }
        // Unit 0 becomes active again, so later texture binds do not land on the last unit used
        // above.
        glActiveTexture(GL_TEXTURE0);

        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        // Four rows of four RGBA pixels, 64 bytes. A row is 16 bytes, a multiple of GL's default
        // pack alignment of 4, so there are no gaps between rows.
        std::vector<uint8_t> raw(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        // GL keeps an error until it is asked for, so this one check covers the calls made since
        // the last query.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        glUseProgram(0);
        glDeleteBuffers(2, buffers);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        if (!textureNames.empty())
            glDeleteTextures(static_cast<GLsizei>(textureNames.size()), textureNames.data());
        // The framebuffer is unbound before it and its texture are deleted, so the next draw
        // starts from no leftovers.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &target);

        Pixels pixels;
        // Widens each group of four bytes to ints, which lets the comparison subtract without
        // wrapping and print numbers, not characters.
        for (size_t i = 0; i < raw.size(); i += 4) {
            pixels.push_back({raw[i], raw[i + 1], raw[i + 2], raw[i + 3]});
        }
        return pixels;
    }

    Translator translator_;
};

// Two triangles covering clip space from y = bottom to y = top.
std::vector<Vertex> quad(float bottom, float top, std::array<float, 4> color) {
    // Texture coordinates follow the position, -1 to 1 becoming 0 to 1, so a quad starting at y =
    // 0 starts at 0.5 in the texture.
    auto v = [&](float x, float y) {
        return Vertex{
            {x, y, 0, 1}, {(x + 1) / 2, (y + 1) / 2}, {color[0], color[1], color[2], color[3]}};
    };
    // Six vertices, as glDrawArrays uses no index buffer: the two triangles repeat the corners on
    // their shared diagonal.
    return {v(-1, bottom), v(1, bottom), v(1, top), v(-1, bottom), v(1, top), v(-1, top)};
}

// The size= of the output's "//@block" line, 0 without one.
int headerBlockSize(const std::string& output) {
    const size_t line = output.find("//@block ");
    if (line == std::string::npos) return 0;
    const size_t size = output.find(" size=", line);
    // Skips the six characters of " size=" and reads digits up to the first other character, so "
    // size=80 " gives 80.
    return std::stoi(output.substr(size + 6));
}

void expectColor(const std::array<int, 4>& pixel, const std::array<int, 4>& expected) {
    for (int c = 0; c < 4; ++c) {
        // Allows one step of difference, since the conversion from float to 8 bits may round
        // either way.
        EXPECT_NEAR(pixel[c], expected[c], 1) << "channel " << c;
    }
}

TEST_F(GlslOptimizerGlTest, EngineProgramsCompileAndLink) {
    struct Pair {
        const char* vertex;
        const char* fragment;
    };
    using namespace test_shaders;
    const Pair pairs[] = {
        {kPositionColorVert, kVertexColorFrag},
        {kUniformColorVert, kVertexColorFrag},
        {kPositionTextureColorVert, kTextureColorFrag},
        {kPositionTextureColorVert, kAlphaTestFrag},
        {kPositionTextureColorVert, kTextOutlineFrag},
        {kPositionTextureColorVert, kSeparateAlphaFrag},
        {kScaledColorTextureVert, kRoundEdgeFrag},
    };
    for (const Pair& pair : pairs) {
        auto vs = vertex(pair.vertex);
        auto fs = fragment(pair.fragment);
        ASSERT_TRUE(vs && fs);
        std::string log;
        // The block sizes are read back from the linked program, so the comparison below needs the
        // link to have worked.
        Program program(glslopt_get_output(vs.get()), glslopt_get_output(fs.get()), log);
        EXPECT_NE(program.id(), 0u) << log;
        // The header tells the device how big GL makes each block.
        EXPECT_EQ(program.blockSize(0), headerBlockSize(glslopt_get_output(vs.get())));
        // A stage without uniforms passes as 0 against 0, as both sides report a missing block
        // that way.
        EXPECT_EQ(program.blockSize(1), headerBlockSize(glslopt_get_output(fs.get())));
    }
}

TEST_F(GlslOptimizerGlTest, DrawsWithUniformsAtTheReportedOffsets) {
    auto vs = vertex(test_shaders::kPositionTextureColorVert);
    auto fs = fragment(test_shaders::kTextOutlineFrag);
    ASSERT_TRUE(vs && fs);
    std::string log;
    Program program(glslopt_get_output(vs.get()), glslopt_get_output(fs.get()), log);
    ASSERT_NE(program.id(), 0u) << log;

    UniformBytes vertexUniforms(vs.get());
    // The identity matrix, so positions given in clip space reach the rasteriser unchanged.
    vertexUniforms.put("u_MVPMatrix", {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f,
                                       0.f, 0.f, 0.f, 1.f});
    UniformBytes fragmentUniforms(fs.get());
    fragmentUniforms.put("u_effectColor", {0.f, 0.f, 1.f, 1.f});
    fragmentUniforms.put("u_textColor", {1.f, 1.f, 0.f, 1.f});
    // The glyph texel: outline coverage in red, glyph coverage in alpha.
    const std::vector<std::array<uint8_t, 4>> glyph = {{255, 0, 0, 0}};
    // Covers the whole target in white, so the vertex colour does not tint the expected result.
    const auto geometry = quad(-1, 1, {1, 1, 1, 1});

    struct Case {
        int effectType;
        std::array<int, 4> expected;
    };
    // Plain text: text colour with the glyph's alpha (0). Outline: effect
    // colour with outline alpha * (1 - glyph alpha) = 1.
    for (const Case& c : {Case{0, {255, 255, 0, 0}}, Case{1, {0, 0, 255, 255}}}) {
        SCOPED_TRACE(c.effectType);
        // Rewrites this one uniform, with the others keeping their bytes from above. The int
        // argument makes put copy an int's bits, which is what the shader reads.
        fragmentUniforms.put("u_effectType", {c.effectType});
        const Pixels pixels = draw(program, vs.get(), geometry, vertexUniforms.bytes(),
                                   fragmentUniforms.bytes(), fs.get(), glyph);
        expectColor(pixels[5], c.expected);
    }
}

// Each uniform of every type gets a distinct value; the shader compares them
// all and writes the number of the first mismatch in red (0: none).
TEST_F(GlslOptimizerGlTest, ReadsEveryUniformTypeAsTheEngineWritesIt) {
    // Gives the vertex stage a float array and a bool to read. The second array element scales the
    // quad, so the draw itself depends on finding that element at the right distance.
    const char* vertexSource = R"(
attribute vec4 a_position;
uniform float u_scale[2];
uniform bool u_visible;
void main()
{
    gl_Position = u_visible ? a_position * u_scale[1] : vec4(0.0);
}
)";
    // The checks run from the last uniform to the first without else, so a lower number overwrites
    // a higher one and the first mismatch wins. If both h and l were wrong, failed would go from
    // 12 to 8, and red would read 8.
    const char* fragmentSource = R"(
precision highp float;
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
void main()
{
    int failed = 0;
    if (p != ivec3(47, 48, -49)) failed = 16;
    if (o != mat4(31.0, 32.0, 33.0, 34.0, 35.0, 36.0, 37.0, 38.0, 39.0, 40.0, 41.0, 42.0, 43.0, 44.0, 45.0, 46.0)) failed = 15;
    if (n != bvec2(false, true)) failed = 14;
    if (m != ivec2(29, -30)) failed = 13;
    if (l != -3) failed = 12;
    if (k[0] != vec3(23.0, 24.0, 25.0) || k[1] != vec3(26.0, 27.0, 28.0)) failed = 11;
    if (j[0] != 20.0 || j[1] != 21.0 || j[2] != 22.0) failed = 10;
    if (i != mat3(11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0)) failed = 9;
    if (h != mat2(7.0, 8.0, 9.0, 10.0)) failed = 8;
    if (g != vec2(5.0, 6.0)) failed = 7;
    if (f != bvec3(true, false, true)) failed = 6;
    if (e) failed = 5;
    if (!d) failed = 4;
    if (c != 4.0) failed = 3;
    if (b != vec3(1.0, 2.0, 3.0)) failed = 2;
    if (a != 1.5) failed = 1;
    gl_FragColor = vec4(float(failed) / 255.0, 1.0, 0.0, 1.0);
}
)";
    auto vs = vertex(vertexSource);
    auto fs = fragment(fragmentSource);
    ASSERT_TRUE(vs && fs);
    std::string log;
    Program program(glslopt_get_output(vs.get()), glslopt_get_output(fs.get()), log);
    ASSERT_NE(program.id(), 0u) << log;
    EXPECT_EQ(program.blockSize(0), headerBlockSize(glslopt_get_output(vs.get())));
    EXPECT_EQ(program.blockSize(1), headerBlockSize(glslopt_get_output(fs.get())));

    UniformBytes vertexUniforms(vs.get());
    // The first element is 0 on purpose: a shader that read it in place of the second would
    // collapse the quad to nothing.
    vertexUniforms.put("u_scale", {0.f, 1.f});
    vertexUniforms.putBools("u_visible", {true});

    // Three-component vectors and 3 x 3 matrix columns are padded to four
    // components, bools are one byte each.
    UniformBytes u(fs.get());
    u.put("a", {1.5f});
    u.put("b", {1.f, 2.f, 3.f});
    u.put("c", {4.f});
    u.putBools("d", {true});
    u.putBools("e", {false});
    u.putBools("f", {true, false, true});
    u.put("g", {5.f, 6.f});
    // The two columns lie 8 bytes apart here, whereas std140 spaces matrix columns by 16, so the
    // translated shader has to unpack them.
    u.put("h", {7.f, 8.f, 9.f, 10.f});
    // Columns start at bytes 0, 16 and 32, with a zero filling the gap after the first two. The
    // third needs no filler, as nothing is written after it.
    u.put("i", {11.f, 12.f, 13.f, 0.f, 14.f, 15.f, 16.f, 0.f, 17.f, 18.f, 19.f});
    // Packed 4 bytes apart, while std140 would place array elements every 16 bytes. A plain std140
    // array in the output would miss the second value.
    u.put("j", {20.f, 21.f, 22.f});
    // Array elements of three components take 16 bytes each, so the second starts after one filler
    // float.
    u.put("k", {23.f, 24.f, 25.f, 0.f, 26.f, 27.f, 28.f});
    // The argument is an int, so the bits of -3 are stored as an integer and not as a float.
    u.put("l", {-3});
    u.put("m", {29, -30});
    u.putBools("n", {false, true});
    u.put("o", {31.f, 32.f, 33.f, 34.f, 35.f, 36.f, 37.f, 38.f, 39.f, 40.f, 41.f, 42.f, 43.f, 44.f,
                45.f, 46.f});
    u.put("p", {47, 48, -49});

    const Pixels pixels = draw(program, vs.get(), quad(-1, 1, {1, 1, 1, 1}), vertexUniforms.bytes(),
                               u.bytes(), fs.get());
    // Full green shows that the quad was drawn at all; a collapsed one would leave the cleared
    // zeros.
    expectColor(pixels[5], {0, 255, 0, 255});
}

// Clip-space +y is the first row of the target's memory, as on Metal.
TEST_F(GlslOptimizerGlTest, FlipsClipSpaceToMetalRowOrder) {
    auto vs = vertex(test_shaders::kPositionColorVert);
    auto fs = fragment(test_shaders::kVertexColorFrag);
    ASSERT_TRUE(vs && fs);
    std::string log;
    Program program(glslopt_get_output(vs.get()), glslopt_get_output(fs.get()), log);
    ASSERT_NE(program.id(), 0u) << log;
    UniformBytes uniforms(vs.get());
    uniforms.put("u_MVPMatrix",
                 {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f});

    const Pixels pixels =
        draw(program, vs.get(), quad(0, 1, {1, 0, 0, 1}), uniforms.bytes(), {}, fs.get());
    for (int row = 0; row < kSize; ++row) {
        SCOPED_TRACE(row);
        // The quad spans y = 0 to 1, half of the target. Rows 0 and 1 must be red and rows 2 and 3
        // cleared; without the flip, GL would fill rows 2 and 3.
        const std::array<int, 4> expected =
            row < kSize / 2 ? std::array<int, 4>{255, 0, 0, 255} : std::array<int, 4>{0, 0, 0, 0};
        // Takes the first pixel of each row, at indices 0, 4, 8 and 12.
        expectColor(pixels[static_cast<size_t>(row * kSize)], expected);
    }
}

// The same uniform name in both stages is two uniforms, each fed from its
// own stage's bytes, as with Metal's per-stage buffers.
TEST_F(GlslOptimizerGlTest, StagesKeepTheirOwnUniforms) {
    // Adds the colour arriving from the vertex stage to a uniform that has the same name there, so
    // that both values show in one pixel.
    const char* fragmentSource = R"(
precision lowp float;
varying vec4 v_fragmentColor;
uniform vec4 u_color;
void main()
{
    gl_FragColor = v_fragmentColor + u_color;
}
)";
    auto vs = vertex(test_shaders::kUniformColorVert);
    auto fs = fragment(fragmentSource);
    ASSERT_TRUE(vs && fs);
    std::string log;
    Program program(glslopt_get_output(vs.get()), glslopt_get_output(fs.get()), log);
    ASSERT_NE(program.id(), 0u) << log;

    UniformBytes vertexUniforms(vs.get());
    vertexUniforms.put("u_MVPMatrix", {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f,
                                       0.f, 0.f, 0.f, 1.f});
    // Red is set in the vertex stage and green with alpha in the fragment stage. Yellow, the sum,
    // appears if each stage reads its own bytes.
    vertexUniforms.put("u_color", {1.f, 0.f, 0.f, 0.f});
    UniformBytes fragmentUniforms(fs.get());
    fragmentUniforms.put("u_color", {0.f, 1.f, 0.f, 1.f});
    // The quad's own colour is all zeros and so adds nothing to the result.
    const Pixels pixels = draw(program, vs.get(), quad(-1, 1, {0, 0, 0, 0}), vertexUniforms.bytes(),
                               fragmentUniforms.bytes(), fs.get());
    expectColor(pixels[5], {255, 255, 0, 255});
}

}  // namespace
