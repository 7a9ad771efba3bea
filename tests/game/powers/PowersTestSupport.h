#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/base/Value.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"

namespace powers_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A card definition of `type` costing `cost`, with the extra keys given.
inline ValueMap card(int type, int cost, ValueMap extra = {}) {
    extra["type"] = type;
    extra["cost"] = cost;
    if (extra.count("icon") == 0) extra["icon"] = "card_icon_soldier.png";
    return extra;
}

// The card collection the tests deal from: two tower cards, tactics of
// every type and the hero's card. Cooldowns are 10 s, the first ones half.
inline ValueMap testCards() {
    ValueMap cards{
        {"tower_a", Value(card(5, 70, {{"part_key", Value("archer_tower")},
                                       {"qty_limit", Value(2)},
                                       {"on_tower", Value(true)}}))},
        {"tower_b", Value(card(6, 60, {{"part_key", Value("barracks_tower")},
                                       {"qty_limit", Value(2)},
                                       {"on_tower", Value(true)}}))},
        {"unit_card", Value(card(0, 10, {{"unit", Value("soldier")}, {"qty_limit", Value(2)}}))},
        {"squad_card", Value(card(1, 20, {{"unit", Value("soldier")}, {"count", Value(3)}}))},
        {"object_card", Value(card(2, 15, {{"object", Value(ValueMap{{"type", Value("blood_decal")}})}}))},
        {"sky_card", Value(card(3, 25, {{"proyectile", Value(ValueMap{{"type", Value("from_sky")},
                                                                       {"from_sky", Value(true)},
                                                                       {"damage", Value(30)}})}}))},
        {"ultimate_card", Value(card(4, 5))},
        {"hero_card", Value(card(4, 0, {{"portrait", Value("card_portrait_captain.png")},
                                        {"unit", Value("hero_captain")}}))},
    };
    return ValueMap{{"cards", Value(cards)},
                    {"fh_new_card_cooldown", Value(10.0f)},
                    {"first_cooldown_multiplier", Value(0.5f)}};
}

inline ValueVector ids(std::initializer_list<const char*> names) {
    ValueVector list;
    for (const char* name : names) list.emplace_back(name);
    return list;
}

// The sample stage with a hand dealt from the test cards: `deck` as the
// player's deck (or the challenge data's "challenge_deck"), "hero_card" as
// the hero, the stage's asset groups loaded. The card collection and the
// stage go back as they were.
class HandStageTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        bundlePaths.emplace();
        gameplay_test::loadStageAssetGroups();
        GameCampaign::getInstance()->reset();
        GameChallenges::getInstance()->reset();
        CardManager* cards = CardManager::getInstance();
        savedSettings = cards->getSettings();
        savedSection = cards->save();
        cards->setSettings(testCards());
        cards->setEquippedHero("hero_card");
        // The 1068 x 600 screen the hand is laid out for.
        if (director->getOpenGLView() == nullptr) {
            auto* view = test::CountingView::create(1068, 600);
            view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
            director->setOpenGLView(view);
            ownView = true;
        }
    }
    void TearDown() override {
        if (stage != nullptr) gameplay_test::dropStage(director, scene, stage);
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
        CardManager::getInstance()->setSettings(savedSettings);
        CardManager::getInstance()->load(savedSection);
        bundlePaths.reset();
        if (ownView) director->setOpenGLView(nullptr);
        GameplayTest::TearDown();
    }

    // Enters the stage with the player's deck `deck` and challenge data.
    void enter(const ValueVector& deck, const ValueMap& challengeData = {}) {
        CardManager::getInstance()->setDeck(deck);
        stage = GVGameplayScene::createForStage("testland", 1, challengeData);
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        director->mainLoop(1.0f / 60.0f);
        ASSERT_NE(stage->getLayerEntities(), nullptr);
        ASSERT_NE(stage->getLayerGUI(), nullptr);
        hand = stage->getLayerGUI()->getPowerController();
        ASSERT_NE(hand, nullptr);
    }
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) director->mainLoop(1.0f / 60.0f);
    }
    GVPowerCard* cardOf(const std::string& id) const { return hand->findCard(id); }
    // Oil and gold set to the amounts given.
    void setMoney(int gold, int oil) {
        stage->addGold(gold - stage->getGold(), false);
        stage->addOil(oil - stage->getOil());
    }

    std::optional<gameplay_test::BundleSearchPaths> bundlePaths;
    GVGameplayScene* stage = nullptr;
    GVPowerController* hand = nullptr;
    ValueMap savedSettings;
    ValueMap savedSection;
    bool ownView = false;
};

}  // namespace powers_test
