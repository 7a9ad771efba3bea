/*
 * Builds timed waves from stage data and runs the cycle between them. Parsing makes waves of
 * subwaves of spawn entries and marks the chest carriers. A launch starts one wave's subwaves, and
 * updates step them until they are done, wait for the enemies to be gone, announce and pay the
 * next wave and count down to its launch. Entries read the shared hooks when they spawn, so a
 * spawn callback or carrier gold set after parsing still counts. The first launch has to come from
 * outside, because an inactive list ignores updates.
 */
#include "game/level/GVWaveList.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/PathAndLane.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Data times are frames of a 30 Hz clock.
constexpr float kDataFramesPerSecond = 30.0f;

using engine::valueAt;

using engine::mapOf;

using engine::vectorOf;

}  // namespace

// --- Spawn entry ---

GVWaveSpawn::GVWaveSpawn(std::shared_ptr<GVWaveHooks> hooks, const std::string& unitType,
                         int count, int intervalFrames, int intervalNextSpawnFrames,
                         int pathIndex, int fixedSubPath, int node)
    : hooks_(std::move(hooks)),
      unitType_(unitType),
      count_(count),
      interval_(static_cast<float>(intervalFrames) / kDataFramesPerSecond),
      intervalNextSpawn_(static_cast<float>(intervalNextSpawnFrames) / kDataFramesPerSecond),
      pathIndex_(pathIndex),
      fixedSubPath_(fixedSubPath),
      node_(node) {}

void GVWaveSpawn::start() {
    active_ = true;
    if (isDone()) return;
    spawnOne();
    // A negative interval counts as none: the rest come at once.
    while (interval_ <= 0.0f && !isDone()) spawnOne();
}

void GVWaveSpawn::update(float dt) {
    if (isDone()) return;
    elapsed_ += dt;
    // At most one unit comes per update, and time past the interval is dropped: with an interval
    // of 0.5 s and steps of 0.2 s the units come 0.6 s apart.
    if (elapsed_ >= interval_) {
        spawnOne();
        elapsed_ = 0.0f;
    }
}

void GVWaveSpawn::spawnOne() {
    GVWaveSpawnOrder order;
    order.unitType = unitType_;
    // Units are numbered from 1, so the one about to spawn is spawned_ + 1; this has to be read
    // before the counter moves.
    const bool carrier =
        std::find(chestUnits_.begin(), chestUnits_.end(), spawned_ + 1) != chestUnits_.end();
    order.gems = carrier ? hooks_->carrierGold : 0;
    const int lane = fixedSubPath_ == -1 ? GVUtils::randomInt(0, 2) : fixedSubPath_;
    order.pathAndLane = packPathAndLane(pathIndex_, lane);
    order.node = node_;
    // Counted before the hook runs, and also without a hook, so the entry still comes to an end
    // when nothing receives its units.
    ++spawned_;
    if (hooks_->spawn) hooks_->spawn(order);
}

void GVWaveSpawn::addChests(int j) {
    // Marks are distinct numbers, so as many marks as units means none is left to draw. Returning
    // here also keeps the range below from running from 0 to -1.
    if (static_cast<int>(chestUnits_.size()) >= count_) return;
    std::vector<int> candidates;
    for (int n = 1; n <= count_; ++n) {
        if (std::find(chestUnits_.begin(), chestUnits_.end(), n) == chestUnits_.end()) {
            candidates.push_back(n);
        }
    }
    // More chests than unmarked units: the surplus is dropped.
    for (int index : GVUtils::pickDistinctInts(0, static_cast<int>(candidates.size()) - 1, j)) {
        // The draw gives positions in candidates, not unit numbers: with units 1 to 4 and 2
        // already marked, candidates is 1, 3, 4 and position 1 marks unit 3.
        chestUnits_.push_back(candidates[index]);
    }
}

// --- Subwave ---

GVSubwave::GVSubwave(std::shared_ptr<GVWaveHooks> hooks, int pathIndex, int delayFrames)
    : hooks_(std::move(hooks)),
      waitingDelay_(delayFrames != 0),
      pathIndex_(pathIndex),
      startDelay_(static_cast<float>(delayFrames) / kDataFramesPerSecond) {}

void GVSubwave::addSpawn(const std::string& unitType, int count, int intervalFrames,
                         int intervalNextSpawnFrames, int fixedSubPath, int node) {
    if (count < 0) {
        engine::log("Wave entry of \"%s\" spawns %d units; none spawned", unitType.c_str(), count);
        count = 0;
    }
    spawns_.push_back(std::make_shared<GVWaveSpawn>(hooks_, unitType, count, intervalFrames,
                                                    intervalNextSpawnFrames, pathIndex_,
                                                    fixedSubPath, node));
    // A flag never lists a type the wave does not bring.
    if (count > 0) unitCounts_[unitType] += count;
}

bool GVSubwave::lastEntryDone() const { return spawns_.empty() || spawns_.back()->isDone(); }

bool GVSubwave::isDone() const { return lastEntryDone(); }

// The gap belongs to the entry being started but is waited out after it, so it is stored here
// before current_ moves on.
void GVSubwave::startCurrent() {
    gapDuration_ = current_->getIntervalNextSpawn();
    current_->start();
}

void GVSubwave::start() {
    if (spawns_.empty()) return;
    current_ = spawns_[static_cast<size_t>(currentIndex_)];
    active_ = true;
    if (waitingDelay_) return;
    startCurrent();
    if (lastEntryDone()) active_ = false;
}

void GVSubwave::update(float dt) {
    if (!active_) return;
    if (waitingDelay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < startDelay_) return;
        waitingDelay_ = false;
        startCurrent();
    } else {
        advanceEntries(dt);
    }
    if (lastEntryDone()) active_ = false;
}

// A finished entry hands over to the next, a running one is updated, and one not yet started waits
// for the gap. With a gap of 60 frames, the update after the last unit only moves current_ on;
// later updates add up 2 s before the next entry starts.
void GVSubwave::advanceEntries(float dt) {
    if (current_->isDone()) {
        if (currentIndex_ + 1 >= static_cast<int>(spawns_.size())) return;
        current_ = spawns_[static_cast<size_t>(++currentIndex_)];
        if (gapDuration_ != 0.0f) return;
        startCurrent();
        while (current_->isDone() && !lastEntryDone()) {
            current_ = spawns_[static_cast<size_t>(++currentIndex_)];
            startCurrent();
        }
        return;
    }
    if (current_->isActive()) {
        current_->update(dt);
        return;
    }
    gapElapsed_ += dt;
    if (gapElapsed_ >= gapDuration_) {
        startCurrent();
        gapElapsed_ = 0.0f;
    }
}

void GVSubwave::addChests(int k) {
    const int s = static_cast<int>(spawns_.size());
    if (s == 0 || k <= 0) return;
    if (s < k) {
        for (int i = 0; i < s - 1; ++i) spawns_[static_cast<size_t>(i)]->addChests(k / s);
        // The last entry takes the remainder too: 5 chests over 2 entries give 2 and 3.
        spawns_.back()->addChests(k - (s - 1) * (k / s));
        return;
    }
    for (int index : GVUtils::pickDistinctInts(0, s - 1, k)) {
        spawns_[static_cast<size_t>(index)]->addChests(1);
    }
}

// The first half is rounded up: 5 entries offer indexes 0 to 2, and 4 entries offer 0 and 1. Each
// entry drawn gets one chest.
void GVSubwave::addChestsToFirstHalf(int k) {
    const int s = static_cast<int>(spawns_.size());
    if (s == 0 || k <= 0) return;
    // More chests than entries in the first half: the surplus is dropped.
    for (int index : GVUtils::pickDistinctInts(0, (s - 1) / 2, k)) {
        spawns_[static_cast<size_t>(index)]->addChests(1);
    }
}

// --- Wave list ---

GVWaveList::GVWaveList() : hooks_(std::make_shared<GVWaveHooks>()) {}

// Run this once per list: it appends to the per-wave vectors, which share the wave index, but
// overwrites waveCount_. Set the chest count and the finished callback first, since carriers are
// drawn here and an empty list reports its end at once and does not repeat it.
void GVWaveList::parse(const ValueVector& waves) {
    waveCount_ = waves.size();
    for (size_t w = 0; w < waves.size(); ++w) {
        const ValueMap& record = mapOf(waves[w]);
        waveOil_.push_back(valueAt(record, "oil").asInt());
        waveGold_.push_back(valueAt(record, "gold").asInt());
        waveIntervals_.push_back(static_cast<float>(valueAt(record, "interval").asInt()) /
                                 kDataFramesPerSecond);
        pauseAfterWave_.push_back(valueAt(record, "pause_after_wave").asBool());

        std::vector<std::shared_ptr<GVSubwave>> wave;
        std::vector<int> delays;
        int largestDelay = 0;
        for (const Value& subwaveValue : vectorOf(valueAt(record, "subwaves"))) {
            const ValueMap& subwaveRecord = mapOf(subwaveValue);
            const int delay = valueAt(subwaveRecord, "interval").asInt();
            largestDelay = std::max(largestDelay, delay);
            auto subwave = std::make_shared<GVSubwave>(
                hooks_, valueAt(subwaveRecord, "path_index").asInt(), delay);
            for (const Value& spawnValue : vectorOf(valueAt(subwaveRecord, "spawns"))) {
                const ValueMap& spawn = mapOf(spawnValue);
                const Value& lane = valueAt(spawn, "fixed_sub_path");
                subwave->addSpawn(valueAt(spawn, "enemy").asString(),
                                  valueAt(spawn, "cant").asInt(), valueAt(spawn, "interval").asInt(),
                                  valueAt(spawn, "interval_next_spawn").asInt(),
                                  lane.getType() == Value::Type::NONE ? -1 : lane.asInt(), valueAt(spawn, "node").asInt());
            }
            wave.push_back(subwave);
            delays.push_back(delay);
        }

        const bool last = w + 1 == waves.size();
        if (!last) {
            distributeChests(wave, chestsPerWave_, false);
        } else if (wave.size() < 2 || largestDelay < 1) {
            // With a single subwave or no delays there is no early subwave to choose, so the
            // chests go among the first half of the entries instead.
            distributeChests(wave, chestsPerWave_, true);
        } else {
            std::vector<std::shared_ptr<GVSubwave>> early;
            for (size_t i = 0; i < wave.size(); ++i) {
                // Delays are still in frames here. With delays of 0, 100 and 300 the limit is 150,
                // so the first two subwaves share the chests and the third gets none.
                if (delays[i] < largestDelay / 2) early.push_back(wave[i]);
            }
            distributeChests(early, chestsPerWave_, false);
        }
        waves_.push_back(std::move(wave));
    }
    // Nothing will ever spawn: the stage may end as soon as no enemy is left.
    if (waveCount_ == 0) reportFinished();
}

// With fewer chests than subwaves, distinct subwaves get one each. Otherwise all get an equal
// share and the last also takes the rest: 7 chests over 3 subwaves give 2, 2 and 3.
void GVWaveList::distributeChests(const std::vector<std::shared_ptr<GVSubwave>>& subwaves,
                                  int chests, bool firstHalf) {
    const int n = static_cast<int>(subwaves.size());
    if (n == 0 || chests <= 0) return;
    const auto give = [firstHalf](GVSubwave& subwave, int k) {
        if (firstHalf) {
            subwave.addChestsToFirstHalf(k);
        } else {
            subwave.addChests(k);
        }
    };
    if (chests < n) {
        for (int index : GVUtils::pickDistinctInts(0, n - 1, chests)) {
            give(*subwaves[static_cast<size_t>(index)], 1);
        }
        return;
    }
    for (int i = 0; i < n - 1; ++i) give(*subwaves[static_cast<size_t>(i)], chests / n);
    give(*subwaves.back(), chests - (n - 1) * (chests / n));
}

void GVWaveList::reportFinished() {
    if (finishedReported_) return;
    // Set before the call, so a callback that comes back into the list cannot cause a second
    // report.
    finishedReported_ = true;
    if (wavesFinishedCallback_) wavesFinishedCallback_();
}

void GVWaveList::update(float dt) {
    if (!active_) return;
    if (waitingForClear_) {
        if (enemiesAlive_ && enemiesAlive_()) return;
        waitingForClear_ = false;
        countdownRunning_ = true;
        countdownElapsed_ = 0.0f;
        std::printf("\nShow WaveFlag, duration: %f\n", countdownDuration_);
        if (showFlagCallback_) showFlagCallback_(countdownDuration_);
        if (payCallback_) payCallback_(nextGold_, nextOil_);
        if (preWaveCallback_) preWaveCallback_();
        return;
    }
    if (countdownRunning_) {
        countdownElapsed_ += dt;
        // A duration of 0 does not run out: the countdown stays on until launchNextWave or halt
        // clears it.
        if (countdownElapsed_ >= countdownDuration_ && countdownDuration_ != 0.0f) {
            countdownElapsed_ = 0.0f;
            countdownRunning_ = false;
            if (launchRequest_) {
                launchRequest_();
            } else {
                launchNextWave();
            }
        }
        return;
    }
    updateSubwaves(dt);
}

void GVWaveList::updateSubwaves(float dt) {
    if (currentWave_ >= 0 && currentWave_ < static_cast<int>(waves_.size())) {
        for (const auto& subwave : waves_[static_cast<size_t>(currentWave_)]) subwave->update(dt);
    }
    if (isLastWaveDone()) {
        active_ = false;
        reportFinished();
    } else if (isCurrentWaveDone()) {
        waitingForClear_ = true;
        // Only launchNextWave makes the list active again, and it also drops the wait for a clear
        // field. After a pausing wave, update therefore neither announces nor pays the next one.
        if (pauseAfterWave_[static_cast<size_t>(currentWave_)]) active_ = false;
    }
}

void GVWaveList::launchNextWave() {
    if (halted_) return;
    if (currentWave_ + 1 >= static_cast<int>(waveCount_)) return;
    active_ = true;
    // The flags of the wave now launched take no more touches.
    if (GVStage* scene = GVStage::current()) scene->deactivateWaveFlags();
    countdownRunning_ = false;
    waitingForClear_ = false;
    countdownElapsed_ = 0.0f;
    // A wave called early leaves the rest of the one before it unspawned:
    // only the subwaves of the current wave are stepped.
    ++currentWave_;
    if (currentWave_ < static_cast<int>(waveCount_) - 1) {
        const auto next = static_cast<size_t>(currentWave_ + 1);
        // Launching wave 0 stores the interval, gold and oil of wave 1 for its announcement in
        // update. These are copies, so a later multiplyWaveGold or addWaveOil no longer changes
        // that payment.
        countdownDuration_ = waveIntervals_[next];
        nextGold_ = waveGold_[next];
        nextOil_ = waveOil_[next];
    }
    std::printf("Wave %i\n", currentWave_ + 1);
    if (launchWaveCallback_) {
        // Runs with currentWave_ already on the new wave but before its subwaves start, since a
        // start may spawn units at once.
        launchWaveCallback_();
    } else {
        std::printf("launchWaveCallback is empty");
    }
    for (const auto& subwave : waves_[static_cast<size_t>(currentWave_)]) subwave->start();
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound("wave_incoming_sound");
    }
}

bool GVWaveList::isCurrentWaveDone() const {
    if (currentWave_ < 0 || currentWave_ >= static_cast<int>(waves_.size())) return false;
    for (const auto& subwave : waves_[static_cast<size_t>(currentWave_)]) {
        if (!subwave->isDone()) return false;
    }
    return true;
}

bool GVWaveList::isLastWaveDone() const {
    if (waveCount_ == 0) return true;
    if (currentWave_ < static_cast<int>(waveCount_) - 1) return false;
    return isCurrentWaveDone();
}

std::map<std::string, int> GVWaveList::getNextWaveUnitCounts(int pathIndex) const {
    std::map<std::string, int> counts;
    // Before the first launch this is wave 0; once the last wave is launched the result is empty.
    const int next = currentWave_ + 1;
    if (next >= static_cast<int>(waves_.size())) return counts;
    for (const auto& subwave : waves_[static_cast<size_t>(next)]) {
        if (subwave->getPathIndex() != pathIndex) continue;
        for (const auto& [type, count] : subwave->getUnitCounts()) counts[type] += count;
    }
    return counts;
}

void GVWaveList::multiplyWaveGold(float factor) {
    // Fractions are cut off, not rounded: 25 gold at a factor of 1.5 becomes 37.
    for (int32_t& gold : waveGold_) gold = engine::truncateSaturating<int32_t>(static_cast<float>(gold) * factor);
}

void GVWaveList::addWaveOil(float bonus) {
    for (int32_t& oil : waveOil_) oil = engine::truncateSaturating<int32_t>(static_cast<float>(oil) + bonus);
}
