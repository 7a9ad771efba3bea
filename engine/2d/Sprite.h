#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/2d/Protocols.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;
namespace backend {
class ProgramState;
}

// A textured rectangle of the scene graph, cut out of one texture, tinted by
// the node's colour and opacity and drawn with one triangles command. It may
// instead draw a polygon outline, or a grid of nine cells whose corners keep
// their size while the edges and the centre stretch. Inside a batch node it
// does not draw: its quad lives in the batch node's atlas.
class Sprite : public Node, public TextureProtocol {
public:
    enum class RenderMode : int32_t { QUAD = 0, POLYGON = 1, SLICE9 = 2, QUAD_BATCHNODE = 3 };

    // The cache key of the white texture that stands in for a missing one.
    static constexpr const char* WHITE_TEXTURE_KEY = "/engine_2x2_white_image";

    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null for an unknown name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    // Draws the polygon's triangles with the texture named by its file name.
    virtual bool initWithPolygon(const PolygonInfo& info);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);

    virtual SpriteBatchNode* getBatchNode() const { return batchNode(); }
    virtual void setBatchNode(SpriteBatchNode* batchNode);

    virtual void setTexture(const std::string& file);
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return texture_; }

    // The rectangle in points, measured from the texture's top-left corner.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect) { rect_ = rect; }
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    virtual void setSpriteFrame(const std::string& name);
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    virtual SpriteFrame* getSpriteFrame() const;
    // Shows the sprite frame of frame `index` of the cached animation `name`.
    virtual void setDisplayFrameWithAnimationName(const std::string& name, int index);

    // The centre cell of nine-slice stretching, as fractions of the texture
    // rectangle measured from its top-left corner. (0, 0, 1, 1) draws the
    // plain quad; anything else draws the nine-cell grid.
    void setCenterRectNormalized(const Rect& rect);
    Rect getCenterRectNormalized() const;
    // The same in points of the texture rectangle.
    void setCenterRect(const Rect& rect);
    Rect getCenterRect() const;
    const PolygonInfo& getPolygonInfo() const;

    virtual bool isDirty() const { return dirty_; }
    virtual void setDirty(bool dirty) { dirty_ = dirty; }
    void setBlendFunc(const BlendFunc& blendFunc) override { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return blendFunc_; }

    void setProgramState(backend::ProgramState* programState) override;
    backend::ProgramState* getProgramState() const override { return programState_; }
    // Draws with a program built from the two GLSL sources.
    virtual void setProgramStateFromSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);

    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return flippedX_; }
    // A render-target texture is stored upside down, so the stored flag is
    // the wish exclusive-or that.
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return flippedY_; }
    void setStretchEnabled(bool enabled);
    bool isStretchEnabled() const { return stretchEnabled_; }

    RenderMode getRenderMode() const { return renderMode_; }
    const TexturedQuad& getQuad() const { return quad_; }
    const Vec2& getOffsetPosition() const { return offsetPosition_; }
    int32_t getAtlasIndex() const { return batchAndSlices_ ? batchAndSlices_->atlasIndex : -1; }
    void setAtlasIndex(int32_t index) { batchAndSlices().atlasIndex = index; }
    void setTextureAtlas(TextureAtlas* atlas);
    const TrianglesCommand& getTrianglesCommand() const { return trianglesCommand_; }

    std::string getDescription() const override;
    Sprite* asSprite() override { return this; }

    // Transform setters mark the batch quad dirty as well.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    void setPositionZ(float z) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;
    void setContentSize(const Size& size) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationSkewX(float rotationX) override;
    void setRotationSkewY(float rotationY) override;

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    void sortAllChildren() override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Writes the quad into the batch node's atlas when it is dirty.
    void updateTransform() override;

    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }
    void updateColor() override;

    virtual void setDirtyRecursively(bool dirty);
    virtual void setReorderChildDirtyRecursively();
    bool shouldBeHidden() const { return batchAndSlices_ && batchAndSlices_->shouldBeHidden; }

protected:
    // 16 vertices, 4 x 4 from the bottom-left, and the 54 indices of the
    // nine cells.
    struct Slice9Grid {
        TexturedVertex vertices[16];
        unsigned short indices[54];
    };

    Sprite();

    // What only sprites drawn by a batch node, sliced into nine cells or
    // drawing a polygon have, made when first needed: a scene may hold a
    // hundred thousand plain sprites.
    struct BatchAndSlices {
        TextureAtlas* textureAtlas = nullptr;
        SpriteBatchNode* batchNode = nullptr;
        // Only sprites drawn by a batch node place their quads with it.
        std::unique_ptr<Mat4> transformToBatch;
        // The nine-slice grid. Present only in SLICE9 mode.
        std::unique_ptr<Slice9Grid> slice9Grid;
        // The triangles drawn when they are not the quad's (drawsQuad_
        // false): the nine-slice grid or a polygon. Made when first needed
        // and then kept, so that a reference from getPolygonInfo stays valid.
        std::unique_ptr<PolygonInfo> polygon;
        Rect centerRectNormalized{0.0f, 0.0f, 1.0f, 1.0f};
        // The quad's place in the atlas; -1 outside one.
        int32_t atlasIndex = -1;
        bool shouldBeHidden = false;
    };
    BatchAndSlices& batchAndSlices();
    TextureAtlas* textureAtlas() const {
        return batchAndSlices_ ? batchAndSlices_->textureAtlas : nullptr;
    }
    SpriteBatchNode* batchNode() const {
        return batchAndSlices_ ? batchAndSlices_->batchNode : nullptr;
    }
    // (0, 0, 1, 1) until another is set.
    const Rect& centerRectNormalized() const;

    static constexpr uint64_t kNoProjectionWritten = ~uint64_t(0);

    virtual void setVertexLayout();
    virtual void updateBlendFunc();
    virtual void updateProgramStateTexture();
    virtual void setTextureCoords(const Rect& rect);
    virtual void setTextureCoords(const Rect& rect, TexturedQuad* quad);
    virtual void setVertexCoords(const Rect& rect, TexturedQuad* quad);
    virtual void updateFlippedX();
    virtual void updateFlippedY();

    void setProgramStateForProgramType(backend::ProgramType type);
    // Writes the Director's projection into the program state, unless this
    // sprite's last write is still in place.
    void writeProjection();
    void updateStretchFactor();
    void updatePoly();
    // The polygon record, made when first asked for (pointing at the quad).
    PolygonInfo& polygon();
    // Draws the quad's two triangles from now on.
    void drawQuadTriangles() {
        if (!drawsQuad_) setQuadTriangles();
    }
    void setQuadTriangles();
    // The triangles the draw hands to the command.
    TrianglesCommand::Triangles drawnTriangles() {
        return drawsQuad_ ? PolygonInfo::quadTriangles(&quad_)
                          : batchAndSlices_->polygon->getTriangles();
    }
    // setTextureRect with the frame's rectangle, rotation and untrimmed size,
    // for a plain quad with stretching on: the frame's quad as the last
    // sprite showing it the same way built it.
    void showFrameQuad(SpriteFrame* frame);
    void populateTriangleSlice9();
    void allocateSlice9Grid();
    void freeSlice9Grid();
    // Inline: a moving sprite's setters call it every frame, and mostly it
    // finds the mark already set.
    void markDirtyAfterTransformChange() {
        if (!recursiveDirty_) markDirtyRecursivelyOnce();
    }
    void markDirtyRecursivelyOnce();
    // Puts the quad's corners where transformToBatch() takes the corners of
    // the picture's rectangle (at the offset position), at the node's depth.
    void placeQuadInBatch();
    // Made when first asked for; a sprite that never joined a batch reads
    // the identity.
    Mat4& transformToBatch();
    // Follows a change of flip along one axis of the vertices: `extent` is
    // the content size along it.
    void updateFlipped(float Vec3::*axis, float extent);

    // A scene may hold a hundred thousand sprites, and each frame's setters,
    // visit and render stream through all of them. After the node's fields
    // (368 bytes, then the texture protocol's table pointer and the batch
    // record), fields are grouped by the pass that touches them, on the
    // node's 64-byte lines:
    // - the seventh to ninth lines hold all that a frame change reads and
    //   writes: the quad first (which the renderer reads too, so it spans two
    //   lines), then the frame's rectangle, sizes and offsets, and last the
    //   texture, which the draw reads too, with what only the draw reads
    //   besides (the projection check, the blend);
    // - the command, which the draw writes and the renderer reads, starts
    //   the tenth line and fills three.
    // Most sprites draw their quad, so the triangles record is made from the
    // quad when it is drawn, and a polygon or nine-slice grid is held apart.
    // The object thus fits twelve lines (768 bytes, an allocator size class:
    // one more field takes it to 896). The uniform locations are asked of
    // the program state when they are used (a projection or texture change),
    // so that the object ends with the command.
    std::unique_ptr<BatchAndSlices> batchAndSlices_;

    TexturedQuad quad_;
    SpriteFrame* spriteFrame_ = nullptr;
    Rect rect_;
    Size untrimmedContentSize_;
    Vec2 stretchFactor_{1.0f, 1.0f};
    Vec2 offsetPosition_;
    Vec2 unflippedOffsetPositionFromCenter_;
    RenderMode renderMode_ = RenderMode::QUAD;
    bool rectRotated_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool stretchEnabled_ = true;
    Texture2D* texture_ = nullptr;

    // The projection version and the program state's contents version just
    // after this sprite last wrote the projection into its state: while both
    // hold, the state still carries that projection and the write is skipped.
    uint64_t writtenProjection_ = kNoProjectionWritten;
    uint32_t writtenStateVersion_ = 0;
    bool insideBounds_ = true;
    bool dirty_ = false;
    bool opacityModifyRGB_ = false;
    // Whether the triangles drawn are the quad's; else they are the
    // polygon record's (batchAndSlices_->polygon).
    bool drawsQuad_ = true;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    alignas(64) TrianglesCommand trianglesCommand_;
};

}  // namespace engine
