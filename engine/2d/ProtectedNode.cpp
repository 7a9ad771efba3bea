/*
 * Keeps a second list of retained children and runs it beside the ordinary ones. Adding lists and
 * retains a child, gives it its order values and brings it in through enterChild; removing takes
 * it through exitChild before the list's reference is given up. Order changes only raise
 * reorderProtectedChildDirty_, and visit sorts before it draws. Life-cycle, global z order and
 * camera mask calls run Node's version first and then walk a held copy of the list, while colour
 * and opacity calls walk the list itself.
 */
#include "engine/2d/ProtectedNode.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr auto kModelView = Director::MatrixStackType::MATRIX_STACK_MODELVIEW;

// The constructor of ProtectedNode is protected, so create builds this derived type, which may
// reach it.
struct ProtectedNodeMaker : ProtectedNode {};

// Calls `call` on each protected child, walking a held copy: a child may
// remove itself or its siblings, or add new ones, from its own life-cycle
// call. A child no longer in the list when its turn comes is passed over.
template <typename Call>
void forEachHeldChild(const std::vector<Node*>& children, Call call) {
    // The parameter refers to the node's live list, which is searched again before each call; the
    // copy only fixes who can get a turn. A child added during the walk gets none.
    const std::vector<Node*> held = children;
    for (Node* child : held) child->retain();
    for (Node* child : held) {
        if (std::find(children.begin(), children.end(), child) != children.end()) call(child);
    }
    for (Node* child : held) child->release();
}

}  // namespace

ProtectedNode* ProtectedNode::create() {
    return initAndAutorelease<ProtectedNode>(new (std::nothrow) ProtectedNodeMaker());
}

ProtectedNode::ProtectedNode() = default;

ProtectedNode::~ProtectedNode() {
    for (Node* child : protectedChildren_) exitChild(child, true);
    for (Node* child : protectedChildren_) child->release();
    protectedChildren_.clear();
}

void ProtectedNode::addProtectedChild(Node* child) {
    if (child == nullptr) {
        log("ProtectedNode::addProtectedChild error: child is nullptr!");
        return;
    }
    addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        log("ProtectedNode::addProtectedChild error: child is nullptr!");
        return;
    }
    addProtectedChild(child, localZOrder, child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    if (!acceptsChild(child, "ProtectedNode::addProtectedChild")) return;

    if (protectedChildren_.empty()) protectedChildren_.reserve(4);
    // The child goes to the end of the list whatever its z order; the flag makes the next sort put
    // it in its place.
    reorderProtectedChildDirty_ = true;
    protectedChildren_.push_back(child);
    child->retain();

    child->setLocalZOrder(localZOrder);
    child->setTag(tag);
    child->setGlobalZOrder(globalZOrder_);
    // Comes last, so that the child's enter calls find it in the list with its final z order and
    // tag.
    enterChild(child);
}

Node* ProtectedNode::getProtectedChildByTag(int tag) {
    // With duplicate tags the first in list order wins. Sorting changes that order, so the answer
    // can differ after a visit.
    for (Node* child : protectedChildren_) {
        if (child != nullptr && child->getTag() == tag) return child;
    }
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    if (child == nullptr) return;
    if (std::find(protectedChildren_.begin(), protectedChildren_.end(), child) ==
        protectedChildren_.end()) {
        return;
    }
    exitChild(child, cleanup);
    // The exit calls may have changed the list; take the child out wherever
    // it is now.
    const auto it = std::find(protectedChildren_.begin(), protectedChildren_.end(), child);
    // If an exit call already removed the child, the list's reference went with it, and another
    // release here would be one too many.
    if (it == protectedChildren_.end()) return;
    protectedChildren_.erase(it);
    child->release();
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    if (Node* child = getProtectedChildByTag(tag)) removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren() {
    removeAllProtectedChildrenWithCleanup(true);
}

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    forEachHeldChild(protectedChildren_,
                     [this, cleanup](Node* child) { exitChild(child, cleanup); });
    // Taken out first: a release may destroy a child whose destruction
    // reaches back into this node.
    std::vector<Node*> children;
    children.swap(protectedChildren_);
    for (Node* child : children) child->release();
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    reorderProtectedChildDirty_ = true;
    // The fresh arrival number settles ties in z order. The list stays as it is until the next
    // sort, so several moves cost one sort.
    child->updateOrderOfArrival();
    child->setLocalZOrder(localZOrder);
}

void ProtectedNode::sortAllProtectedChildren() {
    if (!reorderProtectedChildDirty_) return;
    sortNodes(protectedChildren_);
    reorderProtectedChildDirty_ = false;
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (director_ != nullptr) {
        director_->pushMatrix(kModelView);
        director_->loadMatrix(kModelView, modelViewTransform_);
    }

    // Both lists must be in order first: the loops below stop at the first child whose z is not
    // negative and go on from there after the draw.
    sortAllChildren();
    sortAllProtectedChildren();

    size_t i = 0;
    // The two lists are not merged by z. Ordinary children at -1 and 0 with protected ones at -5
    // and 0 are visited as ordinary -1, protected -5, the node, protected 0, ordinary 0.
    for (; i < children_.size() && children_[i]->getLocalZOrder() < 0; ++i) {
        children_[i]->visit(renderer, modelViewTransform_, flags);
    }
    size_t j = 0;
    for (; j < protectedChildren_.size() && protectedChildren_[j]->getLocalZOrder() < 0; ++j) {
        protectedChildren_[j]->visit(renderer, modelViewTransform_, flags);
    }
    if (isVisitableByVisitingCamera()) draw(renderer, modelViewTransform_, flags);
    for (; j < protectedChildren_.size(); ++j) {
        protectedChildren_[j]->visit(renderer, modelViewTransform_, flags);
    }
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelViewTransform_, flags);

    if (director_ != nullptr) director_->popMatrix(kModelView);
}

void ProtectedNode::onEnter() {
    Node::onEnter();
    forEachHeldChild(protectedChildren_, [](Node* child) { child->onEnter(); });
}

void ProtectedNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    forEachHeldChild(protectedChildren_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void ProtectedNode::onExit() {
    Node::onExit();
    forEachHeldChild(protectedChildren_, [](Node* child) { child->onExit(); });
}

void ProtectedNode::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    forEachHeldChild(protectedChildren_, [](Node* child) { child->onExitTransitionDidStart(); });
}

void ProtectedNode::cleanup() {
    Node::cleanup();
    forEachHeldChild(protectedChildren_, [](Node* child) { child->cleanup(); });
}

void ProtectedNode::setGlobalZOrder(float globalZOrder) {
    Node::setGlobalZOrder(globalZOrder);
    forEachHeldChild(protectedChildren_,
                     [globalZOrder](Node* child) { child->setGlobalZOrder(globalZOrder); });
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (!applyChildren) return;
    forEachHeldChild(protectedChildren_, [mask](Node* child) { child->setCameraMask(mask, true); });
}

// Protected children always take the node's colour and opacity, cascading
// or not.
void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Node's version comes first because the children receive its result, displayedOpacity_, as
    // their parent's value.
    Node::updateDisplayedOpacity(parentOpacity);
    for (Node* child : protectedChildren_) child->updateDisplayedOpacity(displayedOpacity_);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (Node* child : protectedChildren_) child->updateDisplayedColor(displayedColor_);
}

void ProtectedNode::disableCascadeOpacity() {
    Node::disableCascadeOpacity();
    // Full opacity is a neutral parent value, so the children show their own again. That lasts
    // until the next updateDisplayedOpacity, which hands the node's value down again.
    for (Node* child : protectedChildren_) child->updateDisplayedOpacity(255);
}

void ProtectedNode::disableCascadeColor() {
    Node::disableCascadeColor();
    for (Node* child : protectedChildren_) child->updateDisplayedColor(Color3B::WHITE);
}

}  // namespace engine
