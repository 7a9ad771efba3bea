/*
 * Drives the game from a seeded save to a stage briefing and checks what is drawn there. Progress,
 * currency and boosters go into the game's singletons and are saved before the slot is entered; a
 * tap on the second flag then opens the briefing. Positions taken from the live nodes say where to
 * tap and where to count pixels of an expected colour, first at rest and then with the XP booster
 * armed.
 */
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameCurrencies.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/MapUIFlag.h"
#include "game/screens/popups/BriefingBoosters.h"
#include "game/screens/popups/UIButtonConfirm.h"
#include "game/screens/popups/UIMapCurrencies.h"
#include "game/screens/popups/UIMapStageBriefing.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using test::countNear;

// A saved game with the first stage won, some plutonium and the boosters
// tooltip already seen: the second stage's briefing opens with its boosters.
class BriefingBoostersRoadTest : public test::FrontEndRoadTest {};

TEST_F(BriefingBoostersRoadTest, TheBriefingShowsItsBoostersBesideItAndTheBarItsCounters) {
    GameSave* save = GameSave::getInstance();
    ASSERT_TRUE(save->resetSlot(1));
    GameCampaign::getInstance()->load({{"levels", Value(ValueVector{Value(ValueMap{{"level_world", Value("wasteland")},
                                                                                    {"level_index", Value(1)},
                                                                                    {"stars", Value(3)}})})}});
    GameCurrencies::getInstance()->addPlutonium(120);
    GameBoosters::getInstance()->addBoosterQuantity("xp", 2);
    save->setTutorialMapTooltipBoosters(true);
    // The map's lesson of the next stage was seen too.
    save->setTutorialNextStageViewed(true);
    save->setSavePending(true);
    save->save();

    ASSERT_TRUE(enterFirstSlot());

    // The lambda may run against a scene that has no such flag yet, so the null test has to stay
    // in front of isSelectable().
    MapScene* map =
        arriveAtMap(15, [](MapScene* scene) { return scene->getFlag(2) != nullptr && scene->getFlag(2)->isSelectable(); });
    ASSERT_NE(map, nullptr) << "the saved slot leads to the map with stage 2 open";
    tap(map->getFlag(2)->getParent()->convertToWorldSpace(map->getFlag(2)->getPosition()) + engine::Vec2(0, 8));
    const auto& stack = map->getMapLayerUI()->getMenuStack();
    // Calling back() on an empty stack would be undefined, so that case becomes a null pointer,
    // which dynamic_cast passes through. No menu and a menu of another type thus both end at the
    // assertion below.
    auto* briefing = dynamic_cast<UIMapStageBriefing*>(stack.empty() ? nullptr : stack.back());
    ASSERT_NE(briefing, nullptr) << "the flag opens its briefing";
    BriefingBoosters* panel = briefing->getBoosters();
    ASSERT_NE(panel, nullptr) << "boosters are due once their tooltip was seen";
    launch_.host->runTurns(40);

    // The capture is set up before the turn that draws the frame, and wait() comes after that
    // turn.
    FrameCapture capture;
    launch_.host->runTurns(1);
    const CapturedFrame frame = capture.wait();
    ASSERT_FALSE(frame.empty());
    // Each booster's own colour on its button.
    const struct {
        const char* name;
        int r, g, b;
    } boosters[] = {{"power", 242, 140, 26}, {"resources", 250, 204, 51}, {"xp", 64, 140, 242}, {"lives", 199, 36, 31}};
    for (const auto& booster : boosters) {
        UIButtonConfirm* button = panel->getButton(booster.name);
        ASSERT_NE(button, nullptr) << booster.name;
        const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        EXPECT_GT(at.x, briefing->getContainer()->convertToWorldSpace(
                            engine::Vec2(briefing->getContainer()->getContentSize().width, 0)).x)
            << booster.name << " stands beside the briefing";
        EXPECT_GT(countNear(frame, at, 20, booster.r, booster.g, booster.b), 300) << booster.name;
    }
    // The bar's stars and plutonium counters: their rims and the plutonium
    // glow.
    UIMapCurrencies* bar = map->getMapLayerUI()->getCurrenciesBar();
    ASSERT_NE(bar, nullptr);
    // convertToWorldSpace() takes a point in the node's own space, so half the content size is its
    // middle: (50, 30) for a node of 100 by 60. The buttons above go through their parent instead,
    // because getPosition() is in the parent's space.
    const auto centre = [](engine::Node* node) {
        return node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    };
    EXPECT_GT(countNear(frame, centre(bar->getStarsContainer()), 40, 255, 217, 39), 80) << "the stars counter";
    EXPECT_GT(countNear(frame, centre(bar->getPlutoniumContainer()), 40, 140, 245, 85), 80) << "the plutonium counter";

    // A first tap arms the XP booster: its overlay lies over the icon, which
    // still shows through it.
    UIButtonConfirm* xp = panel->getButton("xp");
    const engine::Vec2 at = xp->getParent()->convertToWorldSpace(xp->getPosition());
    tap(at);
    ASSERT_EQ(xp->getState(), UIButtonConfirm::Armed) << "the first tap arms the booster";
    launch_.host->runTurns(2);
    FrameCapture armedCapture;
    launch_.host->runTurns(1);
    const CapturedFrame armed = armedCapture.wait();
    ASSERT_FALSE(armed.empty());
    // Point, reach and threshold are those used for the unarmed button, so the overlay may tint or
    // cover some of the blue but must leave more than 300 matching pixels.
    EXPECT_GT(countNear(armed, at, 20, 64, 140, 242), 300) << "the armed overlay hides the booster's icon";
}

}  // namespace
