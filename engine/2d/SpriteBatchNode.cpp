/*
 * Keeps the quads of a whole tree of sprites in one atlas and hands them to the renderer as one
 * quad command. Sprites come in through addChild, which places their quads at the end of the
 * atlas; sorting then swaps the quads into drawing order before the next draw. For these sprites
 * descendants_ runs parallel to the atlas: a sprite's atlas index is its place in both, so adding,
 * removing and swapping must change the two together. A visit sorts, lets the children refresh
 * their quads, then queues the command. The atlas exists only once initWithTexture has got as far
 * as making it.
 */
#include "engine/2d/SpriteBatchNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

namespace {

constexpr auto kModelView = Director::MatrixStackType::MATRIX_STACK_MODELVIEW;
constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

}  // namespace

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* node = new SpriteBatchNode();
    if (!node->initWithTexture(texture, capacity)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SpriteBatchNode::SpriteBatchNode() = default;

SpriteBatchNode::~SpriteBatchNode() {
    // A sprite held elsewhere outlives the batch: it must not keep writing
    // into the atlas freed below.
    for (Sprite* sprite : descendants_) sprite->setBatchNode(nullptr);
    if (textureAtlas_ != nullptr) textureAtlas_->release();
    if (programState_ != nullptr) programState_->release();
}

// Starts with an empty texture, to be replaced through setTexture; the capacity of 0 becomes
// DEFAULT_CAPACITY.
bool SpriteBatchNode::init() {
    auto* texture = new Texture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (texture == nullptr) return false;
    if (capacity < 1) capacity = DEFAULT_CAPACITY;
    textureAtlas_ = new TextureAtlas();
    if (!textureAtlas_->initWithTexture(texture, size_t(capacity))) {
        // The pointer goes back to null so that the destructor, getTexture and draw, which all
        // test it, see a node without an atlas.
        textureAtlas_->release();
        textureAtlas_ = nullptr;
        return false;
    }
    updateBlendFunc();
    children_.reserve(size_t(capacity));
    descendants_.reserve(size_t(capacity));

    // The textured, coloured program: vertex colour times the texture.
    setProgramStateFromSources(backend::shaders::vsPositionTextureColor,
                               backend::shaders::fsTextureColor);
    return programState_ != nullptr;
}

// setProgramState takes its own reference, so the one that came with the new state is dropped
// here. Without a state the node is left with none, and initWithTexture reports failure.
void SpriteBatchNode::setProgramStateFromSources(const std::string& vertexSource,
                                                 const std::string& fragmentSource) {
    backend::ProgramState* state = newProgramStateFromSources(vertexSource, fragmentSource);
    setProgramState(state);
    safeRelease(state);
}

// Setting the same state again leaves the reference counts alone but still refreshes the command's
// pipeline, the vertex layout and the uniform locations. Null clears the state; draw then skips
// the uniforms.
void SpriteBatchNode::setProgramState(backend::ProgramState* programState) {
    if (programState != programState_) {
        if (programState != nullptr) programState->retain();
        if (programState_ != nullptr) programState_->release();
        programState_ = programState;
    }
    quadCommand_.getPipelineDescriptor().programState = programState_;
    setVertexLayout();
    setUniformLocations();
}

void SpriteBatchNode::setVertexLayout() {
    if (programState_ == nullptr) return;
    setColoredTexturedVertexLayout(programState_, texturedVertexFormat());
}

void SpriteBatchNode::setUniformLocations() {
    if (programState_ == nullptr) return;
    mvpMatrixLocation_ = programState_->getUniformLocation("u_MVPMatrix");
    textureLocation_ = programState_->getUniformLocation("u_texture");
}

// Runs at initialisation and at each texture change, so a blend function chosen through
// setBlendFunc is replaced by the next setTexture and must be set again after it.
void SpriteBatchNode::updateBlendFunc() {
    const bool premultiplied = textureAtlas_->getTexture()->hasPremultipliedAlpha();
    blendFunc_ = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setOpacityModifyRGB(premultiplied);
}

Texture2D* SpriteBatchNode::getTexture() const {
    return textureAtlas_ != nullptr ? textureAtlas_->getTexture() : nullptr;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (textureAtlas_ == nullptr || texture == nullptr) return;
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
}

std::string SpriteBatchNode::getDescription() const {
    char text[64];
    std::snprintf(text, sizeof(text), "<SpriteBatchNode | tag = %d>", tag_);
    return text;
}

// --- Children ---

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    // The node's own list comes first, then the atlas. A child that is not a sprite gets no quad.
    Node::addChild(child, localZOrder, tag);
    if (auto* sprite = dynamic_cast<Sprite*>(child)) appendChild(sprite);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    Node::addChild(child, localZOrder, name);
    if (auto* sprite = dynamic_cast<Sprite*>(child)) appendChild(sprite);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) return;
    // The quads leave the atlas before the node lets go of the child, since letting go may free
    // the sprite whose index and children are read here.
    if (auto* sprite = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // descendants_ holds plain pointers, so the sprites are detached while the node's children
    // still keep them alive.
    for (Sprite* sprite : descendants_) sprite->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
    descendants_.clear();
    if (textureAtlas_ != nullptr) textureAtlas_->removeAllQuads();
}

void SpriteBatchNode::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->getLocalZOrder() == localZOrder) return;
    Node::reorderChild(child, localZOrder);
}

// Renumbers the tree from atlas index 0 in drawing order. The grandchildren and deeper are sorted
// before any numbering, because updateAtlasIndex relies on each child list being in ascending z
// order.
void SpriteBatchNode::sortAllChildren() {
    if (!reorderChildDirty_) return;
    Node::sortAllChildren();
    for (Node* child : children_) child->sortAllChildren();
    int index = 0;
    for (Node* child : children_) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) updateAtlasIndex(sprite, index);
    }
    reorderChildDirty_ = false;
}

// Gives the sprite the next place in drawing order by swapping it with whichever sprite holds that
// place. With old 5 and index 2, quads 5 and 2 change places, the displaced sprite records 5, and
// the entries in descendants_ follow. The displaced sprite finds its new index when its own turn
// comes. Places below `index` are already final.
void SpriteBatchNode::placeSprite(Sprite* sprite, int& index) {
    const int old = sprite->getAtlasIndex();
    sprite->setAtlasIndex(index);
    if (old != index && old >= 0 && size_t(old) < descendants_.size() &&
        size_t(index) < descendants_.size()) {
        TexturedQuad* quads = textureAtlas_->getQuads();
        std::swap(quads[old], quads[index]);
        descendants_[size_t(index)]->setAtlasIndex(old);
        std::swap(descendants_[size_t(old)], descendants_[size_t(index)]);
    }
    ++index;
}

// Numbers a sprite between its children of negative z and the rest. Starting at index 5 with
// childless sprites at z -1, 0 and 2, the child at -1 gets 5, the sprite itself 6, and the other
// two 7 and 8.
void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, int& index) {
    auto& children = sprite->getChildren();
    if (children.empty()) {
        placeSprite(sprite, index);
        return;
    }
    bool placed = false;
    if (children.front()->getLocalZOrder() >= 0) {
        placeSprite(sprite, index);
        placed = true;
    }
    for (Node* child : children) {
        if (!placed && child->getLocalZOrder() >= 0) {
            placeSprite(sprite, index);
            placed = true;
        }
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) updateAtlasIndex(childSprite, index);
    }
    // Every child has a negative z, so the sprite is drawn after all of them.
    if (!placed) placeSprite(sprite, index);
}

// --- Atlas bookkeeping ---

void SpriteBatchNode::increaseAtlasCapacity() {
    const size_t capacity = textureAtlas_->getCapacity();
    // Grows by about a third: 29 becomes 40. The added 4 makes the result larger than the old
    // capacity even for tiny ones: 0 becomes 1, and 1 becomes 2.
    textureAtlas_->resizeCapacity((4 * capacity + 4) / 3);
}

void SpriteBatchNode::reserveCapacity(size_t capacity) {
    if (textureAtlas_->getCapacity() < capacity) textureAtlas_->resizeCapacity(capacity);
}

void SpriteBatchNode::appendChild(Sprite* sprite) {
    // The quads are appended parent first, whatever the z orders, so a sort has to follow before
    // they are drawn.
    reorderChildDirty_ = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    if (textureAtlas_->getTotalQuads() == textureAtlas_->getCapacity()) increaseAtlasCapacity();
    descendants_.push_back(sprite);
    const int index = int(descendants_.size()) - 1;
    sprite->setAtlasIndex(index);
    textureAtlas_->insertQuad(sprite->getQuad(), size_t(index));
    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) appendChild(childSprite);
    }
}

// The index is read before the sprite is detached, and each later sprite moves down by one to
// match the atlas: with A, B, C at 0, 1, 2, removing B leaves C at 1. The children are removed
// afterwards, each by its index as already corrected.
void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    if (sprite->getAtlasIndex() >= 0 &&
        size_t(sprite->getAtlasIndex()) < textureAtlas_->getTotalQuads()) {
        textureAtlas_->removeQuadAtIndex(size_t(sprite->getAtlasIndex()));
    }
    sprite->setBatchNode(nullptr);
    auto it = std::find(descendants_.begin(), descendants_.end(), sprite);
    if (it != descendants_.end()) {
        for (auto later = it + 1; later != descendants_.end(); ++later) {
            (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
        }
        descendants_.erase(it);
    }
    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(childSprite);
    }
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, size_t index) {
    // Room is needed both for the index itself and for one more quad: index 29 in an atlas of 29
    // grows it to 40.
    while (index >= textureAtlas_->getCapacity() ||
           textureAtlas_->getCapacity() == textureAtlas_->getTotalQuads()) {
        increaseAtlasCapacity();
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(int(index));
    textureAtlas_->insertQuad(sprite->getQuad(), index);
    // The sprite enters neither children_ nor descendants_, so draw will not ask it to refresh its
    // quad; it is marked dirty and written at once.
    sprite->setDirty(true);
    sprite->updateTransform();
}

// --- Drawing ---

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform,
                            uint32_t parentFlags) {
    // The children are not visited one by one, as their quads go out with this node's command. The
    // camera test returns before the matrix is pushed, so pushes and pops stay balanced.
    if (!visible_) return;
    sortAllChildren();
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisitableByVisitingCamera()) return;
    director_->pushMatrix(kModelView);
    director_->loadMatrix(kModelView, modelViewTransform_);
    draw(renderer, modelViewTransform_, flags);
    director_->popMatrix(kModelView);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (textureAtlas_ == nullptr || textureAtlas_->getTotalQuads() == 0) return;
    // The quads must be up to date before the command is given the atlas's array and count.
    for (Node* child : children_) child->updateTransform();
    if (programState_ != nullptr) {
        // The uniform carries the projection alone; the node's model-view matrix goes to the
        // command as its transform.
        const Mat4& projection = director_->getMatrix(kProjection);
        programState_->setUniform(mvpMatrixLocation_, projection.m, sizeof(projection.m));
        Texture2D* texture = textureAtlas_->getTexture();
        if (texture->getBackendTexture() != nullptr) {
            programState_->setTexture(textureLocation_, 0, texture->getBackendTexture());
        }
    }
    quadCommand_.init(globalZOrder_, textureAtlas_->getTexture(), blendFunc_,
                      textureAtlas_->getQuads(), int(textureAtlas_->getTotalQuads()), transform,
                      flags);
    renderer->addCommand(&quadCommand_);
}

}  // namespace engine
