/*
 * Drives scene-graph nodes by hand and checks what they report. A test builds a small tree of
 * probe or life-cycle nodes that append to the fixture's string log, then enters, visits, removes
 * or updates it and compares the log or the node's getters. The fixture keeps the creation
 * reference of nodes passed through own() and gives it back in TearDown, so reference counts in
 * the tests include one for the fixture. Time passes solely through explicit update calls on the
 * scheduler or action manager. The director, its scheduler and the visiting camera outlive a test,
 * so changes to them have to be undone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace {

using engine::Node;
using test::FnInterval;
using test::ProbeNode;

// Records the life-cycle calls of a tree, with the parent's running state
// at the time of each call.
class LifeNode : public engine::Node {
public:
    // The log is borrowed: it has to outlive the node. The fixture meets this by releasing its
    // nodes in TearDown, before its own members are destroyed.
    LifeNode(std::string label, std::vector<std::string>* log)
        : label_(std::move(label)), log_(log) {}

    // The entry is written before the base call, and the same holds for the other overrides. The
    // base call passes the event on to the children, so a parent's entry comes ahead of theirs.
    void onEnter() override {
        record("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("leaving");
        Node::onExitTransitionDidStart();
    }
    // Recording first matters here too: the base call stops this node before it reaches the
    // children, so a child's exit entry reads "(parent idle)" while this one still shows the state
    // of the node above.
    void onExit() override {
        record("exit");
        Node::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Node::cleanup();
    }

private:
    // Builds entries such as "enter:child (parent idle)". The parent's state is read at the moment
    // of the call, which lets the tests check the order of running-flag changes as well as the
    // order of calls. A node without a parent gets no suffix.
    void record(const std::string& what) {
        std::string entry = what + ":" + label_;
        if (getParent()) entry += getParent()->isRunning() ? " (parent running)" : " (parent idle)";
        log_->push_back(entry);
    }

    std::string label_;
    std::vector<std::string>* log_;
};

class NodeTest : public ::testing::Test {
protected:
    // Gives back the fixture's reference to each owned node, then drains the pool for objects made
    // by create(), such as the scene. A node still attached to a parent lives on until that parent
    // lets go.
    void TearDown() override {
        for (Node* node : owned) node->release();
        test::drainAutoreleasePool();
    }

    // Takes over the reference that new gives. A test must not release such a node itself, or
    // TearDown would release it a second time.
    template <class T>
    T* own(T* node) {
        owned.push_back(node);
        return node;
    }
    ProbeNode* probe(const std::string& label) { return own(new ProbeNode(label, &log)); }
    LifeNode* life(const std::string& label) { return own(new LifeNode(label, &log)); }

    // A node that believes it is in the running scene.
    Node* runningRoot() {
        // Built without the log, so the root adds no entries to the expected sequences. Both enter
        // calls are made by hand because no scene is run by the director here.
        Node* root = own(new ProbeNode("root"));
        root->onEnter();
        root->onEnterTransitionDidFinish();
        return root;
    }

    // Lists the children in their stored order, which is insertion order until something sorts
    // them. The cast is unchecked, so every child must be a ProbeNode; a LifeNode below the parent
    // would be undefined behaviour.
    std::vector<std::string> labelsOf(const Node* parent) const {
        std::vector<std::string> labels;
        for (Node* child : parent->getChildren()) {
            labels.push_back(static_cast<ProbeNode*>(child)->label());
        }
        return labels;
    }

    engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

    // One reference per entry, released in TearDown. A node that a test destroys itself must stay
    // out of this list.
    std::vector<Node*> owned;
    std::vector<std::string> log;
};

// --- Ordering ---

struct VisitOrderCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    std::string name;
    std::vector<int> zOrders;  // children added in this order, labelled by index
    // Expected log of one visit, the parent "P" included at the place where it draws itself.
    std::vector<std::string> drawn;
};

// In the first row child 1 has z -1 and draws before the parent; children 0 and 2 share z 1 and
// follow the parent in the order they were added, giving 1, P, 0, 2. Zero counts as in front of
// the parent, as the second row shows.
const VisitOrderCase kVisitOrders[] = {
    {"EqualZKeepsArrival", {1, -1, 1}, {"1", "P", "0", "2"}},
    {"NegativeBeforeTheParent", {3, 0, -1, -2}, {"3", "2", "P", "1", "0"}},
    {"OnlyNegative", {-1, -1}, {"0", "1", "P"}},
};

class VisitOrder : public NodeTest, public ::testing::WithParamInterface<VisitOrderCase> {};

TEST_P(VisitOrder, DrawsByLocalZThenArrival) {
    const VisitOrderCase& c = GetParam();
    ProbeNode* parent = probe("P");
    std::vector<std::string> inserted;
    for (size_t i = 0; i < c.zOrders.size(); ++i) {
        parent->addChild(probe(std::to_string(i)), c.zOrders[i]);
        inserted.push_back(std::to_string(i));
    }
    EXPECT_EQ(labelsOf(parent), inserted);  // unsorted until visited

    // The visit does the sorting: nothing here calls sortAllChildren, yet the log must come out in
    // z order.
    parent->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(log, c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, VisitOrder, ::testing::ValuesIn(kVisitOrders),
                         [](const auto& info) { return info.param.name; });

TEST_F(NodeTest, ReorderingMovesAChildBehindItsEqualSiblings) {
    ProbeNode* parent = probe("P");
    ProbeNode* a = probe("a");
    ProbeNode* b = probe("b");
    ProbeNode* c = probe("c");
    parent->addChild(a, 0);
    parent->addChild(b, 0);
    parent->addChild(c, 0);
    parent->sortAllChildren();

    // The arrival number breaks ties between equal z values. Setting the z a child already has
    // must leave the number alone, or a harmless setter call would move the child behind its
    // siblings.
    const uint32_t arrival = a->getOrderOfArrival();
    a->setLocalZOrder(0);  // unchanged: nothing moves
    EXPECT_EQ(a->getOrderOfArrival(), arrival);
    parent->sortAllChildren();
    EXPECT_EQ(labelsOf(parent), (std::vector<std::string>{"a", "b", "c"}));

    // Both calls are real changes, so a ends with z 0 again but a later arrival than b and c.
    a->setLocalZOrder(5);
    a->setLocalZOrder(0);  // back, but now the latest arrival
    parent->sortAllChildren();
    EXPECT_EQ(labelsOf(parent), (std::vector<std::string>{"b", "c", "a"}));

    // Unlike setLocalZOrder, reorderChild hands out a new arrival number even when z stays the
    // same, so b moves from the front to the back.
    parent->reorderChild(b, 0);  // same z, new arrival
    parent->sortAllChildren();
    EXPECT_EQ(labelsOf(parent), (std::vector<std::string>{"c", "a", "b"}));
}

// --- Finding ---

TEST_F(NodeTest, FindsChildrenByTagAndName) {
    ProbeNode* parent = probe("P");
    ProbeNode* tagged = probe("tagged");
    ProbeNode* untagged = probe("untagged");
    ProbeNode* unnamed = probe("unnamed");
    tagged->setName("keep");
    untagged->setTag(3);
    parent->addChild(tagged, 0, 9);          // tag form: keeps the name
    parent->addChild(untagged, 0, "named");  // name form: keeps the tag
    parent->addChild(unnamed, 0, 11);

    EXPECT_EQ(tagged->getName(), "keep");
    EXPECT_EQ(untagged->getTag(), 3);
    EXPECT_EQ(parent->getChildByTag(9), tagged);
    EXPECT_EQ(parent->getChildByTag(3), untagged);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    EXPECT_EQ(parent->getChildByName("keep"), tagged);
    EXPECT_EQ(parent->getChildByName("named"), untagged);
    // Names are compared whole; "nam" is a mere prefix of "named" and finds nothing.
    EXPECT_EQ(parent->getChildByName("nam"), nullptr);
    // A name never set is not the empty name.
    EXPECT_EQ(parent->getChildByName(""), nullptr);

    ProbeNode* second = probe("second");
    parent->addChild(second);  // name form with its own (empty) name
    EXPECT_EQ(parent->getChildByName(""), second);
    // The other three children carry the tags 9, 3 and 11, so second is the one child left with
    // the invalid tag.
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), second);

    // Clearing a name answers to the empty name and no longer to the old one.
    tagged->setName("");
    EXPECT_EQ(tagged->getName(), "");
    EXPECT_EQ(parent->getChildByName("keep"), nullptr);
    // Two children now answer to the empty name, and the search returns the first in child order:
    // tagged was added before second. Once tagged is renamed below, second is found again.
    EXPECT_EQ(parent->getChildByName(""), tagged);
    tagged->setName("again");
    EXPECT_EQ(parent->getChildByName("again"), tagged);
    EXPECT_EQ(parent->getChildByName(""), second);
}

TEST_F(NodeTest, EnumeratesByPathPatterns) {
    //   root
    //   ├── enemy_1
    //   │   └── enemy_2
    //   ├── a
    //   │   └── b
    //   ├── enemy
    //   └── b
    ProbeNode* root = probe("root");
    ProbeNode* enemy1 = probe("enemy_1");
    ProbeNode* enemy2 = probe("enemy_2");
    ProbeNode* a = probe("a");
    // Labelled "a/b" but added under the name "b", so a result can be told apart from the root's
    // own child "b". The search goes by name; the label serves the expectations.
    ProbeNode* aB = probe("a/b");
    ProbeNode* enemy = probe("enemy");
    ProbeNode* rootB = probe("b");
    root->addChild(enemy1, 0, "enemy_1");
    enemy1->addChild(enemy2, 0, "enemy_2");
    root->addChild(a, 0, "a");
    a->addChild(aB, 0, "b");
    root->addChild(enemy, 0, "enemy");
    root->addChild(rootB, 0, "b");

    // Collects the labels of the matches in the order they are reported. Returning true from the
    // callback ends the enumeration; the default limit of 100 is far above the size of this tree,
    // so by default all matches come back.
    auto collect = [](const Node* from, const std::string& path, size_t stopAfter = 100) {
        std::vector<std::string> found;
        from->enumerateChildren(path, [&](Node* node) {
            found.push_back(static_cast<ProbeNode*>(node)->label());
            return found.size() >= stopAfter;
        });
        return found;
    };

    // A leading "//" searches the whole subtree. The matches among the root's own children come
    // first, so enemy comes before enemy_2 although enemy_2 hangs below the first child.
    EXPECT_EQ(collect(root, "//enemy.*"),
              (std::vector<std::string>{"enemy_1", "enemy", "enemy_2"}));
    // The callback answers false after the first match and true after the second, so enemy_2 is
    // not reached.
    EXPECT_EQ(collect(root, "//enemy.*", 2), (std::vector<std::string>{"enemy_1", "enemy"}));
    EXPECT_EQ(collect(root, "enemy"), (std::vector<std::string>{"enemy"}));  // whole names
    EXPECT_EQ(collect(root, "a/b"), (std::vector<std::string>{"a/b"}));
    // Without "//" a single name looks at direct children, so the "b" below a is not found.
    EXPECT_EQ(collect(root, "b"), (std::vector<std::string>{"b"}));
    // A trailing "/.." starts the search at the parent: from enemy2 that is enemy_1, whose child
    // enemy_2 matches. The starting node can therefore find itself.
    EXPECT_EQ(collect(enemy2, "enemy_2/.."), (std::vector<std::string>{"enemy_2"}));
    EXPECT_TRUE(collect(root, "enemy/..").empty());  // the root has no parent
    EXPECT_TRUE(collect(root, "enemy_[").empty());   // not a pattern: logged, nothing found
}

// --- Removing and life cycle ---

TEST_F(NodeTest, EnteringRunsParentsAfterTheirChildren) {
    LifeNode* parent = life("parent");
    LifeNode* child = life("child");
    parent->addChild(child);
    EXPECT_TRUE(log.empty());  // nothing runs: the parent is not running

    Node* root = runningRoot();
    root->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "enter:parent (parent running)",
                       "enter:child (parent idle)",  // children enter before their parent runs
                       "entered:parent (parent running)",
                       "entered:child (parent running)",
                   }));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());

    log.clear();
    // False leaves out the cleanup step, so the log holds no cleanup entries and the node could be
    // added again with its actions and timers intact.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "leaving:parent (parent running)", "leaving:child (parent running)",
                       "exit:parent (parent running)",
                       "exit:child (parent idle)",  // the parent stopped before its children
                   }));
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
}

// A child that takes itself out as it enters (a notice that finds nothing to
// show), held by nothing but its parent: its own call finishes on live
// memory, and the sibling after it still enters.
TEST_F(NodeTest, AChildRemovingItselfAsItEntersLeavesItsSiblingsEntering) {
    LifeNode* parent = life("parent");
    // Not passed through own(), because a fixture reference would keep the node alive and hide the
    // case under test.
    auto* leaving = new LifeNode("leaving", &log);
    parent->addChild(leaving);
    // Must follow addChild: before it, this release would drop the last reference and destroy the
    // node.
    leaving->release();  // the parent holds it alone
    leaving->setOnEnterCallback([leaving] { leaving->removeFromParent(); });
    LifeNode* after = life("after");
    parent->addChild(after);

    runningRoot()->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_TRUE(after->isRunning());
    // The removed child logs cleanup but neither leaving nor exit, since its parent is still idle
    // at that moment. It gets no "entered" call either, being gone by the time that round starts.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "enter:parent (parent running)",
                       "enter:leaving (parent idle)",
                       "cleanup:leaving (parent idle)",
                       "enter:after (parent idle)",
                       "entered:parent (parent running)",
                       "entered:after (parent running)",
                   }));
}

TEST_F(NodeTest, LifeCycleCallbacksRunUntilCleared) {
    Node* node = probe("node");
    // The four callbacks write plain words into the fixture's log, so their order is checked
    // without the labels that LifeNode adds.
    node->setOnEnterCallback([this] { log.push_back("enter"); });
    node->setOnEnterTransitionDidFinishCallback([this] { log.push_back("entered"); });
    node->setOnExitTransitionDidStartCallback([this] { log.push_back("leaving"); });
    node->setOnExitCallback([this] { log.push_back("exit"); });
    Node* root = runningRoot();
    root->addChild(node);
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "entered", "leaving", "exit"}));

    log.clear();
    // A null callback switches off that notice alone. The two left in place must still fire on the
    // second round trip.
    node->setOnEnterCallback(nullptr);
    node->setOnExitCallback(nullptr);
    root->addChild(node);
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"entered", "leaving"}));
}

TEST_F(NodeTest, RemovingFromAnIdleParentSendsNoExitEvents) {
    LifeNode* parent = life("parent");
    LifeNode* child = life("child");
    parent->addChild(child);
    parent->removeChild(child, true);
    EXPECT_EQ(log, std::vector<std::string>{"cleanup:child (parent idle)"});
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getReferenceCount(), 1u);  // the parent let go
}

TEST_F(NodeTest, RemovingAllChildrenExitsEachThenReleasesThem) {
    Node* root = runningRoot();
    LifeNode* a = life("a");
    LifeNode* b = life("b");
    root->addChild(a);
    root->addChild(b);
    // Drops the entries written while a and b entered, so that the comparison starts at the
    // removal.
    log.clear();
    root->removeAllChildrenWithCleanup(true);
    // Child a goes through leaving, exit and cleanup before b hears anything, and the root stays
    // running throughout. Removal handles one child completely at a time.
    EXPECT_EQ(log,
              (std::vector<std::string>{"leaving:a (parent running)", "exit:a (parent running)",
                                        "cleanup:a (parent running)", "leaving:b (parent running)",
                                        "exit:b (parent running)", "cleanup:b (parent running)"}));
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, RefusesToAddWhatWouldBreakTheTree) {
    ProbeNode* parent = probe("P");
    ProbeNode* child = probe("c");
    ProbeNode* other = probe("o");
    parent->addChild(child);
    // The refused calls must leave no trace: the checks below cover the parent link and child
    // counts as well. The reference count of 2 is the fixture's plus P's, so the refused add to
    // other must not have retained the child.
    other->addChild(child);    // already has a parent
    child->addChild(parent);   // its own ancestor
    parent->addChild(parent);  // itself
    parent->addChild(nullptr);

    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(child->getReferenceCount(), 2u);
}

TEST_F(NodeTest, ActionsOfAnIdleNodeWaitUntilItEnters) {
    ProbeNode* node = probe("n");
    FnInterval* action = FnInterval::create(1.0f);
    node->runAction(action);
    engine::ActionManager* manager = node->getActionManager();

    manager->update(0.1f);
    EXPECT_TRUE(action->updates.empty());  // registered paused

    runningRoot()->addChild(node);
    manager->update(0.1f);
    // The first step after entering reports progress 0, not 0.1: it starts the action's clock. The
    // step taken while the node was idle is not made up for.
    EXPECT_EQ(action->updates, std::vector<float>{0.0f});

    node->stopAllActions();
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(NodeTest, CleanupRemovesUpdatesTimersAndActions) {
    Node* root = runningRoot();
    ProbeNode* node = probe("n");
    root->addChild(node);
    node->scheduleUpdate();
    // The cast turns the pointer to a ProbeNode member into the scheduler's general callback type,
    // a conversion C++ does not make implicitly.
    node->scheduleSelector(static_cast<engine::SEL_SCHEDULE>(&ProbeNode::tick));
    node->runAction(FnInterval::create(5.0f));

    // A step of zero length counts as one per-frame update but gives the timer no tick. The next
    // step brings the updates to 2 and delivers the single tick of 0.25.
    scheduler()->update(0.0f);  // starts the timer
    scheduler()->update(0.25f);
    EXPECT_EQ(node->updates.size(), 2u);
    EXPECT_EQ(node->ticks, std::vector<float>{0.25f});

    engine::EventDispatcher* dispatcher = node->getEventDispatcher();
    // The old setting is put back at the end, because the dispatcher may serve other tests. It is
    // enabled here so that the event sent after cleanup can reach the listener.
    const bool wasEnabled = dispatcher->isEnabled();
    dispatcher->setEnabled(true);
    int heard = 0;
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("node_test_event",
                                            [&](engine::EventCustom*) { ++heard; }),
        node);

    // Called directly, so the node stays attached and running. Whatever stops afterwards stops
    // because of cleanup and not because the node left the scene.
    node->cleanup();
    scheduler()->update(0.25f);
    EXPECT_EQ(node->updates.size(), 2u);
    EXPECT_EQ(node->ticks.size(), 1u);
    EXPECT_EQ(node->getActionManager()->getNumberOfRunningActionsInTarget(node), 0u);
    dispatcher->dispatchCustomEvent("node_test_event");
    EXPECT_EQ(heard, 1);  // listeners stay
    dispatcher->setEnabled(wasEnabled);
}

TEST_F(NodeTest, UpdateIsPausedWhileTheNodeIsOutsideTheScene) {
    ProbeNode* node = probe("n");
    node->scheduleUpdate();
    scheduler()->update(0.1f);
    EXPECT_TRUE(node->updates.empty());

    Node* root = runningRoot();
    root->addChild(node);
    scheduler()->update(0.1f);
    // One update, not two: the step taken before the node entered was skipped and is not delivered
    // later.
    EXPECT_EQ(node->updates.size(), 1u);

    node->unscheduleUpdate();
    scheduler()->update(0.1f);
    EXPECT_EQ(node->updates.size(), 1u);
}

TEST_F(NodeTest, DestroyingANodeDropsItsActionsAndTimers) {
    bool destroyed = false;
    // Kept out of own() because the test drops the last reference itself.
    auto* node = new ProbeNode("n");
    node->destroyed = &destroyed;
    node->scheduleUpdate();
    // Entering and leaving by hand resumes the scheduled update and pauses it again, so the node
    // is destroyed with a paused entry rather than one that was never active.
    node->onEnter();
    node->onExit();
    // Destruction at this point also shows that the scheduled update holds no reference to the
    // node; otherwise the flag would stay false.
    node->release();
    EXPECT_TRUE(destroyed);
    // A leftover entry would make the scheduler call into freed memory here.
    scheduler()->update(0.1f);  // the update entry went with the node
}

TEST_F(NodeTest, UserDataAndTheRetainedUserObjectLiveAsLongAsTheNode) {
    auto* node = new ProbeNode("n");
    EXPECT_EQ(node->getUserData(), nullptr);
    EXPECT_EQ(node->getUserObject(), nullptr);
    node->setUserData(nullptr);
    int payload = 0;
    node->setUserData(&payload);
    EXPECT_EQ(node->getUserData(), &payload);

    ProbeNode* first = probe("first");
    ProbeNode* second = probe("second");
    // The user object is retained: 2 is the fixture's reference plus the node's. Replacing it
    // returns the first object to 1, and destroying the node does the same for the second. The
    // plain user data pointer is stored without any such count.
    node->setUserObject(first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    node->setUserObject(second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(node->getUserObject(), second);
    EXPECT_EQ(node->getUserData(), &payload);
    node->release();
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

TEST_F(NodeTest, SceneIsTheRootOnlyWhenTheRootIsAScene) {
    engine::Scene* scene = engine::Scene::create();
    ProbeNode* layer = probe("layer");
    ProbeNode* node = probe("node");
    scene->addChild(layer);
    layer->addChild(node);
    EXPECT_EQ(node->getScene(), scene);
    EXPECT_EQ(layer->getScene(), scene);
    // A scene does not report itself: the query answers for nodes below it, and for the scene
    // itself it gives null.
    EXPECT_EQ(scene->getScene(), nullptr);

    ProbeNode* plainRoot = probe("root");
    ProbeNode* loose = probe("loose");
    plainRoot->addChild(loose);
    EXPECT_EQ(loose->getScene(), nullptr);
    EXPECT_EQ(plainRoot->getScene(), nullptr);
    scene->removeAllChildren();
}

TEST_F(NodeTest, DescriptionNamesTheTag) {
    ProbeNode* node = probe("n");
    node->setTag(7);
    EXPECT_EQ(node->getDescription(), "<Node | Tag = 7");
}

// --- Visiting ---

TEST_F(NodeTest, HiddenNodeDrawsNothingBelowIt) {
    ProbeNode* parent = probe("P");
    ProbeNode* child = probe("c");
    parent->addChild(child);
    // The child's own visible flag stays true, so its absence from the log shows that the visit
    // stops at the hidden parent.
    parent->setVisible(false);
    parent->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_TRUE(log.empty());

    parent->setVisible(true);
    parent->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"P", "c"}));
}

TEST_F(NodeTest, CameraMaskDecidesPerNode) {
    engine::Camera* camera = engine::Camera::createDefault();
    camera->setCameraFlag(engine::Camera::CameraFlag::USER1);
    ProbeNode* parent = probe("P");
    ProbeNode* child = probe("c");
    parent->addChild(child);
    parent->setCameraMask(1);  // with its child
    EXPECT_EQ(child->getCameraMask(), 1);
    // False limits the change to this node, where the call on the parent above also reached the
    // child.
    child->setCameraMask(2, false);

    // The visiting camera is static state. It is reset right after the visit so that later tests
    // are not filtered by this camera's flag.
    engine::Camera::setVisitingCamera(camera);
    parent->visit(nullptr, engine::Mat4::IDENTITY, 0);
    engine::Camera::setVisitingCamera(nullptr);
    // The parent's mask 1 does not match the camera, yet its child is still visited. A mask skips
    // one node, whereas invisibility cuts off the whole subtree.
    EXPECT_EQ(log, std::vector<std::string>{"c"});
}

TEST_F(NodeTest, ModelViewIsRecomputedOnlyAfterAChange) {
    ProbeNode* parent = probe("P");
    ProbeNode* child = probe("c");
    parent->addChild(child);
    child->setPosition(5, 0);
    parent->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(child->drawnFlags & Node::FLAGS_TRANSFORM_DIRTY, Node::FLAGS_TRANSFORM_DIRTY);
    // Element 12 is the x translation of the column-major matrix.
    EXPECT_FLOAT_EQ(child->drawnTransform.m[12], 5.0f);

    // Nothing has moved and no dirty flag is passed in, so the child must be drawn with no flags
    // at all.
    parent->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(child->drawnFlags, 0u);

    // The child itself is untouched, but the parent's change has to reach it through the flags: 10
    // + 5 = 15.
    parent->setPosition(10, 0);
    parent->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(child->drawnFlags & Node::FLAGS_TRANSFORM_DIRTY, Node::FLAGS_TRANSFORM_DIRTY);
    EXPECT_FLOAT_EQ(child->drawnTransform.m[12], 15.0f);
}

// --- Opacity and colour ---

TEST_F(NodeTest, OpacityCascadesOnlyWhileEnabled) {
    ProbeNode* parent = probe("P");
    ProbeNode* child = probe("c");
    ProbeNode* grandchild = probe("g");
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // The displayed value is the node's own opacity scaled by the parent's displayed one: 255 x
    // 128 / 255 = 128. The child's own opacity stays 255, so the cascade can be undone later.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not pass it on

    // Switching the cascade on takes effect at once, with no visit or further setter call.
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);  // 128 x 128 / 255, truncated
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    // The child falls back to its own 128. It still cascades to the grandchild, whose 255 becomes
    // 128.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    ProbeNode* late = probe("late");
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(1);
    parent->addChild(late);  // a new child takes the cascaded value
    EXPECT_EQ(late->getDisplayedOpacity(), 1);
}

TEST_F(NodeTest, ColourCascadesOnlyWhileEnabled) {
    ProbeNode* parent = probe("P");
    ProbeNode* child = probe("c");
    parent->addChild(child);
    child->setColor(engine::Color3B(128, 128, 128));

    parent->setColor(engine::Color3B::RED);
    // The red was set while the cascade was off, so enabling it has to push the colour down. Per
    // channel the child shows 128 x 255 / 255 = 128 and 128 x 0 / 255 = 0.
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 0, 0));

    // The child's own grey was kept apart from the displayed colour and returns unchanged.
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(parent->getDisplayedColor(), engine::Color3B::RED);
}

}  // namespace
