#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/2d/ActionManager.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/base/Value.h"
#include "game/gameplay/DialogueSystemUpdate.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/dialogue/DialogueCoverLayer.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVStopwatch.h"
#include "game/units/GVUnit.h"
#include "tests/game/meta/FakeTowerSkillStage.h"
#include "tests/game/gameplay/LessonStageFixture.h"
#include "tests/game/uikit/UiKitTestSupport.h"

namespace {

using engine::Vec2;

// A menu that counts the taps on its cover instead of closing.
class CountingMenu : public GVUIMapMenu {
public:
    static CountingMenu* create() {
        auto* menu = new CountingMenu();
        menu->init();
        menu->autorelease();
        return menu;
    }
    void onCoverTouch(engine::Touch*) override { ++coverTouches; }
    int coverTouches = 0;
};

// The stage below a pop-up: a node that records every touch reaching it.
class CoverTest : public test::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        stage = engine::Node::create();
        root->addChild(stage);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++stageTouches;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, stage);
    }
    void TearDown() override {
        GameTutorial::getInstance()->reset();
        GameTutorialTowerSkill::getInstance()->reset();
        DialogueSystem::destroyInstance();
        UiKitTest::TearDown();
    }
    // A pop-up at an arbitrary place with its cover below its content.
    CountingMenu* popup(QMCoverLayer* (*makeCover)(GVUIMapMenu*)) {
        CountingMenu* menu = CountingMenu::create();
        menu->setPosition(Vec2(700, 120));
        root->addChild(menu);
        cover = makeCover(menu);
        cover->setPosition(Vec2(-2048, -2048));
        menu->addChild(cover, -1);
        return menu;
    }
    static QMCoverLayer* plainCover(GVUIMapMenu* menu) { return QMCoverLayer::create(menu); }
    static QMCoverLayer* dialogueCover(GVUIMapMenu* menu) {
        return DialogueCoverLayer::create(menu);
    }

    engine::Node* stage = nullptr;
    QMCoverLayer* cover = nullptr;
    int stageTouches = 0;
};

TEST_F(CoverTest, CoverSwallowsTouchesAndTellsItsMenuOnRelease) {
    CountingMenu* menu = popup(plainCover);
    EXPECT_EQ(cover->getOpacity(), 179);
    EXPECT_EQ(cover->getContentSize().width, 4096);
    EXPECT_EQ(cover->getContentSize().height, 4096);

    for (const Vec2& point : {Vec2(10, 10), Vec2(534, 300), Vec2(1060, 590)}) {
        const int before = menu->coverTouches;
        touch(point.x, point.y, false);
        EXPECT_EQ(stageTouches, 0) << "the stage below the cover got a touch";
        EXPECT_EQ(menu->coverTouches, before) << "told before the release";
        intptr_t id = 1;
        float x = point.x * 2;
        float y = point.y * 2;
        director->getOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }
    EXPECT_EQ(menu->coverTouches, 3);

    cover->setTouchThrough(true);
    touch(534, 300);
    EXPECT_EQ(stageTouches, 1) << "touch-through lets the stage have it";
    EXPECT_EQ(menu->coverTouches, 3);
}

TEST_F(CoverTest, CoverWithoutMenuOrAfterItsMenuIsGoneOnlyEatsTouches) {
    QMCoverLayer* orphan = QMCoverLayer::create(nullptr);
    root->addChild(orphan);
    touch(534, 300);
    EXPECT_EQ(stageTouches, 0);

    // The cover only points back at its menu: once the menu is destroyed the
    // cover must not call it.
    GVUIMapMenu* menu = GVUIMapMenu::create();
    menu->retain();
    QMCoverLayer* kept = QMCoverLayer::create(menu);
    kept->retain();
    EXPECT_EQ(kept->getMenu(), menu);
    menu->release();
    test::drainAutoreleasePool();
    EXPECT_EQ(kept->getMenu(), nullptr);
    kept->release();
}

TEST_F(CoverTest, BaseMenuStaysOnCoverTap) {
    // Closing on a tap beside the panel is each menu's own choice.
    GVUIMapMenu* menu = GVUIMapMenu::create();
    root->addChild(menu);
    QMCoverLayer* layer = QMCoverLayer::create(menu);
    menu->addChild(layer, -1);
    touch(534, 300);
    EXPECT_EQ(menu->getParent(), root);
}

TEST_F(CoverTest, WithoutARunningTutorialTheTutorialCoverOnlyEatsTouches) {
    QMCoverLayerTutorial* layer = QMCoverLayerTutorial::create();
    root->addChild(layer);
    EXPECT_EQ(layer->getOpacity(), 0);
    GameTutorial* tutorial = GameTutorial::getInstance();
    tutorial->reset();
    touch(534, 300);
    EXPECT_EQ(stageTouches, 0);
    EXPECT_EQ(tutorial->getStep(), 0) << "no tutorial running";
}

// The sample stage, which does not teach the lessons, played by a player
// who has the archers' fire arrows but has never used a tower's skill: the
// first archer tower built from its card starts the skill lesson.
class TowerSkillCoverTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        useScreen();
        keptCards = cards->save();
        keptCardSettings = cards->getSettings();
        keptViewed = save->getTutorialIngameTowerSkillViewed();
        // The hand is dealt from the bundle's cards, read when none are set.
        cards->setSettings({});
        cards->resetCollection();
        save->setTutorialIngameTowerSkillViewed(false);
    }
    void TearDown() override {
        SampleStageTest::TearDown();
        save->setTutorialIngameTowerSkillViewed(keptViewed);
        cards->setSettings(keptCardSettings);
        cards->load(keptCards);
    }
    static Vec2 worldOf(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // One phase of a finger at a world point, as the window sends it.
    void finger(engine::Touch* touch, engine::EventTouch::EventCode code, const Vec2& world) {
        gameplay_test::sendTouch(director, *touch, code, world);
        frames(1);
    }
    void tapAt(const Vec2& world) {
        auto* touch = new engine::Touch();
        finger(touch, engine::EventTouch::EventCode::BEGAN, world);
        finger(touch, engine::EventTouch::EventCode::ENDED, world);
        touch->release();
    }
    // The card dragged by a finger onto the map point, in twenty frames.
    void dragCardTo(GVPowerCard* card, const Vec2& mapPoint) {
        auto* touch = new engine::Touch();
        const Vec2 from = worldOf(card);
        finger(touch, engine::EventTouch::EventCode::BEGAN, from);
        Vec2 to;
        for (int i = 1; i <= 20; ++i) {
            to = stage->getLayerEntities()->convertToWorldSpace(mapPoint + card->getDragOffset());
            finger(touch, engine::EventTouch::EventCode::MOVED, from + (to - from) * (i / 20.0f));
        }
        finger(touch, engine::EventTouch::EventCode::ENDED, to);
        touch->release();
    }
    QMCoverLayerTutorial* coverShown() const {
        for (engine::Node* child : stage->getLayerGUI()->getChildren()) {
            if (auto* cover = dynamic_cast<QMCoverLayerTutorial*>(child)) return cover;
        }
        return nullptr;
    }
    bool until(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) frames(1);
        return done();
    }

    CardManager* cards = CardManager::getInstance();
    GameSave* save = GameSave::getInstance();
    engine::ValueMap keptCards, keptCardSettings;
    bool keptViewed = false;
};

// A tap on the lesson's cover pages its tooltip; with touch-through set,
// the tap reaches the hero below and the lesson stays.
TEST_F(TowerSkillCoverTest, TheSkillLessonsCoverPagesItUnlessItLetsTouchesThrough) {
    // The hand slides in over the stage's first second.
    ASSERT_NO_FATAL_FAILURE(enterStage(90));
    cards->setSkillLevel("card_tower_archer", 1, "fire_arrows");
    GVPowerCard* archer = stage->getLayerGUI()->getPowerController()->findCard("card_tower_archer");
    ASSERT_NE(archer, nullptr);
    GVTower* holder = nullptr;
    for (GVTower* tower : stage->getLayerEntities()->getTowers()) {
        if (tower->getName() == "holder" && holder == nullptr) holder = tower;
    }
    ASSERT_NE(holder, nullptr);
    dragCardTo(archer, holder->getRangeCenter());
    GameTutorialTowerSkill* lesson = GameTutorialTowerSkill::getInstance();
    ASSERT_TRUE(lesson->isActive()) << "no skill lesson";
    // Its first tooltip 2 s after it starts, over its cover.
    ASSERT_TRUE(until(3, [&] { return lesson->getStep() == 4; })) << "step " << lesson->getStep();
    QMCoverLayerTutorial* cover = coverShown();
    ASSERT_NE(cover, nullptr);
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    const Vec2 onHero = worldOf(hero) + Vec2(0, 15);
    ASSERT_NE(stage->getSelectedObject(), hero);

    cover->setTouchThrough(true);
    tapAt(onHero);
    frames(1);
    EXPECT_EQ(lesson->getStep(), 4) << "a touch-through cover turned the page";
    EXPECT_EQ(stage->getSelectedObject(), hero) << "the tap did not reach the hero";

    cover->setTouchThrough(false);
    stage->setSelectedObject(nullptr);
    tapAt(onHero);
    frames(1);  // what the tap started runs next frame
    EXPECT_EQ(lesson->getStep(), 1) << "the tap did not move the lesson on to the tower";
    EXPECT_NE(stage->getSelectedObject(), hero) << "the cover let the tap through";
}

// The first stage's own cover at its lessons' first tooltip turns the page
// of both lessons when the tower-skill lesson runs beside them.
class LessonStageCoverTest : public gameplay_test::LessonStageFixture {};

TEST_F(LessonStageCoverTest, TheLessonsCoverAdvancesBothRunningTutorials) {
    ASSERT_NO_FATAL_FAILURE(buildFirstTower());
    ASSERT_TRUE(playUntil(1, [this] { return tooltipShown() == "TUTORIAL_INGAME_JUNK_INFO_1"; })) << tooltipShown();
    ASSERT_TRUE(coverShown());
    GameTutorialTowerSkill* towerSkill = GameTutorialTowerSkill::getInstance();
    // A stand-in stage: the game starts the skill lesson on no lessons' stage.
    tutorial_test::FakeTowerSkillStage skillStage;
    towerSkill->start(&skillStage);
    ASSERT_TRUE(playUntil(3, [&] { return towerSkill->getStep() == 4; })) << "step " << towerSkill->getStep();
    tap(Vec2(534, 300));
    EXPECT_TRUE(playUntil(1, [this] { return tooltipShown() == "TUTORIAL_INGAME_JUNK_INFO_2"; })) << tooltipShown();
    EXPECT_EQ(towerSkill->getStep(), 1) << "the tap moved the tower-skill lesson on to the tower";
    towerSkill->reset();
}

TEST_F(CoverTest, DialogueCoverCountsTouchesUnlessTouchThrough) {
    DialogueSystem* dialogue = DialogueSystem::getInstance();
    CountingMenu* menu = popup(dialogueCover);

    touch(534, 300);
    touch(100, 100);
    EXPECT_EQ(dialogue->getTouchHolds(), 2) << "each touch that began is held";
    EXPECT_EQ(stageTouches, 0);
    EXPECT_EQ(menu->coverTouches, 2) << "still a cover: its menu hears the release";

    cover->setTouchThrough(true);
    touch(534, 300);
    EXPECT_EQ(dialogue->getTouchHolds(), 2);
    EXPECT_EQ(stageTouches, 1);

    DialogueCoverLayer* noMenu = DialogueCoverLayer::create(nullptr);
    root->addChild(noMenu, 10);
    touch(534, 300);
    EXPECT_EQ(dialogue->getTouchHolds(), 2) << "a cover without its overlay counts nothing";
}

TEST_F(CoverTest, DialogueUpdaterDrivesTheHoldInLateUpdate) {
    DialogueSystemUpdate* updater = DialogueSystemUpdate::create();
    ASSERT_NE(updater, nullptr);
    EXPECT_TRUE(updater->joinsLateUpdateList());
    DialogueSystem* dialogue = DialogueSystem::getInstance();
    dialogue->onCoverTouchBegan();
    updater->lateUpdate(0.25f);
    updater->lateUpdate(0.25f);
    EXPECT_FLOAT_EQ(dialogue->getHoldTime(), 0.5f);
}

TEST(GVStopwatchTest, ElapsedIsKnownOnlyBetweenStartAndFirstStop) {
    GVStopwatch watch;
    watch.reset();
    EXPECT_EQ(watch.getElapsedMs(), -1) << "never started";
    watch.stop();
    EXPECT_EQ(watch.getElapsedMs(), -1) << "stopped without a start";

    watch.reset();
    watch.start();
    EXPECT_EQ(watch.getElapsedMs(), -1) << "running";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    watch.stop();
    const double first = watch.getElapsedMs();
    EXPECT_GE(first, 5.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    watch.stop();
    EXPECT_EQ(watch.getElapsedMs(), first) << "a second stop keeps the first time";
}

}  // namespace
