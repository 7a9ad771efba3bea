/*
 * Checks the range circle and the tower ghost, the two things drawn while a tower is being placed.
 * Circle tests look at the four mirrored quarters, the rebuild on a new kind and the growing
 * animation. Ghost tests step update by hand to follow the hue and the effect timer, then look at
 * custom range sprites and attached units. One fixture draws the ghost and reads pixels, so it
 * saves the Director's view and the search paths and puts them back.
 */
#include <gtest/gtest.h>

#include "RelocationTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "system/foundation/SourceTree.h"

namespace towers_test {
namespace {

constexpr float kStep = 1.0f / 60.0f;

TEST_F(RelocationTest, ARangeCircleMirrorsOneQuarterByKind) {
    struct Case {
        const char* kind;
        float side;
        float quarter;
    };
    // A quarter's centre lies a fourth of the side from the edge: 276 / 4 = 69, so centres fall at
    // 69 and 207. The sheet's frames are all 16 points wide, so the differing sides come from the
    // kind and not from the picture.
    const Case cases[] = {{"range", 276, 69}, {"range_min", 320, 80}, {"rally", 276, 69}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GVRange* circle = GVRange::create(c.kind);
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->getContentSize().width, c.side);
        ASSERT_EQ(circle->getChildrenCount(), 4u);
        const float q = c.quarter;
        // Children run bottom left, top left, bottom right, top right, with y pointing up. The
        // picture itself is the top left quarter; the right side flips it in x and the bottom in
        // y.
        const struct {
            Vec2 at;
            bool flipX, flipY;
        } expected[] = {{Vec2(q, q), false, true},
                        {Vec2(q, 3 * q), false, false},
                        {Vec2(3 * q, q), true, true},
                        {Vec2(3 * q, 3 * q), true, false}};
        for (size_t i = 0; i < 4; ++i) {
            auto* sprite = dynamic_cast<engine::Sprite*>(circle->getChildren().at(i));
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getPosition(), expected[i].at) << i;
            EXPECT_EQ(sprite->isFlippedX(), expected[i].flipX) << i;
            EXPECT_EQ(sprite->isFlippedY(), expected[i].flipY) << i;
        }
    }
}

TEST_F(RelocationTest, ARangeCircleRebuildsOnlyWhenItsKindChanges) {
    GVRange* circle = GVRange::create("red_color");
    ASSERT_NE(circle, nullptr);
    engine::SpriteFrame* red =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("range_circle_red.png");
    auto quarterFrame = [circle] {
        return static_cast<engine::Sprite*>(circle->getChildren().at(0))->getSpriteFrame();
    };
    EXPECT_EQ(quarterFrame(), red);

    circle->setKind("range");
    ASSERT_EQ(circle->getChildrenCount(), 4u);
    EXPECT_EQ(quarterFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("range_circle.png"));
    // Keeping the first child's pointer shows whether setting the same kind again leaves the
    // sprites alone or makes new ones.
    engine::Node* first = circle->getChildren().at(0);
    circle->setKind("range");
    EXPECT_EQ(circle->getChildren().at(0), first);

    // A kind without a picture draws nothing rather than failing.
    circle->setKind("no_such_kind");
    EXPECT_EQ(circle->getChildrenCount(), 0u);
}

TEST_F(RelocationTest, AShownCircleGrowsFromEightyPercentInATenthOfASecond) {
    GVRange* circle = GVRange::create("range");
    ASSERT_NE(circle, nullptr);
    engine::Node* decals = engine::Node::create();
    scene->addChild(decals);
    decals->addChild(circle);

    // The two lengths become separate scales, so the circle is drawn as an ellipse. Width 275 ends
    // at scale 1 and height 192 at 192 / 275 = 0.698; both start at 80 percent of that, 0.8 and
    // about 0.559.
    circle->show(275, 192, "range", Vec2(275, 192));
    EXPECT_EQ(circle->getParent(), decals);
    EXPECT_EQ(circle->getPosition(), Vec2(275, 192));
    EXPECT_NEAR(circle->getScaleX(), 0.8f, 1e-4f);
    EXPECT_NEAR(circle->getScaleY(), 0.8f * 192 / 275, 1e-4f);
    engine::ActionManager* actions = circle->getActionManager();
    actions->update(0.0f);  // the action's first tick starts it
    actions->update(0.05f);
    // Half of the 0.1 s has passed, so the scale is halfway between 0.8 and 1.
    EXPECT_NEAR(circle->getScaleX(), 0.9f, 1e-3f);
    actions->update(0.05f);
    EXPECT_NEAR(circle->getScaleX(), 1.0f, 1e-4f);
    EXPECT_NEAR(circle->getScaleY(), 0.698f, 1e-3f);

    circle->hide();
    EXPECT_EQ(circle->getParent(), nullptr);
}

// A ghost whose effect timer the test can set.
class GhostProbe : public TowerGhost {
public:
    // Returns an autoreleased ghost, or null when init fails. A caller that needs it beyond the
    // current pool has to retain it.
    static GhostProbe* make(ValueMap configuration) {
        auto* ghost = new GhostProbe();
        if (!ghost->init(configuration, 0, Vec2(16, 16), Vec2::ZERO)) {
            delete ghost;
            return nullptr;
        }
        ghost->autorelease();
        return ghost;
    }
    // Sets all three values together, because update compares the first with the second and moves
    // the third into the second on a restart.
    void setEffect(float value, float resetAt, float next) {
        effectValue = value;
        effectResetValue = resetAt;
        nextEffectResetValue = next;
    }
};

TEST_F(RelocationTest, TheGhostEasesItsHueAndRestartsItsEffectPastTheResetValue) {
    GhostProbe* ghost = GhostProbe::make(ValueMap{{"single_frame", Value("body.png")}});
    ASSERT_NE(ghost, nullptr);
    EXPECT_NE(ghost->getShaderTexture(), nullptr);
    EXPECT_GE(ghost->getEffectResetValue(), 0.85f);
    EXPECT_LE(ghost->getEffectResetValue(), 1.2f);
    // The first reset value doubles as the next one until an effect has restarted.
    EXPECT_EQ(ghost->getEffectResetValue(), ghost->getNextEffectResetValue());

    ghost->setTargetHue(0.3f);
    for (int i = 0; i < 8; ++i) ghost->update(kStep);
    // Eight frames leave the hue short of 0.3 and the ninth, at 0.15 s, reaches it. The further
    // frames check that it stays there and does not run past the target.
    EXPECT_LT(ghost->getHue(), 0.3f);
    ghost->update(kStep);
    EXPECT_NEAR(ghost->getHue(), 0.3f, 1e-5f);
    for (int i = 0; i < 20; ++i) ghost->update(kStep);
    EXPECT_FLOAT_EQ(ghost->getHue(), 0.3f);
    ghost->setTargetHue(0.0f);
    for (int i = 0; i < 20; ++i) ghost->update(kStep);
    EXPECT_FLOAT_EQ(ghost->getHue(), 0.0f);

    // Reaching the reset value exactly does not restart the effect.
    ghost->setEffect(1.0f - 0.06f / 6.0f, 1.0f, 0.9f);
    // The effect advances by a sixth of the time given: 0.06 / 6 = 0.01, which takes it from 0.99
    // to the reset value of 1.
    ghost->update(0.06f);
    EXPECT_NEAR(ghost->getEffectValue(), 1.0f, 1e-5f);
    ghost->update(0.06f);
    // The second update would give 1.01, past the reset value, so the effect returns to 0. The
    // waiting 0.9 becomes the reset value and a new one is picked to follow it.
    EXPECT_EQ(ghost->getEffectValue(), 0.0f);
    EXPECT_FLOAT_EQ(ghost->getEffectResetValue(), 0.9f);
    EXPECT_GE(ghost->getNextEffectResetValue(), 0.85f);
}

// A ghost whose body is a white 8 x 8 picture.
class WhiteGhost : public GhostProbe {
public:
    // Repeats the steps of GhostProbe::make, which would build a plain GhostProbe without the
    // white body.
    static WhiteGhost* make() {
        auto* ghost = new WhiteGhost();
        ValueMap configuration;
        if (!ghost->init(configuration, 0, Vec2(16, 16), Vec2::ZERO)) {
            delete ghost;
            return nullptr;
        }
        ghost->autorelease();
        return ghost;
    }
    void setupAnimations() override {
        GVTower::setupAnimations();
        // Four bytes a pixel, all 255, make opaque white, so any colour in the drawn result comes
        // from the ghost's tint.
        const render_test::Bytes white(8 * 8 * 4, 255);
        engine::Texture2D* texture = render_test::makeTexture(8, 8, white);
        setTexture(texture);
        setTextureRect(engine::Rect(0, 0, 8, 8));
        // Gives up the reference from makeTexture; the sprite holds its own from setTexture.
        texture->release();
    }
};

// The ghost drawn on the headless GPU. Shader passes draw into render
// textures, which take their projection from the Director's window.
class GhostDrawTest : public render_test::CanvasTest {
protected:
    GhostDrawTest() : CanvasTest(kSize, false, render_test::Canvas::Projection::DIRECTOR) {}

    void SetUp() override {
        CanvasTest::SetUp();
        engine::Director* director = engine::Director::getInstance();
        savedView = director->getOpenGLView();
        // Retained because useWindow puts another view in the Director, which may drop the last
        // reference to this one. TearDown hands it back before releasing it.
        if (savedView != nullptr) savedView->retain();
        test::useWindow(engine::Size(kSize, kSize), engine::Director::Projection::_2D);
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(fnd::sourceTreePath() +
                                                        "/bundle");
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(savedView);
        if (savedView != nullptr) savedView->release();
        CanvasTest::TearDown();
    }
    std::vector<std::string> savedPaths;
    engine::GLView* savedView = nullptr;
};

TEST_F(GhostDrawTest, TheTintTurnsFromRedToGreenOnAValidPlace) {
    WhiteGhost* ghost = WhiteGhost::make();
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(ghost->getShaderTexture(), nullptr);
    ghost->update(kStep);
    const render_test::Pixel invalid = at(frame(ghost), 16, 16);
    // Channels are compared with each other by a margin of 60, so the test depends on which colour
    // leads and not on exact shades. With no target hue set, red leads.
    EXPECT_GT(invalid[0], invalid[1] + 60);
    EXPECT_GT(invalid[0], invalid[2] + 60);

    ghost->setTargetHue(0.3f);
    // Nine frames are just enough for the hue to arrive at 0.3. On a hue circle with red at 0 and
    // green at 1/3, that is close to green.
    for (int i = 0; i < 9; ++i) ghost->update(kStep);
    const render_test::Pixel valid = at(frame(ghost), 16, 16);
    EXPECT_GT(valid[1], valid[0] + 60);
    EXPECT_GT(valid[1], valid[2] + 60);
    // Off the body nothing is drawn.
    EXPECT_TRUE(render_test::near(at(frame(ghost), 2, 2), {0, 0, 0, 255}));
}

TEST_F(RelocationTest, CustomRangeSpritesReplaceTheCircles) {
    GhostProbe* plain = GhostProbe::make(ValueMap{{"single_frame", Value("body.png")}});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getEnabledSprite(), nullptr);
    EXPECT_EQ(plain->getDisabledSprite(), nullptr);

    GhostProbe* ghost = GhostProbe::make(
        ValueMap{{"single_frame", Value("body.png")},
                 {"custom_range", Value(ValueMap{{"enabled_sprite", Value("ok.png")},
                                                 {"disabled_sprite", Value("bad.png")}})}});
    ASSERT_NE(ghost, nullptr);
    engine::Sprite* enabled = ghost->getEnabledSprite();
    engine::Sprite* disabled = ghost->getDisabledSprite();
    ASSERT_TRUE(enabled && disabled);
    EXPECT_EQ(enabled->getParent(), ghost);
    // A negative order draws the sprite behind the ghost's own body.
    EXPECT_EQ(enabled->getLocalZOrder(), -1);
    // Both sprites start hidden; the first call to setCustomRangeDisabled picks which one shows,
    // and from then on one replaces the other until hideCustomRange hides both.
    EXPECT_FALSE(enabled->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    ghost->setCustomRangeDisabled(true);
    EXPECT_FALSE(enabled->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    ghost->setCustomRangeDisabled(false);
    EXPECT_TRUE(enabled->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    ghost->hideCustomRange();
    EXPECT_FALSE(enabled->isVisible());
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(RelocationTest, GhostUnitsStandOnTheGhostOutOfPlay) {
    GhostProbe* ghost = GhostProbe::make(ValueMap{
        {"single_frame", Value("body.png")},
        {"units",
         Value(ValueMap{{"units", Value(ValueVector{
                                      Value(ValueMap{{"key", Value("t")},
                                                     {"position", Value(ValueMap{{"x", Value(3)},
                                                                                 {"y", Value(4)}})},
                                                     {"z", Value(5)}}),
                                      // No position: a data error, skipped.
                                      Value(ValueMap{{"key", Value("t")}})})}})}});
    ASSERT_NE(ghost, nullptr);
    GVRetainedList<GVGameObject> carried = ghost->getAttachedUnits();
    // Two units are configured, but the one without a position is dropped, which leaves one.
    ASSERT_EQ(carried.size(), 1u);
    auto* unit = dynamic_cast<GVUnit*>(carried[0]);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getParent(), ghost);
    EXPECT_EQ(unit->getHolder(), ghost);
    EXPECT_EQ(unit->getLocalZOrder(), 5);
    // The unit hangs on the ghost for show and stays inactive.
    EXPECT_FALSE(unit->isActive());
}

}  // namespace
}  // namespace towers_test
