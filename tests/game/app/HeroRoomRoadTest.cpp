#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/screens/heroroom/UIMapHeroRoomScrollPortrait.h"
#include "game/screens/map/MapLayerUI.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using test::countNear;

// The hero room in the game on the sample bundle, opened by the map's
// hero-room button of a saved game.
class HeroRoomRoadTest : public test::FrontEndRoadTest {};

TEST_F(HeroRoomRoadTest, TheMapOpensItOnThePortraitsAndTheEquippedHerosCard) {
    // Three stages won: the bottom bar shows the hero room's button.
    MapLayerUI* hud = arriveAtSeasonedMap(3);
    ASSERT_NE(hud, nullptr);
    UIMapHeroRoom* room = openFromHud<UIMapHeroRoom>(hud, MapLayerUI::HeroRoom);
    ASSERT_NE(room, nullptr) << "the bottom bar's button opens the hero room";
    ASSERT_TRUE(runUntil(2, [&] { return room->getHeroPicture()->getDisplayedOpacity() == 255; }));
    launch_.host->runTurns(20);

    ASSERT_EQ(room->getPortraits().size(), 3u);
    ASSERT_NE(room->getSelectedPortrait(), nullptr);
    EXPECT_EQ(room->getHeroKey(), CardManager::getInstance()->getEquippedHero());

    FrameCapture capture;
    launch_.host->runTurns(1);
    const CapturedFrame frame = capture.wait();
    ASSERT_FALSE(frame.empty());
    // Each hero's portrait in its own colour: the captain red, the flyer
    // violet, the chain fighter green.
    const struct {
        const char* hero;
        int r, g, b;
    } portraits[] = {{"card_epic_mad_marc", 200, 40, 40},
                     {"card_hero_aster", 150, 60, 210},
                     {"card_hero_chainer", 40, 170, 80}};
    for (const auto& p : portraits) {
        UIMapHeroRoomScrollPortrait* found = nullptr;
        for (UIMapHeroRoomScrollPortrait* portrait : room->getPortraits()) {
            if (portrait->getHeroKey() == p.hero) found = portrait;
        }
        ASSERT_NE(found, nullptr) << p.hero;
        EXPECT_GT(countNear(frame, worldCentre(found->getIcon()), 36, p.r, p.g, p.b), 300) << p.hero;
    }
    // The hero card: the equipped hero's picture, and the card's slate box
    // around its description.
    const std::string picture =
        engine::valueAt(CardManager::getInstance()->getCardData(room->getHeroKey()), "icon_new").asString();
    EXPECT_TRUE(room->getHeroPicture()->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)));
    EXPECT_GT(countNear(frame, worldCentre(room->getDescriptionLabel()), 120, 46, 58, 84), 3000) << "the hero card";
    // The box's gold rim stays at its edge, clear of the description's
    // first letters.
    engine::Label* description = room->getDescriptionLabel();
    const engine::Vec2 firstLetters =
        description->convertToWorldSpace(engine::Vec2(3, description->getContentSize().height - 12));
    EXPECT_EQ(countNear(frame, firstLetters, 3, 240, 196, 60), 0) << "the description runs over the box's rim";
}

}  // namespace
