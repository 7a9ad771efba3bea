/*
 * Tests the save slots opened from the main menu: an empty slot leads to a new game, a saved one
 * to the map, and a tap outside the panel closes the menu. Each test opens the slots with the
 * start button, taps at a screen point, and reads the result from the loading layer added to the
 * main menu, whose target scene and parameters tell where the game goes next.
 */
#include <gtest/gtest.h>

#include "game/meta/GameCampaign.h"
#include "game/save/GameSave.h"
#include "game/screens/GVLoadingLayer.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SaveSlotsMenu.h"
#include "game/uikit/GVButton.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;

class SaveSlotsMenuTest : public test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        GameSave::getInstance()->resetForTesting();
        // A slot holds the campaign, and the options give it the install's id.
        GameCampaign::getInstance();
        GameSave::getInstance()->loadConfig(true);
        addFrames({{"SLOT_box_0001.png", 0, 0, 120, 80},
                   {"SLOT_card_0001.png", 0, 0, 16, 16},
                   {"SLOT_card_0002.png", 0, 0, 16, 16}});
        menu = MainMenu::create(true, false);
        director->replaceScene(menu);
        // The replaced scene starts on the first of these frames, and the rest give the menu time
        // to come in.
        run(0.6f);
    }
    void TearDown() override {
        GameSave::getInstance()->resetForTesting();
        ScreensTest::TearDown();
    }

    SaveSlotsMenu* open() {
        menu->onStartButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        SaveSlotsMenu* slots = menu->getSaveSlotsMenu();
        // Held because the tests still look at the menu after it has closed and left its parent. A
        // null menu is returned as it is.
        if (slots != nullptr) keep(slots);
        run(0.7f);  // the show animation
        return slots;
    }
    GVLoadingLayer* loadingLayer() const {
        // Gives null when no such layer exists, which is how a test can check that nothing was
        // started.
        return dynamic_cast<GVLoadingLayer*>(menu->getChildByName("GVLoadingLayer"));
    }
    // Taps the middle of a slot's card, as the player would.
    void tapCard(SaveSlotsMenu* slots, int slot) {
        GVButton* card = slots->getSlotCard(slot);
        // A failure here returns from this helper only, and the calling test goes on.
        ASSERT_NE(card, nullptr);
        const engine::Vec2 centre = card->getParent()->convertToWorldSpace(card->getPosition());
        touch(centre.x, centre.y);
    }

    MainMenu* menu = nullptr;
};

TEST_F(SaveSlotsMenuTest, AnEmptySlotStartsANewGameInTheFirstStage) {
    SaveSlotsMenu* slots = open();
    ASSERT_NE(slots, nullptr);
    tapCard(slots, 1);
    EXPECT_TRUE(menu->isSlotSelected());
    EXPECT_TRUE(slots->isHiding());
    GVLoadingLayer* loading = loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getFromScene(), kSceneMainMenu);
    EXPECT_EQ(loading->getToScene(), kSceneGameplay);
    EXPECT_EQ(loading->getLocalZOrder(), 10);
    const ValueMap& params = loading->getParams();
    EXPECT_EQ(params.at("world").asString(), "wasteland");
    EXPECT_EQ(params.at("level").asInt(), 1);
    EXPECT_TRUE(params.at("openDoor").asBool());
    // The challenge mode travels inside challenge_data and, as the next check shows, not as a
    // parameter of its own.
    EXPECT_EQ(params.at("challenge_data").asValueMap(), (ValueMap{{"challenge_mode", Value("")}}));
    EXPECT_EQ(params.count("challenge_mode"), 0u);
    // The new game is written at once, so the slot now holds a save.
    EXPECT_EQ(GameSave::readSlotMeta(GameSave::getInstance()->readSlot(1)), GameSave::Valid);
}

TEST_F(SaveSlotsMenuTest, ASavedSlotIsLoadedAndLeadsToTheMap) {
    GameSave* save = GameSave::getInstance();
    ASSERT_TRUE(save->resetSlot(2));
    save->setSavePending(true);
    save->save();
    // Makes sure the slot really holds a save, or the tap below would test the empty case again.
    ASSERT_EQ(GameSave::readSlotMeta(save->readSlot(2)), GameSave::Valid);
    // Moves the current slot away from 2, so that finding 2 after the tap proves the tap chose it.
    save->setCurrentSlot(1);

    SaveSlotsMenu* slots = open();
    tapCard(slots, 2);
    EXPECT_EQ(save->getCurrentSlot(), 2);
    GVLoadingLayer* loading = loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getToScene(), kSceneMap);
    EXPECT_TRUE(loading->getParams().empty());
}

TEST_F(SaveSlotsMenuTest, ATapBesideThePanelClosesItAndTheMainScreenReturns) {
    SaveSlotsMenu* slots = open();
    ASSERT_NE(slots, nullptr);
    touch(534, 300);  // on the panel
    EXPECT_FALSE(slots->isHiding());
    touch(30, 30);
    EXPECT_TRUE(slots->isHiding());
    // The main menu lets go of the slots at once, while the node stays on screen until its hiding
    // ends.
    EXPECT_EQ(menu->getSaveSlotsMenu(), nullptr);
    EXPECT_FALSE(menu->isSlotSelected());
    // After 0.4 s the hiding is over and the node has left its parent, without any loading having
    // begun.
    run(0.4f);
    EXPECT_EQ(slots->getParent(), nullptr);
    EXPECT_EQ(loadingLayer(), nullptr);
}

}  // namespace
