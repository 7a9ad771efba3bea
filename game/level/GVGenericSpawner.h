#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetained.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"

class GVGenericSpawnerController;

// One queue of spawn entries worked through on a timer. An entry spawns its
// "cant" units or objects "interval" seconds apart; the next entry follows
// "interval_spawns" seconds after the last spawn of the one before.
class GVGenericSpawner {
public:
    GVGenericSpawner(const engine::ValueVector& spawns, int path,
                     GVGenericSpawnerController* controller, float intervalSpawns, float x,
                     float y);
    virtual ~GVGenericSpawner() = default;

    // Replaces the queue and settings; the active flag is kept.
    void configure(const engine::ValueVector& spawns, int path,
                   GVGenericSpawnerController* controller, float intervalSpawns, float x,
                   float y);
    virtual void update(float dt);
    void spawnNext(const engine::ValueMap& entry);
    void spawnUnit(const engine::ValueMap& entry);
    void spawnObject(const engine::ValueMap& entry);
    // The queue empties; the next tick ends the spawner.
    void clearSpawns() { spawns_.clear(); }
    void addSpawns(const engine::ValueVector& spawns);

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    size_t getQueueLength() const { return spawns_.size(); }

private:
    engine::ValueVector spawns_;
    float timer_ = 0.0f;
    float intervalSpawns_ = 0.0f;
    int32_t path_ = 0;
    GVGenericSpawnerController* controller_ = nullptr;  // owns this spawner
    engine::Vec2 defaultPosition_;
    bool active_ = true;
};

// What a named spawner of the level answers: ticks, set-ups from level
// events or skills, and a reset that empties its queues.
class GVGenericSpawnerProtocol : public engine::Ref {
public:
    virtual void update(float dt) = 0;
    virtual void setup(const engine::ValueMap& config, GVGameObject* owner) = 0;
    virtual void reset() = 0;
    virtual bool init() = 0;
};

// Starts one more spawner at every set-up with "spawns"; they run side by
// side. Tells the object of its last set-up about spawns and the end.
class GVGenericSpawnerController : public GVGenericSpawnerProtocol {
public:
    static GVGenericSpawnerController* create();

    void update(float dt) override;
    void setup(const engine::ValueMap& config, GVGameObject* owner) override;
    void reset() override;
    bool init() override { return true; }
    void onSpawn();
    void onFinalSpawnEnded();

    const std::vector<std::shared_ptr<GVGenericSpawner>>& getSpawners() const {
        return spawners_;
    }

protected:
    GVGenericSpawnerController() = default;

private:
    std::vector<std::shared_ptr<GVGenericSpawner>> spawners_;
    engine::ValueMap config_;
    GVWeak<GVGameObject> owner_;
};

// One spawner whose queue grows at every set-up; it starts again whenever
// entries are added.
class GVQueueableSpawnerController : public GVGenericSpawnerProtocol {
public:
    static GVQueueableSpawnerController* create();

    void configure(int path, float intervalSpawns, float x, float y);
    void update(float dt) override { spawner_.update(dt); }
    void setup(const engine::ValueMap& config, GVGameObject* owner) override;
    void reset() override { spawner_.clearSpawns(); }
    bool init() override { return true; }
    const GVGenericSpawner& getSpawner() const { return spawner_; }

protected:
    GVQueueableSpawnerController();

private:
    GVGenericSpawner spawner_;
};

// The level's root of custom spawners: places the level's spawner objects,
// keeps the named controllers, ticks them and runs the timed events of the
// "custom_spawners" record (an event "waveN" runs when wave N starts).
class GVMegaGenericSpawnerController : public GVGameObject {
public:
    static GVMegaGenericSpawnerController* create(const engine::ValueMap& record);
    ~GVMegaGenericSpawnerController() override;

    using GVGameObject::init;
    virtual bool init(const engine::ValueMap& record);
    void update(float dt) override;
    void addSpawnerController(const std::string& name, GVGenericSpawnerProtocol* controller);
    GVGenericSpawnerProtocol* getSpawnerController(const std::string& name) const;
    void onWaveStarted(int waveNumber);
    void runEvents(const std::string& name, bool reset);
    void runEvent(const engine::ValueMap& record);
    void stopAll();
    void addRunSpawnerSkill(engine::Ref* skill);
    const std::vector<GVGameObject*>& getObjects() const { return objects_.items(); }

protected:
    GVMegaGenericSpawnerController() = default;

private:
    std::unordered_map<std::string, GVRetained<GVGenericSpawnerProtocol>> controllers_;
    GVRetainedList<GVGameObject> objects_;
    GVRetainedList<engine::Ref> runSpawnerSkills_;
    engine::ValueMap record_;
};
