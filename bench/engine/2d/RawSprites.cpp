/*
 * Draws a crowd of textured quads with OpenGL 3.3 into an offscreen texture, in a surfaceless EGL
 * context that it owns. start() sets up program, textures, blending and indices once, and the
 * later draws rely on that state staying bound in the context. build() fills one of two sprite
 * lists and adds vertex buffers for its count. frame() then recomputes the vertices on the CPU,
 * one mapped buffer per draw call, and leaves a fence behind that a later frame() or finish()
 * waits on. frame() and finish() need the context current, while start(), build() and the
 * destructor switch to it and back themselves.
 */
#include "bench/engine/2d/RawSprites.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace bench {

namespace {

// The most quads that 16-bit indices can reach: 16384 * 4 = 65536 vertices, so the last index is
// 65535. A larger value would wrap in the index loop of start().
constexpr int kQuadsPerDraw = 16384;
constexpr size_t kFramesInFlight = 3;
// The order matters: a sprite's frame number indexes this list and State::frames alike, so both
// need the same length.
const char* const kFrameNames[] = {"ship.png", "gem.png", "star.png", "ring.png", "flag.png"};

// The engine's vertex: position, colour, texture coordinates (24 bytes).
struct Vertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};

// One picture of the sheet: its size in pixels, and its rectangle in texture coordinates, where v0
// is the edge nearer the image's first row.
struct Frame {
    float width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// A sprite of the scene that doesn't bounce. Its place is worked out afresh from the total time,
// so nothing here changes after build().
struct Sprite {
    float x, y;
    float degreesPerSecond;
    // Pixels moved along x at the far end of the drift; y moves half as far.
    float drift;
    float halfWidth, halfHeight;
    // Points into State::frames, which stays in place as long as the State that also holds the
    // sprites.
    const Frame* frame;
};

// The locations 0, 1 and 2 must match the attribute numbers that start() enables and frame()
// points into the buffer.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
out vec4 v_color;
out vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_texCoord;
uniform sampler2D u_texture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = v_color * texture(u_texture, v_texCoord); }
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "raw sprites: shader: %s\n", log);
    }
    return shader;
}

}  // namespace

struct RawSprites::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLContext savedContext = EGL_NO_CONTEXT;
    EGLSurface savedDraw = EGL_NO_SURFACE;
    EGLSurface savedRead = EGL_NO_SURFACE;
    int width = 0, height = 0;
    GLuint program = 0, texture = 0, target = 0, framebuffer = 0, vao = 0, indices = 0;
    // One buffer for each draw call of a frame, at kQuadsPerDraw quads each; frame() picks them by
    // draw number.
    std::vector<GLuint> vertexBuffers;
    std::array<Frame, 5> frames;
    std::vector<Sprite> sprites;
    // The bouncing scene: each sprite's motion and the scale its first frame
    // got.
    bool bouncing = false;
    // Entry i here and in `scales` belong to the same sprite, so both are filled together.
    std::vector<Bouncer> bouncers;
    std::vector<float> scales;
    float time = 0;
    // One fence for each frame not yet waited for, oldest first.
    std::deque<GLsync> inFlight;
};

RawSprites::RawSprites() : state_(std::make_unique<State>()) {}

// Without a context there is nothing to delete. After a start() that stopped early, the names
// still 0 are ignored by the delete calls. The caller's context comes back before this one is
// destroyed, since EGL puts off destroying a context that is still current.
RawSprites::~RawSprites() {
    State& s = *state_;
    if (s.context == EGL_NO_CONTEXT) return;
    makeCurrent();
    finish();
    glDeleteBuffers(GLsizei(s.vertexBuffers.size()), s.vertexBuffers.data());
    glDeleteBuffers(1, &s.indices);
    glDeleteVertexArrays(1, &s.vao);
    glDeleteFramebuffers(1, &s.framebuffer);
    glDeleteTextures(1, &s.target);
    glDeleteTextures(1, &s.texture);
    glDeleteProgram(s.program);
    restoreCurrent();
    eglDestroyContext(s.display, s.context);
}

// There is a single slot for the caller's context, so these pairs must not nest: a second call
// before restoreCurrent() would save this object's own context over the caller's.
void RawSprites::makeCurrent() {
    State& s = *state_;
    s.savedContext = eglGetCurrentContext();
    s.savedDraw = eglGetCurrentSurface(EGL_DRAW);
    s.savedRead = eglGetCurrentSurface(EGL_READ);
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context);
}

void RawSprites::restoreCurrent() {
    State& s = *state_;
    if (s.savedContext != EGL_NO_CONTEXT) {
        eglMakeCurrent(s.display, s.savedDraw, s.savedRead, s.savedContext);
    } else {
        eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

bool RawSprites::start(int width, int height, const std::string& plist) {
    State& s = *state_;
    // The last argument 0 keeps a value already set in the environment. This has to come before
    // EGL starts, as the driver is chosen then.
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    s.display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Binding the OpenGL API decides what eglCreateContext makes; EGL's default is OpenGL ES.
    if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, nullptr, nullptr) ||
        !eglBindAPI(EGL_OPENGL_API)) {
        std::fprintf(stderr, "raw sprites: no EGL surfaceless display\n");
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // No config is needed, as the context never gets a surface: the drawing goes to a framebuffer
    // object.
    s.context = eglCreateContext(s.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (s.context == EGL_NO_CONTEXT) {
        std::fprintf(stderr, "raw sprites: no OpenGL 3.3 core context\n");
        return false;
    }

    // The sheet: five frames' rectangles from the plist, the image beside it.
    engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(plist);
    engine::Image image;
    // Swaps the extension only: "a/sheet.plist" gives "a/sheet.png".
    const std::string imagePath = plist.substr(0, plist.rfind('.')) + ".png";
    if (!image.initWithImageFile(imagePath)) {
        std::fprintf(stderr, "raw sprites: cannot read %s\n", imagePath.c_str());
        return false;
    }
    const float sheetWidth = float(image.getWidth());
    const float sheetHeight = float(image.getHeight());
    const engine::ValueMap& frames = sheet["frames"].asValueMap();
    for (size_t i = 0; i < s.frames.size(); ++i) {
        const auto found = frames.find(kFrameNames[i]);
        if (found == frames.end()) {
            std::fprintf(stderr, "raw sprites: the sheet has no %s\n", kFrameNames[i]);
            return false;
        }
        const engine::ValueMap& entry = found->second.asValueMap();
        float x = 0, y = 0, w = 0, h = 0;
        // For example "{{10,20},{30,40}}" on a 100 x 200 sheet gives a 30 x 40 frame with u from
        // 0.1 to 0.4 and v from 0.1 to 0.3.
        std::sscanf(entry.at("frame").asString().c_str(), "{{%f,%f},{%f,%f}}", &x, &y, &w, &h);
        s.frames[i] = Frame{
            w, h, x / sheetWidth, y / sheetHeight, (x + w) / sheetWidth, (y + h) / sheetHeight};
    }

    makeCurrent();
    s.width = width;
    s.height = height;
    s.program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(s.program, vs);
    glAttachShader(s.program, fs);
    glLinkProgram(s.program);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(s.program);
    const float l = 0, r = float(width), b = 0, t = float(height), n = -1024, f = 1024;
    // Orthographic, stored column by column, with the origin at the bottom left and y up. At a
    // width of 1068, x = 0 maps to -1 and x = 1068 to 1.
    const float projection[16] = {2 / (r - l),
                                  0,
                                  0,
                                  0,
                                  0,
                                  2 / (t - b),
                                  0,
                                  0,
                                  0,
                                  0,
                                  -2 / (f - n),
                                  0,
                                  -(r + l) / (r - l),
                                  -(t + b) / (t - b),
                                  -(f + n) / (f - n),
                                  1};
    glUniformMatrix4fv(glGetUniformLocation(s.program, "u_MVPMatrix"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(s.program, "u_texture"), 0);

    glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.getWidth(), image.getHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.getData());

    glGenTextures(1, &s.target);
    glBindTexture(GL_TEXTURE_2D, s.target);
    // With no pixels given this only allocates the colour target.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &s.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.target, 0);
    // The sheet must be the texture left bound, because frame() binds none; otherwise the shader
    // would sample the very target it draws into.
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    // Premultiplied colours already carry their alpha, so multiplying by it again would darken
    // soft edges.
    glBlendFunc(image.hasPremultipliedAlpha() ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Indices of the quads of one draw, the same for every draw.
    std::vector<uint16_t> quadIndices(size_t(kQuadsPerDraw) * 6);
    for (int q = 0; q < kQuadsPerDraw; ++q) {
        const auto base = uint16_t(q * 4);
        // Corners come in the order bottom left, bottom right, top left, top right. The triangles
        // 0-1-2 and 3-2-1 share the diagonal and wind the same way.
        const uint16_t quad[6] = {base,
                                  uint16_t(base + 1),
                                  uint16_t(base + 2),
                                  uint16_t(base + 3),
                                  uint16_t(base + 2),
                                  uint16_t(base + 1)};
        std::memcpy(&quadIndices[size_t(q) * 6], quad, sizeof quad);
    }
    glGenVertexArrays(1, &s.vao);
    // The vertex array records the index buffer binding and the enabled attributes, so it has to
    // be bound before both.
    glBindVertexArray(s.vao);
    glGenBuffers(1, &s.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quadIndices.size() * 2), quadIndices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    restoreCurrent();
    return glGetError() == GL_NO_ERROR;
}

// Replaces the scene and restarts its clock. A count of 0 leaves no sprites, and frame() then only
// clears.
void RawSprites::build(int count, float pixels, bool bouncing) {
    State& s = *state_;
    s.sprites.clear();
    s.bouncers.clear();
    s.scales.clear();
    s.bouncing = bouncing;
    s.time = 0;
    if (bouncing) {
        s.bouncers.reserve(size_t(count));
        s.scales.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const Bouncer b = Bouncer::start(i, s.width, s.height, int(s.frames.size()));
            const Frame& frame = s.frames[size_t(b.frame)];
            s.bouncers.push_back(b);
            // A 40 x 20 frame at 8 pixels gets 0.2 and is drawn 8 x 4. The scale stays when the
            // sprite changes frame, so later frames may come out larger or smaller.
            s.scales.push_back(pixels / std::max(frame.width, frame.height));
        }
    }
    if (!bouncing) s.sprites.reserve(size_t(count));
    for (int i = 0; !bouncing && i < count; ++i) {
        const Frame& frame = s.frames[size_t(i) % s.frames.size()];
        const float scale = pixels / std::max(frame.width, frame.height);
        // The remainders spread places and paces without random numbers, so each run is alike. The
        // turn takes 1 to 3 seconds: i = 2 gives 180 degrees per second, i = 4 gives 120.
        s.sprites.push_back(Sprite{float((i * 37) % s.width), float((i * 53) % s.height),
                                   360.0f / (1.0f + float(i % 5) * 0.5f),
                                   20.0f + float(i % 7) * 5.0f, frame.width * scale / 2,
                                   frame.height * scale / 2, &frame});
    }
    makeCurrent();
    // Rounds up: 50000 sprites need 4 draws, three full ones and one of 848 quads.
    const size_t draws = (size_t(count) + kQuadsPerDraw - 1) / kQuadsPerDraw;
    // Buffers from a larger earlier scene are kept, so the list only grows.
    while (s.vertexBuffers.size() < draws) {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Each buffer gets room for a full draw, even when its scene fills less, so any later
        // scene can reuse it.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Vertex)) * kQuadsPerDraw * 4, nullptr,
                     GL_STREAM_DRAW);
        s.vertexBuffers.push_back(buffer);
    }
    restoreCurrent();
}

void RawSprites::frame(float dt) {
    State& s = *state_;
    s.time += dt;
    // Waiting for the oldest frame before starting another keeps the fences at three at most, and
    // so bounds how far the CPU runs ahead.
    if (s.inFlight.size() >= kFramesInFlight) {
        glClientWaitSync(s.inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(s.inFlight.front());
        s.inFlight.pop_front();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // The drift goes out for a second and back for a second.
    const float phase = std::fmod(s.time, 2.0f);
    // A triangle wave between 0 and 1: a phase of 0.5 and one of 1.5 both give 0.5.
    const float along = phase < 1.0f ? phase : 2.0f - phase;
    const size_t count = s.bouncing ? s.bouncers.size() : s.sprites.size();
    const int frameCount = int(s.frames.size());
    for (size_t first = 0, draw = 0; first < count; first += kQuadsPerDraw, ++draw) {
        const size_t quads = std::min<size_t>(kQuadsPerDraw, count - first);
        glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffers[draw]);
        // Invalidating tells the driver that the old contents are not needed, so it can hand out
        // fresh memory instead of waiting for an earlier frame that still reads this buffer. The
        // mapping must only be written.
        auto* v = static_cast<Vertex*>(
            glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads * 4 * sizeof(Vertex)),
                             GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        for (size_t q = 0; q < quads; ++q) {
            float radians = 0, x = 0, y = 0, hw = 0, hh = 0;
            const Frame* frame = nullptr;
            if (s.bouncing) {
                Bouncer& b = s.bouncers[first + q];
                // The step is taken while the vertices are written, so each sprite moves once per
                // call. It may change the frame number, so the frame is looked up after it.
                b.step(dt, s.width, s.height, frameCount);
                frame = &s.frames[size_t(b.frame)];
                // Negated because the degrees run clockwise while a positive angle turns
                // anticlockwise with y up.
                radians = -b.degrees * 3.14159265f / 180.0f;
                x = b.x;
                y = b.y;
                hw = frame->width * s.scales[first + q] / 2;
                hh = frame->height * s.scales[first + q] / 2;
            } else {
                const Sprite& sprite = s.sprites[first + q];
                frame = sprite.frame;
                radians = -sprite.degreesPerSecond * s.time * 3.14159265f / 180.0f;
                x = sprite.x + sprite.drift * along;
                y = sprite.y + sprite.drift * 0.5f * along;
                hw = sprite.halfWidth;
                hh = sprite.halfHeight;
            }
            const float c = std::cos(radians), sn = std::sin(radians);
            const Frame& f = *frame;
            // Offsets from the centre with their texture coordinates. The bottom corners take v1,
            // as v grows down the image while y grows up.
            const float corners[4][4] = {{-hw, -hh, f.u0, f.v1},
                                         {hw, -hh, f.u1, f.v1},
                                         {-hw, hh, f.u0, f.v0},
                                         {hw, hh, f.u1, f.v0}};
            // Turns the corner about the centre, then moves it into place. At 90 degrees
            // clockwise, c is 0 and sn is -1, so the offset (hw, 0) becomes (0, -hw).
            for (const auto& corner : corners) {
                *v++ = Vertex{x + corner[0] * c - corner[1] * sn,
                              y + corner[0] * sn + corner[1] * c,
                              0,
                              255,
                              255,
                              255,
                              255,
                              corner[2],
                              corner[3]};
            }
        }
        // The buffer has to be unmapped before the draw may read it.
        glUnmapBuffer(GL_ARRAY_BUFFER);
        // Each pointer call takes the buffer bound at that moment, so all three are repeated for
        // every draw. GL_TRUE on the colour turns 255 into 1.0.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    // The fence follows the frame's last draw, so it signals once all of them are done. The flush
    // sends the work off now instead of leaving it queued.
    s.inFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    glFlush();
}

// Also empties the list, so calling it twice or before any frame does nothing more.
void RawSprites::finish() {
    State& s = *state_;
    for (GLsync fence : s.inFlight) {
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(fence);
    }
    s.inFlight.clear();
}

}  // namespace bench
