// The hero dragged by the finger on the sample stage, through the stage's own
// touch listeners.
#include "engine/base/Geometry.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using engine::Vec2;

class HeroDragRoadTest : public test::SampleStageRoadTest {
protected:
    // One finger event at a world point (rows from the top on the headless
    // screen).
    static void finger(uik::Touch::Phase phase, const Vec2& at) {
        launch_.host->post(uik::event::Touches{phase, {{1, at.x, 600.0 - at.y, 0, 0}}});
        launch_.host->runTurns(1);
    }
    // The point at `height` (0 the feet, 1 the head) of the hero's drawn
    // body, midway across.
    static Vec2 onBody(GVUnit* hero, float height) {
        const engine::Rect body = GVUtils::getObjectBoundingRect(hero);
        const Vec2 low = hero->convertToWorldSpace(body.origin);
        const Vec2 high = hero->convertToWorldSpace(body.origin + Vec2(body.size.width, body.size.height));
        return Vec2((low.x + high.x) / 2, low.y + (high.y - low.y) * height);
    }
};

// A press anywhere on the hero's body and a move starts his drag, also once a
// tap chose him and the move he waits for is pending: the drag is not the
// stage's tap-to-move.
TEST_F(HeroDragRoadTest, APressOnTheHerosBodyStartsHisDragChosenOrNot) {
    GVGameplayScene* stage = playingStage();
    ASSERT_NE(stage, nullptr) << "the sample stage plays";
    launch_.host->runTurns(90);
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_GT(GVUtils::getObjectBoundingRect(hero).size.height, 20.0f)
        << "the hero has a drawn body";

    struct Case {
        const char* name;
        bool chosenFirst;
        float height;
    };
    const Case cases[] = {
        {"feet", false, 0.1f},
        {"chest", false, 0.6f},
        {"chosen, chest", true, 0.6f},
        {"chosen, head", true, 0.9f},
    };
    float side = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back and forth, so the hero stays on his stretch of road.
        side = -side;
        if (c.chosenFirst) {
            tap(onBody(hero, c.height));
            launch_.host->runTurns(5);
            ASSERT_EQ(stage->getSelectedObject(), hero) << "the tap chose the hero";
        }
        const Vec2 from = onBody(hero, c.height);
        const Vec2 before = hero->getPosition();
        finger(uik::Touch::Phase::Began, from);
        for (int step = 1; step <= 4; ++step) finger(uik::Touch::Phase::Moved, from + Vec2(12.0f * step * side, 0));
        EXPECT_TRUE(hero->isRallyMode()) << "the press on the body did not start the drag";
        EXPECT_TRUE(hero->isRallyLineShown());
        finger(uik::Touch::Phase::Ended, from + Vec2(48.0f * side, 0));
        EXPECT_FALSE(hero->isRallyMode());
        ASSERT_TRUE(runUntil(3, [&] { return hero->getPosition().distance(before) > 20.0f; }))
            << "the hero was not sent where he was dragged";
        launch_.host->runTurns(60);
    }
}

}  // namespace
