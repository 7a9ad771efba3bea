#include "engine/2d/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <regex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/2d/ActionManager.h"
#include "engine/2d/Camera.h"
#include "engine/2d/ComponentContainer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/KeepAlive.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/base/Touch.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine {

namespace {

// Calls `call` on each child in turn, the list read anew after each call
// (a child may add children, remove itself or remove a sibling from its own
// life-cycle call). Each child is held for its call, so one that removes
// itself is not freed while the call still runs on it; the walk goes on
// after the last child called, wherever it now stands, so no sibling is
// passed over.
void callEachChild(std::vector<Node*>& children, void (Node::*call)()) {
    for (size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        KeepAlive hold(child);
        (child->*call)();
        if (i < children.size() && children[i] == child) continue;
        const auto it = std::find(children.begin(), children.end(), child);
        // Gone: the next child now stands at i (the wrap is undone by ++i).
        i = it != children.end() ? size_t(it - children.begin()) : i - 1;
    }
}

// Numbers arrivals process-wide; the first number handed out is 1.
uint32_t globalOrderOfArrival = 0;

// Degrees to radians with the single-precision value of pi / 180.
constexpr float kRadiansPerDegree = 0.0174532924f;
constexpr float kDegreesPerRadian = 57.29578f;

// 0 is kept for "no name was ever set", so a set name never hashes to it.
uint64_t hashName(const std::string& name) {
    const uint64_t hash = std::hash<std::string>{}(name);
    return hash == 0 ? 1 : hash;
}

bool sortKeyLess(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    }
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// A child's place among its siblings at the next sort: local z order, then
// arrival, as one number. The sign bit is flipped so negative orders come
// first.
uint64_t siblingSortKey(const Node* node) {
    const auto order = static_cast<uint32_t>(node->getLocalZOrder()) ^ 0x80000000u;
    return (uint64_t{order} << 32) | node->getOrderOfArrival();
}

// Flags in `kept` one longest run of `keys` that increases (an element kept
// is greater than every kept element before it). On a nearly sorted list
// most elements extend the longest run at once, so this is close to linear.
void markLongestIncreasingRun(const std::vector<uint64_t>& keys, std::vector<uint8_t>& kept,
                              std::vector<uint32_t>& ends, std::vector<uint32_t>& before) {
    constexpr uint32_t kNone = UINT32_MAX;
    const size_t count = keys.size();
    kept.assign(count, 0);
    before.resize(count);
    // ends[k]: the element that ends the best run of length k + 1 so far
    // (the one with the smallest key).
    ends.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t key = keys[i];
        if (ends.empty() || keys[ends.back()] < key) {
            before[i] = ends.empty() ? kNone : ends.back();
            ends.push_back(i);
            continue;
        }
        const auto slot = std::lower_bound(ends.begin(), ends.end(), key,
                                           [&keys](uint32_t end, uint64_t k) {
                                               return keys[end] < k;
                                           });
        before[i] = slot == ends.begin() ? kNone : *(slot - 1);
        *slot = i;
    }
    for (uint32_t i = ends.empty() ? kNone : ends.back(); i != kNone; i = before[i]) kept[i] = 1;
}

uint8_t scaleChannel(uint8_t real, uint8_t parent) {
    return static_cast<uint8_t>(static_cast<double>(real) * parent / 255.0);
}

constexpr auto kModelView = Director::MatrixStackType::MATRIX_STACK_MODELVIEW;

// The name of a node without one. Never destroyed: nodes may still be asked
// for their names while the process ends.
const std::string& emptyName() {
    static const std::string* const empty = new std::string();
    return *empty;
}

}  // namespace

// --- Construction and destruction ---

Node* Node::create() {
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() : director_(Director::getInstance()) {
    // Every field the visit reads, from the first line to the skew.
    markVisitLines(this, size_t(reinterpret_cast<const char*>(&skewY_ + 1) -
                                reinterpret_cast<const char*>(this)));
    // No Director is handed out while the process ends.
    if (!director_) return;
    scheduler_ = director_->getScheduler();
    safeRetain(scheduler_);
    actionManager_ = director_->getActionManager();
    safeRetain(actionManager_);
    eventDispatcher_ = director_->getEventDispatcher();
    safeRetain(eventDispatcher_);
}

Node::~Node() {
    if (extras_) {
        safeRelease(extras_->userObject);
        extras_->userObject = nullptr;
    }

    for (Node* child : children_) child->parent_ = nullptr;

    removeAllComponents();
    if (extras_) {
        delete extras_->componentContainer;
        extras_->componentContainer = nullptr;
    }

    if (actionManager_) actionManager_->removeAllActionsFromTarget(this);
    if (scheduler_) scheduler_->unscheduleAllForTarget(this);
    safeRelease(actionManager_);
    safeRelease(scheduler_);

    if (eventDispatcher_) eventDispatcher_->removeListenersOfNode(this, false);
    safeRelease(eventDispatcher_);

    delete[] additionalTransform_;

    for (Node* child : children_) child->release();
    children_.clear();

    safeRelease(programState_);
}

void Node::setProgramState(backend::ProgramState* programState) {
    if (programState == programState_) return;
    safeRelease(programState_);
    programState_ = programState;
    safeRetain(programState_);
}

std::string Node::getDescription() const {
    return StringUtils::format("<Node | Tag = %d", tag_);
}

// --- Ordering ---

void Node::setLocalZOrder(int localZOrder) {
    if (getLocalZOrder() == localZOrder) return;
    storeLocalZOrder(localZOrder);
    if (parent_) parent_->reorderChild(this, localZOrder);
    if (eventDispatcher_) eventDispatcher_->markNodeTreeDirty(this);
}

void Node::renumberChildren(const std::vector<Node*>& drawOrder) {
    const bool listsTheChildren =
        drawOrder.size() == children_.size() &&
        std::all_of(drawOrder.begin(), drawOrder.end(),
                    [this](const Node* child) { return child != nullptr && child->parent_ == this; });
    if (!listsTheChildren) {
        for (size_t i = 0; i < drawOrder.size(); ++i) {
            if (drawOrder[i]) drawOrder[i]->setLocalZOrder(static_cast<int>(i));
        }
        return;
    }
    // Kept between calls: the list is renumbered every frame. The scene graph
    // is used from one thread only.
    static std::vector<uint64_t> keys;
    static std::vector<uint8_t> kept;
    static std::vector<uint32_t> ends;
    static std::vector<uint32_t> before;
    keys.clear();
    for (const Node* child : drawOrder) keys.push_back(siblingSortKey(child));
    // The children along one increasing run of their old places keep their
    // order among themselves; every pair whose order changed has one child
    // off that run, so re-sorting the listeners of those children is enough.
    markLongestIncreasingRun(keys, kept, ends, before);
    for (size_t i = 0; i < drawOrder.size(); ++i) {
        Node* child = drawOrder[i];
        const int order = static_cast<int>(i);
        const int previous = child->getLocalZOrder();
        // A child that was behind this node is now in front of it.
        const bool moved = kept[i] == 0 || previous < 0;
        if (previous != order) {
            child->storeLocalZOrder(order);
            reorderChild(child, order);
        }
        if (moved && child->eventDispatcher_) child->eventDispatcher_->markNodeTreeDirty(child);
    }
}

void Node::setGlobalZOrder(float globalZOrder) {
    if (globalZOrder_ == globalZOrder) return;
    globalZOrder_ = globalZOrder;
    if (eventDispatcher_) eventDispatcher_->markNodeTreeDirty(this);
}

void Node::updateOrderOfArrival() {
    orderOfArrival_ = ++globalOrderOfArrival;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) return;
    reorderChildDirty_ = true;
    child->updateOrderOfArrival();
    child->storeLocalZOrder(localZOrder);
}

void Node::sortNodes(std::vector<Node*>& nodes) {
    // Keys are unique, so any sort gives the same order.
    std::sort(nodes.begin(), nodes.end(), sortKeyLess);
}

void Node::sortAllChildren() {
    if (!reorderChildDirty_) return;
    sortNodes(children_);
    reorderChildDirty_ = false;
    if (eventDispatcher_) eventDispatcher_->markNodeTreeDirty(this);
}

// --- Children ---

void Node::addChild(Node* child) {
    if (!child) {
        log("Node::addChild error: child is nullptr!");
        return;
    }
    addChild(child, child->getLocalZOrder(), child->getNameText());
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild error: child is nullptr!");
        return;
    }
    addChild(child, localZOrder, child->getNameText());
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    addChildHelper(child, localZOrder, tag, std::string(), true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name,
                          bool setTag) {
    if (!acceptsChild(child, "Node::addChild")) return;

    if (children_.empty() && children_.capacity() < 4) children_.reserve(4);
    transformUpdated_ = true;
    reorderChildDirty_ = true;

    // Copied first: `name` may be the child's own name.
    const std::string childName = name;
    children_.push_back(child);
    child->retain();
    child->storeLocalZOrder(localZOrder);
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(childName);
    }
    enterChild(child);
}

bool Node::acceptsChild(const Node* child, const char* caller) const {
    // A node in two places, or inside its own subtree, would corrupt the tree.
    if (!child) {
        log("%s error: child is nullptr!", caller);
        return false;
    }
    if (child->parent_) {
        log("%s error: child already added. It can't be added again", caller);
        return false;
    }
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            log("%s error: a node can't be added under itself", caller);
            return false;
        }
    }
    return true;
}

void Node::enterChild(Node* child) {
    child->setParent(this);
    child->updateOrderOfArrival();

    if (running_) {
        child->onEnter();
        if (isTransitionFinished_) child->onEnterTransitionDidFinish();
    }

    if (cascadeColorEnabled_) updateCascadeColor();
    if (cascadeOpacityEnabled_) updateCascadeOpacity();
}

void Node::exitChild(Node* child, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child && child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) {
        for (Node* child : children_) {
            if (child && child->nameSet_ && child->getNameText().empty()) return child;
        }
        return nullptr;
    }
    const uint64_t hash = hashName(name);
    for (Node* child : children_) {
        const NodeName* childName = child ? child->nodeName() : nullptr;
        if (childName && childName->hash == hash && childName->text == name) {
            return child;
        }
    }
    return nullptr;
}

namespace {

using NodeCallback = std::function<bool(Node*)>;

// Walks the path segments from `node`; true when the callback stopped it.
bool matchPath(const Node* node, const std::vector<std::regex>& segments, size_t segment,
               const NodeCallback& callback) {
    for (Node* child : node->getChildren()) {
        if (!std::regex_match(child->getName(), segments[segment])) continue;
        if (segment + 1 == segments.size()) {
            if (callback(child)) return true;
        } else if (matchPath(child, segments, segment + 1, callback)) {
            return true;
        }
    }
    return false;
}

bool matchRecursively(const Node* node, const std::vector<std::regex>& segments,
                      const NodeCallback& callback) {
    if (matchPath(node, segments, 0, callback)) return true;
    for (Node* child : node->getChildren()) {
        if (matchRecursively(child, segments, callback)) return true;
    }
    return false;
}

}  // namespace

void Node::enumerateChildren(const std::string& name, const NodeCallback& callback) const {
    const size_t length = name.size();
    size_t start = 0;
    size_t pathLength = length;
    bool recursive = false;
    if (length > 2 && name[0] == '/' && name[1] == '/') {
        recursive = true;
        start = 2;
        pathLength -= 2;
    }
    // The parent suffix may not overlap the recursive prefix.
    bool fromParent = false;
    if (length > 3 && pathLength >= 3 && name.compare(length - 3, 3, "/..") == 0) {
        fromParent = true;
        pathLength -= 3;
    }

    const Node* from = this;
    if (fromParent) {
        if (!parent_) return;
        from = parent_;
    }

    std::vector<std::regex> segments;
    const std::string path = name.substr(start, pathLength);
    try {
        size_t begin = 0;
        while (true) {
            const size_t slash = path.find('/', begin);
            segments.emplace_back(
                path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin));
            if (slash == std::string::npos) break;
            begin = slash + 1;
        }
    } catch (const std::regex_error&) {
        log("Node::enumerateChildren error: \"%s\" is not a valid name pattern", name.c_str());
        return;
    }

    if (recursive) {
        matchRecursively(from, segments, callback);
    } else {
        matchPath(from, segments, 0, callback);
    }
}

void Node::setParent(Node* parent) {
    parent_ = parent;
    transformUpdated_ = transformDirty_ = inverseDirty_ = true;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (children_.empty()) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    exitChild(child, cleanup);

    // The exit calls may have changed the list; take the child out wherever
    // it is now.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it == children_.end()) return;
        index = static_cast<size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) exitChild(children_[i], cleanup);
    std::vector<Node*> removed;
    removed.swap(children_);
    for (Node* child : removed) child->release();
}

// --- Identity ---

Node::Extras& Node::extras() const {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

const Vec2& Node::getNormalizedPositionStored() const {
    // Made on a read too, so that the reference answered follows later sets.
    return extras().normalizedPosition;
}

const std::string& Node::getName() const {
    return getNameText();
}

const std::string& Node::getNameText() const {
    const NodeName* name = nodeName();
    return name ? name->text : emptyName();
}

void Node::setName(const std::string& name) {
    nameSet_ = true;
    // Once made, the name is kept, so a reference from getName stays valid.
    if (!nodeName()) {
        if (name.empty()) return;
        extras().name = std::make_unique<NodeName>();
    }
    extras_->name->text = name;
    extras_->name->hash = hashName(name);
}

void Node::setUserData(void* userData) {
    if (!extras_ && userData == nullptr) return;
    extras().userData = userData;
}

void Node::setUserObject(Ref* userObject) {
    if (!extras_ && userObject == nullptr) return;
    Extras& extra = extras();
    safeRetain(userObject);
    safeRelease(extra.userObject);
    extra.userObject = userObject;
}

// --- Life cycle ---

void Node::setLifeCycleCallback(LifeCycleSlot slot, std::function<void()> callback) {
    if (!extras_ || !extras_->lifeCycleCallbacks) {
        if (!callback) return;
        extras().lifeCycleCallbacks = std::make_unique<LifeCycleCallbacks>();
    }
    (*extras_->lifeCycleCallbacks).*slot = std::move(callback);
}

void Node::runLifeCycleCallback(LifeCycleSlot slot) const {
    const LifeCycleCallbacks* callbacks = extras_ ? extras_->lifeCycleCallbacks.get() : nullptr;
    if (callbacks && callbacks->*slot) (callbacks->*slot)();
}

void Node::setOnEnterCallback(std::function<void()> callback) {
    setLifeCycleCallback(&LifeCycleCallbacks::onEnter, std::move(callback));
}

void Node::setOnExitCallback(std::function<void()> callback) {
    setLifeCycleCallback(&LifeCycleCallbacks::onExit, std::move(callback));
}

void Node::setOnEnterTransitionDidFinishCallback(std::function<void()> callback) {
    setLifeCycleCallback(&LifeCycleCallbacks::onEnterTransitionDidFinish, std::move(callback));
}

void Node::setOnExitTransitionDidStartCallback(std::function<void()> callback) {
    setLifeCycleCallback(&LifeCycleCallbacks::onExitTransitionDidStart, std::move(callback));
}

void Node::onEnter() {
    runLifeCycleCallback(&LifeCycleCallbacks::onEnter);
    ComponentContainer* components = componentContainer();
    if (components && !components->isEmpty()) components->onEnter();

    isTransitionFinished_ = false;
    callEachChild(children_, &Node::onEnter);

    resume();
    running_ = true;
}

void Node::onEnterTransitionDidFinish() {
    runLifeCycleCallback(&LifeCycleCallbacks::onEnterTransitionDidFinish);
    isTransitionFinished_ = true;
    callEachChild(children_, &Node::onEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    runLifeCycleCallback(&LifeCycleCallbacks::onExitTransitionDidStart);
    callEachChild(children_, &Node::onExitTransitionDidStart);
}

void Node::onExit() {
    runLifeCycleCallback(&LifeCycleCallbacks::onExit);
    ComponentContainer* components = componentContainer();
    if (components && !components->isEmpty()) components->onExit();

    pause();
    running_ = false;
    callEachChild(children_, &Node::onExit);
}

void Node::cleanup() {
    if (actionManager_) actionManager_->removeAllActionsFromTarget(this);
    if (scheduler_) scheduler_->unscheduleAllForTarget(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

Scene* Node::getScene() const {
    if (!parent_) return nullptr;
    const Node* root = parent_;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- Visiting ---

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

void Node::draw() {
    if (director_) draw(director_->getRenderer(), modelViewTransform_, FLAGS_TRANSFORM_DIRTY);
}

void Node::visit() {
    if (director_) {
        visit(director_->getRenderer(), director_->getMatrix(kModelView), FLAGS_TRANSFORM_DIRTY);
    }
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // Code drawing during the visit reads the node's matrix from the stack.
    if (director_) director_->pushMatrix(kModelView, modelViewTransform_);

    if (children_.empty()) {
        // Most nodes are leaves, with only themselves to draw.
        if (isVisitableByVisitingCamera()) draw(renderer, modelViewTransform_, flags);
    } else {
        visitChildrenAndSelf(renderer, flags);
    }

    if (director_) director_->popMatrix(kModelView);
}

namespace {

// A node with thousands of children would wait on each child's memory in
// turn; each child is fetched in three steps ahead of its visit, every step
// reading only lines an earlier one fetched: the first two lines of the
// child kFirstAhead places ahead, which hold its map of the lines its visit
// reads; those lines kLinesAhead places ahead; and the line of the program
// state that its draw reads, kStateAhead places ahead. Only hints: they
// never fault and change nothing. A short list is visited without them.
constexpr size_t kFirstAhead = 8;
constexpr size_t kLinesAhead = 4;
constexpr size_t kStateAhead = 2;
constexpr size_t kPrefetchedListFrom = 16;

}  // namespace

void Node::visitChildrenAndSelf(Renderer* renderer, uint32_t flags) {
    const bool visibleByCamera = isVisitableByVisitingCamera();
    if (children_.empty()) {
        if (visibleByCamera) draw(renderer, modelViewTransform_, flags);
        return;
    }
    sortAllChildren();

    const auto firstLines = [](const Node* child) {
        __builtin_prefetch(child);
        __builtin_prefetch(reinterpret_cast<const char*>(child) + 64);
    };
    const auto visitLines = [](const Node* child) {
        const auto* bytes = reinterpret_cast<const char*>(child);
        // The first two lines were fetched already.
        for (uint32_t lines = uint32_t(child->visitLines_) & ~3u; lines != 0; lines &= lines - 1) {
            __builtin_prefetch(bytes + size_t(__builtin_ctz(lines)) * 64);
        }
    };
    const auto programState = [](const Node* child) {
        const backend::ProgramState* state = child->programState_;
        if (state != nullptr) __builtin_prefetch(state->drawnFields());
    };
    const bool prefetch = children_.size() >= kPrefetchedListFrom;
    // Ahead of child `next`'s visit.
    const auto fetchAhead = [&](size_t next) {
        if (!prefetch) return;
        const size_t count = children_.size();
        if (next + kFirstAhead < count) firstLines(children_[next + kFirstAhead]);
        if (next + kLinesAhead < count) visitLines(children_[next + kLinesAhead]);
        if (next + kStateAhead < count) programState(children_[next + kStateAhead]);
    };
    if (prefetch) {
        for (size_t ahead = 0; ahead < kFirstAhead; ++ahead) firstLines(children_[ahead]);
        for (size_t ahead = 0; ahead < kLinesAhead; ++ahead) visitLines(children_[ahead]);
        for (size_t ahead = 0; ahead < kStateAhead; ++ahead) programState(children_[ahead]);
    }

    // The size is read anew each time: a visit may add or remove children.
    size_t i = 0;
    for (; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (child->getLocalZOrder() >= 0) break;
        fetchAhead(i);
        child->visit(renderer, modelViewTransform_, flags);
    }
    if (visibleByCamera) draw(renderer, modelViewTransform_, flags);
    for (; i < children_.size(); ++i) {
        fetchAhead(i);
        children_[i]->visit(renderer, modelViewTransform_, flags);
    }
}

bool Node::isVisitableByVisitingCamera() const {
    const Camera* camera = Camera::getVisitingCamera();
    return !camera || (static_cast<unsigned short>(camera->getCameraFlag()) & cameraMask_) != 0;
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    cameraMask_ = mask;
    if (applyChildren) {
        for (Node* child : children_) child->setCameraMask(mask, true);
    }
}

// --- Services ---

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (dispatcher == eventDispatcher_) return;
    if (eventDispatcher_) eventDispatcher_->removeListenersOfNode(this, false);
    safeRetain(dispatcher);
    safeRelease(eventDispatcher_);
    eventDispatcher_ = dispatcher;
}

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager == actionManager_) return;
    if (actionManager_) actionManager_->removeAllActionsFromTarget(this);
    safeRetain(actionManager);
    safeRelease(actionManager_);
    actionManager_ = actionManager;
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == scheduler_) return;
    if (scheduler_) scheduler_->unscheduleAllForTarget(this);
    safeRetain(scheduler);
    safeRelease(scheduler_);
    scheduler_ = scheduler;
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction error: action is nullptr!");
        return nullptr;
    }
    if (actionManager_) actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    if (actionManager_) actionManager_->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (actionManager_) actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (actionManager_) actionManager_->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (actionManager_) actionManager_->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return actionManager_ ? actionManager_->getActionByTag(tag, this) : nullptr;
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    if (scheduler_) scheduler_->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    if (scheduler_) scheduler_->unscheduleUpdate(this);
}

void Node::scheduleSelector(SEL_SCHEDULE selector) {
    scheduleSelector(selector, 0.0f, kRepeatForever, 0.0f);
}

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval) {
    scheduleSelector(selector, interval, kRepeatForever, 0.0f);
}

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval, uint32_t repeat, float delay) {
    if (scheduler_) scheduler_->schedule(selector, this, interval, repeat, delay, !running_);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
    if (scheduler_) scheduler_->schedule(callback, this, interval, !running_, key);
}

void Node::resume() {
    if (scheduler_) scheduler_->resumeTarget(this);
    if (actionManager_) actionManager_->resumeTarget(this);
    if (eventDispatcher_) eventDispatcher_->resumeListenersOfNode(this, false);
}

void Node::pause() {
    if (scheduler_) scheduler_->pauseTarget(this);
    if (actionManager_) actionManager_->pauseTarget(this);
    if (eventDispatcher_) eventDispatcher_->pauseListenersOfNode(this, false);
}

void Node::update(float delta) {
    ComponentContainer* components = componentContainer();
    if (components && !components->isEmpty()) components->visit(delta);
}

// --- Components ---

bool Node::addComponent(Component* component) {
    if (!componentContainer()) extras().componentContainer = new ComponentContainer(this);
    // The node's update is what drives its components.
    scheduleUpdate();
    return componentContainer()->add(component);
}

Component* Node::getComponent(const std::string& name) const {
    return componentContainer() ? componentContainer()->get(name) : nullptr;
}

bool Node::removeComponent(const std::string& name) {
    return componentContainer() ? componentContainer()->remove(name) : false;
}

bool Node::removeComponent(Component* component) {
    return componentContainer() ? componentContainer()->remove(component) : false;
}

void Node::removeAllComponents() {
    if (componentContainer()) componentContainer()->removeAll();
}

// --- Opacity and colour ---

void Node::setOpacity(uint8_t opacity) {
    displayedOpacity_ = realOpacity_ = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = scaleChannel(realOpacity_, parentOpacity);
    updateColor();
    if (cascadeOpacityEnabled_) {
        for (size_t i = 0; i < children_.size(); ++i) {
            children_[i]->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ == enabled) return;
    cascadeOpacityEnabled_ = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        disableCascadeOpacity();
    }
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    if (parent_ && parent_->isCascadeOpacityEnabled())
        parentOpacity = parent_->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    displayedOpacity_ = realOpacity_;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
    displayedColor_ = realColor_ = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_.r = scaleChannel(realColor_.r, parentColor.r);
    displayedColor_.g = scaleChannel(realColor_.g, parentColor.g);
    displayedColor_.b = scaleChannel(realColor_.b, parentColor.b);
    updateColor();
    if (cascadeColorEnabled_) {
        for (size_t i = 0; i < children_.size(); ++i) {
            children_[i]->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ == enabled) return;
    cascadeColorEnabled_ = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        disableCascadeColor();
    }
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->isCascadeColorEnabled()) parentColor = parent_->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->updateDisplayedColor(Color3B::WHITE);
}

// --- Placing ---

void Node::setScaleX(float scaleX) {
    if (scaleX_ == scaleX) return;
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (scaleY_ == scaleY) return;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    if (scaleZ_ == scaleZ) return;
    scaleZ_ = scaleZ;
    markTransformDirty();
}

void Node::setScale(float scale) {
    if (scaleX_ == scale && scaleY_ == scale && scaleZ_ == scale) return;
    scaleX_ = scaleY_ = scaleZ_ = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX_ == scaleX && scaleY_ == scaleY) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setPosition(const Vec2& position) {
    setPosition(position.x, position.y);
}

void Node::getPosition(float* x, float* y) const {
    *x = position_.x;
    *y = position_.y;
}

void Node::setPositionX(float x) {
    setPosition(x, position_.y);
}

void Node::setPositionY(float y) {
    setPosition(position_.x, y);
}

void Node::setPositionZ(float z) {
    if (positionZ_ == z) return;
    markTransformDirty();
    positionZ_ = z;
}

void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

Vec3 Node::getPosition3D() const {
    return Vec3(position_.x, position_.y, positionZ_);
}

void Node::setPositionNormalized(const Vec2& position) {
    if (getNormalizedPositionStored().equals(position)) return;
    extras().normalizedPosition = position;
    usingNormalizedPosition_ = true;
    normalizedPositionDirty_ = true;
    markTransformDirty();
}

void Node::setSkewX(float skewX) {
    if (skewX_ == skewX) return;
    skewX_ = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY) {
    if (skewY_ == skewY) return;
    skewY_ = skewY;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchorPoint) {
    if (anchorPoint.equals(anchorPoint_)) return;
    anchorPoint_ = anchorPoint;
    anchorPointInPoints_ =
        Vec2(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize) {
    if (contentSize.equals(contentSize_)) return;
    contentSize_ = contentSize;
    anchorPointInPoints_ =
        Vec2(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
    contentSizeDirty_ = true;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchorPointForPosition_ == ignore) return;
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // A hidden node skipped its visits; its world matrix may be stale.
    if (visible_) markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation) {
    if (rotationX_ == rotation.x && rotationY_ == rotation.y && rotationZ_X_ == rotation.z) return;
    markTransformDirty();
    rotationX_ = rotation.x;
    rotationY_ = rotation.y;
    rotationZ_X_ = rotationZ_Y_ = rotation.z;
    updateRotationQuat();
}

Vec3 Node::getRotation3D() const {
    return Vec3(rotationX_, rotationY_, rotationZ_X_);
}

void Node::setRotationSkewX(float rotationX) {
    if (rotationZ_X_ == rotationX) return;
    rotationZ_X_ = rotationX;
    markTransformDirty();
    updateRotationQuat();
}

void Node::setRotationSkewY(float rotationY) {
    if (rotationZ_Y_ == rotationY) return;
    rotationZ_Y_ = rotationY;
    markTransformDirty();
    updateRotationQuat();
}

void Node::setRotationQuat(const Quaternion& quat) {
    rotationQuat_ = quat;
    updateRotation3D();
    markTransformDirty();
}

void Node::updateRotationQuat() {
    // Unequal Z parts are a rotational skew, applied by the matrix itself.
    const float halfZ = rotationZ_X_ == rotationZ_Y_ ? -rotationZ_X_ / 2.0f : 0.0f;
    const float hx = rotationX_ / 2.0f * kRadiansPerDegree;
    const float hy = rotationY_ / 2.0f * kRadiansPerDegree;
    const float hz = halfZ * kRadiansPerDegree;
    float cz = 0.0f, sz = 0.0f;
#if defined(__GLIBC__)
    // One call for both: glibc's sincosf runs the very steps of its sinf and
    // cosf, so the values are the same to the bit.
    ::sincosf(hz, &sz, &cz);
#else
    cz = std::cos(hz);
    sz = std::sin(hz);
#endif
    if (hx == 0.0f && hy == 0.0f) {
        // Most nodes turn only about Z. sin(±0) is ±0 and cos(±0) is 1, and a
        // product with 1 is exact, so these are the general products below
        // with cx = cy = 1, sx = hx and sy = hy, to the bit.
        const float sxsy = hx * hy;
        rotationQuat_.x = hx * cz - hy * sz;
        rotationQuat_.y = hy * cz + hx * sz;
        rotationQuat_.z = sz - sxsy * cz;
        rotationQuat_.w = cz + sxsy * sz;
        return;
    }
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    rotationQuat_.x = sx * cy * cz - cx * sy * sz;
    rotationQuat_.y = cx * sy * cz + sx * cy * sz;
    rotationQuat_.z = cx * cy * sz - sx * sy * cz;
    rotationQuat_.w = cx * cy * cz + sx * sy * sz;
}

void Node::updateRotation3D() {
    const float x = rotationQuat_.x, y = rotationQuat_.y, z = rotationQuat_.z, w = rotationQuat_.w;
    rotationX_ =
        std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y)) * kDegreesPerRadian;
    const float sinY = std::clamp(2.0f * (w * y - x * z), -1.0f, 1.0f);
    rotationY_ = std::asin(sinY) * kDegreesPerRadian;
    rotationZ_X_ = rotationZ_Y_ =
        -std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)) * kDegreesPerRadian;
}

// --- Transforms ---

const Mat4& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        float x = position_.x;
        float y = position_.y;
        if (ignoreAnchorPointForPosition_) {
            x += anchorPointInPoints_.x;
            y += anchorPointInPoints_.y;
        }

        // Translation times rotation, without the product: the rotation's
        // last column is (0, 0, 0, 1), so the product is the rotation with
        // the translation as its last column, to the bit.
        Mat4& rotation = transform_;
        const bool flat = rotationQuat_.x == 0.0f && rotationQuat_.y == 0.0f &&
                          rotationZ_X_ == rotationZ_Y_ && skewX_ == 0.0f && skewY_ == 0.0f;
        if (flat) {
            // Most nodes only turn in the plane: the matrix is a scaled 2D
            // rotation, written at once with the general path's products
            // (the same values; at most the sign of a zero off the plane
            // differs).
            setFlatTransform(x, y);
            return finishNodeToParentTransform();
        }
        Mat4::createRotation(rotationQuat_, &rotation);

        if (rotationZ_X_ != rotationZ_Y_) {
            // Rotational skew: the X part turns the Y axis, the Y part the X axis.
            const float a = -rotationZ_X_ * kRadiansPerDegree;
            const float b = -rotationZ_Y_ * kRadiansPerDegree;
            const float cosA = std::cos(a), sinA = std::sin(a);
            const float cosB = std::cos(b), sinB = std::sin(b);
            for (int column = 0; column < 3; ++column) {
                float* c = &rotation.m[column * 4];
                const float r0 = c[0], r1 = c[1];
                c[0] = cosB * r0 - sinA * r1;
                c[1] = sinB * r0 + cosA * r1;
            }
        }

        transform_.m[12] = x;
        transform_.m[13] = y;
        transform_.m[14] = positionZ_;

        const float scales[3] = {scaleX_, scaleY_, scaleZ_};
        for (int column = 0; column < 3; ++column) {
            if (scales[column] == 1.0f) continue;
            for (int row = 0; row < 3; ++row) transform_.m[column * 4 + row] *= scales[column];
        }

        if (skewX_ != 0.0f || skewY_ != 0.0f) {
            Mat4 skew;
            skew.m[1] = std::tan(skewY_ * kRadiansPerDegree);
            skew.m[4] = std::tan(skewX_ * kRadiansPerDegree);
            transform_ = transform_ * skew;
        }

        if (anchorPointInPoints_.x != 0.0f || anchorPointInPoints_.y != 0.0f) {
            const float ax = -anchorPointInPoints_.x;
            const float ay = -anchorPointInPoints_.y;
            for (int row = 0; row < 3; ++row) {
                transform_.m[12 + row] += transform_.m[row] * ax + transform_.m[4 + row] * ay;
            }
        }
    }
    return finishNodeToParentTransform();
}

void Node::setFlatTransform(float x, float y) const {
    const float z2 = rotationQuat_.z + rotationQuat_.z;
    const float c = 1.0f - rotationQuat_.z * z2;
    const float s = rotationQuat_.w * z2;
    float* m = transform_.m;
    // 0 + s and 0 - s as the general path sums them, so that an unturned
    // node gets +0 where it does (an identity stays the identity, to the bit).
    m[0] = c * scaleX_;
    m[1] = (0.0f + s) * scaleX_;
    m[2] = 0.0f;
    m[3] = 0.0f;
    m[4] = (0.0f - s) * scaleY_;
    m[5] = c * scaleY_;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 0.0f;
    m[9] = 0.0f;
    m[10] = scaleZ_;
    m[11] = 0.0f;
    m[12] = x;
    m[13] = y;
    m[14] = positionZ_;
    m[15] = 1.0f;
    if (anchorPointInPoints_.x != 0.0f || anchorPointInPoints_.y != 0.0f) {
        const float ax = -anchorPointInPoints_.x;
        const float ay = -anchorPointInPoints_.y;
        m[12] += m[0] * ax + m[4] * ay;
        m[13] += m[1] * ax + m[5] * ay;
    }
}

const Mat4& Node::finishNodeToParentTransform() const {
    if (additionalTransform_) {
        if (transformDirty_) additionalTransform_[1] = transform_;
        if (transformUpdated_) transform_ = additionalTransform_[1] * additionalTransform_[0];
    }

    additionalTransformDirty_ = false;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    AffineTransform transform;
    AffineTransformFromMat4(getNodeToParentTransform().m, &transform);
    return transform;
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 transform = getNodeToParentTransform();
    for (const Node* p = parent_; p && p != ancestor; p = p->parent_) {
        transform = p->getNodeToParentTransform() * transform;
    }
    return transform;
}

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
    AffineTransform transform = getNodeToParentAffineTransform();
    for (const Node* p = parent_; p && p != ancestor; p = p->parent_) {
        transform = AffineTransformConcat(transform, p->getNodeToParentAffineTransform());
    }
    return transform;
}

void Node::setNodeToParentTransform(const Mat4& transform) {
    transform_ = transform;
    transformDirty_ = false;
    transformUpdated_ = true;
    inverseDirty_ = true;
    if (additionalTransform_) additionalTransform_[1] = transform;
}

void Node::setAdditionalTransform(const Mat4& additional) {
    if (!additionalTransform_) {
        additionalTransform_ = new Mat4[2];
        additionalTransform_[1] = transform_;
    }
    additionalTransform_[0] = additional;
    inverseDirty_ = true;
    additionalTransformDirty_ = true;
    transformUpdated_ = true;
}

const Mat4& Node::getParentToNodeTransform() const {
    std::unique_ptr<Mat4>& inverse = extras().inverse;
    if (inverseDirty_ || !inverse) {
        if (!inverse) inverse = std::make_unique<Mat4>();
        *inverse = getNodeToParentTransform().getInversed();
        inverseDirty_ = false;
    }
    return *inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const {
    AffineTransform transform;
    AffineTransformFromMat4(getParentToNodeTransform().m, &transform);
    return transform;
}

Mat4 Node::getNodeToWorldTransform() const {
    return getNodeToParentTransform(nullptr);
}

AffineTransform Node::getNodeToWorldAffineTransform() const {
    return getNodeToParentAffineTransform(nullptr);
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

AffineTransform Node::getWorldToNodeAffineTransform() const {
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

namespace {

// The identity to the bit, as a comparison of the bytes finds it (a -0 is not
// a 0), in four vector compares rather than a call.
bool isIdentityToTheBit(const Mat4& matrix) {
#if defined(__SSE2__)
    const auto* a = reinterpret_cast<const __m128i*>(matrix.m);
    const auto* b = reinterpret_cast<const __m128i*>(Mat4::IDENTITY.m);
    const __m128i same = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(a), _mm_loadu_si128(b)),
                      _mm_cmpeq_epi32(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1))),
        _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(a + 2), _mm_loadu_si128(b + 2)),
                      _mm_cmpeq_epi32(_mm_loadu_si128(a + 3), _mm_loadu_si128(b + 3))));
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    return std::memcmp(matrix.m, Mat4::IDENTITY.m, sizeof(matrix.m)) == 0;
#endif
}

}  // namespace

Mat4 Node::transformFromParent(const Mat4& parentTransform) const {
    // Children of untransformed parents (a scene, its layers) are common;
    // the product would only copy the matrix.
    if (isIdentityToTheBit(parentTransform)) {
        return getNodeToParentTransform();
    }
    return parentTransform * getNodeToParentTransform();
}

Rect Node::getBoundingBox() const {
    const Rect rect(0.0f, 0.0f, contentSize_.width, contentSize_.height);
    return AffineTransformApplyToRect(rect, getNodeToParentAffineTransform());
}

void Node::updateTransform() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateTransform();
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // A parentless node has nothing to resolve its normalized position
    // against; it keeps the position it has until it gets a parent.
    if (usingNormalizedPosition_ && parent_ &&
        ((parentFlags & FLAGS_CONTENT_SIZE_DIRTY) || normalizedPositionDirty_)) {
        const Size& size = parent_->getContentSize();
        const Vec2& normalized = getNormalizedPositionStored();
        position_.x = normalized.x * size.width;
        position_.y = normalized.y * size.height;
        markTransformDirty();
        normalizedPositionDirty_ = false;
    }

    // Hidden from the camera being rendered: the node's own changes wait
    // for a visit by a camera that sees it.
    if (!isVisitableByVisitingCamera()) return parentFlags;

    uint32_t flags = parentFlags;
    if (transformUpdated_) flags |= FLAGS_TRANSFORM_DIRTY;
    if (contentSizeDirty_) flags |= FLAGS_CONTENT_SIZE_DIRTY;

    if (flags & FLAGS_DIRTY_MASK) {
        // As transformFromParent, written in place rather than through a copy.
        if (isIdentityToTheBit(parentTransform)) {
            modelViewTransform_ = getNodeToParentTransform();
        } else {
            modelViewTransform_ = parentTransform * getNodeToParentTransform();
        }
    }

    transformUpdated_ = false;
    contentSizeDirty_ = false;
    return flags;
}

// --- Conversions ---

namespace {

Vec2 transformPoint(const Mat4& matrix, const Vec2& point) {
    Vec3 result;
    matrix.transformVector(point.x, point.y, 0.0f, 1.0f, &result);
    return Vec2(result.x, result.y);
}

}  // namespace

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return transformPoint(getWorldToNodeTransform(), worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return transformPoint(getNodeToWorldTransform(), nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

bool isScreenPointInRect(const Vec2& point, const Camera* camera, const Mat4& worldToLocal,
                         const Rect& rect, Vec3* hitPoint) {
    if (!camera || rect.size.width <= 0.0f || rect.size.height <= 0.0f) return false;

    Vec3 nearPoint = camera->unprojectGL(Vec3(point.x, point.y, -1.0f));
    Vec3 farPoint = camera->unprojectGL(Vec3(point.x, point.y, 1.0f));
    worldToLocal.transformPoint(&nearPoint);
    worldToLocal.transformPoint(&farPoint);

    const Vec3 direction = farPoint - nearPoint;
    const Vec3 a(rect.origin.x, rect.origin.y, 0.0f);
    const Vec3 b(rect.origin.x + rect.size.width, rect.origin.y, 0.0f);
    const Vec3 c(rect.origin.x, rect.origin.y + rect.size.height, 0.0f);
    Vec3 normal;
    Vec3::cross(b - a, c - a, &normal);

    const float e = normal.dot(direction);
    if (e == 0.0f) return false;  // the ray runs along the plane

    const float s = (normal.dot(a) - normal.dot(nearPoint)) / e;
    const Vec3 hit = nearPoint + direction * s;
    if (hitPoint) *hitPoint = hit;
    return rect.containsPoint(Vec2(hit.x, hit.y));
}

}  // namespace engine
