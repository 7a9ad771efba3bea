/*
 * Checks the matrices a node derives from position, rotation, skew, scale and anchor, and the
 * conversions built on them. Most tests place a node with its setters, map a point through the
 * resulting transform and compare it with hand-computed coordinates within a fixed tolerance; the
 * quaternion test compares exact bits instead. A table of placings runs through one parameterised
 * test that also maps the result back through the inverse. Nodes come from make() and are released
 * in TearDown.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/2d/Camera.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace {

using engine::Mat4;
using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::Vec3;
using test::ProbeNode;

// An absolute bound. The largest coordinates compared are around 200, where neighbouring floats
// lie about 0.000015 apart, which leaves room for a few rounding steps.
constexpr float kTolerance = 1e-4f;

// Passing w as 1 makes the translation count; with 0 the vector would be turned and scaled but not
// moved. The resulting z is dropped.
Vec2 toParent(const Node* node, const Vec2& local) {
    Vec3 out;
    node->getNodeToParentTransform().transformVector(local.x, local.y, 0.0f, 1.0f, &out);
    return Vec2(out.x, out.y);
}

// A macro, so that a failure is reported at the line of the test using it. The argument is
// evaluated once, and both coordinates are checked even if x is already wrong.
#define EXPECT_VEC2_NEAR(actual, ex, ey)            \
    do {                                            \
        const Vec2 v_ = (actual);                   \
        EXPECT_NEAR(v_.x, (ex), kTolerance) << "x"; \
        EXPECT_NEAR(v_.y, (ey), kTolerance) << "y"; \
    } while (0)

class NodeTransformTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (Node* node : owned) node->release();
        test::drainAutoreleasePool();
    }
    // The fixture holds the creation reference until TearDown, so tests must not release these
    // nodes.
    ProbeNode* make() {
        auto* node = new ProbeNode();
        owned.push_back(node);
        return node;
    }
    std::vector<Node*> owned;
};

struct MappingCase {
    std::string name;
    // Applied to a fresh node, so a row depends on nothing set by another row.
    std::function<void(Node*)> place;
    Vec2 local;
    Vec2 expected;  // in the parent's space
};

// These stand before the table because its rows read them, and globals in one file are initialised
// from top to bottom.
const float kSin30 = std::sin(30.0f * static_cast<float>(M_PI) / 180.0f);
const float kCos30 = std::cos(30.0f * static_cast<float>(M_PI) / 180.0f);

// The anchor lies at (20, 10) in node points, half of 40 x 20, and is the point put at (100, 50).
// The node's origin therefore lands at (80, 40).
void anchoredBox(Node* node) {
    node->setPosition(100, 50);
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
}

const MappingCase kMappings[] = {
    {"AnchorCentreOrigin", anchoredBox, {0, 0}, {80, 40}},
    {"AnchorCentreMiddle", anchoredBox, {20, 10}, {100, 50}},
    {"IgnoredAnchor",
     [](Node* n) {
         anchoredBox(n);
         // The anchor stays at the centre but no longer shifts the node, so the position places
         // the origin: (0, 0) maps to (100, 50) instead of (80, 40).
         n->setIgnoreAnchorPointForPosition(true);
     },
     {0, 0},
     {100, 50}},
    {"RotationTurnsClockwise", [](Node* n) { n->setRotation(90); }, {1, 0}, {0, -1}},
    {"SkewXPartTurnsTheYAxis", [](Node* n) { n->setRotationSkewX(30); }, {0, 1}, {kSin30, kCos30}},
    {"SkewXPartLeavesTheXAxis", [](Node* n) { n->setRotationSkewX(30); }, {1, 0}, {1, 0}},
    {"SkewYPartTurnsTheXAxis", [](Node* n) { n->setRotationSkewY(30); }, {1, 0}, {kCos30, -kSin30}},
    {"SkewYPartLeavesTheYAxis", [](Node* n) { n->setRotationSkewY(30); }, {0, 1}, {0, 1}},
    {"ScaleThenAnchor",
     [](Node* n) {
         // The anchor offset is scaled with the content. Point (10, 10) becomes (20, 30), and the
         // anchor, the same point, is subtracted as (20, 30), giving (0, 0). An unscaled offset
         // would give (10, 20).
         n->setContentSize(Size(10, 10));
         n->setAnchorPoint(Vec2(1, 1));
         n->setScale(2, 3);
     },
     {10, 10},
     {0, 0}},
    {"SkewX45", [](Node* n) { n->setSkewX(45); }, {0, 1}, {1, 1}},
    // The position moves the turned (and skewed) point, never the reverse.
    {"RotationThenPosition",
     [](Node* n) {
         // Turning (1, 0) clockwise by 90 degrees gives (0, -1), and adding (100, 50) gives (100,
         // 49). Moving first would turn (101, 50) into (50, -101).
         n->setPosition(100, 50);
         n->setRotation(90);
     },
     {1, 0},
     {100, 49}},
    {"SkewXPartThenPosition",
     [](Node* n) {
         n->setPosition(100, 50);
         n->setRotationSkewX(30);
     },
     {0, 1},
     {100 + kSin30, 50 + kCos30}},
};

class NodeToParentMapping : public NodeTransformTest,
                            public ::testing::WithParamInterface<MappingCase> {};

TEST_P(NodeToParentMapping, MapsLocalPoints) {
    const MappingCase& c = GetParam();
    ProbeNode* node = make();
    c.place(node);
    EXPECT_VEC2_NEAR(toParent(node, c.local), c.expected.x, c.expected.y);
    // The inverse takes the point back.
    Vec3 back;
    // This needs an invertible transform, so a new row must not use a scale of zero.
    node->getParentToNodeTransform().transformVector(c.expected.x, c.expected.y, 0, 1, &back);
    EXPECT_NEAR(back.x, c.local.x, kTolerance);
    EXPECT_NEAR(back.y, c.local.y, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeToParentMapping, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return info.param.name; });

TEST_F(NodeTransformTest, RotationQuaternionSetsTheAngles) {
    ProbeNode* node = make();
    node->setRotation(90);
    Node* copy = make();
    copy->setRotationQuat(node->getRotationQuat());
    EXPECT_NEAR(copy->getRotation(), 90.0f, kTolerance);
    // A turn about Z is kept as two skew angles that can also be set apart, as the mapping rows
    // do, so the quaternion setter has to write both.
    EXPECT_NEAR(copy->getRotationSkewY(), 90.0f, kTolerance);
    EXPECT_NEAR(copy->getRotation3D().x, 0.0f, kTolerance);
}

// The quaternion the angle setters leave, against the general half-angle
// products computed here with every sine and cosine: the setters take a
// shortcut for nodes turned only about Z, which must give the same bits.
TEST_F(NodeTransformTest, AngleSettersLeaveTheQuaternionOfTheHalfAngleProducts) {
    struct Angles {
        float x, y, z;
    };
    // The rows mix plain Z turns, negative zeros and real X or Y angles. The value 1e-45f is the
    // smallest positive float: it is not zero, yet its half rounds to zero.
    const Angles cases[] = {
        {0.0f, 0.0f, 30.0f},   {0.0f, 0.0f, -135.0f}, {-0.0f, 0.0f, 45.0f},
        {0.0f, -0.0f, 200.0f}, {-0.0f, -0.0f, 10.0f}, {1e-45f, 0.0f, 90.0f},
        {20.0f, 0.0f, 30.0f},  {0.0f, 15.0f, 60.0f},  {10.0f, -25.0f, 330.0f},
    };
    constexpr float kRadians = 0.0174532924f;
    // Comparing floats with == treats 0.0 and -0.0 as equal; comparing bits also catches a lost
    // sign.
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    const auto expectProducts = [&](const Node* node, const Angles& a) {
        const float hx = a.x / 2.0f * kRadians, hy = a.y / 2.0f * kRadians;
        // Z is negated because a positive node rotation turns clockwise, while the products assume
        // counter-clockwise angles. Halving comes before the conversion to radians, since another
        // order could round differently and change the last bit.
        const float hz = -a.z / 2.0f * kRadians;
        const float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
        const float sz = std::sin(hz), cz = std::cos(hz);
        const engine::Quaternion q = node->getRotationQuat();
        EXPECT_EQ(bits(q.x), bits(sx * cy * cz - cx * sy * sz));
        EXPECT_EQ(bits(q.y), bits(cx * sy * cz + sx * cy * sz));
        EXPECT_EQ(bits(q.z), bits(cx * cy * sz - sx * sy * cz));
        EXPECT_EQ(bits(q.w), bits(cx * cy * cz + sx * sy * sz));
    };
    for (const Angles& a : cases) {
        SCOPED_TRACE(testing::Message() << "angles " << a.x << ", " << a.y << ", " << a.z);
        ProbeNode* node = make();
        node->setRotation3D(Vec3(a.x, a.y, a.z));
        expectProducts(node, a);
        // setRotation takes no X or Y angle and leaves them at positive zero, so the comparison
        // fits rows where both are exactly that. The bit test keeps out the negative zeros.
        if (bits(a.x) == 0 && bits(a.y) == 0) {
            ProbeNode* turned = make();
            turned->setRotation(a.z);
            expectProducts(turned, a);
        }
    }
}

TEST_F(NodeTransformTest, SettersChangeOnlyOnRealChange) {
    ProbeNode* node = make();
    node->setScale(2, 2);
    // X and Y already equal 2, so an early return based on those two alone would leave Z at 1.
    node->setScale(2);  // Z was still 1
    EXPECT_FLOAT_EQ(node->getScaleZ(), 2.0f);

    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setAnchorPoint(Vec2(0.5f + FLT_EPSILON / 4, 0.5f));  // within tolerance
    EXPECT_EQ(node->getAnchorPoint().x, 0.5f);

    node->setPositionNormalized(Vec2(0.5f, 0.5f));
    node->setPosition(node->getPosition());  // unchanged: still normalized
    node->setContentSize(Size(10, 10));
    ProbeNode* parent = make();
    parent->setContentSize(Size(200, 100));
    parent->addChild(node);
    // The visit turns the normalized position into points: half of 200 x 100 is (100, 50). It does
    // so again after the parent is resized to 400, giving 200.
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_VEC2_NEAR(node->getPosition(), 100, 50);

    parent->setContentSize(Size(400, 100));
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_VEC2_NEAR(node->getPosition(), 200, 50);

    // Were the normalized placing still active, the 10 x 10 parent would move the node to (5, 5).
    node->setPosition(7, 8);  // a new position ends normalized placing
    parent->setContentSize(Size(10, 10));
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_VEC2_NEAR(node->getPosition(), 7, 8);
}

TEST_F(NodeTransformTest, WorldConversionsFollowTheParentChain) {
    ProbeNode* root = make();
    ProbeNode* parent = make();
    ProbeNode* node = make();
    root->setPosition(10, 0);
    root->addChild(parent);
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->addChild(node);
    anchoredBox(node);

    // Anchor (20, 10) sits at (100, 50) in the parent, turned clockwise about
    // the parent's origin: (50, -100), then moved by (100, 100) and (10, 0).
    EXPECT_VEC2_NEAR(node->convertToWorldSpace(Vec2(20, 10)), 160, 0);
    // The AR form measures from the anchor, so the anchor's world point comes back as (0, 0). The
    // plain form measures from the node's origin and gives (20, 10).
    EXPECT_VEC2_NEAR(node->convertToNodeSpaceAR(Vec2(160, 0)), 0, 0);
    EXPECT_VEC2_NEAR(node->convertToNodeSpace(Vec2(160, 0)), 20, 10);

    // Up to an ancestor, that ancestor excluded.
    Vec3 inParent;
    node->getNodeToParentTransform(parent).transformVector(20, 10, 0, 1, &inParent);
    EXPECT_NEAR(inParent.x, 100, kTolerance);
    EXPECT_NEAR(inParent.y, 50, kTolerance);

    const engine::AffineTransform affine = node->getNodeToWorldAffineTransform();
    // The affine form maps x to a*x + c*y + tx and y to b*x + d*y + ty; it must agree with the
    // world position found above.
    EXPECT_NEAR(affine.a * 20 + affine.c * 10 + affine.tx, 160, kTolerance);
    EXPECT_NEAR(affine.b * 20 + affine.d * 10 + affine.ty, 0, kTolerance);
    const engine::AffineTransform inverse = node->getWorldToNodeAffineTransform();
    EXPECT_NEAR(inverse.a * 160 + inverse.c * 0 + inverse.tx, 20, kTolerance);
}

TEST_F(NodeTransformTest, BoundingBoxIsTheUprightHullInTheParent) {
    ProbeNode* node = make();
    anchoredBox(node);
    node->setRotation(90);
    // The quarter turn about the anchor at (100, 50) swaps the sides to 20 x 40. Half of each
    // subtracted from the anchor gives the corner (90, 30).
    const engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, kTolerance);
    EXPECT_NEAR(box.origin.y, 30, kTolerance);
    EXPECT_NEAR(box.size.width, 20, kTolerance);
    EXPECT_NEAR(box.size.height, 40, kTolerance);
}

TEST_F(NodeTransformTest, AdditionalTransformAppliesAfterTheNodesOwn) {
    ProbeNode* node = make();
    node->setPosition(10, 0);
    Mat4 scale;
    // Doubles x alone; the rest of the fresh matrix stays identity.
    scale.m[0] = 2;
    node->setAdditionalTransform(scale);
    // The extra matrix acts on the local point before the node's own translation: 2 x 1 + 10 = 12.
    // In the opposite order it would be 2 x 11 = 22.
    EXPECT_VEC2_NEAR(toParent(node, Vec2(1, 0)), 12, 0);

    node->setPosition(20, 0);  // the own matrix is rebuilt, the extra kept
    EXPECT_VEC2_NEAR(toParent(node, Vec2(1, 0)), 22, 0);

    Mat4 replaced;
    Mat4::createTranslation(0, 5, 0, &replaced);
    // Replaces the matrix built from the setters, while the extra scale still applies: x is 2 x 1
    // + 0 and y is 0 + 5.
    node->setNodeToParentTransform(replaced);
    EXPECT_VEC2_NEAR(toParent(node, Vec2(1, 0)), 2, 5);
}

TEST_F(NodeTransformTest, ScreenPointHitTestNeedsAnArea) {
    engine::Camera* camera = engine::Camera::createDefault();
    // Zero width with a height of 10 encloses no area, so even a point on its edge is no hit. The
    // second call has a proper rectangle but a null camera, which must also answer false.
    const engine::Rect empty(0, 0, 0, 10);
    EXPECT_FALSE(engine::isScreenPointInRect(Vec2(0, 5), camera, Mat4::IDENTITY, empty, nullptr));
    EXPECT_FALSE(engine::isScreenPointInRect(Vec2(0, 5), nullptr, Mat4::IDENTITY,
                                             engine::Rect(0, 0, 10, 10), nullptr));
}

}  // namespace
