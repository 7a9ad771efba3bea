/*
 * Gives the quest tests a world in which the quests are known: the frames the menu draws with,
 * currencies reset to their start, and mission quests whose goals rise in steps of ten. A test
 * calls makeQuests() first and then reaches a quest by its index to move its progress.
 */
#pragma once

#include <string>

#include "game/meta/GameCurrencies.h"
#include "game/meta/QuestSystem.h"
#include "tests/game/screens/BoostersTestSupport.h"

namespace test {

// The map with quests of the test's making: `count` mission quests, each
// open until the test moves its progress.
class QuestsTest : public BoostersTest {
protected:
    void SetUp() override {
        BoostersTest::SetUp();
        addFrames({{"quests_rewards_icons_0002.png", 0, 0, 30, 30},
                   {"asst_q_quests_quests_bar_gray.png", 0, 0, 200, 20},
                   {"asst_q_quests_quests_bar_grayBG.png", 0, 0, 200, 20},
                   {"asst_q_quests_lilarrow.png", 0, 0, 60, 60},
                   {"asst_q_quests_lilarrow_left.png", 0, 0, 60, 60},
                   {"menues_back_button.png", 0, 0, 60, 40},
                   {"menues_back_button_hover.png", 0, 0, 60, 40}});
        GameCurrencies::getInstance()->reset();
    }
    // The quest system outlives the fixture, so it is left with no quests. That destroys or
    // replaces what quest() handed out, so no card may read its quest after this.
    void TearDown() override {
        quests->setSettings({});
        quests->init();
        BoostersTest::TearDown();
    }

    // One settings record stands for the whole group: each entry of "vars" becomes a quest of its
    // own. makeQuests(3) gives the goals 10, 20 and 30.
    void makeQuests(int count, const std::string& rewardType = "plutonium", int reward = 15) {
        ValueVector goals;
        for (int i = 1; i <= count; ++i) goals.emplace_back(10 * i);
        quests->setSettings(
            {{"quests", Value(ValueVector{Value(ValueMap{{"title", Value("Win missions")},
                                                         {"description", Value("Win %d missions")},
                                                         {"event", Value("win_mission")},
                                                         {"reward_type", Value(rewardType)},
                                                         {"reward_amount", Value(reward)},
                                                         {"vars", Value(goals)}})})}});
        quests->init();
    }
    // Counts from zero and throws when the index is out of range. Fetch the pointer again after
    // makeQuests().
    Quest* quest(int index) const { return quests->getQuests().at(size_t(index)); }
    // Moves the progress only; the completed flag stays as it was.
    void reachGoal(int index) { quest(index)->progress = quest(index)->target; }

    QuestSystem* quests = QuestSystem::getInstance();
};

}  // namespace test
