#include "engine/2d/DrawNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

namespace {

constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

// Each channel times 255, truncated; out-of-range channels are clamped first
// so that the conversion stays defined.
uint8_t channel(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

Color4B toBytes(const Color4F& color) {
    return Color4B(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

Vec2 perp(const Vec2& v) { return Vec2(-v.y, v.x); }

DrawNode::Vertex vertex(const Vec2& position, const Color4B& color, const Vec2& texCoord) {
    return DrawNode::Vertex{position, color, texCoord};
}

}  // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    return initAndAutorelease(new (std::nothrow) DrawNode(defaultLineWidth));
}

DrawNode::DrawNode(float defaultLineWidth)
    : lineWidth_(defaultLineWidth), defaultLineWidth_(defaultLineWidth) {}

DrawNode::~DrawNode() {
    std::free(triangleBuffer_);
    std::free(pointBuffer_);
    std::free(lineBuffer_);
    safeRelease(triangleState_);
    safeRelease(pointState_);
    safeRelease(lineState_);
}

bool DrawNode::init() {
    blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    setupBuffer();
    ensureCapacity(triangles(), INITIAL_TRIANGLE_CAPACITY);
    ensureCapacity(points(), INITIAL_POINT_CAPACITY);
    ensureCapacity(lines(), INITIAL_LINE_CAPACITY);
    dirtyTriangles_ = dirtyPoints_ = dirtyLines_ = true;
    return true;
}

void DrawNode::setupBuffer() {
    using backend::ProgramType;
    struct Setup {
        CustomCommand& command;
        backend::ProgramState*& state;
        ProgramType type;
        backend::PrimitiveType primitive;
    };
    const Setup setups[] = {
        {triangleCommand_, triangleState_, ProgramType::SCALED_COLOR_ROUND_EDGE,
         backend::PrimitiveType::TRIANGLE},
        {pointCommand_, pointState_, ProgramType::SCALED_COLOR_POINT_SIZE,
         backend::PrimitiveType::POINT},
        {lineCommand_, lineState_, ProgramType::SCALED_COLOR_ROUND_EDGE,
         backend::PrimitiveType::LINE},
    };
    for (const Setup& setup : setups) {
        setup.command.setDrawType(CustomCommand::DrawType::ARRAY);
        setup.command.setPrimitiveType(setup.primitive);
        backend::Program* program = backend::ProgramCache::getBuiltinProgram(setup.type);
        if (program == nullptr) {
            log("DrawNode::init error: built-in program %d is missing", int(setup.type));
            continue;
        }
        safeRelease(setup.state);
        setup.state = new backend::ProgramState(program);
        setup.command.getPipelineDescriptor().programState = setup.state;
        setColoredTexturedVertexLayout(setup.state, flatVertexFormat<Vertex>());
    }
}

// --- Buffers ---

bool DrawNode::ensureCapacity(Buffer buffer, int n) {
    if (n <= 0 || buffer.capacity >= buffer.count + n) return true;
    const int capacity = buffer.capacity + std::max(n, buffer.capacity);
    auto* grown =
        static_cast<Vertex*>(std::realloc(buffer.vertices, size_t(capacity) * sizeof(Vertex)));
    if (grown == nullptr) {
        log("DrawNode: no memory for %d vertices; the shape is not drawn", capacity);
        return false;
    }
    // The whole buffer goes to the GPU, the unused tail included.
    std::fill(grown + buffer.capacity, grown + capacity, Vertex{});
    buffer.vertices = grown;
    buffer.capacity = capacity;
    // A static buffer keeps what was uploaded across frames, which the
    // appends below rely on.
    buffer.command.createVertexBuffer(sizeof(Vertex), size_t(capacity),
                                      backend::BufferUsage::STATIC);
    buffer.command.updateVertexBuffer(buffer.vertices, size_t(capacity) * sizeof(Vertex));
    buffer.command.setVertexDrawInfo(0, size_t(buffer.count));
    return true;
}

void DrawNode::append(Buffer buffer, const Vertex* vertices, int n) {
    if (n <= 0 || !ensureCapacity(buffer, n)) return;
    std::memcpy(buffer.vertices + buffer.count, vertices, size_t(n) * sizeof(Vertex));
    buffer.command.updateVertexBuffer(vertices, size_t(buffer.count) * sizeof(Vertex),
                                      size_t(n) * sizeof(Vertex));
    buffer.count += n;
    buffer.command.setVertexDrawInfo(0, size_t(buffer.count));
    buffer.dirty = true;
}

// --- Shapes ---

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    const Color4B c = toBytes(color);
    const Vertex line[2] = {vertex(from, c, Vec2::ZERO), vertex(to, c, Vec2::ZERO)};
    append(lines(), line, 2);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    const Color4B c = toBytes(color);
    const Vec2 a = from;
    const Vec2 b = to;
    const Vec2 n = perp(b - a).getNormalized();
    const Vec2 t = perp(n);
    const Vec2 nw = n * radius;
    const Vec2 tw = t * radius;

    // The caps are squares whose outer corners sit at distance sqrt(2) in
    // texture space; the edge test cuts them to half discs.
    const Vertex corner[8] = {
        vertex(b - (nw + tw), c, -(n + t)), vertex(b + (nw - tw), c, n - t),
        vertex(b - nw, c, -n),              vertex(b + nw, c, n),
        vertex(a - nw, c, -n),              vertex(a + nw, c, n),
        vertex(a - (nw - tw), c, t - n),    vertex(a + (nw + tw), c, n + t),
    };
    const int order[18] = {0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 6, 4, 5, 6, 7, 5};
    Vertex triangles18[18];
    for (int i = 0; i < 18; ++i) triangles18[i] = corner[order[i]];
    append(triangles(), triangles18, 18);
}

void DrawNode::drawPolygon(const Vec2* v, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (v == nullptr || count < 2) return;
    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    const int fillVertices = 3 * (count - 2);
    const int total = fillVertices + (outline ? 6 * count : 0);
    if (total <= 0) return;

    Vertex* out = static_cast<Vertex*>(std::malloc(size_t(total) * sizeof(Vertex)));
    if (out == nullptr) {
        log("DrawNode::drawPolygon: no memory for %d vertices", total);
        return;
    }
    Vertex* cursor = out;

    const Color4B fill = toBytes(fillColor);
    for (int i = 0; i < count - 2; ++i) {
        *cursor++ = vertex(v[0], fill, Vec2::ZERO);
        *cursor++ = vertex(v[i + 1], fill, Vec2::ZERO);
        *cursor++ = vertex(v[i + 2], fill, Vec2::ZERO);
    }

    if (outline) {
        struct Extrude {
            Vec2 offset;
            Vec2 normal;
        };
        auto* extrude = static_cast<Extrude*>(std::malloc(size_t(count) * sizeof(Extrude)));
        if (extrude == nullptr) {
            log("DrawNode::drawPolygon: no memory for the outline");
            std::free(out);
            return;
        }
        for (int i = 0; i < count; ++i) {
            const Vec2 p = v[(i - 1 + count) % count];
            const Vec2 q = v[(i + 1) % count];
            const Vec2 e1 = perp(v[i] - p).getNormalized();
            const Vec2 e2 = perp(q - v[i]).getNormalized();
            extrude[i] = Extrude{(e1 + e2) * (1.0f / (e1.dot(e2) + 1.0f)), e2};
        }
        const Color4B border = toBytes(borderColor);
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            const Vec2 m = extrude[i].normal;
            const Vec2 innerI = v[i] - extrude[i].offset * borderWidth;
            const Vec2 innerJ = v[j] - extrude[j].offset * borderWidth;
            const Vec2 outerI = v[i] + extrude[i].offset * borderWidth;
            const Vec2 outerJ = v[j] + extrude[j].offset * borderWidth;
            *cursor++ = vertex(innerI, border, -m);
            *cursor++ = vertex(innerJ, border, -m);
            *cursor++ = vertex(outerJ, border, m);
            *cursor++ = vertex(innerI, border, -m);
            *cursor++ = vertex(outerI, border, m);
            *cursor++ = vertex(outerJ, border, m);
        }
        std::free(extrude);
    }

    append(triangles(), out, total);
    std::free(out);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, color, 0.0f, Color4F(0.0f, 0.0f, 0.0f, 0.0f));
}

void DrawNode::clear() {
    triangleCount_ = pointCount_ = lineCount_ = 0;
    triangleCommand_.setVertexDrawInfo(0, 0);
    pointCommand_.setVertexDrawInfo(0, 0);
    lineCommand_.setVertexDrawInfo(0, 0);
    dirtyTriangles_ = dirtyPoints_ = dirtyLines_ = true;
    lineWidth_ = defaultLineWidth_;
}

// --- Drawing ---

void DrawNode::queue(Renderer* renderer, CustomCommand& command, backend::ProgramState* state,
                     const Mat4& transform) {
    if (state == nullptr) return;
    // Colours reach the blender premultiplied by the shader, so only a
    // straight-alpha blend function keeps multiplying by the source alpha.
    const BlendFunc blend{blendFunc_ == BlendFunc::ALPHA_NON_PREMULTIPLIED
                              ? backend::BlendFactor::SRC_ALPHA
                              : backend::BlendFactor::ONE,
                          backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    const Mat4 mvp = Director::getInstance()->getMatrix(kProjection) * transform;
    state->setUniform(state->getUniformLocation(backend::Uniform::MVP_MATRIX), mvp.m,
                      sizeof(mvp.m));
    const float alpha = float(displayedOpacity_) / 255.0f;
    state->setUniform(state->getUniformLocation("u_alpha"), &alpha, sizeof(alpha));
    command.init(globalZOrder_, blend);
    renderer->addCommand(&command);
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (triangleCount_ != 0) queue(renderer, triangleCommand_, triangleState_, transform);
    if (pointCount_ != 0) queue(renderer, pointCommand_, pointState_, transform);
    if (lineCount_ != 0) {
        lineCommand_.setLineWidth(lineWidth_);
        queue(renderer, lineCommand_, lineState_, transform);
    }
}

void DrawNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    Node::visit(renderer, isolated_ ? Mat4::IDENTITY : parentTransform, parentFlags);
}

}  // namespace engine
