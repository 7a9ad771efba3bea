#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/StringUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/hud/GVGameInfo.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/GVQuickMenu.h"
#include "game/hud/PowerUpButton.h"
#include "game/hud/SellTowerButton.h"
#include "game/hud/VLTowerMenu.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVRange.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUITooltip.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "system/foundation/SourceTree.h"
#include "tests/game/LabelFit.h"
#include "tests/support/MissingAssetLog.h"

namespace {

using engine::Vec2;

// The sample stage "testland" 1 in its first build phase, with an archer
// tower built on its first holder as a tower card builds it.
class SampleStageTowerMenuTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        useScreen();
        // The program's asset groups load the stage's pictures; the tower's
        // picture is what a tap hits.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("testland-units.plist");
        ASSERT_NO_FATAL_FAILURE(enterStage(20));
        ASSERT_TRUE(stage->isPreWave());
        GVLayerEntities* layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        GVTower* spot = layer->getTowers().at(0);
        const engine::ValueMap& towers = GameSettings::getInstance()->towersSettings;
        ASSERT_EQ(towers.count("archer_tower"), 1u);
        const engine::ValueMap& definition = towers.at("archer_tower").asValueMap();
        const Vec2 at = spot->getRangeCenter();
        const Vec2 rally = spot->getRallyPoint();
        layer->removeTower(spot);
        tower = GVTowerFactory::getInstance()->createTower("archer_tower", definition,
                                                           layer->getTerrainType(), 1, at, rally);
        ASSERT_NE(tower, nullptr);
        tower->setGoldSpent(definition.at("cost").asInt());
        layer->addTower(tower);
        // Built at level 1, as the stage builds it: its skills take their
        // level-1 stats (the main shot's range among them).
        tower->setSkillsLevel(1);
        frames(2);
    }

    void tapAt(Vec2 at) {
        for (auto code : {engine::EventTouch::EventCode::BEGAN, engine::EventTouch::EventCode::ENDED})
            gameplay_test::sendTouch(director, finger, code, at);
        frames(15);
    }
    static Vec2 middleOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    GVTower* tower = nullptr;
    engine::Touch finger;
};

TEST_F(SampleStageTowerMenuTest, ATapOnABuiltArcherTowerOpensItsMenuAndItsSaleRaisesTheGold) {
    tapAt(middleOf(tower));
    VLTowerMenu* menu = stage->getLayerIngameGUI()->getTowerMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isShown());
    EXPECT_EQ(menu->getTower(), tower);
    // The tower's reach shows around it while it is selected.
    ASSERT_FALSE(stage->getLayerIngameGUI()->getTowerRanges().empty());
    GVRange* reach = stage->getLayerIngameGUI()->getTowerRanges().front();
    ASSERT_NE(reach, nullptr);
    EXPECT_NE(reach->getParent(), nullptr) << "no range circle for the tapped tower";
    EXPECT_EQ(reach->getKind(), "range");
    EXPECT_EQ(menu->getSellButton()->getOpacity(), 255);
    // The archer tower's two power-ups: fire arrows left, long shots right.
    for (PowerUpButton* button : {menu->getLeftPowerUp(), menu->getRightPowerUp()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isBlocked());
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->getOpacity(), 255);
    }
    EXPECT_EQ(menu->getLeftPowerUp()->getKey(), "fire_arrows");
    EXPECT_EQ(menu->getRightPowerUp()->getKey(), "long_arrows");
    // A first tap on a power-up shows its tooltip from the bundle's art.
    PowerUpButton* fire = menu->getLeftPowerUp();
    tapAt(middleOf(fire->getBody()));
    EXPECT_TRUE(fire->isSelected());
    ASSERT_NE(fire->getTooltip(), nullptr);
    EXPECT_TRUE(fire->getTooltip()->isVisible());

    const int gold = stage->getGold();
    tower->retain();
    SellTowerButton* sell = menu->getSellButton();
    tapAt(middleOf(sell->getBody()));
    EXPECT_TRUE(sell->isArmed());
    tapAt(middleOf(sell->getBody()));
    // Built in the running phase: the whole price comes back.
    EXPECT_EQ(stage->getGold(), gold + 70);
    EXPECT_TRUE(tower->isRemoved());
    EXPECT_FALSE(menu->isShown());
    tower->release();
}

// The notifications' key while the tower's menu is open closes the menu
// and opens nothing over it.
TEST_F(SampleStageTowerMenuTest, TheNotificationsKeyWithTheMenuOpenOnlyClosesTheMenu) {
    GVNotificationController* notes = GVNotificationController::getInstance();
    notes->addNotification("grunt", kNotificationEnemy);
    ASSERT_TRUE(notes->hasPending());
    tapAt(middleOf(tower));
    VLTowerMenu* menu = stage->getLayerIngameGUI()->getTowerMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isShown());
    for (bool down : {true, false}) {
        engine::EventKeyboard key(engine::EventKeyboard::KeyCode::KEY_R, down);
        director->getEventDispatcher()->dispatchEvent(&key);
    }
    frames(2);
    EXPECT_FALSE(menu->isShown());
    EXPECT_TRUE(notes->hasPending()) << "no notification was opened";
    EXPECT_NE(GVFocusController::getInstance()->getCurrentContext(), "notification");
    notes->clearButtons();
}

// A power-up bought in the menu changes the tower, and is paid once: fire
// arrows switch their shot on, long arrows stretch the main shot to the
// range their button previews.
TEST_F(SampleStageTowerMenuTest, ABoughtPowerUpTakesEffectAndIsPaidOnce) {
    stage->addOil(100 - stage->getOil());
    GVSkill* fireShot = tower->getSkill("fire_arrows_shot_1");
    ASSERT_NE(fireShot, nullptr);
    EXPECT_TRUE(fireShot->isDummy()) << "no fire arrows before they are bought";
    const int range = tower->getAttackRange();
    EXPECT_FALSE(stage->noPowerUpAffordable());

    tapAt(middleOf(tower));
    VLTowerMenu* menu = stage->getLayerIngameGUI()->getTowerMenu();
    ASSERT_TRUE(menu->isShown());
    // The tap also shows the tower in the info panel (damage, range,
    // cooldown), which hears of the tower's changes while it shows it.
    GVGameInfo* panel = stage->getLayerGUI()->getInfoPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getShownObject(), tower);
    EXPECT_TRUE(tower->isInfoShown());
    const std::string rangeShown = panel->getStatLabel(1)->getString();
    PowerUpButton* fire = menu->getLeftPowerUp();
    PowerUpButton* longer = menu->getRightPowerUp();
    const int preview = longer->getRangeUpgrade();
    for (int tap = 0; tap < 2; ++tap) tapAt(middleOf(fire->getBody()));
    EXPECT_EQ(stage->getOil(), 90);
    EXPECT_FALSE(fireShot->isDummy()) << "the fire arrows shoot";
    EXPECT_TRUE(fire->isMaxed());
    EXPECT_FALSE(tower->buySkillLevel("fire_arrows", 1, 1, 10)) << "bought already";
    EXPECT_EQ(stage->getOil(), 90);

    for (int tap = 0; tap < 2; ++tap) tapAt(middleOf(longer->getBody()));
    EXPECT_EQ(stage->getOil(), 75);
    EXPECT_GT(preview, range);
    EXPECT_EQ(tower->getAttackRange(), preview);
    EXPECT_NE(panel->getStatLabel(1)->getString(), rangeShown) << "the panel shows the new range";
    EXPECT_TRUE(stage->noPowerUpAffordable()) << "nothing is left to buy";

    // Another object in the panel: the tower no longer announces changes.
    GVGameObject* other = stage->getLayerEntities()->getTowers().at(1);
    panel->setObject(other);
    EXPECT_FALSE(tower->isInfoShown());
    EXPECT_TRUE(other->isInfoShown());
    panel->setObject(nullptr);
    EXPECT_FALSE(other->isInfoShown());
}

TEST_F(SampleStageTowerMenuTest, ARingOpenedNearTheLeftEdgePansTheCameraToShowIt) {
    engine::Node* world = stage->getWorldContainer();
    ASSERT_NE(world, nullptr);
    // The stage starts at the map's left edge: the camera first moves to
    // where it has room to pan both ways.
    stage->moveCamera(0.0f, 300.0f, 0.0f);
    // 100 points from the screen's left edge: 50 short of the ring's margin.
    const Vec2 at = world->convertToNodeSpace(Vec2(100, 300));
    const Vec2 camera = stage->getCameraPosition();
    const engine::ValueMap item{{"position", engine::Value(0)}};
    const engine::ValueMap ring{{"items", engine::Value(engine::ValueVector{engine::Value(item)})}};
    stage->showQuickMenu(tower, ring, at.x, at.y);
    frames(50);
    EXPECT_TRUE(stage->getLayerIngameGUI()->getQuickMenu()->isOpened());
    const Vec2 moved = stage->getCameraPosition() - camera;
    EXPECT_FLOAT_EQ(moved.x, 50.0f);
    EXPECT_FLOAT_EQ(moved.y, 0.0f);
}

// A power-up's tooltip carries its title inside the box's top margin, clear
// of the rim and above the description, in every language: the title stood
// on the box's top edge.
TEST_F(SampleStageTowerMenuTest, APowerUpsTitleStandsInsideItsTooltipAboveTheTextInEveryLanguage) {
    test::forEachLanguage([&](const std::string& table) {
        SCOPED_TRACE(table);
        // After the menu closed, the tower may take a second tap to open it.
        VLTowerMenu* menu = stage->getLayerIngameGUI()->getTowerMenu();
        for (int tap = 0; tap < 2 && !menu->isShown(); ++tap) tapAt(middleOf(tower));
        ASSERT_TRUE(menu->isShown());
        PowerUpButton* fire = menu->getLeftPowerUp();
        ASSERT_NE(fire, nullptr);
        tapAt(middleOf(fire->getBody()));
        GVUITooltip* tooltip = fire->getTooltip();
        ASSERT_NE(tooltip, nullptr);
        engine::Label* title = tooltip->getTitleLabel();
        engine::Label* text = tooltip->getMainLabel();
        ASSERT_TRUE(title != nullptr && text != nullptr);
        EXPECT_EQ(title->getString(), GVUtils::getLocalizedString("POWERUP_FIRE_ARROWS"));
        // Inside the 3-point rim, and above the description's letters.
        engine::Node* box = tooltip->getBox();
        float textTop = 0;
        for (int32_t i = 0; i < text->countLetters(); ++i) {
            engine::LabelLetter* letter = text->getLetterSprite(i);
            if (letter == nullptr || !letter->isVisible()) continue;
            const engine::Vec2 top = box->convertToNodeSpace(
                letter->convertToWorldSpace(engine::Vec2(0, letter->getContentSize().height)));
            textTop = std::max(textTop, top.y);
        }
        const engine::Size size = box->getContentSize();
        EXPECT_EQ(test::lettersOutside(title, box, engine::Rect(4, textTop, size.width - 8, size.height - 4 - textTop)),
                  "")
            << title->getString();
        // The menu closes as a tap on the ground closes it, for the next
        // language's menu (a tap on the tower may land on one of its
        // buttons).
        stage->closeTowerMenu();
        frames(2);
        ASSERT_FALSE(menu->isShown());
    });
}


// The letters of a label's text its own font lacks, by code point.
std::string lettersTheFontLacks(engine::Label* label) {
    label->getContentSize();
    engine::FontAtlas* atlas = label->getFontAtlas();
    if (atlas == nullptr) return "no font";
    auto* font = dynamic_cast<engine::FontFreeType*>(atlas->getFont());
    if (font == nullptr) return "not a TrueType font";
    std::u32string wide;
    if (!engine::StringUtils::UTF8ToUTF32(label->getString(), wide)) return "not UTF-8";
    std::string lacking;
    for (const char32_t c : wide) {
        if (c <= 0x20 || font->hasGlyph(c)) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
        lacking += code;
    }
    return lacking;
}

// The stage's panel is built in the language the stage opened in; a
// language chosen while it stands (the options' language page) gives its
// words, the tower's range among them, in that language and in a font that
// has their letters.
class InfoPanelLanguageTest : public SampleStageTowerMenuTest,
                              public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        GameSave::getInstance()->setLanguage(languageBefore_);
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        SampleStageTowerMenuTest::TearDown();
    }
    // Chooses the language as its page does: the texts of the new table
    // are read from then on.
    void choose(int language) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        searchPaths_ = files->getSearchPaths();
        files->addSearchPath(fnd::sourceTreePath() + "/bundle/localization");
        languageBefore_ = GameSave::getInstance()->getLanguage();
        GameSave::getInstance()->setLanguage(language);
    }

private:
    std::vector<std::string> searchPaths_;
    int languageBefore_ = 0;
};

TEST_P(InfoPanelLanguageTest, TheInfoPanelDrawsItsWordsInTheFontOfTheLanguageChosenSince) {
    choose(GetParam());
    test::LogLines log;
    tapAt(middleOf(tower));
    GVGameInfo* panel = stage->getLayerGUI()->getInfoPanel();
    ASSERT_NE(panel, nullptr);
    // The archer tower's stats: damage, range, cooldown.
    EXPECT_EQ(panel->getStatLabel(1)->getString(), GVUtils::getLocalizedString("RANGE_1"));
    EXPECT_NE(panel->getStatLabel(1)->getString(), "RANGE_1");
    for (engine::Label* label :
         {panel->getNameLabel(), panel->getStatLabel(0), panel->getStatLabel(1), panel->getStatLabel(2)}) {
        EXPECT_EQ(lettersTheFontLacks(label), "") << label->getString();
    }
    frames(2);
    std::string boxes;
    for (const std::string& line : log.take()) {
        if (line.find("missing glyph") != std::string::npos) boxes += line;
    }
    EXPECT_EQ(boxes, "");
}

// Korean, Japanese, Chinese and Arabic: the languages whose letters the
// panel's Latin font lacks.
INSTANTIATE_TEST_SUITE_P(Languages, InfoPanelLanguageTest,
                         ::testing::Values(10, 11, 13, GVUtils::kLanguageArabic));

}  // namespace
