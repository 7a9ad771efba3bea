#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "PlayedStageFixture.h"
#include "engine/base/Value.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"
#include "game/uikit/focus/GVFocusController.h"

namespace end_stage_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Runs `seconds` of frames from the moment `start` first holds (checked
// every frame, for at most a second) and answers, for each probe, the times
// since then at which its answer changed, with the new answer.
using Changes = std::vector<std::pair<float, std::string>>;
inline std::vector<Changes> watch(engine::Director* director, float seconds, const std::function<bool()>& start,
                                  const std::vector<std::function<std::string()>>& probes) {
    constexpr float kFrame = 1.0f / 60.0f;
    for (float t = 0; t < 1.0f && !start(); t += kFrame) director->mainLoop(kFrame);
    std::vector<Changes> changes(probes.size());
    std::vector<std::string> last;
    for (const auto& probe : probes) last.push_back(probe());
    for (int frame = 1; frame * kFrame <= seconds + 1e-4f; ++frame) {
        director->mainLoop(kFrame);
        for (size_t i = 0; i < probes.size(); ++i) {
            const std::string now = probes[i]();
            if (now == last[i]) continue;
            changes[i].emplace_back(frame * kFrame, now);
            last[i] = now;
        }
    }
    return changes;
}

// A sample stage played to its end with the game's own services: the
// menu's records go into the meta-game systems and the slot of a folder of
// the test's own.
class PlayedEndTest : public played_stage_test::PlayedStageTest {
protected:
    void SetUp() override {
        PlayedStageTest::SetUp();
        GameBoosters::getInstance()->reset();
        GameBoosters::getInstance()->clearActiveBoosters(true);
    }
    void TearDown() override {
        leaveStage();
        GameSave::getInstance()->setLanguage(1);
        PlayedStageTest::TearDown();
    }
    // Plays the stage and ends it with `lives` left (none: a loss); answers
    // its menu as it comes, or once its reveal has run (a campaign
    // victory's is the longest).
    MenuEndGame* end(const std::string& world, int number, int lives, const ValueMap& challenge = {},
                     bool reveal = true) {
        playStage(number, challenge, world);
        if (stage == nullptr) return nullptr;
        endPlayedStage(lives, [] { return true; });
        if (menu != nullptr && reveal) seconds(4.5f);
        return menu;
    }
    GVLayerGUI* gui() const { return stage->getLayerGUI(); }
    void seconds(float length) {
        for (float t = 0; t < length; t += 1.0f / 60.0f) director->mainLoop(1.0f / 60.0f);
    }
    using Changes = end_stage_test::Changes;
    std::vector<Changes> watch(float length, const std::function<bool()>& start,
                               const std::vector<std::function<std::string()>>& probes) {
        return end_stage_test::watch(director, length, start, probes);
    }
    // The mission of the wasteland's stage `number` as its card hands it
    // to the stage.
    ValueMap missionOf(int number) const {
        for (const Value& entry : challenges->getWorldMissions("wasteland")) {
            const ValueMap& mission = entry.asValueMap();
            if (engine::valueAt(mission, "stage").asInt() != number) continue;
            ValueMap data = engine::mapOf(engine::valueAt(mission, "data"));
            data["challenge_id"] = engine::valueAt(mission, "id");
            if (engine::isPresent(mission, "plutonium")) data["plutonium"] = engine::valueAt(mission, "plutonium");
            return data;
        }
        return {};
    }
};

// A gameplay scene that keeps its world, stage and challenge but builds no
// level when it enters, so a menu can be tried on it alone.
class BareStage : public GVGameplayScene {
public:
    static BareStage* make(const std::string& world, int stage, const ValueMap& challenge) {
        auto* scene = new BareStage();
        if (!scene->init(world, stage, challenge, false, false)) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    void onEnterTransitionDidFinish() override { engine::Node::onEnterTransitionDidFinish(); }
};

// A bare stage with a GUI layer as the running scene, and the singletons
// the menus touch put back at the end.
class EndStageTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // The menus' art comes from the sample bundle.
        art.emplace();
        savedStarsConfig = GameCampaign::getInstance()->getStarsConfig();
        // The card row and the XP bonus read and give card copies.
        savedCardSettings = CardManager::getInstance()->getSettings();
        savedCards = CardManager::getInstance()->save();
        GameCampaign::getInstance()->setStarsConfig(
            ValueMap{{"lives_three_stars", Value(10)}, {"lives_two_stars", Value(5)}});
        GameBoosters::getInstance()->reset();
        GameBoosters::getInstance()->clearActiveBoosters(true);
    }
    void TearDown() override {
        GVFocusController::getInstance()->reset();
        leave();
        GameCampaign::getInstance()->setStarsConfig(savedStarsConfig);
        CardManager::getInstance()->setSettings(savedCardSettings);
        CardManager::getInstance()->load(savedCards);
        GameBoosters::getInstance()->setSettings({});
        GameBoosters::getInstance()->clearActiveBoosters(true);
        GameSave::getInstance()->setLanguage(1);
        art.reset();
        GameplayTest::TearDown();
    }
    // The stage `world` `number` with `lives` left, as the running scene.
    BareStage* enter(const std::string& world, int number, int lives,
                     const ValueMap& challenge = {}) {
        stage = BareStage::make(world, number, challenge);
        stage->retain();
        director->replaceScene(stage);
        director->mainLoop(1.0f / 60.0f);
        gui = GVLayerGUI::create();
        stage->addChild(gui, 6);
        stage->setLayerGUI(gui);
        gui->addLives(lives);
        return stage;
    }
    void leave() {
        if (stage == nullptr) return;
        // A restart may have put another scene in its place.
        gameplay_test::dropStage(director, scene, stage);
        stage = nullptr;
        gui = nullptr;
        drain();
    }
    void frames(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) director->mainLoop(1.0f / 60.0f);
    }
    using Changes = end_stage_test::Changes;
    std::vector<Changes> watch(float seconds, const std::function<bool()>& start,
                               const std::vector<std::function<std::string()>>& probes) {
        return end_stage_test::watch(director, seconds, start, probes);
    }

    BareStage* stage = nullptr;
    GVLayerGUI* gui = nullptr;
    ValueMap savedStarsConfig;
    ValueMap savedCardSettings;
    ValueMap savedCards;
    std::optional<gameplay_test::BundleSearchPaths> art;
};

}  // namespace end_stage_test
