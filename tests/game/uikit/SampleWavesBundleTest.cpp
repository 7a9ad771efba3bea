// The bundle's first world as its waves bring it to a new player: stage by
// stage a few kinds of enemy at a time, each a unit of the bundle that the
// stage can draw, each announced kind one of the world's encyclopedia
// cards, and the boss only at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/ValueLookup.h"
#include "game/settings/GameSettings.h"
#include "tests/game/uikit/SampleBundleFiles.h"

namespace {

using engine::Value;
using engine::ValueMap;

using sample_bundle::bundlePath;
using sample_bundle::readMap;

std::set<std::string> kindsSentBy(const ValueMap& campaign) {
    std::set<std::string> kinds;
    for (const Value& wave : engine::vectorOf(engine::valueAt(campaign, "waves"))) {
        for (const Value& subwave : engine::vectorOf(engine::valueAt(engine::mapOf(wave), "subwaves"))) {
            for (const Value& entry : engine::vectorOf(engine::valueAt(engine::mapOf(subwave), "spawns"))) {
                kinds.insert(engine::valueAt(engine::mapOf(entry), "enemy").asString());
            }
        }
    }
    return kinds;
}

bool isBoss(const ValueMap& unit) {
    for (const Value& skill : engine::vectorOf(engine::valueAt(unit, "skills"))) {
        if (engine::valueAt(engine::mapOf(skill), "key").asString() == "boss_death") return true;
    }
    return false;
}

// The second stage once sent the sample stage's whole roster, swamp kinds
// and the warlord among them: a new player met every enemy and the final
// boss at once, and the swamp's enemies were filed under the wasteland.
TEST(SampleWavesBundleTest, EachWastelandStageBringsAFewOfTheWorldsOwnKindsAndTheBossOnlyTheLast) {
    const ValueMap units =
        GameSettings::resolveUnitDefinitions(readMap(bundlePath() / "units_settings.plist"), "units_settings.plist");
    ASSERT_FALSE(units.empty());
    std::set<std::string> listed;
    const ValueMap metagame = readMap(bundlePath() / "metagame_settings.plist");
    for (const Value& world : engine::vectorOf(engine::valueAt(metagame, "enemies_by_world"))) {
        if (engine::valueAt(engine::mapOf(world), "key").asString() != "wasteland") continue;
        for (const Value& kind : engine::vectorOf(engine::valueAt(engine::mapOf(world), "enemies"))) {
            listed.insert(kind.asString());
        }
    }
    ASSERT_FALSE(listed.empty()) << "no encyclopedia list for the wasteland";

    const std::filesystem::path folder = bundlePath() / "stages" / "wasteland";
    int last = 0;
    while (std::filesystem::exists(folder / ("wasteland_level" + std::to_string(last + 1) + "_campaign.plist"))) ++last;
    ASSERT_GE(last, 2);
    std::set<std::string> met;
    for (int stage = 1; stage <= last; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::set<std::string> kinds =
            kindsSentBy(readMap(folder / ("wasteland_level" + std::to_string(stage) + "_campaign.plist")));
        EXPECT_FALSE(kinds.empty());
        int fresh = 0;
        for (const std::string& kind : kinds) {
            SCOPED_TRACE(kind);
            const auto unit = units.find(kind);
            ASSERT_NE(unit, units.end()) << "not a unit of the units data";
            const ValueMap& record = engine::mapOf(unit->second);
            const std::string animations =
                engine::valueAt(engine::mapOf(engine::valueAt(record, "animations")), "animations_file").asString();
            EXPECT_TRUE(!animations.empty() && std::filesystem::exists(bundlePath() / "animations" / animations))
                << "no animation file: " << animations;
            if (isBoss(record)) {
                EXPECT_EQ(stage, last) << "a boss before the world's last stage";
            } else if (engine::isPresent(engine::valueAt(record, "notification")) &&
                       !engine::valueAt(record, "ignore_notification").asBool()) {
                EXPECT_EQ(listed.count(kind), 1u) << "announced, but not one of the world's encyclopedia cards";
            }
            if (met.insert(kind).second) ++fresh;
        }
        if (stage > 1) {
            EXPECT_LE(fresh, 2) << "too many new kinds at once";
        }
    }
    for (const std::string& kind : listed) {
        EXPECT_EQ(met.count(kind), 1u) << kind << ": an encyclopedia card no stage of its world unlocks";
    }
}

}  // namespace
