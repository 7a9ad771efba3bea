#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVUnit.h"
#include "system/foundation/SourceTree.h"
#include "tests/game/gameplay/LessonStageFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

const char* const kCampaignFile = "wasteland_level1_campaign.plist";
// A card the new player does not have yet.
const char* const kLaunchCard = "card_tower_quake";

// The first stage's campaign file as the bundle has it, changed by
// `change` and found before the bundle's while the object lives.
class OwnCampaign {
public:
    explicit OwnCampaign(const std::function<void(ValueMap&)>& change) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        saved_ = files->getSearchPaths();
        ValueMap campaign = files->getValueMapFromFile(fnd::sourceTreePath() +
                                                       "/bundle/stages/wasteland/" + kCampaignFile);
        change(campaign);
        EXPECT_TRUE(files->writeToFile(campaign, dir_.str() + kCampaignFile));
        files->addSearchPath(dir_.str(), true);
        files->clearPathCaches();
    }
    ~OwnCampaign() {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths(saved_);
        files->clearPathCaches();
    }
    OwnCampaign(const OwnCampaign&) = delete;
    OwnCampaign& operator=(const OwnCampaign&) = delete;

private:
    test::TempDir dir_;
    std::vector<std::string> saved_;
};

// The lessons' stage with two changes to its waves: the second wave's rat
// comes first and starts well along the road, so that it reaches its node
// while the exit lesson runs; and the third wave's launch announces a card
// the player lacks.
class LessonStageDataTest : public gameplay_test::LessonStageFixture {
protected:
    void SetUp() override {
        campaign.emplace([](ValueMap& data) {
            ValueVector& waves = data["waves"].asValueVector();
            ValueMap& subwave =
                waves.at(1).asValueMap()["subwaves"].asValueVector().at(0).asValueMap();
            ValueVector& spawns = subwave["spawns"].asValueVector();
            ValueMap rat;
            for (const Value& spawn : spawns) {
                if (spawn.asValueMap().at("enemy").asString() == "rat_tutorial")
                    rat = spawn.asValueMap();
            }
            rat["node"] = Value(kRatStartNode);
            rat["interval_next_spawn"] = Value(150);
            rat["fixed_sub_path"] = Value(0);
            ValueVector reordered{Value(rat)};
            for (const Value& spawn : spawns) {
                if (spawn.asValueMap().at("enemy").asString() != "rat_tutorial")
                    reordered.push_back(spawn);
            }
            spawns = reordered;
            data["ingame_new_cards"] = Value(ValueMap{{"launch_wave3", Value(kLaunchCard)}});
        });
        LessonStageFixture::SetUp();
    }
    void TearDown() override {
        LessonStageFixture::TearDown();
        campaign.reset();
    }
    GVUnit* findRat() const {
        for (GVUnit* unit : stage->getLayerEntities()->getUnitsOfArmy(0)) {
            if (unit->getSkill("rat_tutorial") != nullptr) return unit;
        }
        return nullptr;
    }
    NewCardScreenPopup* cardPopup() const {
        return dynamic_cast<NewCardScreenPopup*>(
            stage->getLayerGUI()->getChildByName(NewCardScreenPopup::kName));
    }

    static constexpr int kRatStartNode = 36;
    std::optional<OwnCampaign> campaign;
};

// The rat reaching its node while the exit lesson runs starts the ability
// lesson the moment the exit lesson ends, not before. Later, the wave
// called at the wave-call lesson announces its card: the call frees and
// lays out the cards at once, then the lessons wait for the announcement to
// close before going on to the keg, with the cards as the call left them.
TEST_F(LessonStageDataTest, TheRatWaitsForTheExitLessonAndTheWaveCallForItsAnnouncedCard) {
    int stepAtArrival = -1;
    bool abilityBeforeExitEnd = false;
    eachFrame = [&] {
        if (tutorial->getStep() == 9 || tutorial->getStep() == 16) {
            abilityBeforeExitEnd =
                abilityBeforeExitEnd || tooltipShown() == "TUTORIAL_INGAME_POWER_TOOLTIP_1";
        }
        GVUnit* rat = findRat();
        if (rat == nullptr || stepAtArrival >= 0) return;
        const int roadNode = rat->getSkill("rat_tutorial")->getData()["road_node"].asInt();
        if (rat->getPathPosition(true, 0).node >= roadNode) stepAtArrival = tutorial->getStep();
    };
    ASSERT_TRUE(playLessonsUntil([&] { return tutorial->getStep() == 10; }))
        << failedLesson << ", step " << tutorial->getStep();
    eachFrame = nullptr;
    ASSERT_TRUE(stepAtArrival == 9 || stepAtArrival == 16)
        << "the rat came at step " << stepAtArrival;
    EXPECT_FALSE(abilityBeforeExitEnd) << "the ability lesson cut into the exit lesson";
    EXPECT_TRUE(tutorial->isBlockingPlay()) << "no ability lesson at the exit lesson's end";
    EXPECT_FALSE(stage->isPlaying());
    EXPECT_TRUE(playUntil(2, [&] { return tooltipShown() == "TUTORIAL_INGAME_POWER_TOOLTIP_1"; }))
        << tooltipShown();

    // On to the wave-call lesson, its dialogue read.
    bool dialogueSeen = false;
    eachFrame = [&] { dialogueSeen = dialogueSeen || DialogueSystem::getInstance()->isActive(); };
    ASSERT_TRUE(playLessonsUntil([&] {
        return tutorial->getStep() == 12 && dialogueSeen &&
               !DialogueSystem::getInstance()->isActive();
    })) << failedLesson
        << ", step " << tutorial->getStep();
    eachFrame = nullptr;
    ASSERT_TRUE(callWave()) << "the third wave is not called";
    const auto cardsAsLaidOut = [&] {
        for (GVPowerCard* c : hand->getCards()) EXPECT_TRUE(c->isUsable()) << c->getPowerId();
        EXPECT_EQ(card("tactic_misfits")->getTutorialSlot(), 1);
        EXPECT_EQ(card("card_tactic_explosivekeg")->getTutorialSlot(), 2);
        EXPECT_TRUE(card("tactic_misfits")->isVisible());
        EXPECT_TRUE(card("card_tactic_explosivekeg")->isVisible());
    };
    EXPECT_EQ(tutorial->getStep(), 12) << "the lessons went on before the announcement";
    {
        SCOPED_TRACE("at the call");
        cardsAsLaidOut();
    }
    ASSERT_TRUE(playUntil(8, [&] { return cardPopup() != nullptr && cardPopup()->isReady(); }))
        << "no announcement";
    EXPECT_EQ(cardPopup()->getAnnouncedName(), kLaunchCard);
    EXPECT_EQ(tutorial->getStep(), 12);
    EXPECT_FALSE(stage->isPlaying());
    tap(Vec2(534, 300));
    ASSERT_TRUE(playUntil(1, [&] { return cardPopup() == nullptr; })) << "the announcement stays";
    EXPECT_EQ(tutorial->getStep(), 13) << "the closed announcement does not move the lessons on";
    {
        SCOPED_TRACE("after the announcement");
        cardsAsLaidOut();
    }
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_TRUE(playUntil(6, [&] { return tutorial->getStep() == 14; }))
        << "no keg lesson, step " << tutorial->getStep();
}

}  // namespace
