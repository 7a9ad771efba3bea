#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/EventListener.h"
#include "engine/base/Ref.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

// Keeps the registered listeners and delivers each event to the listeners
// filed under the event's identifier, in this order: negative fixed
// priorities (lowest first), listeners bound to nodes (front-most drawn node
// first), positive fixed priorities (lowest first). Equal keys keep the order
// of registration.
//
// Callbacks may add and remove listeners and dispatch further events; such
// changes take effect when the outermost dispatch ends. Main thread only.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // While disabled, dispatching does nothing; listeners can still be added
    // and removed.
    void setEnabled(bool enabled) { isEnabled_ = enabled; }
    bool isEnabled() const { return isEnabled_; }

    // Files `listener` bound to `node`: it is ordered by where the node is
    // drawn, paused while the node is not running and dropped with the node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Files `listener` with a fixed, non-zero priority.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Files a new custom listener with priority 1 and answers it (autoreleased).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeListenersOfNode(Node* node, bool recursive = false);
    // Drops every listener except those of the protected identifiers (the
    // application's foreground, background and renderer-recreated notices).
    void removeAllEventListeners();

    void pauseListenersOfNode(Node* node, bool recursive = false);
    void resumeListenersOfNode(Node* node, bool recursive = false);
    // Notes that the drawing order of the node's subtree may have changed.
    void markNodeTreeDirty(Node* node);

    // Changes the priority of a filed fixed-priority listener.
    void setPriority(EventListener* listener, int fixedPriority);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    // The listeners of one identifier.
    class ListenerLists {
    public:
        ListenerLists();
        ~ListenerLists();

        size_t size() const;
        bool empty() const;
        void push_back(EventListener* listener);
        void clearSceneGraphListeners();
        void clearFixedListeners();
        void clear();

        std::vector<EventListener*>* getFixedPriorityListeners() const {
            return fixedListeners_.get();
        }
        std::vector<EventListener*>* getSceneGraphPriorityListeners() const {
            return sceneGraphListeners_.get();
        }
        // How many entries at the front of the sorted fixed-priority list have
        // a negative priority.
        int64_t getGt0Index() const { return gt0Index_; }
        void setGt0Index(int64_t index) { gt0Index_ = index; }

    private:
        std::unique_ptr<std::vector<EventListener*>> fixedListeners_;
        std::unique_ptr<std::vector<EventListener*>> sceneGraphListeners_;
        int64_t gt0Index_ = 0;
    };

private:
    enum DirtyFlag : uint32_t {
        NONE = 0,
        FIXED_PRIORITY = 1 << 0,
        SCENE_GRAPH_PRIORITY = 1 << 1,
        ALL = FIXED_PRIORITY | SCENE_GRAPH_PRIORITY,
    };
    // Answers true to stop the walk.
    using ListenerStep = std::function<bool(EventListener*)>;

    void addEventListener(EventListener* listener);
    void registerListenerNow(EventListener* listener);
    void bindListenerToNode(Node* node, EventListener* listener);
    void unbindListenerFromNode(Node* node, EventListener* listener);
    void collectNodesWithListeners(Node* node);
    void takeOutListener(std::vector<EventListener*>* listeners,
                         std::vector<EventListener*>::iterator position);
    void removeListenersById(EventListener::ListenerID listenerID);

    void setDirty(const EventListener::ListenerID& listenerID, uint32_t flag);
    void flagDirtyNodeListeners();
    void sortListenersById(const EventListener::ListenerID& listenerID);
    void sortFixedPriorityListeners(const EventListener::ListenerID& listenerID);
    void sortSceneGraphListeners(const EventListener::ListenerID& listenerID, Node* root);

    static EventListener::ListenerID listenerIdForEvent(Event* event);
    void dispatchToListeners(ListenerLists* listeners, const ListenerStep& onEvent);
    void dispatchToListenersPerCamera(ListenerLists* listeners, const ListenerStep& onEvent);
    void dispatchTouchEvent(EventTouch* event);

    void applyPendingChanges(Event* event);
    void purgeUnregisteredListeners(const EventListener::ListenerID& listenerID);
    void flushPendingRemovals();

    // Everything the dispatcher asks of the scene graph.
    static bool isNodeRunning(Node* node);
    static void forEachChild(Node* node, const std::function<void(Node*)>& visit);
    static Node* runningScene();
    void computeNodePriorities(Node* node, bool isRoot);
    bool dispatchSceneGraphPerCamera(ListenerLists* listeners, const ListenerStep& onEvent);

    std::unordered_map<EventListener::ListenerID, std::unique_ptr<ListenerLists>> listenerMap_;
    std::unordered_map<EventListener::ListenerID, uint32_t> priorityDirtyFlagMap_;
    std::unordered_map<Node*, std::unique_ptr<std::vector<EventListener*>>> nodeListenersMap_;
    std::unordered_map<Node*, int> nodePriorityMap_;
    std::unordered_map<float, std::vector<Node*>> globalZOrderNodeMap_;
    std::vector<EventListener*> toAddedListeners_;
    std::vector<EventListener*> toRemovedListeners_;
    std::set<Node*> dirtyNodes_;
    int inDispatch_ = 0;
    bool isEnabled_ = false;
    int nodePriorityIndex_ = 0;
    std::set<std::string> internalCustomListenerIDs_;
};

}  // namespace engine
