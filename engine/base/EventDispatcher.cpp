/*
 * Files listeners by listener ID and calls the matching ones for each event: negative fixed
 * priorities first, then listeners bound to nodes from the front of the drawing order to the back,
 * then positive priorities. Sorting is lazy: changes only mark an ID or a node dirty, and the next
 * dispatch of that ID sorts it. While a dispatch runs, the lists being walked neither grow nor
 * shrink; additions wait in toAddedListeners_, removed listeners stay in place as unregistered,
 * and applyPendingChanges settles both at the end of the outermost dispatch. The dispatcher holds
 * one reference to each listener from adding to removal.
 */
#include "engine/base/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Both capacities are only reserved up front to spare early reallocations; the lists may grow past
// them.
constexpr size_t kListCapacity = 100;
constexpr size_t kPendingCapacity = 50;

// The walks use this to skip a slot without erasing it. Removal during a dispatch clears only the
// registered flag, so that test is what keeps a removed listener from being called again.
bool isEligible(const EventListener* listener) {
    return listener->isEnabled() && !listener->isPaused() && listener->isRegistered();
}

// Counts the dispatches in progress for as long as one runs.
class DispatchGuard {
public:
    explicit DispatchGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchGuard() { --depth_; }
    // A copy would lower the depth a second time, and changes would then be applied while an outer
    // dispatch was still walking its lists.
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;

private:
    int& depth_;
};

// Erases the first match only and does nothing when the item is absent. It never releases the
// item, so the caller has to settle the reference.
template <class T>
void eraseOne(std::vector<T*>& items, T* item) {
    auto found = std::find(items.begin(), items.end(), item);
    if (found != items.end()) items.erase(found);
}

}  // namespace

// ---------------------------------------------------------------------------
// ListenerLists

EventDispatcher::ListenerLists::ListenerLists() = default;

EventDispatcher::ListenerLists::~ListenerLists() = default;

// Counts slots, so listeners that were removed during a running dispatch are included until they
// are purged.
size_t EventDispatcher::ListenerLists::size() const {
    size_t count = 0;
    if (fixedListeners_) count += fixedListeners_->size();
    if (sceneGraphListeners_) count += sceneGraphListeners_->size();
    return count;
}

// A list that was never created and one that has lost its last listener both count as empty, so
// callers need not reset a list before they ask.
bool EventDispatcher::ListenerLists::empty() const {
    return (!fixedListeners_ || fixedListeners_->empty()) &&
           (!sceneGraphListeners_ || sceneGraphListeners_->empty());
}

// The priority alone picks the list: 0 means bound to a node, anything else means fixed. The
// caller must therefore set the priority before filing the listener. Each list is created when its
// first listener arrives.
void EventDispatcher::ListenerLists::push_back(EventListener* listener) {
    std::unique_ptr<std::vector<EventListener*>>& list =
        listener->getFixedPriority() == 0 ? sceneGraphListeners_ : fixedListeners_;
    if (!list) {
        list = std::make_unique<std::vector<EventListener*>>();
        list->reserve(kListCapacity);
    }
    list->push_back(listener);
}

void EventDispatcher::ListenerLists::clearSceneGraphListeners() {
    // Drops the pointers only; the references held on the listeners must be released by the
    // caller.
    sceneGraphListeners_.reset();
}

void EventDispatcher::ListenerLists::clearFixedListeners() {
    // The index points into the list that is going away, so it is reset with it. A list created
    // later starts without a negative part until it is sorted.
    fixedListeners_.reset();
    gt0Index_ = 0;
}

void EventDispatcher::ListenerLists::clear() {
    clearSceneGraphListeners();
    clearFixedListeners();
}

// ---------------------------------------------------------------------------
// Construction

EventDispatcher::EventDispatcher() {
    toAddedListeners_.reserve(kPendingCapacity);
    toRemovedListeners_.reserve(kPendingCapacity);
    // The application's own notices outlive removeAllEventListeners.
    internalCustomListenerIDs_.insert("event_come_to_foreground");
    internalCustomListenerIDs_.insert("event_come_to_background");
    internalCustomListenerIDs_.insert("event_renderer_recreated");
}

EventDispatcher::~EventDispatcher() {
    // Emptying this set first makes removeAllEventListeners treat the application's notices like
    // any other ID, so that their listeners are released too.
    internalCustomListenerIDs_.clear();
    removeAllEventListeners();
}

// ---------------------------------------------------------------------------
// Adding

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        log("EventDispatcher::addEventListenerWithSceneGraphPriority error: listener or node is "
            "nullptr!");
        return;
    }
    // Registered also covers a listener still waiting in toAddedListeners_, so adding it twice
    // within one dispatch is refused as well.
    if (listener->isRegistered()) {
        log("EventDispatcher::addEventListenerWithSceneGraphPriority error: listener is already "
            "added!");
        return;
    }
    if (!listener->checkAvailable()) return;
    // Node, priority and flag must be in place before the listener is filed: the priority selects
    // the list, and the node is the key under which the listener is bound.
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (listener == nullptr) {
        log("EventDispatcher::addEventListenerWithFixedPriority error: listener is nullptr!");
        return;
    }
    // Priority 0 would send the listener to the scene-graph list, where it would need a node to be
    // ranked by.
    if (fixedPriority == 0) {
        log("EventDispatcher::addEventListenerWithFixedPriority error: priority 0 is reserved "
            "for listeners bound to nodes!");
        return;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher::addEventListenerWithFixedPriority error: listener is already "
            "added!");
        return;
    }
    if (!listener->checkAvailable()) return;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setRegistered(true);
    // The listener may still be paused from an earlier binding to a node. With no node left to
    // resume it, it has to start unpaused here.
    listener->setPaused(false);
    addEventListener(listener);
}

// Registers at fixed priority 1, so the callback runs after the listeners bound to nodes and after
// those with negative priorities. The listener is returned even if checkAvailable refuses it, and
// is then not registered.
EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (listener != nullptr && listener->checkAvailable()) {
        listener->setAssociatedNode(nullptr);
        listener->setFixedPriority(1);
        listener->setRegistered(true);
        listener->setPaused(false);
        addEventListener(listener);
    }
    return listener;
}

void EventDispatcher::addEventListener(EventListener* listener) {
    // A list must not change under a running walk, so a listener added during a dispatch is
    // queued. It does not hear the event in progress, only those sent after the queue has been
    // settled.
    if (inDispatch_ == 0) {
        registerListenerNow(listener);
    } else {
        toAddedListeners_.push_back(listener);
    }
    // This is the dispatcher's own reference, taken once whether the listener was filed or queued.
    // Filing a queued listener later must not retain it again.
    listener->retain();
}

// Files the listener under its ID and marks the matching half of that ID for sorting. It takes no
// reference and does not look at the dispatch depth, so applyPendingChanges can call it for queued
// listeners.
void EventDispatcher::registerListenerNow(EventListener* listener) {
    const EventListener::ListenerID& listenerID = listener->getListenerID();
    auto found = listenerMap_.find(listenerID);
    if (found == listenerMap_.end()) {
        found = listenerMap_.emplace(listenerID, std::make_unique<ListenerLists>()).first;
    }
    found->second->push_back(listener);

    if (listener->getFixedPriority() == 0) {
        setDirty(listenerID, SCENE_GRAPH_PRIORITY);
        Node* node = listener->getAssociatedNode();
        bindListenerToNode(node, listener);
        // A listener whose node is not running yet starts paused and waits for
        // resumeListenersOfNode. One whose node is running keeps the pause state it came with.
        if (!isNodeRunning(node)) listener->setPaused(true);
    } else {
        setDirty(listenerID, FIXED_PRIORITY);
    }
}

void EventDispatcher::bindListenerToNode(Node* node, EventListener* listener) {
    std::unique_ptr<std::vector<EventListener*>>& listeners = nodeListenersMap_[node];
    if (!listeners) {
        listeners = std::make_unique<std::vector<EventListener*>>();
        // Counts the tables that know the node, not its listeners: two listeners bound here raise
        // it by 1 in total. collectNodesWithListeners reads it to skip nodes without a lookup.
        ++node->boundListenerTables_;
    }
    listeners->push_back(listener);
}

void EventDispatcher::unbindListenerFromNode(Node* node, EventListener* listener) {
    auto found = nodeListenersMap_.find(node);
    if (found == nodeListenersMap_.end()) return;
    eraseOne(*found->second, listener);
    // The entry goes with its last listener, which keeps the node's counter balanced and lets
    // markNodeTreeDirty return early once no node is bound.
    if (found->second->empty()) {
        nodeListenersMap_.erase(found);
        --node->boundListenerTables_;
    }
}

// ---------------------------------------------------------------------------
// Removing

void EventDispatcher::takeOutListener(std::vector<EventListener*>* listeners,
                                      std::vector<EventListener*>::iterator position) {
    EventListener* listener = *position;
    // This reference is separate from the one taken when the listener was added. Outside a
    // dispatch it is given back below; during one it passes to toRemovedListeners_ and is released
    // when the slot is purged. The caller releases the other one.
    listener->retain();
    listener->setRegistered(false);
    // The node is forgotten at once, even during a dispatch, so that a slot left behind cannot
    // lead a walk to a node that may be destroyed in the meantime.
    if (Node* node = listener->getAssociatedNode()) {
        unbindListenerFromNode(node, listener);
        listener->setAssociatedNode(nullptr);
    }
    if (inDispatch_ == 0) {
        listeners->erase(position);
        listener->release();
    } else {
        // A running walk may still reach this slot; it stays, unregistered,
        // until the outermost dispatch ends.
        toRemovedListeners_.push_back(listener);
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr) return;
    // A listener removed earlier in this dispatch still sits in its list. Without this test, a
    // second removal would find it there and release it twice.
    if (std::find(toRemovedListeners_.begin(), toRemovedListeners_.end(), listener) !=
        toRemovedListeners_.end()) {
        return;
    }

    bool isFound = false;
    auto takeOutFrom = [&](std::vector<EventListener*>* listeners) {
        if (listeners == nullptr) return false;
        auto position = std::find(listeners->begin(), listeners->end(), listener);
        if (position == listeners->end()) return false;
        takeOutListener(listeners, position);
        return true;
    };

    // The search goes through the lists themselves, so a pointer that is not in any of them simply
    // falls through to the pending queue.
    for (auto entry = listenerMap_.begin(); entry != listenerMap_.end();) {
        ListenerLists* lists = entry->second.get();
        if (takeOutFrom(lists->getSceneGraphPriorityListeners())) {
            isFound = true;
            // The listener can still be read here, although takeOutListener has dropped it from
            // the list, because the reference from adding it is held until the release below.
            setDirty(listener->getListenerID(), SCENE_GRAPH_PRIORITY);
        } else if (takeOutFrom(lists->getFixedPriorityListeners())) {
            isFound = true;
            // Besides the order, the boundary between negative and positive priorities has to be
            // worked out again once a fixed listener is gone.
            setDirty(listener->getListenerID(), FIXED_PRIORITY);
        }

        // Outside a dispatch the last removal empties the entry, and its dirty flag goes with it.
        // During a dispatch the unregistered slot keeps the entry alive, so a walk's pointer to
        // these lists stays valid.
        if (lists->empty()) {
            priorityDirtyFlagMap_.erase(entry->first);
            entry = listenerMap_.erase(entry);
        } else {
            ++entry;
        }

        if (isFound) {
            listener->release();
            return;
        }
    }

    // Not filed yet: it may be waiting to be added.
    auto pending = std::find(toAddedListeners_.begin(), toAddedListeners_.end(), listener);
    // A queued listener holds only the reference from addEventListener, and no walk can see it, so
    // it can be erased at once even in the middle of a dispatch.
    if (pending != toAddedListeners_.end()) {
        listener->setRegistered(false);
        toAddedListeners_.erase(pending);
        listener->release();
    }
}

// The ID is taken by value, so it stays readable after the map entry, whose key the caller may
// have passed, has been erased.
void EventDispatcher::removeListenersById(EventListener::ListenerID listenerID) {
    auto found = listenerMap_.find(listenerID);
    if (found != listenerMap_.end()) {
        ListenerLists* lists = found->second.get();
        auto removeAll = [this](std::vector<EventListener*>* listeners) {
            if (listeners == nullptr) return;
            for (auto position = listeners->begin(); position != listeners->end();) {
                EventListener* listener = *position;
                listener->setRegistered(false);
                if (Node* node = listener->getAssociatedNode()) {
                    unbindListenerFromNode(node, listener);
                    listener->setAssociatedNode(nullptr);
                }
                // During a dispatch the slot keeps its place and its reference. It is not put into
                // toRemovedListeners_; purgeUnregisteredListeners erases and releases it when it
                // runs for this ID.
                if (inDispatch_ == 0) {
                    position = listeners->erase(position);
                    listener->release();
                } else {
                    ++position;
                }
            }
        };
        removeAll(lists->getSceneGraphPriorityListeners());
        removeAll(lists->getFixedPriorityListeners());

        priorityDirtyFlagMap_.erase(listenerID);

        // The lists may only be destroyed when no dispatch is running, since a walk further up the
        // call stack may hold a pointer to them.
        if (inDispatch_ == 0) {
            lists->clear();
            listenerMap_.erase(found);
        }
    }

    // Queued listeners of this ID are in no list yet. Left here, they would be filed after the
    // dispatch and outlive the removal.
    for (auto pending = toAddedListeners_.begin(); pending != toAddedListeners_.end();) {
        EventListener* listener = *pending;
        if (listener->getListenerID() == listenerID) {
            listener->setRegistered(false);
            pending = toAddedListeners_.erase(pending);
            listener->release();
        } else {
            ++pending;
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    removeListenersById(customEventName);
}

void EventDispatcher::removeListenersOfNode(Node* node, bool recursive) {
    // The node may be about to be destroyed, so its pointer must not linger in the ranking or
    // among the nodes waiting to be sorted.
    nodePriorityMap_.erase(node);
    dirtyNodes_.erase(node);

    auto found = nodeListenersMap_.find(node);
    if (found != nodeListenersMap_.end()) {
        // Each removal shrinks the node's list, so walk a copy.
        const std::vector<EventListener*> listeners = *found->second;
        for (EventListener* listener : listeners) removeEventListener(listener);
    }

    // Queued listeners are bound to their node only when they are filed, so nodeListenersMap_ does
    // not know them and they need a pass of their own.
    for (auto pending = toAddedListeners_.begin(); pending != toAddedListeners_.end();) {
        EventListener* listener = *pending;
        if (listener->getAssociatedNode() == node) {
            listener->setAssociatedNode(nullptr);
            listener->setRegistered(false);
            pending = toAddedListeners_.erase(pending);
            listener->release();
        } else {
            ++pending;
        }
    }

    if (recursive) {
        forEachChild(node, [this](Node* child) { removeListenersOfNode(child, true); });
    }
}

// Keeps the IDs in internalCustomListenerIDs_ and removes the listeners of the others. The IDs are
// gathered first because each removal may erase an entry from the map being read.
void EventDispatcher::removeAllEventListeners() {
    bool cleanMap = true;
    std::vector<EventListener::ListenerID> types;
    types.reserve(listenerMap_.size());
    for (const auto& entry : listenerMap_) {
        if (internalCustomListenerIDs_.count(entry.first) != 0) {
            cleanMap = false;
        } else {
            types.push_back(entry.first);
        }
    }
    for (const auto& type : types) removeListenersById(type);

    if (inDispatch_ == 0 && cleanMap && !listenerMap_.empty()) listenerMap_.clear();
}

// ---------------------------------------------------------------------------
// Pausing and node order

void EventDispatcher::pauseListenersOfNode(Node* node, bool recursive) {
    auto found = nodeListenersMap_.find(node);
    if (found != nodeListenersMap_.end()) {
        for (EventListener* listener : *found->second) listener->setPaused(true);
    }
    // Listeners added to this node during the current dispatch are still in the queue, so the
    // pause has to reach them there as well.
    for (EventListener* listener : toAddedListeners_) {
        if (listener->getAssociatedNode() == node) listener->setPaused(true);
    }
    if (recursive) {
        forEachChild(node, [this](Node* child) { pauseListenersOfNode(child, true); });
    }
}

void EventDispatcher::resumeListenersOfNode(Node* node, bool recursive) {
    auto found = nodeListenersMap_.find(node);
    if (found != nodeListenersMap_.end()) {
        for (EventListener* listener : *found->second) listener->setPaused(false);
    }
    for (EventListener* listener : toAddedListeners_) {
        if (listener->getAssociatedNode() == node) listener->setPaused(false);
    }
    // The node may have just joined the running scene, and its listeners then still hold the place
    // given to nodes outside it. Marking the tree has them ranked again at the next dispatch.
    markNodeTreeDirty(node);
    if (recursive) {
        forEachChild(node, [this](Node* child) { resumeListenersOfNode(child, true); });
    }
}

void EventDispatcher::markNodeTreeDirty(Node* node) {
    // No node has listeners: there is nothing to re-sort.
    if (nodeListenersMap_.empty()) return;
    collectNodesWithListeners(node);
}

// Called for every node whose drawing order changes, often many per frame:
// a plain recursion, with no callable and no table lookup per node.
void EventDispatcher::collectNodesWithListeners(Node* node) {
    // A node may carry listeners of another dispatcher too: those are
    // skipped when the dirty nodes are sorted.
    if (node->boundListenerTables_ != 0) dirtyNodes_.insert(node);
    // The whole subtree is walked even when this node has no listeners, because moving a node in
    // the drawing order moves all its descendants with it.
    for (Node* child : node->getChildren()) collectNodesWithListeners(child);
}

// Changes a filed fixed-priority listener only. One that is bound to a node or still queued is not
// found here and keeps its priority.
void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr) return;
    if (fixedPriority == 0) {
        log("EventDispatcher::setPriority error: priority 0 is reserved for listeners bound to "
            "nodes!");
        return;
    }
    for (const auto& entry : listenerMap_) {
        std::vector<EventListener*>* fixed = entry.second->getFixedPriorityListeners();
        if (fixed == nullptr) continue;
        if (std::find(fixed->begin(), fixed->end(), listener) == fixed->end()) continue;
        // Setting the same priority again leaves the list clean and so costs no sort at the next
        // dispatch.
        if (listener->getFixedPriority() != fixedPriority) {
            listener->setFixedPriority(fixedPriority);
            setDirty(listener->getListenerID(), FIXED_PRIORITY);
        }
        return;
    }
}

// ---------------------------------------------------------------------------
// Sorting

void EventDispatcher::setDirty(const EventListener::ListenerID& listenerID, uint32_t flag) {
    auto found = priorityDirtyFlagMap_.find(listenerID);
    if (found == priorityDirtyFlagMap_.end()) {
        priorityDirtyFlagMap_.emplace(listenerID, flag);
    } else {
        // The two kinds are separate bits, so an ID can wait for both sorts, and marking one kind
        // never cancels the other.
        found->second |= flag;
    }
}

// Turns dirty nodes into dirty IDs. A node moved many times since the last dispatch is handled
// once here, and only the IDs its listeners use are sorted again.
void EventDispatcher::flagDirtyNodeListeners() {
    if (dirtyNodes_.empty()) return;
    for (Node* node : dirtyNodes_) {
        auto found = nodeListenersMap_.find(node);
        if (found == nodeListenersMap_.end()) continue;
        for (EventListener* listener : *found->second) {
            setDirty(listener->getListenerID(), SCENE_GRAPH_PRIORITY);
        }
    }
    dirtyNodes_.clear();
}

void EventDispatcher::sortListenersById(const EventListener::ListenerID& listenerID) {
    auto found = priorityDirtyFlagMap_.find(listenerID);
    // This is the usual path: an ID without changes since its last sort costs one lookup per
    // dispatch.
    if (found == priorityDirtyFlagMap_.end() || found->second == NONE) return;

    const uint32_t flags = found->second;
    // Cleared before sorting, so the branch for a missing scene can put its flag back without it
    // being wiped afterwards.
    found->second = NONE;
    if (flags & FIXED_PRIORITY) sortFixedPriorityListeners(listenerID);
    if (flags & SCENE_GRAPH_PRIORITY) {
        if (Node* scene = runningScene()) {
            sortSceneGraphListeners(listenerID, scene);
        } else {
            // The order depends on the running scene: sort once there is one.
            found->second = SCENE_GRAPH_PRIORITY;
        }
    }
}

void EventDispatcher::sortFixedPriorityListeners(const EventListener::ListenerID& listenerID) {
    auto found = listenerMap_.find(listenerID);
    if (found == listenerMap_.end()) return;
    std::vector<EventListener*>* fixed = found->second->getFixedPriorityListeners();
    if (fixed == nullptr) return;

    // The sort is stable, so listeners of equal priority keep the order they had, which for new
    // ones is the order in which they were added.
    std::stable_sort(fixed->begin(), fixed->end(), [](EventListener* a, EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    });

    // Finds the first listener that is not negative, where the walks pause for the scene-graph
    // listeners. Priorities -5, -1, 2 and 7 give index 2: two listeners run before the scene graph
    // and two after it.
    int64_t index = 0;
    for (EventListener* listener : *fixed) {
        if (listener->getFixedPriority() >= 0) break;
        ++index;
    }
    found->second->setGt0Index(index);
}

void EventDispatcher::sortSceneGraphListeners(const EventListener::ListenerID& listenerID,
                                              Node* root) {
    auto found = listenerMap_.find(listenerID);
    if (found == listenerMap_.end()) return;
    std::vector<EventListener*>* sceneGraph = found->second->getSceneGraphPriorityListeners();
    if (sceneGraph == nullptr) return;

    nodePriorityIndex_ = 0;
    // Ranks are rebuilt from the current tree for each ID that is sorted, so nothing is left over
    // from nodes that have moved or gone since.
    nodePriorityMap_.clear();
    computeNodePriorities(root, true);

    // Nodes outside the running scene rank 0: their listeners come last.
    std::stable_sort(sceneGraph->begin(), sceneGraph->end(),
                     [this](EventListener* a, EventListener* b) {
                         // Higher ranks come first, so the node drawn last is asked first. Ranks
                         // start at 1, and looking up an unranked node yields 0. A slot whose
                         // listener was removed in the current dispatch has a null node and sinks
                         // to the end in the same way.
                         return nodePriorityMap_[a->getAssociatedNode()] >
                                nodePriorityMap_[b->getAssociatedNode()];
                     });
}

// ---------------------------------------------------------------------------
// Dispatching

EventListener::ListenerID EventDispatcher::listenerIdForEvent(Event* event) {
    switch (event->getType()) {
        case Event::Type::KEYBOARD:
            return kListenerIdKeyboard;
        case Event::Type::ACCELERATION:
            return kListenerIdAcceleration;
        case Event::Type::MOUSE:
            return kListenerIdMouse;
        case Event::Type::FOCUS:
            return kListenerIdFocus;
        case Event::Type::GAME_CONTROLLER:
            return kListenerIdController;
        case Event::Type::CUSTOM:
            // The event's name is the ID itself, so a custom listener is reached only when its ID
            // equals the name exactly.
            return static_cast<EventCustom*>(event)->getEventName();
        case Event::Type::TOUCH:
            // Touches go to two kinds of listener with separate IDs, so no single ID fits.
            // dispatchTouchEvent and applyPendingChanges name both themselves.
            break;
    }
    return {};
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!isEnabled_ || event == nullptr) return;

    // Senders keep some events and send them again (controller changes, the
    // frame notices); a stop or a target left from the last dispatch must not
    // carry over into this one.
    event->isStopped_ = false;
    event->currentTarget_ = nullptr;

    // Must come before any sortListenersById call, which sees only dirty IDs and knows nothing of
    // dirty nodes.
    flagDirtyNodeListeners();
    // From here to the end of the function, additions and removals are deferred. The guard lowers
    // the depth on each return path, including the touch branch below.
    DispatchGuard guard(inDispatch_);

    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }

    const EventListener::ListenerID listenerID = listenerIdForEvent(event);
    sortListenersById(listenerID);

    auto found = listenerMap_.find(listenerID);
    if (found != listenerMap_.end()) {
        // A step returns true to end the walk. Here that happens once a listener has stopped the
        // event.
        auto step = [event](EventListener* listener) {
            event->currentTarget_ = listener->getAssociatedNode();
            if (listener->getOnEvent()) listener->getOnEvent()(event);
            return event->isStopped();
        };
        // Mouse events depend on which camera sees the node, so they take the walk that visits the
        // cameras; the remaining kinds go through the list once.
        if (event->getType() == Event::Type::MOUSE) {
            dispatchToListenersPerCamera(found->second.get(), step);
        } else {
            dispatchToListeners(found->second.get(), step);
        }
    }

    applyPendingChanges(event);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    // The event lives on the stack and is gone when this returns, so listeners must not hold on to
    // it. The user data is passed on as a bare pointer.
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchToListeners(ListenerLists* listeners, const ListenerStep& onEvent) {
    std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();
    std::vector<EventListener*>* sceneGraph = listeners->getSceneGraphPriorityListeners();

    // Lists do not shrink while a dispatch runs (removed listeners stay, and
    // are skipped as unregistered), but a nested dispatch may re-sort them, so
    // the walks go by index.
    size_t i = 0;
    if (fixed != nullptr) {
        // The boundary is read anew on each step, because a nested dispatch may sort the list and
        // move it, and the size caps it against running past the end. With priorities -2, -1 and 3
        // this loop covers slots 0 and 1 and leaves i at 2 for the last loop.
        for (; i < std::min(static_cast<size_t>(listeners->getGt0Index()), fixed->size()); ++i) {
            EventListener* listener = (*fixed)[i];
            if (isEligible(listener) && onEvent(listener)) return;
        }
    }
    if (sceneGraph != nullptr) {
        const size_t end = sceneGraph->size();
        for (size_t j = 0; j < end; ++j) {
            EventListener* listener = (*sceneGraph)[j];
            if (isEligible(listener) && onEvent(listener)) return;
        }
    }
    if (fixed != nullptr) {
        const size_t end = fixed->size();
        // Continues from where the first loop stopped rather than from 0, so the negative
        // listeners are not asked a second time.
        for (; i < end; ++i) {
            EventListener* listener = (*fixed)[i];
            if (isEligible(listener) && onEvent(listener)) return;
        }
    }
}

void EventDispatcher::dispatchToListenersPerCamera(ListenerLists* listeners,
                                                   const ListenerStep& onEvent) {
    // Same three stages as dispatchToListeners, but the middle one runs once for each visible
    // camera. Fixed-priority listeners have no node to test against a camera and are asked once.
    std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();

    size_t i = 0;
    if (fixed != nullptr) {
        for (; i < std::min(static_cast<size_t>(listeners->getGt0Index()), fixed->size()); ++i) {
            EventListener* listener = (*fixed)[i];
            if (isEligible(listener) && onEvent(listener)) return;
        }
    }
    // True means that a step ended the walk, in which case the positive priorities are not asked
    // either.
    if (listeners->getSceneGraphPriorityListeners() != nullptr &&
        dispatchSceneGraphPerCamera(listeners, onEvent)) {
        return;
    }
    if (fixed != nullptr) {
        const size_t end = fixed->size();
        for (; i < end; ++i) {
            EventListener* listener = (*fixed)[i];
            if (isEligible(listener) && onEvent(listener)) return;
        }
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    // Both IDs are sorted before a callback runs, since the two walks below belong to the same
    // event.
    sortListenersById(kListenerIdTouchOneByOne);
    sortListenersById(kListenerIdTouchAllAtOnce);

    auto oneByOneEntry = listenerMap_.find(kListenerIdTouchOneByOne);
    auto allAtOnceEntry = listenerMap_.find(kListenerIdTouchAllAtOnce);
    // These pointers are held across all callbacks. That works because removal during a dispatch
    // leaves the slots in place, so neither entry becomes empty and gets erased.
    ListenerLists* oneByOneListeners =
        oneByOneEntry != listenerMap_.end() ? oneByOneEntry->second.get() : nullptr;
    ListenerLists* allAtOnceListeners =
        allAtOnceEntry != listenerMap_.end() ? allAtOnceEntry->second.get() : nullptr;
    if (oneByOneListeners == nullptr && allAtOnceListeners == nullptr) return;

    // What is left for the all-at-once listeners once one-by-one listeners
    // have swallowed their fingers.
    const bool isNeedsMutableSet = oneByOneListeners != nullptr && allAtOnceListeners != nullptr;
    // Copied, so that the loop over the fingers does not depend on what callbacks do to the event.
    const std::vector<Touch*> originalTouches = event->getTouches();
    std::vector<Touch*> mutableTouches = originalTouches;
    const EventTouch::EventCode code = event->getEventCode();

    if (oneByOneListeners != nullptr) {
        // Position of the current touch within mutableTouches, which shrinks as touches are
        // swallowed. With touches A, B and C, swallowing A leaves B and C and the cursor at 0,
        // which is now B. If B is not swallowed, the cursor moves to 1, which is C.
        size_t cursor = 0;
        for (Touch* touch : originalTouches) {
            bool isSwallowed = false;
            auto onTouchEvent = [&](EventListener* l) {
                auto* listener = dynamic_cast<EventListenerTouchOneByOne*>(l);
                // The scene-graph walk picks its listeners before the first callback, so one
                // removed by an earlier callback has to be caught here.
                if (listener == nullptr || !listener->isRegistered()) return false;
                event->currentTarget_ = listener->getAssociatedNode();

                bool isClaimed = false;
                std::vector<Touch*>& claimed = listener->getClaimedTouches();
                if (code == EventTouch::EventCode::BEGAN) {
                    if (listener->onTouchBegan) {
                        isClaimed = listener->onTouchBegan(touch, event);
                        // The callback may have removed its own listener. A claim is then not
                        // recorded, since no later phase will reach that listener.
                        if (isClaimed && listener->isRegistered()) claimed.push_back(touch);
                    }
                } else if (std::find(claimed.begin(), claimed.end(), touch) != claimed.end()) {
                    // Later phases reach only a listener that claimed this touch when it began.
                    // The match is by pointer, so the sender must use the same Touch object from
                    // beginning to end.
                    isClaimed = true;
                    switch (code) {
                        case EventTouch::EventCode::MOVED:
                            if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                            break;
                        case EventTouch::EventCode::ENDED:
                            if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                            // The finger is gone, so the claim is dropped. Otherwise a later touch
                            // that uses the same object would seem to be claimed already.
                            if (listener->isRegistered()) eraseOne(claimed, touch);
                            break;
                        case EventTouch::EventCode::CANCELLED:
                            if (listener->onTouchCancelled) {
                                listener->onTouchCancelled(touch, event);
                            }
                            if (listener->isRegistered()) eraseOne(claimed, touch);
                            break;
                        // Handled by the branch above, so this case is never reached.
                        case EventTouch::EventCode::BEGAN:
                            break;
                    }
                }

                if (event->isStopped()) {
                    // Pending changes are settled here because the function returns right after
                    // the walk when the event is stopped. Settling may destroy lists and
                    // listeners, so true must follow at once, and the walks return without reading
                    // a list again.
                    applyPendingChanges(event);
                    return true;
                }
                if (isClaimed && listener->isRegistered() && listener->isSwallowTouches()) {
                    // Without all-at-once listeners there is no second walk to keep the touch
                    // from. Returning true is then enough, as it hides the touch from the
                    // one-by-one listeners that follow.
                    if (isNeedsMutableSet) {
                        mutableTouches.erase(mutableTouches.begin() +
                                             static_cast<std::ptrdiff_t>(cursor));
                        isSwallowed = true;
                    }
                    return true;
                }
                return false;
            };

            dispatchToListenersPerCamera(oneByOneListeners, onTouchEvent);
            if (event->isStopped()) return;
            // Only a touch that is still in mutableTouches takes up a position there.
            if (!isSwallowed) ++cursor;
        }
    }

    // These listeners get the remaining touches together in one call, and none at all when each
    // touch was swallowed. Without one-by-one listeners the set is complete.
    if (allAtOnceListeners != nullptr && !mutableTouches.empty()) {
        auto onTouchesEvent = [&](EventListener* l) {
            auto* listener = dynamic_cast<EventListenerTouchAllAtOnce*>(l);
            if (listener == nullptr || !listener->isRegistered()) return false;
            event->currentTarget_ = listener->getAssociatedNode();
            switch (code) {
                case EventTouch::EventCode::BEGAN:
                    if (listener->onTouchesBegan) listener->onTouchesBegan(mutableTouches, event);
                    break;
                case EventTouch::EventCode::MOVED:
                    if (listener->onTouchesMoved) listener->onTouchesMoved(mutableTouches, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (listener->onTouchesEnded) listener->onTouchesEnded(mutableTouches, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (listener->onTouchesCancelled) {
                        listener->onTouchesCancelled(mutableTouches, event);
                    }
                    break;
            }
            if (event->isStopped()) {
                applyPendingChanges(event);
                return true;
            }
            return false;
        };

        dispatchToListenersPerCamera(allAtOnceListeners, onTouchesEvent);
        // A stopped event has already been settled inside the walk.
        if (event->isStopped()) return;
    }

    applyPendingChanges(event);
}

// ---------------------------------------------------------------------------
// Settling changes made during a dispatch

void EventDispatcher::applyPendingChanges(Event* event) {
    // The guard still counts the dispatch that is ending, so 1 means the outermost one. Inside a
    // nested dispatch the outer walk still needs its slots, and the changes wait for it.
    if (inDispatch_ > 1) return;

    if (event->getType() == Event::Type::TOUCH) {
        purgeUnregisteredListeners(kListenerIdTouchOneByOne);
        purgeUnregisteredListeners(kListenerIdTouchAllAtOnce);
    } else {
        purgeUnregisteredListeners(listenerIdForEvent(event));
    }

    // Entries emptied by the purge are dropped before queued listeners are filed, which creates a
    // new entry when the ID has none.
    for (auto entry = listenerMap_.begin(); entry != listenerMap_.end();) {
        if (entry->second->empty()) {
            priorityDirtyFlagMap_.erase(entry->first);
            entry = listenerMap_.erase(entry);
        } else {
            ++entry;
        }
    }

    if (!toAddedListeners_.empty()) {
        std::vector<EventListener*> added;
        // Swapping empties the queue before filing begins, so a change to it meanwhile cannot
        // disturb the loop. The swap also gives the reserved capacity away, hence the new reserve.
        added.swap(toAddedListeners_);
        toAddedListeners_.reserve(kPendingCapacity);
        // Calls registerListenerNow directly: addEventListener would see the depth still at 1 and
        // queue the listener again, and it would take a second reference.
        for (EventListener* listener : added) registerListenerNow(listener);
    }

    // The purge above covered only this event's IDs. What remains are listeners of other IDs that
    // were removed with removeEventListener during the dispatch.
    if (!toRemovedListeners_.empty()) flushPendingRemovals();
}

void EventDispatcher::purgeUnregisteredListeners(const EventListener::ListenerID& listenerID) {
    auto found = listenerMap_.find(listenerID);
    if (found == listenerMap_.end()) return;
    ListenerLists* lists = found->second.get();

    auto purge = [this](std::vector<EventListener*>* listeners) {
        if (listeners == nullptr) return;
        for (auto position = listeners->begin(); position != listeners->end();) {
            EventListener* listener = *position;
            if (listener->isRegistered()) {
                ++position;
                continue;
            }
            position = listeners->erase(position);
            // Takes the listener off the removal queue as well, so that flushPendingRemovals does
            // not release it again. Whether it was removed singly or by ID, exactly one reference
            // is left at this point, and the next line gives it back.
            eraseOne(toRemovedListeners_, listener);
            listener->release();
        }
    };
    purge(lists->getSceneGraphPriorityListeners());
    purge(lists->getFixedPriorityListeners());

    if (lists->getSceneGraphPriorityListeners() != nullptr &&
        lists->getSceneGraphPriorityListeners()->empty()) {
        lists->clearSceneGraphListeners();
    }
    if (lists->getFixedPriorityListeners() != nullptr &&
        lists->getFixedPriorityListeners()->empty()) {
        // Dropping the empty list also resets its boundary index.
        lists->clearFixedListeners();
    }
}

void EventDispatcher::flushPendingRemovals() {
    std::vector<EventListener*> removed;
    // Works on a swapped-out list, because a release may destroy a listener and run code that
    // touches the queue.
    removed.swap(toRemovedListeners_);
    toRemovedListeners_.reserve(kPendingCapacity);

    for (EventListener* listener : removed) {
        auto found = listenerMap_.find(listener->getListenerID());
        if (found != listenerMap_.end()) {
            ListenerLists* lists = found->second.get();
            if (auto* sceneGraph = lists->getSceneGraphPriorityListeners()) {
                // The ID says which entry held the listener but not which of its two lists, so
                // both are tried; eraseOne ignores a miss.
                eraseOne(*sceneGraph, listener);
                if (sceneGraph->empty()) lists->clearSceneGraphListeners();
            }
            if (auto* fixed = lists->getFixedPriorityListeners()) {
                eraseOne(*fixed, listener);
                if (fixed->empty()) lists->clearFixedListeners();
            }
        }
        // Gives back the reference that takeOutListener kept for the queue.
        listener->release();
    }
}

// ---------------------------------------------------------------------------
// Scene graph access

bool EventDispatcher::isNodeRunning(Node* node) {
    return node->isRunning();
}

void EventDispatcher::forEachChild(Node* node, const std::function<void(Node*)>& visit) {
    const std::vector<Node*>& children = node->getChildren();
    // Goes by index and reads the size at each step, so a visit that adds a child does not leave
    // the loop with a dead iterator.
    for (size_t i = 0; i < children.size(); ++i) visit(children[i]);
}

Node* EventDispatcher::runningScene() {
    Director* director = Director::getInstance();
    // The Director is null while it shuts down, when listeners may still be removed; that counts
    // as having no scene.
    return director != nullptr ? director->getRunningScene() : nullptr;
}

void EventDispatcher::computeNodePriorities(Node* node, bool isRoot) {
    // Numbers follow the drawing walk: children behind the node, the node,
    // the children in front of it.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // Relies on the children having just been sorted: the first one whose local z order is not
    // negative ends the part drawn behind the node.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        computeNodePriorities(children[i], false);
    }
    // Only nodes with listeners are ranked, but the walk still goes through the rest, since their
    // descendants may have some.
    if (nodeListenersMap_.count(node) != 0) {
        globalZOrderNodeMap_[node->getGlobalZOrder()].push_back(node);
    }
    for (; i < children.size(); ++i) computeNodePriorities(children[i], false);

    // The recursive calls only collect nodes into the shared map. Numbering waits for the
    // outermost call, because a global z order can move a node ahead of others anywhere in the
    // tree.
    if (!isRoot) return;

    // Then by global z order: a node drawn later gets a higher number, and
    // higher numbers are asked first.
    std::vector<float> globalZOrders;
    globalZOrders.reserve(globalZOrderNodeMap_.size());
    for (const auto& entry : globalZOrderNodeMap_) globalZOrders.push_back(entry.first);
    std::stable_sort(globalZOrders.begin(), globalZOrders.end());
    for (float globalZOrder : globalZOrders) {
        for (Node* ordered : globalZOrderNodeMap_[globalZOrder]) {
            // Suppose the walk meets A, B and C with global z orders 0, 1 and 0. The groups are A,
            // C and then B, so A gets 1, C gets 2 and B gets 3, and the listeners are asked in the
            // order B, C, A.
            nodePriorityMap_[ordered] = ++nodePriorityIndex_;
        }
    }
    // The map is shared by the whole recursion and must be empty before the next sort, or nodes
    // from this one would be ranked again.
    globalZOrderNodeMap_.clear();
}

// Asks the scene-graph listeners once for each visible camera that sees their node, and returns
// true when a step ended the walk. Without a running scene or without cameras nobody is asked, and
// false lets the caller go on to the positive priorities.
bool EventDispatcher::dispatchSceneGraphPerCamera(ListenerLists* listeners,
                                                  const ListenerStep& onEvent) {
    Director* director = Director::getInstance();
    Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    if (scene == nullptr) return false;

    // Fixes who may be asked, and in which order, before the first callback, so a nested dispatch
    // that sorts the list does not affect this walk. The pointers are not retained: removal during
    // a dispatch keeps each listener alive until the changes are settled.
    std::vector<EventListener*> snapshot;
    for (EventListener* listener : *listeners->getSceneGraphPriorityListeners()) {
        if (isEligible(listener)) snapshot.push_back(listener);
    }

    // A copy holding each camera: callbacks may add cameras to the scene or
    // take them out of it.
    std::vector<Camera*> cameras = scene->getCameras();
    if (cameras.empty()) {
        Camera::setVisitingCamera(nullptr);
        return false;
    }
    // Keeps a camera that a callback takes out of the scene alive until the walk is over; each is
    // released once below.
    for (Camera* camera : cameras) camera->retain();

    bool stopped = false;
    // The camera drawn last is asked first.
    for (auto camera = cameras.rbegin(); camera != cameras.rend() && !stopped; ++camera) {
        if (!(*camera)->isVisible()) continue;
        // Published so that callbacks can find out which camera they are being asked for.
        Camera::setVisitingCamera(*camera);
        const auto cameraFlag = static_cast<unsigned short>((*camera)->getCameraFlag());
        for (EventListener* listener : snapshot) {
            // A listener removed meanwhile has lost its node.
            Node* node = listener->getAssociatedNode();
            // The mask has one bit per camera flag. A node with mask 3 matches the cameras with
            // flags 1 and 2, so its listener is asked once for each of them unless a step ends the
            // walk first.
            if (node == nullptr || (node->getCameraMask() & cameraFlag) == 0) continue;
            if (onEvent(listener)) {
                stopped = true;
                break;
            }
        }
    }
    // Reset on the way out of the loop, stopped or not, so that no pointer remains to a camera
    // that the releases below may destroy.
    Camera::setVisitingCamera(nullptr);

    for (Camera* camera : cameras) camera->release();
    return stopped;
}

}  // namespace engine
