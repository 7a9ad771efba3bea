/*
 * Sets up a shader program state and a quad atlas, then on each draw binds the atlas texture,
 * passes the projection and queues one quad command over the atlas's own quads. Initialising or
 * changing the texture runs updateBlendFunc, which picks the blend function and decides whether
 * colours are scaled by opacity. The constructor prepares the program state and initWithTexture
 * the atlas; draw does nothing until both exist.
 */
#include "engine/2d/AtlasNode.h"

#include <algorithm>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

namespace {

constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

}  // namespace

AtlasNode::AtlasNode() {
    backend::Program* program =
        backend::ProgramCache::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR);
    if (program == nullptr) {
        log("AtlasNode: the textured program is missing; the node draws nothing");
        return;
    }
    programState_ = new backend::ProgramState(program);
    quadCommand_.getPipelineDescriptor().programState = programState_;
    textureLocation_ = programState_->getUniformLocation(backend::Uniform::TEXTURE);
    mvpMatrixLocation_ = programState_->getUniformLocation(backend::Uniform::MVP_MATRIX);
    setColoredTexturedVertexLayout(programState_, texturedVertexFormat());
}

AtlasNode::~AtlasNode() {
    safeRelease(textureAtlas_);
    safeRelease(programState_);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight,
                                int itemsToRender) {
    if (texture == nullptr || tileWidth <= 0 || tileHeight <= 0 || itemsToRender < 0) {
        log("AtlasNode::initWithTexture error: needs a texture and a positive tile size "
            "(tile %d x %d, %d items)",
            tileWidth, tileHeight, itemsToRender);
        return false;
    }
    itemWidth_ = tileWidth;
    itemHeight_ = tileHeight;
    // White and a true flag are set before updateBlendFunc runs, because getColor then answers
    // this white and it becomes the node's colour, whatever was set earlier.
    colorUnmodified_ = Color3B::WHITE;
    opacityModifyRGB_ = true;
    blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;

    auto* atlas = new (std::nothrow) TextureAtlas();
    if (atlas == nullptr) return false;
    // A repeated call replaces the atlas of the earlier one.
    safeRelease(textureAtlas_);
    textureAtlas_ = atlas;
    textureAtlas_->initWithTexture(texture, size_t(itemsToRender));

    updateBlendFunc();

    const Size size =
        ignoreContentScaleFactor_ ? texture->getContentSizeInPixels() : texture->getContentSize();
    // The cast drops a partial tile at the edge: a width of 100 with tiles of 32 gives 3 per row.
    itemsPerRow_ = static_cast<int>(size.width / float(itemWidth_));
    itemsPerColumn_ = static_cast<int>(size.height / float(itemHeight_));

    quadsToDraw_ = itemsToRender;
    return true;
}

// Overwrites a blend function chosen through setBlendFunc, so a custom one has to be set again
// after the texture changes. Without a texture the non-premultiplied function is used.
void AtlasNode::updateBlendFunc() {
    Texture2D* texture = getTexture();
    const bool premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
    blendFunc_ = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The setter runs while the member still has its old value, which it needs to read the current
    // colour correctly.
    setOpacityModifyRGB(premultiplied);
    opacityModifyRGB_ = premultiplied;
}

Texture2D* AtlasNode::getTexture() const {
    return textureAtlas_ != nullptr ? textureAtlas_->getTexture() : nullptr;
}

void AtlasNode::setTexture(Texture2D* texture) {
    if (textureAtlas_ == nullptr) return;
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
}

// --- Colour and opacity ---

void AtlasNode::setColor(const Color3B& color) {
    colorUnmodified_ = color;
    Color3B shown = color;
    if (opacityModifyRGB_) {
        // Integer scaling rounds down: a channel of 200 at opacity 128 becomes 25600 / 255 = 100.
        shown.r = uint8_t(shown.r * displayedOpacity_ / 255);
        shown.g = uint8_t(shown.g * displayedOpacity_ / 255);
        shown.b = uint8_t(shown.b * displayedOpacity_ / 255);
    }
    Node::setColor(shown);
}

const Color3B& AtlasNode::getColor() const {
    return opacityModifyRGB_ ? colorUnmodified_ : Node::getColor();
}

void AtlasNode::setOpacity(uint8_t opacity) {
    // Node takes the opacity first, since setColor scales by displayedOpacity_.
    Node::setOpacity(opacity);
    // The premultiplied colour follows the new opacity.
    if (opacityModifyRGB_) setColor(colorUnmodified_);
}

void AtlasNode::setOpacityModifyRGB(bool modify) {
    // Read under the old flag, which decides where the colour as set is found; reading it after a
    // switch from true to false would pick up the already scaled colour.
    const Color3B color = getColor();
    opacityModifyRGB_ = modify;
    setColor(color);
}

// --- Drawing ---

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (textureAtlas_ == nullptr || textureAtlas_->getTotalQuads() == 0) return;
    Texture2D* texture = textureAtlas_->getTexture();
    if (programState_ == nullptr || texture == nullptr || texture->getBackendTexture() == nullptr) {
        return;
    }
    programState_->setTexture(textureLocation_, 0, texture->getBackendTexture());
    const Mat4& projection = Director::getInstance()->getMatrix(kProjection);
    programState_->setUniform(mvpMatrixLocation_, projection.m, sizeof(projection.m));

    // Never read past the quads the atlas holds.
    const int64_t quads = std::clamp<int64_t>(quadsToDraw_, 0, int64_t(textureAtlas_->getCapacity()));
    // The renderer receives a pointer to this member, so the node has to outlive the queued
    // command. The model transform travels in the command, while the uniform set above holds only
    // the projection.
    quadCommand_.init(globalZOrder_, texture, blendFunc_, textureAtlas_->getQuads(), int(quads),
                      transform, flags);
    renderer->addCommand(&quadCommand_);
}

}  // namespace engine
