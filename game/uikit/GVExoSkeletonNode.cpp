/*
 * Turns the pose held by the skeleton data into textured quads and submits them as one triangles
 * command. showFrame only copies an animation frame into the pose; updateVertices, which each draw
 * runs first, combines that pose with the node's opacity factor, masks and fill value. The setters
 * for those therefore just store a value that the next draw picks up. The GPU side is bound apart
 * from this: a change of program state sets the vertex layout, texture and projection again, and
 * reads the texture from the data, so the data must be in place first.
 */
#include "game/uikit/GVExoSkeletonNode.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/VertexLayout.h"
#include "game/uikit/GVExoSkeletonData.h"

namespace {

// One usable slot of the two is enough; the uniform counts as absent only when both are negative.
bool isValid(const engine::backend::UniformLocation& location) {
    return location.location[0] >= 0 || location.location[1] >= 0;
}

// Truncated toward zero, kept to the low 8 bits as a byte channel would.
uint8_t lowByte(float value) {
    // Going through int32_t first makes a value past 255 wrap, not saturate: 300 becomes 44.
    return uint8_t(int32_t(value) & 0xff);
}

bool isFillPart(const GVExoSkeletonPart& part) {
    return part.imageName.find("fill") != std::string::npos;
}

// The left edge of the part's quad, in its own positions and in its image.
std::pair<float, float> leftEdges(const GVExoSkeletonPart& part) {
    // The search starts from the first corner, not from 0, because a part lying wholly right of
    // its origin would otherwise report 0 as its left edge.
    float x = part.positions.empty() ? 0.0f : part.positions.front().x;
    float u = part.texCoords.empty() ? 0.0f : part.texCoords.front().first;
    for (const engine::Vec3& position : part.positions) x = std::min(x, position.x);
    for (const auto& coord : part.texCoords) u = std::min(u, coord.first);
    return {x, u};
}

}  // namespace

GVExoSkeletonNode* GVExoSkeletonNode::create(GVExoSkeletonData* data) {
    return engine::initAndAutorelease(
        new (std::nothrow) GVExoSkeletonNode(),
        [data](GVExoSkeletonNode* node) { return node->initWithData(data); });
}

GVExoSkeletonNode::~GVExoSkeletonNode() {
    if (data_ != nullptr) data_->release();
}

bool GVExoSkeletonNode::init() {
    return Node::init();
}

bool GVExoSkeletonNode::initWithData(GVExoSkeletonData* data) {
    const bool result = Node::init();
    if (data == nullptr) {
        engine::log("GVExoSkeletonNode: no skeleton data");
        return false;
    }
    // Retained before the old data is released, so passing the data the node already holds cannot
    // destroy it in between.
    data->retain();
    if (data_ != nullptr) data_->release();
    // Has to happen before setProgramState below, since bindProgramState takes the texture from
    // data_.
    data_ = data;
    vertices_.clear();
    indices_.clear();

    engine::backend::Program* program = engine::backend::ProgramCache::getBuiltinProgram(
        engine::backend::ProgramType::POSITION_TEXTURE_COLOR);
    if (program != nullptr) {
        auto* state = new (std::nothrow) engine::backend::ProgramState(program);
        setProgramState(state);
        // Gives up the reference that came with new; from here on the node uses the state through
        // programState_.
        if (state != nullptr) state->release();
    } else {
        engine::log("GVExoSkeletonNode: no GPU program; the node draws nothing");
    }
    // Gives the node its bounds and content size at once, so a parent can lay it out before the
    // first draw.
    updateVertices();
    return result;
}

void GVExoSkeletonNode::setProgramState(engine::backend::ProgramState* programState) {
    // The base call comes first because the two steps after it read programState_. Any state set
    // from outside also passes through here and so gets the layout, texture and projection this
    // node needs.
    Node::setProgramState(programState);
    command_.getPipelineDescriptor().programState = programState_;
    bindProgramState();
}

void GVExoSkeletonNode::bindProgramState() {
    engine::backend::ProgramState* state = programState_;
    if (state == nullptr || state->getProgram() == nullptr) return;
    engine::backend::Program* program = state->getProgram();
    auto& layout = *state->getVertexLayout();
    const auto location = [program](engine::backend::Attribute attribute) {
        return size_t(program->getAttributeLocation(attribute));
    };
    // The offsets describe engine::TexturedVertex: three position floats fill bytes 0 to 11, four
    // colour bytes 12 to 15, and the two texture floats start at 16. A change to that struct must
    // be repeated here. Colours are normalised, so a byte of 255 reaches the shader as 1.0.
    layout.setAttribute("a_position", location(engine::backend::Attribute::POSITION),
                        engine::backend::VertexFormat::FLOAT3, 0, false);
    layout.setAttribute("a_texCoord", location(engine::backend::Attribute::TEXCOORD),
                        engine::backend::VertexFormat::FLOAT2, 16, false);
    layout.setAttribute("a_color", location(engine::backend::Attribute::COLOR),
                        engine::backend::VertexFormat::UBYTE4, 12, true);
    layout.setLayout(sizeof(engine::TexturedVertex));

    engine::Texture2D* texture = data_ != nullptr ? data_->getAsset()->getTexture() : nullptr;
    if (texture != nullptr && texture->getBackendTexture() != nullptr) {
        state->setTexture(state->getUniformLocation(engine::backend::Uniform::TEXTURE), 0,
                          texture->getBackendTexture());
    }
    // Looked up once per program state because applyProjection needs it on each draw. A location
    // belongs to its program, so it must be fetched again when the state changes.
    mvpLocation_ = state->getUniformLocation(engine::backend::Uniform::MVP_MATRIX);
    applyProjection();
}

void GVExoSkeletonNode::applyProjection() {
    if (programState_ == nullptr || !isValid(mvpLocation_)) return;
    const engine::Mat4& projection = engine::Director::getInstance()->getMatrix(
        engine::Director::MatrixStackType::MATRIX_STACK_PROJECTION);
    programState_->setUniform(mvpLocation_, projection.m, sizeof(projection.m));
}

void GVExoSkeletonNode::showFrame(int frameIndex, int animationIndex) {
    if (data_ == nullptr) return;
    const GVExoSkeletonAnimationFrame* frame =
        data_->getAsset()->getFrame(animationIndex, frameIndex);
    if (frame == nullptr) {
        engine::log("GVExoSkeletonNode: no frame %d in animation %d", frameIndex, animationIndex);
        return;
    }
    // Replaces the pose only; vertices, bounds and content size still show the old frame until
    // updateVertices runs.
    data_->setPose(frame->partIndices, frame->matrices, frame->attachPoses, frame->alphas);
}

void GVExoSkeletonNode::maskPart(const std::string& name) {
    // The suffix is added here so that updateVertices can compare with imageName directly.
    // setMaskedParts stores its names as given, so those must already end in ".png".
    maskedParts_.insert(name + ".png");
}

void GVExoSkeletonNode::unmaskPart(const std::string& name) {
    maskedParts_.erase(name + ".png");
}

void GVExoSkeletonNode::multiplyPartAlpha(const std::string& imageName, float factor) {
    if (data_ == nullptr) return;
    for (GVExoSkeletonPart& part : data_->getParts()) {
        if (part.imageName == imageName) {
            // The factor accumulates: two calls with 0.5 leave a quarter of the alpha, and after a
            // factor of 0 no later call brings the part back. Only the first part with the name is
            // changed.
            part.color.a *= factor;
            return;
        }
    }
}

void GVExoSkeletonNode::setFillValue(float value) {
    fillValue_ = std::clamp(value, 0.0f, 1.0f);
}

void GVExoSkeletonNode::setFlippedX(bool flipped) {
    if (flipped == flippedX_) return;
    flippedX_ = flipped;
    // Replaces whatever horizontal scale the node had with 1 or -1. A call that doesn't change the
    // flip has already returned, so it leaves a scale set elsewhere alone.
    setScaleX(flipped ? -1.0f : 1.0f);
}

void GVExoSkeletonNode::setFlippedY(bool flipped) {
    if (flipped == flippedY_) return;
    flippedY_ = flipped;
    setScaleY(flipped ? -1.0f : 1.0f);
}

void GVExoSkeletonNode::updateVertices() {
    if (data_ == nullptr) return;
    const auto& partIndices = data_->getPartIndices();
    const auto& matrices = data_->getMatrices();
    const auto& alphas = data_->getAlphas();
    const auto& parts = data_->getParts();
    const size_t n = partIndices.size();

    // Grown, never shrunk, so a running animation does not allocate.
    if (vertices_.size() < 4 * n || indices_.size() < 6 * n) {
        // Both arrays grow together, four corners and six indices per slot, so ten parts need 40
        // and 60. Old contents need not survive, as the loop below rewrites each slot of the pose.
        vertices_.assign(4 * n, engine::TexturedVertex{});
        indices_.assign(6 * n, 0);
    }

    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t i = 0; i < n; ++i) {
        engine::TexturedVertex* quad = &vertices_[4 * i];
        unsigned short* quadIndices = &indices_[6 * i];
        const int32_t partIndex = partIndices[i];
        // A part the skeleton lacks, or a pose whose lists disagree, leaves
        // its slot as a collapsed quad that draws nothing.
        if (partIndex < 0 || size_t(partIndex) >= parts.size() || i >= matrices.size() ||
            i >= alphas.size()) {
            std::fill(quad, quad + 4, engine::TexturedVertex{});
            std::fill(quadIndices, quadIndices + 6, static_cast<unsigned short>(4 * i));
            continue;
        }
        const GVExoSkeletonPart& part = parts[size_t(partIndex)];
        const engine::Mat4& matrix = matrices[i];

        // Each factor is applied in turn and truncated. A frame alpha of 200 with opacity factor
        // 0.5 gives 100, a masked part with factor 0.25 then 25, and a part colour alpha of 0.5
        // finally 12. The default masked factor of 0 hides masked parts entirely.
        int32_t alpha = int32_t(opacityFactor_ * float(alphas[i]));
        if (maskedParts_.count(part.imageName) != 0) {
            alpha = int32_t(maskedPartAlpha_ * float(alpha));
        }
        // Red, green and blue run from 0 to 1 and need the 255; alpha is already on the byte scale
        // and is only multiplied by the part's own.
        const engine::Color4B color(lowByte(part.color.r * 255.0f), lowByte(part.color.g * 255.0f),
                                    lowByte(part.color.b * 255.0f),
                                    lowByte(part.color.a * float(alpha)));
        const bool cut = fillValue_ < 1.0f && isFillPart(part);
        const auto [leftX, leftU] = cut ? leftEdges(part) : std::pair<float, float>{0.0f, 0.0f};
        for (size_t k = 0; k < 4; ++k) {
            engine::TexturedVertex& vertex = quad[k];
            // The positions decide how many corners are filled, so texCoords must be at least as
            // long. Corners without a position become blank vertices.
            if (k >= part.positions.size()) {
                vertex = engine::TexturedVertex{};
                continue;
            }
            engine::Vec3 position = part.positions[k];
            vertex.u = part.texCoords[k].first;
            vertex.v = part.texCoords[k].second;
            if (cut) {
                // The left edge stays put and the rest moves toward it. For x from -50 to 50 and u
                // from 0.2 to 0.6, a fill value of 0.25 puts the right edge at x -25 and u 0.3, so
                // the image is cropped and not squeezed. Doing this before the matrix keeps the
                // cut along the part's own axis when the part is rotated.
                position.x = leftX + (position.x - leftX) * fillValue_;
                vertex.u = leftU + (vertex.u - leftU) * fillValue_;
            }
            matrix.transformPoint(position, &vertex.vertices);
            vertex.colors = color;
            minX = std::min(minX, vertex.vertices.x);
            maxX = std::max(maxX, vertex.vertices.x);
            minY = std::min(minY, vertex.vertices.y);
            maxY = std::max(maxY, vertex.vertices.y);
        }
        for (size_t j = 0; j < 6; ++j) {
            // Missing indices read as 0 and others are held to 0..3, so a slot can never reach
            // into another slot's corners. Index 3 of slot 2 becomes 4 * 2 + 3 = 11.
            const int32_t k = j < part.indices.size() ? part.indices[j] : 0;
            quadIndices[j] = static_cast<unsigned short>(4 * i + size_t(std::clamp(k, 0, 3)));
        }
    }
    // Quads left over from an earlier, larger pose collapse to one point.
    std::fill(vertices_.begin() + std::ptrdiff_t(4 * n), vertices_.end(), engine::TexturedVertex{});

    bounds_ = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    // The bounds stay in the units of the vertices while the content size is multiplied by the
    // content scale factor: a box 40 wide at factor 2 gives a content width of 80.
    setContentSize(engine::Size(bounds_.size.width * scale, bounds_.size.height * scale));
}

void GVExoSkeletonNode::draw(engine::Renderer* renderer, const engine::Mat4& transform,
                             uint32_t flags) {
    updateVertices();
    if (data_ == nullptr || programState_ == nullptr || vertices_.empty()) return;
    // The projection of the target being drawn: a render texture's differs
    // from the window's.
    applyProjection();
    engine::TrianglesCommand::Triangles triangles;
    // The triangles point into the node's own arrays, so these pointers are taken only after
    // updateVertices, which may move the arrays when it grows them.
    triangles.verts = vertices_.data();
    triangles.indices = indices_.data();
    triangles.vertCount = int(vertices_.size());
    triangles.indexCount = int(indices_.size());
    command_.init(globalZOrder_, data_->getAsset()->getTexture(),
                  engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, triangles, transform, flags);
    renderer->addCommand(&command_);
}
