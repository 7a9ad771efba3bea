/*
 * Checks a node that keeps a second, protected list of children beside the ordinary one: both are
 * drawn in one z-order, while removal, lookup and colour cascading treat them apart. Probe nodes
 * write their labels into `drawn` when visited and, if made by life(), their life-cycle calls into
 * `events`, so a test compares whole sequences. The logs keep growing, so a test clears one before
 * a step it wants to see alone. The fixture holds one reference to each node made by its helpers,
 * which lets a test inspect a child after its parent has let go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneGraphTestSupport.h"
#include "engine/2d/ProtectedNode.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"

namespace {

using engine::Color3B;
using engine::Node;
using engine::ProtectedNode;
using test::ProbeNode;

// The forwarder lambda captures nothing and so reaches the current fixture's `logged` through this
// pointer. It is set before the forwarder is installed and cleared after it is removed.
std::vector<std::string>* logLines = nullptr;

// A protected node that notes its own draw.
class ProbeProtected : public ProtectedNode {
public:
    explicit ProbeProtected(std::vector<std::string>* log) : log_(log) {}
    void draw(engine::Renderer*, const engine::Mat4&, uint32_t) override {
        log_->push_back("node");
    }

private:
    std::vector<std::string>* log_;
};

class ProtectedNodeTest : public testing::Test {
protected:
    void SetUp() override {
        // Made first: the Director's console takes the log forwarder when it
        // is created.
        engine::Director::getInstance();
        logLines = &logged;
        engine::setLogForwarder([](const char* line) { logLines->push_back(line); });
    }
    void TearDown() override {
        engine::setLogForwarder(nullptr);
        logLines = nullptr;
        // Gives up the one reference that new returned. A node that a test makes with new itself
        // is not in this list and has to be released there.
        for (Node* node : owned) node->release();
        test::drainAutoreleasePool();
    }

    ProbeNode* probe(const std::string& label) {
        auto* node = new ProbeNode(label, &drawn);
        owned.push_back(node);
        return node;
    }
    // A probe that notes its life-cycle calls in `events`.
    ProbeNode* life(const std::string& label) {
        ProbeNode* node = probe(label);
        node->setOnEnterCallback([this, label] { events.push_back(label + " enter"); });
        node->setOnEnterTransitionDidFinishCallback(
            [this, label] { events.push_back(label + " entered"); });
        node->setOnExitTransitionDidStartCallback(
            [this, label] { events.push_back(label + " leaving"); });
        node->setOnExitCallback([this, label] { events.push_back(label + " exit"); });
        return node;
    }
    ProbeProtected* host() {
        auto* node = new ProbeProtected(&drawn);
        owned.push_back(node);
        return node;
    }

    std::vector<Node*> owned;
    std::vector<std::string> drawn;
    std::vector<std::string> events;
    std::vector<std::string> logged;
};

// The children arrive unsorted and go into separate lists. Negative z-orders come before the
// node's own draw, 0 and above after it: -2, -1, node, 0, 3.
TEST_F(ProtectedNodeTest, VisitsBothListsInterleavedByZOrder) {
    ProbeProtected* node = host();
    node->addChild(probe("ordinary 3"), 3);
    node->addChild(probe("ordinary -2"), -2);
    node->addProtectedChild(probe("protected 0"), 0);
    node->addProtectedChild(probe("protected -1"), -1);
    node->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"ordinary -2", "protected -1", "node", "protected 0",
                                               "ordinary 3"}));
}

TEST_F(ProtectedNodeTest, EqualZOrdersKeepArrivalAndReorderingMovesBehind) {
    ProbeProtected* node = host();
    ProbeNode* a = probe("a");
    ProbeNode* b = probe("b");
    node->addProtectedChild(a, 1);
    node->addProtectedChild(b, 1);
    node->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"node", "a", "b"}));

    drawn.clear();
    // The z-order stays 1, yet the call counts as a new arrival, so a moves behind b.
    node->reorderProtectedChild(a, 1);
    node->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"node", "b", "a"}));
}

struct CascadeCase {
    const char* name;
    bool cascade;
    // Displayed opacity and red channel of the ordinary child.
    uint8_t ordinaryOpacity;
    uint8_t ordinaryRed;
};

// 64 is 128 * 128 / 255 = 64.25 cut to a whole number, which a child's own 255 leaves as it is.
// Without cascading an ordinary child shows its own 255.
const CascadeCase kCascades[] = {
    {"Disabled", false, 255, 255},
    {"Enabled", true, 64, 64},
};

class Cascade : public ProtectedNodeTest, public testing::WithParamInterface<CascadeCase> {};

// Protected children always take the node's displayed colour and opacity;
// ordinary ones only while cascading is on.
TEST_P(Cascade, ProtectedChildrenAlwaysFollowTheNode) {
    const CascadeCase& c = GetParam();
    ProbeProtected* node = host();
    ProbeNode* ordinary = probe("ordinary");
    ProbeNode* guarded = probe("protected");
    node->addChild(ordinary);
    node->addProtectedChild(guarded);
    node->setCascadeOpacityEnabled(c.cascade);
    node->setCascadeColorEnabled(c.cascade);

    node->setOpacity(128);
    node->setColor(Color3B(128, 255, 255));
    // Stands for a parent displayed at 128: the node's own 128 is scaled by it, giving 64. The red
    // channel goes the same way in the next line.
    node->updateDisplayedOpacity(128);
    node->updateDisplayedColor(Color3B(128, 255, 255));

    EXPECT_EQ(node->getDisplayedOpacity(), 64);
    EXPECT_EQ(node->getDisplayedColor().r, 64);
    EXPECT_EQ(guarded->getDisplayedOpacity(), 64);
    EXPECT_EQ(guarded->getDisplayedColor().r, 64);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), c.ordinaryOpacity);
    EXPECT_EQ(ordinary->getDisplayedColor().r, c.ordinaryRed);

    // Turning cascading off hands every child full opacity and white.
    node->setCascadeOpacityEnabled(true);
    // On first, so that the Disabled case too goes through a switch from on to off.
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(false);
    node->setCascadeColorEnabled(false);
    EXPECT_EQ(guarded->getDisplayedOpacity(), 255);
    EXPECT_EQ(guarded->getDisplayedColor(), Color3B::WHITE);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);
    EXPECT_EQ(ordinary->getDisplayedColor(), Color3B::WHITE);
}

INSTANTIATE_TEST_SUITE_P(Cases, Cascade, testing::ValuesIn(kCascades),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProtectedNodeTest, ChildrenShareTheLifeCycle) {
    ProbeProtected* node = host();
    ProbeNode* early = life("early");
    node->addProtectedChild(early);
    EXPECT_TRUE(events.empty());

    node->onEnter();
    node->onEnterTransitionDidFinish();
    EXPECT_EQ(events, (std::vector<std::string>{"early enter", "early entered"}));

    // Added to a running node: entered at once.
    events.clear();
    ProbeNode* late = life("late");
    // The arguments are z-order 0 and tag 7. The host has already finished its transition, so the
    // child gets both calls.
    node->addProtectedChild(late, 0, 7);
    EXPECT_EQ(events, (std::vector<std::string>{"late enter", "late entered"}));
    EXPECT_EQ(node->getProtectedChildByTag(7), late);
    EXPECT_EQ(late->getParent(), node);

    events.clear();
    node->removeProtectedChildByTag(7);
    EXPECT_EQ(events, (std::vector<std::string>{"late leaving", "late exit"}));
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_EQ(node->getProtectedChildByTag(7), nullptr);

    events.clear();
    node->onExitTransitionDidStart();
    node->onExit();
    EXPECT_EQ(events, (std::vector<std::string>{"early leaving", "early exit"}));
    EXPECT_FALSE(early->isRunning());
}

// A protected child whose entry takes a sibling out (held by nothing else):
// the walk neither reaches the freed sibling nor passes over the next one.
TEST_F(ProtectedNodeTest, AChildRemovingASiblingAsItEntersEndsTheWalkCleanly) {
    ProbeProtected* node = host();
    ProbeNode* first = life("first");
    // Kept out of `owned`: after the release() below, the host's reference is the last, so the
    // removal inside the callback destroys the node in the middle of the walk.
    auto* removed = new ProbeNode("removed", &drawn);
    ProbeNode* last = life("last");
    node->addProtectedChild(first);
    node->addProtectedChild(removed);
    node->addProtectedChild(last);
    removed->release();  // the host holds it alone
    // Replaces the callback life() installed, so it has to note the event itself.
    first->setOnEnterCallback([this, node, removed] {
        events.push_back("first enter");
        node->removeProtectedChild(removed, true);
    });

    node->onEnter();
    EXPECT_EQ(events, (std::vector<std::string>{"first enter", "last enter"}));
    EXPECT_EQ(node->getProtectedChildren(), (std::vector<Node*>{first, last}));
    node->onExit();
}

TEST_F(ProtectedNodeTest, OrdinaryChildOperationsLeaveProtectedChildrenAlone) {
    ProbeProtected* node = host();
    ProbeNode* guarded = probe("protected");
    ProbeNode* stranger = probe("stranger");
    node->addChild(probe("ordinary"));
    node->addProtectedChild(guarded, 0, 5);

    // None of these four calls finds the protected child: the first two look at ordinary children,
    // the stranger was never added to the host, and no child has tag 99.
    node->removeAllChildren();
    node->removeChild(guarded);
    node->removeProtectedChild(stranger);
    node->removeProtectedChildByTag(99);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    ASSERT_EQ(node->getProtectedChildren().size(), 1u);
    EXPECT_EQ(guarded->getParent(), node);

    node->removeAllProtectedChildren();
    EXPECT_TRUE(node->getProtectedChildren().empty());
    EXPECT_EQ(guarded->getParent(), nullptr);
    // The host's reference is gone and the fixture's remains.
    EXPECT_EQ(guarded->getReferenceCount(), 1u);
}

TEST_F(ProtectedNodeTest, GlobalZOrderAndCameraMaskReachProtectedChildren) {
    ProbeProtected* node = host();
    node->setGlobalZOrder(2);
    ProbeNode* guarded = probe("protected");
    node->addProtectedChild(guarded);
    EXPECT_EQ(guarded->getGlobalZOrder(), 2);

    guarded->setGlobalZOrder(9);
    node->setGlobalZOrder(2);  // unchanged on the node, passed on all the same
    EXPECT_EQ(guarded->getGlobalZOrder(), 2);

    // With false as the second argument the mask stays on the node and the child keeps 1.
    node->setCameraMask(4, false);
    EXPECT_EQ(guarded->getCameraMask(), 1);
    node->setCameraMask(4, true);
    EXPECT_EQ(guarded->getCameraMask(), 4);
}

TEST_F(ProtectedNodeTest, RefusesChildrenThatWouldBreakTheTree) {
    ProbeProtected* node = host();
    ProbeProtected* other = host();
    ProbeNode* taken = probe("taken");
    other->addChild(taken);
    node->addChild(other);

    node->addProtectedChild(nullptr);
    node->addProtectedChild(taken);
    // node is other's parent, so accepting it would close a loop. With the null child and the one
    // that already has a parent, that makes three refusals, each logged once.
    other->addProtectedChild(node);  // its own ancestor
    EXPECT_TRUE(node->getProtectedChildren().empty());
    EXPECT_TRUE(other->getProtectedChildren().empty());
    EXPECT_EQ(taken->getParent(), other);
    EXPECT_EQ(logged.size(), 3u);
}

TEST_F(ProtectedNodeTest, DestructionLetsGoOfProtectedChildren) {
    // Not made by host(), since the release() below must drop the last reference and run the
    // destructor. The node is still running then, so the child gets its leaving calls as well. The
    // child outlives it through the fixture's reference and can be inspected afterwards.
    auto* node = new ProbeProtected(&drawn);
    ProbeNode* guarded = life("guarded");
    node->addProtectedChild(guarded);
    node->onEnter();
    events.clear();

    node->release();
    EXPECT_EQ(events, (std::vector<std::string>{"guarded leaving", "guarded exit"}));
    EXPECT_EQ(guarded->getParent(), nullptr);
    EXPECT_EQ(guarded->getReferenceCount(), 1u);
}

}  // namespace
