// Plays the sample stage (testland 1) with unit and tower records whose
// numbers the input chooses: each edit picks a record, one of its numbers
// (the record's own, its skills', or a number key a skill reads that the
// record leaves out) and a value, most often one that no sane file holds (not
// a number, infinities, magnitudes past every integer type). Two towers of
// the edited kinds are built on the stage's holders and three edited units
// walk its road; the stage is stepped without drawing. Every number a record
// carries into an integer must arrive there defined.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "bench/support/HeadlessGpu.h"
#include "engine/base/Log.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "tests/fuzz/FuzzStage.h"
#include "tests/game/skillcore/RecordNumbers.h"
#include "tests/game/skillcore/SampleStageSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;

constexpr const char* kUnits[] = {"grunt", "grunt_brute", "charger", "summoner", "splitter",
                                  "brood_brute", "shaman", "bat", "barracks_soldier"};
constexpr const char* kTowers[] = {"barracks_tower", "archer_tower", "quake_tower", "ray_tower",
                                   "storm_tower", "necromancer_tower", "junk_bar"};
constexpr int kMaxEdits = 24;
constexpr int kSteps = 240;

struct Settings {
    ValueMap units;
    ValueMap towers;
};

// The renderer, the bundle on the search paths, the stage's art and the
// records as the bundle holds them, once.
const Settings* pristine() {
    static const Settings* settings = []() -> const Settings* {
        if (!bench::startHeadlessRenderer(1068, 600)) return nullptr;
        // A line per fault would drown the fuzzer's own output.
        engine::setLogForwarder(nullptr);
        // The bundle's art at the game's two pixels a point.
        engine::Director::getInstance()->setContentScaleFactor(2.0f);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        for (const char* folder : {"", "levels/", "maps/", "animations/", "GV4/Sprites/HD/"}) {
            files->addSearchPath(std::string(VELMORA_BUNDLE_DIR) + folder);
        }
        sample_stage::loadStageArt();
        GVUtils::loadAnimationFile("barracks_animations.plist");
        fuzz::drainPool();
        GameSettings* game = GameSettings::getInstance();
        return new Settings{game->unitsSettings, game->towersSettings};
    }();
    return settings;
}

double pickNumber(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 11)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -std::numeric_limits<double>::infinity();
        case 3: return 1e30;
        case 4: return -1e30;
        case 5: return 2147483648.0;
        case 6: return -2147483649.0;
        case 7: return 9.3e18;
        case 8: return 0.0;
        case 9: return -1.0;
        case 10: return input.ConsumeFloatingPointInRange(-1e4, 1e4);
        default: return input.ConsumeFloatingPoint<double>();
    }
}

void edit(FuzzedDataProvider& input, ValueMap& records, const char* name) {
    const auto found = records.find(name);
    if (found == records.end()) return;
    std::vector<Value*> numbers;
    std::vector<ValueMap*> skills;
    record_numbers::collect(found->second, numbers, skills);
    constexpr size_t kKeys = std::size(record_numbers::kSkillKeys);
    const size_t extra = skills.size() * kKeys;
    if (numbers.size() + extra == 0) return;
    const size_t pick = input.ConsumeIntegralInRange<size_t>(0, numbers.size() + extra - 1);
    const double number = pickNumber(input);
    if (pick < numbers.size()) {
        *numbers[pick] = Value(number);
    } else {
        const size_t k = pick - numbers.size();
        (*skills[k / kKeys])[record_numbers::kSkillKeys[k % kKeys]] = Value(number);
    }
}

template <size_t N>
const char* pickName(FuzzedDataProvider& input, const char* const (&names)[N]) {
    return names[input.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Settings* bundle = pristine();
    if (bundle == nullptr) return 0;
    FuzzedDataProvider input(data, size);
    GameSettings* game = GameSettings::getInstance();
    game->unitsSettings = bundle->units;
    game->towersSettings = bundle->towers;

    const char* towers[] = {pickName(input, kTowers), pickName(input, kTowers)};
    const char* units[] = {pickName(input, kUnits), pickName(input, kUnits),
                           pickName(input, kUnits)};
    for (int i = 0; i < kMaxEdits && input.remaining_bytes() > 0; ++i) {
        if (input.ConsumeBool()) {
            edit(input, game->towersSettings, towers[input.ConsumeIntegralInRange(0, 1)]);
        } else {
            edit(input, game->unitsSettings, units[input.ConsumeIntegralInRange(0, 2)]);
        }
    }

    GVGameplayScene* scene = fuzz::enterSampleStage();
    if (scene == nullptr) return 0;
    if (GVLayerEntities* layer = scene->getLayerEntities(); layer != nullptr) {
        for (size_t i = 0; i < std::size(towers) && i < layer->getTowers().size(); ++i) {
            sample_stage::buildOn(layer, layer->getTowers().at(i), towers[i]);
        }
        // Along the road, where the towers reach.
        int node = 40;
        for (const char* type : units) {
            layer->spawnUnit(type, packPathAndLane(0, 0), node, 0, 0, true, 0, 0.0f, 0.0f, false,
                             "spawn");
            node += 15;
        }
        fuzz::stepStage(scene, kSteps);
    }
    fuzz::leaveStage(scene);
    game->unitsSettings = bundle->units;
    game->towersSettings = bundle->towers;
    return 0;
}
