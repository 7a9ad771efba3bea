#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Protocols.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

class Sprite;
class Texture2D;
class TextureAtlas;
namespace backend {
class ProgramState;
}

// Draws many sprites of one texture with a single quad command. Its
// children and their descendants are sprites in batch mode whose quads live
// in the node's atlas, kept in the order a plain visit would draw them.
class SpriteBatchNode : public Node, public TextureProtocol {
public:
    // The atlas capacity a capacity below 1 becomes.
    static constexpr int DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);

    ~SpriteBatchNode() override;

    bool init() override;
    bool initWithTexture(Texture2D* texture, int capacity);

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return blendFunc_; }
    void setProgramState(backend::ProgramState* programState) override;
    // Draws with a program built from the two GLSL sources.
    virtual void setProgramStateFromSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);
    backend::ProgramState* getProgramState() const override { return programState_; }

    TextureAtlas* getTextureAtlas() const { return textureAtlas_; }
    const std::vector<Sprite*>& getDescendants() const { return descendants_; }
    const QuadCommand& getQuadCommand() const { return quadCommand_; }

    std::string getDescription() const override;

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    void sortAllChildren() override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Places the sprite and its descendants at the end of the atlas.
    void appendChild(Sprite* sprite);
    // Takes the sprite and its descendants out of the atlas.
    void removeSpriteFromAtlas(Sprite* sprite);
    // Marks the children for sorting before the next draw.
    void reorderBatch(bool reorder) { reorderChildDirty_ = reorder; }
    void reserveCapacity(size_t capacity);
    // Puts the quad of a sprite that is not a child (a letter, a tile) at
    // `index`, moving later quads up.
    void insertQuadFromSprite(Sprite* sprite, size_t index);

protected:
    SpriteBatchNode();

private:
    void increaseAtlasCapacity();
    void updateAtlasIndex(Sprite* sprite, int& index);
    void placeSprite(Sprite* sprite, int& index);
    void setVertexLayout();
    void setUniformLocations();
    void updateBlendFunc();

    TextureAtlas* textureAtlas_ = nullptr;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    QuadCommand quadCommand_;
    backend::ProgramState* programState_ = nullptr;
    backend::UniformLocation mvpMatrixLocation_;
    backend::UniformLocation textureLocation_;
    std::vector<Sprite*> descendants_;
};

}  // namespace engine
