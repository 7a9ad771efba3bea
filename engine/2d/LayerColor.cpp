/*
 * Draws a rectangle of one colour as two indexed triangles over four vertices. The constructor
 * binds the program state and creates the buffers, initWithColor sets colour and size, and draw
 * recomputes the positions on each call. Vertex colours are written by updateColor and corners by
 * setContentSize; both only change memory on the CPU side and reach the vertex buffer at the next
 * draw. While there is no program state, draw does nothing.
 */
#include "engine/2d/LayerColor.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Vec4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

namespace {

constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

// Bottom-left, bottom-right, top-left; top-left, bottom-right, top-right.
const unsigned short kIndices[6] = {0, 1, 2, 2, 1, 3};

// LayerColor's constructor is protected; the implicit one here is public, and the struct adds no
// members or behaviour.
struct LayerColorMaker : LayerColor {};

}  // namespace

LayerColor* LayerColor::create() {
    return initAndAutorelease<LayerColor>(new (std::nothrow) LayerColorMaker());
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return initAndAutorelease<LayerColor>(
        new (std::nothrow) LayerColorMaker(),
        [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return initAndAutorelease<LayerColor>(
        new (std::nothrow) LayerColorMaker(),
        [&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor::LayerColor() {
    // With no built-in program, programState_ stays null and draw returns at once until
    // setProgramState supplies a state.
    if (backend::Program* program =
            backend::ProgramCache::getBuiltinProgram(backend::ProgramType::POSITION_COLOR)) {
        auto* state = new backend::ProgramState(program);
        Node::setProgramState(state);
        // Node::setProgramState took a reference of its own, so the one that came with new is
        // given up here.
        state->release();
        bindProgramState();
    }
    customCommand_.createIndexBuffer(backend::IndexFormat::U_SHORT, 6,
                                     backend::BufferUsage::STATIC);
    // Filled once: moving or resizing the layer changes the vertices, not how the two triangles
    // share them.
    customCommand_.updateIndexBuffer(kIndices, sizeof(kIndices));
    customCommand_.createVertexBuffer(sizeof(Vertex), 4, backend::BufferUsage::DYNAMIC);
    customCommand_.setDrawType(CustomCommand::DrawType::ELEMENT);
    customCommand_.setPrimitiveType(backend::PrimitiveType::TRIANGLE);
}

LayerColor::~LayerColor() = default;

void LayerColor::setProgramState(backend::ProgramState* programState) {
    Node::setProgramState(programState);
    bindProgramState();
}

void LayerColor::bindProgramState() {
    // Assigned ahead of the null check, so that clearing the state also clears the command's
    // pointer to it.
    customCommand_.getPipelineDescriptor().programState = programState_;
    if (programState_ == nullptr) return;
    backend::Program* program = programState_->getProgram();
    auto& layout = *programState_->getVertexLayout();
    const int position = program->getAttributeLocation("a_position");
    if (position >= 0) {
        layout.setAttribute("a_position", size_t(position), backend::VertexFormat::FLOAT3, 0,
                            false);
    }
    const int color = program->getAttributeLocation("a_color");
    if (color >= 0) {
        // The colour starts at byte 12, after three 4-byte floats; its own four floats end at byte
        // 28, the stride set below.
        layout.setAttribute("a_color", size_t(color), backend::VertexFormat::FLOAT4, 12, false);
    }
    layout.setLayout(sizeof(Vertex));
    // A location belongs to one program, so it is looked up again whenever a state is bound.
    mvpMatrixLocation_ = programState_->getUniformLocation("u_MVPMatrix");
}

bool LayerColor::init() {
    const Size size = director_ != nullptr ? director_->getWinSize() : Size();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

// Writes the real and displayed colours directly, without the cascade from a parent. updateColor
// is virtual, so a subclass override runs from here and needs its own fields set beforehand.
bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (director_ != nullptr) setContentSize(director_->getWinSize());
    blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    displayedColor_.r = realColor_.r = color.r;
    displayedColor_.g = realColor_.g = color.g;
    displayedColor_.b = realColor_.b = color.b;
    displayedOpacity_ = realOpacity_ = color.a;
    for (Vec2& corner : corners_) corner = Vec2(0, 0);
    updateColor();
    setContentSize(Size(width, height));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = director_ != nullptr ? director_->getWinSize() : Size();
    return initWithColor(color, size.width, size.height);
}

// Node::setContentSize returns early on an unchanged size, but the corners are rewritten
// regardless. initWithColor relies on this after zeroing them. A size of 200 by 100 puts the
// top-right corner at (200, 100).
void LayerColor::setContentSize(const Size& size) {
    corners_[BOTTOM_LEFT] = Vec2(0, 0);
    corners_[BOTTOM_RIGHT] = Vec2(size.width, 0);
    corners_[TOP_LEFT] = Vec2(0, size.height);
    corners_[TOP_RIGHT] = Vec2(size.width, size.height);
    Layer::setContentSize(size);
}

void LayerColor::updateColor() {
    const Color4F color(displayedColor_.r / 255.0f, displayedColor_.g / 255.0f,
                        displayedColor_.b / 255.0f, displayedOpacity_ / 255.0f);
    for (Vertex& vertex : vertices_) vertex.color = color;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (programState_ == nullptr) return;
    // Passed again on each draw, so a changed global z order or blend function takes effect the
    // next time.
    customCommand_.init(globalZOrder_, blendFunc_);
    renderer->addCommand(&customCommand_);

    const Mat4& projection = Director::getInstance()->getMatrix(kProjection);
    programState_->setUniform(mvpMatrixLocation_, projection.m, sizeof(projection.m));

    // The shader applies only the projection, so the corners go up already
    // in the space of the projection stack.
    for (int i = 0; i < 4; ++i) {
        Vec4 corner(corners_[i].x, corners_[i].y, positionZ_, 1.0f);
        transform.transformVector(&corner);
        // An affine transform leaves w at 1 and the division changes nothing; a perspective one
        // needs it, because the vertex position has no w.
        vertices_[i].position = Vec3(corner.x / corner.w, corner.y / corner.w, corner.z / corner.w);
    }
    customCommand_.updateVertexBuffer(vertices_, sizeof(vertices_));
}

}  // namespace engine
