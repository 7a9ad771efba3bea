/*
 * Checks a progress timer by the pixels it leaves on a canvas, by the vertices and indices it
 * builds, and by the values it stores. The fixture makes one picture, and makeTimer() wraps it in
 * a fresh sprite and timer at the canvas's centre. Pixel tests set type, midpoint and rate before
 * the percentage, because a change of percentage is what builds the geometry. The action tests at
 * the end need no canvas: they step an action by hand and read the percentage back from a timer
 * without a sprite.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "SceneGraphTestSupport.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace {

using engine::Director;
using engine::Node;
using engine::ProgressFromTo;
using engine::ProgressTimer;
using engine::Sprite;
using engine::Vec2;
using render_test::Pixel;

const Pixel kBlack{0, 0, 0, 255};
// The picture's quarters.
const Pixel kTopLeft{255, 0, 0, 255};
const Pixel kTopRight{0, 255, 0, 255};
const Pixel kBottomLeft{0, 0, 255, 255};
const Pixel kBottomRight{255, 255, 0, 255};

// A timer whose geometry runs the other way, which no public operation asks
// for.
class ReversedProgressTimer : public ProgressTimer {
public:
    // Hides the base's create(), so makeTimer() gets the derived pointer type. The flag is set
    // before any percentage is, and no vertices exist until then, so the first geometry is already
    // built reversed.
    static ReversedProgressTimer* create(Sprite* sprite) {
        auto* timer = new ReversedProgressTimer();
        timer->initWithSprite(sprite);
        timer->reverseDirection_ = true;
        timer->autorelease();
        return timer;
    }
};

// Timers over a 32 x 32 picture of four coloured quarters, drawn one point
// to one pixel on a 32 x 32 canvas that they cover.
class ProgressTimerTest : public render_test::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        test::useWindow(engine::Size(kSize, kSize), Director::Projection::_2D);
        render_test::Bytes pixels(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Rows top first.
                const Pixel& p = y < kSize / 2 ? (x < kSize / 2 ? kTopLeft : kTopRight)
                                               : (x < kSize / 2 ? kBottomLeft : kBottomRight);
                // Pixel (x, y) starts at byte (y * 32 + x) * 4: (1, 2) gives 65 * 4 = 260, and its
                // four channel bytes are copied there.
                std::copy(p.begin(), p.end(), pixels.begin() + (y * kSize + x) * 4);
            }
        }
        picture = render_test::makeTexture(kSize, kSize, pixels);
    }
    void TearDown() override {
        picture->release();
        CanvasTest::TearDown();
    }

    template <typename Timer = ProgressTimer>
    Timer* makeTimer() {
        Timer* timer = Timer::create(Sprite::createWithTexture(picture));
        timer->setPosition(kSize / 2, kSize / 2);
        return timer;
    }

    engine::Texture2D* picture = nullptr;
};

// Probe coordinates count y from the bottom, unlike the rows of the picture: (24, 24) lies in the
// top-right quarter and (8, 8) in the bottom-left.
TEST_F(ProgressTimerTest, ShowsThePartOfThePictureThePercentageUncovers) {
    struct Probe {
        int x, y;
        Pixel expected;
    };
    struct Case {
        const char* name;
        ProgressTimer::Type type;
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        bool reversed;
        std::vector<Probe> probes;
    };
    const Vec2 centre(0.5f, 0.5f);
    // The radial sweep starts at twelve o'clock and runs clockwise, so 25 percent ends at three
    // o'clock: (17, 30) is just inside the first edge and (14, 30) just outside. The bar at 50
    // with its midpoint at the left edge uncovers x from 0 to 16, hence picture at 15 and black at
    // 17. From the middle, a bar at 50 would fill x from 8 to 24; reversed, it leaves that band
    // empty and shows 0 to 8 and 24 to 32.
    const std::vector<Case> cases = {
        {"radial 25: the top-right quarter",
         ProgressTimer::Type::RADIAL,
         centre,
         Vec2(1, 1),
         25,
         false,
         {{24, 24, kTopRight},
          {17, 30, kTopRight},
          {30, 17, kTopRight},
          {14, 30, kBlack},
          {30, 14, kBlack},
          {8, 8, kBlack},
          {8, 24, kBlack}}},
        {"radial 100: everything",
         ProgressTimer::Type::RADIAL,
         centre,
         Vec2(1, 1),
         100,
         false,
         {{24, 24, kTopRight}, {8, 24, kTopLeft}, {8, 8, kBottomLeft}, {24, 8, kBottomRight}}},
        {"radial 0: nothing",
         ProgressTimer::Type::RADIAL,
         centre,
         Vec2(1, 1),
         0,
         false,
         {{24, 24, kBlack}, {8, 24, kBlack}, {8, 8, kBlack}, {24, 8, kBlack}}},
        {"bar from the left at 50: the left half",
         ProgressTimer::Type::BAR,
         Vec2(0, 0.5f),
         Vec2(1, 0),
         50,
         false,
         {{8, 24, kTopLeft},
          {8, 8, kBottomLeft},
          {15, 30, kTopLeft},
          {17, 30, kBlack},
          {24, 8, kBlack}}},
        {"reversed bar from the middle at 50: both outer quarters",
         ProgressTimer::Type::BAR,
         centre,
         Vec2(1, 0),
         50,
         true,
         {{4, 24, kTopLeft}, {28, 8, kBottomRight}, {12, 24, kBlack}, {20, 8, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* timer = c.reversed ? makeTimer<ReversedProgressTimer>() : makeTimer();
        timer->setType(c.type);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        // Geometry is built on a change, and a new timer is at 0.
        timer->setPercentage(1);
        timer->setPercentage(c.percentage);
        const auto pixels = frame(timer);
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(render_test::near(at(pixels, p.x, p.y), p.expected))
                << "at " << p.x << ", " << p.y;
        }
    }
}

// A frame stored turned in its sheet shows the same picture through the
// timer as through its own sprite.
TEST_F(ProgressTimerTest, ARotatedFrameShowsThePictureItsSpriteShows) {
    const engine::Rect whole(0, 0, kSize, kSize);
    Sprite* sprite = Sprite::createWithTexture(picture, whole, true);
    sprite->setPosition(kSize / 2, kSize / 2);
    const auto upright = frame(sprite);

    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(picture, whole, true));
    timer->setPosition(kSize / 2, kSize / 2);
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50);
    const auto pixels = frame(timer);
    // The bar uncovers x from 0 to 16. These three points lie left of that edge and must match the
    // sprite's own frame; (20, 20) lies right of it and must stay black.
    for (auto [x, y] : {std::pair{4, 4}, {12, 28}, {4, 20}}) {
        EXPECT_TRUE(render_test::near(at(pixels, x, y), at(upright, x, y))) << x << ", " << y;
    }
    EXPECT_TRUE(render_test::near(at(pixels, 20, 20), kBlack));
}

// Positions are in points from the picture's bottom-left corner. A radial shape is a fan: vertex 0
// is the midpoint, vertex 1 the middle of the top edge, then come the corners the sweep has
// passed, and last the point where it stops. At 25 percent that is corner (32, 32) and the stop at
// (32, 16): four vertices, two triangles, six indices. At 100 all four corners are passed, which
// makes seven vertices and five triangles.
TEST_F(ProgressTimerTest, GeometryFollowsTheSweepAndTheBand) {
    using V = std::vector<Vec2>;
    struct Case {
        const char* name;
        ProgressTimer::Type type;
        float percentage;
        V positions;
        std::vector<uint16_t> indices;
    };
    // At 0 percent the shapes keep their vertices but lose their area: the radial triangle's last
    // two vertices coincide, and the bar's four all sit on the midpoint.
    const std::vector<Case> cases = {
        {"radial 25",
         ProgressTimer::Type::RADIAL,
         25,
         V{{16, 16}, {16, 32}, {32, 32}, {32, 16}},
         {0, 2, 1, 0, 3, 2}},
        {"radial 100",
         ProgressTimer::Type::RADIAL,
         100,
         V{{16, 16}, {16, 32}, {32, 32}, {32, 0}, {0, 0}, {0, 32}, {16, 32}},
         {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4, 0, 6, 5}},
        {"radial 0", ProgressTimer::Type::RADIAL, 0.0f, V{{16, 16}, {16, 32}, {16, 32}}, {0, 2, 1}},
        {"bar at 0", ProgressTimer::Type::BAR, 0.0f, V{{16, 16}, {16, 16}, {16, 16}, {16, 16}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* timer = makeTimer();
        timer->setType(c.type);
        // A change is needed to build anything: 0 is the starting value.
        timer->setPercentage(50);
        timer->setPercentage(c.percentage);
        ASSERT_EQ(timer->getVertices().size(), c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_NEAR(timer->getVertices()[i].position.x, c.positions[i].x, 1e-4) << i;
            EXPECT_NEAR(timer->getVertices()[i].position.y, c.positions[i].y, 1e-4) << i;
        }
        if (c.type == ProgressTimer::Type::RADIAL) {
            EXPECT_EQ(timer->getIndices(), c.indices);
        }
    }
}

TEST_F(ProgressTimerTest, ValuesAreClampedAndGeometryWaitsForAChange) {
    ProgressTimer* timer = makeTimer();
    EXPECT_TRUE(timer->getVertices().empty()) << "nothing before the first percentage";
    EXPECT_TRUE(timer->getContentSize().equals(engine::Size(kSize, kSize)));

    // Percentages are held to 0..100 and the midpoint to 0..1 on each axis, so 150 becomes 100 and
    // the midpoint (-1, 2) becomes (0, 1).
    for (auto [given, stored] : {std::pair{150.0f, 100.0f}, {-5.0f, 0.0f}, {42.0f, 42.0f}}) {
        timer->setPercentage(given);
        EXPECT_EQ(timer->getPercentage(), stored) << given;
    }
    timer->setMidpoint(Vec2(-1, 2));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));

    timer->setType(ProgressTimer::Type::BAR);
    EXPECT_TRUE(timer->getVertices().empty()) << "a new type waits for the next percentage";
    EXPECT_TRUE(frame(timer) == frame(engine::Node::create())) << "and draws nothing";
    // 43, since the timer already holds 42 and an equal value would be no change.
    timer->setPercentage(43);
    EXPECT_EQ(timer->getVertices().size(), 4u);
}

TEST_F(ProgressTimerTest, VerticesTakeTheSpritesColourAndOpacity) {
    ProgressTimer* timer = makeTimer();
    timer->setPercentage(60);
    timer->setColor(engine::Color3B(10, 20, 30));
    timer->setOpacity(128);
    EXPECT_EQ(timer->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(timer->getOpacity(), 128);
    EXPECT_EQ(timer->getSprite()->getColor(), engine::Color3B(10, 20, 30));
    // Read from the sprite's quad instead of written out, so the check holds whether or not the
    // sprite multiplies its colour by its opacity.
    const engine::Color4B expected = timer->getSprite()->getQuad().tl.colors;
    EXPECT_EQ(expected.a, 128);
    for (const auto& vertex : timer->getVertices()) {
        EXPECT_EQ(vertex.color.r, expected.r);
        EXPECT_EQ(vertex.color.a, expected.a);
    }
}

TEST_F(ProgressTimerTest, WithoutASpriteNothingIsBuiltOrDrawn) {
    ProgressTimer* timer = ProgressTimer::create(nullptr);
    timer->setPercentage(30);
    EXPECT_EQ(timer->getPercentage(), 30.0f);
    EXPECT_TRUE(timer->getVertices().empty());
    frame(timer);

    ProgressTimer* withSprite = makeTimer();
    withSprite->setPercentage(30);
    // The sprite goes away after geometry was built for it. Drawing must still come through; the
    // pixels are not compared.
    withSprite->setSprite(nullptr);
    EXPECT_EQ(withSprite->getSprite(), nullptr);
    frame(withSprite);
}

// ---- The progress action ----

class ProgressFromToTest : public testing::Test {
protected:
    void TearDown() override { test::drainAutoreleasePool(); }
};

TEST_F(ProgressFromToTest, MovesThePercentageOverItsDurationAndBack) {
    ProgressTimer* timer = ProgressTimer::create(nullptr);
    ProgressFromTo* action = ProgressFromTo::create(2.0f, 0.0f, 100.0f);
    action->startWithTarget(timer);
    action->step(0.0f);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    action->step(1.0f);
    EXPECT_EQ(timer->getPercentage(), 50.0f);
    action->step(1.0f);
    EXPECT_EQ(timer->getPercentage(), 100.0f);
    EXPECT_TRUE(action->isDone());

    // Runs from 100 to 0 over the same time: after 1.5 of 2 seconds the timer is at 100 - 100 *
    // 0.75 = 25.
    ProgressFromTo* back = action->reverse();
    EXPECT_EQ(back->getDuration(), 2.0f);
    back->startWithTarget(timer);
    back->step(0.0f);
    back->step(1.5f);
    EXPECT_EQ(timer->getPercentage(), 25.0f);

    ProgressFromTo* copy = action->clone();
    EXPECT_EQ(copy->getDuration(), 2.0f);
    EXPECT_EQ(copy->getFromPercentage(), 0.0f);
    EXPECT_EQ(copy->getToPercentage(), 100.0f);
}

TEST_F(ProgressFromToTest, ATargetThatIsNotATimerIsLeftAlone) {
    // Made first: the first node makes the Director, whose console takes
    // over the log forwarder.
    Node* node = Node::create();
    // The forwarder lambda captures nothing, so it can reach the lines only through static
    // storage. Static storage also outlives one run of the test, hence the clear().
    static std::vector<std::string> lines;
    lines.clear();
    engine::setLogForwarder([](const char* line) { lines.push_back(line); });
    ProgressFromTo* action = ProgressFromTo::create(1.0f, 0.0f, 100.0f);
    action->startWithTarget(node);
    // Stepping after the refused start must neither treat the node as a timer nor log again: the
    // one line expected names startWithTarget.
    action->step(0.0f);
    action->step(0.5f);
    engine::setLogForwarder(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ProgressFromTo::startWithTarget"), std::string::npos);
}

}  // namespace
