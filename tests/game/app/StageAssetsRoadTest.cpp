#include <memory>
#include <string>

#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/main/StageStart.h"
#include "game/meta/GameBoosters.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/popups/BriefingBoosters.h"
#include "game/screens/popups/UIButtonConfirm.h"
#include "game/towers/GVRange.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"
#include "tests/game/app/FrontEndRoad.h"
#include "tests/support/MissingAssetLog.h"

namespace {

// Every stage of the sample bundle and the title screen, played headless
// from one launch as a player reaches them, ask for nothing the bundle
// lacks: each loader logs what it cannot find, and any such line fails.
class StageAssetsRoadTest : public test::FrontEndRoadTest {
protected:
    static void SetUpTestSuite() {
        lines_ = std::make_unique<test::LogLines>();
        FrontEndRoadTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        FrontEndRoadTest::TearDownTestSuite();
        lines_.reset();
    }

    // The stage once it plays, its first wave called and a few seconds of
    // it run, with every kind of range circle shown once; null when it
    // does not come.
    static GVGameplayScene* playFirstSeconds(const std::function<void()>& open) {
        engine::Scene* before = running();
        open();
        GVGameplayScene* stage = nullptr;
        const bool built = runUntil(30, [&] {
            stage = dynamic_cast<GVGameplayScene*>(running());
            return stage != nullptr && stage != before && stage->getLayerGUI() != nullptr &&
                   (stage->isPlaying() || find<GVComic>(stage) != nullptr);
        });
        if (!built) return nullptr;
        // A stage that opens on its comic plays once the comic is read.
        readComic(stage);
        if (!runUntil(10, [&] { return stage->isPlaying(); })) return nullptr;
        if (!stage->isTutorial()) stage->launchNextWave();
        if (GVRange* circle = stage->getLayerIngameGUI()->getRangeCircle()) {
            for (const char* kind : {"range", "range_min", "range_min_red", "red_color"}) {
                circle->show(150, 105, kind, engine::Vec2(300, 300));
            }
            circle->hide();
        }
        launch_.host->runTurns(180);
        return stage;
    }

    // The missing-asset lines logged since the last check, which fail the
    // test; gtest's own report of them is left out of the next check.
    static void expectNothingMissing(const std::string& where) {
        EXPECT_EQ(lines_->takeMissingAssets(), "") << where;
        lines_->take();
    }

    // A life bar whose picture no loaded sheet has is made without its fill
    // and shows nothing, with no line logged: each enemy's bar is looked at.
    static int expectEveryLifeBarDrawn(const GVGameplayScene* stage, const std::string& where) {
        int bars = 0;
        for (const auto& list : stage->getLayerEntities()->getEnemyLists()) {
            for (GVUnit* unit : list) {
                const GVHealthBar* bar = unit->getHealthBar();
                if (bar == nullptr) continue;
                ++bars;
                EXPECT_NE(bar->getFill(), nullptr) << where << ": " << unit->getName() << "'s life bar";
            }
        }
        return bars;
    }

    static std::unique_ptr<test::LogLines> lines_;
};

std::unique_ptr<test::LogLines> StageAssetsRoadTest::lines_;

constexpr const char* kMainBoosters[] = {"power", "lives", "xp", "resources"};

struct StageCase {
    const char* world;
    int stage;
    // The sample world is opened as the program's stage option opens it;
    // the campaign's stages through the loading doors, as from the map.
    bool byStageOption;
};

constexpr StageCase kStages[] = {
    {"wasteland", 2, false}, {"wasteland", 3, false}, {"wasteland", 4, false}, {"wasteland", 5, false},
    {"wasteland", 6, false}, {"testland", 1, true},   {"testland", 2, true},   {"testland", 3, true},
};

// One launch for the whole table: the title screen, a new game's first
// stage (the lessons), then each stage opened from the one before.
TEST_F(StageAssetsRoadTest, TheTitleScreenAndEverySampleStageMissNothing) {
    // From the launch's title screen (this test first), or back to it
    // through the loading doors from the stage the test before left running.
    if (auto* stage = dynamic_cast<GVGameplayScene*>(running())) {
        GVLoadingLayer* doors = GVLoadingLayer::create(kSceneGameplay, kSceneMainMenu, {}, true, true);
        ASSERT_NE(doors, nullptr);
        stage->addChild(doors, 10);
    }
    ASSERT_NE(titleScreen(20), nullptr) << "the title screen does not come";
    launch_.host->runTurns(30);
    expectNothingMissing("the title screen");

    GameSave::getInstance()->deleteSlot(1);
    GVGameplayScene* lessons = playFirstSeconds([] { chooseSlot(1); });
    ASSERT_NE(lessons, nullptr) << "a new game does not open the first stage";
    EXPECT_TRUE(lessons->isTutorial());
    expectNothingMissing("the first stage's lessons");

    int lifeBars = 0;
    for (const StageCase& c : kStages) {
        const GVGameplayScene* stage = playFirstSeconds([&c] {
            if (c.byStageOption) {
                engine::Director::getInstance()->replaceScene(velmora::makeStageScene(c.world, c.stage));
                return;
            }
            const engine::ValueMap params{
                {"world", engine::Value(c.world)},
                {"level", engine::Value(c.stage)},
                {"challenge_data", engine::Value(engine::ValueMap{{"challenge_mode", engine::Value("")}})},
            };
            if (GVLoadingLayer* doors = GVLoadingLayer::create(kSceneGameplay, kSceneGameplay, params, true, true)) {
                running()->addChild(doors, 1000);
            }
        });
        ASSERT_NE(stage, nullptr) << c.world << " " << c.stage << " does not play";
        expectNothingMissing(std::string(c.world) + " " + std::to_string(c.stage));
        lifeBars += expectEveryLifeBarDrawn(stage, std::string(c.world) + " " + std::to_string(c.stage));
    }
    EXPECT_GT(lifeBars, 0) << "no enemy was in play to show its life bar";
}

// The loading scene forgets the animation files of the screen it leaves,
// so a stage entered from the map builds its bodies from what its own
// groups list: the map's art (the daily gift's sparks, say) is gone.
TEST_F(StageAssetsRoadTest, AStageEnteredFromTheMapMissesNothing) {
    if (!seasonSlotOne(2)) FAIL() << "slot one cannot be made";
    // One of each main booster, which the stage greets with sparks. The
    // selection is left to no later test.
    for (const char* booster : kMainBoosters) GameBoosters::getInstance()->addBoosterQuantity(booster, 1, "");
    struct ClearSelection {
        ~ClearSelection() { GameBoosters::getInstance()->clearActiveBoosters(true); }
    } clearSelection;
    GameSave* save = GameSave::getInstance();
    save->setSavePending(true);
    save->save();
    // From the title screen (this test alone) or from the stage the test
    // before left running, as a player leaves it.
    if (dynamic_cast<GVGameplayScene*>(running()) == nullptr) {
        ASSERT_TRUE(chooseSlot(1)) << "the title screen does not come";
    } else {
        GVLoadingLayer* doors = GVLoadingLayer::create(kSceneGameplay, kSceneMap, {}, true, true);
        ASSERT_NE(doors, nullptr);
        running()->addChild(doors, 10);
    }
    const auto flagReady = [](MapScene* scene) { return scene->getFlag(3) != nullptr && scene->getFlag(3)->isSelectable(); };
    MapScene* map = arriveAtMap(20, flagReady);
    ASSERT_NE(map, nullptr) << "the map does not open stage 3";
    ASSERT_TRUE(closeArrivalMenus(map->getMapLayerUI()));
    ASSERT_TRUE(runUntil(5, [&] { return flagReady(map); }));
    tap(onFlag(map->getFlag(3)));
    auto* briefing = topMenu<UIMapStageBriefing>(map->getMapLayerUI());
    ASSERT_NE(briefing, nullptr) << "the flag opens its briefing";
    launch_.host->runTurns(40);
    ASSERT_NE(briefing->getBoosters(), nullptr);
    for (const char* booster : kMainBoosters) {
        UIButtonConfirm* button = briefing->getBoosters()->getButton(booster);
        ASSERT_NE(button, nullptr) << booster;
        // A first tap arms the booster, a second equips it.
        for (int press = 0; press < 2; ++press) {
            tap(buttonCentre(button));
            launch_.host->runTurns(10);
        }
    }
    ASSERT_EQ(GameBoosters::getInstance()->getActiveMainBoosters().size(), 4u);
    lines_->take();

    GVGameplayScene* stage = playFirstSeconds([briefing] { tap(worldCentre(briefing->getPlayButton())); });
    ASSERT_NE(stage, nullptr) << "the briefing's play does not open the stage";
    EXPECT_EQ(stage->getStageIndex(), 3);
    expectNothingMissing("wasteland 3 from the map");
}

}  // namespace
