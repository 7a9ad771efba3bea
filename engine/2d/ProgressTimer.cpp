/*
 * Turns a percentage into textured triangles cut from a sprite's quad and queues them with one or
 * two custom commands. setPercentage leads through updateProgress to updateRadial or updateBar,
 * which choose alpha points, map them with vertexAt, colour them with updateColor and upload them.
 * The size of vertices_ doubles as state: empty means there is nothing to draw, and a size other
 * than the one needed means that buffers and fixed vertices must be made again. A new type or
 * sprite empties it for that reason.
 */
#include "engine/2d/ProgressTimer.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <new>
#include <utility>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

namespace {

constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;
constexpr float kTwoPi = 6.2831855f;
// The four corners of the rectangle, two bits each (x, then y), clockwise
// from the top right: (1, 1), (1, 0), (0, 0), (0, 1).
constexpr int kCornerBits = 0x4B;
// One strip of a bar.
constexpr size_t kBarVertices = 4;

Vec2 clamp01(const Vec2& v) {
    return Vec2(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f));
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return initAndAutorelease(new (std::nothrow) ProgressTimer(),
                              [&](ProgressTimer* timer) { return timer->initWithSprite(sprite); });
}

ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() {
    safeRelease(sprite_);
    safeRelease(firstProgramState_);
    safeRelease(secondProgramState_);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    midpoint_ = Vec2(0.5f, 0.5f);
    barChangeRate_ = Vec2(1.0f, 1.0f);
    setSprite(sprite);
    // The states go back to null first because initProgramState leaves its state as it finds it
    // when no program is available. A repeated init then ends with no state instead of an old one.
    safeRelease(firstProgramState_);
    safeRelease(secondProgramState_);
    firstProgramState_ = nullptr;
    secondProgramState_ = nullptr;
    initProgramState(firstCommand_, firstProgramState_, firstMvpLocation_, firstTextureLocation_,
                     CustomCommand::DrawType::ELEMENT);
    initProgramState(secondCommand_, secondProgramState_, secondMvpLocation_,
                     secondTextureLocation_, CustomCommand::DrawType::ARRAY);
    return true;
}

void ProgressTimer::initProgramState(CustomCommand& command, backend::ProgramState*& state,
                                     backend::UniformLocation& mvpLocation,
                                     backend::UniformLocation& textureLocation,
                                     CustomCommand::DrawType drawType) {
    command.setDrawType(drawType);
    command.setPrimitiveType(drawType == CustomCommand::DrawType::ELEMENT
                                 ? backend::PrimitiveType::TRIANGLE
                                 : backend::PrimitiveType::TRIANGLE_STRIP);
    backend::Program* program =
        backend::ProgramCache::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR);
    if (program == nullptr) return;
    auto* newState = new backend::ProgramState(program);
    safeRelease(state);
    state = newState;
    command.getPipelineDescriptor().programState = state;

    setColoredTexturedVertexLayout(state, flatVertexFormat<Vertex>());

    mvpLocation = state->getUniformLocation("u_MVPMatrix");
    textureLocation = state->getUniformLocation("u_texture");
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    // Retained before the old sprite is released, in case the old one holds the last other
    // reference to the new one.
    safeRetain(sprite);
    safeRelease(sprite_);
    sprite_ = sprite;
    if (sprite_ != nullptr) setContentSize(sprite_->getContentSize());
    // Emptying the array makes the rebuild see a wrong size, so the vertices that a percentage
    // change leaves alone are also taken from the new quad. With a null sprite the rebuild returns
    // at once and the array stays empty.
    if (!vertices_.empty()) {
        vertices_.clear();
        updateProgress();
    }
}

void ProgressTimer::setType(Type type) {
    // The draw mode is set even when the type stays the same, because initWithSprite puts the
    // first command back to indexed triangles whatever the type is.
    if (type == Type::RADIAL) {
        firstCommand_.setDrawType(CustomCommand::DrawType::ELEMENT);
        firstCommand_.setPrimitiveType(backend::PrimitiveType::TRIANGLE);
    } else {
        firstCommand_.setDrawType(CustomCommand::DrawType::ARRAY);
        firstCommand_.setPrimitiveType(backend::PrimitiveType::TRIANGLE_STRIP);
    }
    if (type == type_) return;
    vertices_.clear();
    type_ = type;
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    midpoint_ = clamp01(point);
}

void ProgressTimer::setPercentage(float percentage) {
    // The value is compared before clamping, so 150 at a stored 100 rebuilds the same shape. A new
    // timer stores 0, so setting 0 returns here and builds nothing.
    if (percentage == percentage_) return;
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
    updateProgress();
}

void ProgressTimer::updateProgress() {
    if (type_ == Type::BAR) {
        updateBar();
    } else {
        updateRadial();
    }
}

// ---- Colour ----

uint8_t ProgressTimer::getOpacity() const {
    return sprite_ ? sprite_->getOpacity() : Node::getOpacity();
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    if (sprite_) sprite_->setOpacity(opacity);
    updateColor();
}

const Color3B& ProgressTimer::getColor() const {
    return sprite_ ? sprite_->getColor() : Node::getColor();
}

void ProgressTimer::setColor(const Color3B& color) {
    if (sprite_) sprite_->setColor(color);
    updateColor();
}

void ProgressTimer::updateColor() {
    if (sprite_ == nullptr || vertices_.empty()) return;
    const Color4B color = sprite_->getQuad().tl.colors;
    for (Vertex& vertex : vertices_) vertex.color = color;
}

// ---- Alpha space ----

Vec2 ProgressTimer::textureCoordFromAlphaPoint(Vec2 alpha) const {
    const TexturedQuad& quad = sprite_->getQuad();
    const Vec2 min(quad.bl.u, quad.bl.v);
    const Vec2 max(quad.tr.u, quad.tr.v);
    // A frame turned in its sheet runs its texture axes the other way round.
    if (sprite_->isTextureRectRotated()) std::swap(alpha.x, alpha.y);
    // For a turned frame the point (0.25, 1) arrives here as (1, 0.25): u comes from the quad's
    // right end and v lies a quarter of the way up.
    return Vec2(min.x * (1.0f - alpha.x) + max.x * alpha.x,
                min.y * (1.0f - alpha.y) + max.y * alpha.y);
}

Vec2 ProgressTimer::vertexFromAlphaPoint(const Vec2& alpha) const {
    const TexturedQuad& quad = sprite_->getQuad();
    const Vec2 min(quad.bl.vertices.x, quad.bl.vertices.y);
    const Vec2 max(quad.tr.vertices.x, quad.tr.vertices.y);
    return Vec2(min.x * (1.0f - alpha.x) + max.x * alpha.x,
                min.y * (1.0f - alpha.y) + max.y * alpha.y);
}

ProgressTimer::Vertex ProgressTimer::vertexAt(const Vec2& alpha) const {
    // The colour starts at zero, so a rebuild has to call updateColor after its last vertexAt and
    // before the upload.
    Vertex vertex{};
    vertex.position = vertexFromAlphaPoint(alpha);
    vertex.texCoord = textureCoordFromAlphaPoint(alpha);
    return vertex;
}

Vec2 ProgressTimer::boundaryCorner(int index) const {
    // Read from the high end, the same bits run counter-clockwise from the top left: index 0 takes
    // bits 7 and 6, giving (0, 1), and index 3 takes bits 1 and 0, giving (1, 1).
    if (reverseDirection_) {
        return Vec2(float((kCornerBits >> (7 - 2 * index)) & 1),
                    float((kCornerBits >> (6 - 2 * index)) & 1));
    }
    return Vec2(float((kCornerBits >> (2 * index + 1)) & 1),
                float((kCornerBits >> (2 * index)) & 1));
}

// ---- Geometry ----

void ProgressTimer::updateRadial() {
    if (sprite_ == nullptr) return;

    const float alpha = percentage_ / 100.0f;
    const float angle = kTwoPi * (reverseDirection_ ? alpha : 1.0f - alpha);
    const Vec2 topMiddle(midpoint_.x, 1.0f);
    // Turning twelve o'clock counter-clockwise by the rest of the turn
    // sweeps it clockwise by alpha of a turn.
    const Vec2 percentagePoint = topMiddle.rotateByAngle(midpoint_, angle);

    int index = 0;
    Vec2 hit;
    // Both ends of the range point at twelve o'clock, where edges 0 and 4 meet, so an intersection
    // could not tell an empty pie from a full one. Zero gives one triangle without area; a full
    // turn passes all four corners and returns to the top.
    if (alpha == 0.0f) {
        hit = topMiddle;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = topMiddle;
        index = 4;
    } else {
        float minT = FLT_MAX;
        for (int i = 0; i <= 4; ++i) {
            // An edge's number is also the count of corners passed before the sweep reaches it.
            // Going clockwise, edges 1, 2 and 3 are the right, bottom and left sides.
            Vec2 edgeStart = boundaryCorner(i % 4);
            Vec2 edgeEnd = boundaryCorner((i + 3) % 4);
            // The top edge is split at twelve o'clock: edge 0 is its part
            // after the start of the sweep, edge 4 its part before.
            if (i == 0) {
                edgeEnd = edgeStart + (edgeEnd - edgeStart) * (1.0f - midpoint_.x);
            } else if (i == 4) {
                edgeStart = edgeStart + (edgeEnd - edgeStart) * (1.0f - midpoint_.x);
            }
            float s = 0.0f;
            float t = 0.0f;
            if (!Vec2::isLineIntersect(edgeStart, edgeEnd, midpoint_, percentagePoint, &s, &t)) {
                continue;
            }
            // Both parts of the top lie on one line and give the same t, so only s, the place
            // along the edge, tells them apart. For the other sides the smallest t that is not
            // negative is enough, since a ray from inside leaves the rectangle at the first line
            // it meets.
            if ((i == 0 || i == 4) && !(s >= 0.0f && s <= 1.0f)) continue;
            if (t >= 0.0f && t < minT) {
                minT = t;
                index = i;
            }
        }
        // With the midpoint at (0.5, 0.5) and 25 percent, the ray points to three o'clock and
        // meets edge 1 at t = 1, so the hit is (1, 0.5) and index is 1.
        hit = midpoint_ + (percentagePoint - midpoint_) * minT;
    }

    // Room for the centre, twelve o'clock, the corners passed and the hit point. Index 1 needs 4
    // vertices and 6 indices; a full pie needs 7 and 15.
    const size_t vertexCount = size_t(index) + 3;
    const size_t indexCount = 3 * (size_t(index) + 1);
    // The centre, twelve o'clock, the corners passed and the indices only
    // change with the number of corners passed; otherwise only the hit
    // point moves.
    if (vertices_.size() != vertexCount) {
        vertices_.assign(vertexCount, Vertex{});
        firstCommand_.createVertexBuffer(sizeof(Vertex), vertexCount,
                                         backend::BufferUsage::DYNAMIC);
        if (indices_.size() != indexCount) {
            indices_.assign(indexCount, 0);
            firstCommand_.createIndexBuffer(backend::IndexFormat::U_SHORT, indexCount,
                                            backend::BufferUsage::STATIC);
        }

        vertices_[0] = vertexAt(midpoint_);
        vertices_[1] = vertexAt(topMiddle);
        for (int i = 0; i < index; ++i) vertices_[size_t(i) + 2] = vertexAt(boundaryCorner(i));
        for (size_t k = 0; k <= size_t(index); ++k) {
            // Each triangle joins the centre to two neighbouring rim points, the later one first,
            // so a clockwise sweep gives counter-clockwise triangles. Index 1 yields 0 2 1 and 0 3
            // 2.
            indices_[3 * k] = 0;
            indices_[3 * k + 1] = uint16_t(k + 2);
            indices_[3 * k + 2] = uint16_t(k + 1);
        }
        firstCommand_.updateIndexBuffer(indices_.data(), indices_.size() * sizeof(uint16_t));
    }

    vertices_[vertexCount - 1] = vertexAt(hit);
    updateColor();
    firstCommand_.updateVertexBuffer(vertices_.data(), vertices_.size() * sizeof(Vertex));
}

void ProgressTimer::updateBar() {
    if (sprite_ == nullptr) return;

    const float alpha = percentage_ / 100.0f;
    // Half the band's size on each axis: a constant share that ignores the percentage plus a share
    // that grows with it. Rate (1, 0) at 40 percent gives (0.2, 0.5), a band 0.4 wide and of full
    // height.
    const Vec2 offset(((1.0f - barChangeRate_.x) + barChangeRate_.x * alpha) * 0.5f,
                      ((1.0f - barChangeRate_.y) + barChangeRate_.y * alpha) * 0.5f);
    // With the midpoint at (0, 0) that band spans -0.2 to 0.2 across and -0.5 to 0.5 upwards; the
    // pushes below make it 0 to 0.4 and 0 to 1, a bar growing from the left.
    Vec2 min = midpoint_ - offset;
    Vec2 max = midpoint_ + offset;
    // A band that runs past one side is pushed back inside.
    for (auto [lo, hi] : {std::pair{&min.x, &max.x}, std::pair{&min.y, &max.y}}) {
        // The far side moves by the same amount, so the band keeps its size. With change rates in
        // 0..1 that size is at most 1, and it fits once pushed.
        if (*lo < 0.0f) {
            *hi += -*lo;
            *lo = 0.0f;
        }
        if (*hi > 1.0f) {
            *lo -= *hi - 1.0f;
            *hi = 1.0f;
        }
    }

    if (!reverseDirection_) {
        if (vertices_.size() != kBarVertices) {
            vertices_.assign(kBarVertices, Vertex{});
            firstCommand_.createVertexBuffer(sizeof(Vertex), kBarVertices,
                                             backend::BufferUsage::DYNAMIC);
        }
        vertices_[0] = vertexAt(Vec2(min.x, max.y));
        vertices_[1] = vertexAt(Vec2(min.x, min.y));
        vertices_[2] = vertexAt(Vec2(max.x, max.y));
        vertices_[3] = vertexAt(Vec2(max.x, min.y));
        updateColor();
        firstCommand_.updateVertexBuffer(vertices_.data(), vertices_.size() * sizeof(Vertex));
        return;
    }

    // Reversed, the bar shows what lies outside the band: a strip on each
    // side of it.
    if (vertices_.size() != 2 * kBarVertices) {
        vertices_.assign(2 * kBarVertices, Vertex{});
        firstCommand_.createVertexBuffer(sizeof(Vertex), kBarVertices,
                                         backend::BufferUsage::DYNAMIC);
        secondCommand_.createVertexBuffer(sizeof(Vertex), kBarVertices,
                                          backend::BufferUsage::DYNAMIC);
        // The outer edges do not depend on the percentage, so they are written only when the array
        // is new. Vertices 0 to 3 fill the first buffer and 4 to 7 the second.
        vertices_[0] = vertexAt(Vec2(0.0f, 1.0f));
        vertices_[1] = vertexAt(Vec2(0.0f, 0.0f));
        vertices_[6] = vertexAt(Vec2(1.0f, 1.0f));
        vertices_[7] = vertexAt(Vec2(1.0f, 0.0f));
    }
    vertices_[2] = vertexAt(Vec2(min.x, max.y));
    vertices_[3] = vertexAt(Vec2(min.x, min.y));
    vertices_[4] = vertexAt(Vec2(max.x, max.y));
    vertices_[5] = vertexAt(Vec2(max.x, min.y));
    updateColor();
    firstCommand_.updateVertexBuffer(vertices_.data(), kBarVertices * sizeof(Vertex));
    secondCommand_.updateVertexBuffer(vertices_.data() + kBarVertices,
                                      kBarVertices * sizeof(Vertex));
}

// ---- Drawing ----

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (sprite_ == nullptr || vertices_.empty()) return;
    const Mat4 mvp = director_->getMatrix(kProjection) * transform;
    drawCommand(renderer, firstCommand_, firstProgramState_, firstMvpLocation_,
                firstTextureLocation_, mvp);
    // Only the reversed branch of updateBar fills the second buffer, so its command is queued
    // under the same condition.
    if (type_ == Type::BAR && reverseDirection_) {
        drawCommand(renderer, secondCommand_, secondProgramState_, secondMvpLocation_,
                    secondTextureLocation_, mvp);
    }
}

void ProgressTimer::drawCommand(Renderer* renderer, CustomCommand& command,
                                backend::ProgramState* state,
                                const backend::UniformLocation& mvpLocation,
                                const backend::UniformLocation& textureLocation, const Mat4& mvp) {
    if (state != nullptr) {
        state->setUniform(mvpLocation, mvp.m, sizeof(mvp.m));
        Texture2D* texture = sprite_->getTexture();
        if (texture != nullptr && texture->getBackendTexture() != nullptr) {
            state->setTexture(textureLocation, 0, texture->getBackendTexture());
        }
    }
    // Set up again on each draw, so a changed global z order or sprite blend function takes effect
    // without a rebuild.
    command.init(globalZOrder_, sprite_->getBlendFunc());
    renderer->addCommand(&command);
}

}  // namespace engine
