#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace engine {

class Action;
class ActionManager;
class Camera;
class Component;
class ComponentContainer;
class Director;
class EventDispatcher;
class Renderer;
class Scene;
class Sprite;
class Touch;

namespace backend {
class ProgramState;
}

// The element of the scene graph. A node owns an ordered list of children,
// places itself in its parent with a local transform, is visited once per
// frame in draw order and passes through a life cycle of entering and leaving
// the running scene. Its timers, actions and event listeners live in the
// Director's scheduler, action manager and event dispatcher, keyed by the node.
class alignas(64) Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Bits of the flags a parent hands its children during a visit.
    enum : uint32_t {
        FLAGS_TRANSFORM_DIRTY = 1 << 0,
        FLAGS_CONTENT_SIZE_DIRTY = 1 << 1,
        FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY,
    };

    // A new autoreleased node, or null when its `init` fails.
    static Node* create();

    ~Node() override;

    // "<Node | Tag = N", without a closing bracket.
    virtual std::string getDescription() const;
    // This node as a sprite, or null: a frame animation asks at every frame,
    // and a cast through the game's deep class trees costs far more.
    virtual Sprite* asSprite() { return nullptr; }

    // --- Ordering ---
    virtual void setLocalZOrder(int localZOrder);
    // Stores the value only: no reordering, no listener update.
    virtual void storeLocalZOrder(int localZOrder) { localZOrder_ = localZOrder; }
    virtual int getLocalZOrder() const { return localZOrder_; }
    // Gives the children listed in `drawOrder` (every child of this node,
    // each once) the local z orders 0, 1, 2... in that order, as
    // setLocalZOrder would. Only the children whose place among the others
    // changed have their listeners re-sorted: a child whose number shifts
    // because children before it came or went keeps its place for touches.
    // A list that is not the children falls back to setLocalZOrder on each.
    void renumberChildren(const std::vector<Node*>& drawOrder);
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return globalZOrder_; }

    // --- Placing ---
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return scaleX_; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return scaleY_; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return scaleZ_; }
    // X, Y and Z.
    virtual void setScale(float scale);
    // Scale X.
    virtual float getScale() const { return scaleX_; }
    virtual void setScale(float scaleX, float scaleY);

    virtual void setPosition(const Vec2& position);
    virtual void setPositionNormalized(const Vec2& position);
    virtual void setNormalizedPosition(const Vec2& position) { setPositionNormalized(position); }
    virtual const Vec2& getPosition() const { return position_; }
    virtual const Vec2& getPositionNormalized() const { return getNormalizedPositionStored(); }
    virtual const Vec2& getNormalizedPosition() const { return getNormalizedPositionStored(); }
    // Inline, so that an override calling it does not pay a call: a moving
    // sprite is placed every frame.
    virtual void setPosition(float x, float y) {
        if (position_.x == x && position_.y == y) return;
        position_.x = x;
        position_.y = y;
        markTransformDirty();
        usingNormalizedPosition_ = false;
    }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return position_.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return position_.y; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const;
    virtual void setPositionZ(float z);
    virtual float getPositionZ() const { return positionZ_; }

    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return skewX_; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return skewY_; }
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return visible_; }

    // Degrees; a positive angle turns clockwise on screen.
    // Inline for the same reason as setPosition.
    virtual void setRotation(float rotation) {
        if (rotationZ_X_ == rotation) return;
        rotationZ_X_ = rotationZ_Y_ = rotation;
        markTransformDirty();
        updateRotationQuat();
    }
    virtual float getRotation() const { return rotationZ_X_; }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const;
    virtual void setRotationQuat(const Quaternion& quat);
    virtual Quaternion getRotationQuat() const { return rotationQuat_; }
    // Unequal X and Y parts skew the node: the X part turns the image of its
    // Y axis, the Y part the image of its X axis.
    virtual void setRotationSkewX(float rotationX);
    virtual float getRotationSkewX() const { return rotationZ_X_; }
    virtual void setRotationSkewY(float rotationY);
    virtual float getRotationSkewY() const { return rotationZ_Y_; }
    // When set, the position places the node's origin instead of its anchor.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    // --- Children ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Calls `callback` for each node the path reaches until it answers true.
    // Segments separated by "/" are regular expressions matched against whole
    // names; a leading "//" searches the whole subtree depth first, a
    // trailing "/.." starts from the parent.
    virtual void enumerateChildren(const std::string& name,
                                   const std::function<bool(Node*)>& callback) const;
    virtual std::vector<Node*>& getChildren() { return children_; }
    virtual const std::vector<Node*>& getChildren() const { return children_; }
    virtual size_t getChildrenCount() const { return children_.size(); }
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return parent_; }
    virtual const Node* getParent() const { return parent_; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves `child` behind its siblings of the same local z order.
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children by local z order, then order of arrival, when needed.
    virtual void sortAllChildren();

    // --- Identity ---
    virtual int getTag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }
    virtual const std::string& getName() const;
    virtual void setName(const std::string& name);
    // Never read or freed by the node.
    virtual void* getUserData() { return extras_ ? extras_->userData : nullptr; }
    virtual const void* getUserData() const { return extras_ ? extras_->userData : nullptr; }
    virtual void setUserData(void* userData);
    // Retained while set.
    virtual Ref* getUserObject() { return extras_ ? extras_->userObject : nullptr; }
    virtual const Ref* getUserObject() const { return extras_ ? extras_->userObject : nullptr; }
    virtual void setUserObject(Ref* userObject);

    // --- Life cycle ---
    virtual bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops the actions and timers of the node and its subtree for good.
    virtual void cleanup();

    void setOnEnterCallback(std::function<void()> callback);
    void setOnExitCallback(std::function<void()> callback);
    void setOnEnterTransitionDidFinishCallback(std::function<void()> callback);
    void setOnExitTransitionDidStartCallback(std::function<void()> callback);

    // --- Drawing ---
    // Queues the node's render commands; the base node draws nothing.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    virtual void draw();
    // Walks the subtree in draw order: children of negative local z order,
    // then this node, then the others.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void visit();

    // The scene at the root of this node's tree, or null.
    virtual Scene* getScene() const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // The shader set-up of drawing subclasses; retained while set. The base
    // node never draws with it.
    virtual void setProgramState(backend::ProgramState* programState);
    virtual backend::ProgramState* getProgramState() const { return programState_; }

    // --- Services ---
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return actionManager_; }
    virtual const ActionManager* getActionManager() const { return actionManager_; }
    // Starts the action on this node, paused while the node is not running.
    virtual Action* runAction(Action* action);
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return scheduler_; }
    virtual const Scheduler* getScheduler() const { return scheduler_; }
    // Resumes / pauses the node's timers, actions and event listeners (not
    // those of its children).
    virtual void resume();
    virtual void pause();
    // The per-frame callback; the base node drives its components.
    virtual void update(float delta);

    // --- Transforms ---
    virtual void updateTransform();
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    // Up to, not including, `ancestor`; up to the root when it is null.
    virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
    virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;

    // --- Components ---
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    virtual void removeAllComponents();

    // --- Opacity and colour ---
    virtual uint8_t getOpacity() const { return realOpacity_; }
    virtual uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setOpacity(uint8_t opacity);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual const Color3B& getColor() const { return realColor_; }
    virtual const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // A node is drawn by a camera only when its mask shares a bit with the
    // camera's flag.
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return cameraMask_; }

    virtual bool init() { return true; }

    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    // Runs after the displayed opacity or colour changed.
    virtual void updateColor() {}

    // --- Non-virtual helpers ---
    // Gives the node the next arrival number, putting it behind its siblings
    // of equal local z order at the next sort.
    void updateOrderOfArrival();
    uint32_t getOrderOfArrival() const { return orderOfArrival_; }

    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);

    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // A member function of this node called with the elapsed time.
    void scheduleSelector(SEL_SCHEDULE selector);
    void scheduleSelector(SEL_SCHEDULE selector, float interval);
    void scheduleSelector(SEL_SCHEDULE selector, float interval, uint32_t repeat, float delay);
    void schedule(const std::function<void(float)>& callback, float interval,
                  const std::string& key);

    Component* getComponent(const std::string& name) const;

    bool isVisitableByVisitingCamera() const;

    // The extra matrix applied after the node's own (eye transforms).
    void setAdditionalTransform(const Mat4& additional);
    // parentTransform x the node-to-parent matrix.
    Mat4 transformFromParent(const Mat4& parentTransform) const;
    // Resolves a normalized position, refreshes the model-view matrix when
    // this node or an ancestor changed, and answers the children's flags.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    const Mat4& getModelViewTransform() const { return modelViewTransform_; }

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;

protected:
    // A name with its hash, which getChildByName compares first.
    struct NodeName {
        std::string text;
        uint64_t hash = 0;
    };
    struct LifeCycleCallbacks {
        std::function<void()> onEnter;
        std::function<void()> onExit;
        std::function<void()> onEnterTransitionDidFinish;
        std::function<void()> onExitTransitionDidStart;
    };
    using LifeCycleSlot = std::function<void()> LifeCycleCallbacks::*;
    // What few nodes have, made at the first call that stores any of it: a
    // scene may hold a hundred thousand sprites with none of it.
    struct Extras {
        Vec2 normalizedPosition;
        // Made at the first call of getParentToNodeTransform.
        std::unique_ptr<Mat4> inverse;
        // Made when a non-empty name is set.
        std::unique_ptr<NodeName> name;
        void* userData = nullptr;
        // Retained.
        Ref* userObject = nullptr;
        ComponentContainer* componentContainer = nullptr;
        // Made when the first callback is set.
        std::unique_ptr<LifeCycleCallbacks> lifeCycleCallbacks;
    };

    Node();

    // The step all addChild forms share.
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name,
                        bool setTag);
    void detachChild(Node* child, size_t index, bool cleanup);
    // Whether `child` may join this node: not null, without a parent, and not
    // this node or one of its ancestors. Logs why not, as `caller`.
    bool acceptsChild(const Node* child, const char* caller) const;
    // The last steps of adding a child kept by this node: it takes this node
    // as parent, goes behind its siblings of equal z order, enters the tree
    // when this node is running, and takes the cascaded colour and opacity.
    void enterChild(Node* child);
    // The first steps of removing a child: it leaves the running tree, is
    // cleaned up when asked, and has no parent any more.
    void exitChild(Node* child, bool cleanup);
    // Orders nodes by local z order, then by arrival.
    static void sortNodes(std::vector<Node*>& nodes);
    // Visits the children behind the node, draws the node (when the visiting
    // camera sees it), then visits the other children.
    void visitChildrenAndSelf(Renderer* renderer, uint32_t flags);
    void updateRotationQuat();
    void updateRotation3D();
    void markTransformDirty() { transformUpdated_ = transformDirty_ = inverseDirty_ = true; }
    // The node-to-parent matrix of a node that turns only in the plane and
    // has no skew, from its translation.
    void setFlatTransform(float x, float y) const;
    // Applies the additional matrix and clears the dirty flags.
    const Mat4& finishNodeToParentTransform() const;
    // The name as stored, whatever getName is overridden to answer.
    const std::string& getNameText() const;
    Extras& extras() const;
    const NodeName* nodeName() const { return extras_ ? extras_->name.get() : nullptr; }
    ComponentContainer* componentContainer() const {
        return extras_ ? extras_->componentContainer : nullptr;
    }
    // (0, 0) until a normalized position is set.
    const Vec2& getNormalizedPositionStored() const;
    void setLifeCycleCallback(LifeCycleSlot slot, std::function<void()> callback);
    void runLifeCycleCallback(LifeCycleSlot slot) const;

    // Marks the 64-byte lines of [begin, begin + size), bytes of this object,
    // as read by the visit, so that a parent visiting many children fetches
    // them ahead. Lines past the sixteenth are not marked.
    void markVisitLines(const void* begin, size_t size) {
        const size_t from = size_t(static_cast<const char*>(begin) -
                                   reinterpret_cast<const char*>(this));
        for (size_t line = from / 64; line <= (from + size - 1) / 64 && line < 16; ++line) {
            visitLines_ = uint16_t(visitLines_ | (1u << line));
        }
    }

    // A scene may hold a hundred thousand nodes, and every frame's setters
    // and visit stream through all of them. A node starts on a 64-byte line
    // (the class is aligned so), and its fields are grouped by the pass that
    // touches them: the first two lines hold what a moving node's setters
    // write and its visit reads, the third and fourth its two matrices, the
    // fifth the rest of what the visit reads, and those of its identity,
    // services and life cycle, rarely read, come last. Within each part
    // fields are grouped by size, so that no padding falls between them.
    float rotationX_ = 0.0f;
    float rotationY_ = 0.0f;
    float rotationZ_X_ = 0.0f;
    float rotationZ_Y_ = 0.0f;
    Quaternion rotationQuat_;

    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float scaleZ_ = 1.0f;
    float positionZ_ = 0.0f;

    Vec2 position_;
    // Read by a sprite's frame change, which touches nothing else of the
    // fifth line.
    Director* director_ = nullptr;

    Vec2 anchorPointInPoints_;
    Vec2 anchorPoint_;
    Size contentSize_;

    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;

    bool usingNormalizedPosition_ = false;
    bool normalizedPositionDirty_ = false;
    bool contentSizeDirty_ = true;
    mutable bool transformDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool additionalTransformDirty_ = false;
    bool transformUpdated_ = true;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    bool reorderChildDirty_ = false;
    unsigned short cameraMask_ = 1;
    // Bit n set: the visit reads line n of this object (markVisitLines).
    uint16_t visitLines_ = 0;
    // A sprite's: whether it and its children are marked to place their
    // quads again (Sprite::setDirtyRecursively). Kept here, on the line the
    // transform setters write, so that a moving sprite's setters, which read
    // it each time, fetch no other line.
    bool recursiveDirty_ = false;

    // Each fills one cache line.
    // The cache is refreshed by const getters.
    mutable Mat4 transform_;
    Mat4 modelViewTransform_;

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    // [0] the additional matrix, [1] the node's own matrix before it.
    Mat4* additionalTransform_ = nullptr;
    backend::ProgramState* programState_ = nullptr;
    // Read by the visit's matrix build, not by the setters of a node that
    // only moves and turns.
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;

    // --- Rarely read ---
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;

    mutable std::unique_ptr<Extras> extras_;

    int tag_ = INVALID_TAG;
    // Read only when the children are sorted.
    uint32_t orderOfArrival_ = 0;

    // Whether setName was ever called, even with an empty name: such a node
    // answers getChildByName("").
    bool nameSet_ = false;

    bool running_ = false;
    bool isTransitionFinished_ = false;

    bool cascadeColorEnabled_ = false;
    bool cascadeOpacityEnabled_ = false;
    uint8_t displayedOpacity_ = 255;
    uint8_t realOpacity_ = 255;
    Color3B displayedColor_ = Color3B::WHITE;
    Color3B realColor_ = Color3B::WHITE;

private:
    friend class EventDispatcher;
    // How many dispatchers hold listeners bound to this node: a moved node's
    // subtree is searched for them several hundred times a frame, and a field
    // read is much cheaper than a lookup in each dispatcher's table.
    unsigned short boundListenerTables_ = 0;

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

// Whether the ray through `point` (window coordinates) seen by `camera` hits
// `rect` in the plane z = 0 of the space `worldToLocal` maps into. The hit
// point is written to `hitPoint` when given.
bool isScreenPointInRect(const Vec2& point, const Camera* camera, const Mat4& worldToLocal,
                         const Rect& rect, Vec3* hitPoint);

}  // namespace engine
