#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/2d/Node.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"

namespace engine {

class StencilStateManager;

// Draws its children only where its stencil node has drawn, or, when
// inverted, only where it has not. The stencil is any node tree; it is not a
// child, but it follows the clipping node's transform, life cycle and camera
// mask. Clipping nodes nest: the children of an inner one show only inside
// every enclosing stencil.
class ClippingNode : public Node {
public:
    // A new autoreleased clipping node without a stencil, or null.
    static ClippingNode* create();

    ~ClippingNode() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    // Draws nothing, not even the stencil, while invisible or childless.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    bool init() override;

    virtual bool hasContent() const { return !children_.empty(); }
    virtual bool init(Node* stencil);

    Node* getStencil() const { return stencil_; }
    // Retains the new stencil and brings it into or out of the running scene
    // with the clipping node. Without a stencil no child pixel shows.
    void setStencil(Node* stencil);
    float getAlphaThreshold() const;
    void setAlphaThreshold(float threshold);
    bool isInverted() const;
    void setInverted(bool inverted);

protected:
    ClippingNode();

private:
    // Records the state of `node` the first time it is replaced.
    void rememberProgramState(Node* node);

    Node* stencil_ = nullptr;
    std::unique_ptr<StencilStateManager> stencilStateManager_;
    GroupCommand groupCommandStencil_;
    GroupCommand groupCommandChildren_;
    CallbackCommand afterDrawStencilCmd_;
    CallbackCommand afterVisitCmd_;
    // Each retained.
    std::unordered_map<Node*, backend::ProgramState*> originalStencilProgramState_;
};

}  // namespace engine
