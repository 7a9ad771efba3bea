/*
 * Checks in which order an EventDispatcher calls its listeners and when adding, removing or
 * pausing one takes effect. Most tests use a private dispatcher for priorities, changes during a
 * dispatch, touch claiming and reused events; the last fixture runs a scene in the shared Director
 * to test drawing order and cameras. Callbacks append names to a log, and a token captured by the
 * custom listeners tells how many of them still exist. Listeners are autoreleased, so a test
 * clears the pool before that count reflects the dispatcher's references alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventController.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerController.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using engine::Event;
using engine::EventCustom;
using engine::EventDispatcher;
using engine::EventListener;
using engine::EventListenerCustom;

// A node that believes it is in the running scene, so that listeners bound
// to it are live. The caller owns the returned reference.
engine::Node* runningNode() {
    engine::Node* node = engine::Node::create();
    // The node comes autoreleased, and tests clear the pool while they still use it.
    node->retain();
    node->onEnter();
    return node;
}

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher = new EventDispatcher();
        // A disabled dispatcher files listeners but delivers nothing, so it is switched on
        // explicitly.
        dispatcher->setEnabled(true);
    }
    void TearDown() override {
        // Goes before the nodes, since its listeners may still be bound to them.
        dispatcher->release();
        for (engine::Node* node : nodes_) node->release();
        // Destroys listeners the pool still holds. Their closures refer to this fixture, so they
        // should not wait for a later test.
        engine::PoolManager::destroyInstance();
    }

    // Node i, made on first use; it outlives the dispatcher.
    engine::Node* node(size_t i) {
        while (nodes_.size() <= i) nodes_.push_back(runningNode());
        // Asking for node 3 first creates nodes 0 to 3. The vector stores pointers, so nodes
        // handed out earlier stay valid when it grows.
        return nodes_[i];
    }

    // Ends the "frame": the pool lets go of every autoreleased listener, so
    // the dispatcher's reference is the one that keeps them alive.
    void endFrame() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A custom listener that logs `name`, runs `extra` and holds a share of
    // `alive_` for as long as it exists.
    EventListenerCustom* makeListener(const std::string& event, const std::string& name,
                                      std::function<void(EventCustom*)> extra = nullptr) {
        // The token is a copy of the shared pointer, so it raises the use count until the closure
        // is destroyed. The name is logged before the extra function runs, which lets that
        // function judge by the log's size whether it is the first call.
        return EventListenerCustom::create(event,
                                           [this, name, extra, token = alive_](EventCustom* e) {
                                               log.push_back(name);
                                               if (extra) extra(e);
                                           });
    }
    EventListenerCustom* addFixed(const std::string& event, const std::string& name, int priority,
                                  std::function<void(EventCustom*)> extra = nullptr) {
        EventListenerCustom* listener = makeListener(event, name, std::move(extra));
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        // A borrowed pointer: after the pool is cleared it is valid only as long as the dispatcher
        // keeps the listener.
        return listener;
    }
    EventListenerCustom* addOnNode(const std::string& event, const std::string& name,
                                   engine::Node* node,
                                   std::function<void(EventCustom*)> extra = nullptr) {
        EventListenerCustom* listener = makeListener(event, name, std::move(extra));
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // Subtracts the fixture's own share: with three listeners the use count is 4 and the answer 3.
    // Listeners not built by makeListener carry no token and are not counted.
    long liveListeners() const { return alive_.use_count() - 1; }

    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> log;

private:
    // The integer is never read; only the number of owners matters.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Holds one reference to each node, given back in TearDown.
    std::vector<engine::Node*> nodes_;
};

using Log = std::vector<std::string>;

// Registration is shuffled on purpose. Negative priorities run first (-3, -1), then the two
// node-bound listeners, then the positive ones. "5a" precedes "5b" because equal priorities keep
// the order in which they were added.
TEST_F(EventDispatcherTest, NegativeThenNodeBoundThenPositiveEqualKeysInRegistrationOrder) {
    addFixed("e", "5a", 5);
    addOnNode("e", "nodeA", node(0));
    addFixed("e", "-1", -1);
    addFixed("e", "5b", 5);
    addOnNode("e", "nodeB", node(1));
    addFixed("e", "-3", -3);
    dispatcher->addCustomEventListener("e", [this](EventCustom*) { log.push_back("custom"); });
    addFixed("e", "1", 1);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (Log{"-3", "-1", "nodeA", "nodeB", "custom", "1", "5a", "5b"}));
}

TEST_F(EventDispatcherTest, CallbacksGetTheUserDataAndTheListenersNode) {
    int payload = 0;
    void* seenData = nullptr;
    // Starts as a real node, so finding null afterwards proves that the callback ran and that a
    // fixed listener has no target.
    engine::Node* seenTarget = node(3);
    engine::Node* nodeTarget = nullptr;
    addFixed("e", "fixed", 1, [&](EventCustom* e) {
        seenData = e->getUserData();
        seenTarget = e->getCurrentTarget();
    });
    addOnNode("e", "node", node(2), [&](EventCustom* e) { nodeTarget = e->getCurrentTarget(); });
    dispatcher->dispatchCustomEvent("e", &payload);
    EXPECT_EQ(seenData, &payload);
    EXPECT_EQ(seenTarget, nullptr);
    EXPECT_EQ(nodeTarget, node(2));
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
    // The stop comes from the negative group and must also keep the positive group from running,
    // not just the rest of its own.
    addFixed("e", "a", -1, [](EventCustom* e) { e->stopPropagation(); });
    addFixed("e", "b", 1);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, Log{"a"});
}

TEST_F(EventDispatcherTest, SetPriorityReordersAtTheNextDispatch) {
    EventListenerCustom* a = addFixed("e", "a", 1);
    addFixed("e", "b", 2);
    // Moves a from 1 to 3, past b at 2. The later change to -2 takes it across from the positive
    // to the negative group.
    dispatcher->setPriority(a, 3);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (Log{"b", "a"}));
    log.clear();
    dispatcher->setPriority(a, -2);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (Log{"a", "b"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchWaitsForTheNextOne) {
    addFixed("e", "adder", 1, [this](EventCustom*) {
        // True only on the first call: the adder has just logged its own name, so the size is 1.
        // In the second dispatch "late" and "adder" bring it to 3 and nothing more is added. With
        // -10 the new listener would run before the adder, had it been filed at once.
        if (log.size() == 1) addFixed("e", "late", -10);
    });
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, Log{"adder"});
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (Log{"adder", "late", "adder"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchIsSkippedAndReleasedAtItsEnd) {
    EventListenerCustom* victim = nullptr;
    long aliveInCallback = 0;
    // Captures the victim variable by reference, because the listener it names is created only
    // afterwards.
    addFixed("e", "remover", 1, [&](EventCustom*) {
        dispatcher->removeEventListener(victim);
        dispatcher->removeEventListener(victim);  // queued once only
        aliveInCallback = liveListeners();
    });
    victim = addFixed("e", "victim", 2);
    addOnNode("e", "node", node(0), [&](EventCustom*) {});
    // After this the dispatcher holds the sole references, so the counts below show when it
    // releases them.
    endFrame();
    EXPECT_EQ(liveListeners(), 3);

    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (Log{"node", "remover"}));
    // The list being walked still contains the victim, so destroying it at once would leave the
    // walk with a dead pointer.
    EXPECT_EQ(aliveInCallback, 3) << "kept alive until the dispatch ends";
    EXPECT_EQ(liveListeners(), 2) << "released when it ends";
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (Log{"node", "remover", "node", "remover"}));
}

// The outer callback dispatches "inner" twice. In the first run the inner listener removes itself
// and adds another; the second run finds one unregistered and the other still pending, so it calls
// neither.
TEST_F(EventDispatcherTest, ChangesInsideANestedDispatchSettleWhenTheOuterOneEnds) {
    EventListenerCustom* inner = nullptr;
    long liveAfterInner = 0;
    addFixed("outer", "outer", 1, [&](EventCustom*) {
        dispatcher->dispatchCustomEvent("inner");
        liveAfterInner = liveListeners();
        dispatcher->dispatchCustomEvent("inner");
    });
    inner = addFixed("inner", "inner", 1, [&](EventCustom*) {
        // The listener removes itself while its own closure is executing, so it must stay alive at
        // least until the callback returns.
        dispatcher->removeEventListener(inner);
        addFixed("inner", "added", 2);
    });
    endFrame();

    dispatcher->dispatchCustomEvent("outer");
    EXPECT_EQ(log, (Log{"outer", "inner"})) << "neither the removed nor the added listener ran";
    // The three are the outer listener, the removed inner one and the added one. Once the outer
    // dispatch ends, the removed one is gone and two remain.
    EXPECT_EQ(liveAfterInner, 3) << "the inner listener lives until the outer dispatch ends";
    EXPECT_EQ(liveListeners(), 2);
    log.clear();
    dispatcher->dispatchCustomEvent("inner");
    EXPECT_EQ(log, Log{"added"});
}

TEST_F(EventDispatcherTest, ListenersRemovedByNameDuringADispatchGoAtTheNextDispatchOfThatName) {
    // The removal concerns another name than the one being dispatched, so the end of this dispatch
    // does not sweep it up. The listener is unregistered at once but released only when "b" is
    // dispatched.
    addFixed("a", "a", 1, [this](EventCustom*) { dispatcher->removeCustomEventListeners("b"); });
    addFixed("b", "b", 1);
    endFrame();
    dispatcher->dispatchCustomEvent("a");
    EXPECT_EQ(liveListeners(), 2) << "still filed, unregistered";
    // Runs nothing, yet drops the unregistered listener: the count falls from 2 to 1.
    dispatcher->dispatchCustomEvent("b");
    EXPECT_EQ(log, Log{"a"});
    EXPECT_EQ(liveListeners(), 1);
}

TEST_F(EventDispatcherTest, RemoveAllKeepsTheApplicationNoticesAndTheDestructorDropsThem) {
    for (const char* name : {"event_come_to_foreground", "event_come_to_background",
                             "event_renderer_recreated", "game_event"}) {
        addFixed(name, name, 1);
    }
    addOnNode("game_event", "node", node(0));
    endFrame();
    dispatcher->removeAllEventListeners();
    // Five listeners were filed, four with a fixed priority and one on a node. The two for
    // "game_event" go, while the three application notices stay.
    EXPECT_EQ(liveListeners(), 3);
    for (const char* name : {"event_come_to_foreground", "event_come_to_background",
                             "event_renderer_recreated", "game_event"}) {
        dispatcher->dispatchCustomEvent(name);
    }
    EXPECT_EQ(log, (Log{"event_come_to_foreground", "event_come_to_background",
                        "event_renderer_recreated"}));
    dispatcher->release();
    // Gives TearDown a dispatcher to release, since the original has just been destroyed.
    dispatcher = new EventDispatcher();
    EXPECT_EQ(liveListeners(), 0);
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothingButStillFiles) {
    // The listener is added while delivery is off and must be there once it is switched on; the
    // event sent in between is lost, not queued.
    dispatcher->setEnabled(false);
    dispatcher->addCustomEventListener("e", [this](EventCustom*) { log.push_back("custom"); });
    dispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(log.empty());
    dispatcher->setEnabled(true);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, Log{"custom"});
}

TEST_F(EventDispatcherTest, RefusedListenersAreNotFiled) {
    // Four ways to be refused follow: no callback at creation, a generic callback cleared
    // afterwards, a fixed priority of 0, and a null function given to addCustomEventListener.
    EventListenerCustom* noCallback = EventListenerCustom::create("e", nullptr);
    dispatcher->addEventListenerWithFixedPriority(noCallback, 1);
    EventListenerCustom* noGeneric = makeListener("e", "cleared");
    noGeneric->setOnEvent(nullptr);
    dispatcher->addEventListenerWithFixedPriority(noGeneric, 1);
    EventListenerCustom* zero = makeListener("e", "zero");
    dispatcher->addEventListenerWithFixedPriority(zero, 0);
    dispatcher->addCustomEventListener("e", nullptr);
    // Checked before the pool is cleared. The dispatcher took no reference to the refused
    // listeners, so endFrame destroys them and the pointers die.
    EXPECT_FALSE(noCallback->isRegistered());
    EXPECT_FALSE(noGeneric->isRegistered());
    EXPECT_FALSE(zero->isRegistered());
    endFrame();
    EXPECT_EQ(liveListeners(), 0);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, AddingAListenerTwiceIsRefused) {
    EventListenerCustom* listener = addFixed("e", "once", 1);
    // Both repeats leave the first registration as it was, so a dispatch calls the listener once.
    dispatcher->addEventListenerWithFixedPriority(listener, 2);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node(0));
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, Log{"once"});
    endFrame();
    dispatcher->removeEventListener(listener);
    // One removal brings the count to zero, which shows that the refused attempts left no extra
    // reference behind.
    EXPECT_EQ(liveListeners(), 0);
}

TEST_F(EventDispatcherTest, NodeListenersPauseResumeAndGoWithTheirNode) {
    addOnNode("e", "a", node(0));
    addOnNode("e", "b", node(1));
    addOnNode("e", "a2", node(0));
    endFrame();
    dispatcher->pauseListenersOfNode(node(0));
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, Log{"b"});
    dispatcher->resumeListenersOfNode(node(0));
    log.clear();
    dispatcher->dispatchCustomEvent("e");
    // Resuming puts the listeners back in their original places: "b" stays between the two
    // listeners of the other node.
    EXPECT_EQ(log, (Log{"a", "b", "a2"}));
    dispatcher->removeListenersOfNode(node(0));
    // Removing by node takes both "a" and "a2", leaving one of three.
    EXPECT_EQ(liveListeners(), 1);
    log.clear();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, Log{"b"});
}

TEST_F(EventDispatcherTest, PendingListenersOfANodeFollowItsPauseAndRemoval) {
    addFixed("e", "trigger", 1, [this](EventCustom*) {
        // The trigger logs itself first, so the size is 1 on its first call and larger later. The
        // changes below therefore happen only once.
        if (log.size() > 1) return;
        // Both new listeners are still pending during this dispatch, so the pause and the removal
        // have to look beyond those already filed.
        addOnNode("e", "paused", node(0));
        addOnNode("e", "removed", node(1));
        dispatcher->pauseListenersOfNode(node(0));
        dispatcher->removeListenersOfNode(node(1));
    });
    endFrame();
    dispatcher->dispatchCustomEvent("e");
    // The two listeners made in the callback entered the pool after the first clear; this drops
    // the pool's references to them too.
    endFrame();
    // The two are the trigger and the paused listener.
    EXPECT_EQ(liveListeners(), 2) << "the dispatcher let go of the removed pending listener";
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (Log{"trigger", "trigger"}));
    dispatcher->resumeListenersOfNode(node(0));
    dispatcher->dispatchCustomEvent("e");
    // Once resumed, the node-bound listener runs before the trigger, whose fixed priority is
    // positive.
    EXPECT_EQ(log, (Log{"trigger", "trigger", "paused", "trigger"}));
}

TEST_F(EventDispatcherTest, DisabledListenerIsSkipped) {
    EventListenerCustom* listener = addFixed("e", "off", 1);
    // Disabling does not remove the listener; it stays filed and is passed over.
    listener->setEnabled(false);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(log.empty());
}

// Touches go to one-by-one listeners finger by finger, then what is left to
// the all-at-once listeners.
class TouchDispatchTest : public EventDispatcherTest {
protected:
    void SetUp() override {
        EventDispatcherTest::SetUp();
        // Ids 0 and 1 are what appears in the log, while the claim functions compare the addresses
        // of the touch objects.
        first.setTouchInfo(0, 1, 1);
        second.setTouchInfo(1, 2, 2);
    }

    // A one-by-one listener that logs "<name> <phase> <touch id>" and claims
    // the touches `claims` answers true for.
    engine::EventListenerTouchOneByOne* addOneByOne(const std::string& name, int priority,
                                                    bool swallow,
                                                    std::function<bool(engine::Touch*)> claims) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        auto record = [this, name](const char* phase, engine::Touch* touch) {
            log.push_back(name + " " + phase + " " + std::to_string(touch->getID()));
        };
        listener->onTouchBegan = [record, claims](engine::Touch* touch, Event*) {
            // Records before deciding, so a touch that is offered but not claimed still leaves a
            // "began" entry.
            record("began", touch);
            // True claims the touch, after which its moved and ended phases reach this listener.
            // False gives it up until it begins again.
            return claims(touch);
        };
        listener->onTouchMoved = [record](engine::Touch* touch, Event*) { record("moved", touch); };
        listener->onTouchEnded = [record](engine::Touch* touch, Event*) { record("ended", touch); };
        listener->setSwallowTouches(swallow);
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }
    void addAllAtOnce(int priority) {
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        auto record = [this](const char* phase, const std::vector<engine::Touch*>& touches) {
            // Writes one entry for the whole call, such as "all began 0 1", so the log shows which
            // touches arrived together.
            std::string entry = std::string("all ") + phase;
            for (engine::Touch* touch : touches) entry += " " + std::to_string(touch->getID());
            log.push_back(entry);
        };
        listener->onTouchesBegan = [record](const auto& t, Event*) { record("began", t); };
        listener->onTouchesMoved = [record](const auto& t, Event*) { record("moved", t); };
        listener->onTouchesEnded = [record](const auto& t, Event*) { record("ended", t); };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    }
    void send(engine::EventTouch::EventCode code, std::vector<engine::Touch*> touches) {
        // An event on the stack is enough, because the listeners have run by the time
        // dispatchEvent returns.
        engine::EventTouch event;
        event.setEventCode(code);
        event.setTouches(touches);
        dispatcher->dispatchEvent(&event);
    }

    engine::Touch first;
    engine::Touch second;
};

using Code = engine::EventTouch::EventCode;

TEST_F(TouchDispatchTest, OnlyClaimedTouchesReachOneByOneListenersAfterTheyBegin) {
    // Claims only touch 0. Both touches are offered in the began phase, but moved and ended then
    // arrive for touch 0 alone. Nothing is swallowed, so the all-at-once listener sees both
    // throughout.
    addOneByOne("a", 1, false, [this](engine::Touch* t) { return t == &first; });
    addAllAtOnce(2);
    send(Code::BEGAN, {&first, &second});
    send(Code::MOVED, {&first, &second});
    send(Code::ENDED, {&first, &second});
    send(Code::MOVED, {&first});  // no longer claimed once ended
    EXPECT_EQ(log, (Log{"a began 0", "a began 1", "all began 0 1", "a moved 0", "all moved 0 1",
                        "a ended 0", "all ended 0 1", "all moved 0"}));
}

TEST_F(TouchDispatchTest, SwallowedTouchesAreHiddenFromLaterListeners) {
    // Is offered both touches but claims, and so swallows, only touch 0. Its priority of -1 puts
    // it before the others, which then see touch 1 alone.
    addOneByOne("swallower", -1, true, [this](engine::Touch* t) { return t == &first; });
    addOneByOne("below", 1, false, [](engine::Touch*) { return true; });
    addAllAtOnce(2);
    send(Code::BEGAN, {&first, &second});
    send(Code::MOVED, {&first, &second});
    // The sole touch is swallowed, so nothing is left over and no "all moved" entry follows.
    send(Code::MOVED, {&first});
    EXPECT_EQ(log, (Log{"swallower began 0", "swallower began 1", "below began 1", "all began 1",
                        "swallower moved 0", "below moved 1", "all moved 1", "swallower moved 0"}))
        << "with every touch swallowed the all-at-once listeners are not called";
}

TEST_F(TouchDispatchTest, StoppingInAOneByOneCallbackEndsTheWholeTouchDispatch) {
    auto* stopper = engine::EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [this](engine::Touch*, Event* e) {
        log.push_back("stopper");
        e->stopPropagation();
        // Returns false so that the stop, and not a claimed touch, is what keeps the other
        // listeners quiet. The second finger is not offered either, hence the single entry.
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(stopper, -1);
    addOneByOne("later", 1, false, [](engine::Touch*) { return true; });
    addAllAtOnce(2);
    send(Code::BEGAN, {&first, &second});
    EXPECT_EQ(log, Log{"stopper"});
}

TEST_F(EventDispatcherTest, WithoutARunningSceneTouchAndMouseReachOnlyFixedListeners) {
    auto* onNode = engine::EventListenerMouse::create();
    onNode->onMouseDown = [this](engine::EventMouse*) { log.push_back("node"); };
    // The node counts as running, so its listener is not paused. It is skipped because mouse and
    // touch events find node-bound listeners through the cameras of the running scene, and there
    // is none.
    dispatcher->addEventListenerWithSceneGraphPriority(onNode, node(0));
    auto* fixed = engine::EventListenerMouse::create();
    fixed->onMouseDown = [this](engine::EventMouse*) { log.push_back("fixed"); };
    dispatcher->addEventListenerWithFixedPriority(fixed, 1);
    auto* touchOnNode = engine::EventListenerTouchOneByOne::create();
    touchOnNode->onTouchBegan = [this](engine::Touch*, Event*) {
        log.push_back("touch node");
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchOnNode, node(0));

    engine::EventMouse down(engine::EventMouse::MouseEventType::MOUSE_DOWN);
    dispatcher->dispatchEvent(&down);
    engine::Touch touch;
    engine::EventTouch began;
    began.setEventCode(Code::BEGAN);
    began.setTouches({&touch});
    dispatcher->dispatchEvent(&began);
    // Only the fixed mouse listener answered; the touch that followed added nothing.
    EXPECT_EQ(log, Log{"fixed"});
}

// Senders keep some events and dispatch them again. A stop or a target left
// over from one dispatch must not leak into the next.
struct ReusedEventCase {
    const char* name;
    // Returns an event that the test owns and must release.
    std::function<Event*()> make;
    // Wraps a plain callback in a listener of the type that receives this event.
    std::function<EventListener*(std::function<void(Event*)>)> listen;
};

// Makes the test framework print the case by name instead of as raw bytes. It is found by argument
// lookup and must stay in the same namespace as the struct.
void PrintTo(const ReusedEventCase& c, std::ostream* os) {
    *os << c.name;
}

class ReusedEventTest : public ::testing::TestWithParam<ReusedEventCase> {
protected:
    void TearDown() override { engine::PoolManager::destroyInstance(); }
};

TEST_P(ReusedEventTest, StoppedFlagAndTargetAreClearedForEveryDispatch) {
    const ReusedEventCase& c = GetParam();
    auto* dispatcher = new EventDispatcher();
    dispatcher->setEnabled(true);
    engine::Node* node = runningNode();
    Event* event = c.make();
    std::vector<std::string> log;
    // Lets the stopper stop the first dispatch only, so a second stopped result could come from
    // nothing but a leftover flag.
    int stops = 1;
    EventListener* stopper = c.listen([&](Event* e) {
        log.push_back("stopper");
        if (stops-- > 0) e->stopPropagation();
    });
    // Bound to a node, so it runs before the listener of priority 1 and sets a target that the
    // fixed one must not inherit.
    dispatcher->addEventListenerWithSceneGraphPriority(stopper, node);
    dispatcher->addEventListenerWithFixedPriority(c.listen([&](Event*) { log.push_back("after"); }),
                                                  1);

    dispatcher->dispatchEvent(event);
    // The flag and the target stay readable after a dispatch; they are reset when the next one
    // begins.
    EXPECT_TRUE(event->isStopped());
    EXPECT_EQ(event->getCurrentTarget(), node);
    dispatcher->dispatchEvent(event);
    // The first dispatch gives "stopper" alone, the second "stopper" and "after".
    EXPECT_EQ(log, (std::vector<std::string>{"stopper", "stopper", "after"}));
    EXPECT_FALSE(event->isStopped());

    // With the node's listener gone, nothing sets a target any more, so a node seen after this
    // dispatch would be left over from the previous one.
    dispatcher->removeEventListener(stopper);
    dispatcher->dispatchEvent(event);
    EXPECT_EQ(event->getCurrentTarget(), nullptr) << "no stale node after a dispatch without one";

    event->release();
    dispatcher->release();
    node->release();
}

using engine::EventController;
using ControllerType = EventController::ControllerEventType;

EventListener* controllerListener(std::function<void(Event*)> record) {
    auto* listener = engine::EventListenerController::create();
    // Sets both callbacks, so the same function serves the connection case and the axis case.
    listener->onConnected = [record](engine::Controller*, Event* e) { record(e); };
    listener->onAxisEvent = [record](engine::Controller*, int, Event* e) { record(e); };
    return listener;
}

// A null controller is enough, because the callbacks pass on the event alone. The last argument
// turns a case's name into part of the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, ReusedEventTest,
    ::testing::Values(
        ReusedEventCase{
            "ControllerConnection",
            [] { return new EventController(ControllerType::CONNECTION, nullptr, true); },
            controllerListener},
        ReusedEventCase{
            "ControllerAxis",
            [] { return new EventController(ControllerType::AXIS_STATUS_CHANGED, nullptr, 1000); },
            controllerListener},
        ReusedEventCase{
            "Keyboard",
            [] { return new engine::EventKeyboard(engine::EventKeyboard::KEY_ESCAPE, true); },
            [](std::function<void(Event*)> record) -> EventListener* {
                auto* listener = engine::EventListenerKeyboard::create();
                listener->onKeyPressed = [record](int, Event* e) { record(e); };
                return listener;
            }},
        ReusedEventCase{"FrameNotice", [] { return new EventCustom("director_after_update"); },
                        [](std::function<void(Event*)> record) -> EventListener* {
                            return EventListenerCustom::create(
                                "director_after_update", [record](EventCustom* e) { record(e); });
                        }}),
    [](const auto& info) { return info.param.name; });

}  // namespace

// Listeners bound to nodes of the running scene, ordered by where their nodes
// are drawn, and walked camera by camera for touches and the mouse.
class SceneGraphDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->setOpenGLView(test::CountingView::create(1068, 600));
        director->setProjection(engine::Director::Projection::_2D);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        // A scene becomes the running one only when a frame switches to it, and touches need a
        // running scene.
        director->mainLoop(1.0f / 60);
        ASSERT_EQ(director->getRunningScene(), scene);
        dispatcher = director->getEventDispatcher();
    }
    void TearDown() override {
        // Also removes the listeners, whose closures refer to this fixture.
        director->restartDirector();
        test::drainAutoreleasePool();
    }

    engine::Node* child(engine::Node* parent, int localZOrder) {
        engine::Node* node = engine::Node::create();
        parent->addChild(node, localZOrder);
        // The parent owns the node, so the pointer is borrowed.
        return node;
    }
    void listen(const std::string& name, engine::Node* node) {
        auto* listener =
            EventListenerCustom::create("e", [this, name](EventCustom*) { log.push_back(name); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
    void listenToTouches(const std::string& name, engine::Node* node) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](engine::Touch*, Event*) {
            log.push_back(name);
            // Claims nothing, so the touch goes on to the listeners behind and to further cameras,
            // and no claim is left for the next touch.
            return false;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
    void touch() {
        engine::Touch finger;
        finger.setTouchInfo(0, 10, 10);
        engine::EventTouch began;
        began.setEventCode(engine::EventTouch::EventCode::BEGAN);
        began.setTouches({&finger});
        // Appends to the log without clearing it, unlike dispatch() below, so callers clear it
        // themselves before comparing.
        dispatcher->dispatchEvent(&began);
    }
    Log dispatch() {
        log.clear();
        dispatcher->dispatchCustomEvent("e");
        return log;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Log log;
};

// Listeners answer in the reverse of the drawing order. Here that order is behind, parent,
// inFront, sibling: a child with a negative order is drawn before its parent. Two listeners on one
// node keep the order in which they were added.
TEST_F(SceneGraphDispatchTest, FrontMostDrawnNodeAnswersFirst) {
    engine::Node* parent = child(scene, 0);
    engine::Node* behind = child(parent, -1);
    engine::Node* inFront = child(parent, 0);
    engine::Node* sibling = child(scene, 0);  // drawn after the parent's subtree
    listen("parent", parent);
    listen("behind", behind);
    listen("inFront", inFront);
    listen("parent again", parent);
    listen("sibling", sibling);
    EXPECT_EQ(dispatch(), (Log{"sibling", "inFront", "parent", "parent again", "behind"}));

    sibling->setLocalZOrder(-1);  // now drawn before the parent
    EXPECT_EQ(dispatch(), (Log{"inFront", "parent", "parent again", "behind", "sibling"}));

    behind->setGlobalZOrder(10);  // drawn after everything, wherever it is
    EXPECT_EQ(dispatch(), (Log{"behind", "inFront", "parent", "parent again", "sibling"}));
}

// A node stays known as a listener's node while any of its listeners is
// left, and again once a listener is bound to it afresh.
TEST_F(SceneGraphDispatchTest, NodesKeepTheirPlaceAcrossListenersComingAndGoing) {
    engine::Node* first = child(scene, 0);
    engine::Node* second = child(scene, 1);
    listen("first", first);
    auto* extra = EventListenerCustom::create("e", [this](EventCustom*) { log.push_back("extra"); });
    dispatcher->addEventListenerWithSceneGraphPriority(extra, first);
    listen("second", second);
    EXPECT_EQ(dispatch(), (Log{"second", "first", "extra"}));

    // One of the first node's two listeners goes. The node must still be tracked, or the change of
    // order on the next line would not re-sort the listener that remains.
    dispatcher->removeEventListener(extra);
    first->setLocalZOrder(2);
    EXPECT_EQ(dispatch(), (Log{"first", "second"}));

    // Takes away the node's last listener and binds a new one at once. The order changes that
    // follow must be noticed as before.
    dispatcher->removeListenersOfNode(first);
    listen("first again", first);
    first->setLocalZOrder(0);
    EXPECT_EQ(dispatch(), (Log{"second", "first again"}));
    second->setLocalZOrder(-1);
    EXPECT_EQ(dispatch(), (Log{"first again", "second"}));
}

TEST_F(SceneGraphDispatchTest, NodesOutsideTheSceneComeLastAndIdleNodesWait) {
    engine::Node* inScene = child(scene, 0);
    engine::Node* outside = runningNode();  // running, but not in the scene's tree
    // Never entered, so the listener bound to it stays paused and is missing from the first
    // result.
    engine::Node* idle = engine::Node::create();
    listen("outside", outside);
    listen("idle", idle);
    listen("inScene", inScene);
    EXPECT_EQ(dispatch(), (Log{"inScene", "outside"}));

    // With order 5 the node is drawn after inScene and therefore answers before it.
    scene->addChild(idle, 5);  // entering resumes its listeners
    EXPECT_EQ(dispatch(), (Log{"idle", "inScene", "outside"}));

    outside->release();
}

// Renumbering the children re-sorts only the listeners of the children that
// moved among the others; touches must still follow the new drawing order,
// frame after frame, as children leave and the rest shift down.
TEST_F(SceneGraphDispatchTest, TouchesFollowTheDrawOrderAfterChildrenAreRenumbered) {
    struct Case {
        const char* name;
        // The children in drawing order, one string a frame; a child left
        // out has left its parent.
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"one leaves and the rest shift", {"acde"}},
        {"the last comes to the front", {"eabcd"}},
        {"the first goes to the back", {"bcdea"}},
        {"two swap as another leaves", {"adce"}},
        {"reversed", {"edcba"}},
        {"frame after frame", {"bacde", "badce", "dbce", "ecbd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own parent, so orders left by one case do not affect the next.
        engine::Node* parent = child(scene, 0);
        std::vector<engine::Node*> children;
        for (int i = 0; i < 5; ++i) children.push_back(child(parent, 0));
        // Only b and d listen, d through a child of its own: a pair that
        // swaps must be seen even when the other children do not listen.
        listenToTouches("b", children[1]);
        // Puts the listener one level below d, so moving d must also re-sort listeners further
        // down its subtree.
        listenToTouches("d", child(children[3], 0));
        parent->renumberChildren(children);
        log.clear();
        touch();
        // The children are now numbered 0 to 4. Touches come front to back, so d at 3 answers
        // before b at 1.
        ASSERT_EQ(log, (Log{"d", "b"}));

        for (const std::string& frame : c.frames) {
            std::vector<engine::Node*> ordered;
            // Letters index the children: 'c' - 'a' is 2, the third child.
            for (char name : frame) ordered.push_back(children[static_cast<size_t>(name - 'a')]);
            for (engine::Node* node : children) {
                const bool stays = std::find(ordered.begin(), ordered.end(), node) != ordered.end();
                // The parent check passes over a child that left in an earlier frame. Asking it is
                // still possible because no frame runs in this test, so the pool keeps its
                // reference to the removed node.
                if (!stays && node->getParent() == parent) node->removeFromParent();
            }
            // A dispatch sorts the parent's children, which re-sorts the
            // listeners once more at the next one: settle that first, so the
            // touch below sees only what renumbering marked.
            touch();
            parent->renumberChildren(ordered);
            Log expected;
            // Reads the frame from back to front, since the last drawn answers first: "dbce" gives
            // b, then d. Letters other than b and d have no listener.
            for (auto name = frame.rbegin(); name != frame.rend(); ++name) {
                if (*name == 'b' || *name == 'd') expected.push_back(std::string(1, *name));
            }
            for (size_t i = 0; i < ordered.size(); ++i) {
                // Renumbering assigns each child its position in the given list, so the numbers
                // have no gaps after a child has left.
                EXPECT_EQ(ordered[i]->getLocalZOrder(), static_cast<int>(i)) << frame;
            }
            log.clear();
            touch();
            EXPECT_EQ(log, expected) << frame;
        }
        // Takes this case's listening nodes out of the scene, so they do not answer in the next
        // case.
        parent->removeFromParent();
    }
}

// A child numbered behind its parent moves in front of it when renumbered,
// though its order among its siblings stays the same.
TEST_F(SceneGraphDispatchTest, RenumberingBringsAChildBehindItsParentInFront) {
    engine::Node* parent = child(scene, 0);
    engine::Node* behind = child(parent, -1);
    engine::Node* inFront = child(parent, 0);
    listenToTouches("parent", parent);
    listenToTouches("behind", behind);
    touch();
    ASSERT_EQ(log, (Log{"parent", "behind"}));

    // The order goes from -1 to 0 for the first child and from 0 to 1 for the second. Their
    // sequence is unchanged, but leaving the negative range moves the first child in front of the
    // parent, so its listener must be re-sorted.
    parent->renumberChildren({behind, inFront});
    EXPECT_EQ(behind->getLocalZOrder(), 0);
    log.clear();
    touch();
    EXPECT_EQ(log, (Log{"behind", "parent"}));
}

TEST_F(SceneGraphDispatchTest, TouchesReachNodesThroughTheCamerasThatSeeThem) {
    engine::Node* seen = child(scene, 0);
    engine::Node* hidden = child(scene, 1);
    // The mask 2 shares no bit with the default camera's flag, so that camera does not see the
    // node.
    hidden->setCameraMask(2);
    listenToTouches("seen", seen);
    listenToTouches("hidden", hidden);
    touch();
    EXPECT_EQ(log, Log{"seen"});  // the default camera's flag is 1

    // A second camera seeing both, drawn after the default one.
    engine::Camera* second = engine::Camera::createDefault();
    // The flag 3 has both bits set and so matches the masks 1 and 2.
    second->setCameraFlag(static_cast<engine::Camera::CameraFlag>(3));
    // Being drawn later puts this camera in front, so it is asked first: it yields "hidden" and
    // "seen", then the default camera adds the second "seen".
    second->setDepth(1);
    scene->addChild(second);
    log.clear();
    const engine::Camera* visitingDuringTouch = nullptr;
    auto* spy = engine::EventListenerTouchOneByOne::create();
    // Runs after the node-bound listeners because its priority is positive. By then the visiting
    // camera set for the walk must have been cleared.
    spy->onTouchBegan = [&](engine::Touch*, Event*) {
        visitingDuringTouch = engine::Camera::getVisitingCamera();
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(spy, 1);
    touch();
    EXPECT_EQ(log, (Log{"hidden", "seen", "seen"}));  // once per camera that sees it
    EXPECT_EQ(visitingDuringTouch, nullptr);
    EXPECT_EQ(engine::Camera::getVisitingCamera(), nullptr);

    // An invisible camera is left out of the walk, which leaves the result of the default camera
    // alone.
    second->setVisible(false);
    log.clear();
    touch();
    EXPECT_EQ(log, Log{"seen"});
}
