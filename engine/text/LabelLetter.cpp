/*
 * Gives one letter of a label a node of its own, whose quad sits in a texture atlas. Changes of
 * position reach the atlas through updateTransform, changes of colour or visibility through
 * updateColor, and both write quad_ at the node's atlas index. The creators leave the atlas null,
 * and until one is set neither method writes a quad.
 */
#include "engine/text/LabelLetter.h"

#include "engine/base/InitAndAutorelease.h"
#include "engine/renderer/TextureAtlas.h"

namespace engine {

LabelLetter* LabelLetter::create() {
    return initAndAutorelease(new LabelLetter(), [](LabelLetter* letter) {
        if (!letter->init()) return false;
        letter->setTextureAtlas(nullptr);
        return true;
    });
}

LabelLetter* LabelLetter::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return initAndAutorelease(new LabelLetter(), [&](LabelLetter* letter) {
        if (!letter->initWithTexture(texture, rect, rotated)) return false;
        letter->setTextureAtlas(nullptr);
        // The node is never drawn by itself; its quad is the label's.
        letter->Sprite::setVisible(false);
        return true;
    });
}

// Hides the letter by giving its quad alpha 0, so the quad keeps its place in the atlas and other
// letters' indexes stay valid.
void LabelLetter::setVisible(bool visible) {
    letterVisible_ = visible;
    updateColor();
}

void LabelLetter::updateTransform() {
    if (isDirty()) {
        // The parent is the label, in whose space the page batch draws.
        transformToBatch() = getNodeToParentTransform();
        placeQuadInBatch();
        if (TextureAtlas* atlas = textureAtlas()) atlas->updateQuad(quad_, size_t(getAtlasIndex()));
        recursiveDirty_ = false;
        setDirty(false);
    }
    Node::updateTransform();
}

void LabelLetter::updateColor() {
    TextureAtlas* atlas = textureAtlas();
    if (atlas == nullptr) return;
    Color4B color(displayedColor_.r, displayedColor_.g, displayedColor_.b,
                  letterVisible_ ? displayedOpacity_ : 0);
    if (opacityModifyRGB_) {
        // Premultiplied colours must fade with alpha: a red of 200 at alpha 128 becomes 100, and a
        // hidden letter turns to all zeros.
        const float factor = float(color.a) / 255.0f;
        color.r = uint8_t(factor * float(color.r));
        color.g = uint8_t(factor * float(color.g));
        color.b = uint8_t(factor * float(color.b));
    }
    quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = color;
    atlas->updateQuad(quad_, size_t(getAtlasIndex()));
}

}  // namespace engine
