#pragma once

#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "engine/base/Value.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameWorlds.h"

namespace campaign_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A stage flag opening the stages `opens`.
inline Value flag(std::vector<int> opens = {}, ValueMap extra = {}) {
    ValueVector next;
    for (int stage : opens) next.emplace_back(stage);
    if (!next.empty()) extra["unlock_levels"] = next;
    return Value(extra);
}

inline Value world(const std::string& key, ValueVector flags) {
    return Value(ValueMap{{"key", Value(key)}, {"map", Value(ValueMap{{"flags", Value(flags)}})}});
}

// "wasteland": six stages, each opening the next, the last opening
// "swamp"; "swamp": two stages.
inline ValueVector twoWorlds() {
    return {world("wasteland", {flag({2}), flag({3}), flag({4}), flag({5}), flag({6}),
                                flag({}, {{"unlock_world", Value("swamp")}})}),
            world("swamp", {flag({2}), flag()})};
}

// A fresh save game with the two worlds listed and no progress.
class CampaignTest : public test::SaveTest {
protected:
    void SetUp() override {
        test::SaveTest::SetUp();
        worlds->setWorldsConfig(twoWorlds());
        worlds->reset();
        campaign->load({});
    }
    void TearDown() override {
        campaign->load({});
        cards->setSettings({});
        test::SaveTest::TearDown();
    }

    GameCampaign* campaign = GameCampaign::getInstance();
    GameWorlds* worlds = GameWorlds::getInstance();
    CardManager* cards = CardManager::getInstance();
};

}  // namespace campaign_test
