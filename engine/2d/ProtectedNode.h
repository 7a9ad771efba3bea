#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Node.h"

namespace engine {

// A node with a second child list that the ordinary child operations do not
// reach: widgets keep the parts they build for themselves there. Protected
// children are drawn interleaved with the ordinary ones by local z order,
// share the node's life cycle, global z order and camera mask, and always
// take its displayed colour and opacity.
class ProtectedNode : public Node {
public:
    // A new autoreleased protected node, or null.
    static ProtectedNode* create();

    ~ProtectedNode() override;

    // Also passed to every protected child.
    void setGlobalZOrder(float globalZOrder) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    // Order: ordinary children of negative z, protected children of negative
    // z, the node, protected children of z 0 or more, ordinary ones of z 0 or
    // more.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

    // Without a z order or tag the child keeps its own.
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag);
    // Nothing happens for a node that is not a protected child.
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    // Moves `child` behind its protected siblings of the same z order.
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();

    const std::vector<Node*>& getProtectedChildren() const { return protectedChildren_; }

protected:
    ProtectedNode();

    std::vector<Node*> protectedChildren_;
    bool reorderProtectedChildDirty_ = false;
};

}  // namespace engine
