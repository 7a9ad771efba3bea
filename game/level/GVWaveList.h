#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"

// One unit a spawn entry asks for: the packed path (low 32 bits) and lane
// (high 32 bits), the lane node it appears on and the chest gold it carries.
// Enemies always; the receiver creates the unit and puts it on the lane.
struct GVWaveSpawnOrder {
    std::string unitType;
    int64_t pathAndLane = 0;
    int node = 0;
    int gems = 0;
};

// What the entries of a wave list share: where their units go and the gold
// of a chest carrier.
struct GVWaveHooks {
    std::function<void(const GVWaveSpawnOrder&)> spawn;
    int carrierGold = 0;
};

// One spawn entry: `count` units of one type, `interval` seconds apart.
class GVWaveSpawn {
public:
    GVWaveSpawn(std::shared_ptr<GVWaveHooks> hooks, const std::string& unitType, int count,
                int intervalFrames, int intervalNextSpawnFrames, int pathIndex, int fixedSubPath,
                int node);

    // Spawns the first unit, and the rest at once when the interval is 0.
    void start();
    void update(float dt);
    void spawnOne();
    bool isDone() const { return spawned_ >= count_; }
    bool isActive() const { return active_; }
    // Marks j more of this entry's units (by number, from 1) as chest
    // carriers; numbers already marked are not drawn again.
    void addChests(int j);

    const std::string& getUnitType() const { return unitType_; }
    int getCount() const { return count_; }
    int getSpawned() const { return spawned_; }
    float getIntervalNextSpawn() const { return intervalNextSpawn_; }
    const std::vector<int>& getChestUnits() const { return chestUnits_; }

private:
    std::shared_ptr<GVWaveHooks> hooks_;
    std::string unitType_;
    int32_t count_ = 0;
    float interval_ = 0.0f;
    float intervalNextSpawn_ = 0.0f;
    int32_t pathIndex_ = 0;
    int32_t fixedSubPath_ = -1;
    int32_t node_ = 0;
    bool active_ = false;
    int32_t spawned_ = 0;
    float elapsed_ = 0.0f;
    std::vector<int> chestUnits_;
};

// The units one wave sends along one path: spawn entries run one after the
// other, after a start delay.
class GVSubwave {
public:
    GVSubwave(std::shared_ptr<GVWaveHooks> hooks, int pathIndex, int delayFrames);

    // An entry of no units is done at once (a negative count is taken as
    // none); its gap still delays the next entry.
    void addSpawn(const std::string& unitType, int count, int intervalFrames,
                  int intervalNextSpawnFrames, int fixedSubPath, int node);
    void start();
    void update(float dt);
    bool isDone() const;
    bool isActive() const { return active_; }
    // A whole number of frames over the frame rate: always within an int.
    int getDelaySeconds() const { return static_cast<int>(startDelay_); }
    int getPathIndex() const { return pathIndex_; }
    const std::map<std::string, int>& getUnitCounts() const { return unitCounts_; }
    const std::vector<std::shared_ptr<GVWaveSpawn>>& getSpawns() const { return spawns_; }

    // k chests spread over the entries.
    void addChests(int k);
    // k chests among the entries of the first half.
    void addChestsToFirstHalf(int k);

private:
    void startCurrent();
    void advanceEntries(float dt);
    bool lastEntryDone() const;

    std::shared_ptr<GVWaveHooks> hooks_;
    std::vector<std::shared_ptr<GVWaveSpawn>> spawns_;
    std::shared_ptr<GVWaveSpawn> current_;
    int32_t currentIndex_ = 0;
    std::map<std::string, int> unitCounts_;
    bool waitingDelay_ = false;
    bool active_ = false;
    int32_t pathIndex_ = 0;
    float startDelay_ = 0.0f;
    float delayElapsed_ = 0.0f;
    float gapDuration_ = 0.0f;
    float gapElapsed_ = 0.0f;
};

// Every wave of a stage: announces each wave once the previous one is
// cleared, counts its interval down, launches it and steps its subwaves.
// Times in the data are frames of a 30 Hz clock.
class GVWaveList {
public:
    GVWaveList();

    void setLaunchWaveCallback(std::function<void()> callback) {
        launchWaveCallback_ = std::move(callback);
    }
    void setWavesFinishedCallback(std::function<void()> callback) {
        wavesFinishedCallback_ = std::move(callback);
    }
    void setShowFlagCallback(std::function<void(float)> callback) {
        showFlagCallback_ = std::move(callback);
    }
    // Where the units go.
    void setSpawnCallback(std::function<void(const GVWaveSpawnOrder&)> callback) {
        hooks_->spawn = std::move(callback);
    }
    // Whether an enemy is alive; the next wave waits for none.
    void setEnemiesAliveQuery(std::function<bool()> query) { enemiesAlive_ = std::move(query); }
    // Pays a wave's gold and oil when it is announced.
    void setPayCallback(std::function<void(int gold, int oil)> callback) {
        payCallback_ = std::move(callback);
    }
    // A build phase starts: runs after the coming wave is announced and paid.
    void setPreWaveCallback(std::function<void()> callback) {
        preWaveCallback_ = std::move(callback);
    }
    // Asks the stage to launch the next wave when a countdown runs out.
    void setLaunchRequestCallback(std::function<void()> callback) {
        launchRequest_ = std::move(callback);
    }
    // Chest carriers per wave (read by `parse`) and the gold each carries.
    void setChestsPerWave(int chests) { chestsPerWave_ = chests; }
    void setCarrierGold(int gold) { hooks_->carrierGold = gold; }

    void parse(const engine::ValueVector& waves);
    void update(float dt);
    void launchNextWave();
    bool isCurrentWaveDone() const;
    bool isLastWaveDone() const;
    void stop() { active_ = false; }
    // Stops for good: no wave is spawned or launched any more.
    void halt() {
        halted_ = true;
        active_ = false;
        countdownRunning_ = false;
    }
    bool isHalted() const { return halted_; }
    // Clears the hold `halt` set; the list stays stopped until the next
    // launch request.
    void releaseHold() { halted_ = false; }
    std::map<std::string, int> getNextWaveUnitCounts(int pathIndex) const;
    void multiplyWaveGold(float factor);
    void addWaveOil(float bonus);

    int getCurrentWave() const { return currentWave_; }
    uint64_t getWaveCount() const { return waveCount_; }
    bool isActive() const { return active_; }
    bool isCountdownRunning() const { return countdownRunning_; }
    bool isWaitingForClear() const { return waitingForClear_; }
    float getCountdownDuration() const { return countdownDuration_; }

private:
    void updateSubwaves(float dt);
    void distributeChests(const std::vector<std::shared_ptr<GVSubwave>>& subwaves, int chests,
                          bool firstHalf);
    void reportFinished();

    std::function<void()> launchWaveCallback_;
    std::function<void()> wavesFinishedCallback_;
    std::function<void(float)> showFlagCallback_;
    std::vector<std::vector<std::shared_ptr<GVSubwave>>> waves_;
    std::vector<int32_t> waveGold_;
    std::vector<int32_t> waveOil_;
    std::vector<float> waveIntervals_;
    std::vector<bool> pauseAfterWave_;
    uint64_t waveCount_ = 0;
    int32_t currentWave_ = -1;
    bool active_ = false;
    bool halted_ = false;
    bool countdownRunning_ = false;
    float countdownDuration_ = 0.0f;
    float countdownElapsed_ = 0.0f;
    int32_t nextGold_ = 0;
    int32_t nextOil_ = 0;
    bool waitingForClear_ = false;

    bool finishedReported_ = false;
    int chestsPerWave_ = 0;
    std::shared_ptr<GVWaveHooks> hooks_;
    std::function<bool()> enemiesAlive_;
    std::function<void(int, int)> payCallback_;
    std::function<void()> launchRequest_;
    std::function<void()> preWaveCallback_;
};
