/*
 * Turns a string into textured quads, one per byte, by looking each byte up in a grid of equal
 * cells. Initialisation ends in setString, which makes room in the atlas, stores the text, has
 * updateAtlasValues write positions, texture coordinates and colours, and then sets the content
 * size and draw count. A later colour change goes through updateColor, which rewrites the vertex
 * colours and keeps the rest of each quad. Both writers read text_, so it must be stored before
 * they run.
 */
#include "engine/text/LabelAtlas.h"

#include <algorithm>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace engine {

LabelAtlas* LabelAtlas::create() {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label == nullptr) return nullptr;
    label->autorelease();
    return label;
}

LabelAtlas::~LabelAtlas() = default;

bool LabelAtlas::initWithString(const std::string& text, Texture2D* texture, int itemWidth,
                                int itemHeight, int startCharMap) {
    if (!AtlasNode::initWithTexture(texture, itemWidth, itemHeight, int(text.size()))) {
        return false;
    }
    // Must be set before setString, because the quad layout subtracts it from each byte.
    mapStartChar_ = startCharMap;
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    const size_t n = text.size();
    if (textureAtlas_ != nullptr && textureAtlas_->getTotalQuads() < n) {
        textureAtlas_->resizeCapacity(n);
    }
    text_ = text;
    updateAtlasValues();
    setContentSize(Size(float(n) * float(itemWidth_), float(itemHeight_)));
    // The atlas's total quad count is not lowered when the text shrinks, so the new length is kept
    // here: going from 5 bytes to 3 leaves 5 quads in the atlas and sets this to 3.
    quadsToDraw_ = int64_t(n);
}

std::string LabelAtlas::getDescription() const {
    return StringUtils::format("<LabelAtlas | Tag = %d, Label = '%s'>", tag_, text_.c_str());
}

void LabelAtlas::updateAtlasValues() {
    if (itemsPerRow_ == 0 || textureAtlas_ == nullptr) return;
    Texture2D* texture = textureAtlas_->getTexture();
    TexturedQuad* quads = textureAtlas_->getQuads();
    if (texture == nullptr || quads == nullptr) return;

    const float textureWide = float(texture->getPixelsWide());
    const float textureHigh = float(texture->getPixelsHigh());
    // Texture coordinates use cells scaled to texture pixels, while the vertex positions below
    // keep the unscaled item size.
    float cellWidth = float(itemWidth_);
    float cellHeight = float(itemHeight_);
    if (!ignoreContentScaleFactor_) {
        const float scale = Director::getInstance()->getContentScaleFactor();
        cellWidth *= scale;
        cellHeight *= scale;
    }

    const Color4B color(displayedColor_, displayedOpacity_);
    const uint8_t start = static_cast<uint8_t>(mapStartChar_);
    // A failed resize leaves fewer slots than bytes; write only what fits.
    const size_t n = std::min(text_.size(), textureAtlas_->getCapacity());
    for (size_t i = 0; i < n; ++i) {
        // The outer cast wraps the difference to 0..255, so the index is never negative. With
        // start 48 and 4 cells per row, byte 55 gives index 7, hence row 1, column 3; 16-pixel
        // cells in a 64-pixel-wide texture then span 0.75 to 1.0.
        const int index = uint8_t(uint8_t(text_[i]) - start);
        const int row = index / itemsPerRow_;
        const int column = index % itemsPerRow_;

        const float left = cellWidth * float(column) / textureWide;
        const float right = left + cellWidth / textureWide;
        const float top = cellHeight * float(row) / textureHigh;
        const float bottom = top + cellHeight / textureHigh;

        const float x0 = float(i) * float(itemWidth_);
        const float x1 = float(i + 1) * float(itemWidth_);
        const float y1 = float(itemHeight_);

        TexturedQuad& quad = quads[i];
        quad.tl = TexturedVertex{Vec3(x0, y1, 0.0f), color, left, top};
        quad.bl = TexturedVertex{Vec3(x0, 0.0f, 0.0f), color, left, bottom};
        quad.tr = TexturedVertex{Vec3(x1, y1, 0.0f), color, right, top};
        quad.br = TexturedVertex{Vec3(x1, 0.0f, 0.0f), color, right, bottom};
    }
    // Only the shortfall is added, so laying out the same text again does not raise the count.
    if (n > 0 && textureAtlas_->getTotalQuads() < n) {
        textureAtlas_->increaseTotalQuadsWith(n - textureAtlas_->getTotalQuads());
    }
}

void LabelAtlas::updateColor() {
    if (textureAtlas_ == nullptr || textureAtlas_->getQuads() == nullptr) return;
    // With premultiplied alpha the displayed colour already carries the
    // opacity (the atlas node scales it when the colour or opacity is set),
    // so it is written as it is, exactly as the quads are laid out.
    const Color4B color(displayedColor_, displayedOpacity_);
    TexturedQuad* quads = textureAtlas_->getQuads();
    const size_t n = std::min(text_.size(), textureAtlas_->getCapacity());
    for (size_t i = 0; i < n; ++i) {
        TexturedQuad quad = quads[i];
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
        textureAtlas_->updateQuad(quad, i);
    }
}

}  // namespace engine
