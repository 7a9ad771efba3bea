/*
 * Clips its children to the shape of a stencil node by queuing work in a fixed order: the
 * manager's opening step, the stencil, the switch after the stencil, the children, the manager's
 * closing step. The last two manager steps are callbacks that run when the renderer reaches them,
 * not during visit. The stencil is retained but not added to the child list, so lifecycle events
 * and the camera mask are forwarded to it by hand.
 */
#include "engine/2d/ClippingNode.h"

#include <functional>
#include <new>

#include "engine/2d/StencilStateManager.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine {

namespace {

constexpr auto kModelView = Director::MatrixStackType::MATRIX_STACK_MODELVIEW;

struct ClippingNodeMaker : ClippingNode {};

// Walks depth first, parents before their children; the starting node itself is not passed to
// `fn`.
void forEachDescendant(Node* node, const std::function<void(Node*)>& fn) {
    for (Node* child : node->getChildren()) {
        fn(child);
        forEachDescendant(child, fn);
    }
}

}  // namespace

ClippingNode* ClippingNode::create() {
    return initAndAutorelease<ClippingNode>(new (std::nothrow) ClippingNodeMaker());
}

ClippingNode::ClippingNode() : stencilStateManager_(std::make_unique<StencilStateManager>()) {}

ClippingNode::~ClippingNode() {
    if (stencil_ != nullptr) {
        stencil_->stopAllActions();
        stencil_->release();
        stencil_ = nullptr;
    }
    for (auto& [node, state] : originalStencilProgramState_) safeRelease(state);
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ != nullptr) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_ != nullptr) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExit() {
    // Mirrors onEnter: the stencil enters after this node and exits before it.
    if (stencil_ != nullptr) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_ != nullptr) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (stencil_ != nullptr) stencil_->setCameraMask(mask, applyChildren);
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ == stencil) return;
    if (stencil_ != nullptr) {
        // The stencil being replaced gets its exit events before its reference is dropped, as the
        // release may free it.
        if (stencil_->isRunning()) {
            stencil_->onExitTransitionDidStart();
            stencil_->onExit();
        }
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ == nullptr) return;
    stencil_->retain();
    // A stencil set while this node is running catches up on the events it missed; the second one
    // is sent only if this node's transition has finished.
    if (running_) {
        stencil_->onEnter();
        if (isTransitionFinished_) stencil_->onEnterTransitionDidFinish();
    }
    rememberProgramState(stencil_);
    // Covers direct children; deeper descendants are recorded when visit applies the alpha test.
    for (Node* child : stencil_->getChildren()) rememberProgramState(child);
}

void ClippingNode::rememberProgramState(Node* node) {
    backend::ProgramState* state = node->getProgramState();
    // The first state recorded for a node stays: emplace does nothing for a known node, so
    // repeated visits do not overwrite the original with the alpha-test state. Retaining only on
    // insertion matches the one release per entry in the destructor.
    if (originalStencilProgramState_.emplace(node, state).second) safeRetain(state);
}

float ClippingNode::getAlphaThreshold() const {
    return stencilStateManager_->getAlphaThreshold();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    stencilStateManager_->setAlphaThreshold(threshold);
}

bool ClippingNode::isInverted() const {
    return stencilStateManager_->isInverted();
}

void ClippingNode::setInverted(bool inverted) {
    stencilStateManager_->setInverted(inverted);
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_ || !hasContent()) return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (director_ != nullptr) {
        director_->pushMatrix(kModelView);
        director_->loadMatrix(kModelView, modelViewTransform_);
    }

    groupCommandStencil_.init(globalZOrder_);
    renderer->addCommand(&groupCommandStencil_);
    // From here to the matching popGroup, the stencil, both callbacks and the children's group are
    // gathered under this group.
    renderer->pushGroup(groupCommandStencil_.getRenderQueueID());

    stencilStateManager_->beforeVisit(renderer, globalZOrder_);

    const float alphaThreshold = stencilStateManager_->getAlphaThreshold();
    // A threshold of 1 or more skips the alpha test and leaves the stencil nodes' program states
    // as they are.
    if (stencil_ != nullptr && alphaThreshold < 1.0f) {
        if (backend::Program* program =
                backend::ProgramCache::getBuiltinProgram(backend::ProgramType::ALPHA_TEST)) {
            // One state is shared by the whole stencil subtree, and making it on each visit picks
            // up the current threshold.
            auto* state = new backend::ProgramState(program);
            state->setUniform(state->getUniformLocation("u_alpha_value"), &alphaThreshold,
                              sizeof(alphaThreshold));
            const auto apply = [this, state](Node* node) {
                // Recorded before the replacement; the other way round, the alpha-test state would
                // be remembered as the original of a node first seen here.
                rememberProgramState(node);
                node->setProgramState(state);
            };
            // The stencil needs its own call because forEachDescendant leaves out the root.
            apply(stencil_);
            forEachDescendant(stencil_, apply);
            state->release();
        }
    }
    if (stencil_ != nullptr) stencil_->visit(renderer, modelViewTransform_, flags);

    StencilStateManager* manager = stencilStateManager_.get();
    afterDrawStencilCmd_.init(globalZOrder_);
    // The switch must wait until the stencil has been drawn, so it is queued behind it. The
    // callback holds a bare pointer to the manager this node owns, so the node has to exist until
    // the command has run.
    afterDrawStencilCmd_.func = [manager] { manager->afterDrawStencil(); };
    renderer->addCommand(&afterDrawStencilCmd_);

    // The children's commands get a nested group, which keeps them together between the two
    // callbacks.
    groupCommandChildren_.init(globalZOrder_);
    renderer->addCommand(&groupCommandChildren_);
    renderer->pushGroup(groupCommandChildren_.getRenderQueueID());

    visitChildrenAndSelf(renderer, flags);

    // Ends the children's group first, so that the closing callback lands in the outer group,
    // behind the children.
    renderer->popGroup();

    afterVisitCmd_.init(globalZOrder_);
    afterVisitCmd_.func = [manager] { manager->afterVisit(); };
    renderer->addCommand(&afterVisitCmd_);

    renderer->popGroup();
    if (director_ != nullptr) director_->popMatrix(kModelView);
}

}  // namespace engine
