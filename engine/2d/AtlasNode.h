#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/2d/Protocols.h"
#include "engine/base/Color.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

class Texture2D;
class TextureAtlas;
namespace backend {
class ProgramState;
}

// A node that draws a run of equally sized tiles cut from one texture, held
// as quads in a texture atlas and drawn with one quad command. It knows the
// texture's grid (tile size, tiles per row and column) and keeps vertex
// colours in step with opacity for textures with premultiplied alpha;
// subclasses fill the quads.
class AtlasNode : public Node, public TextureProtocol {
public:
    ~AtlasNode() override;

    // Takes tiles of tileWidth x tileHeight texture units and room for
    // `itemsToRender` quads. False when the atlas cannot be made.
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    // Rewrites the quads from the subclass's content; nothing here.
    virtual void updateAtlasValues() {}

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return blendFunc_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // With premultiplied alpha the node's colour is the set colour scaled by
    // the opacity, while getColor answers the colour as set.
    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

    // Measure the texture in pixels rather than points; set before init.
    void setIgnoreContentScaleFactor(bool ignore) { ignoreContentScaleFactor_ = ignore; }
    bool isIgnoreContentScaleFactor() const { return ignoreContentScaleFactor_; }

    TextureAtlas* getTextureAtlas() const { return textureAtlas_; }
    int64_t getQuadsToDraw() const { return quadsToDraw_; }
    void setQuadsToDraw(int64_t quadsToDraw) { quadsToDraw_ = quadsToDraw; }
    int getItemsPerRow() const { return itemsPerRow_; }
    int getItemsPerColumn() const { return itemsPerColumn_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    const QuadCommand& getQuadCommand() const { return quadCommand_; }

protected:
    AtlasNode();

    // Blending and the opacity flag follow the texture's alpha kind.
    void updateBlendFunc();

    int itemsPerRow_ = 0;
    int itemsPerColumn_ = 0;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    Color3B colorUnmodified_{0, 0, 0};
    TextureAtlas* textureAtlas_ = nullptr;
    bool opacityModifyRGB_ = false;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    int64_t quadsToDraw_ = 0;
    bool ignoreContentScaleFactor_ = false;
    QuadCommand quadCommand_;
    backend::UniformLocation textureLocation_;
    backend::UniformLocation mvpMatrixLocation_;

private:
    backend::ProgramState* programState_ = nullptr;
};

}  // namespace engine
